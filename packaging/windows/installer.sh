#!/usr/bin/env bash
# Makes the NSIS installer of a staged Windows program folder:
#   packaging/windows/installer.sh <stage folder> <version> <publisher> <setup.exe>
# QUINTARO_NSIS_SCRIPT names another installer script (the tests build an
# older release's). With QUINTARO_SIGN_COMMAND set (the path of a program
# that signs the file named by its argument; see packaging/windows/sign.sh),
# the installer and the uninstaller it writes are signed.
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 <stage> <version> <publisher> <setup.exe>" >&2; exit 2; }
stage=$(realpath "$1")
version=$2
# The script writes the publisher inside NSIS strings, where "$" starts a
# variable and a double quote ends the string: both are escaped.
publisher=${3//\$/\$\$}
publisher=${publisher//\"/\$\\\"}
outfile=$(realpath -m "$4")
root=$(dirname "$(realpath "$0")")/../..

# The uninstaller removes exactly the files the installer puts there, and
# then their folders, deepest first; then it checks that each file is gone.
files=$(mktemp --suffix=.nsh)
left=$(mktemp --suffix=.nsh)
trap 'rm -f "$files" "$left"' EXIT
# shellcheck disable=SC2016 # $INSTDIR is NSIS's, not the shell's
(
    cd "$stage"
    find . -type f | LC_ALL=C sort | sed 's|^\./||; s|/|\\|g; s|.*|    Delete "$INSTDIR\\&"|'
    find . -mindepth 1 -type d | LC_ALL=C sort -r | sed 's|^\./||; s|/|\\|g; s|.*|    RMDir "$INSTDIR\\&"|'
) >"$files"
# shellcheck disable=SC2016
(
    cd "$stage"
    find . -type f | LC_ALL=C sort | sed 's|^\./||; s|/|\\|g; s|.*|    !insertmacro LEFT_IF_THERE "$INSTDIR\\&"|'
) >"$left"

# The longest name of the program's files under its folder: the installer
# refuses a folder whose name would make one longer than Windows can open.
# Bytes, not characters: never less.
longest=$(cd "$stage" && find . -type f | awk '{ n = length($0) - 2; if (n > m) m = n } END { print m }')

sign=()
if [ -n "${QUINTARO_SIGN_COMMAND:-}" ]; then
    # NSIS hands the line to the shell: both paths quoted, for blanks in them.
    sign=(-DSIGN="\"$QUINTARO_SIGN_COMMAND\" \"%1\"")
fi
makensis -V2 -DVERSION="$version" -DPUBLISHER="$publisher" -DSTAGE="$stage" \
    -DFILES="$files" -DLEFT="$left" -DLONGEST="$longest" -DICON="$root/icons/quintaro.ico" -DOUTFILE="$outfile" \
    "${sign[@]}" "${QUINTARO_NSIS_SCRIPT:-$root/packaging/windows/installer.nsi}"
