"""Waits until Palvaro's list is up and empty, puts the window titled like an item page in front,
clicks the middle button twice and reads the list through the accessibility tree until the
auction appears with its page's title. Exits 0 when it does within the time limit."""
import subprocess
import sys
import time

import pyatspi
from zugang import alle, programm

NUMMER, TITEL = sys.argv[1], sys.argv[2]


def zeilen(app):
    for k in alle(app):
        if k.getRole() in (pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE):
            t = k.queryTable()
            return [[t.getAccessibleAt(r, c).name for c in range(t.nColumns)] for r in range(t.nRows)]
    return None


def xdotool(*argumente):
    return subprocess.run(["xdotool", *argumente], check=True, capture_output=True, text=True).stdout.strip()


frist = time.time() + 30
while time.time() < frist:
    app = programm()
    if app is not None and zeilen(app) == []:
        break
    time.sleep(0.3)
else:
    sys.exit("the program's empty list did not appear")

fenster = xdotool("search", "--name", "^eBay: ").splitlines()[0]
# The main window stands centred; the page's window in the corner takes the clicks.
xdotool("windowraise", fenster)
xdotool("windowfocus", "--sync", fenster)
xdotool("mousemove", "--window", fenster, "20", "20")
xdotool("click", "--repeat", "2", "--delay", "300", "2")

gesehen = None
frist = time.time() + 30
while time.time() < frist:
    try:
        gesehen = zeilen(programm())
    except Exception as e:  # the tree changes while it is read
        print("lesen:", e)
    if gesehen and any(z[0] == NUMMER and z[1] == "Kofferradio Grundig" for z in gesehen):
        print("captured:", gesehen)
        sys.exit(0)
    time.sleep(0.5)
labels = [k.name for k in alle(programm()) if k.getRole() == pyatspi.ROLE_LABEL]
sys.exit(f"list as read: {gesehen}, labels: {labels}")
