#!/usr/bin/env bash
# Starts the simulated auction site with a handful of auctions ending over the next minutes, and
# Palvaro with a fresh settings and data folder pointed at it and the demo account stored, so that
# it signs in and snipes on its own. Everything stays on 127.0.0.1 and in one demo folder: its own
# session bus, its own system bus with python-dbusmock's timedated and logind, its own home, and
# no process of it outlives it.
#
#   scripts/demo.sh [--behalten]                 sandbox and program, until the program ends or Ctrl-C
#   scripts/demo.sh --nur-sandbox [--behalten]   sandbox, buses, settings and data folder, until Ctrl-C
#
# --behalten keeps the demo folder (settings, data, event log, the stand-ins' call logs) after the end.
# PALVARO_BUILD names the build folder (default: build beside this folder's parent).
set -euo pipefail

wurzel=$(cd "$(dirname "$0")/.." && pwd)
bau=${PALVARO_BUILD:-$wurzel/build}
sandbox=$bau/sandbox/palvaro-sandbox
programm=$bau/src/app/palvaro
nur_sandbox=false
behalten=false
for argument in "$@"; do
    case $argument in
        --nur-sandbox) nur_sandbox=true ;;
        --behalten) behalten=true ;;
        *) echo "Aufruf: $0 [--nur-sandbox] [--behalten]" >&2; exit 2 ;;
    esac
done

[[ -x $sandbox ]] || { echo "$sandbox fehlt: erst bauen (ninja -C build)." >&2; exit 1; }
if ! $nur_sandbox && [[ ! -x $programm ]]; then
    echo "$programm fehlt: erst bauen, oder mit --nur-sandbox starten." >&2
    exit 1
fi

ordner=$(mktemp -d -t palvaro-demo.XXXXXX)
# Started last, ended first: the program, then the sandbox, the stand-ins and their buses.
pids=()
aufraeumen() {
    local i
    # A second Ctrl-C must not cut the cleaning up short.
    trap '' INT TERM HUP
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    if $behalten; then
        echo "Demo-Ordner bleibt: $ordner"
    else
        rm -rf "$ordner"
    fi
}
trap aufraeumen EXIT
trap 'exit 130' INT TERM HUP

# A bus of the demo's own: only the user may connect, and no service is started on demand, so no
# keyring, portal or accessibility daemon of the desktop comes up for it. Sets adresse.
bus_starten() {
    cat >"$ordner/$1.conf" <<XML
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <listen>unix:path=$ordner/$1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
    <allow own="*"/>
  </policy>
</busconfig>
XML
    dbus-daemon --config-file="$ordner/$1.conf" --nofork --nopidfile --print-address=3 \
        3>"$ordner/$1.adresse" 2>>"$ordner/$1.log" &
    pids+=($!)
    for _ in $(seq 100); do [[ -s $ordner/$1.adresse ]] && break; sleep 0.1; done
    [[ -s $ordner/$1.adresse ]] || { echo "dbus-daemon (Paket dbus) startet nicht." >&2; exit 1; }
    adresse=$(head -1 "$ordner/$1.adresse")
}
# Starts a python-dbusmock template (the Debian package installs it for /usr/bin/python3) on the
# demo's system bus and waits until its name is there; "$@": its own options.
attrappe_starten() {
    local vorlage=$1 dienst=$2
    shift 2
    /usr/bin/python3 -m dbusmock --template "$vorlage" -l "$ordner/$vorlage.log" "$@" >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 200); do
        dbus-send --system --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner "string:$dienst" 2>/dev/null | grep -q 'boolean true' && return
        kill -0 "${pids[-1]}" 2>/dev/null || break
        sleep 0.1
    done
    echo "Die Attrappe $vorlage meldet sich nicht (Paket python3-dbusmock)." >&2
    exit 1
}

# Set before anything else starts, so every process of the demo finds only the demo's own.
bus_starten sitzungsbus
export DBUS_SESSION_BUS_ADDRESS=$adresse
bus_starten systembus
export DBUS_SYSTEM_BUS_ADDRESS=$adresse
# With HOME moved the display must stay reachable: Xlib looks for its cookie in HOME when
# XAUTHORITY is unset, and a relative WAYLAND_DISPLAY is read inside XDG_RUNTIME_DIR.
if [[ -n ${DISPLAY:-} && -z ${XAUTHORITY:-} && -f ${HOME:-}/.Xauthority ]]; then
    export XAUTHORITY=$HOME/.Xauthority
fi
if [[ -n ${WAYLAND_DISPLAY:-} && $WAYLAND_DISPLAY != /* && -n ${XDG_RUNTIME_DIR:-} ]]; then
    export WAYLAND_DISPLAY=$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY
fi
# The browser engine keeps its certificate store in ~/.pki and caches in ~/.cache; Qt and
# the single-instance socket use the runtime and temp folders.
export HOME=$ordner/heim XDG_CONFIG_HOME=$ordner/config XDG_RUNTIME_DIR=$ordner/laufzeit TMPDIR=$ordner/tmp
export XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache XDG_STATE_HOME=$HOME/.local/state
mkdir -p "$HOME" "$TMPDIR"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# NTP off, so that the automatic time query sets the stand-in's clock as it would set the PC's.
attrappe_starten timedated org.freedesktop.timedate1 -p '{"NTP": false}'
attrappe_starten logind org.freedesktop.login1

"$sandbox" --auktionen "$wurzel/scripts/demo-auktionen.json" --status-datei "$ordner/status.json" \
    --zertifikat "$ordner/sandbox.crt" >"$ordner/sandbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    [[ -s $ordner/status.json ]] && break
    kill -0 "${pids[-1]}" 2>/dev/null || { cat "$ordner/sandbox.log" >&2; exit 1; }
    sleep 0.1
done
[[ -s $ordner/status.json ]] || { echo "Die Sandbox meldet sich nicht." >&2; exit 1; }

# Settings pointed at the sandbox, the auction file of the demo auctions, and the demo account
# stored as a user would store it: the program signs in and snipes by itself.
/usr/bin/python3 "$wurzel/scripts/sandbox-einrichten.py" "$ordner" "$ordner/status.json" \
    "$wurzel/scripts/demo-auktionen.json" "$ordner/sandbox.crt"
if [[ -x $programm ]]; then
    printf '%s\n' geheim | "$programm" --konto palvaro_tester --bieterzeit 4 --data-dir "$ordner/daten" >/dev/null
fi
# The browser engine's own sandbox does not run as root.
if [[ $(id -u) == 0 ]]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox"
fi
export -p | grep -E ' (DBUS_[A-Z_]+|HOME|XDG_[A-Z_]+|TMPDIR|XAUTHORITY|WAYLAND_DISPLAY|QTWEBENGINE_[A-Z_]+)=' \
    >"$ordner/umgebung.sh"

http=$(/usr/bin/python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['http'])" "$ordner/status.json")
cat <<TEXT
Sandbox:      http://127.0.0.1:$http/  (Steuerung: http://127.0.0.1:$http/_sandbox/auktionen)
Einstellungen: $ordner/config
Daten:        $ordner/daten
Busse:        eigene; timedated und logind sind Attrappen (Aufrufe: $ordner/timedated.log, $ordner/logind.log)
Konto palvaro_tester (Passwort geheim) ist gespeichert: das Programm loggt sich selbst ein und
bietet 4 Sekunden vor dem Ende der ersten Auktion ("Setzen", "Warten", "Bieten", "H. B.").
TEXT

if $nur_sandbox; then
    echo "Das Programm in dieser Umgebung: source $ordner/umgebung.sh; $programm --data-dir $ordner/daten"
    echo "Ctrl-C beendet die Demo (ein so gestartetes Programm vorher beenden)."
    wait "${pids[-1]}"
else
    # In the background, so that a signal to the demo is taken at once and ends the program as
    # "Beenden" does; Ctrl-C reaches it only through that.
    "$programm" --data-dir "$ordner/daten" &
    pids+=($!)
    wait "${pids[-1]}"
fi
