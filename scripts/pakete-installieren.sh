#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Palvaro needs.
set -euo pipefail
pakete=(
    build-essential cmake ninja-build
    qt6-base-dev libgl-dev
    xvfb xdotool
    dbus python3-dbusmock
)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${pakete[@]}"
