#!/usr/bin/env bash
# ctest's emulator for the Windows build: runs one Windows program under Wine
# (the prefix and display that scripts/windows-test.sh set up) and passes its
# exit code on. Qt on Windows sends test logs and messages to the debugger
# unless told to write them out.
export QT_FORCE_STDERR_LOGGING=1
exec wine "$@"
