#!/usr/bin/env bash
# The real program against the simulated site, ended by a signal as a logout or a shutdown of the
# system ends it: it saves the cookies of the run, empties "temp" and exits 0, as "Beenden" does.
#
#   signalende.sh PALVARO SANDBOX [SIGNAL (TERM)]
set -euo pipefail
palvaro=$1
sandbox=$2
signal=${3:-TERM}
hier=$(cd "$(dirname "$0")" && pwd)
source "$hier/arbeitsordner.sh"

cat > "$work/auktionen.json" <<'JSON'
[
  {"nummer": "110095000001", "titel": "Röhrenradio", "endeInSekunden": 3600, "startpreis": "5,00"},
  {"nummer": "110095000002", "titel": "Kaffeemühle", "endeInSekunden": 3700, "startpreis": "9,00"},
  {"nummer": "110095000003", "titel": "Modellbahn", "endeInSekunden": 3800, "startpreis": "7,50"}
]
JSON

sandbox_starten "$sandbox"
programm_einrichten
export QT_QPA_PLATFORM=offscreen

dbus-run-session -- /usr/bin/python3 "$hier/signalende_pruefen.py" "$palvaro" "$work/daten" "$http" "$signal" || {
    echo "--- event log"; ereignisse "$work/daten/fehlerM.txt" | tail -40
    exit 1
}
