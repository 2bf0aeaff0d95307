#!/usr/bin/env bash
# Installs the packages, builds everything and starts the program. While no auction-site host
# is configured, it starts the demo: the simulated auction site on 127.0.0.1 and the program
# pointed at it, with buses, settings and folders of the demo's own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/pakete-installieren.sh
scripts/bauen.sh
# The wake timer that brings the PC back from standby needs CAP_WAKE_ALARM; without it power
# saving reports "Standbymodus nicht verfügbar" and never sleeps.
if ! setcap cap_wake_alarm+ep build/src/app/palvaro 2>/dev/null \
    && ! sudo -n setcap cap_wake_alarm+ep build/src/app/palvaro 2>/dev/null; then
    echo "Hinweis: CAP_WAKE_ALARM nicht vergeben (setcap braucht root): ohne Weck-Timer kein Energiesparmodus." >&2
fi
einstellungen="${XDG_CONFIG_HOME:-$HOME/.config}/Ombrix Software/Ombrix Palvaro 2.2.conf"
if [ -f "$einstellungen" ] && grep -q '^ArtikelHost=' "$einstellungen"; then
    exec build/src/app/palvaro "$@"
fi
exec scripts/demo.sh
