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

programm_pruefen "$palvaro" "$hier/schnellhilfe_pruefen.py" || fehler "no quick help under the window manager"
