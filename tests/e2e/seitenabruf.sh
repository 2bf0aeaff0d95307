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

"$sandbox" --auktionen "$work/auktionen.json" --status-datei "$work/status.json" >"$work/sandbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/status.json" ] && break; sleep 0.1; done
[ -s "$work/status.json" ] || { echo "the sandbox did not start"; cat "$work/sandbox.log"; exit 1; }

export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Every host of the program points at the sandbox; DataBas.dat lists the auctions.
/usr/bin/python3 - "$work" <<'PY'
import json, os, sys
from datetime import datetime
work = sys.argv[1]
status = json.load(open(os.path.join(work, "status.json")))
http, zeit = f"127.0.0.1:{status['http']}", f"127.0.0.1:{status['zeit']}"
werte = {h: http for h in ["ArtikelHost", "SeiteDE", "SeiteUS", "AnmeldeHostDE", "AnmeldeHostUS",
                           "MeinEbayHostDE", "MeinEbayHostUS", "GebotHostUS", "UebersichtHostDE",
                           "ZeitseiteHostDE", "StartseiteHostDE", "SucheHostDE"]}
werte.update({f"Zeitserver{i}": zeit for i in range(1, 8)})
werte.update({"SommerTabelle": f"http://{http}/sommer.mic", "ReferenzHost": "127.0.0.1",
              "VerbindugsModus": "3", "FAQ": "0"})
ordner = os.path.join(work, "config", "Ombrix Software")
os.makedirs(ordner)
with open(os.path.join(ordner, "Ombrix Palvaro 2.2.conf"), "w") as f:
    f.write("[General]\n" + "".join(f"{k}={v}\n" for k, v in werte.items()))
zeilen = ["<SPR>"]
for a in sorted(status["auktionen"], key=lambda a: a["ende"]):
    ende = datetime.fromisoformat(a["ende"]).astimezone().strftime("%d.%m.%y %H:%M:%S")
    zeilen.append("<S>".join([a["nummer"], a["titel"], ende, "50,00", "Auto"]))
os.makedirs(os.path.join(work, "daten"))
with open(os.path.join(work, "daten", "DataBas.dat"), "wb") as f:
    f.write("".join(z + "\r\n" for z in zeilen).encode("cp1252"))
PY

export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/kein-bus
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display") QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

http=$(/usr/bin/python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['http'])" "$work/status.json")
dbus-run-session -- bash -c '
    "$1" --data-dir "$2/daten" 2>"$2/palvaro.log" &
    programm=$!
    /usr/bin/python3 "$3/liste_lesen.py" "$4"
    ergebnis=$?
    kill -0 $programm || { echo "the program ended"; exit 1; }
    kill $programm; wait $programm 2>/dev/null
    exit $ergebnis
' _ "$palvaro" "$work" "$hier" "$http" || { echo "--- program stderr"; tail -20 "$work/palvaro.log"; exit 1; }
