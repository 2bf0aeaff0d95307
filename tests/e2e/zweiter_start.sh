#!/usr/bin/env bash
# The real program on a virtual display: its main window carries the caption, and a second
# start brings the running copy forward and ends, leaving one running copy.
set -euo pipefail
palvaro=$1
source "$(dirname "$0")/arbeitsordner.sh"

export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=xcb
# No system services and no host beyond loopback.
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/kein-bus
mkdir -p "$work/data" "$XDG_CONFIG_HOME/Ombrix Software"
printf '[General]\nReferenzHost=127.0.0.1\nArtikelHost=127.0.0.1:9\n' > "$XDG_CONFIG_HOME/Ombrix Software/Ombrix Palvaro 2.2.conf"
# Time servers and the summer-time table on a closed port of loopback.
for i in 1 2 3 4 5 6 7; do printf 'Zeitserver%s=127.0.0.1:1\n' "$i"; done >> "$XDG_CONFIG_HOME/Ombrix Software/Ombrix Palvaro 2.2.conf"
printf 'SommerTabelle=http://127.0.0.1:1/sommer.mic\n' >> "$XDG_CONFIG_HOME/Ombrix Software/Ombrix Palvaro 2.2.conf"
mkdir -m 700 "$XDG_RUNTIME_DIR"
printf '<SPR>\r\n4711<S>Testauktion<S>20.12.30 18:00:00<S>12,5<S>Auto\r\n' > "$work/data/DataBas.dat"

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")

"$palvaro" --data-dir "$work/data" 2>"$work/erste.log" &
erste=$!
pids+=("$erste")
fenster=""
for _ in $(seq 100); do
    fenster=$(xdotool search --name '^ Ombrix Palvaro 2\.2$' 2>/dev/null | head -1) && [ -n "$fenster" ] && break
    sleep 0.1
done
[ -n "$fenster" ] || { echo "no window with the caption ' Ombrix Palvaro 2.2'"; cat "$work/erste.log"; exit 1; }

timeout 20 "$palvaro" --data-dir "$work/data" 2>"$work/zweite.log" || { echo "second start did not end by itself"; exit 1; }
kill -0 "$erste" || { echo "the first copy ended"; exit 1; }
laufende=$(pgrep -f -- "--data-dir $work/data" | wc -l)
[ "$laufende" -eq 1 ] || { echo "$laufende copies run"; exit 1; }
[ "$(xdotool search --name '^ Ombrix Palvaro 2\.2$' | wc -l)" -eq 1 ] || { echo "more than one main window"; exit 1; }
echo "one copy runs, window ' Ombrix Palvaro 2.2' shown"
