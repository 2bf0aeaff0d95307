"""Reads Palvaro's auction list through the accessibility tree until every row shows what its
item page says, and checks with the sandbox that the pages were fetched in rotation with the
cookies it set. Exits 0 when all holds within the time limit."""
import json
import re
import sys
import time
import urllib.request

from zugang import alle, lesen_versuchen, programm

HTTP = sys.argv[1]
ERWARTET = {  # auction number -> the "Gebote" column
    "110090000001": "5,00  G. 001",
    "110090000002": "99,00  Sofort",
    "110090000003": "1234,56  G. 001",
    "110090000005": "7,50  Liste  ",
}
FEHLER = re.compile(r"^Fehler keine Daten: \d\d:\d\d:\d\d Pos\.: 4$")


def anfragen():
    with urllib.request.urlopen(f"http://127.0.0.1:{HTTP}/_sandbox/anfragen", timeout=5) as a:
        return json.load(a)


frist = time.time() + 60
gesehen, labels = [], []
fehler_gesehen = False
while time.time() < frist:
    gelesen = lesen_versuchen()
    if gelesen is not None:
        gesehen, labels = gelesen
        fehler_gesehen = fehler_gesehen or any(FEHLER.match(t) for t in labels)
        spalte = {z[0]: z[3] for z in gesehen if len(z) >= 4}
        if fehler_gesehen and all(spalte.get(n) == g for n, g in ERWARTET.items()):
            break
    time.sleep(0.5)
else:
    print("list as read:", gesehen)
    print("labels:", labels)
    app = programm()
    if app is not None:
        print("roles:", sorted({k.getRoleName() for k in alle(app)}))
    sys.exit("the list did not show every page in time")

# The rotation keeps going: every row is asked again, with the cookie the site set last time.
time.sleep(3)
artikel = [a for a in anfragen() if "ViewItem" in a["ziel"]]
for nummer in list(ERWARTET) + ["110090000004"]:
    eigene = [a for a in artikel if a["ziel"].endswith("item=" + nummer)]
    if len(eigene) < 2:
        sys.exit(f"{nummer} fetched {len(eigene)} times")
mit_cookie = [a for a in artikel if a["cookie"].startswith("ebay=%5Esbf%3D%23")]
if not mit_cookie:
    sys.exit("no request carried the cookie the site set")
if any(a["cookie"] and not re.fullmatch(r"[\x20-\x7e]+", a["cookie"]) for a in artikel):
    sys.exit("a cookie with a control character went out")
print("list filled:", {z[0]: z[3] for z in gesehen})
print("requests:", len(artikel), "with cookie:", len(mit_cookie))
