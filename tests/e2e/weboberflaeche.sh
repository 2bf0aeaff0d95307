#!/usr/bin/env bash
# The web interface in a real browser: headless Chromium driven by selenium against the program
# sniping on the simulated site without windows and without a display. It signs in, adds an auction, watches its countdown, changes its
# bid, sees it sniped and its outcome, deletes another; and the API's refusals.
#
#   weboberflaeche.sh PALVARO SANDBOX
set -euo pipefail
palvaro=$1
sandbox=$2
hier=$(cd "$(dirname "$0")" && pwd)
source "$hier/arbeitsordner.sh"

# 1: added through the page and sniped; 2: in the list, deleted through the page; 3: in the list,
# its countdown watched.
cat > "$work/auktionen.json" <<'JSON'
[
  {"nummer": "110088000001", "titel": "Kaffeemühle Peugeot", "endeInSekunden": 95, "ganzeSekunde": true,
   "startpreis": "4,00", "rivalen": [{"name": "muehlenfan", "maximum": "9,00"}], "nurBeobachtet": true},
  {"nummer": "110088000002", "titel": "Zinnkrug", "endeInSekunden": 600, "startpreis": "2,00",
   "meinGebot": "", "status": "Manuell"},
  {"nummer": "110088000003", "titel": "Stehlampe", "endeInSekunden": 900, "startpreis": "8,00",
   "meinGebot": "", "status": "Manuell"}
]
JSON

sandbox_starten "$sandbox" --zertifikat "$work/sandbox.crt"
programm_einrichten "$work/sandbox.crt"
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
echo "WebAdresse=127.0.0.1:$port" >> "$XDG_CONFIG_HOME/Ombrix Software/Ombrix Palvaro 2.2.conf"
passwort='Kürbis und Kerze 9'
printf '%s\n' "$passwort" | "$palvaro" --web-passwort >/dev/null
grep -q '^WebPasswort="\$argon2id\$' "$XDG_CONFIG_HOME/Ombrix Software/Ombrix Palvaro 2.2.conf" ||
    { echo "the password was not stored as its Argon2id hash"; exit 1; }
if grep -q "$passwort" "$XDG_CONFIG_HOME/Ombrix Software/Ombrix Palvaro 2.2.conf"; then
    echo "the password stands in the settings in plain text"
    exit 1
fi

export QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

dbus-run-session -- bash -c '
    printf "%s\n" geheim | "$1" --konto palvaro_tester --bieterzeit 4 --data-dir "$2/daten" || exit 1
    "$1" --ohne-fenster --data-dir "$2/daten" 2>"$2/palvaro.log" &
    programm=$!
    /usr/bin/python3 "$3/weboberflaeche_pruefen.py" "$4" "$5" "$2" "$6"
    ergebnis=$?
    kill -0 $programm || { echo "the program ended"; exit 1; }
    kill $programm; wait $programm 2>/dev/null
    exit $ergebnis
' _ "$palvaro" "$work" "$hier" "$port" "$http" "$passwort" || {
    echo "--- program stderr"; tail -30 "$work/palvaro.log"
    echo "--- chromedriver"; tail -20 "$work/chromedriver.log" 2>/dev/null || true
    echo "--- event log"
    ereignisse "$work/daten/fehlerM.txt" |
        grep -a -v -E "Seite (geladen|wird ausgewertet|wird erkannt)|Seitentext gelesen|^js:" | tail -80 || true
    exit 1
}
ereignisse "$work/daten/fehlerM.txt" | grep -a "Weboberfläche" || { echo "the event log does not name the interface"; exit 1; }
