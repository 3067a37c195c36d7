#!/usr/bin/env bash
# Installs the build into a scratch folder and builds the .deb, then checks
# both: the program, its desktop entry, icons and metainfo in place and valid,
# and a package whose dependencies were read off the binary.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
id=org.quintaro.Quintaro

DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >/dev/null
root="$scratch/root/usr"
for file in bin/quintaro share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
            share/icons/hicolor/scalable/apps/$id.svg; do
    [ -e "$root/$file" ] || { echo "not installed: $file"; exit 1; }
done
for size in 16 24 32 48 256; do
    [ -e "$root/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || { echo "no ${size}px icon"; exit 1; }
done
# Debian's hardening on the program as installed: full RELRO with immediate
# binding, PIE and the stack protector. (It calls no libc function that
# _FORTIFY_SOURCE replaces, so no __*_chk symbol is there to see.)
elf=$(readelf -W -l -d --dyn-syms "$root/bin/quintaro")
grep -q 'GNU_RELRO' <<<"$elf" || { echo "quintaro has no RELRO segment"; exit 1; }
grep -qE '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$elf" || { echo "quintaro is not bound now"; exit 1; }
grep -qE '\(FLAGS_1\).*PIE' <<<"$elf" || { echo "quintaro is not PIE"; exit 1; }
grep -q '__stack_chk_fail' <<<"$elf" || { echo "quintaro has no stack protector"; exit 1; }
echo "hardened: RELRO, BIND_NOW, PIE, stack protector"

desktop-file-validate "$root/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$root/share/metainfo/$id.metainfo.xml"

(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/deb" >/dev/null)
deb=$(ls "$scratch"/deb/quintaro_*.deb)
info=$(dpkg-deb -I "$deb")
contents=$(dpkg-deb -c "$deb")
echo "$info" | grep -E '^ (Package|Version|Depends|Recommends):'
grep -q '^ Depends:.*libqt6widgets6' <<<"$info" || { echo "Depends lacks Qt Widgets"; exit 1; }
grep -q '^ Depends:.*libc6' <<<"$info" || { echo "Depends was not read off the binary"; exit 1; }
grep -q '^ Depends:.*fonts-dejavu-extra | fonts-liberation2' <<<"$info" || { echo "Depends lacks the faces that stand in for Tahoma"; exit 1; }
for file in ./usr/bin/quintaro ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml \
            ./usr/share/icons/hicolor/48x48/apps/$id.png ./usr/share/doc/quintaro/copyright \
            ./usr/share/doc/quintaro/changelog.gz ./usr/share/man/man1/quintaro.1.gz \
            ./usr/share/man/pt_BR/man1/quintaro.1.gz; do
    grep -q " $file\$" <<<"$contents" || { echo "not in the package: $file"; exit 1; }
done

# One version everywhere: the package's, the metainfo's release and both
# manual pages'.
version=$(dpkg-deb -f "$deb" Version)
grep -qF "<release version=\"$version\"" "$root/share/metainfo/$id.metainfo.xml" ||
    { echo "the metainfo's release is not $version"; exit 1; }
for page in man1/quintaro.1.gz pt_BR/man1/quintaro.1.gz; do
    manual=$(zcat "$root/share/man/$page")
    title=${manual%%$'\n'*}
    [[ $title == ".TH QUINTARO 1 "*"\"Quintaro $version\""* ]] || { echo "$page is not of version $version: $title"; exit 1; }
done

# Debian's own checks: any error or warning fails. Overrides, if ever needed,
# go in the package with the reason written beside each.
status=0
findings=$(lintian --fail-on error,warning "$deb" 2>&1) || status=$?
findings=$(echo "$findings" | grep -v '^running with root privileges' || true)
if [ "$status" -ne 0 ] || grep -qE '^[EW]: ' <<<"$findings"; then
    echo "$findings"
    echo "lintian found errors or warnings"
    exit 1
fi
echo "packaging ok"
