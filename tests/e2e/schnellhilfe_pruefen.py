"""Makes Palvaro's main window the active one through the window manager, rests the pointer on
"&Neue Auktion" and reads through the accessibility tree that the quick-help popup opens with
that button's text beside the pointer, and that it closes when the pointer leaves. Exits 0 when
all of that happens within the time limits."""
import subprocess
import sys
import time

import pyatspi
from zugang import alle, programm

HILFE = "Neue Artikelnummer einge- ben  /  Auktion  hinzufügen"
# The popup stands 900 twips right of and 600 twips below the pointer (15 twips a pixel).
ABSTAND = (60, 40)


def xdotool(*argumente):
    return subprocess.run(["xdotool", *argumente], check=True, capture_output=True, text=True).stdout.strip()


def hauptfenster():
    gefunden = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", r"^ Ombrix Palvaro 2\.2$"],
                              capture_output=True, text=True).stdout.split()
    return gefunden[0] if gefunden else None


def warten(bedingung, sekunden, was):
    frist = time.time() + sekunden
    while time.time() < frist:
        try:
            ergebnis = bedingung()
        except Exception as e:  # the tree changes while it is read
            print("lesen:", e)
            ergebnis = None
        if ergebnis:
            return ergebnis
        time.sleep(0.2)
    sys.exit(f"timed out waiting for {was}")


def sichtbar(k):
    return k.getState().contains(pyatspi.STATE_SHOWING)


def knopf():
    app = programm()
    if app is None:
        return None
    for k in alle(app):
        if k.getRole() == pyatspi.ROLE_PUSH_BUTTON and k.name.replace("&", "") == "Neue Auktion" and sichtbar(k):
            return k
    return None


def hilfe():
    """The label with the button's help while it is shown, else None."""
    for k in alle(programm()):
        if k.getRole() == pyatspi.ROLE_LABEL and k.name == HILFE and sichtbar(k):
            return k
    return None


def bereich(k):
    b = k.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return b.x, b.y, b.width, b.height


fenster = warten(hauptfenster, 30, "the main window")
# Through the window manager, as a click on the window would.
xdotool("windowactivate", "--sync", fenster)
if xdotool("getactivewindow") != fenster:
    sys.exit("the window manager did not make the main window active")
x, y, b, h = bereich(warten(knopf, 30, 'the button "&Neue Auktion"'))
zeiger = (x + b // 2, y + h // 2)
if hilfe() is not None:
    sys.exit("the help shows before the pointer rests on the button")
xdotool("mousemove", str(zeiger[0]), str(zeiger[1]))
label = warten(hilfe, 10, "the quick-help popup")
popup = label.parent
while popup.parent is not None and popup.parent.getRole() != pyatspi.ROLE_APPLICATION:
    popup = popup.parent
px, py, pb, ph = bereich(popup)
print(f"popup at {px},{py} size {pb}x{ph}, pointer at {zeiger[0]},{zeiger[1]}")
if abs(px - zeiger[0] - ABSTAND[0]) > 2 or abs(py - zeiger[1] - ABSTAND[1]) > 2:
    sys.exit("the popup does not stand beside the pointer")
if xdotool("getactivewindow") != fenster:
    sys.exit("the popup took the focus from the main window")

# Off the button, into a free corner of the screen: the popup closes.
xdotool("mousemove", "1270", "790")
warten(lambda: hilfe() is None, 10, "the popup to close")
print("quick help of the active window shown under openbox and closed again")
