#!/usr/bin/env bash
# Under umask 000 everything of the program's is the user's alone: "--konto" on a fresh home
# makes the settings' folders 0700 and the file 0600, the data folder 0700 and its files 0600;
# the program then runs (real browser engine) and all it and the engine make in the data folder
# and the settings is 0700 and 0600. What an older version left wider (settings, autostart entry,
# browser profile, data files) is narrowed at the next start, one event-log line each; the
# autostart folder, shared with other programs, only loses the write rights of group and others.
set -euo pipefail
palvaro=$1
source "$(dirname "$0")/arbeitsordner.sh"

umask 000
export QT_QPA_PLATFORM=offscreen HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run
# No system services, no desktop, no host beyond loopback.
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/kein-bus DBUS_SESSION_BUS_ADDRESS=unix:path=$work/kein-bus
unset DISPLAY WAYLAND_DISPLAY PALVARO_DATA
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
einstellungen=$XDG_CONFIG_HOME/Ombrix\ Software
konf=$einstellungen/Ombrix\ Palvaro\ 2.2.conf
daten=$HOME/daten

modus() { stat -c %a "$1"; }
erwarten() {
    [ "$(modus "$2")" = "$1" ] || { echo "$3: $2 has mode $(modus "$2"), not $1"; exit 1; }
}
# Nothing below the folders for group or others, links aside.
privat() {
    local offen
    offen=$(find "$@" ! -type l -perm /077 -printf '%m %p\n')
    [ -z "$offen" ] || { echo "$stufe: open to group or others:"; echo "$offen"; exit 1; }
}
# Runs the program until the engine has made its profile and the session has tried the site.
laufen() {
    local programm zeilen
    zeilen=$(ereignisse "$daten/fehlerM.txt" | wc -l)
    "$palvaro" --data-dir "$daten" 2>"$work/palvaro-$stufe.log" &
    programm=$!
    pids+=("$programm")
    for _ in $(seq 300); do
        [ -e "$daten/browser/Visited Links" ] \
            && ereignisse "$daten/fehlerM.txt" | tail -n +"$((zeilen + 1))" | grep -aq 'Sitzung geöffnet' && break
        kill -0 "$programm" 2>/dev/null || { echo "$stufe: the program ended"; cat "$work/palvaro-$stufe.log"; exit 1; }
        sleep 0.1
    done
    [ -e "$daten/browser/Visited Links" ] || { echo "$stufe: the engine made no profile"; ls -la "$daten/browser"; exit 1; }
    kill -TERM "$programm"
    wait "$programm"
}

stufe="--konto on a fresh home"
printf 'geheim\n' | "$palvaro" --konto kv_bieter --data-dir "$daten" >/dev/null
for ordner in "$XDG_CONFIG_HOME" "$einstellungen" "$daten" "$daten/temp" "$daten/browser"; do erwarten 700 "$ordner" "$stufe"; done
for datei in "$konf" "$daten/konto.key" "$daten/fehlerM.txt"; do erwarten 600 "$datei" "$stufe"; done
privat "$XDG_CONFIG_HOME" "$daten"
hosts_auf_loopback >>"$konf"
echo "$stufe: settings and data folders 0700, files 0600"

stufe="first run"
laufen
privat "$XDG_CONFIG_HOME" "$daten"
echo "$stufe: $(find "$daten" ! -type l | wc -l) entries in the data folder, all the user's alone"

stufe="start after an older version"
mkdir -p "$XDG_CONFIG_HOME/autostart"
printf '[Desktop Entry]\nType=Application\nExec=true\n' >"$XDG_CONFIG_HOME/autostart/Ombrix_Palvaro.desktop"
weit=("777 $einstellungen" "666 $konf" "777 $XDG_CONFIG_HOME/autostart" "666 $XDG_CONFIG_HOME/autostart/Ombrix_Palvaro.desktop"
      "666 $daten/browser/Visited Links" "777 $daten/browser/cache" "644 $daten/konto.key" "666 $daten/fehlerM.txt")
for eintrag in "${weit[@]}"; do chmod "${eintrag%% *}" "${eintrag#* }"; done
laufen
for eintrag in "${weit[@]}"; do
    pfad=${eintrag#* }
    alt=${eintrag%% *}
    neu=600
    [ -d "$pfad" ] && neu=700
    [ "$pfad" = "$XDG_CONFIG_HOME/autostart" ] && neu=755
    erwarten "$neu" "$pfad" "$stufe"
    grep -aqF "Rechte verschärft: $pfad 0$alt -> 0$neu" <(ereignisse "$daten/fehlerM.txt") \
        || { echo "$stufe: no event-log line for $pfad"; ereignisse "$daten/fehlerM.txt" | grep -a Rechte; exit 1; }
done
privat "$einstellungen" "$daten" "$XDG_CONFIG_HOME/autostart/Ombrix_Palvaro.desktop"
echo "$stufe: ${#weit[@]} entries narrowed, each with its event-log line"
