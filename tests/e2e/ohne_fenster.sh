#!/usr/bin/env bash
# The real program without windows and without a display (no DISPLAY, no QT_QPA_PLATFORM) snipes
# on the simulated site: every armed auction is confirmed inside its bid window, the status lines
# reach standard error, a windowed start on the same data folder is refused by its lock, and
# SIGTERM ends the run with exit 0 and the lock gone.
#
#   ohne_fenster.sh PALVARO SANDBOX
set -euo pipefail
palvaro=$1
sandbox=$2
hier=$(cd "$(dirname "$0")" && pwd)
source "$hier/arbeitsordner.sh"

cat > "$work/auktionen.json" <<'JSON'
[
  {"nummer": "110035000001", "titel": "Röhrenradio Grundig", "endeInSekunden": 60, "ganzeSekunde": true,
   "startpreis": "5,00", "meinGebot": "25,00", "erwartet": "hoechstbieter"},
  {"nummer": "110035000002", "titel": "Märklin Dampflok", "endeInSekunden": 70, "ganzeSekunde": true,
   "startpreis": "10,00", "rivalen": [{"name": "bahnhof_b", "maximum": "60,00", "sekundenVorEnde": 20}],
   "meinGebot": "40,00", "erwartet": "ueberboten"},
  {"nummer": "110035000003", "titel": "Leica Summicron", "endeInSekunden": 80, "ganzeSekunde": true,
   "startpreis": "1,00", "rivalen": [{"name": "fotofan", "maximum": "18,00"}], "meinGebot": "30,00",
   "erwartet": "hoechstbieter"}
]
JSON

sandbox_starten "$sandbox" --zertifikat "$work/sandbox.crt"
programm_einrichten "$work/sandbox.crt"
export QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

dbus-run-session -- bash -c '
    printf "%s\n" geheim | "$1" --konto palvaro_tester --bieterzeit 4 --data-dir "$2/daten" || exit 1
    /usr/bin/python3 "$3/ohne_fenster_pruefen.py" "$1" "$2" "$4" 4
' _ "$palvaro" "$work" "$hier" "$http" || {
    echo "--- program stderr"; tail -40 "$work/palvaro.log" 2>/dev/null || true
    echo "--- event log"
    ereignisse "$work/daten/fehlerM.txt" |
        grep -a -v -E "Seite (geladen|wird ausgewertet|wird erkannt)|Seitentext gelesen|^js:" | tail -80 || true
    exit 1
}
