#!/usr/bin/env bash
# Checks how scripts/windows-qt.sh takes a finished Windows Qt from
# QUINTARO_QT_ARCHIVES: an archive of this recipe, made for the cache folder,
# is unpacked and a Qt program links against it; a corrupted one is refused by
# name and leaves nothing complete; an archive of another recipe, or made for
# another cache folder, is passed over with the reason. A finished build of
# another recipe in the cache stays when this one is unpacked, and goes with
# --prune, which keeps this one. The archive is made from this machine's
# build (scripts/windows-qt.sh --archive). The real cache is never touched:
# the unpacking runs in a private mount namespace in which a folder of this
# test's stands in for /var/cache/quintaro.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/lib/common.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

qt=$("$root/scripts/windows-qt.sh" --archive "$scratch/archives" | tail -n 1)
name=$(basename "$qt")
archive=$scratch/archives/$name.tar.xz
[ -f "$archive" ] || fail "--archive wrote no $archive"

# The build a fresh machine would be left without: a source folder that
# holds nothing makes any fall back to building from source fail at once.
mkdir "$scratch/no-source"
export QUINTARO_QT_SOURCE=$scratch/no-source

echo "== an archive of this recipe is unpacked beside another recipe's build, and a Qt program links against it"
# The cache holds a finished build of another recipe (another clone's, or
# another branch's), which unpacking this one leaves, and --prune then removes.
cache=$scratch/cache
other=${name%-*}-000000000000
mkdir -p "$cache/$other"
touch "$cache/$other/.quintaro-complete"
builds() { find "$cache" -mindepth 1 -maxdepth 1 -type d -name 'qt-*' -printf '%f\n' | LC_ALL=C sort | tr '\n' ' '; }
# shellcheck disable=SC2016 # expanded by the inner shell, from its arguments
as_root unshare --mount bash -euo pipefail -c '
    mount --bind "$1" /var/cache/quintaro
    QUINTARO_QT_ARCHIVES=$2 QUINTARO_QT_SOURCE=$3 "$4/scripts/windows-qt.sh" >"$5/unpack.out" 2>&1
    qt=/var/cache/quintaro/$6
    [ -f "$qt/.quintaro-complete" ]
    cmake -G Ninja -S "$4/tests/windows/qt_link" -B "$5/link" \
        -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" >"$5/link.out" 2>&1
    cmake --build "$5/link" >>"$5/link.out" 2>&1
' unpack "$cache" "$scratch/archives" "$QUINTARO_QT_SOURCE" "$root" "$scratch" "$name" || {
    cat "$scratch/unpack.out" "$scratch/link.out" 2>/dev/null >&2
    fail "the archive was not unpacked into /var/cache/quintaro, or nothing linked against it"
}
grep -qF "Unpacking the finished Windows Qt $archive" "$scratch/unpack.out" || fail "the archive was not what was used"
imports=$(x86_64-w64-mingw32-objdump -p "$scratch/link/windows_qt_link.exe")
grep -q 'DLL Name: Qt6Widgets.dll' <<<"$imports" || fail "the program does not import Qt6Widgets.dll"
leftovers=$(find "$cache" -mindepth 1 -maxdepth 1 -name 'work.*')
[ -z "$leftovers" ] || fail "unpacking left $leftovers behind"
kept=$(builds)
[ "$kept" = "$(printf '%s\n' "$name" "$other" | LC_ALL=C sort | tr '\n' ' ')" ] ||
    fail "unpacking left the builds $kept, not $name and $other"
grep -qF "Keeping the Windows Qt of another recipe, /var/cache/quintaro/$other (--prune removes it)" "$scratch/unpack.out" ||
    { cat "$scratch/unpack.out" >&2; fail "unpacking did not say it kept $other"; }

echo "== --prune removes the other recipe's build and keeps this one"
# shellcheck disable=SC2016 # expanded by the inner shell, from its arguments
as_root unshare --mount bash -euo pipefail -c '
    mount --bind "$1" /var/cache/quintaro
    QUINTARO_QT_SOURCE=$2 "$3/scripts/windows-qt.sh" --prune >"$4/prune.out" 2>&1
' prune "$cache" "$QUINTARO_QT_SOURCE" "$root" "$scratch" || { cat "$scratch/prune.out" >&2; fail "--prune failed"; }
[ "$(builds)" = "$name " ] || { cat "$scratch/prune.out" >&2; fail "--prune left the builds $(builds), not $name alone"; }
[ -f "$cache/$name/.quintaro-complete" ] || fail "--prune unmarked this recipe's build"
[ "$(tail -n 1 "$scratch/prune.out")" = "/var/cache/quintaro/$name" ] || fail "--prune did not print this recipe's folder last"

# The cases below stop before a build: a cache folder of this test's own.
expect_refusal() {
    local what=$1 expected=$2 cache=$3 out=$scratch/refusal.out
    shift 3
    if QUINTARO_CACHE=$cache "$@" >"$out" 2>&1; then
        cat "$out" >&2
        fail "$what: the script succeeded"
    fi
    grep -qF -- "$expected" "$out" || { cat "$out" >&2; fail "$what: it did not say \"$expected\""; }
    sed "s/^/  /" "$out"
    complete=$(find "$cache" -name .quintaro-complete)
    [ -z "$complete" ] || fail "$what: $complete marks a folder complete"
}

echo "== a corrupted archive is refused by name and nothing is marked complete"
mkdir "$scratch/corrupt" "$scratch/corrupt-cache"
cp "$archive" "$scratch/archives/SHA256SUMS" "$scratch/corrupt/"
printf 'x' | dd of="$scratch/corrupt/$name.tar.xz" bs=1 seek=4096 conv=notrunc status=none
expect_refusal "corrupted archive" "FAILED: $scratch/corrupt/$name.tar.xz does not match its line" \
    "$scratch/corrupt-cache" env QUINTARO_QT_ARCHIVES="$scratch/corrupt" "$root/scripts/windows-qt.sh"

echo "== an archive made for another cache folder is passed over"
mkdir "$scratch/other-cache"
expect_refusal "another cache folder" "was made for /var/cache/quintaro/$name, not $scratch/other-cache/$name: building from source" \
    "$scratch/other-cache" env QUINTARO_QT_ARCHIVES="$scratch/archives" "$root/scripts/windows-qt.sh"

echo "== a changed recipe passes the archive over and says so"
mkdir -p "$scratch/changed" "$scratch/changed-cache"
cp -r "$root/scripts" "$root/cmake" "$scratch/changed/"
echo "# a changed recipe" >>"$scratch/changed/cmake/windows-qt-options.txt"
expect_refusal "changed recipe" "(only $name.tar.xz, of other recipes): building from source" \
    "$scratch/changed-cache" env QUINTARO_QT_ARCHIVES="$scratch/archives" "$scratch/changed/scripts/windows-qt.sh"

echo "windows-qt archives ok"
