#!/usr/bin/env bash
# Builds the Windows program, its tests and packages (scripts/windows-build.sh)
# and tries them under Wine on Xvfb, with Qt's real windows platform plugin:
#   1. what ships keeps its hardening, and the Wine helpers work: the
#      registry query tells a missing key from a query that did not run, a
#      failed prefix is made again from nothing (tests/windows/wine-lib-test.sh),
#      and ctest's runner runs again only a suite that Wine never started
#      (tests/windows/wine-run-test.sh);
#   2. `ctest -L wine`: every test suite, in a fresh Wine prefix, then the
#      installer (tests/windows/installer-test.sh: install, upgrade, repair,
#      move, refusals, uninstall), the MSI (tests/windows/msi-test.sh: install,
#      major upgrade, downgrade refused, uninstall, under msiexec /qn) and
#      signing with a throwaway certificate (tests/windows/sign-test.sh);
#   3. the portable zip, unpacked into another fresh prefix: start, close,
#      exit code 0.
# Wine is not Windows: what passes here passed under Wine.
set -euo pipefail
self=$(realpath "$0")  # its own path, still right after the cd
cd "$(dirname "$self")/.."
. scripts/lib/wine.sh
under_xvfb 1280x1024x24 "unzip strace imagemagick" "$self" "$@"

scripts/windows-build.sh
version=$(<build-windows/release/version)
name=quintaro-$version-windows-x64

scratch=$(mktemp -d)
end_wine_at_exit "$scratch"


# Starts a Windows program, finds its window, checks the client area, closes
# it the way a user does (WM_CLOSE) and checks the exit code.
start_and_close() {
    local exe=$1 pid window size status log
    log=$(mktemp "$scratch/wine-XXXXXX.log")
    WINEDEBUG=err+all QT_FORCE_STDERR_LOGGING=1 wine "$exe" >"$log" 2>&1 &
    pid=$!
    wait_for 120 has_window || { wine_diagnostics "$log"; fail "no Quintaro window from $exe"; }
    window=$(window_of)
    size=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
    echo "window of $(basename "$exe"): $size"
    [ "$size" = 751x602 ] || fail "client area $size, not 751x602"
    status=0
    close_program "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "$exe ended with exit code $status"
    wineserver --wait
}

echo "== hardening of what ships"
# Address-space randomisation (64-bit) and no execution from data pages, on
# every program and DLL of the portable folder.
stage=build-windows/stage/$name
while IFS= read -r -d '' binary; do
    flags=$(x86_64-w64-mingw32-objdump -p "$binary" | sed -n '/^DllCharacteristics/,/^$/p')
    for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
        grep -qw "$flag" <<<"$flags" || fail "${binary#"$stage"/} lacks $flag"
    done
done < <(find "$stage" -type f \( -name '*.exe' -o -name '*.dll' \) -print0)
echo "every .exe and .dll: DYNAMIC_BASE, HIGH_ENTROPY_VA, NX_COMPAT"
# The stack protector is in the program, its runtime linked in: it calls
# the guard's failure routine and needs no libssp-0.dll.
imports=$(x86_64-w64-mingw32-objdump -p "$stage/quintaro.exe" | sed -n 's/^\s*DLL Name: //p')
! grep -qi '^libssp' <<<"$imports" || fail "quintaro.exe needs libssp-0.dll, which is not shipped"
# The symbols read whole first: grep -q quits at its match, and nm, still
# writing, would die of SIGPIPE, a failure under pipefail.
symbols=$(x86_64-w64-mingw32-nm build-windows/bin/quintaro.exe)
grep -q '__stack_chk_fail' <<<"$symbols" ||
    fail "quintaro.exe has no stack protector"
echo "quintaro.exe: stack protector, with no runtime DLL for it"

echo "== the Wine helpers"
tests/windows/wine-lib-test.sh
tests/windows/wine-run-test.sh

echo "== test suites and packages under Wine (ctest -L wine)"
fresh_prefix "$scratch/suites"
# The suites open and close hundreds of windows; with no window manager to
# wait for, each close takes milliseconds, not 2 s.
no_window_manager
reg_value 'HKCU\Software\Wine\X11 Driver' Managed
[ "$reg_data" = N ] || fail "Wine did not take the setting for no window manager (Managed: ${reg_data:-none})"
# A suite that Wine did not start is run once more by ctest's runner
# (tests/windows/wine-run.sh), which names it here; one that started and
# failed fails. Every suite has run natively already; here they show the
# Windows build works.
export QUINTARO_WINE_RETRIES=$scratch/retried
: >"$QUINTARO_WINE_RETRIES"
status=0
ctest --test-dir build-windows -L wine --output-on-failure || status=$?
retried=$(paste -sd' ' "$QUINTARO_WINE_RETRIES")
echo "suites run again because Wine did not start them: $(wc -l <"$QUINTARO_WINE_RETRIES")${retried:+ ($retried)}"
[ "$status" -eq 0 ] || fail "ctest -L wine failed"

echo "== portable zip"
fresh_prefix "$scratch/portable"
unzip -q "build-windows/$name.zip" -d "$WINEPREFIX/drive_c"
start_and_close "$WINEPREFIX/drive_c/$name/quintaro.exe"

echo "Windows build passed under Wine"
