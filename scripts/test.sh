#!/usr/bin/env bash
# Installs the packages, builds and runs every test headless: first the fuzz targets' seed corpora under the
# sanitizers, then the tests of the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/pakete-installieren.sh
scripts/bauen.sh
scripts/fuzz-bauen.sh
export QT_QPA_PLATFORM=offscreen
if [ -n "$(ls fuzz/*/korpus 2>/dev/null)" ]; then
    ctest --test-dir build-fuzz --output-on-failure -j "$(nproc)"
fi
ctest --test-dir build --output-on-failure -j "$(nproc)"
