#!/usr/bin/env bash
# Installs the packages, builds everything and starts the program. While no auction-site host
# is configured, it starts the demo: the simulated auction site on 127.0.0.1 and the program
# with its own settings and data folder pointed at it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/pakete-installieren.sh
scripts/bauen.sh
einstellungen="${XDG_CONFIG_HOME:-$HOME/.config}/Ombrix Software/Ombrix Palvaro 2.2.conf"
if [ -f "$einstellungen" ] && grep -q '^ArtikelHost=' "$einstellungen"; then
    exec build/src/app/palvaro "$@"
fi
exec scripts/demo.sh
