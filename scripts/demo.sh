#!/usr/bin/env bash
# Starts the simulated auction site with a handful of auctions ending over the next minutes, and
# Palvaro with a fresh settings and data folder pointed at it. Everything stays on 127.0.0.1.
#
#   scripts/demo.sh                 sandbox and program; the sandbox stops when the program ends
#   scripts/demo.sh --nur-sandbox   sandbox, settings and data folder only, until Ctrl-C
#
# PALVARO_BUILD names the build folder (default: build beside this folder's parent).
set -euo pipefail

wurzel=$(cd "$(dirname "$0")/.." && pwd)
bau=${PALVARO_BUILD:-$wurzel/build}
sandbox=$bau/sandbox/palvaro-sandbox
programm=$bau/src/app/palvaro
nur_sandbox=false
[[ ${1:-} == --nur-sandbox ]] && nur_sandbox=true

[[ -x $sandbox ]] || { echo "$sandbox fehlt: erst bauen (ninja -C build)." >&2; exit 1; }
if ! $nur_sandbox && [[ ! -x $programm ]]; then
    echo "$programm fehlt: erst bauen, oder mit --nur-sandbox starten." >&2
    exit 1
fi

ordner=$(mktemp -d -t palvaro-demo.XXXXXX)
sandbox_pid=
aufraeumen() {
    [[ -n $sandbox_pid ]] && kill "$sandbox_pid" 2>/dev/null && wait "$sandbox_pid" 2>/dev/null
    rm -rf "$ordner"
}
trap aufraeumen EXIT
trap 'exit 130' INT TERM

"$sandbox" --auktionen "$wurzel/scripts/demo-auktionen.json" --status-datei "$ordner/status.json" \
    --zertifikat "$ordner/sandbox.crt" >"$ordner/sandbox.log" 2>&1 &
sandbox_pid=$!
for _ in $(seq 50); do
    [[ -s $ordner/status.json ]] && break
    kill -0 "$sandbox_pid" 2>/dev/null || { cat "$ordner/sandbox.log" >&2; exit 1; }
    sleep 0.1
done
[[ -s $ordner/status.json ]] || { echo "Die Sandbox meldet sich nicht." >&2; exit 1; }

# Settings pointed at the sandbox, and the auction file of the demo auctions.
python3 - "$ordner" "$wurzel/scripts/demo-auktionen.json" <<'PY'
import json, os, sys
from datetime import datetime

ordner, auktionen_datei = sys.argv[1], sys.argv[2]
status = json.load(open(os.path.join(ordner, "status.json")))
http = f"127.0.0.1:{status['http']}"
zeit = f"127.0.0.1:{status['zeit']}"

hosts = ["ArtikelHost", "SeiteDE", "SeiteUS", "AnmeldeHostDE", "AnmeldeHostUS", "MeinEbayHostDE",
         "MeinEbayHostUS", "GebotHostUS", "UebersichtHostDE", "ZeitseiteHostDE", "StartseiteHostDE"]
werte = {h: http for h in hosts}
werte.update({f"Zeitserver{i}": zeit for i in range(1, 8)})
werte["SommerTabelle"] = f"http://{http}/sommer.mic"
werte["ZusatzZertifikat"] = os.path.join(ordner, "sandbox.crt")
werte["ReferenzHost"] = "127.0.0.1"
werte["VerbindugsModus"] = "3"
werte["FAQ"] = "0"

einstellungen = os.path.join(ordner, "config", "Ombrix Software")
os.makedirs(einstellungen)
with open(os.path.join(einstellungen, "Ombrix Palvaro 2.2.conf"), "w", encoding="utf-8") as f:
    f.write("[General]\n")
    for schluessel, wert in werte.items():
        f.write(f"{schluessel}={wert}\n")

# DataBas.dat: Windows-1252, CR LF, "<SPR>", then the records ordered by end time.
meine = {a["nummer"]: a for a in json.load(open(auktionen_datei, encoding="utf-8"))}
zeilen = ["<SPR>"]
for a in sorted(status["auktionen"], key=lambda a: a["ende"]):
    ende = datetime.fromisoformat(a["ende"]).astimezone().strftime("%d.%m.%y %H:%M:%S")
    m = meine[a["nummer"]]
    if m.get("nurBeobachtet"):
        continue  # only on the watch list, for "Mein eBay" to import
    zeilen.append("<S>".join([a["nummer"], a["titel"], ende, m["meinGebot"], m["status"]]))
daten = os.path.join(ordner, "daten")
os.makedirs(daten)
with open(os.path.join(daten, "DataBas.dat"), "wb") as f:
    f.write("".join(z + "\r\n" for z in zeilen).encode("cp1252"))
PY

http=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['http'])" "$ordner/status.json")
cat <<TEXT
Sandbox:      http://127.0.0.1:$http/  (Steuerung: http://127.0.0.1:$http/_sandbox/auktionen)
Einstellungen: $ordner/config
Daten:        $ordner/daten
Konto für das Fenster "Mein eBay Account": Name palvaro_tester, Passwort geheim.
TEXT

export XDG_CONFIG_HOME=$ordner/config
if $nur_sandbox; then
    echo "Ctrl-C beendet die Sandbox."
    wait "$sandbox_pid"
else
    "$programm" --data-dir "$ordner/daten"
fi
