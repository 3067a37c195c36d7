#!/usr/bin/env bash
# The Windows Installer package under Wine's msiexec; run by
# ctest -L wine in build-windows/ (scripts/windows-test.sh, on its Xvfb
# display, once the packages are made):
#   tests/windows/msi-test.sh <stage folder> <version> <package.msi>
# In one fresh Wine prefix, as IT would deploy it, everything silent (/qn):
# on Windows 8.1 the package is refused by its launch condition; on Windows
# 10 so is an INSTALLDIR outside Program Files (a folder a user made, with a
# DLL of theirs in it, Program Files itself, a look-alike, a ".."), then an
# older package is installed (INSTALLDIR in other letter case), the new one
# replaces it in one step (a file only the older one had goes, one
# installed-programs entry remains), per machine, the program starts from
# Program Files, a repair puts back a deleted and a changed file, the older
# package is then refused as a downgrade, and uninstalling leaves the
# prefix's files and registry as they were before.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 <stage> <version> <package.msi>" >&2; exit 2; }
root=$(dirname "$(realpath "$0")")/../..
. "$root/scripts/lib/common.sh"
stage=$(realpath "$1")
version=$2
msi=$(realpath "$3")

. "$root/scripts/lib/wine.sh"
# Windows Installer's 1603, failed or refused; Wine passes a program's exit
# code on to Unix as its low 8 bits, 67.
readonly REFUSED=$((1603 % 256))
scratch=$(mktemp -d)
end_wine_at_exit "$scratch"


# An older release: the same program plus a file this version no longer ships.
old_stage=$scratch/old-stage
cp -r "$stage" "$old_stage"
echo "obsoleto" >"$old_stage/antigo.txt"
"$root/packaging/windows/msi.sh" "$old_stage" 0.9.0 Quintaro "$scratch/old.msi"

fresh_prefix "$scratch/prefix"
installed=$(unix_path 'C:\Program Files\Quintaro')
# Windows Installer puts a per-machine package's Start-menu entry among all
# users' programs; Wine's msiexec puts it among the user's own.
program_data=$(win_env ProgramData)
app_data=$(win_env APPDATA)
all_users_menu=$(unix_path "$program_data\\Microsoft\\Windows\\Start Menu\\Programs")
user_menu=$(unix_path "$app_data\\Microsoft\\Windows\\Start Menu\\Programs")
menus=("$all_users_menu/Quintaro.lnk" "$user_menu/Quintaro.lnk")
has_menu_entry() { [ -f "${menus[0]}" ] || [ -f "${menus[1]}" ]; }

msiexec() {
    local status=0
    wine msiexec "$@" >/dev/null 2>&1 || status=$?
    wineserver --wait
    return "$status"
}

# Runs msiexec with the command line $1 as typed at a Windows prompt, where
# INSTALLDIR="C:\Program Files\Quintaro\" is one argument: Wine would quote
# each argument of its own that holds a blank, and double the backslash
# before the closing quote. What Wine prints goes to the file
# $msi_trace names, where set.
batch=$(unix_path 'C:\quintaro-msiexec.cmd')
msi_trace=
# The Windows path of Unix path $1, through Wine's drive Z:, quoted.
z_path() { local path=${1//\//\\}; echo "\"Z:$path\""; }
typed_msiexec() {
    local status=0
    printf '@msiexec %s\r\n@exit /b %%errorlevel%%\r\n' "$1" >"$batch"
    wine cmd /c 'C:\quintaro-msiexec.cmd' >/dev/null 2>"${msi_trace:-/dev/null}" || status=$?
    wineserver --wait
    rm "$batch"
    return "$status"
}

# Installs package $1 with a full log, expecting the refusal, with the rest
# of the command line $2 as typed (typed_msiexec); the log is then in
# $log_text. Wine's msiexec logs no launch condition's message: a
# refusal by launch condition is a log that ends at LaunchConditions, with
# no file costed or installed.
log=$(unix_path 'C:\quintaro-msi.log')
refused_by_launch_condition() {
    local status=0
    rm -f "$log"
    typed_msiexec "/i $(z_path "$1") /qn /l*v C:\\quintaro-msi.log ${2:-}" || status=$?
    [ "$status" -eq "$REFUSED" ] || fail "msiexec /i of $(basename "$1") ended with $status, not $REFUSED (1603, refused)"
    log_text=$(tr -d '\r' <"$log")
    rm "$log"
    grep -q 'Action start .*: LaunchConditions\.' <<<"$log_text" || fail "the log shows no launch conditions"
    ! grep -q 'Action start .*: \(CostFinalize\|InstallFiles\)\.' <<<"$log_text" ||
        fail "the install went on past the launch conditions"
}

# The Windows version that the prefix reports (winecfg's names), in force
# for the next program at once.
windows_version() { wine winecfg -v "$1" >/dev/null 2>&1 || fail "winecfg -v $1 failed"; }

# The package is registered per machine (ALLUSERS=1): Wine's msiexec puts
# the Start-menu entry among the user's programs either way, but registers a
# per-user install under the user's key.
installed_per_machine() {
    reg_query 'HKLM\Software\Classes\Installer\Products' /s || fail "no product registered per machine"
    grep -q 'ProductName *REG_SZ *Quintaro$' <<<"$reg_listing" || fail "Quintaro is not registered per machine"
    ! reg_query 'HKCU\Software\Microsoft\Installer\Products' || fail "Quintaro is registered per user: $reg_listing"
}

# Reads the installed-programs entries named Quintaro into $entries, as
# "key|value name|data" lines; none where the Uninstall key is missing.
read_entries() {
    reg_query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s || true
    entries=$(awk '/^HKEY/ { key = $0; next }
             NF >= 3 { name = $1; data = $0; sub(/^ *[^ ]+ +REG_[A-Z_]+ */, "", data); print key "|" name "|" data }' <<<"$reg_listing" |
        awk -F'|' '{ line[NR] = $0; keyof[NR] = $1 } $2 == "DisplayName" && $3 == "Quintaro" { ours[$1] = 1 }
                   END { for (i = 1; i <= NR; i++) if (keyof[i] in ours) print line[i] }')
}
entry_value() { awk -F'|' -v name="$1" '$2 == name { print $3 }' <<<"$entries"; }
entry_count() { awk -F'|' '$2 == "DisplayName"' <<<"$entries" | wc -l; }

expect_installed() {
    local want=$1 shipped=$2
    diff <(cd "$shipped" && find . -type f | LC_ALL=C sort) <(cd "$installed" && find . -type f | LC_ALL=C sort) ||
        fail "Program Files does not hold exactly what version $want ships"
    has_menu_entry || fail "no Start-menu entry"
    read_entries
    [ "$(entry_count)" -eq 1 ] || fail "$(entry_count) installed-programs entries, not 1"
    [ "$(entry_value DisplayVersion)" = "$want" ] || fail "the entry names version $(entry_value DisplayVersion)"
    [ "$(entry_value Publisher)" = Quintaro ] || fail "the entry names publisher $(entry_value Publisher)"
}

# The entry's icon: Windows Installer shows the package's ARPPRODUCTICON
# (Wine's msiexec writes no DisplayIcon from it).
# Tables read whole before they are searched: grep -q stops reading at the
# first match, and a writer still writing then dies of SIGPIPE, which
# pipefail would count as a failed check.
properties=$(msiinfo export "$msi" Property)
# msiinfo writes a table's binary streams out where it runs (Icon/).
icons=$(cd "$scratch" && msiinfo export "$msi" Icon)
grep -q $'^ARPPRODUCTICON\tquintaro.ico' <<<"$properties" || fail "the package names no icon for its entry"
grep -q '^quintaro.ico' <<<"$icons" || fail "the package holds no icon"
grep -q $'^ALLUSERS\t1' <<<"$properties" || fail "the package is not per machine (ALLUSERS)"
# The program's folder is locked to the administrators (Wine keeps no
# Windows permissions, so this is read from the tables): SYSTEM and the
# administrators full control, users read and run, nothing inherited.
locks=$(msiinfo export "$msi" MsiLockPermissionsEx | tr -d '\r')
folders=$(msiinfo export "$msi" CreateFolder | tr -d '\r')
grep -q $'^InstallFolder\tINSTALLDIR\tCreateFolder\tD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)\t*$' <<<"$locks" ||
    fail "the install folder's permissions are not locked: $locks"
grep -q $'^INSTALLDIR\tInstallFolder$' <<<"$folders" || fail "the install folder has no CreateFolder entry for its permissions"

echo "== Windows 8.1: refused"
windows_version win81
refused_by_launch_condition "$msi"
grep -q 'WINDOWSBUILDNUMBER = 9600$' <<<"$log_text" || fail "the package did not read Windows 8.1's build number"
[ ! -e "$installed" ] || fail "the refused package installed files"
windows_version win10
before=$(prefix_snapshot)

echo "== INSTALLDIR outside Program Files: refused"
# A folder that a user made before IT installs, with a stand-in for a DLL
# that Qt6Core.dll imports (tests/windows/planted-dll.c, which leaves a mark
# when it loads), and Wine told to take it from a program's folder before
# its own, as Windows does.
user_folder=$scratch/d/Programas/Quintaro
mkdir -p "$user_folder"
ln -s "$scratch/d" "$WINEPREFIX/dosdevices/d:"
x86_64-w64-mingw32-gcc -shared -O2 -o "$user_folder/version.dll" "$root/tests/windows/planted-dll.c"
# Which condition refused it: Wine's msiexec logs no launch condition's
# message, but traces each condition it evaluates. Its message is in the
# package (Windows Installer writes it to the log).
conditions=$(msiinfo export "$msi" LaunchCondition | tr -d '\r')
grep -q $'^Installed OR NOT INSTALLDIR OR .*\tINSTALLDIR=\\[INSTALLDIR\\] .*\\[ProgramFiles64Folder\\]' <<<"$conditions" ||
    fail "no launch condition on INSTALLDIR naming the folder and Program Files: $conditions"
mapfile -t folders <<'FOLDERS'
D:\Programas\Quintaro\
C:\Program Files Quintaro\
C:\Program Files\..\Quintaro\
c:\program files\
C:\Program Files
FOLDERS
for folder in "${folders[@]}"; do
    msi_trace=$scratch/msi-trace WINEDEBUG=+msi WINEDLLOVERRIDES="$WINEDLLOVERRIDES;version=n,b" \
        refused_by_launch_condition "$msi" "INSTALLDIR=\"$folder\""
    grep -aq '^[0-9a-f]*:trace:msi:MSI_EvaluateConditionW 0 <- L"Installed OR NOT INSTALLDIR OR ' "$scratch/msi-trace" ||
        fail "INSTALLDIR=$folder was not refused by the folder's launch condition"
    echo "INSTALLDIR=$folder: refused"
done
rm "$scratch/msi-trace"
[ "$(ls -A "$user_folder")" = version.dll ] || fail "the refused installs left in the user's folder: $(ls -A "$user_folder")"

echo "== older package"
# INSTALLDIR in other letters' case, Program Files' own folder: taken.
typed_msiexec "/i $(z_path "$scratch/old.msi") /qn "'INSTALLDIR="c:\PROGRAM FILES\Quintaro\"' ||
    fail "msiexec /i of the older package ended with $?"
expect_installed 0.9.0 "$old_stage"

echo "== this package over it"
msiexec /i "$msi" /qn || fail "msiexec /i ended with $?"
expect_installed "$version" "$stage"
installed_per_machine

echo "== the program starts from Program Files"
wine "$installed/quintaro.exe" >/dev/null 2>&1 &
program=$!
wait_for 120 has_window || fail "no Quintaro window"
close_program "$program" || fail "Quintaro ended with exit code $?"
wineserver --wait

echo "== repair"
# What msiexec /fa sets (Wine's msiexec does not take /f): every file of the
# package written again, whatever is there.
rm "$installed/Qt6Gui.dll"
echo "changed" >"$installed/translations/qtbase_pt_BR.qm"
msiexec /i "$msi" /qn REINSTALL=ALL REINSTALLMODE=a || fail "the repair ended with $?"
diff -r "$stage" "$installed" || fail "the repair did not restore what the package installs"

echo "== the older package is refused"
# As a downgrade, not merely any failure: msiexec not starting at all is no
# refusal, nor is another launch condition.
refused_by_launch_condition "$scratch/old.msi"
grep -q '^Property(S): WIX_DOWNGRADE_DETECTED = {' <<<"$log_text" || fail "the log shows no newer version found"
expect_installed "$version" "$stage"

echo "== uninstall"
msiexec /x "$msi" /qn || fail "msiexec /x ended with $?"
[ ! -e "$installed" ] || fail "the uninstall left $installed"
! has_menu_entry || fail "the uninstall left the Start-menu entry"
read_entries
[ "$(entry_count)" -eq 0 ] || fail "the uninstall left an installed-programs entry: $entries"
! reg_query 'HKLM\Software\Quintaro' || fail "the uninstall left HKLM\Software\Quintaro"
diff <(echo "$before") <(prefix_snapshot) || fail "the uninstall left the prefix otherwise than it was"

echo "MSI passed under Wine"
