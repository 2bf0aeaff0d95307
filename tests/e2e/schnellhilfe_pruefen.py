"""Makes Palvaro's main window the active one through the window manager, rests the pointer on
"&Neue Auktion" and reads through the accessibility tree that the quick-help popup opens with
that button's text beside the pointer, and that it closes when the pointer leaves. Exits 0 when
all of that happens within the time limits."""
import sys

import pyatspi
from zugang import alle, fenster, programm, sichtbar, warten, xdotool

HILFE = "Neue Artikelnummer einge- ben  /  Auktion  hinzufügen"
# The popup stands 900 twips right of and 600 twips below the pointer (15 twips a pixel).
ABSTAND = (60, 40)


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


haupt = warten(lambda: fenster(r"^ Ombrix Palvaro 2\.2$"), 30, "the main window")
# Through the window manager, as a click on the window would.
xdotool("windowactivate", "--sync", haupt)
if xdotool("getactivewindow") != haupt:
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
if xdotool("getactivewindow") != haupt:
    sys.exit("the popup took the focus from the main window")

# Off the button, into a free corner of the screen: the popup closes.
xdotool("mousemove", "1270", "790")
warten(lambda: hilfe() is None, 10, "the popup to close")
print("quick help of the active window shown under openbox and closed again")
