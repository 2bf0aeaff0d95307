#!/usr/bin/env bash
# Installs the packages, builds everything and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/pakete-installieren.sh
scripts/bauen.sh
exec build/src/app/palvaro "$@"
