#!/usr/bin/env bash
# Capture with the middle mouse button: a window titled like an item page of the simulated site
# is in front, two middle clicks, and the auction appears in the program's list with the title
# its page gives. The window manager is missing on purpose: the front window is then the one
# with the input focus, and its title the plain WM_NAME.
set -euo pipefail
palvaro=$1
sandbox=$2
hier=$(cd "$(dirname "$0")" && pwd)
source "$hier/arbeitsordner.sh"
fehler() {
    echo "$1"
    for log in "$work"/*.log; do echo "== $log"; tail -20 "$log"; done
    echo "== event log"; ereignisse "$work/daten/fehlerM.txt" | tail -20
    exit 1
}

nummer=110090000077
cat > "$work/auktionen.json" <<JSON
[{"nummer": "$nummer", "titel": "Kofferradio Grundig", "endeInSekunden": 3600, "startpreis": "12,00"}]
JSON
sandbox_starten "$sandbox"

export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/kein-bus
mkdir -p "$work/daten" "$XDG_CONFIG_HOME/Ombrix Software"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Every host of the program points at the sandbox or at loopback.
{
    echo '[General]'
    for h in ArtikelHost SeiteDE SeiteUS AnmeldeHostDE AnmeldeHostUS MeinEbayHostDE MeinEbayHostUS GebotHostUS \
        UebersichtHostDE ZeitseiteHostDE StartseiteHostDE; do
        echo "$h=127.0.0.1:$http"
    done
    for i in 1 2 3 4 5 6 7; do echo "Zeitserver$i=127.0.0.1:1"; done
    echo "SommerTabelle=http://127.0.0.1:$http/sommer.mic"
    echo 'ReferenzHost=127.0.0.1'
    echo 'VerbindugsModus=3'
    echo 'FAQ=0'
} > "$XDG_CONFIG_HOME/Ombrix Software/Ombrix Palvaro 2.2.conf"

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")

titel="eBay: Kofferradio Grundig (Artikel $nummer endet 15.12.26 18:00:00 MEZ)"
xmessage -title "$titel" -geometry +10+10 "Artikelseite" >"$work/xmessage.log" 2>&1 &
pids+=($!)

dbus-run-session -- bash -c '
    "$1" --data-dir "$2/daten" 2>"$2/palvaro.log" &
    programm=$!
    /usr/bin/python3 "$3/fang_pruefen.py" "$4" "$5"
    ergebnis=$?
    kill -0 $programm || { echo "the program ended"; exit 1; }
    kill $programm; wait $programm 2>/dev/null
    exit $ergebnis
' _ "$palvaro" "$work" "$hier" "$nummer" "$titel" || fehler "the auction was not captured"
