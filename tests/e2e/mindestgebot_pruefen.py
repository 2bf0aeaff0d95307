"""Reads Palvaro's auction list through the accessibility tree until every row shows the status
its bid deserves by the site's increments. Exits 0 when all holds within the time limit."""
import sys
import time

from zugang import lesen_versuchen

ERWARTET = {  # auction number -> ("Gebote" column, "Status" column)
    "110091000001": ("10,00  G. 001", "Gebot zu niedrig"),
    "110091000002": ("10,00  G. 001", "Auto"),
    "110091000003": ("10,00", "Auto"),
}

frist = time.time() + 60
gesehen = []
while time.time() < frist:
    gelesen = lesen_versuchen()
    if gelesen is not None:
        gesehen = gelesen[0]
        zeilen = {z[0]: (z[3], z[5]) for z in gesehen if len(z) >= 6}
        if all(zeilen.get(n) == w for n, w in ERWARTET.items()):
            print("list:", zeilen)
            sys.exit(0)
    time.sleep(0.5)
print("list as read:", gesehen)
sys.exit("the list did not show the statuses in time")
