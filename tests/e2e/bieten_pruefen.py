"""Follows Palvaro's auction list through the accessibility tree while the program snipes the
auctions of the sandbox, then checks the rows against what the site received.

    bieten_pruefen.py HTTP-PORT AUKTIONEN ZEIT SZENARIO

Each auction of AUKTIONEN carries "meinGebot" and "erwartet" (the "Status" the row must end
with). Scenario "sitzungsende" ends every session on the site once the program has signed in and
before the first bid window opens. Exits 0 when everything holds."""
import json
import sys
import time
from datetime import datetime

from sandboxsteuerung import Sandbox, betrag
from zugang import lesen_versuchen

HTTP, AUKTIONEN, ZEIT, SZENARIO = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
SPALTE_ENDZEIT, SPALTE_STATUS = 2, 5
ERGEBNIS_STATUS = {"hoechstbieter": "H. B.", "ueberboten": "Ü. B."}

site = Sandbox(HTTP)
meine = {a["nummer"]: a for a in json.load(open(AUKTIONEN, encoding="utf-8"))}
enden = {a["nummer"]: datetime.fromisoformat(a["ende"]).timestamp() for a in site.auktionen()}
fehler = []

ablauf = None
if SZENARIO == "sitzungsende":
    fenster_auf = min(enden.values()) - ZEIT - 180
    while time.time() < fenster_auf - 3 and site.zustand()["sitzungen"] < 1:
        time.sleep(0.2)
    if site.zustand()["sitzungen"] < 1:
        sys.exit("the program did not sign in before the bid window opened")
    ablauf = site.zustand()["jetzt"]
    print("sessions ended:", site.steuern("sitzungen-beenden", {})["beendet"], "at", ablauf)

# Every row's statuses in the order they showed, until each auction has ended with a result.
gesehen = {n: [] for n in meine}
zeilen = []
frist = max(enden.values()) + 45
while time.time() < frist:
    gelesen = lesen_versuchen()
    if gelesen is not None:
        zeilen = gelesen[0]
        for z in zeilen:
            if len(z) > SPALTE_STATUS and z[0] in gesehen and (not gesehen[z[0]] or gesehen[z[0]][-1] != z[SPALTE_STATUS]):
                gesehen[z[0]].append(z[SPALTE_STATUS])
        fertig = {z[0] for z in zeilen if len(z) > SPALTE_STATUS and z[SPALTE_ENDZEIT] == "Auktion beendet"
                  and z[SPALTE_STATUS] in ERGEBNIS_STATUS.values()}
        if fertig >= set(meine):
            break
    time.sleep(0.25)
else:
    fehler.append("not every row ended with a result and \"Auktion beendet\" in time")

zeile = {z[0]: z for z in zeilen if z}
eingaenge = site.gebote()
for nummer, a in meine.items():
    eigene = [e for e in eingaenge if e["nummer"] == nummer]
    formulare = [e for e in eigene if e["art"] == "gebotsformular" and e["ergebnis"] == "pruefen"]
    bestaetigungen = [e for e in eigene if e["art"] == "bestaetigung"]
    print(nummer, "statuses:", gesehen[nummer], "row:", zeile.get(nummer))
    print(nummer, "at the site:", [(e["art"], e["betrag"], e["ergebnis"], e.get("vorEnde")) for e in eigene])
    if not formulare:
        fehler.append(f"{nummer}: the maximum bid never reached the review page")
    elif betrag(formulare[-1]["betrag"]) != betrag(a["meinGebot"]) or formulare[-1]["vorEnde"] <= ZEIT:
        fehler.append(f"{nummer}: maximum bid {formulare[-1]['betrag']} entered {formulare[-1]['vorEnde']} s before "
                      f"the end, expected {a['meinGebot']} before the bid time")
    if len(bestaetigungen) != 1:
        fehler.append(f"{nummer}: {len(bestaetigungen)} confirmations arrived, expected exactly one")
        continue
    b = bestaetigungen[0]
    # Never before the bid time, always before the end; how close to the bid time is for the benchmark.
    if not 0 < b["vorEnde"] <= ZEIT:
        fehler.append(f"{nummer}: confirmed {b['vorEnde']} s before the end, bid time {ZEIT} s")
    if b["mitglied"] != "palvaro_tester" or betrag(b["betrag"]) != betrag(a["meinGebot"]):
        fehler.append(f"{nummer}: confirmation {b['betrag']} by {b['mitglied']!r}")
    if ERGEBNIS_STATUS.get(b["ergebnis"]) != a["erwartet"]:
        fehler.append(f"{nummer}: the site answered {b['ergebnis']}, expected {a['erwartet']}")
    if zeile.get(nummer, [""] * 6)[SPALTE_STATUS] != a["erwartet"]:
        fehler.append(f"{nummer}: the row ends with {zeile.get(nummer)}, expected {a['erwartet']}")
    if "Warten" not in gesehen[nummer]:
        fehler.append(f"{nummer}: the row never showed \"Warten\" while the bid waited for its time")

if ablauf is not None:
    anmeldungen = [r for r in site.anfragen() if r["methode"] == "POST" and "SignInWelcome" in r["ziel"]]
    danach = [r for r in anmeldungen if r["zeit"] > ablauf]
    print("sign-ins:", [r["zeit"] for r in anmeldungen])
    if not danach:
        fehler.append("no sign-in after the sessions ended")

if fehler:
    sys.exit("\n".join(fehler))
print("every bid confirmed at its time, rows as the site decided")
