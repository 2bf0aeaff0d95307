#!/usr/bin/env bash
# The data folder's lock with the real program: a lock file left by a copy that was killed (its
# process gone) does not keep the program from starting; while it runs, "--konto" on its data
# folder is refused in German with exit 1 and changes nothing, neither the settings nor the data
# folder; ended by SIGTERM, the program leaves no lock, and "--konto" then stores.
set -euo pipefail
palvaro=$1
source "$(dirname "$0")/arbeitsordner.sh"

export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
# No system services, no desktop, no host beyond loopback.
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/kein-bus DBUS_SESSION_BUS_ADDRESS=unix:path=$work/kein-bus
unset DISPLAY WAYLAND_DISPLAY PALVARO_DATA
mkdir -m 700 "$XDG_RUNTIME_DIR"
konf="$XDG_CONFIG_HOME/Ombrix Software/Ombrix Palvaro 2.2.conf"
mkdir -p "$(dirname "$konf")"
{ echo '[General]'; hosts_auf_loopback; } >"$konf"
daten=$work/daten
mkdir -m 700 "$daten"
sperre=$daten/palvaro.lock

# The lock of a copy whose process is gone.
sh -c 'exit 0' &
tot=$!
wait "$tot"
printf '%s\npalvaro\n%s\n' "$tot" "$(hostname)" >"$sperre"

"$palvaro" --data-dir "$daten" 2>"$work/palvaro.log" &
programm=$!
pids+=("$programm")
for _ in $(seq 200); do
    [ "$(head -1 "$sperre" 2>/dev/null)" = "$programm" ] && break
    kill -0 "$programm" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$programm" 2>/dev/null || { echo "the program did not start over the stale lock:"; cat "$work/palvaro.log"; exit 1; }
[ "$(head -1 "$sperre")" = "$programm" ] || { echo "the lock names $(head -1 "$sperre"), not $programm"; exit 1; }
echo "a lock left by process $tot, which is gone, did not block the start; the lock names $programm now"
# The running copy has made its account key.
for _ in $(seq 200); do [ -s "$daten/konto.key" ] && break; sleep 0.1; done

cp "$konf" "$work/konf.vorher"
cp "$daten/konto.key" "$work/schluessel.vorher"
ls -A "$daten" >"$work/inhalt.vorher"
code=0
printf 'anderes\n' | "$palvaro" --konto zweiter_bieter --data-dir "$daten" >"$work/aus.txt" 2>"$work/fehler.txt" || code=$?
[ "$code" -eq 1 ] || { echo "--konto on a held folder ended with $code, not 1:"; cat "$work/aus.txt" "$work/fehler.txt"; exit 1; }
grep -q "^Palvaro läuft schon mit dem Datenordner $daten (Prozess $programm auf $(hostname)): nichts gespeichert\. " \
    "$work/fehler.txt" || { echo "no German refusal on standard error:"; cat "$work/fehler.txt"; exit 1; }
[ ! -s "$work/aus.txt" ] || { echo "--konto reported:"; cat "$work/aus.txt"; exit 1; }
cmp -s "$konf" "$work/konf.vorher" || { echo "--konto changed the settings:"; diff "$work/konf.vorher" "$konf"; exit 1; }
cmp -s "$daten/konto.key" "$work/schluessel.vorher" || { echo "--konto changed the key file"; exit 1; }
ls -A "$daten" | cmp -s - "$work/inhalt.vorher" || { echo "--konto changed the data folder:"; ls -A "$daten"; exit 1; }
kill -0 "$programm" || { echo "the running copy ended"; exit 1; }
[ "$(head -1 "$sperre")" = "$programm" ] || { echo "the running copy lost its lock"; exit 1; }
echo "refused: $(cat "$work/fehler.txt")"

kill -TERM "$programm"
code=0
wait "$programm" || code=$?
[ "$code" -eq 0 ] || { echo "SIGTERM ended the program with $code"; exit 1; }
[ ! -e "$sperre" ] || { echo "the program left its lock behind"; exit 1; }
printf 'anderes\n' | "$palvaro" --konto zweiter_bieter --data-dir "$daten" >"$work/aus.txt"
grep -q '^Name=' "$konf" && ! cmp -s "$konf" "$work/konf.vorher" || { echo "--konto stored nothing afterwards"; exit 1; }
[ ! -e "$sperre" ] || { echo "--konto left its lock behind"; exit 1; }
echo "after the end: $(cat "$work/aus.txt")"
