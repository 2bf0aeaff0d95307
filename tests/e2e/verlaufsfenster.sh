#!/usr/bin/env bash
# The history window under a window manager: while the program runs, three ended auctions are
# written to its database (as another process would, beside it); the user opens "Auktionen" →
# "Verlauf" and the window lists them newest first with their totals, and a text typed into its
# search box narrows the list.
set -euo pipefail
palvaro=$1
sandbox=$2
hier=$(cd "$(dirname "$0")" && pwd)
source "$hier/arbeitsordner.sh"
source "$hier/desktop.sh"

cat > "$work/auktionen.json" <<JSON
[{"nummer": "110090000077", "titel": "Kofferradio Grundig", "endeInSekunden": 3600, "startpreis": "12,00"}]
JSON
sandbox_starten "$sandbox"
desktop_einrichten "127.0.0.1:$http"

xvfb_starten
openbox_starten || fehler "openbox did not take the display"

programm_pruefen "$palvaro" "$hier/verlaufsfenster_pruefen.py" "$work/daten/Palvaro.sqlite" || fehler "the history window did not show the history"
