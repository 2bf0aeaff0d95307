#!/usr/bin/env bash
# The whole program snipes ANZAHL auctions on the simulated site (a process of its own, as a real
# site), headless with the real browser engine, and prints from the site's record how far before
# each end its confirmation arrived, against "Zeit": median and worst deviation. Target: every
# confirmation between "Zeit" + 0.01 s and "Zeit" - 0.05 s before the end, none after the end.
#
#   bench/bench_bieten.sh [ANZAHL (12)] [ZEIT (4)]      PALVARO_BUILD names the build folder
set -euo pipefail
anzahl=${1:-12}
zeit=${2:-4}
wurzel=$(cd "$(dirname "$0")/.." && pwd)
bau=${PALVARO_BUILD:-$wurzel/build}
source "$wurzel/tests/e2e/arbeitsordner.sh"

# Whole-second ends 6 s apart from one minute on, as the item pages show them; every other one
# has a rival who bids early and stays below the maximum.
/usr/bin/python3 - "$anzahl" > "$work/auktionen.json" <<'PY'
import json, sys
n = int(sys.argv[1])
print(json.dumps([{"nummer": f"1100880{i:05d}", "titel": f"Messauktion {i}", "endeInSekunden": 60 + 6 * i,
                   "ganzeSekunde": True, "startpreis": "1,00", "meinGebot": "20,00",
                   "rivalen": [{"name": "frueh", "maximum": "9,00"}] if i % 2 else []} for i in range(n)]))
PY

sandbox_starten "$bau/sandbox/palvaro-sandbox" --zertifikat "$work/sandbox.crt"
programm_einrichten "$work/sandbox.crt"
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox"

dbus-run-session -- bash -c '
    printf "%s\n" geheim | "$1" --konto palvaro_tester --bieterzeit "$5" --data-dir "$2/daten" >/dev/null || exit 1
    "$1" --data-dir "$2/daten" 2>"$2/palvaro.log" &
    programm=$!
    /usr/bin/python3 "$3/bench/bieten_messen.py" "$4" "$5"
    ergebnis=$?
    kill $programm 2>/dev/null; wait $programm 2>/dev/null
    exit $ergebnis
' _ "$bau/src/app/palvaro" "$work" "$wurzel" "$http" "$zeit" || {
    echo "--- event log" >&2
    ereignisse "$work/daten/fehlerM.txt" | grep -a -E "Bietzeit|Gebot|Fehler" | tail -40 >&2 || true
    exit 1
}
