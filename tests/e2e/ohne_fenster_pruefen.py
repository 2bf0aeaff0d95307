"""Runs `palvaro --ohne-fenster` on the sandbox's armed auctions and checks what the site received,
what standard error showed, that the data folder's lock keeps a windowed start out, and that
SIGTERM ends the run as "Beenden" does.

    ohne_fenster_pruefen.py PALVARO ORDNER HTTP-PORT ZEIT

ORDNER holds auktionen.json (each with "meinGebot" and "erwartet", the site's answer to the
confirmation) and the data folder daten; the program's standard error goes to ORDNER/palvaro.log."""
import json
import os
import signal
import subprocess
import sys
import time
from datetime import datetime

from sandboxsteuerung import Sandbox, betrag

PALVARO, ORDNER, HTTP, ZEIT = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
DATEN = os.path.join(ORDNER, "daten")
LOG = os.path.join(ORDNER, "palvaro.log")
AUSGANG = {"hoechstbieter": "gewonnen", "ueberboten": "beendet, Sie wurden überboten"}

site = Sandbox(HTTP)
meine = {a["nummer"]: a for a in json.load(open(os.path.join(ORDNER, "auktionen.json"), encoding="utf-8"))}
enden = {a["nummer"]: datetime.fromisoformat(a["ende"]).timestamp() for a in site.auktionen()
         if a["nummer"] in meine}
fehler = []


def stderr_text():
    return open(LOG, encoding="utf-8", errors="replace").read()


umgebung = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
with open(LOG, "w") as stderr:
    programm = subprocess.Popen([PALVARO, "--ohne-fenster", "--data-dir", DATEN], env=umgebung,
                                stderr=stderr, stdout=subprocess.DEVNULL)

# Each auction's outcome reaches the status line once the item page after its end decided it.
erwartet = {n: f"Status: Auktion {n} {AUSGANG[a['erwartet']]}" for n, a in meine.items()}
frist = max(enden.values()) + 45
while time.time() < frist and not all(z in stderr_text() for z in erwartet.values()):
    if programm.poll() is not None:
        sys.exit(f"the program ended by itself with {programm.returncode}")
    time.sleep(0.5)
fehler += [f"standard error lacks {z!r}" for z in erwartet.values() if z not in stderr_text()]

# A windowed start from another session finds the data folder held.
fremd = os.path.join(ORDNER, "fremde-sitzung")
os.makedirs(fremd, mode=0o700, exist_ok=True)
zweiter = subprocess.run([PALVARO, "--data-dir", DATEN], env=dict(umgebung, XDG_RUNTIME_DIR=fremd,
                         QT_QPA_PLATFORM="offscreen"), capture_output=True, text=True, timeout=60)
if zweiter.returncode != 1 or "Palvaro läuft schon mit dem Datenordner" not in zweiter.stderr:
    fehler.append(f"a windowed start on the held folder: exit {zweiter.returncode}, {zweiter.stderr.strip()!r}")

eingaenge = site.gebote()
for nummer, a in meine.items():
    bestaetigungen = [e for e in eingaenge if e["nummer"] == nummer and e["art"] == "bestaetigung"]
    print(nummer, "confirmations:", [(e["betrag"], e["ergebnis"], e.get("vorEnde")) for e in bestaetigungen])
    if len(bestaetigungen) != 1:
        fehler.append(f"{nummer}: {len(bestaetigungen)} confirmations arrived, expected exactly one")
        continue
    b = bestaetigungen[0]
    # Aimed at its arrival, a confirmation may land up to 10 ms before the bid time, never after the end.
    if not 0 < b["vorEnde"] <= ZEIT + 0.01:
        fehler.append(f"{nummer}: confirmed {b['vorEnde']} s before the end, bid time {ZEIT} s")
    if b["mitglied"] != "palvaro_tester" or betrag(b["betrag"]) != betrag(a["meinGebot"]):
        fehler.append(f"{nummer}: confirmation {b['betrag']} by {b['mitglied']!r}")
    if b["ergebnis"] != a["erwartet"]:
        fehler.append(f"{nummer}: the site answered {b['ergebnis']}, expected {a['erwartet']}")

programm.send_signal(signal.SIGTERM)
try:
    code = programm.wait(timeout=30)
except subprocess.TimeoutExpired:
    programm.kill()
    code = "none within 30 s"
if code != 0:
    fehler.append(f"exit code {code} after SIGTERM")
if os.path.exists(os.path.join(DATEN, "palvaro.lock")):
    fehler.append("the lock palvaro.lock is left after the end")
if os.listdir(os.path.join(DATEN, "temp")):
    fehler.append("temp is not empty after the end")

print("--- what the windows would have shown")
print("\n".join(z for z in stderr_text().splitlines()
                if z.startswith(("Status: ", "Meldung ", "Frage ", "Benachrichtigung: ", "Ohne Fenster: "))))
if fehler:
    sys.exit("\n".join(fehler))
print("every armed auction sniped without windows; the status lines reached standard error")
