#!/usr/bin/env bash
# Configures and builds everything into build/ with warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALVARO_WERROR=ON $ccache_optionen
cmake --build build -j "$(nproc)"
