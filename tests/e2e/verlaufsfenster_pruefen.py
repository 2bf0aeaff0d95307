"""Writes three ended auctions into the running program's database, opens "Auktionen" →
"Verlauf" through the accessibility tree and reads the window's list and totals; then types a
text into its search box and reads the narrowed list. Exits 0 when all of that happens within
the time limits."""
import os
import sqlite3
import sys

import pyatspi
import zugang
from zugang import alle, drücken, finden, programm

DATENBANK = sys.argv[1]
ZEILEN = [
    # nummer, titel, ende, mein_gebot_cent, endpreis_cent, ausgang, vor_ende_ms
    ("3001", "Lötkolben mit Ständer", "2026-11-05T11:00:00.000Z", 2500, 2050, "gewonnen", 3998),
    ("3002", "Kamera Nikon", "2026-12-10T11:00:00.000Z", 10000, 13000, "überboten", None),
    ("3003", "Kamera Canon", "2026-10-20T11:00:00.000Z", 110000, 103000, "gewonnen", 4012),
]
NEUESTE_ZUERST = ["3002", "3001", "3003"]
SUMMEN = "Gewonnen: 2 für 1.050,50 €   Überboten: 1   Fehler: 0"


def warten(bedingung, sekunden, was):
    return zugang.warten(bedingung, sekunden, was)


def menüeintrag(name):
    """The menu item, shown or not: the menus of the main window stand in the tree closed."""
    for k in alle(programm()):
        if k.getRole() == pyatspi.ROLE_MENU_ITEM and k.name.replace("&", "") == name:
            return k
    return None


def verlaufszeilen():
    """The rows of the history window's list as lists of cell texts; None before it shows."""
    liste = finden(pyatspi.ROLE_TABLE, "Verlaufsliste")
    if liste is None:
        return None
    tabelle = liste.queryTable()
    return [[tabelle.getAccessibleAt(r, c).name for c in range(tabelle.nColumns)] for r in range(tabelle.nRows)]


def label(name):
    k = finden(pyatspi.ROLE_LABEL, name)
    return k.name if k else None


warten(lambda: programm() is not None, 30, "the program in the accessibility tree")
def verlauf_angelegt():
    if not os.path.exists(DATENBANK):
        return False
    with sqlite3.connect(DATENBANK, timeout=10) as db:
        return db.execute("SELECT 1 FROM sqlite_master WHERE name = 'verlauf'").fetchone() is not None


warten(verlauf_angelegt, 30, "the program's database with its history")
# Another process writes beside the running program, as the database's WAL mode allows.
with sqlite3.connect(DATENBANK, timeout=10) as db:
    db.executemany(
        "INSERT INTO verlauf (nummer, titel, ende, mein_gebot_cent, endpreis_cent, ausgang, vor_ende_ms, geschrieben)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, '2026-12-13T12:00:00.000Z')", ZEILEN)
# A first run asks for the account; the user answers that first.
warten(lambda: finden(pyatspi.ROLE_LABEL, "Bitte Geben Sie Ihre Acound - Daten ein."), 20, "the account request")
drücken(warten(lambda: finden(pyatspi.ROLE_PUSH_BUTTON, "OK"), 10, "the account request's OK"))
warten(lambda: finden(pyatspi.ROLE_LABEL, "Bitte Geben Sie Ihre Acound - Daten ein.") is None, 10,
       "the account request to close")

drücken(warten(lambda: menüeintrag("Verlauf"), 20, 'the menu item "Verlauf"'))
zeilen = warten(lambda: (lambda z: z if z and len(z) == 3 else None)(verlaufszeilen()), 20,
                "the history window with three rows")
if [z[0] for z in zeilen] != NEUESTE_ZUERST:
    sys.exit(f"not newest first: {zeilen}")
if zeilen[1][1] != "Lötkolben mit Ständer" or zeilen[1][7] != "gewonnen" or zeilen[1][8] != "3,998":
    sys.exit(f"the won auction reads wrong: {zeilen[1]}")
warten(lambda: label(SUMMEN), 10, f'the totals "{SUMMEN}"')
print("opened:", zeilen)

suche = warten(lambda: finden(pyatspi.ROLE_TEXT, "Suche"), 10, "the search box")
suche.queryEditableText().setTextContents("kamera")
gefiltert = warten(lambda: (lambda z: z if z is not None and len(z) == 2 else None)(verlaufszeilen()), 10,
                   "the list narrowed to the cameras")
if [z[0] for z in gefiltert] != ["3002", "3003"]:
    sys.exit(f"the search shows {gefiltert}")
warten(lambda: label("Gewonnen: 1 für 1.030,00 €   Überboten: 1   Fehler: 0"), 10, "the totals of the cameras")
print("searched:", gefiltert)
