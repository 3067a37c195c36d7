#!/usr/bin/env bash
# Builds Qt for 64-bit Windows from Debian's own qt6-base source package, with
# MinGW-w64 and the host Qt's tools, and installs it outside the clone:
#   ${QUINTARO_CACHE:-/var/cache/quintaro}/qt-<version>-<recipe hash>/
# The folder is keyed by the Qt version and by a hash of the recipe (the
# configure options, the toolchain file and Debian's version of the source),
# and counts only once it holds the marker written after a complete install:
# then this script does nothing. Prints the folder on its last line.
#
# Shared libraries, not static: Qt is LGPL, and a folder of its DLLs beside
# the program lets anyone swap them, which a static link would have to make
# possible some other way.
#
# QUINTARO_QT_SOURCE, if set, names a folder holding Debian's qt6-base source
# package (.dsc and tarballs) to use instead of fetching it.
#
# QUINTARO_QT_ARCHIVES, if set, names a folder of finished builds,
# qt-<version>-<recipe hash>.tar.xz, each with its line in the folder's
# SHA256SUMS: one of exactly this recipe's name, made for this cache folder,
# is unpacked instead of building, which takes seconds instead of half an
# hour. Qt's CMake, .prl and .pc files name the folder they were installed
# in, so an archive serves only the cache folder it was made in.
#
#   scripts/windows-qt.sh --archive DIR
# writes the archive of this recipe's build (building it first if need be)
# into DIR, the same bytes each time, and its line into DIR/SHA256SUMS.
#
# The builds of other recipes in the cache folder stay: another clone or
# branch with other options may be using one, and it took half an hour.
#   scripts/windows-qt.sh --prune
# removes them (all but one that a run is building or unpacking right then).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/lib/common.sh"
. "$root/scripts/lib/debian-sources.sh"

usage() { echo "usage: $0 [--archive DIR] [--prune]" >&2; exit 2; }
archive_to=
prune=
while [ $# -gt 0 ]; do
    case $1 in
        --archive)
            [ -n "${2:-}" ] || usage
            mkdir -p "$2"
            archive_to=$(cd "$2" && pwd)
            shift 2
            ;;
        --prune) prune=1; shift ;;
        *) usage ;;
    esac
done

toolchain=$root/cmake/mingw-w64-x86_64.cmake
options_file=$root/cmake/windows-qt-options.txt
host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
if [ -z "$host_version" ]; then
    "$root/scripts/setup.sh" >&2
    host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
fi
upstream=${host_version%%+*}
recipe_hash=$( (cat "$options_file" "$toolchain"; echo "$host_version") | sha256sum | cut -c1-12)
cache=${QUINTARO_CACHE:-/var/cache/quintaro}
name=qt-$upstream-$recipe_hash
prefix=$cache/$name
marker=$prefix/.quintaro-complete

# Names sorted, times and owners fixed, one xz thread: the same build gives
# the same archive, whoever makes it and when.
write_archive() {
    local file=$archive_to/$name.tar.xz partial
    partial=$(mktemp "$archive_to/.$name.XXXXXX")
    tar --sort=name --mtime=@0 --owner=0 --group=0 --numeric-owner --format=gnu \
        -C "$cache" -cf - "$name" | xz -6 -T1 -c >"$partial"
    mv "$partial" "$file"
    local sums=$archive_to/SHA256SUMS others=""
    [ -f "$sums" ] && others=$(grep -v "  $name\.tar\.xz\$" "$sums" || true)
    { [ -z "$others" ] || echo "$others"; (cd "$archive_to" && sha256sum "$name.tar.xz"); } |
        sort -k2 >"$sums.partial"
    mv "$sums.partial" "$sums"
    echo "Wrote $file and its line in $sums" >&2
}

# The cache's other builds: removed with --prune, else named as kept. One
# that another run is using stays either way.
other_builds() {
    local old
    for old in "$cache"/qt-*; do
        if [ -d "$old" ] && [ "$old" != "$prefix" ]; then
            if [ -n "$prune" ]; then
                (
                    exec 8>"$old.lock"
                    if flock -n 8; then
                        rm -rf "$old" "$old.lock"
                        echo "Removed the Windows Qt $old" >&2
                    else
                        echo "Kept the Windows Qt $old: a run is using it" >&2
                    fi
                )
            else
                echo "Keeping the Windows Qt of another recipe, $old (--prune removes it)" >&2
            fi
        fi
    done
}

finish() {
    other_builds
    [ -z "$archive_to" ] || write_archive
    echo "$prefix"
    exit 0
}

[ ! -f "$marker" ] || finish

EXTRA_PACKAGES="g++-mingw-w64-x86-64-posix ninja-build dpkg-dev xz-utils util-linux" \
    "$root/scripts/setup.sh" >&2

# The cache folder is made with sudo only when it cannot be made otherwise,
# and then only that folder is handed to this user; an existing folder that
# is not writable is left alone.
if [ ! -d "$cache" ] && ! mkdir -p "$cache" 2>/dev/null; then
    echo "Making $cache for the Windows Qt (needs sudo; QUINTARO_CACHE names another folder)" >&2
    as_root mkdir -p "$cache"
    as_root chown "$(id -u):$(id -g)" "$cache"
fi
if [ ! -w "$cache" ]; then
    echo "$cache is not writable: set QUINTARO_CACHE to a folder of yours" >&2
    exit 1
fi

# One build of a recipe at a time: a second run waits for the first and then
# finds its marker, so no folder is marked complete with two builds in it.
exec 9>"$prefix.lock"
if ! flock -n 9; then
    echo "Waiting for another build of $prefix" >&2
    flock 9
fi
[ ! -f "$marker" ] || finish

rm -rf "$prefix"
work=$(mktemp -d "$cache/work.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Unpacks this recipe's archive into the work folder and moves it into place
# in one rename, so that no half-unpacked folder ever holds the marker at
# $prefix. Returns 1, saying why in one line, when there is nothing to unpack;
# a file that fails its checksum ends the script.
unpack_archive() {
    local archives=${QUINTARO_QT_ARCHIVES:-}
    if [ -z "$archives" ]; then
        echo "No finished Windows Qt to unpack (QUINTARO_QT_ARCHIVES is not set): building $name from source" >&2
        return 1
    fi
    local file=$archives/$name.tar.xz
    if [ ! -f "$file" ]; then
        local others
        others=$(find "$archives" -maxdepth 1 -name 'qt-*.tar.xz' -printf '%f\n' 2>/dev/null | sort | tr '\n' ' ' || true)
        echo "No $name.tar.xz in $archives${others:+ (only ${others% }, of other recipes)}: building from source" >&2
        return 1
    fi
    local line
    line=$(grep "  $name\.tar\.xz\$" "$archives/SHA256SUMS" 2>/dev/null || true)
    if [ -z "$line" ]; then
        echo "FAILED: $file has no line in $archives/SHA256SUMS" >&2
        exit 1
    fi
    if ! (cd "$archives" && sha256sum --check --status <<<"$line"); then
        echo "FAILED: $file does not match its line in $archives/SHA256SUMS" >&2
        exit 1
    fi
    echo "Unpacking the finished Windows Qt $file" >&2
    tar -xJf "$file" -C "$work" --no-same-owner
    local made_for
    made_for=$(sed -n 's/^prefix=//p' "$work/$name/lib/pkgconfig/Qt6Core.pc" 2>/dev/null || true)
    if [ "$made_for" != "$prefix" ]; then
        echo "$file was made for ${made_for:-another folder}, not $prefix: building from source" >&2
        rm -rf "${work:?}/$name"
        return 1
    fi
    if [ ! -f "$work/$name/.quintaro-complete" ]; then
        echo "FAILED: $file holds no complete build (no $name/.quintaro-complete)" >&2
        exit 1
    fi
    mv "$work/$name" "$prefix"
}

if unpack_archive; then
    finish
fi

# Debian's source of qt6-base, from the Debian archives among this machine's
# apt sources, through a private apt folder for this one fetch: nothing under
# /etc/apt changes, and third-party archives are left out.
fetch_source() {
    if [ -n "${QUINTARO_QT_SOURCE:-}" ]; then
        dpkg-source -x "$QUINTARO_QT_SOURCE"/qt6-base_"${host_version#*:}".dsc "$work/qt6-base-$upstream" >/dev/null
        return
    fi
    local apt=$work/apt
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts"
    debian_source_entries | grep -E '://([a-z0-9.-]+\.)?debian\.org(/|[[:space:]])' |
        sort -u >"$apt/sources.list" || true
    if [ ! -s "$apt/sources.list" ]; then
        echo "No Debian archive among this machine's apt sources to fetch qt6-base from." >&2
        return 1
    fi
    echo "Fetching qt6-base $host_version from these source entries (for this fetch only):" >&2
    sed 's/^/  /' "$apt/sources.list" >&2
    local options=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/parts"
        -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache"
        -o APT::Sandbox::User="$(id -un)" -qq)
    if ! { apt-get "${options[@]}" update >"$apt/update.log" 2>&1 &&
        (cd "$work" && apt-get "${options[@]}" source qt6-base="$host_version") >"$apt/source.log" 2>&1; }; then
        cat "$apt/update.log" "$apt/source.log" >&2 2>/dev/null
        return 1
    fi
}

echo "Building Qt $upstream for Windows into $prefix" >&2
start=$SECONDS
fetch_source || {
    cat >&2 <<MSG
Could not get Debian's source of qt6-base $host_version, the version of the host
Qt, which the Windows Qt must match. If the archive no longer carries it, fetch
qt6-base_${host_version#*:}.dsc and its tarballs from https://snapshot.debian.org/package/qt6-base/
into a folder and run again with QUINTARO_QT_SOURCE=<that folder>.
MSG
    exit 1
}
source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')

# Qt's installed toolchain file points at the one it was built with: keep a
# copy with the install, so it outlives this clone.
mkdir -p "$prefix"
cp "$toolchain" "$prefix/mingw-w64-x86_64.cmake"
mapfile -t options < <(grep -v -e '^#' -e '^[[:space:]]*$' "$options_file")
{
    echo "qt6-base $host_version (Debian), configured with:"
    printf '  %s\n' "${options[@]}"
} >"$prefix/quintaro-recipe.txt"

cmake -G Ninja -S "$source_dir" -B "$work/build" \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${options[@]}" \
    >"$work/configure.log" 2>&1 || { tail -n 40 "$work/configure.log" >&2; exit 1; }
echo "Configured in $((SECONDS - start)) s" >&2

cmake --build "$work/build" --parallel "$(nproc)" >"$work/build.log" 2>&1 || {
    grep -A20 -m3 -e '^FAILED:' -e 'error:' "$work/build.log" >&2 || tail -n 40 "$work/build.log" >&2
    exit 1
}
cmake --install "$work/build" >/dev/null
touch "$marker"
echo "Qt for Windows built in $((SECONDS - start)) s" >&2
finish
