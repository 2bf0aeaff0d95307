#!/usr/bin/env bash
# Two copies of the real program started at the same moment on one data folder: exactly one may
# stay. With "sitzung" both come from one session (one runtime folder): the later one brings the
# first forward and ends with 0. With "fremd" each comes from a session of its own (its own
# runtime folder, as over ssh or from a second desktop login): the one that finds the folder held
# says so in German, on standard error and in the event log, and ends with 1. The loser ends
# without starting a browser; the survivor is then ended by SIGTERM, exits 0 and leaves no lock.
#
#   doppelstart.sh PALVARO sitzung|fremd [PAARE (50)] [GLEICHZEITIG (8)]
set -euo pipefail
palvaro=$1
art=$2
paare=${3:-50}
gleichzeitig=${4:-8}
source "$(dirname "$0")/arbeitsordner.sh"

export QT_QPA_PLATFORM=offscreen
# No system services, no desktop, no host beyond loopback.
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/kein-bus DBUS_SESSION_BUS_ADDRESS=unix:path=$work/kein-bus
unset DISPLAY WAYLAND_DISPLAY PALVARO_DATA

jetzt_ms() { date +%s%3N; }
# The pairs run in subshells of their own: the copies of a pair cut off are ended from the file it
# lists them in until it has reaped them.
trap 'for datei in "$work"/paar-*/pids; do kill $(cat "$datei") 2>/dev/null || true; done; aufraeumen' EXIT

# One pair in $work/paar-N; its result, "N COPIES_LEFT LOSER_EXIT LOSER_MS", goes to ergebnis.
paar() {
    local p=$work/paar-$1
    mkdir -p "$p/run-a" "$p/run-b"
    chmod 700 "$p/run-a" "$p/run-b"
    mkdir -p "$p/config/Ombrix Software"
    { echo '[General]'; hosts_auf_loopback; } >"$p/config/Ombrix Software/Ombrix Palvaro 2.2.conf"
    local run_b=$p/run-b
    [ "$art" = fremd ] || run_b=$p/run-a
    # Both wait for the lock that this shell holds; letting it go starts them at the same moment.
    local los
    exec {los}>"$p/los"
    flock -x "$los"
    local a b
    (exec {los}>&-; flock -s "$p/los" true; XDG_CONFIG_HOME=$p/config XDG_RUNTIME_DIR=$p/run-a exec "$palvaro" --data-dir "$p/daten") \
        >"$p/a.aus" 2>"$p/a.log" &
    a=$!
    (exec {los}>&-; flock -s "$p/los" true; XDG_CONFIG_HOME=$p/config XDG_RUNTIME_DIR=$run_b exec "$palvaro" --data-dir "$p/daten") \
        >"$p/b.aus" 2>"$p/b.log" &
    b=$!
    echo "$a $b" >"$p/pids"
    sleep 0.2
    local start
    start=$(jetzt_ms)
    flock -u "$los"
    exec {los}>&-
    # Until one of the two has ended, at most 20 s; then the other must still run 3 s later.
    local verlierer="" ende=0
    for _ in $(seq 400); do
        if ! kill -0 "$a" 2>/dev/null; then verlierer=a; break; fi
        if ! kill -0 "$b" 2>/dev/null; then verlierer=b; break; fi
        sleep 0.05
    done
    ende=$(jetzt_ms)
    local code=-
    if [ -n "$verlierer" ]; then
        local pid=$a
        [ "$verlierer" = a ] || pid=$b
        code=0
        wait "$pid" || code=$?
        sleep 3
    fi
    local bleiben=0 ueberlebender=""
    for x in a b; do
        local pid=$a
        [ "$x" = a ] || pid=$b
        if kill -0 "$pid" 2>/dev/null; then bleiben=$((bleiben + 1)); ueberlebender="$ueberlebender $pid"; fi
    done
    # Two left: what each holds, for the report.
    if [ "$bleiben" -eq 2 ]; then
        for pid in $ueberlebender; do
            echo "process $pid: $(find /proc/"$pid"/fd -lname '*palvaro.lock*' -printf '%l ' 2>/dev/null)"
        done >"$p/zwei"
        echo "lock file names: $(head -1 "$p/daten/palvaro.lock" 2>/dev/null)" >>"$p/zwei"
    fi
    local term=""
    for pid in $ueberlebender; do
        kill -TERM "$pid" 2>/dev/null || true
        local rc=0
        timeout 30 tail --pid="$pid" -f /dev/null || kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" || rc=$?
        [ "$rc" -eq 0 ] || term="$term sigterm-exit-$rc"
    done
    [ ! -e "$p/daten/palvaro.lock" ] || term="$term lock-left"
    # Both are reaped: their numbers may now belong to any other process.
    rm -f "$p/pids"
    echo "$1 $bleiben ${verlierer:-none}:$code $(( ende - start ))$term" >"$p/ergebnis"
}

for i in $(seq "$paare"); do
    while [ "$(jobs -rp | wc -l)" -ge "$gleichzeitig" ]; do wait -n || true; done
    paar "$i" &
done
wait

fehler=0
declare -A verteilung=([0]=0 [1]=0 [2]=0)
max_ms=0
for i in $(seq "$paare"); do
    p=$work/paar-$i
    read -r _ bleiben verlierer ms rest <"$p/ergebnis" || { echo "pair $i: no result"; fehler=1; continue; }
    verteilung[$bleiben]=$(( ${verteilung[$bleiben]:-0} + 1 ))
    [ "$ms" -le "$max_ms" ] || max_ms=$ms
    erwartet=0
    [ "$art" = sitzung ] || erwartet=1
    if [ "$bleiben" -ne 1 ] || [ "${verlierer#*:}" != "$erwartet" ] || [ -n "${rest:-}" ]; then
        echo "pair $i: $bleiben copies left, loser ${verlierer} (exit expected $erwartet) ${rest:-}"
        [ ! -e "$p/zwei" ] || cat "$p/zwei"
        fehler=1
        continue
    fi
    log=$p/${verlierer%%:*}.log
    ! grep -qi webengine "$log" || { echo "pair $i: the loser started the browser engine"; fehler=1; }
    if [ "$art" = fremd ]; then
        grep -q "^Palvaro läuft schon mit dem Datenordner $p/daten " "$log" \
            || { echo "pair $i: no German message on standard error:"; cat "$log"; fehler=1; }
        grep -aq "Palvaro läuft schon mit dem Datenordner $p/daten " <(ereignisse "$p/daten/fehlerM.txt") \
            || { echo "pair $i: the refusal is not in the event log"; fehler=1; }
    fi
done
echo "$art: $paare pairs started, copies left per pair: 0 in ${verteilung[0]}, 1 in ${verteilung[1]}, 2 in ${verteilung[2]}; slowest loser ended after $max_ms ms"
exit "$fehler"
