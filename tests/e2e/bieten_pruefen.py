"""Follows Palvaro's auction list through the accessibility tree while the program snipes the
auctions of the sandbox, then checks the rows against what the site received.

    bieten_pruefen.py HTTP-PORT AUKTIONEN ZEIT SZENARIO DATENORDNER

Each auction of AUKTIONEN carries "meinGebot" and "erwartet" (the "Status" the row must end
with), and may carry "antwort" (the site's answer to the confirmation, when it is not the one
"erwartet" names), "log" and "logNicht" (texts the event log must hold or must not hold), or
"beschaedigt" (its record is damaged: no row, no bid, and the box about it stays open unanswered),
or "ohneGebot" (watched only: no bid reaches the site).
Scenario "sitzungsende" ends every session on the site once the program has signed in and
before the first bid window opens; "sitzung_wartend" ends them once every bid waits on its
review page and again 20 s before the first bid time; "seitenuhr" runs the site's clock ahead of the
PC's and asks each confirmation to land in its window ("Zeit" - 0.15 s before the end to "Zeit",
give or take the 16 ms to which the time queries know the site's clock) by the site's clock, the clock service to have been asked to set the clock, and the event log to name
the offset. Exits 0 when everything holds."""
import json
import os
import sys
import time
from datetime import datetime

from sandboxsteuerung import Sandbox, betrag
from zugang import lesen_versuchen

HTTP, AUKTIONEN, ZEIT, SZENARIO, DATEN = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5]
SPALTE_ENDZEIT, SPALTE_STATUS = 2, 5
ERGEBNIS_STATUS = {"hoechstbieter": "H. B.", "ueberboten": "Ü. B."}
STATUS_ERGEBNIS = {v: k for k, v in ERGEBNIS_STATUS.items()}
BESCHAEDIGT = "Die Datei DataBas.dat ist beschädigt"

site = Sandbox(HTTP)
alle_auktionen = {a["nummer"]: a for a in json.load(open(AUKTIONEN, encoding="utf-8"))}
meine = {n: a for n, a in alle_auktionen.items() if not a.get("beschaedigt")}
beobachtet = {n for n, a in meine.items() if a.get("ohneGebot")}
beschaedigt = [n for n, a in alle_auktionen.items() if a.get("beschaedigt")]
enden = {a["nummer"]: datetime.fromisoformat(a["ende"]).timestamp() for a in site.auktionen()
         if a["nummer"] in meine}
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

# Every row's statuses in the order they showed, until each auction has ended with its result.
gesehen = {n: [] for n in meine}
zeilen, labels = [], []
box_gesehen = False
sitzungsenden = [min(enden.values()) - ZEIT - 20] if SZENARIO == "sitzung_wartend" else []
frist = max(enden.values()) + 45
while time.time() < frist:
    gelesen = lesen_versuchen()
    if gelesen is not None:
        zeilen, labels = gelesen
        box_gesehen = box_gesehen or any(BESCHAEDIGT in t for t in labels)
        for z in zeilen:
            if len(z) > SPALTE_STATUS and z[0] in gesehen and (not gesehen[z[0]] or gesehen[z[0]][-1] != z[SPALTE_STATUS]):
                gesehen[z[0]].append(z[SPALTE_STATUS])
        if SZENARIO == "sitzung_wartend" and ablauf is None and all("Warten" in gesehen[n] for n in meine):
            ablauf = site.zustand()["jetzt"]
            print("every bid waits; sessions ended:", site.steuern("sitzungen-beenden", {})["beendet"], "at", ablauf)
        fertig = {z[0] for z in zeilen if len(z) > SPALTE_STATUS and z[SPALTE_ENDZEIT] == "Auktion beendet"
                  and z[SPALTE_STATUS] == meine.get(z[0], {}).get("erwartet")}
        if fertig >= set(meine):
            break
    if sitzungsenden and ablauf is not None and time.time() >= sitzungsenden[0]:
        sitzungsenden.pop(0)
        print("sessions ended again:", site.steuern("sitzungen-beenden", {})["beendet"], "at", site.zustand()["jetzt"])
    time.sleep(0.25)
else:
    fehler.append("not every row ended with its result and \"Auktion beendet\" in time")
if SZENARIO == "sitzung_wartend" and (ablauf is None or sitzungsenden):
    fehler.append("the sessions were not ended while the bids waited")

zeile = {z[0]: z for z in zeilen if z}
eingaenge = site.gebote()
for nummer, a in meine.items():
    eigene = [e for e in eingaenge if e["nummer"] == nummer]
    formulare = [e for e in eigene if e["art"] == "gebotsformular" and e["ergebnis"] == "pruefen"]
    bestaetigungen = [e for e in eigene if e["art"] == "bestaetigung"]
    print(nummer, "statuses:", gesehen[nummer], "row:", zeile.get(nummer))
    print(nummer, "at the site:", [(e["art"], e["betrag"], e["ergebnis"], e.get("vorEnde")) for e in eigene])
    if nummer in beobachtet:
        if eigene:
            fehler.append(f"{nummer}: watched only, yet bids reached the site")
        continue
    if not formulare:
        fehler.append(f"{nummer}: the maximum bid never reached the review page")
    elif betrag(formulare[-1]["betrag"]) != betrag(a["meinGebot"]) or formulare[-1]["vorEnde"] <= ZEIT:
        fehler.append(f"{nummer}: maximum bid {formulare[-1]['betrag']} entered {formulare[-1]['vorEnde']} s before "
                      f"the end, expected {a['meinGebot']} before the bid time")
    if len(bestaetigungen) != 1:
        fehler.append(f"{nummer}: {len(bestaetigungen)} confirmations arrived, expected exactly one")
        continue
    b = bestaetigungen[0]
    if SZENARIO == "seitenuhr":
        # The time queries know the site's clock to 32 ms (the middle of it is used): a bid timed on
        # it may land up to 16 ms before the bid time by the site's clock, never later than the window.
        print(f"{nummer}: confirmation landed {b['vorEnde']:.3f} s before the end by the site's clock, "
              f"{(ZEIT - b['vorEnde']) * 1000:.0f} ms after the bid time")
        if not ZEIT - 0.15 <= b["vorEnde"] <= ZEIT + 0.02:
            fehler.append(f"{nummer}: confirmed {b['vorEnde']:.3f} s before the end by the site's clock, "
                          f"outside the window {ZEIT + 0.02:.2f} to {ZEIT - 0.15:.2f} s")
    # Aimed at its arrival, a confirmation may reach the site a few milliseconds before the bid
    # time, never more than 10 ms, and always before the end; how close is for the benchmark.
    elif not 0 < b["vorEnde"] <= ZEIT + 0.01:
        fehler.append(f"{nummer}: confirmed {b['vorEnde']} s before the end, bid time {ZEIT} s")
    if b["mitglied"] != "palvaro_tester" or betrag(b["betrag"]) != betrag(a["meinGebot"]):
        fehler.append(f"{nummer}: confirmation {b['betrag']} by {b['mitglied']!r}")
    antwort = a.get("antwort", STATUS_ERGEBNIS.get(a["erwartet"]))
    if b["ergebnis"] != antwort:
        fehler.append(f"{nummer}: the site answered {b['ergebnis']}, expected {antwort}")
    if zeile.get(nummer, [""] * 6)[SPALTE_STATUS] != a["erwartet"]:
        fehler.append(f"{nummer}: the row ends with {zeile.get(nummer)}, expected {a['erwartet']}")
    if "Warten" not in gesehen[nummer]:
        fehler.append(f"{nummer}: the row never showed \"Warten\" while the bid waited for its time")

# The event log is Windows-1252 text, as the program writes its files.
protokoll = ""
if os.path.exists(os.path.join(DATEN, "fehlerM.txt")):
    protokoll = open(os.path.join(DATEN, "fehlerM.txt"), encoding="cp1252", errors="replace").read()
for nummer, a in meine.items():
    fehler += [f"{nummer}: the event log lacks {t!r}" for t in a.get("log", []) if t not in protokoll]
    fehler += [f"{nummer}: the event log holds {t!r}" for t in a.get("logNicht", []) if t in protokoll]

if SZENARIO == "seitenuhr":
    print("site clock:", site.steuern("uhr"))
    zeitdienst = os.path.join(os.path.dirname(DATEN), "timedated.log")
    gestellt = open(zeitdienst).read().count("SetTime") if os.path.exists(zeitdienst) else 0
    if gestellt < 1:
        fehler.append("the program never asked the clock service to set the clock")
    if "Gebote und Countdown nach der Zeit der Seite, Systemzeit +1," not in protokoll:
        fehler.append("the event log does not name the site's offset of about +1.5 s")

for nummer in beschaedigt:
    if nummer in zeile:
        fehler.append(f"{nummer}: the damaged record shows as a row")
    if any(e["nummer"] == nummer for e in eingaenge):
        fehler.append(f"{nummer}: a bid went out for the damaged record")
if beschaedigt and not box_gesehen:
    fehler.append("the box about the damaged file was not seen while the program sniped")

# The total to pay counts what the site says the account won, nothing else.
stand = {a["nummer"]: a for a in site.auktionen()}
gewonnen = sum(betrag(str(stand[n]["preis"])) for n in meine if stand[n].get("hoechstbieter") == "palvaro_tester")
zu_zahlen = [t for t in labels if "zu zahlen" in t]
if not zu_zahlen or betrag(zu_zahlen[-1].split("zu zahlen")[1]) != gewonnen:
    fehler.append(f"the list says {zu_zahlen}, the site's auctions won make {gewonnen / 100:.2f}")

if ablauf is not None:
    anmeldungen = [r for r in site.anfragen() if r["methode"] == "POST" and "SignInWelcome" in r["ziel"]]
    danach = [r for r in anmeldungen if r["zeit"] > ablauf]
    print("sign-ins:", [r["zeit"] for r in anmeldungen])
    if not danach:
        fehler.append("no sign-in after the sessions ended")

# Member name and password go out only to the sign-in page over https.
for r in site.anfragen():
    if r["methode"] == "POST" and "SignIn" in r["ziel"] and not r["basis"].startswith("https://"):
        fehler.append(f"a sign-in went out over {r['basis']}")

if fehler:
    sys.exit("\n".join(fehler))
print("every bid confirmed at its time, rows as the site decided")
