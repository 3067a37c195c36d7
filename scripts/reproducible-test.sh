#!/usr/bin/env bash
# Two fresh clones of the current commit, in folders of different names and
# depths, each built into its .deb, its three Windows packages (tests left
# out) with their SHA256SUMS and the web app's zip; every package must come
# out byte for byte the same. On a difference it names the files inside that
# differ.
set -euo pipefail
self=$(realpath "$0")
root=$(dirname "$self")/..
. "$root/scripts/lib/common.sh"
EXTRA_PACKAGES="git zip unzip msitools" "$root/scripts/setup.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

commit=$(git -C "$root" rev-parse HEAD)
export_commit_time "$root"
clones=("$scratch/a/quintaro" "$scratch/another/deeper/folder/q")

for clone in "${clones[@]}"; do
    echo "== building $commit in $clone"
    git clone -q --no-local "$root" "$clone"
    git -C "$clone" checkout -q "$commit"
    cmake -G Ninja -S "$clone" -B "$clone/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DBUILD_TESTING=OFF -DQUINTARO_BENCH=OFF >/dev/null
    cmake --build "$clone/build" --parallel "$(nproc)" >/dev/null
    (cd "$clone/build" && cpack -G DEB -B "$clone/deb" >/dev/null)
    QUINTARO_BUILD_TESTS=OFF "$clone/scripts/windows-build.sh" >/dev/null
    "$clone/scripts/web-build.sh" >/dev/null
done

a=${clones[0]}
b=${clones[1]}
packages() { (cd "$1" && ls deb/*.deb build-windows/*.zip build-windows/*-setup.exe build-windows/*.msi build-windows/SHA256SUMS build-web/*.zip); }
[ "$(packages "$a")" = "$(packages "$b")" ] || fail "the two builds made different packages"

# What differs inside two packages: the files of both, unpacked.
explain() {
    local x=$1 y=$2 kind=$3
    mkdir -p "$scratch/x" "$scratch/y"
    case $kind in
    deb) dpkg-deb -R "$x" "$scratch/x/deb"; dpkg-deb -R "$y" "$scratch/y/deb" ;;
    zip) unzip -q "$x" -d "$scratch/x/zip"; unzip -q "$y" -d "$scratch/y/zip" ;;
    msi) mkdir "$scratch/x/msi" "$scratch/y/msi"
         msidump -d "$scratch/x/msi" -t -s "$x" >/dev/null; msidump -d "$scratch/y/msi" -t -s "$y" >/dev/null ;;
    *) return 0 ;;
    esac
    diff -r "$scratch/x" "$scratch/y" >&2 || true
    rm -rf "$scratch/x" "$scratch/y"
}

status=0
while read -r package; do
    if cmp -s "$a/$package" "$b/$package"; then
        echo "identical: $(basename "$package")"
    else
        echo "DIFFERENT: $package" >&2
        explain "$a/$package" "$b/$package" "${package##*.}"
        status=1
    fi
done < <(packages "$a")
[ "$status" -eq 0 ] || fail "the packages are not reproducible"
echo "Packages reproducible"
