"""Clears the ended auctions with "Auktionen" -> "Beendete löschen" in Palvaro's main window
(through the accessibility tree), waits until the list is empty and the status line's word on how
many went into the history stands in the event log, then runs `palvaro --verlauf` while the program runs and checks its
CSV against what the site decided.

    verlauf_pruefen.py HTTP-PORT AUKTIONEN PALVARO DATENORDNER

Each auction of AUKTIONEN gives "meinGebot", "erwartet" and "antwort" as bieten_pruefen.py reads
them; "ohneGebot" ones had no bid. Exits 0 when every line is right."""
import json
import os
import subprocess
import sys
from datetime import datetime

import pyatspi

from sandboxsteuerung import Sandbox, betrag
from zugang import alle, lesen, programm, warten

HTTP, AUKTIONEN, PALVARO, DATEN = sys.argv[1:5]
KOPF = "Auktions Nr.;Titel;Ende;Mein Gebot;Endpreis;Ausgang;Bestätigt vor Ende"

site = Sandbox(HTTP)
auktionen = {a["nummer"]: a for a in json.load(open(AUKTIONEN, encoding="utf-8"))}
fehler = []


def menueeintrag():
    for k in alle(programm()):
        if k.getRole() == pyatspi.ROLE_MENU_ITEM and (k.name or "").strip() == "Beendete löschen":
            return k
    return None


eintrag = warten(menueeintrag, 20, 'the menu item "Beendete löschen"')
aktion = eintrag.queryAction()
namen = [aktion.getName(i) for i in range(aktion.nActions)]
aktion.doAction(namen.index("press") if "press" in namen else 0)

# The status line says it, and the event log keeps it after a later status replaces it.
gemeldet = f"{len(auktionen)} Auktionen in den Verlauf übernommen"
protokoll = os.path.join(DATEN, "fehlerM.txt")
warten(lambda: not lesen(programm())[0], 20, "an empty list", lambda: f": {lesen(programm())}")
warten(lambda: gemeldet in open(protokoll, encoding="cp1252", errors="replace").read(), 10,
       f"the event log line {gemeldet!r}")

lauf = subprocess.run([PALVARO, "--verlauf", "--data-dir", DATEN], capture_output=True, timeout=30)
if lauf.returncode != 0 or lauf.stderr:
    sys.exit(f"palvaro --verlauf ended with {lauf.returncode}: {lauf.stderr.decode(errors='replace')}")
text = lauf.stdout.decode("utf-8")
print(text)
csv = text.split("\r\n")
if csv[0] != KOPF or csv[-1] != "":
    fehler.append(f"header {csv[0]!r}, last line {csv[-1]!r}")
zeilen = [z.split(";") for z in csv[1:-1]]

stand = {a["nummer"]: a for a in site.auktionen()}
bestaetigt = {e["nummer"]: e for e in site.gebote() if e["art"] == "bestaetigung"}
ende = {n: datetime.fromisoformat(stand[n]["ende"]).timestamp() for n in auktionen}
reihenfolge = sorted(auktionen, key=lambda n: -ende[n])
AUSGANG = {"H. B.": "gewonnen", "Ü. B.": "überboten", "Manuell": "nicht geboten"}


def deutsch(cent):
    euro, rest = divmod(cent, 100)
    return f"{euro:,}".replace(",", ".") + f",{rest:02d}"


# The title with its separator comes quoted: the split above cuts it in two.
zeilen = [z[:1] + [";".join(z[1:3]).strip('"')] + z[3:] if len(z) == 8 else z for z in zeilen]
if [z[0] for z in zeilen] != reihenfolge:
    fehler.append(f"lines in the order {[z[0] for z in zeilen]}, expected newest end first {reihenfolge}")
for z in zeilen:
    nummer = z[0]
    a = auktionen.get(nummer)
    if a is None or len(z) != 7:
        fehler.append(f"line {z}")
        continue
    erwartet = [nummer, a["titel"], datetime.fromtimestamp(ende[nummer]).strftime("%d.%m.%Y %H:%M:%S"),
                deutsch(betrag(a["meinGebot"])) if a["meinGebot"] else "", deutsch(betrag(str(stand[nummer]["preis"]))),
                AUSGANG[a["erwartet"]]]
    if z[:6] != erwartet:
        fehler.append(f"{nummer}: {z[:6]}, expected {erwartet}")
    if a.get("ohneGebot"):
        if z[6] != "":
            fehler.append(f"{nummer}: watched only, yet confirmed {z[6]} s before the end")
        continue
    # The program's moment is when it sent the confirmation, the site's when it arrived: the way
    # between lies on loopback.
    vor_ende = float(z[6].replace(",", ".")) if z[6].count(",") == 1 and len(z[6].split(",")[1]) == 3 else None
    am_ziel = bestaetigt[nummer]["vorEnde"]
    print(f"{nummer}: sent {z[6]} s before the end, arrived {am_ziel:.3f} s before it")
    if vor_ende is None or not 0 <= vor_ende - am_ziel <= 0.25:
        fehler.append(f"{nummer}: confirmed {z[6]!r} s before the end, the site had it {am_ziel:.3f} s before")

if fehler:
    sys.exit("\n".join(fehler))
print(f"\"Beendete löschen\" put all {len(auktionen)} into the history; palvaro --verlauf lists them as the site decided")
