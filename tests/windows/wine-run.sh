#!/usr/bin/env bash
# ctest's emulator for the Windows build: runs one Windows program under Wine
# (the prefix and display that scripts/windows-test.sh set up) and passes its
# exit code on. Qt on Windows sends test logs and messages to the debugger
# unless told to write them out.
# Now and then Wine fails to start a program at all (seen: a suite ending in
# 0.01 s with no output). Every test program's main writes a start marker
# first thing (tests/started_marker.h): a run that fails without it is tried
# once more, and its program's name added to the file $QUINTARO_WINE_RETRIES
# names, where set. A run that started stands, passed or failed: a fault of
# the program that shows one time in two still fails.
# Wine keeps the Unix environment's QT_* variables from Windows programs
# (they are meant for Qt programs on the Unix side) and hands WINEQT_* on as
# QT_*: every QT_* set here (QT_SCALE_FACTOR by ctest) is passed on so.
set -uo pipefail
export QT_FORCE_STDERR_LOGGING=1
while IFS= read -r variable; do
    export "WINE$variable=${!variable}"
done < <(compgen -e | grep '^QT_')
program=$(basename "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Wine's drive Z: is the Unix root.
export QUINTARO_STARTED_MARKER="Z:$scratch/started"
for attempt in 1 2; do
    status=0
    wine "$@" || status=$?
    [ ! -e "$scratch/started" ] || exit "$status"
    if [ "$status" -eq 0 ]; then
        echo "wine-run: $program ended with 0 without writing its start marker: its main must call MarkStarted()" >&2
        exit 1
    fi
    echo "wine-run: Wine did not start $program (exit code $status, no start marker; attempt $attempt of 2)" >&2
    if [ "$attempt" -eq 1 ] && [ -n "${QUINTARO_WINE_RETRIES:-}" ]; then
        echo "$program" >>"$QUINTARO_WINE_RETRIES"
    fi
done
exit "$status"
