#!/usr/bin/env bash
# Builds Quintaro and its tests for 64-bit Windows into build-windows/, with
# MinGW-w64 against the Qt that scripts/windows-qt.sh builds (once, cached),
# and makes the three packages (packaging/windows/package.sh; signed when
# QUINTARO_SIGN_PKCS12 names a certificate, see packaging/windows/sign.sh):
#   build-windows/quintaro-<version>-windows-x64.zip        portable folder
#   build-windows/quintaro-<version>-windows-x64-setup.exe  per-user installer
#   build-windows/quintaro-<version>-windows-x64.msi        per-machine package
#   build-windows/SHA256SUMS                                their SHA-256 sums
# QUINTARO_BUILD_TESTS=OFF leaves the tests out.
set -euo pipefail
cd "$(dirname "$0")/.."

EXTRA_PACKAGES="g++-mingw-w64-x86-64-posix ninja-build nsis googletest wixl msitools python3 zip osslsigncode" scripts/setup.sh
qt=$(scripts/windows-qt.sh | tail -n 1)

# CMake reads the toolchain file on the first configure only: a build folder
# made against another Qt would go on linking it.
if [ -f build-windows/CMakeCache.txt ] && [ "$(cat build-windows/quintaro-qt.txt 2>/dev/null)" != "$qt" ]; then
    echo "The Windows Qt is now $qt: configuring build-windows/ afresh"
    rm -rf build-windows
fi
mkdir -p build-windows
echo "$qt" >build-windows/quintaro-qt.txt

cmake -G Ninja -S . -B build-windows \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/tests/windows/wine-run.sh" \
    -DQUINTARO_QT_RECIPE="$qt/quintaro-recipe.txt" \
    -DQUINTARO_TEST_TIME_FACTOR=3 -DBUILD_TESTING="${QUINTARO_BUILD_TESTS:-ON}" >/dev/null
cmake --build build-windows --parallel "$(nproc)"

version=$(<build-windows/release/version)
publisher=$(<build-windows/release/publisher)
name=quintaro-$version-windows-x64
stage=build-windows/stage/$name
rm -rf build-windows/stage
cmake --install build-windows --prefix "$stage" --strip >/dev/null

packaging/windows/package.sh "$stage" "$version" "$publisher" build-windows

ls -l "build-windows/$name.zip" "build-windows/$name-setup.exe" "build-windows/$name.msi" build-windows/SHA256SUMS
