#!/usr/bin/env bash
# Makes the Windows Installer package of a staged Windows program folder
# with wixl (src/windows/quintaro.wxs):
#   scripts/windows-msi.sh <stage folder> <version> <publisher> <package.msi>
# The ProductCode follows from the version, so a rebuild of one version
# keeps it and every new version has its own. With QUINTARO_SIGN_COMMAND set
# (see scripts/windows-installer.sh) the package is signed.
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 <stage> <version> <publisher> <package.msi>" >&2; exit 2; }
stage=$(realpath "$1")
version=$2
publisher=$3
outfile=$(realpath -m "$4")
root=$(dirname "$(realpath "$0")")/..

# A name-based UUID under the package's UpgradeCode.
upgrade_code=$(sed -n 's/.*UpgradeCode="\([0-9A-F-]*\)".*/\1/p' "$root/src/windows/quintaro.wxs")
name_uuid() { python3 -c 'import sys, uuid; print(str(uuid.uuid5(uuid.UUID(sys.argv[1]), sys.argv[2])).upper())' "$upgrade_code" "$1"; }
product_code=$(name_uuid "product $version")
# The package code names this very package: the version and the files in it.
package_code=$(name_uuid "package $version $(cd "$stage" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum | sha256sum)")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$stage" && find . -type f | LC_ALL=C sort) |
    wixl-heat -p ./ --component-group QuintaroFiles --var var.SourceDir --directory-ref INSTALLDIR --win64 \
        >"$work/files.wxs"
# wixl takes the files by paths relative to where it runs.
ln -s "$stage" "$work/stage"
cp "$root/icons/quintaro.ico" "$root/src/windows/quintaro.wxs" "$work/"
(
    cd "$work"
    wixl --arch x64 -D Win64=yes -D SourceDir=stage -D Version="$version" -D Publisher="$publisher" \
        -D ProductCode="$product_code" -D PackageCode="$package_code" -D Icon=quintaro.ico \
        -o "$outfile" quintaro.wxs files.wxs
)
if [ -n "${QUINTARO_SIGN_COMMAND:-}" ]; then
    $QUINTARO_SIGN_COMMAND "$outfile"
fi
