#!/usr/bin/env bash
# A sniping campaign: the whole program (real browser engine, on its own Xvfb display) snipes
# ANZAHL auctions of the simulated site that end close together, each with a fault drawn from a
# seeded mix, while the site ends every session twice and refuses connections once in the gaps
# between bid times. Prints from the site's record and the program's list a table of how the
# snipes went (in the window, late, after the end, missed, confirmed twice, failures the list
# does not show; bid groups over their count or short of what they could win) and the deviation from the "Zeit" point (median, 95th percentile, worst). Then,
# against the same site, the floor (build/bench/bench_bietboden): the same form through the same
# engine from a precise timer alone, and the program's deviation as a multiple of it. Runs twice
# in a row (LAEUFE), each on a fresh site. Target: every placeable snipe confirmed between
# "Zeit" + 0.01 s and "Zeit" - 0.15 s before its end, none twice, no silent failure (exit 1
# otherwise). The site's certificate is trusted as a real site's (tests/e2e/arbeitsordner.sh).
# Takes about eight minutes a run for 100 auctions.
#
#   bench/bench_kampagne.sh [ANZAHL (100)] [SAAT (1)] [ZEIT (4)]      PALVARO_BUILD names the build folder
set -euo pipefail
anzahl=${1:-100}
saat=${2:-1}
zeit=${3:-4}
wurzel=$(cd "$(dirname "$0")/.." && pwd)
bau=${PALVARO_BUILD:-$wurzel/build}

lauf() (
    source "$wurzel/tests/e2e/arbeitsordner.sh"
    /usr/bin/python3 "$wurzel/bench/kampagne.py" planen "$anzahl" "$saat" "$zeit" "$work/auktionen.json" "$work/plan.json"
    sandbox_starten "$bau/sandbox/palvaro-sandbox" --zertifikat "$work/sandbox.crt"
    programm_einrichten "$work/sandbox.crt"
    gruppen_bilden "$bau/src/app/palvaro"
    export QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox"
    xvfb_starten 1280x1024
    export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

    ergebnis=0
    dbus-run-session -- bash -c '
        printf "%s\n" geheim | "$1" --konto palvaro_tester --bieterzeit "$5" --data-dir "$2/daten" >/dev/null || exit 1
        "$1" --data-dir "$2/daten" 2>"$2/palvaro.log" &
        programm=$!
        /usr/bin/python3 "$3/bench/kampagne.py" auswerten "$4" "$5" "$2/auktionen.json" "$2/plan.json" \
            "$2/daten/fehlerM.txt"
        ergebnis=$?
        kill $programm 2>/dev/null; wait $programm 2>/dev/null
        exit $ergebnis
    ' _ "$bau/src/app/palvaro" "$work" "$wurzel" "$http" "$zeit" | tee "$work/kampagne.txt" || ergebnis=1
    ereignisse "$work/daten/fehlerM.txt" > "$work/ereignisse.txt"
    echo "Zertifikatsfehler im Ereignisprotokoll: $(grep -a -c "Zertifikat" "$work/ereignisse.txt" || true)," \
         "Landeberichte: $(grep -a -c "Landebericht " "$work/ereignisse.txt" || true)"
    # The leads the program used and when its requests went out, from its landing reports.
    /usr/bin/python3 - "$work/ereignisse.txt" <<'PY'
import re, statistics, sys
text = open(sys.argv[1], encoding="utf-8", errors="replace").read()
vorlauf = [int(v) for v in re.findall(r"Landebericht .*?\(Vorlauf (\d+) ms\)", text)]
gesendet = [int(v) for v in re.findall(r"Landebericht .*?, gesendet [\d:.]+ \(([+-]?\d+) ms\)", text)]
if vorlauf:
    print(f"Vorlauf: Median {statistics.median(vorlauf):.0f} ms, kleinster {min(vorlauf)} ms, größter {max(vorlauf)} ms; "
          + (f"Anfrage gesendet nach dem Punkt: Median {statistics.median(gesendet):.0f} ms, "
             f"schlechteste {max(gesendet)} ms" if gesendet else "keine Anfrage gesehen"))
PY
    if [ "$ergebnis" != 0 ]; then
        # The work folder goes with the run; the event log stays for a closer look.
        protokoll=${TMPDIR:-/tmp}/kampagne-fehlerM.txt
        cp "$work/ereignisse.txt" "$protokoll"
        echo "--- event log (whole: $protokoll)" >&2
        grep -a -E "Bietzeit|Gebot|Sitzung|Antwort" "$protokoll" | tail -60 >&2 || true
    fi

    echo
    QT_QPA_PLATFORM=offscreen "$bau/bench/bench_bietboden" "$http" 20 "$zeit" 2>/dev/null | tee "$work/boden.txt" \
        || echo "Boden nicht gemessen"
    # The same three at a time: what the site makes of confirmations that share their moment.
    QT_QPA_PLATFORM=offscreen "$bau/bench/bench_bietboden" "$http" 21 "$zeit" 3 2>/dev/null | tee -a "$work/boden.txt" \
        || echo "Boden zu dritt nicht gemessen"
    /usr/bin/python3 - "$work/kampagne.txt" "$work/boden.txt" <<'PY'
import re, sys
kampagne, boden = (open(f, encoding="utf-8").read() for f in sys.argv[1:3])
def werte(text, anfang):
    m = re.search(anfang + r".*?Median (-?\d+) ms, 95\. Perzentil (-?\d+) ms, schlechteste (-?\d+) ms", text)
    return [int(x) for x in m.groups()] if m else None
for titel, programm, floor in (("Programm zum Boden", "Abweichung", r"Boden \("),
                               ("allein zum Boden", "allein im selben Moment", r"Boden \("),
                               ("zu dritt und mehr zum Boden zu dritt", "zu dritt und mehr im selben Moment",
                                "Boden zu 3 im selben Moment")):
    k, b = werte(kampagne, programm), werte(boden, floor)
    if k and b:
        print(titel + ": " + ", ".join(
            f"{name} {kw} ms zu {bw} ms ({kw / bw:.2f}x)" if bw > 0 else f"{name} {kw} ms zu {bw} ms"
            for name, kw, bw in zip(("Median", "95. Perzentil", "schlechteste"), k, b)))
PY
    exit $ergebnis
)

gesamt=0
for n in $(seq "${LAEUFE:-2}"); do
    echo "=== Lauf $n"
    lauf || gesamt=1
    echo
done
exit $gesamt
