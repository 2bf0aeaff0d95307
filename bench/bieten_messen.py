"""Waits until every auction of the sandbox has ended and prints, from the site's record, how
far before each end its confirmation arrived, against "Zeit".

    bieten_messen.py HTTP-PORT ZEIT"""
import os
import statistics
import sys
import time
from datetime import datetime

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from sandboxsteuerung import Sandbox  # noqa: E402

HTTP, ZEIT = sys.argv[1], float(sys.argv[2])
ZIEL = 0.05  # a confirmation may arrive at most this much after the bid time
FRUEH = 0.01  # and this much before it: aimed at the moment, it lands on both sides of it

site = Sandbox(HTTP)
enden = {a["nummer"]: datetime.fromisoformat(a["ende"]).timestamp() for a in site.auktionen()}
while time.time() < max(enden.values()) + 5:
    time.sleep(1)

bestaetigt = {}
for e in site.gebote():
    if e["art"] == "bestaetigung":
        bestaetigt.setdefault(e["nummer"], []).append(e)

print(f"{'Auktion':<14} {'vor Ende s':>10} {'zu spät ms':>10}  Ergebnis")
spaet = []
for nummer in sorted(enden):
    for e in bestaetigt.get(nummer, []):
        abweichung = (ZEIT - e["vorEnde"]) * 1000
        spaet.append(abweichung)
        print(f"{nummer:<14} {e['vorEnde']:>10.3f} {abweichung:>10.0f}  {e['ergebnis']}")
    if nummer not in bestaetigt:
        print(f"{nummer:<14} {'-':>10} {'-':>10}  keine Bestätigung")

fehlend = [n for n in enden if n not in bestaetigt]
doppelt = [n for n, l in bestaetigt.items() if len(l) > 1]
nach_ende = sum(1 for e in sum(bestaetigt.values(), []) if e["vorEnde"] <= 0)
im_ziel = sum(1 for s in spaet if -FRUEH * 1000 <= s <= ZIEL * 1000)
print()
print(f"Auktionen: {len(enden)}, Bestätigungen: {len(spaet)}, fehlend: {len(fehlend)}, doppelt: {len(doppelt)}")
if spaet:
    print(f"nach der Bietzeit (Zeit = {ZEIT:g} s): Median {statistics.median(spaet):.0f} ms, "
          f"schlechteste {max(spaet, key=abs):.0f} ms, früheste {min(spaet):.0f} ms")
print(f"im Ziel ({-FRUEH * 1000:.0f} bis {ZIEL * 1000:.0f} ms um die Bietzeit): {im_ziel} von {len(enden)}; nach dem Ende: {nach_ende}")
sys.exit(0 if im_ziel == len(enden) and not doppelt and not nach_ende else 1)
