#!/usr/bin/env bash
# The demo (scripts/demo.sh) touches nothing of the user's. It runs on a display of its own until
# the program has signed in on the simulated site, with a made-up home, runtime folder and two
# watched buses standing in for the user's session and system bus, and is ended by SIGTERM.
# Then every file of the home, the runtime folder and /tmp is as before, no call from the demo
# reached either bus, no process it started is left, and its terminal showed only its own lines.
#
#   demo.sh BUILD   (the build folder holding palvaro and palvaro-sandbox)
set -euo pipefail
hier=$(cd "$(dirname "$0")" && pwd)

# In a mount namespace with an empty /tmp of its own, whatever the demo leaves there is the demo's
# even while other tests run. Where namespaces are not allowed, or the checkout or the build lies
# in /tmp (the empty one would hide it), a temp folder of the test (TMPDIR) stands in for /tmp.
if [[ ${1:-} != --innen ]]; then
    if [[ $hier/ != /tmp/* && $(realpath -m "$1")/ != /tmp/* ]]; then
        innen='mount -t tmpfs -o mode=1777 palvaro-e2e /tmp && exec bash "$0" --innen "$@"'
        for art in "" --map-root-user; do
            if unshare --mount $art mount -t tmpfs palvaro-e2e /tmp 2>/dev/null; then
                exec unshare --mount --propagation private $art bash -c "$innen" "$0" "$@"
            fi
        done
    fi
    exec bash "$0" --innen "$@"
fi
bau=$2
eigenes_tmp=false
[[ $(findmnt -n -o SOURCE /tmp 2>/dev/null) == palvaro-e2e ]] && eigenes_tmp=true
source "$hier/arbeitsordner.sh"
source "$hier/desktop.sh"
# The test's logs and buses; the rest of $work (and all of /tmp) stands for the made-up user's.
test=$work/test
mkdir "$test"
fehler() {
    echo "$1"
    for log in "$test"/*.log; do echo "== $log"; tail -30 "$log"; done
    if [[ -n ${ordner:-} ]]; then echo "== event log"; ereignisse "$ordner/daten/fehlerM.txt" | tail -20; fi
    exit 1
}

# The user: a home with settings, a keyring and a certificate store, and a runtime folder.
heim=$work/heim
mkdir -p "$heim/.config/Ombrix Software" "$heim/.local/share/keyrings" "$heim/.pki/nssdb" "$heim/.cache"
printf '[General]\nArtikelHost=127.0.0.1:9\n' >"$heim/.config/Ombrix Software/Ombrix Palvaro 2.2.conf"
printf 'keyring\n' >"$heim/.local/share/keyrings/login.keyring"
printf 'nss\n' >"$heim/.pki/nssdb/cert9.db"
export HOME=$heim XDG_CONFIG_HOME=$heim/.config XDG_DATA_HOME=$heim/.local/share XDG_CACHE_HOME=$heim/.cache
export XDG_STATE_HOME=$heim/.local/state
export XDG_RUNTIME_DIR=$work/laufzeit
mkdir -m 700 "$XDG_RUNTIME_DIR"
if $eigenes_tmp; then
    spuren=/tmp tmp=/tmp
else
    spuren=$work tmp=$work/tmp
    mkdir "$tmp"
    export TMPDIR=$tmp
fi

# The user's buses: every message on them is logged by a monitor. Each is probed once, so the
# log shows that the monitor sees a call; sets adresse.
probe() { dbus-send --bus="$1" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:e2e.probe >/dev/null; }
bus_beobachten() {
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$test/$1" --print-address=3 \
        3>"$test/$1.adresse" 2>"$test/$1-daemon.log" &
    pids+=($!)
    for _ in $(seq 100); do [[ -s $test/$1.adresse ]] && break; sleep 0.1; done
    adresse=$(head -1 "$test/$1.adresse")
    [[ -n $adresse ]] || fehler "dbus-daemon did not start"
    dbus-monitor --address "$adresse" >"$test/$1.log" 2>&1 &
    pids+=($!)
    # A monitor loses its own name once it sees everything.
    for _ in $(seq 100); do grep -q 'member=NameLost' "$test/$1.log" && break; sleep 0.1; done
    probe "$adresse"
    proben_abwarten "$1" 1
}
proben_abwarten() {
    for _ in $(seq 100); do
        [[ $(grep -c 'member=NameHasOwner' "$test/$1.log") -ge $2 ]] && return
        sleep 0.1
    done
    fehler "dbus-monitor does not see the probes on $1"
}
bus_beobachten sitzungsbus
export DBUS_SESSION_BUS_ADDRESS=$adresse
bus_beobachten systembus
export DBUS_SYSTEM_BUS_ADDRESS=$adresse
# Only the probes' calls: a Hello and a NameHasOwner each.
nur_proben() {
    local aufrufe
    aufrufe=$(grep '^method call' "$test/$1.log" | grep -o 'member=[A-Za-z]*' | tr '\n' ' ')
    [[ $aufrufe == "$(printf 'member=Hello member=NameHasOwner %.0s' $(seq "$2"))" ]] ||
        fehler "calls on the user's $1 beside the probes: $aufrufe"
}
nur_proben sitzungsbus 1
nur_proben systembus 1

xvfb_starten
[[ $DISPLAY != : ]] || fehler "Xvfb did not start"
export QT_QPA_PLATFORM=xcb

# Everything but the test's own files, with size, mode and time; the temp folder itself without its
# time, since the demo's folder comes and goes in it.
stand() {
    find "$spuren" -mindepth 1 -path "$test" -prune -o -path "$tmp" -printf '%p\n' -o -printf '%p %y %s %m %T@\n' | sort
}
stand >"$test/vorher.txt"

# The demo leads a session of its own, and every process of it carries a mark in its environment:
# the browser engine's helpers keep the session, a process that leaves it keeps the mark.
marke=$$-$RANDOM
E2E_DEMO_MARKE=$marke PALVARO_BUILD=$bau setsid "$hier/../../scripts/demo.sh" >"$test/demo.log" 2>&1 &
demo=$!
pids+=("$demo")
demo_prozesse() {
    {
        ps -e -o pid=,sid= | awk -v s="$demo" '$2 == s { print $1 }'
        grep -lzx "E2E_DEMO_MARKE=$marke" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 || true
    } | sort -un | while read -r pid; do
        if name=$(cat "/proc/$pid/comm" 2>/dev/null); then echo "$pid $name"; fi
    done
}

# The demo runs until the program has signed in on the site and has asked the stand-ins of
# timedated and logind on the demo's own system bus (the first auction is inside its bid window).
http=
ordner=
laeuft=false
for _ in $(seq 600); do
    kill -0 "$demo" 2>/dev/null || fehler "the demo ended by itself"
    [[ -z $http ]] && http=$(sed -n 's|^Sandbox: *http://127\.0\.0\.1:\([0-9]*\)/.*|\1|p' "$test/demo.log")
    [[ -z $ordner ]] && ordner=$(sed -n 's|^Daten: *\(.*\)/daten$|\1|p' "$test/demo.log")
    if [[ -n $http && -s $ordner/timedated.log ]] && grep -q Inhibit "$ordner/logind.log" 2>/dev/null &&
        /usr/bin/python3 -B -c "
import sys; sys.path.insert(0, sys.argv[1])
from sandboxsteuerung import Sandbox
sys.exit(Sandbox(sys.argv[2]).zustand()['sitzungen'] < 1)" "$hier" "$http" 2>/dev/null; then
        laeuft=true
        break
    fi
    sleep 0.2
done
$laeuft || fehler "the program of the demo did not sign in, or did not ask timedated and logind on the demo's bus"
demo_prozesse >"$test/prozesse.log"
for name in palvaro QtWebEngineProc dbus-daemon python3 palvaro-sandbox; do
    grep -q " $name\$" "$test/prozesse.log" || fehler "no $name among the demo's processes"
done
echo "signed in; the demo's processes: $(cut -d' ' -f2 "$test/prozesse.log" | sort | uniq -c | tr -s ' \n' ' ')"

kill -TERM "$demo"
for _ in $(seq 600); do kill -0 "$demo" 2>/dev/null || break; sleep 0.1; done
kill -0 "$demo" 2>/dev/null && fehler "the demo did not end within 60 s of SIGTERM"

# The browser engine's helpers end a moment after the program, when they find it gone.
for _ in $(seq 100); do
    uebrig=$(demo_prozesse)
    [[ -z $uebrig ]] && break
    sleep 0.1
done
[[ -z $uebrig ]] || fehler "processes of the demo still run 10 s after its end: $uebrig"
# The terminal shows what the user needs and nothing else: the browser engine's own lines (a
# refused certificate, its start-up notes) go to the event log or nowhere.
laerm=$(grep -v -E '^(Sandbox|Einstellungen|Daten|Busse): |^Konto palvaro_tester |^bietet 4 Sekunden ' "$test/demo.log" || true)
[[ -z $laerm ]] || fehler "the demo's terminal shows more than the demo's own lines: $(head -5 <<<"$laerm")"
probe "$DBUS_SESSION_BUS_ADDRESS"
probe "$DBUS_SYSTEM_BUS_ADDRESS"
proben_abwarten sitzungsbus 2
proben_abwarten systembus 2
nur_proben sitzungsbus 2
nur_proben systembus 2
stand >"$test/nachher.txt"
diff "$test/vorher.txt" "$test/nachher.txt" >"$test/unterschied.log" ||
    fehler "the demo changed files outside its folder (< before, > after)"
echo "nothing of the user's changed; no call on the user's buses; no process left; a quiet terminal"
