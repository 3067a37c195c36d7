#!/usr/bin/env bash
# Builds the web app for phones and browsers:
#   build-web/site/                        the folder to publish
#   build-web/quintaro-<version>-web.zip   the same folder, zipped
# Every file in web/ itself and in web/reader/ (the code reader's) is served;
# web/wasm/ builds the form logic for WebAssembly with CMake
# (cmake/wasm32-wasi.cmake) and Binaryen's wasm-opt, and
# web/tools/stamp-site.mjs puts it, the style sheet and the scripts into the
# page. The barcode decoder, zxing-wasm
# (pinned in package-lock.json, installed by npm ci), is served beside the
# reader's worker from the app's reader/ folder, with its licence.
# The zip is the same bytes from any clone of one commit: every file bears
# the commit's time (SOURCE_DATE_EPOCH, read from git unless set) and goes in
# in name order.
set -euo pipefail
root=$(realpath "$(dirname "$0")/..")
. "$root/scripts/lib/common.sh"
build=$root/build-web

packages="cmake make clang-14 lld-14 llvm-14 binaryen wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32 zip git"
# Debian's npm conflicts with a Node.js installed otherwise: only where none is.
command -v npm >/dev/null || packages+=" nodejs npm"
EXTRA_PACKAGES="$packages ${EXTRA_PACKAGES:-}" "$root/scripts/setup.sh"

# A build folder configured from another source folder (web/ before it held
# the module's build in web/wasm/) is made anew.
if [ -f "$build/wasm/CMakeCache.txt" ] &&
    ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$root/web/wasm" "$build/wasm/CMakeCache.txt"; then
    rm -rf "$build/wasm"
fi
cmake -S "$root/web/wasm" -B "$build/wasm" --toolchain "$root/cmake/wasm32-wasi.cmake" \
    -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build "$build/wasm" --parallel 2
version=$(cat "$build/wasm/version.txt")
(cd "$root" && npm ci --no-audit --no-fund --loglevel=error)
zxing=$root/node_modules/zxing-wasm

stage=$build/stage
rm -rf "$stage"
mkdir -p "$stage"
mkdir -p "$stage/reader"
find "$root/web" -maxdepth 1 -type f -exec cp -t "$stage" {} +
find "$root/web/reader" -maxdepth 1 -type f -exec cp -t "$stage/reader" {} +
cp "$build/wasm/quintaro.wasm" "$build/wasm/quintaro-form.wasm" "$stage/"
cp "$root"/icons/web-*.png "$stage/"
cp "$zxing/dist/iife/reader/index.js" "$stage/reader/zxing-reader.js"
cp "$zxing/dist/reader/zxing_reader.wasm" "$stage/reader/"
cp "$zxing/LICENSE" "$stage/reader/zxing-wasm-LICENSE.txt"
# The decoder inside it is zxing-cpp, under the Apache License 2.0.
cp /usr/share/common-licenses/Apache-2.0 "$stage/reader/zxing-cpp-LICENSE.txt"
node "$root/web/tools/stamp-site.mjs" "$stage" "$build/site" "$version" >/dev/null

export_commit_time "$root"
name=quintaro-$version-web
rm -rf "$build/zip" "$build/$name.zip"
mkdir -p "$build/zip"
cp -r "$build/site" "$build/zip/$name"
find "$build/zip/$name" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
find "$build/zip/$name" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
# Zip stores local times: UTC, so that the time zone of the build does not show.
(cd "$build/zip" && find "$name" | LC_ALL=C sort | TZ=UTC zip -X -D -q "$build/$name.zip" -@)
echo "$build/$name.zip"
