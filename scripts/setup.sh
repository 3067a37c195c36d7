#!/usr/bin/env bash
# Installs, on Debian, the packages that building and testing need; a machine
# that has them all is left alone, so a second run costs nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/lib/common.sh"

packages=(
    cmake g++ make
    qt6-base-dev qt6-base-dev-tools libgl-dev
    googletest libgtest-dev libbenchmark-dev
    fontconfig fonts-dejavu-core fonts-dejavu-extra fonts-liberation2
    xvfb xauth x11-utils
    binutils-mingw-w64-x86-64
    qt6-translations-l10n
    desktop-file-utils appstream dpkg-dev lintian
)

# Callers that need more name it here, space-separated.
read -r -a extra <<<"${EXTRA_PACKAGES:-}"
packages+=("${extra[@]}")

missing=()
for package in "${packages[@]}"; do
    grep -q 'install ok installed' <<<"$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" \
        || missing+=("$package")
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    # env after sudo: sudo would drop the variable.
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
