#!/usr/bin/env bash
# Quick help on a desktop with a window manager: openbox on its own virtual display manages the
# program's windows, the main window is made the active one the way a user's click would (the
# manager's _NET_ACTIVE_WINDOW), the pointer rests on "&Neue Auktion", and the popup with that
# button's help opens beside the pointer and closes when the pointer leaves.
set -euo pipefail
palvaro=$1
hier=$(cd "$(dirname "$0")" && pwd)
source "$hier/arbeitsordner.sh"
source "$hier/desktop.sh"

# Every host on a closed port of loopback.
desktop_einrichten 127.0.0.1:9
echo "e2e-geheim" | "$palvaro" --konto e2e_bieter --data-dir "$work/daten" >/dev/null

xvfb_starten
openbox_starten || fehler "openbox did not take the display"

dbus-run-session -- bash -c '
    # The accessibility bus must be up before the program starts, or it does not join the tree.
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
    "$1" --data-dir "$2/daten" 2>"$2/palvaro.log" &
    programm=$!
    /usr/bin/python3 "$3/schnellhilfe_pruefen.py"
    ergebnis=$?
    kill -0 $programm || { echo "the program ended"; exit 1; }
    kill $programm; wait $programm 2>/dev/null
    exit $ergebnis
' _ "$palvaro" "$work" "$hier" || fehler "no quick help under the window manager"
