#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Palvaro needs.
set -euo pipefail
pakete=(
    build-essential cmake ninja-build ccache
    clang libclang-rt-14-dev
    qt6-base-dev libgl-dev qt6-translations-l10n
    qt6-webengine-dev
    xvfb xdotool x11-utils tint2 desktop-file-utils
    at-spi2-core python3-pyatspi
    dbus python3-dbusmock
)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${pakete[@]}"
