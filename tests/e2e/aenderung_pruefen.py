"""Double-clicks the row of auction 3001 in Palvaro's list while the quick help and the instant
message are on, rests the pointer where the popup beside it would lie over the bid field of
"Auktion ändern", then moves into the field and clicks at once, types a new bid and presses
Enter. Exits 0 when DataBas.dat holds the new bid; argv[1] is that file."""
import sys
import time

import pyatspi
from zugang import alle, fenster, programm, sichtbar, warten, xdotool

DATEI = sys.argv[1]
NEU = "1234,50"


def bereich(k):
    b = k.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return b.x, b.y, b.width, b.height


def mitte(k):
    x, y, b, h = bereich(k)
    return x + b // 2, y + h // 2


def zelle(nummer):
    for k in alle(programm()):
        if k.getRole() in (pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE):
            t = k.queryTable()
            for r in range(t.nRows):
                z = t.getAccessibleAt(r, 0)
                if z.name == nummer:
                    return z
    return None


def popup_labels():
    """The texts of the popup labels shown now (quick help or instant message)."""
    texte = []
    for k in alle(programm()):
        if k.getRole() == pyatspi.ROLE_LABEL and sichtbar(k) and k.name and (
                k.name.startswith("Palvaro Sofort Nachricht") or k.name.startswith("Durch  Doppelklick")):
            texte.append((k.name, bereich(k)))
    return texte


def gebotsfeld():
    for k in alle(programm()):
        if k.getRole() == pyatspi.ROLE_TEXT and sichtbar(k):
            try:
                text = k.queryText().getText(0, -1)
            except Exception:
                continue
            if text == "200,00":
                return k
    return None


def gespeichert():
    with open(DATEI, "rb") as d:
        return any(z.startswith(b"3001<S>") and f"<S>{NEU}<S>Auto".encode() in z for z in d.read().split(b"\r\n"))


haupt = warten(lambda: fenster(r"^ Ombrix Palvaro 2\.2$"), 30, "the main window")
xdotool("windowactivate", "--sync", haupt)
z = warten(lambda: zelle("3001"), 30, "the row of 3001")
x, y = mitte(z)
# The pointer rests on the row: the list's quick help opens; then the instant message.
xdotool("mousemove", str(x), str(y))
gesehen = warten(popup_labels, 10, "a popup over the list")
print("popups over the list:", [t for t, _ in gesehen])
xdotool("click", "--repeat", "2", "--delay", "80", "1")
dialog = warten(lambda: fenster(r"^Auktion ändern$"), 10, 'the dialog "Auktion ändern"')
feld = warten(gebotsfeld, 10, "the bid field with 200,00")
fx, fy = mitte(feld)

def fokus(k):
    return k.getState().contains(pyatspi.STATE_FOCUSED)


# The focus elsewhere in the dialog, so that only the click can bring it into the field.
for _ in range(4):
    if not fokus(feld):
        break
    xdotool("key", "Tab")
    time.sleep(0.2)
if fokus(feld):
    sys.exit("the focus does not leave the bid field")
# Where the popup beside the pointer (900 × 600 twips away) would stand over the field; the
# instant message shows there.
xdotool("mousemove", str(fx - 70), str(fy - 50))
nachricht = warten(lambda: [t for t in popup_labels() if t[0].startswith("Palvaro Sofort Nachricht")], 10,
                   "the instant message")
print("instant message:", nachricht[0][0].splitlines(), "at", nachricht[0][1])
time.sleep(0.3)
dx, dy, db, dh = bereich(feld.parent)
for text, (px, py, pb, ph) in popup_labels():
    if px < dx + db and dx < px + pb and py < dy + dh and dy < py + ph:
        sys.exit(f"a popup lies over the dialog: {text!r} at {px},{py} {pb}x{ph}")
# Into the field and click at once, faster than the popup's timers.
xdotool("mousemove", str(fx), str(fy), "click", "1")
warten(lambda: fokus(feld), 3, "the click to reach the bid field")
xdotool("key", "--clearmodifiers", "ctrl+a")
xdotool("type", "--delay", "30", NEU)
xdotool("key", "Return")
warten(gespeichert, 10, f"the bid {NEU} in DataBas.dat")
if fenster(r"^Auktion ändern$"):
    sys.exit("the dialog stayed open")
print(f"bid {NEU} stored with both popups on")
