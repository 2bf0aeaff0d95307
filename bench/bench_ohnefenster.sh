#!/usr/bin/env bash
# Resident memory of the whole program (its process and the browser engine's below it) without
# windows, beside the windowed program's on a virtual display: with ANZAHL auctions in the list
# once their pages are fetched, then with BIETEND bids running (each bid's browser waiting on its
# review page). Each way runs on a fresh simulated site.
#
#   bench/bench_ohnefenster.sh [ANZAHL (100)] [BIETEND (5)]      PALVARO_BUILD names the build folder
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" != --lauf ]; then
    for art in ohne-fenster fenster; do
        bash "$0" --lauf "$art" "${1:-100}" "${2:-5}"
    done
    exit 0
fi
art=$2
anzahl=$3
bietend=$4
bau=${PALVARO_BUILD:-$wurzel/build}
source "$wurzel/tests/e2e/arbeitsordner.sh"

# The bid windows ("Zeit" + 180 s before the end) of the first BIETEND auctions open a minute
# after the start, when every page has been fetched; the others end hours later.
/usr/bin/python3 - "$anzahl" "$bietend" > "$work/auktionen.json" <<'PY'
import json, sys
n, b = int(sys.argv[1]), int(sys.argv[2])
print(json.dumps([{"nummer": f"1100350{i:05d}", "titel": f"Speicherauktion {i}",
                   "endeInSekunden": 245 + 5 * i if i < b else 4 * 3600 + 60 * i, "ganzeSekunde": True,
                   "startpreis": "1,00", "meinGebot": "20,00"} for i in range(n)]))
PY

sandbox_starten "$bau/sandbox/palvaro-sandbox" --zertifikat "$work/sandbox.crt"
programm_einrichten "$work/sandbox.crt"
export QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox"
aufruf=(--data-dir "$work/daten")
if [ "$art" = ohne-fenster ]; then
    unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
    aufruf+=(--ohne-fenster)
else
    xvfb_starten
    export QT_QPA_PLATFORM=xcb
fi

dbus-run-session -- bash -c '
    palvaro=$1 work=$2 wurzel=$3 http=$4 art=$5
    shift 5
    printf "%s\n" geheim | "$palvaro" --konto palvaro_tester --bieterzeit 4 --data-dir "$work/daten" >/dev/null || exit 1
    "$palvaro" "$@" 2>"$work/palvaro.log" &
    pid=$!
    /usr/bin/python3 "$wurzel/bench/speicher_messen.py" "$http" "$pid" "$art"
    ergebnis=$?
    kill $pid 2>/dev/null; wait $pid 2>/dev/null
    exit $ergebnis
' _ "$bau/src/app/palvaro" "$work" "$wurzel" "$http" "$art" "${aufruf[@]}" || {
    echo "--- program stderr" >&2; tail -20 "$work/palvaro.log" >&2
    exit 1
}
