#!/usr/bin/env bash
# The real program against the simulated site: a maximum above the price but below what the site
# takes next shows "Gebot zu niedrig" in the list an hour before the end; a maximum that meets the
# next bid, and one at the start price of an auction nobody bid on yet, show "Auto".
set -euo pipefail
palvaro=$1
sandbox=$2
hier=$(cd "$(dirname "$0")" && pwd)
source "$hier/arbeitsordner.sh"

cat > "$work/auktionen.json" <<'JSON'
[
  {"nummer": "110091000001", "titel": "Röhrenradio", "endeInSekunden": 3600, "startpreis": "10,00",
   "rivalen": [{"name": "sammler77", "maximum": "20,00"}], "meinGebot": "10,20"},
  {"nummer": "110091000002", "titel": "Kaffeemühle", "endeInSekunden": 3700, "startpreis": "10,00",
   "rivalen": [{"name": "sammler77", "maximum": "20,00"}], "meinGebot": "10,50"},
  {"nummer": "110091000003", "titel": "Briefmarken", "endeInSekunden": 3800, "startpreis": "10,00",
   "meinGebot": "10,00"}
]
JSON

sandbox_starten "$sandbox"
programm_einrichten

xvfb_starten
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

programm_pruefen "$palvaro" "$hier/mindestgebot_pruefen.py" ||
    { echo "--- program stderr"; tail -20 "$work/palvaro.log"; exit 1; }
