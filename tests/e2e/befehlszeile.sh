#!/usr/bin/env bash
# --help and --version without a display: German text on standard output, nothing on standard
# error, exit code 0, and nothing written to the user's folders.
set -euo pipefail
palvaro=$1
version=$2
source "$(dirname "$0")/arbeitsordner.sh"

unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_RUNTIME_DIR=$work/run DBUS_SESSION_BUS_ADDRESS=unix:path=$work/kein-bus
unset PALVARO_DATA
mkdir -p "$HOME"

aufruf() {
    local rc=0
    "$palvaro" "$@" >"$work/aus" 2>"$work/fehler" || rc=$?
    [ "$rc" -eq 0 ] || { echo "palvaro $* ended with $rc"; cat "$work/fehler"; exit 1; }
    [ ! -s "$work/fehler" ] || { echo "palvaro $* wrote to standard error:"; cat "$work/fehler"; exit 1; }
}

aufruf --help
for zeile in 'Aufruf: palvaro [/auto] [--data-dir ORDNER]' '--konto NAME' '--bieterzeit SEKUNDEN' '--sockel ANZAHL' \
    'das Passwort kommt' 'von der Standardeingabe' 'PALVARO_DATA' 'diese Hilfe zeigen'; do
    grep -qF -- "$zeile" "$work/aus" || { echo "--help lacks '$zeile':"; cat "$work/aus"; exit 1; }
done

aufruf --version
[ "$(cat "$work/aus")" = "Ombrix Palvaro $version" ] || { echo "--version printed: $(cat "$work/aus")"; exit 1; }

# Also behind other arguments, as a user might type it.
aufruf --data-dir "$work/daten" --version
[ ! -e "$work/daten" ] || { echo "--version created the data folder"; exit 1; }
[ -z "$(ls -A "$HOME")" ] || { echo "--help or --version wrote into HOME:"; find "$HOME"; exit 1; }
[ ! -e "$XDG_RUNTIME_DIR" ] || { echo "--help or --version created XDG_RUNTIME_DIR"; exit 1; }
echo "--help and --version: German, exit 0, no display needed, nothing written"
