#!/usr/bin/env bash
# The NSIS installer under Wine, as releases follow one another; run by
# ctest -L wine in build-windows/ (scripts/windows-test.sh, on its Xvfb
# display, once the packages are made):
#   tests/windows/installer-test.sh <stage folder> <version> <setup.exe>
# Each case starts from a fresh Wine prefix:
#   - a plain install and uninstall leave nothing behind;
#   - over the 1.0.0 installer's install, with a file the new version no
#     longer ships: that file goes, one installed-programs entry remains;
#   - the same version again repairs a damaged install;
#   - into another folder: the first install is moved, not orphaned;
#   - a folder holding other files is refused, with nothing changed;
#   - while Quintaro runs, install and uninstall refuse, with nothing
#     changed, and succeed once it is closed.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 <stage> <version> <setup.exe>" >&2; exit 2; }
root=$(dirname "$(realpath "$0")")/../..
. "$root/scripts/lib/common.sh"
stage=$(realpath "$1")
version=$2
setup=$(realpath "$3")

. "$root/scripts/lib/wine.sh"
scratch=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$scratch"' EXIT


key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quintaro'
# Exit codes of the installer and the uninstaller under /S.
readonly FOLDER_TAKEN=3 RUNNING=4

# A release before this one: the 1.0.0 installer script, over the same
# program plus files this version no longer ships.
old_stage=$scratch/old-stage
cp -r "$stage" "$old_stage"
echo "obsoleto" >"$old_stage/antigo.txt"
mkdir -p "$old_stage/antigo"
echo "obsoleto" >"$old_stage/antigo/velho.txt"
QUINTARO_NSIS_SCRIPT="$root/tests/windows/installer-1.0.0.nsi" \
    "$root/packaging/windows/installer.sh" "$old_stage" 1.0.0 Quintaro "$scratch/old-setup.exe"

win_env() { wine cmd /c "echo %$1%" 2>/dev/null | tr -d '\r'; }
unix_path() { realpath -m "$(winepath -u "$1" 2>/dev/null)"; }

new_prefix() {
    fresh_prefix "$scratch/prefix-$1"
    default_dir=$(unix_path "$(win_env LOCALAPPDATA)\\Programs\\Quintaro")
    menu=$(unix_path "$(win_env APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs")/Quintaro.lnk
}

# Runs a Windows program to its end; prints nothing, returns its exit code.
# (Not wineserver --wait: that would wait for a Quintaro left running too.)
run() {
    local status=0
    wine "$@" >/dev/null 2>&1 || status=$?
    return "$status"
}

# The uninstaller copies itself to the temporary folder and returns at once;
# in place (_?=) it runs to its end and returns its exit code.
uninstall() {
    local dir=$1 windir
    windir=$(winepath -w "$dir" 2>/dev/null)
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

value() { wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }
# Quintaro's installed-programs entries, with the listing they were counted
# in. reg fails where the key is missing (nothing installed yet, or all
# removed): no entry. Under Wine a query now and then fails to start, so a
# failure is asked again before it counts as a missing key.
entries() {
    local listing attempt
    for attempt in 1 2 3; do
        if listing=$(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' 2>&1); then
            echo "$(grep -ci 'Uninstall\\Quintaro' <<<"$listing" || true) entries in:"
            echo "$listing"
            return
        fi
    done
    echo "0 entries (no Uninstall key after $attempt queries):"
    echo "$listing"
}
# Fails unless there are exactly $1 entries, showing the listing.
expect_entries() {
    local found
    found=$(entries)
    [ "${found%% *}" -eq "$1" ] || fail "$1 installed-programs entries expected, found ${found}"
}

# What the install in $1 holds is exactly what ships, and the one
# installed-programs entry names it, at this version.
expect_installed() {
    local dir=$1
    diff <(cd "$stage" && find . -type f | LC_ALL=C sort) \
        <(cd "$dir" && find . -type f ! -name desinstalar.exe | LC_ALL=C sort) ||
        fail "$dir does not hold exactly what this version ships"
    cmp -s "$stage/quintaro.exe" "$dir/quintaro.exe" || fail "$dir/quintaro.exe is not this version's"
    [ -f "$dir/desinstalar.exe" ] || fail "no uninstaller in $dir"
    expect_entries 1
    [ "$(value DisplayVersion)" = "$version" ] || fail "the entry names version $(value DisplayVersion)"
    [ "$(unix_path "$(value InstallLocation)")" = "$dir" ] || fail "the entry points at $(value InstallLocation)"
    [ -f "$menu" ] || fail "no Start-menu entry"
}

expect_nothing_left() {
    [ ! -e "$default_dir" ] || fail "$default_dir is left"
    expect_entries 0
    [ ! -e "$menu" ] || fail "the Start-menu entry is left"
}

# Everything under drive C: but Wine's own files, with sizes and times.
snapshot() { (cd "$WINEPREFIX/drive_c" && find . ! -path './windows/*' ! -path './users/*/Temp' ! -path './users/*/Temp/*' -printf '%p %s %T@\n' | LC_ALL=C sort); }

echo "== install, uninstall"
new_prefix plain
expect_status 0 run "$setup" /S
expect_installed "$default_dir"
expect_status 0 run "$default_dir/desinstalar.exe" /S
wait_for 30 test ! -e "$default_dir" || fail "the uninstaller left $default_dir"
expect_nothing_left

echo "== over release 1.0.0"
new_prefix upgrade
expect_status 0 run "$scratch/old-setup.exe" /S
[ -f "$default_dir/antigo/velho.txt" ] || fail "the 1.0.0 installer did not install its files"
expect_status 0 run "$setup" /S
expect_installed "$default_dir"
echo "== the same version again repairs"
rm "$default_dir/Qt6Core.dll"
echo "estragado" >"$default_dir/quintaro.exe"
expect_status 0 run "$setup" /S
expect_installed "$default_dir"
expect_status 0 uninstall "$default_dir"
expect_nothing_left

echo "== into another folder"
new_prefix move
expect_status 0 run "$scratch/old-setup.exe" /S
other=$(unix_path 'C:\Quintaro')
expect_status 0 run "$setup" /S '/D=C:\Quintaro'
expect_installed "$other"
[ ! -e "$default_dir" ] || fail "the first install in $default_dir was left behind"
expect_status 0 uninstall "$other"
expect_entries 0

echo "== a folder holding other files"
new_prefix taken
expect_status 0 run "$setup" /S
taken=$(unix_path 'C:\Dados')
mkdir -p "$taken"
echo "do usuário" >"$taken/Qt6Core.dll"
before=$(snapshot)
expect_status "$FOLDER_TAKEN" run "$setup" /S '/D=C:\Dados'
diff <(echo "$before") <(snapshot) || fail "a refused install changed files"
expect_installed "$default_dir"

echo "== while Quintaro runs"
new_prefix running
expect_status 0 run "$setup" /S
wine "$default_dir/quintaro.exe" >/dev/null 2>&1 &
program=$!
wait_for 120 has_window || fail "no Quintaro window"
before=$(snapshot)
expect_status "$RUNNING" run "$setup" /S
expect_status "$RUNNING" uninstall "$default_dir"
diff <(echo "$before") <(snapshot) || fail "install or uninstall changed files while Quintaro ran"
expect_installed "$default_dir"
wine taskkill /im quintaro.exe >/dev/null 2>&1 || fail "taskkill could not reach the window"
wait "$program" || fail "Quintaro ended with an error"
wineserver --wait
expect_status 0 run "$setup" /S
expect_installed "$default_dir"
expect_status 0 run "$default_dir/desinstalar.exe" /S
wait_for 30 test ! -e "$default_dir" || fail "the uninstaller left $default_dir"
expect_nothing_left

echo "Installer passed under Wine"
