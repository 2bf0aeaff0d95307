#!/usr/bin/env bash
# The install puts the systemd user service into the user-unit folder, starting the installed
# program without windows and again after a failure, and systemd-analyze verifies it without a word.
set -euo pipefail
bau=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ziel=$work/prefix
cmake --install "$bau" --prefix "$ziel" >"$work/install.log"
einheit=$ziel/lib/systemd/user/palvaro.service
[ -s "$einheit" ] || { echo "missing: lib/systemd/user/palvaro.service"; cat "$work/install.log"; exit 1; }
grep -qx "ExecStart=$ziel/bin/palvaro --ohne-fenster" "$einheit" || { echo "ExecStart:"; cat "$einheit"; exit 1; }
grep -qx "Restart=on-failure" "$einheit" || { echo "no Restart=on-failure:"; cat "$einheit"; exit 1; }
# The user manager's runtime folder and the manual page the unit names are the install's own.
mkdir -m 700 "$work/run"
if ! meldung=$(XDG_RUNTIME_DIR=$work/run MANPATH=$ziel/share/man systemd-analyze verify --user "$einheit" 2>&1) \
    || [ -n "$meldung" ]; then
    echo "systemd-analyze verify: $meldung"
    exit 1
fi
echo "palvaro.service installed and verified: $(grep ExecStart "$einheit")"
