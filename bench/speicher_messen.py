"""Measures the resident memory of a running Palvaro and the processes below it (the browser
engine's) twice: once every page of the list has been fetched, and once the bids whose windows
are open all wait on their review pages. Prints the program's own resident memory, the sum over
the tree (RSS, counting the pages the processes share, the engine's libraries above all, once per
process) and the tree's private memory (USS: what ending it gives back; unlike PSS it does not
depend on what else on the machine maps the same libraries).

    speicher_messen.py HTTP-PORT PID ART"""
import os
import sys
import time
from datetime import datetime

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from sandboxsteuerung import Sandbox  # noqa: E402

HTTP, PID, ART = sys.argv[1], int(sys.argv[2]), sys.argv[3]
site = Sandbox(HTTP)
enden = {a["nummer"]: datetime.fromisoformat(a["ende"]).timestamp() for a in site.auktionen()}
bietend = {n for n, e in enden.items() if e - time.time() < 3600}


def kinder(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            return [int(k) for k in f.read().split()]
    except OSError:
        return []


def baum(pid):
    alle = [pid]
    for k in kinder(pid):
        alle += baum(k)
    return alle


def kib(pid, datei, feld):
    try:
        with open(f"/proc/{pid}/{datei}") as f:
            for zeile in f:
                if zeile.startswith(feld + ":"):
                    return int(zeile.split()[1])
    except OSError:
        pass
    return 0


def messen(wann):
    prozesse = baum(PID)
    eigen = kib(PID, "status", "VmRSS")
    rss = sum(kib(p, "status", "VmRSS") for p in prozesse)
    uss = sum(kib(p, "smaps_rollup", "Private_Clean") + kib(p, "smaps_rollup", "Private_Dirty") for p in prozesse)
    print(f"{ART:<13} {wann:<34} Prozesse {len(prozesse):>3}  Programm {eigen / 1024:7.1f} MiB  "
          f"Baum RSS {rss / 1024:7.1f} MiB  USS {uss / 1024:7.1f} MiB", flush=True)


def warten(bedingung, bis, was):
    while time.time() < bis:
        if not os.path.exists(f"/proc/{PID}"):
            sys.exit("the program ended")
        if bedingung():
            return
        time.sleep(1)
    sys.exit(f"not in time: {was}")


def seiten_abgerufen():
    abgerufen = {a["ziel"].rsplit("item=", 1)[-1] for a in site.anfragen() if "ViewItem" in a["ziel"]}
    return set(enden) <= abgerufen


fenster_auf = min(enden[n] for n in bietend) - 184
warten(seiten_abgerufen, fenster_auf - 2, "every item page fetched before the first bid window opened")
# The rotation and the session settle; the bids have not started yet.
time.sleep(max(0.0, min(10.0, fenster_auf - 2 - time.time())))
messen(f"{len(enden)} Auktionen")


def alle_warten():
    formulare = {e["nummer"] for e in site.gebote() if e["art"] == "gebotsformular" and e["ergebnis"] == "pruefen"}
    return bietend <= formulare


warten(alle_warten, min(enden[n] for n in bietend) - 10, "every bid on its review page before the first bid time")
time.sleep(3)
messen(f"{len(enden)} Auktionen, {len(bietend)} Gebote laufen")
