#!/usr/bin/env bash
# Starts the simulated auction site with a handful of auctions ending over the next minutes, and
# Palvaro with a fresh settings and data folder pointed at it and the demo account stored, so that
# it signs in and snipes on its own. Everything stays on 127.0.0.1.
#
#   scripts/demo.sh                 sandbox and program; the sandbox stops when the program ends
#   scripts/demo.sh --nur-sandbox   sandbox, settings and data folder only, until Ctrl-C
#
# PALVARO_BUILD names the build folder (default: build beside this folder's parent).
# PALVARO_LOGIND_ATTRAPPE=1 gives the program a private system bus with python-dbusmock's logind,
# so that "Modus Testen" and the sleeps of the demo only reach the stand-in and the PC stays awake.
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
logind_pids=()
aufraeumen() {
    # The sandbox may have gone with Ctrl-C already; its end must not stop the cleaning up.
    if [[ -n $sandbox_pid ]]; then
        kill "$sandbox_pid" 2>/dev/null || true
        wait "$sandbox_pid" 2>/dev/null || true
    fi
    for pid in "${logind_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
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

# Settings pointed at the sandbox, the auction file of the demo auctions, and the demo account
# stored as a user would store it: the program signs in and snipes by itself.
export XDG_CONFIG_HOME=$ordner/config
python3 "$wurzel/scripts/sandbox-einrichten.py" "$ordner" "$ordner/status.json" \
    "$wurzel/scripts/demo-auktionen.json" "$ordner/sandbox.crt"
if [[ -x $programm ]]; then
    printf '%s\n' geheim | "$programm" --konto palvaro_tester --bieterzeit 4 --data-dir "$ordner/daten" >/dev/null
fi
# The browser engine's own sandbox does not run as root.
if [[ $(id -u) == 0 ]]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox"
fi

http=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['http'])" "$ordner/status.json")
cat <<TEXT
Sandbox:      http://127.0.0.1:$http/  (Steuerung: http://127.0.0.1:$http/_sandbox/auktionen)
Einstellungen: $ordner/config
Daten:        $ordner/daten
Konto palvaro_tester (Passwort geheim) ist gespeichert: das Programm loggt sich selbst ein und
bietet 4 Sekunden vor dem Ende der ersten Auktion ("Setzen", "Warten", "Bieten", "H. B.").
TEXT

if [[ ${PALVARO_LOGIND_ATTRAPPE:-} == 1 ]]; then
    coproc BUS { exec dbus-daemon --session --nofork --print-address=1; }
    logind_pids+=("$BUS_PID")
    read -r bus_adresse <&"${BUS[0]}"
    DBUS_SYSTEM_BUS_ADDRESS=$bus_adresse /usr/bin/python3 -m dbusmock --template logind \
        -l "$ordner/logind.log" >/dev/null 2>&1 &
    logind_pids+=("$!")
    export DBUS_SYSTEM_BUS_ADDRESS=$bus_adresse
    echo "Attrappe von logind auf $bus_adresse (Aufrufe: $ordner/logind.log)"
fi
if $nur_sandbox; then
    echo "Ctrl-C beendet die Sandbox."
    wait "$sandbox_pid"
else
    "$programm" --data-dir "$ordner/daten"
fi
