#!/usr/bin/env bash
# Makes the three Windows packages of a staged program folder:
#   packaging/windows/package.sh <stage folder> <version> <publisher> <output folder>
#   <output>/<stage name>.zip        portable folder
#   <output>/<stage name>-setup.exe  per-user installer (NSIS)
#   <output>/<stage name>.msi        per-machine package (wixl)
#   <output>/SHA256SUMS              the three packages' SHA-256 sums
# With QUINTARO_SIGN_PKCS12 set (see packaging/windows/sign.sh), every
# program and DLL of the folder is signed before it is packaged (policies
# that allow only signed code check each one Windows loads), and so are the
# installer, its uninstaller and the MSI.
#
# The packages are the same bytes from any clone of one commit: every file
# bears the commit's time (SOURCE_DATE_EPOCH, read from git unless set), and
# goes in in name order.
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 <stage> <version> <publisher> <output folder>" >&2; exit 2; }
stage=$(realpath "$1")
version=$2
publisher=$3
out=$(realpath -m "$4")
root=$(dirname "$(realpath "$0")")/../..
. "$root/scripts/lib/common.sh"
name=$(basename "$stage")
mkdir -p "$out"

export_commit_time "$root"

if [ -n "${QUINTARO_SIGN_PKCS12:-}" ]; then
    export QUINTARO_SIGN_COMMAND=$root/packaging/windows/sign.sh
    while IFS= read -r -d '' binary; do
        "$QUINTARO_SIGN_COMMAND" "$binary"
    done < <(find "$stage" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0 | LC_ALL=C sort -z)
fi
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

# Zip stores local times: UTC, so that the time zone of the build does not show.
rm -f "$out/$name.zip"
(cd "$(dirname "$stage")" && find "$name" | LC_ALL=C sort | TZ=UTC zip -X -D -q "$out/$name.zip" -@)
"$root/packaging/windows/installer.sh" "$stage" "$version" "$publisher" "$out/$name-setup.exe"
"$root/packaging/windows/msi.sh" "$stage" "$version" "$publisher" "$out/$name.msi"
# The sums of the packages as published, signed ones included, in
# sha256sum's format (sha256sum -c SHA256SUMS checks them).
(cd "$out" && sha256sum "$name.zip" "$name-setup.exe" "$name.msi" >SHA256SUMS)
