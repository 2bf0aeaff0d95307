"""Follows Palvaro's list while it snipes group members on the sandbox, then checks from the
site's record that no group won more than its count and each won what it could.

    gruppen_pruefen.py HTTP-PORT AUKTIONEN ZEIT SZENARIO DATENORDNER

Each auction of AUKTIONEN carries "meinGebot", "erwartet" ("gewonnen", "verloren": bid and lost,
"nicht geboten": no confirmation reached the site), and may carry "gruppe" with "anzahl" and
"status" (a text its row's status cell must show once). Exits 0 when everything holds."""
import json
import sys
import time
from datetime import datetime

from sandboxsteuerung import Sandbox, betrag
from zugang import lesen_versuchen

HTTP, AUKTIONEN, ZEIT = sys.argv[1], sys.argv[2], int(sys.argv[3])
SPALTE_STATUS = 5
ICH = "palvaro_tester"

site = Sandbox(HTTP)
auktionen = {a["nummer"]: a for a in json.load(open(AUKTIONEN, encoding="utf-8"))}
enden = {a["nummer"]: datetime.fromisoformat(a["ende"]).timestamp() for a in site.auktionen() if a["nummer"] in auktionen}

# Every status each row showed, until the last auction has ended and its page was read.
gesehen = {n: [] for n in auktionen}
frist = max(enden.values()) + 20
while time.time() < frist:
    gelesen = lesen_versuchen()
    for z in (gelesen[0] if gelesen else []):
        if len(z) > SPALTE_STATUS and z[0] in gesehen and (not gesehen[z[0]] or gesehen[z[0]][-1] != z[SPALTE_STATUS]):
            gesehen[z[0]].append(z[SPALTE_STATUS])
    time.sleep(0.25)

fehler = []
stand = {a["nummer"]: a for a in site.auktionen()}
eingaenge = site.gebote()
gruppen = {}
for nummer, a in auktionen.items():
    bestaetigt = [e for e in eingaenge if e["nummer"] == nummer and e["art"] == "bestaetigung"]
    gewonnen = stand[nummer].get("hoechstbieter") == ICH
    ausgang = "gewonnen" if gewonnen else ("verloren" if bestaetigt else "nicht geboten")
    print(nummer, a.get("gruppe", "-"), "statuses:", gesehen[nummer], "site:",
          [(e["betrag"], e["ergebnis"], round(e["vorEnde"], 3)) for e in bestaetigt], "->", ausgang)
    if len(bestaetigt) > 1:
        fehler.append(f"{nummer}: {len(bestaetigt)} confirmations reached the site")
    if bestaetigt and (bestaetigt[0]["mitglied"] != ICH or betrag(bestaetigt[0]["betrag"]) != betrag(a["meinGebot"])):
        fehler.append(f"{nummer}: confirmation {bestaetigt[0]['betrag']} by {bestaetigt[0]['mitglied']!r}")
    if ausgang != a["erwartet"]:
        fehler.append(f"{nummer}: {ausgang}, expected {a['erwartet']}")
    if "status" in a and not any(a["status"] in s for s in gesehen[nummer]):
        fehler.append(f"{nummer}: the row never showed {a['status']!r}")
    if "gruppe" in a:
        g = gruppen.setdefault(a["gruppe"], {"anzahl": a["anzahl"], "gewonnen": 0, "moeglich": 0})
        g["gewonnen"] += gewonnen
        # A member was winnable when its final price stayed below the maximum bid, or the account led.
        g["moeglich"] += gewonnen or betrag(str(stand[nummer]["preis"])) < betrag(a["meinGebot"])

for name, g in gruppen.items():
    print(f"group {name}: {g['gewonnen']} won of {g['anzahl']} wanted, {g['moeglich']} winnable")
    if g["gewonnen"] > g["anzahl"]:
        fehler.append(f"group {name}: {g['gewonnen']} won, more than {g['anzahl']}")
    if g["gewonnen"] < min(g["anzahl"], g["moeglich"]):
        fehler.append(f"group {name}: {g['gewonnen']} won, fewer than it could")

if fehler:
    sys.exit("\n".join(fehler))
print("no group over its count, each filled where it could be")
