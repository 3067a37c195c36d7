#!/usr/bin/env bash
# Signing, with a throwaway certificate authority and code-signing
# certificate made here; run by ctest -L wine in build-windows/
# (scripts/windows-test.sh, under Xvfb, once the packages are made):
#   tests/windows/sign-test.sh <stage folder> <version> <unsigned packages folder>
# The packages made with the certificate carry signatures that
# osslsigncode verifies against that authority: every program and DLL inside
# the zip, the MSI and the install the installer makes (under Wine, with its
# uninstaller), the installer and the MSI themselves. A signed file changed
# afterwards fails. A certificate without a time-stamp server is refused
# unless that is asked for (none is reachable here, so the rest signs so). The password shows neither in the
# output nor among the arguments of any program started. The packages built
# without a certificate carry no signature. Everything, the scripts included,
# runs from a folder with blanks in its name.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 <stage> <version> <unsigned packages folder>" >&2; exit 2; }
root=$(dirname "$(realpath "$0")")/../..
. "$root/scripts/lib/common.sh"
stage=$(realpath "$1")
version=$2
unsigned=$(realpath "$3")
name=$(basename "$stage")

. "$root/scripts/lib/wine.sh"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quintaro sign test.XXXXXX")
end_wine_at_exit "$scratch"
tree="$scratch/cópia do projeto"
mkdir "$tree"
cp -r "$root/scripts" "$root/packaging" "$root/icons" "$tree/"
export_commit_time "$root"


verify() { osslsigncode verify -CAfile "$scratch/ca.pem" -in "$1" >"$scratch/verify.log" 2>&1; }
expect_signed() { verify "$1" || { cat "$scratch/verify.log" >&2; fail "$(basename "$1") is not validly signed"; }; }

echo "== unsigned without a certificate"
for file in "$unsigned/$name-setup.exe" "$unsigned/$name.msi" "$stage/quintaro.exe"; do
    ! osslsigncode extract-signature -in "$file" -out "$scratch/none.sig" >/dev/null 2>&1 ||
        fail "$(basename "$file") is signed although no certificate was given"
done

echo "== a certificate"
password="segredo de teste $RANDOM$RANDOM"
(
    cd "$scratch"
    openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj "/CN=Quintaro test CA" \
        -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign
    openssl req -newkey rsa:2048 -nodes -keyout signer.key -out signer.csr -subj "/CN=Quintaro test publisher"
    printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' >signer.ext
    openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile signer.ext -out signer.pem
    printf '%s' "$password" >password.txt
    openssl pkcs12 -export -inkey signer.key -in signer.pem -certfile ca.pem -out signer.p12 -passout file:password.txt
) >/dev/null 2>&1 || fail "openssl could not make the test certificate"

# Every program started while the packages are made is traced with the
# arguments it got (strace, execve only), to look for the password there.
# The environment is not in the trace: the password may travel there.
traced() { strace -f --seccomp-bpf -qq -e trace=execve -s 65536 -o "$scratch/commands-$1.txt" "${@:2}"; }

echo "== no time-stamp server: refused unless asked for"
cp "$stage/quintaro.exe" "$scratch/no-timestamp.exe"
status=0
QUINTARO_SIGN_PKCS12=$scratch/signer.p12 QUINTARO_SIGN_PASSWORD_FILE=$scratch/password.txt \
    "$tree/packaging/windows/sign.sh" "$scratch/no-timestamp.exe" 2>"$scratch/refused.txt" || status=$?
[ "$status" -ne 0 ] || fail "a certificate without a time-stamp server was taken"
grep -q QUINTARO_SIGN_NO_TIMESTAMP "$scratch/refused.txt" || fail "the refusal does not say how to sign without a time stamp"
cmp -s "$stage/quintaro.exe" "$scratch/no-timestamp.exe" || fail "the refused signing changed the file"
export QUINTARO_SIGN_NO_TIMESTAMP=1

echo "== packages signed, the password from the environment"
cp -r "$stage" "$scratch/$name"
QUINTARO_SIGN_PKCS12=$scratch/signer.p12 QUINTARO_SIGN_PASSWORD=$password \
    traced packages "$tree/packaging/windows/package.sh" "$scratch/$name" "$version" Quintaro "$scratch/out" >"$scratch/output.txt" 2>&1 ||
    { cat "$scratch/output.txt" >&2; fail "the signed packages could not be made"; }

echo "== a file signed, the password from a file"
cp "$stage/quintaro.exe" "$scratch/from-file.exe"
QUINTARO_SIGN_PKCS12=$scratch/signer.p12 QUINTARO_SIGN_PASSWORD_FILE=$scratch/password.txt \
    traced file "$tree/packaging/windows/sign.sh" "$scratch/from-file.exe" >>"$scratch/output.txt" 2>&1 ||
    { cat "$scratch/output.txt" >&2; fail "signing with a password file failed"; }
for trace in "$scratch"/commands-{packages,file}.txt; do
    grep -q 'osslsigncode", "sign"' "$trace" || fail "$(basename "$trace") traced no signing"
done
# The password is grep's pattern file, never its argument.
! grep -qF -f "$scratch/password.txt" "$scratch/output.txt" || fail "the password was printed"
! grep -qF -f "$scratch/password.txt" "$scratch/commands-packages.txt" "$scratch/commands-file.txt" ||
    fail "the password was on a command line"

# Every program and DLL under folder $1 is signed, and there is one of each
# kind that ships ($2 more where the folder holds an uninstaller).
expect_all_signed() {
    local binary count=0
    while IFS= read -r -d '' binary; do
        expect_signed "$binary"
        count=$((count + 1))
    done < <(find "$1" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0)
    [ "$count" -eq $((shipped + $2)) ] || fail "$count programs and DLLs in $1, not $((shipped + $2))"
}
shipped=$(find "$stage" -type f \( -iname '*.exe' -o -iname '*.dll' \) | wc -l)

echo "== the signatures"
unzip -q "$scratch/out/$name.zip" -d "$scratch/unzipped"
expect_all_signed "$scratch/unzipped/$name" 0
msiextract -C "$scratch/from-msi" "$scratch/out/$name.msi" >/dev/null
expect_all_signed "$scratch/from-msi" 0
expect_signed "$scratch/from-file.exe"
expect_signed "$scratch/out/$name-setup.exe"
expect_signed "$scratch/out/$name.msi"

fresh_prefix "$scratch/prefix"
wine "$scratch/out/$name-setup.exe" /S >/dev/null 2>&1 || fail "the signed installer failed"
local_appdata=$(win_env LOCALAPPDATA)
installed=$(unix_path "$local_appdata\\Programs\\Quintaro")
expect_all_signed "$installed" 1

echo "== a signed file changed afterwards"
cp "$scratch/out/$name-setup.exe" "$scratch/changed.exe"
size=$(stat -c %s "$scratch/changed.exe")
printf 'X' | dd of="$scratch/changed.exe" bs=1 seek=$((size / 2)) conv=notrunc status=none
! verify "$scratch/changed.exe" || fail "a changed installer still verifies"
cp "$scratch/out/$name.msi" "$scratch/changed.msi"
size=$(stat -c %s "$scratch/changed.msi")
printf 'X' | dd of="$scratch/changed.msi" bs=1 seek=$((size / 2)) conv=notrunc status=none
! verify "$scratch/changed.msi" || fail "a changed MSI still verifies"

echo "Signing passed"
