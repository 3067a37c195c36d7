#!/usr/bin/env bash
# Builds Qt for 64-bit Windows from Debian's own qt6-base source package, with
# MinGW-w64 and the host Qt's tools, and installs it outside the clone:
#   ${QUINTARO_CACHE:-/var/cache/quintaro}/qt-<version>-<recipe hash>/
# The folder is keyed by the Qt version and by a hash of this recipe (this
# script and the toolchain file), and counts only once it holds the marker
# written after a complete install: then this script does nothing. Prints the
# folder on its last line.
#
# Shared libraries, not static: Qt is LGPL, and a folder of its DLLs beside
# the program lets anyone swap them, which a static link would have to make
# possible some other way.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

toolchain=$root/cmake/mingw-w64-x86_64.cmake
host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
if [ -z "$host_version" ]; then
    scripts/setup.sh
    host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
fi
upstream=${host_version%%+*}
recipe_hash=$( (cat "$root/scripts/windows-qt.sh" "$toolchain"; echo "$host_version") | sha256sum | cut -c1-12)
cache=${QUINTARO_CACHE:-/var/cache/quintaro}
prefix=$cache/qt-$upstream-$recipe_hash
marker=$prefix/.quintaro-complete

if [ -f "$marker" ]; then
    echo "$prefix"
    exit 0
fi

EXTRA_PACKAGES="g++-mingw-w64-x86-64-posix ninja-build dpkg-dev xz-utils" scripts/setup.sh >&2

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

# `apt-get source` needs the archive's source entries: the same archive the
# machine already uses, as deb-src.
if ! apt-get source --print-uris -qq qt6-base="$host_version" >/dev/null 2>&1; then
    for list in /etc/apt/sources.list.d/*.sources; do
        grep -q '^Types: deb$' "$list" || continue
        sed 's/^Types: deb$/Types: deb-src/' "$list" |
            "${sudo_cmd[@]}" tee "/etc/apt/sources.list.d/quintaro-src-$(basename "$list")" >/dev/null
    done
    "${sudo_cmd[@]}" apt-get update -qq
fi

"${sudo_cmd[@]}" mkdir -p "$cache"
"${sudo_cmd[@]}" chown "$(id -u):$(id -g)" "$cache"
rm -rf "$prefix"
work=$(mktemp -d "$cache/work.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "Building Qt $upstream for Windows into $prefix" >&2
start=$SECONDS
(cd "$work" && apt-get source -qq qt6-base="$host_version" >/dev/null 2>&1)
source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')

# Qt's installed toolchain file points at the one it was built with: keep a
# copy with the install, so it outlives this clone.
mkdir -p "$prefix"
cp "$toolchain" "$prefix/mingw-w64-x86_64.cmake"

# Only what the program and its tests use. Debian's source leaves out the
# Wintab headers, hence no tablet events. OpenGL is turned off as a whole
# (INPUT_opengl=no): turning off its feature alone leaves dynamic GL on, and
# the windows plugin of 6.4 does not build that way.
cmake -G Ninja -S "$source_dir" -B "$work/build" \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_optimize_size=ON \
    -DFEATURE_pkg_config=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_vulkan=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF \
    -DINPUT_opengl=no \
    -DFEATURE_tabletevent=OFF \
    -DFEATURE_gif=OFF -DFEATURE_jpeg=OFF -DFEATURE_freetype=OFF \
    -DFEATURE_textodfwriter=OFF -DFEATURE_mimetype_database=OFF \
    -DFEATURE_androiddeployqt=OFF \
    >"$work/configure.log" 2>&1 || { tail -n 40 "$work/configure.log" >&2; exit 1; }
echo "Configured in $((SECONDS - start)) s" >&2

cmake --build "$work/build" --parallel "$(nproc)" >"$work/build.log" 2>&1 ||
    { grep -B2 -A12 -m3 'error' "$work/build.log" >&2 || tail -n 40 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >/dev/null
touch "$marker"
echo "Qt for Windows built in $((SECONDS - start)) s" >&2
echo "$prefix"
