#!/usr/bin/env bash
# Runs a program under a private fontconfig that knows one font family
# only: the window as a desktop shows it whose only face of those the
# program names in Tahoma's place is that one.
#   tests/window/with_font.sh "<family>" <program> [arguments]
# The program finds the family in QUINTARO_EXPECTED_FACE.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 <family> <program> [arguments]" >&2; exit 2; }
family=$1
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

mapfile -t files < <(fc-list ":family=$family" file | sed 's/: *$//' | sort)
[ ${#files[@]} -gt 0 ] || { echo "no font of the family $family is installed" >&2; exit 1; }
mkdir "$scratch/fonts"
ln -s "${files[@]}" "$scratch/fonts/"
cat >"$scratch/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$scratch/fonts</dir>
  <cachedir>$scratch/cache</cachedir>
</fontconfig>
CONF
FONTCONFIG_FILE=$scratch/fonts.conf QUINTARO_EXPECTED_FACE=$family "$@"
