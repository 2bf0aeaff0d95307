#!/usr/bin/env bash
# Runs fuzz targets for a set time each, by hand:
#   scripts/fuzz.sh [SEKUNDEN] [ZIEL ...]     default 600 s, every target under fuzz/
# New inputs go to build-fuzz/korpus/ZIEL (the seed corpus under fuzz/ZIEL/korpus stays as it is);
# a crash leaves its input in build-fuzz/funde/ZIEL.
set -euo pipefail
cd "$(dirname "$0")/.."
sekunden=${1:-600}
shift || true
scripts/fuzz-bauen.sh
ziele=("$@")
if [ ${#ziele[@]} -eq 0 ]; then
    for ordner in fuzz/*/korpus; do ziele+=("$(basename "$(dirname "$ordner")")"); done
fi
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
for ziel in "${ziele[@]}"; do
    korpus=build-fuzz/korpus/$ziel
    funde=build-fuzz/funde/$ziel
    mkdir -p "$korpus" "$funde"
    echo "== $ziel: $sekunden s"
    "build-fuzz/fuzz/$ziel" -max_total_time="$sekunden" -artifact_prefix="$funde/" \
        "$korpus" "fuzz/$ziel/korpus"
done
