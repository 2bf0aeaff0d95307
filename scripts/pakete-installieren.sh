#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Palvaro needs. Asks apt
# only when one of them is missing, so the start and test commands can call it every time.
# "pakete-installieren.sh paket" adds what building and checking the Debian packages needs.
set -euo pipefail
pakete=(
    build-essential cmake ninja-build ccache
    clang libclang-rt-14-dev
    qt6-base-dev libgl-dev qt6-translations-l10n
    qt6-webengine-dev qt6-charts-dev qt6-httpserver-dev qt6-websockets-dev libqt6sql6-sqlite sqlite3
    xvfb xdotool x11-utils tint2 openbox desktop-file-utils appstream libnss3-tools
    at-spi2-core python3-pyatspi
    dbus python3-dbusmock systemd
    chromium chromium-driver python3-selenium
    qtkeychain-qt6-dev libsodium-dev libsecret-1-0 gnome-keyring
    libcap2-bin
    pkg-config libxcb1-dev libxcb-xinput-dev
)
[ "${1:-}" = paket ] && pakete+=(dpkg-dev lintian)
installiert=$(dpkg-query -W -f='${Package} ${Status}\n' "${pakete[@]}" 2>/dev/null || true)
fehlend=()
for paket in "${pakete[@]}"; do
    grep -qx "$paket install ok installed" <<<"$installiert" || fehlend+=("$paket")
done
[ ${#fehlend[@]} -eq 0 ] && exit 0
echo "Installiere: ${fehlend[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${fehlend[@]}"
