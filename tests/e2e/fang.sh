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
source "$hier/desktop.sh"

nummer=110090000077
cat > "$work/auktionen.json" <<JSON
[{"nummer": "$nummer", "titel": "Kofferradio Grundig", "endeInSekunden": 3600, "startpreis": "12,00"}]
JSON
sandbox_starten "$sandbox"

# Every host of the program points at the sandbox.
desktop_einrichten "127.0.0.1:$http"
xvfb_starten

titel="eBay: Kofferradio Grundig (Artikel $nummer endet 15.12.26 18:00:00 MEZ)"
xmessage -title "$titel" -geometry +10+10 "Artikelseite" >"$work/xmessage.log" 2>&1 &
pids+=($!)

programm_pruefen "$palvaro" "$hier/fang_pruefen.py" "$nummer" "$titel" || fehler "the auction was not captured"
