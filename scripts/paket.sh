#!/usr/bin/env bash
# Builds the Debian packages build/palvaro_VERSION_ARCH.deb (the program, libbrowsel, the menu
# entry, the icon, the AppStream metainfo and the manual page) and build/palvaro-dev_VERSION_ARCH.deb
# (libbrowsel's headers, CMake package and pkg-config file), and checks them with lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/pakete-installieren.sh paket
source scripts/ccache.sh
# The packages install under /usr; the install builds nothing beyond what they hold.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALVARO_WERROR=ON -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON $ccache_optionen
cmake --build build -j "$(nproc)" --target palvaro browsel palvaro_symbole palvaro_doku
rm -f build/palvaro_*.deb build/palvaro-dev_*.deb
(cd build && cpack -G DEB)
lintian --fail-on error --display-level '>=warning' build/palvaro_*.deb build/palvaro-dev_*.deb
ls build/palvaro_*.deb build/palvaro-dev_*.deb
