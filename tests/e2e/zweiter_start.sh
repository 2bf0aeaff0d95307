#!/usr/bin/env bash
# The real program on a virtual display: its main window carries the caption, and a second
# start brings the running copy forward and ends, leaving one running copy. The two find each
# other through a socket in the user's runtime folder, or, without one, in a folder of the
# user's cache made for the user alone. Started with umask 022, the data folder and what the
# program makes in it are the user's alone all the same.
set -euo pipefail
palvaro=$1
source "$(dirname "$0")/arbeitsordner.sh"

export XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb
# No system services and no host beyond loopback.
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/kein-bus
mkdir -p "$XDG_CONFIG_HOME/Ombrix Software"
printf '[General]\nReferenzHost=127.0.0.1\nArtikelHost=127.0.0.1:9\n' > "$XDG_CONFIG_HOME/Ombrix Software/Ombrix Palvaro 2.2.conf"
# Time servers and the summer-time table on a closed port of loopback.
for i in 1 2 3 4 5 6 7; do printf 'Zeitserver%s=127.0.0.1:1\n' "$i"; done >> "$XDG_CONFIG_HOME/Ombrix Software/Ombrix Palvaro 2.2.conf"
printf 'SommerTabelle=http://127.0.0.1:1/sommer.mic\n' >> "$XDG_CONFIG_HOME/Ombrix Software/Ombrix Palvaro 2.2.conf"

xvfb_starten

modus() { stat -c %a "$1"; }
sockel="Ombrix_Palvaro_2.2-$(id -u)"

# $1: the folder the socket is to lie in; the environment says where the program looks.
zwei_starts() {
    local daten=$work/daten-$2
    # A data folder and an auction file as an older version left them: open to others.
    mkdir -m 755 "$daten"
    printf '<SPR>\r\n4711<S>Testauktion<S>20.12.30 18:00:00<S>12,5<S>Auto\r\n' > "$daten/DataBas.dat"
    chmod 644 "$daten/DataBas.dat"

    (umask 022; exec "$palvaro" --data-dir "$daten") 2>"$work/erste-$2.log" &
    local erste=$!
    pids+=("$erste")
    local fenster=""
    for _ in $(seq 100); do
        fenster=$(xdotool search --name '^ Ombrix Palvaro 2\.2$' 2>/dev/null | head -1) && [ -n "$fenster" ] && break
        sleep 0.1
    done
    [ -n "$fenster" ] || { echo "$2: no window with the caption ' Ombrix Palvaro 2.2'"; cat "$work/erste-$2.log"; exit 1; }
    [ -S "$1/$sockel" ] || { echo "$2: no socket $1/$sockel"; exit 1; }
    [ "$(modus "$1")" = 700 ] || { echo "$2: socket folder $1 has mode $(modus "$1")"; exit 1; }

    for ordner in "$daten" "$daten/temp" "$daten/browser"; do
        [ "$(modus "$ordner")" = 700 ] || { echo "$2: $ordner has mode $(modus "$ordner")"; exit 1; }
    done
    for datei in DataBas.dat fehlerM.txt; do
        [ "$(modus "$daten/$datei")" = 600 ] || { echo "$2: $datei has mode $(modus "$daten/$datei")"; exit 1; }
    done
    grep -aq 'Rechte verschärft: .*DataBas.dat 0644 -> 0600' <(ereignisse "$daten/fehlerM.txt") \
        || { echo "$2: the tightening is not in the event log"; ereignisse "$daten/fehlerM.txt"; exit 1; }

    timeout 20 "$palvaro" --data-dir "$daten" 2>"$work/zweite-$2.log" || { echo "$2: second start did not end by itself"; exit 1; }
    kill -0 "$erste" || { echo "$2: the first copy ended"; exit 1; }
    local laufende
    laufende=$(pgrep -f -- "--data-dir $daten\$" | wc -l)
    [ "$laufende" -eq 1 ] || { echo "$2: $laufende copies run"; exit 1; }
    [ "$(xdotool search --name '^ Ombrix Palvaro 2\.2$' | wc -l)" -eq 1 ] || { echo "$2: more than one main window"; exit 1; }
    kill "$erste"
    wait "$erste" 2>/dev/null || true
    echo "$2: one copy runs, window ' Ombrix Palvaro 2.2' shown, socket in $1, modes 0700 and 0600"
}

export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
zwei_starts "$XDG_RUNTIME_DIR" laufzeit

# Without a runtime folder the socket goes to the user's cache, never to a shared folder.
unset XDG_RUNTIME_DIR
export XDG_CACHE_HOME=$work/cache
zwei_starts "$XDG_CACHE_HOME/palvaro" cache
