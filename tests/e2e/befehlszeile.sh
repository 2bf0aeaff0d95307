#!/usr/bin/env bash
# --help and --version without a display: German text on standard output, nothing on standard
# error, exit code 0, and nothing written to the user's folders. -h and options the program does
# not know: the usage on standard error, exit code 2, no window, no display needed. The manual
# page renders without warnings and as written.
set -euo pipefail
palvaro=$1
version=$2
handbuch=$3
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
    'das Passwort kommt' 'von der Standardeingabe' 'PALVARO_DATA' 'diese Hilfe zeigen' '--verlauf' \
    'QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox"'; do
    grep -qF -- "$zeile" "$work/aus" || { echo "--help lacks '$zeile':"; cat "$work/aus"; exit 1; }
done

aufruf --version
[ "$(cat "$work/aus")" = "Ombrix Palvaro $version" ] || { echo "--version printed: $(cat "$work/aus")"; exit 1; }

# Also behind other arguments, as a user might type it.
aufruf --data-dir "$work/daten" --version
[ ! -e "$work/daten" ] || { echo "--version created the data folder"; exit 1; }

# falsch ERWARTET ARGUMENTE...: exit code 2, nothing on standard output, the usage (after the line
# ERWARTET, when given) on standard error.
falsch() {
    local erwartet=$1 rc=0
    shift
    "$palvaro" "$@" >"$work/aus" 2>"$work/fehler" </dev/null || rc=$?
    [ "$rc" -eq 2 ] || { echo "palvaro $* ended with $rc, not 2"; cat "$work/fehler"; exit 1; }
    [ ! -s "$work/aus" ] || { echo "palvaro $* wrote to standard output:"; cat "$work/aus"; exit 1; }
    grep -qxF 'Aufruf: palvaro [/auto] [--data-dir ORDNER]' "$work/fehler" ||
        { echo "palvaro $* printed no usage on standard error:"; cat "$work/fehler"; exit 1; }
    if [ -n "$erwartet" ]; then
        [ "$(head -1 "$work/fehler")" = "$erwartet" ] ||
            { echo "palvaro $* began with: $(head -1 "$work/fehler")"; exit 1; }
    fi
}
falsch "" -h
falsch "" /auto -h
falsch 'palvaro: unbekannte Option „-x“' -x
falsch 'palvaro: unbekannte Option „--hilfe“' --data-dir "$work/daten" --hilfe
falsch 'palvaro: unbekannte Option „--data-dir=/tmp“' --data-dir=/tmp
falsch 'palvaro: --data-dir braucht einen Ordner' --data-dir
falsch 'palvaro: „--x“ passt nicht zu --verlauf' --verlauf --x
[ ! -e "$work/daten" ] || { echo "a wrong command line created the data folder"; exit 1; }

# --verlauf: a folder without a history lists none and is left as it is; a file that is no
# database is reported and left as it is too.
aufruf --verlauf --data-dir "$work/daten"
[ "$(cat "$work/aus")" = $'Auktions Nr.;Titel;Ende;Mein Gebot;Endpreis;Ausgang;Bestätigt vor Ende\r' ] ||
    { echo "--verlauf on an empty folder printed:"; cat -A "$work/aus"; exit 1; }
[ ! -e "$work/daten" ] || { echo "--verlauf created the data folder"; exit 1; }
mkdir -m 700 "$work/kaputt"
echo kaputt >"$work/kaputt/Palvaro.sqlite"
rc=0
"$palvaro" --verlauf --data-dir "$work/kaputt" >"$work/aus" 2>"$work/fehler" || rc=$?
[ "$rc" -eq 1 ] && grep -qF 'nicht lesbar: file is not a database' "$work/fehler" ||
    { echo "--verlauf on a damaged file ended with $rc:"; cat "$work/fehler"; exit 1; }
[ "$(ls -A "$work/kaputt")" = Palvaro.sqlite ] && [ "$(cat "$work/kaputt/Palvaro.sqlite")" = kaputt ] ||
    { echo "--verlauf changed the damaged file's folder:"; ls -la "$work/kaputt"; exit 1; }

# The manual page: no warnings from the formatter, and the blank between the two browser switches.
warnungen=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$handbuch" 2>&1 >"$work/handbuch")
[ -z "$warnungen" ] || { echo "man -l $handbuch warns:"; echo "$warnungen"; exit 1; }
grep -qF 'QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox"' "$work/handbuch" ||
    { echo "the manual page lacks the browser switches as written:"; grep -F -A1 'FLAGS' "$work/handbuch"; exit 1; }
for zeile in 'palvaro --help | --version' 'unbekannten Option, bei -h' 'palvaro --verlauf [--data-dir ORDNER]'; do
    grep -qF -- "$zeile" "$work/handbuch" || { echo "the manual page lacks '$zeile'"; exit 1; }
done
[ -z "$(ls -A "$HOME")" ] || { echo "--help or --version wrote into HOME:"; find "$HOME"; exit 1; }
[ ! -e "$XDG_RUNTIME_DIR" ] || { echo "--help or --version created XDG_RUNTIME_DIR"; exit 1; }
echo "--help and --version: German, exit 0; -h and unknown options: usage on standard error, exit 2;"
echo "no display needed, nothing written; the manual page renders as written"
