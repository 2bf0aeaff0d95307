#!/usr/bin/env bash
# A sniping campaign: the whole program (real browser engine, on its own Xvfb display) snipes
# ANZAHL auctions of the simulated site that end close together, each with a fault drawn from a
# seeded mix, while the site ends every session twice and refuses connections once in the gaps
# between bid times. Prints from the site's record and the program's list a table of how the
# snipes went (in the window, late, after the end, missed, confirmed twice, failures the list
# does not show) and the median and worst deviation from the "Zeit" point. Target: every
# placeable snipe confirmed between "Zeit" and "Zeit" - 0.15 s before its end, none twice, no
# silent failure (exit 1 otherwise). Takes about seven minutes for 100 auctions.
#
#   bench/bench_kampagne.sh [ANZAHL (100)] [SAAT (1)] [ZEIT (4)]      PALVARO_BUILD names the build folder
set -euo pipefail
anzahl=${1:-100}
saat=${2:-1}
zeit=${3:-4}
wurzel=$(cd "$(dirname "$0")/.." && pwd)
bau=${PALVARO_BUILD:-$wurzel/build}
source "$wurzel/tests/e2e/arbeitsordner.sh"

/usr/bin/python3 "$wurzel/bench/kampagne.py" planen "$anzahl" "$saat" "$zeit" "$work/auktionen.json" "$work/plan.json"
sandbox_starten "$bau/sandbox/palvaro-sandbox" --zertifikat "$work/sandbox.crt"
programm_einrichten "$work/sandbox.crt"
export QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox"
xvfb_starten 1280x1024
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

dbus-run-session -- bash -c '
    printf "%s\n" geheim | "$1" --konto palvaro_tester --bieterzeit "$5" --data-dir "$2/daten" >/dev/null || exit 1
    "$1" --data-dir "$2/daten" 2>"$2/palvaro.log" &
    programm=$!
    /usr/bin/python3 "$3/bench/kampagne.py" auswerten "$4" "$5" "$2/auktionen.json" "$2/plan.json"
    ergebnis=$?
    kill $programm 2>/dev/null; wait $programm 2>/dev/null
    exit $ergebnis
' _ "$bau/src/app/palvaro" "$work" "$wurzel" "$http" "$zeit" || {
    # The work folder goes with the script; the event log stays for a closer look.
    protokoll=${TMPDIR:-/tmp}/kampagne-fehlerM.txt
    ereignisse "$work/daten/fehlerM.txt" > "$protokoll"
    echo "--- event log (whole: $protokoll)" >&2
    grep -a -E "Bietzeit|Gebot|Sitzung|Antwort" "$protokoll" | tail -60 >&2 || true
    exit 1
}
