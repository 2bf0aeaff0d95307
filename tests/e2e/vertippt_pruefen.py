"""Opens "Neue Auktion" through the main window's button, enters a number one digit off the
auction the site knows, presses "&OK" and reads through the accessibility tree the message box
and the status line saying that eBay does not know that auction, the number still in the box and
the list empty; then enters the right number and reads "Auktion wurde gespeichert" and the row.
Exits 0 when all of that happens within the time limits."""
import sys

import pyatspi
import zugang
from zugang import drücken, fenster, finden, lesen_versuchen, xdotool

RICHTIG = sys.argv[1]
FALSCH = RICHTIG[:-1] + str((int(RICHTIG[-1]) + 1) % 10)
MELDUNG = f"Die Auktion {FALSCH} wurde bei eBay nicht gefunden."


def warten(bedingung, sekunden, was):
    return zugang.warten(bedingung, sekunden, was, lambda: f"; list and labels: {lesen_versuchen()}")


def fenster_von(k):
    """The top-level window the node stands in."""
    while k.parent is not None and k.parent.getRole() != pyatspi.ROLE_APPLICATION:
        k = k.parent
    return k


def im_fenster(titel):
    return lambda k: fenster_von(k).name.strip() == titel


def eingeben(nummer):
    """Into the number box through the accessibility tree (as a screen reader's user does), then
    the dialog's "&OK"."""
    dialog = warten(lambda: fenster(r"^ ?Neue  Auktion$"), 20, "the add dialog")
    xdotool("windowactivate", "--sync", dialog)
    # The wider of the dialog's two boxes.
    feld = warten(lambda: finden(pyatspi.ROLE_TEXT, test=lambda k: im_fenster("Neue  Auktion")(k)
                                 and k.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).width > 100),
                  10, "the number box")
    feld.queryEditableText().setTextContents(nummer)
    warten(lambda: inhalt(feld) == nummer, 10, f"the number box to hold {nummer}")
    drücken(warten(lambda: finden(pyatspi.ROLE_PUSH_BUTTON, "OK", im_fenster("Neue  Auktion")), 10,
                   "the dialog's OK"))
    return feld


def inhalt(feld):
    text = feld.queryText()
    return text.getText(0, text.characterCount)


def labeltext(text, titel):
    return finden(pyatspi.ROLE_LABEL, test=lambda k: k.name == text and im_fenster(titel)(k))


warten(lambda: (lesen_versuchen() or (None,))[0] == [], 30, "the program's empty list")
# A first run asks for the account; the user answers that first.
anfrage = warten(lambda: labeltext("Bitte Geben Sie Ihre Acound - Daten ein.", "Ombrix Palvaro 2.2"), 20,
                 "the account request")
drücken(warten(lambda: finden(pyatspi.ROLE_PUSH_BUTTON, "OK", lambda k: fenster_von(k) == fenster_von(anfrage)),
               10, "the account request's OK"))
drücken(warten(lambda: finden(pyatspi.ROLE_PUSH_BUTTON, "Neue Auktion"), 30, 'the button "&Neue Auktion"'))

feld = eingeben(FALSCH)
warten(lambda: labeltext(MELDUNG, "Palvaro: Fehler"), 30, f'the message box "{MELDUNG}"')
warten(lambda: labeltext(MELDUNG, "Ombrix Palvaro 2.2"), 10, "the status line to say it")
zeilen, _ = warten(lesen_versuchen, 10, "the main window")
if zeilen:
    sys.exit(f"a number the site does not know was listed: {zeilen}")
if inhalt(feld) != FALSCH:
    sys.exit(f"the number box lost the number: {inhalt(feld)!r}")
print("mistyped:", MELDUNG)

drücken(warten(lambda: finden(pyatspi.ROLE_PUSH_BUTTON, "OK", im_fenster("Palvaro: Fehler")), 10,
               "the message's OK"))
warten(lambda: labeltext(MELDUNG, "Palvaro: Fehler") is None, 10, "the message to close")

eingeben(RICHTIG)
warten(lambda: any(z[0] == RICHTIG and z[1] == "Kofferradio Grundig" for z in (lesen_versuchen() or ([],))[0]),
       30, "the auction in the list")
warten(lambda: labeltext("Auktion wurde gespeichert", "Ombrix Palvaro 2.2"), 10, "the stored message")
print("put right: stored and listed")
