#!/usr/bin/env bash
# A mistyped auction number under a window manager: openbox manages the program's windows, the
# user opens "Neue Auktion", enters a number the simulated site does not know and presses "&OK".
# The dialog keeps the number and says, in a message and in the status line, that eBay does not
# know the auction; nothing is listed. The number put right is then stored and listed.
set -euo pipefail
palvaro=$1
sandbox=$2
hier=$(cd "$(dirname "$0")" && pwd)
source "$hier/arbeitsordner.sh"
source "$hier/desktop.sh"

nummer=110090000077
cat > "$work/auktionen.json" <<JSON
[{"nummer": "$nummer", "titel": "Kofferradio Grundig", "endeInSekunden": 3600, "startpreis": "12,00"}]
JSON
sandbox_starten "$sandbox"
desktop_einrichten "127.0.0.1:$http"

xvfb_starten
openbox_starten || fehler "openbox did not take the display"

programm_pruefen "$palvaro" "$hier/vertippt_pruefen.py" "$nummer" || fehler "the mistyped number did not get its true message"
grep -aq "Auktionsaufnahme: Seite ohne Titel" "$work/daten/fehlerM.txt" || fehler "the event log does not say why"
