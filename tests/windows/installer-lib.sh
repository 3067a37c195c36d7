# shellcheck shell=bash disable=SC2034,SC2154 # variables set by the test that sources it, and for it
# Shared by the NSIS installer's tests under Wine (installer-test.sh,
# installer-deploy-test.sh); source it after reading their arguments into
# $stage, $version and $setup, with $root the project's folder. Sets up a
# scratch folder whose prefixes' Wine servers end at exit, builds the
# programs the tests plant or run (tests/windows/*.c), and gives each case
# its fresh prefix and the checks of what an install leaves.
. "$root/scripts/lib/wine.sh"
scratch=$(mktemp -d)
end_wine_at_exit "$scratch"

key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quintaro'
# Exit codes of the installer and the uninstaller under /S.
readonly FILES_LEFT=2 FOLDER_TAKEN=3 RUNNING=4 OLD_INSTALL=5 OUTSIDE_PROFILE=6 NEWER_INSTALLED=7 \
    NAME_TOO_LONG=8 FOLDER_ARGUMENT=9 ANOTHER_SETUP=1618
# Its exit code when cancelled, and its uninstaller's name.
readonly CANCELLED=1 UNINSTALLER=desinstalar.exe

# Another program: one planted where an installer might run it, or one
# holding a file open (probe.c); one running a command line as written
# (run-command.c); one naming a path's 8.3 alias (short-path.c).
for tool in probe run-command short-path; do
    x86_64-w64-mingw32-gcc -municode -O2 -o "$scratch/$tool.exe" "$root/tests/windows/$tool.c"
done
probe=$scratch/probe.exe

# Builds the setup of an earlier release, $2, from installer script $1, over
# the same program plus files this version no longer ships.
old_setup() {
    local script=$1 out=$2 old_stage
    old_stage=$scratch/old-stage
    if [ ! -d "$old_stage" ]; then
        cp -r "$stage" "$old_stage"
        echo "obsoleto" >"$old_stage/antigo.txt"
        mkdir -p "$old_stage/antigo"
        echo "obsoleto" >"$old_stage/antigo/velho.txt"
    fi
    QUINTARO_NSIS_SCRIPT=$script "$root/packaging/windows/installer.sh" "$old_stage" 1.0.0 Quintaro "$out"
}

new_prefix() {
    local local_appdata app_data
    fresh_prefix "$scratch/prefix-$1"
    local_appdata=$(win_env LOCALAPPDATA)
    app_data=$(win_env APPDATA)
    profile=$(win_env USERPROFILE)
    default_windows_dir=$local_appdata\\Programs\\Quintaro
    default_dir=$(unix_path "$default_windows_dir")
    menu=$(unix_path "$app_data\\Microsoft\\Windows\\Start Menu\\Programs")/Quintaro.lnk
}

# Runs a Windows program to its end; prints nothing, returns its exit code.
# (Not wineserver --wait: that would wait for a Quintaro left running too.)
# Wine hands on only the code's low 8 bits: run_line reads it whole.
run() {
    local status=0
    wine "$@" >/dev/null 2>&1 || status=$?
    return "$status"
}

# Runs command line $1 as written, as a deployment tool does (no shell, no
# quoting added), and puts its exit code, whole, in $line_status.
line_status=
run_line() {
    local printed status=0
    printed=$(wine "$scratch/run-command.exe" "$1" 2>/dev/null) || status=$?
    [ "$status" -eq 0 ] || fail "run-command could not start: $1"
    line_status=${printed//$'\r'/}
}
expect_line_status() {
    run_line "$2"
    [ "$line_status" = "$1" ] || fail "$2 ended with $line_status, not $1"
}

# The uninstaller copies itself to the temporary folder and returns at once;
# in place (_?=) it runs to its end and returns its exit code.
uninstall() {
    local dir=$1 windir
    windir=$(winepath -w "$dir" 2>/dev/null) || true
    [ -n "$windir" ] || fail "winepath cannot name $dir"
    run "$dir/desinstalar.exe" /S "_?=$windir" || return $?
    rm -f "$dir/desinstalar.exe"
    rmdir "$dir" 2>/dev/null || true
}

expect_status() {
    local want=$1 got=0
    shift
    "$@" || got=$?
    [ "$got" -eq "$want" ] || fail "$* ended with $got, not $want"
}

# Fails unless there are exactly $1 Quintaro installed-programs entries,
# showing the listing they were counted in. A missing Uninstall key (nothing
# installed yet, or all removed) holds none.
expect_entries() {
    local found=0
    if reg_query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'; then
        found=$(grep -ci 'Uninstall\\Quintaro' <<<"$reg_listing" || true)
    fi
    [ "$found" -eq "$1" ] || fail "$1 installed-programs entries expected, found $found in: ${reg_listing:-no Uninstall key}"
}

# What the install in $1 holds is exactly what ships (and Explorer's
# desktop.ini, where the folder had one), and the one installed-programs
# entry names it, at this version, as the Start-menu entry does.
expect_installed() {
    local dir=$1 windir link
    diff <(cd "$stage" && find . -type f | LC_ALL=C sort) \
        <(cd "$dir" && find . -type f ! -name desinstalar.exe ! -path ./desktop.ini | LC_ALL=C sort) ||
        fail "$dir does not hold exactly what this version ships"
    cmp -s "$stage/quintaro.exe" "$dir/quintaro.exe" || fail "$dir/quintaro.exe is not this version's"
    [ -f "$dir/desinstalar.exe" ] || fail "no uninstaller in $dir"
    expect_entries 1
    reg_value "$key" DisplayVersion
    [ "$reg_data" = "$version" ] || fail "the entry names version $reg_data"
    reg_value "$key" InstallLocation
    [ "$(unix_path "$reg_data")" = "$dir" ] || fail "the entry points at $reg_data"
    windir=$reg_data
    [ -f "$menu" ] || fail "no Start-menu entry"
    # The link holds its target's name in UTF-16 (read whole before grep:
    # pipefail and SIGPIPE).
    link=$(strings -el "$menu")
    grep -qiF "$windir\\quintaro.exe" <<<"$link" || fail "the Start-menu entry does not start $windir\\quintaro.exe"
}

expect_nothing_left() {
    [ ! -e "$default_dir" ] || fail "$default_dir is left"
    expect_entries 0
    [ ! -e "$menu" ] || fail "the Start-menu entry is left"
}

# Everything under drive C: but Wine's own files, with sizes and times, for
# "nothing changed" while the prefix's server runs (prefix_snapshot, which
# waits for it to end, also compares the registry).
snapshot() { (cd "$WINEPREFIX/drive_c" && find . ! -path './windows/*' ! -path './users/*/Temp' ! -path './users/*/Temp/*' -printf '%p %s %T@\n' | LC_ALL=C sort); }

# The installer's windows, by their title.
installer_windows() { { xdotool search --onlyvisible --name '^Instalação do Quintaro' 2>/dev/null || true; } | wc -l; }
installer_shown() { [ "$(installer_windows)" -ge 1 ]; }
installer_gone() { [ "$(installer_windows)" -eq 0 ]; }

# Holds file $1 of the install open, as another program using it would,
# until release_file runs.
hold_file() {
    rm -f "$scratch/held" "$scratch/release"
    wine "$probe" hold "$(winepath -w "$default_dir/$1")" "Z:$scratch/held" "Z:$scratch/release" >/dev/null 2>&1 &
    holder=$!
    wait_for 60 test -e "$scratch/held" || fail "the probe did not hold $1 open"
}
release_file() {
    touch "$scratch/release"
    wait "$holder" || fail "the probe holding a file ended with $?"
}
