"""Starts Palvaro, waits until it fetches the item pages with the cookies the site set, ends it
with a signal, as a logout or a shutdown of the system does, and checks that it ended as by
"Beenden": exit code 0, the newest cookies of the run in DataBas.txc, the folder "temp" empty.

    signalende_pruefen.py PALVARO DATENORDNER HTTP-PORT [SIGNAL (TERM)]
"""
import os
import re
import signal
import subprocess
import sys
import time

from sandboxsteuerung import Sandbox

PALVARO, DATEN, HTTP = sys.argv[1:4]
SIGNAL = getattr(signal, "SIG" + (sys.argv[4] if len(sys.argv) > 4 else "TERM"))
COOKIE = re.compile(r"ebay=%5Esbf%3D%23(\d+)%5E;?")


def nummern():
    """The auction numbers of DataBas.dat, in record order: line i of DataBas.txc belongs to record i."""
    with open(os.path.join(DATEN, "DataBas.dat"), "rb") as f:
        zeilen = f.read().decode("cp1252").split("\r\n")
    return [z.split("<S>")[0] for z in zeilen[1:] if "<S>" in z]


def neueste_gesendete(anfragen, nummer):
    """The counter of the newest cookie the program sent with the item page of `nummer`, or None."""
    zahlen = [int(m.group(1)) for a in anfragen if a["ziel"].endswith("item=" + nummer)
              for m in [COOKIE.fullmatch(a["cookie"])] if m]
    return max(zahlen, default=None)


def fehlschlag(text, programm_log=None):
    print(text)
    if programm_log:
        print("--- program stderr")
        print(open(programm_log, encoding="utf-8", errors="replace").read()[-3000:])
    sys.exit(1)


sandbox = Sandbox(HTTP)
auktionen = nummern()
log = os.path.join(DATEN, "..", "palvaro.log")
with open(log, "w") as stderr:
    programm = subprocess.Popen([PALVARO, "--data-dir", DATEN], stderr=stderr, stdout=subprocess.DEVNULL)

# Every row has been fetched a second time, with the cookie its first page set.
frist = time.time() + 60
while time.time() < frist:
    if programm.poll() is not None:
        fehlschlag(f"the program ended by itself with {programm.returncode}", log)
    anfragen = [a for a in sandbox.anfragen() if "ViewItem" in a["ziel"]]
    if all(neueste_gesendete(anfragen, n) is not None for n in auktionen):
        break
    time.sleep(0.3)
else:
    programm.kill()
    fehlschlag("not every item page was fetched with a cookie in time", log)

programm.send_signal(SIGNAL)
try:
    code = programm.wait(timeout=30)
except subprocess.TimeoutExpired:
    programm.kill()
    fehlschlag(f"the program did not end within 30 s of {SIGNAL.name}", log)
if code != 0:
    fehlschlag(f"exit code {code} after {SIGNAL.name}", log)

# What the program was sent last is at most as new as what it kept: the site hands out a new
# value with every page, and the program keeps the one of the newest page.
anfragen = [a for a in sandbox.anfragen() if "ViewItem" in a["ziel"]]
txc = os.path.join(DATEN, "DataBas.txc")
if not os.path.exists(txc):
    fehlschlag("no DataBas.txc: the cookies of the run are lost")
with open(txc, "rb") as f:
    cookies = f.read().decode("cp1252").split("\r\n")
for i, nummer in enumerate(auktionen):
    gespeichert = COOKIE.fullmatch(cookies[i]) if i < len(cookies) else None
    if not gespeichert:
        fehlschlag(f"DataBas.txc line {i + 1} for {nummer}: {cookies[i] if i < len(cookies) else 'missing'!r}")
    gesendet = neueste_gesendete(anfragen, nummer)
    if int(gespeichert.group(1)) < gesendet:
        fehlschlag(f"{nummer}: kept cookie #{gespeichert.group(1)} is older than #{gesendet}, sent during the run")

temp = os.path.join(DATEN, "temp")
geblieben = os.listdir(temp) if os.path.isdir(temp) else None
if geblieben != []:
    fehlschlag(f"the folder temp after the end: {geblieben}")

with open(os.path.join(DATEN, "fehlerM.txt"), "rb") as f:
    ereignisse = f.read().decode("cp1252", errors="replace")
if f"{SIGNAL.name}: Beenden" not in ereignisse:
    fehlschlag(f"the event log does not name {SIGNAL.name}")
print(f"ended by {SIGNAL.name} with 0; cookies kept:", dict(zip(auktionen, cookies)))
