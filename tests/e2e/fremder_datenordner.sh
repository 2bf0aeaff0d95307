#!/usr/bin/env bash
# "--konto" refuses a data folder that belongs to another user: the message on standard error,
# exit 1, and nothing written there. Only root can give a folder away.
set -euo pipefail
palvaro=$1
source "$(dirname "$0")/arbeitsordner.sh"

if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: only root can give a folder to another user"
    exit 0
fi
export XDG_CONFIG_HOME=$work/config
# No system services: nothing may be looked for before the refusal anyway.
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/kein-bus DBUS_SESSION_BUS_ADDRESS=unix:path=$work/kein-bus
mkdir -m 755 "$work/fremd"
chown 65534:65534 "$work/fremd"

code=0
printf 'geheim\n' | "$palvaro" --konto kv_bieter --data-dir "$work/fremd" >"$work/aus.txt" 2>"$work/fehler.txt" || code=$?
[ "$code" -eq 1 ] || { echo "exit code $code, not 1"; cat "$work/fehler.txt"; exit 1; }
grep -q "^Datenordner $work/fremd abgelehnt: $work/fremd gehört einem anderen Benutzer (UID 65534)\.\$" "$work/fehler.txt" \
    || { echo "no refusal on standard error:"; cat "$work/fehler.txt"; exit 1; }
[ -z "$(ls -A "$work/fremd")" ] || { echo "written into the folder of another user:"; ls -la "$work/fremd"; exit 1; }
[ "$(stat -c %a "$work/fremd")" = 755 ] || { echo "the folder's mode changed"; exit 1; }
[ ! -s "$work/aus.txt" ] || { echo "something was stored:"; cat "$work/aus.txt"; exit 1; }
echo "refused: $(cat "$work/fehler.txt")"
