#!/usr/bin/env bash
# An install under a folder of its own puts every file in its standard place, the desktop entry and
# the AppStream metainfo pass their validators, and a small program builds against libbrowsel
# from the installed headers alone: through the CMake package and through pkg-config.
set -euo pipefail
bau=$1
hier=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ziel=$work/prefix
cmake --install "$bau" --prefix "$ziel" >"$work/install.log"
libdir=$(find "$ziel" -name 'libbrowsel.so.*.*' -printf '%h\n')
[ -n "$libdir" ] || { echo "no libbrowsel.so.X.Y under $ziel"; cat "$work/install.log"; exit 1; }

fehlt=0
for datei in bin/palvaro share/applications/de.ombrix.palvaro.desktop share/metainfo/de.ombrix.palvaro.metainfo.xml \
    share/man/man1/palvaro.1.gz share/icons/hicolor/48x48/apps/palvaro.png share/icons/hicolor/256x256/apps/palvaro.png \
    include/palvaro-browsel/ie_kv.h include/palvaro-browsel/uhr.h share/doc/palvaro/copyright; do
    [ -s "$ziel/$datei" ] || { echo "missing: $datei"; fehlt=1; }
done
for datei in libbrowsel.so cmake/PalvaroBrowsel/PalvaroBrowselConfig.cmake pkgconfig/palvaro-browsel.pc; do
    [ -e "$libdir/$datei" ] || { echo "missing: ${libdir#"$ziel"/}/$datei"; fehlt=1; }
done
[ "$fehlt" -eq 0 ] || exit 1
soname=$(objdump -p "$libdir/libbrowsel.so" | awk '/SONAME/ {print $2}')
[[ "$soname" =~ ^libbrowsel\.so\.[0-9]+$ ]] || { echo "SONAME of libbrowsel: '$soname'"; exit 1; }
[ "$(head -c 8 "$ziel/share/icons/hicolor/48x48/apps/palvaro.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] \
    || { echo "the icon is no PNG"; exit 1; }

desktop-file-validate "$ziel/share/applications/de.ombrix.palvaro.desktop"
appstreamcli validate --no-net --pedantic "$ziel/share/metainfo/de.ombrix.palvaro.metainfo.xml"

# The CMake package.
cmake -S "$hier/verbraucher" -B "$work/cmake-bau" -G Ninja -DCMAKE_PREFIX_PATH="$ziel" >"$work/cmake.log" 2>&1 \
    || { echo "configuring the consumer failed"; cat "$work/cmake.log"; exit 1; }
cmake --build "$work/cmake-bau" >>"$work/cmake.log" 2>&1 || { echo "building the consumer failed"; cat "$work/cmake.log"; exit 1; }
# pkg-config, as a Makefile would use it.
export PKG_CONFIG_PATH=$libdir/pkgconfig
[ "$(pkg-config --modversion palvaro-browsel)" = "$2" ] || { echo "pkg-config version: $(pkg-config --modversion palvaro-browsel)"; exit 1; }
# shellcheck disable=SC2046
c++ -std=c++20 "$hier/verbraucher/verbraucher.cpp" -o "$work/verbraucher-pc" $(pkg-config --cflags --libs palvaro-browsel) \
    2>"$work/pc.log" || { echo "building with pkg-config failed"; cat "$work/pc.log"; exit 1; }
# Both link the installed library by its SONAME.
for programm in "$work/cmake-bau/verbraucher" "$work/verbraucher-pc"; do
    kopf=$(objdump -p "$programm")
    grep -q "NEEDED *$soname\$" <<<"$kopf" || { echo "$programm does not need $soname"; exit 1; }
    bibliotheken=$(LD_LIBRARY_PATH=$libdir ldd "$programm")
    grep -q "$soname => $libdir/" <<<"$bibliotheken" || { echo "$programm does not find $soname"; exit 1; }
done
echo "installed under $ziel: program, $soname, headers, CMake package and pkg-config file used by two consumers"
