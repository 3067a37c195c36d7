#!/usr/bin/env bash
# Signs a Windows program, installer or MSI in place with the publisher's
# certificate (Authenticode, SHA-256), through osslsigncode:
#   QUINTARO_SIGN_PKCS12=<certificate and key, .p12>
#   QUINTARO_SIGN_PASSWORD_FILE=<file holding its password>  (or)
#   QUINTARO_SIGN_PASSWORD=<its password>
#   QUINTARO_SIGN_TIMESTAMP_URL=<RFC 3161 time-stamp server>
#   packaging/windows/sign.sh <file>
# Without a time stamp a signature stops being valid when the certificate
# expires, and Windows then blocks the program where signatures are
# required: signing without one is refused unless asked for, with
# QUINTARO_SIGN_NO_TIMESTAMP=1.
# The password never reaches a command line (ps would show it) nor the
# output: osslsigncode reads it from a file, or from a pipe when it comes
# from the environment.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 <file>" >&2; exit 2; }
file=$1
: "${QUINTARO_SIGN_PKCS12:?names no certificate (.p12) to sign with}"
[ -r "$QUINTARO_SIGN_PKCS12" ] || { echo "cannot read the certificate $QUINTARO_SIGN_PKCS12" >&2; exit 1; }

signed=$(mktemp "$file.signing-XXXXXX")
trap 'rm -f "$signed"' EXIT
args=(sign -pkcs12 "$QUINTARO_SIGN_PKCS12" -h sha256 -n Quintaro)
if [ -n "${QUINTARO_SIGN_TIMESTAMP_URL:-}" ]; then
    args+=(-ts "$QUINTARO_SIGN_TIMESTAMP_URL")
elif [ "${QUINTARO_SIGN_NO_TIMESTAMP:-}" != 1 ]; then
    echo "no time-stamp server (QUINTARO_SIGN_TIMESTAMP_URL): the signatures would stop being valid when the certificate expires; QUINTARO_SIGN_NO_TIMESTAMP=1 signs without one" >&2
    exit 1
fi
rm -f "$signed"  # osslsigncode will not write over a file
if [ -n "${QUINTARO_SIGN_PASSWORD_FILE:-}" ]; then
    osslsigncode "${args[@]}" -readpass "$QUINTARO_SIGN_PASSWORD_FILE" -in "$file" -out "$signed" >/dev/null
elif [ -n "${QUINTARO_SIGN_PASSWORD+set}" ]; then
    printf '%s' "$QUINTARO_SIGN_PASSWORD" |
        osslsigncode "${args[@]}" -readpass /dev/stdin -in "$file" -out "$signed" >/dev/null
else
    osslsigncode "${args[@]}" -in "$file" -out "$signed" >/dev/null
fi
chmod --reference="$file" "$signed"
mv "$signed" "$file"
echo "signed $(basename "$file")"
