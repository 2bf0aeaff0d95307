#!/usr/bin/env bash
# The real program against the simulated site: within seconds every row of the list shows the
# price and bid count of its item page, a page that fails says "Fehler keine Daten", the pages
# keep coming in rotation with the cookies the site set, and the program keeps running.
set -euo pipefail
palvaro=$1
sandbox=$2
hier=$(cd "$(dirname "$0")" && pwd)
source "$hier/arbeitsordner.sh"

cat > "$work/auktionen.json" <<'JSON'
[
  {"nummer": "110090000001", "titel": "Röhrenradio", "endeInSekunden": 3600, "startpreis": "5,00",
   "rivalen": [{"name": "sammler77", "maximum": "18,00"}]},
  {"nummer": "110090000002", "titel": "Kaffeemühle", "endeInSekunden": 3700, "startpreis": "99,00",
   "sofortKaufPreis": "120,00"},
  {"nummer": "110090000003", "titel": "Leica Summicron", "endeInSekunden": 3800, "startpreis": "1.234,56",
   "rivalen": [{"name": "fotofan", "maximum": "2.000,00"}]},
  {"nummer": "110090000004", "titel": "Briefmarken", "endeInSekunden": 3900, "startpreis": "10,00",
   "stoerung": {"art": "abbruch", "anzahl": 0}},
  {"nummer": "110090000005", "titel": "Modellbahn", "endeInSekunden": 4000, "startpreis": "7,50",
   "liste": true, "stoerung": {"art": "ohne-laenge", "anzahl": 0}}
]
JSON

sandbox_starten "$sandbox"
programm_einrichten

xvfb_starten
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

programm_pruefen "$palvaro" "$hier/liste_lesen.py" "$http" ||
    { echo "--- program stderr"; tail -20 "$work/palvaro.log"; exit 1; }
