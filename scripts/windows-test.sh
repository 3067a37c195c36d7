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
#      move, refusals, uninstall; installer-deploy-test.sh: as IT deploys it,
#      over an earlier release's install outside the profile, the entry's
#      uninstall commands, exit codes for the folder and the command line,
#      two setups at once), the MSI (tests/windows/msi-test.sh: install,
#      major upgrade, downgrade refused, uninstall, under msiexec /qn) and
#      signing with a throwaway certificate (tests/windows/sign-test.sh);
#   3. the portable zip, unpacked into another fresh prefix: start, close,
#      exit code 0, also from the folder mounted read-only and with
#      QT_QPA_PLATFORM naming another platform; with stand-ins for system
#      DLLs planted beside it, those loaded once it runs come from the
#      system folder (and a static import's from its own); then with a
#      foreign platform plug-in offered by each route that Qt would take one
#      from (QT_PLUGIN_PATH, a qt.conf beside the program, a folder above it
#      that looks like a Qt install), it loads no DLL from outside its own
#      folder and Wine's system folder.
# Wine is not Windows: what passes here passed under Wine.
set -euo pipefail
self=$(realpath "$0")  # its own path, still right after the cd
cd "$(dirname "$self")/.."
. scripts/lib/wine.sh
# A screen that holds the window at twice its size (1502 x 1204 and its
# frame), as the scaled suite shows it: Windows fits a larger window to the
# screen.
under_xvfb 2048x1536x24 "unzip strace imagemagick" "$self" "$@"

scripts/windows-build.sh
version=$(<build-windows/release/version)
name=quintaro-$version-windows-x64

scratch=$(mktemp -d)
end_wine_at_exit "$scratch"


# Starts a Windows program, finds its window, checks the client area, closes
# it the way a user does (WM_CLOSE) and checks the exit code.
# A command before the program's name (after it) starts it another way.
start_and_close() {
    local exe=$1 pid window size status log
    shift
    log=$(mktemp "$scratch/wine-XXXXXX.log")
    # Wine hands WINEQT_* on to the program as QT_* (and drops QT_* itself).
    WINEDEBUG=err+all WINEQT_FORCE_STDERR_LOGGING=1 "$@" wine "$exe" >"$log" 2>&1 &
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

echo "== the release's sums"
# SHA256SUMS beside the packages names the three of them, and holds.
[ -f build-windows/SHA256SUMS ] || fail "no SHA256SUMS beside the packages"
listed=$(awk '{ print $2 }' build-windows/SHA256SUMS | LC_ALL=C sort | paste -sd' ')
[ "$listed" = "$name-setup.exe $name.msi $name.zip" ] || fail "SHA256SUMS lists \"$listed\", not the three packages"
(cd build-windows && sha256sum --check --strict --quiet SHA256SUMS) || fail "SHA256SUMS does not match the packages"
echo "SHA256SUMS: the zip, the setup and the MSI"

echo "== hardening of what ships"
# Address-space randomisation (64-bit) and no execution from data pages, on
# every program and DLL of the portable folder, which keep their
# relocations: an image without them cannot be moved, and Windows refuses
# to start it under mandatory ASLR for stripped images. The installer, and
# the uninstaller it writes, are NSIS's stub as Debian builds it, linked
# without relocations: they are checked for the flags only (the exception
# is in docs/releasing.md).
stage=build-windows/stage/$name
pe_flags() { x86_64-w64-mingw32-objdump -p "$1" | sed -n '/^Characteristics/,/^Time/p; /^DllCharacteristics/,/^$/p'; }
while IFS= read -r -d '' binary; do
    flags=$(pe_flags "$binary")
    for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
        grep -qw "$flag" <<<"$flags" || fail "${binary#build-windows/} lacks $flag"
    done
    case $binary in
        *-setup.exe) ;;
        *) ! grep -q 'relocations stripped' <<<"$flags" || fail "${binary#build-windows/} has no relocations" ;;
    esac
done < <(find "$stage" "build-windows/$name-setup.exe" -type f \( -name '*.exe' -o -name '*.dll' \) -print0)
echo "every .exe and .dll: DYNAMIC_BASE, HIGH_ENTROPY_VA, NX_COMPAT; all but the installer's stub with relocations"
# The stack protector is in the program, its runtime linked in: it calls
# the guard's failure routine and needs no libssp-0.dll.
imports=$(x86_64-w64-mingw32-objdump -p "$stage/quintaro.exe" | sed -n 's/^\s*DLL Name: //p')
! grep -qi '^libssp' <<<"$imports" || fail "quintaro.exe needs libssp-0.dll, which is not shipped"
# The guard's failure routine sits in one object of libssp.a with that of
# the fortified calls, so its presence proves nothing: the program's own
# functions must call it. Counted in the disassembly, by function; read
# whole first (grep -q quits at its match, and objdump, still writing,
# would die of SIGPIPE, a failure under pipefail).
disassembly=$(x86_64-w64-mingw32-objdump -d -C build-windows/bin/quintaro.exe)
guarded=$(awk '/^[0-9a-f]+ <.*>:$/ { name = $0 } /call.*<__stack_chk_fail>/ { print name }' <<<"$disassembly" | sort -u)
own=$(grep -c -e 'quintaro::' -e 'TfrmMain::' <<<"$guarded" || true)
[ "$own" -gt 0 ] || fail "no function of quintaro.exe's own checks its stack guard"
echo "quintaro.exe: $(wc -l <<<"$guarded") functions check the stack guard, $own of them the program's own; no runtime DLL for it"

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
portable=$WINEPREFIX/drive_c/$name
start_and_close "$portable/quintaro.exe"

# Runs the rest of its arguments with folder $1 mounted read-only, as from a
# read-only share, in a mount namespace of that command's own (chmod means
# nothing to root), as this user; fails (70) unless writing there fails.
read_only() {
    local dir=$1
    shift
    # shellcheck disable=SC2016 # the inner script's own variables
    as_root unshare --mount bash -c 'mount --bind -o ro "$1" "$1" || exit 70
        ! touch "$1/quintaro-write-test" 2>/dev/null || exit 70
        exec setpriv --reuid="$2" --regid="$3" --init-groups "${@:4}"' \
        read-only "$dir" "$(id -u)" "$(id -g)" env PATH="$PATH" HOME="$HOME" DISPLAY="$DISPLAY" \
        XAUTHORITY="${XAUTHORITY:-}" WINEPREFIX="$WINEPREFIX" WINEARCH="$WINEARCH" WINEDEBUG="$WINEDEBUG" \
        WINEDLLOVERRIDES="$WINEDLLOVERRIDES" WINEQT_FORCE_STDERR_LOGGING=1 "$@"
}
echo "-- from a read-only folder"
start_and_close "$portable/quintaro.exe" read_only "$portable"

echo "-- QT_QPA_PLATFORM naming another platform"
start_and_close "$portable/quintaro.exe" env WINEQT_QPA_PLATFORM=minimal

# The marks that planted DLLs (tests/windows/planted-dll.c) left in the
# portable folder, one a line.
planted_marks() { (cd "$portable" && find . -maxdepth 1 -iname '*.dll.loaded' -printf '%f\n' | LC_ALL=C sort); }

# Starts the portable program with Wine tracing every DLL it loads, closes
# it, and lists the paths of the DLLs it loaded in $loaded.
trace_loads() {
    local what=$1 pid log
    log=$(mktemp "$scratch/loaddll-XXXXXX.log")
    WINEDEBUG=+loaddll,err+all wine "$portable/quintaro.exe" >"$log" 2>&1 &
    pid=$!
    wait_for 120 has_window ||
        { wine_diagnostics "$log"; fail "no Quintaro window with $what (planted DLLs loaded: $(planted_marks | paste -sd' '))"; }
    close_program "$pid" || fail "Quintaro ended with exit code $? with $what"
    wineserver --wait
    # The trace doubles the backslashes of the paths.
    loaded=$(grep -o 'Loaded L"[^"]*"' "$log" | sed 's/^Loaded L"//; s/"$//; s/\\\\/\\/g')
}

echo "-- system DLLs planted in its folder"
# Stand-ins that leave a mark when loaded (tests/windows/planted-dll.c),
# under the names of DLLs that Windows does not keep among its known ones,
# taken before the system's (Wine's own are builtins, which Wine otherwise
# prefers): WTSAPI32.dll and d3d9.dll, which the platform plug-in imports
# and so are looked for once the program runs, come from the system folder.
# MPR.dll, which Qt6Core.dll imports, is resolved before the program runs,
# from its folder first, as on Windows (docs/windows.md): its mark shows
# that the stand-ins are taken where they are looked for.
x86_64-w64-mingw32-gcc -shared -O2 -o "$scratch/planted.dll" tests/windows/planted-dll.c
planted=(WTSAPI32.dll d3d9.dll MPR.dll)
for dll in "${planted[@]}"; do cp "$scratch/planted.dll" "$portable/$dll"; done
WINEDLLOVERRIDES="$WINEDLLOVERRIDES;wtsapi32,d3d9,mpr=n,b" trace_loads "DLLs planted beside it"
marks=$(planted_marks)
[ "${marks,,}" = mpr.dll.loaded ] || fail "the planted DLLs that loaded: ${marks:-none}; only MPR.dll, a static import, should have"
for dll in WTSAPI32.dll d3d9.dll; do
    grep -qixF "C:\\windows\\system32\\$dll" <<<"$loaded" || fail "Quintaro did not load the system's $dll"
done
echo "WTSAPI32.dll and d3d9.dll from the system folder; MPR.dll, a static import, from its own"
rm "${planted[@]/#/$portable/}"
find "$portable" -maxdepth 1 -iname '*.dll.loaded' -delete

# Fails if a DLL that the portable program loaded came from anywhere but the
# program's folder and Wine's system folder, or if the shipped platform
# plug-in did not load.
loads_only_its_own() {
    local what=$1 dll foreign=
    trace_loads "$what"
    while IFS= read -r dll; do
        [[ ${dll,,} == "c:\\$name\\"* || ${dll,,} == "c:\\windows\\"* ]] || foreign+=" $dll"
    done <<<"$loaded"
    [ -z "$foreign" ] || fail "with $what, Quintaro loaded DLLs from elsewhere:$foreign"
    grep -qixF "C:\\$name\\platforms\\qwindows.dll" <<<"$loaded" ||
        fail "with $what, Quintaro did not load its own platform plug-in"
    echo "$what: only its own DLLs"
}
# A platform plug-in of another product offered by every route at once, each
# from a folder of its own, which names the route that took it.
for folder in foreign-environment foreign-qt-conf plugins; do
    mkdir -p "$WINEPREFIX/drive_c/$folder/platforms"
    cp "$portable/platforms/qwindows.dll" "$WINEPREFIX/drive_c/$folder/platforms/"
done
printf '[Paths]\r\nPlugins=C:/foreign-qt-conf\r\n' >"$portable/qt.conf"
# Qt takes a folder above its DLLs for its install when that holds
# lib\libQt6Core.a, and then plugins\ there.
mkdir -p "$WINEPREFIX/drive_c/lib"
: >"$WINEPREFIX/drive_c/lib/libQt6Core.a"
WINEQT_PLUGIN_PATH='C:\foreign-environment' \
    loads_only_its_own 'QT_PLUGIN_PATH, a qt.conf beside it and C:\lib\libQt6Core.a above it'

echo "Windows build passed under Wine"
