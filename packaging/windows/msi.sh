#!/usr/bin/env bash
# Makes the Windows Installer package of a staged Windows program folder
# with wixl (packaging/windows/quintaro.wxs):
#   packaging/windows/msi.sh <stage folder> <version> <publisher> <package.msi>
# The ProductCode follows from the version, so a rebuild of one version
# keeps it and every new version has its own. With QUINTARO_SIGN_COMMAND set
# (see packaging/windows/installer.sh) the package is signed.
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 <stage> <version> <publisher> <package.msi>" >&2; exit 2; }
stage=$(realpath "$1")
version=$2
publisher=$3
outfile=$(realpath -m "$4")
root=$(dirname "$(realpath "$0")")/../..
. "$root/scripts/lib/common.sh"

# A name-based UUID under the package's UpgradeCode.
upgrade_code=$(sed -n 's/.*UpgradeCode="\([0-9A-F-]*\)".*/\1/p' "$root/packaging/windows/quintaro.wxs")
name_uuid() { python3 -c 'import sys, uuid; print(str(uuid.uuid5(uuid.UUID(sys.argv[1]), sys.argv[2])).upper())' "$upgrade_code" "$1"; }
product_code=$(name_uuid "product $version")
# The package code names this very package: its version, its description
# and the files in it.
package_code=$(name_uuid "package $version $(
    sha256sum "$root/packaging/windows/quintaro.wxs" | cut -d' ' -f1
    cd "$stage" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum | sha256sum
)")
export_commit_time "$root"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/packaging/windows/msi-files.py" "$stage" >"$work/files.wxs"
# wixl takes the files by paths relative to where it runs.
ln -s "$stage" "$work/stage"
cp "$root/icons/quintaro.ico" "$root/packaging/windows/quintaro.wxs" "$work/"
(
    cd "$work"
    wixl --arch x64 -D Win64=yes -D SourceDir=stage -D Version="$version" -D Publisher="$publisher" \
        -D ProductCode="$product_code" -D PackageCode="$package_code" -D Icon=quintaro.ico \
        -o "$outfile" quintaro.wxs files.wxs

    # wixl stamps the summary with a random package code and the current
    # time: both are set again, to the package's code and the commit's time.
    mkdir dump summary
    msidump -d dump -t "$outfile" >/dev/null
    stamp=$(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y/%m/%d %H:%M:%S')
    sed -e "s|^7\t.*|7\tx64;1046|" -e "s|^9\t.*|9\t{$package_code}|" \
        -e "s|^12\t.*|12\t$stamp|" -e "s|^13\t.*|13\t$stamp|" \
        dump/_SummaryInformation.idt >summary/_SummaryInformation.idt
    msibuild "$outfile" -i summary/_SummaryInformation.idt

    # What wixl cannot write, added to its tables. The oldest Windows the
    # program runs on: Windows 10 1809, build 17763 (Windows Installer
    # reports Windows 10 and 11 to a package as 6.3, so the build number
    # comes from the registry: WINDOWSBUILDNUMBER in quintaro.wxs).
    # The program's folder: one inside Program Files (INSTALLDIR, where set
    # on the command line, starts with it, in any case, and climbs out with
    # no ".."), but not Program Files itself. Elsewhere a folder can exist
    # before the install, made by a user, with that user's files in it (a
    # version.dll that the program would load), which the install would
    # leave there; in Program Files only administrators create anything.
    # Checked before the folders are resolved, when INSTALLDIR holds what
    # the command line gave or nothing.
    mkdir tables
    {
        cat dump/LaunchCondition.idt
        printf '%s\t%s\r\n' 'Installed OR (VersionNT64 >= 603 AND WINDOWSBUILDNUMBER >= 17763)' \
            'O Quintaro precisa do Windows 10 (1809) ou mais novo, de 64 bits.'
        printf '%s\t%s\r\n' \
            'Installed OR NOT INSTALLDIR OR (INSTALLDIR ~<< ProgramFiles64Folder AND NOT INSTALLDIR ~= ProgramFiles64Folder AND NOT INSTALLDIR >< "..")' \
            'INSTALLDIR=[INSTALLDIR] não é uma pasta dentro de [ProgramFiles64Folder]: o Quintaro só se instala lá, onde só administradores criam pastas e arquivos.'
    } >tables/LaunchCondition.idt
    # The program's folder and what is made in it: SYSTEM and the
    # administrators may do anything, users read and run, nothing is
    # inherited from the folder above.
    {
        printf 'MsiLockPermissionsEx\tLockObject\tTable\tSDDLText\tCondition\r\n'
        printf 's72\ts72\ts32\tl0\tS255\r\n'
        printf 'MsiLockPermissionsEx\tMsiLockPermissionsEx\r\n'
        printf 'InstallFolder\tINSTALLDIR\tCreateFolder\t%s\t\r\n' 'D:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)'
    } >tables/MsiLockPermissionsEx.idt
    msibuild "$outfile" -i tables/LaunchCondition.idt -i tables/MsiLockPermissionsEx.idt
)
if [ -n "${QUINTARO_SIGN_COMMAND:-}" ]; then
    "$QUINTARO_SIGN_COMMAND" "$outfile"
fi
