#!/usr/bin/env bash
# The NSIS installer under Wine as IT and deployment tools meet it; run by
# ctest -L wine in build-windows/ beside installer-test.sh:
#   tests/windows/installer-deploy-test.sh <stage folder> <version> <setup.exe>
# Each case starts from a fresh Wine prefix:
#   - an install that an earlier release made outside the profile (release
#     1.0.0's setup, and the one before the profile rule), its uninstaller
#     replaced by another program: under /S /D=<the default folder> and
#     under /S alone nothing there runs, the folder stays as it was, and the
#     entry and the Start-menu entry are the new install's;
#   - the entry's own uninstall commands, read from the registry and run as
#     written, end with the uninstall's code: while Quintaro runs (the
#     interactive one waits for its answer), while a DLL is held, and done;
#     the setup then takes the folder they leave (the uninstaller, and a
#     desktop.ini), but not one holding another program of that name;
#   - a folder whose name leaves no room for the longest file is refused,
#     nothing written; the longest that leaves room is taken;
#   - a /D= that the setup would not read as written (quoted, not last, in
#     lower case, relative) is refused, nothing changed;
#   - the profile named through its 8.3 alias, and a path with ".." inside
#     it, are taken under their canonical names;
#   - two setups at once: the second waits for the first (a few rounds,
#     since it is about timing); one that waits in vain ends with 1618,
#     nothing changed;
#   - a roaming profile's entry on a machine without its files: /S installs
#     them again.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 <stage> <version> <setup.exe>" >&2; exit 2; }
root=$(dirname "$(realpath "$0")")/../..
. "$root/scripts/lib/common.sh"
stage=$(realpath "$1")
version=$2
setup=$(realpath "$3")

. "$root/tests/windows/installer-lib.sh"
setup_windows=$(winepath -w "$setup" 2>/dev/null)

# The folder's files, with sizes and times, to tell that it was not touched.
folder_state() { (cd "$1" && find . -printf '%p %s %T@\n' | LC_ALL=C sort); }

echo "== an install outside the profile, by an earlier release"
old_setup "$root/tests/windows/installer-1.0.0.nsi" "$scratch/setup-1.0.0.exe"
old_setup "$root/tests/windows/installer-before-profile-rule.nsi" "$scratch/setup-before-profile-rule.exe"
# The release whose setup made it, and how the new setup is run.
for takeover_case in "1.0.0 default-folder" "before-profile-rule no-folder"; do
    read -r release form <<<"$takeover_case"
    echo "-- made by $release's setup; then /S, $form"
    new_prefix "outside-$release"
    expect_status 0 run "$scratch/setup-$release.exe" /S '/D=C:\Apps\Quintaro'
    outside=$(unix_path 'C:\Apps\Quintaro')
    [ -f "$outside/antigo/velho.txt" ] || fail "$release's setup did not install into C:\\Apps\\Quintaro"
    # Any user of the machine may write there.
    cp "$probe" "$outside/$UNINSTALLER"
    before=$(folder_state "$outside")
    if [ "$form" = default-folder ]; then
        expect_status 0 run "$setup" /S "/D=$default_windows_dir"
    else
        expect_status 0 run "$setup" /S
    fi
    [ ! -e "$outside/ran.txt" ] || fail "the setup ran the program planted in C:\\Apps\\Quintaro"
    diff <(echo "$before") <(folder_state "$outside") || fail "the setup changed C:\\Apps\\Quintaro"
    expect_installed "$default_dir"
done

echo "== the entry's own uninstall commands"
new_prefix entry
expect_status 0 run "$setup" /S
reg_value "$key" QuietUninstallString
quiet=$reg_data
reg_value "$key" UninstallString
interactive=$reg_data
echo "-- while Quintaro runs"
wine "$default_dir/quintaro.exe" >/dev/null 2>&1 &
program=$!
wait_for 120 has_window || fail "no Quintaro window"
before=$(snapshot)
expect_line_status "$RUNNING" "$quiet"
# Interactively the uninstaller asks for Quintaro to be closed; the command
# ends with its answer (the box closed: cancelled).
uninstaller_asks() { xdotool search --onlyvisible --name '^Desinstalação do Quintaro' >/dev/null 2>&1; }
wine "$scratch/run-command.exe" "$interactive" >"$scratch/interactive-status" 2>/dev/null &
asker=$!
wait_for 60 uninstaller_asks || fail "the entry's UninstallString asked nothing while Quintaro ran"
wine taskkill /im "$UNINSTALLER" >/dev/null 2>&1 || fail "taskkill found no $UNINSTALLER running"
wait "$asker" || fail "run-command could not start the entry's UninstallString"
status=$(tr -d '\r' <"$scratch/interactive-status")
[ "$status" = "$CANCELLED" ] || fail "the entry's UninstallString ended with $status, not $CANCELLED, while its uninstaller asked"
diff <(echo "$before") <(snapshot) || fail "the entry's commands changed files while Quintaro ran"
expect_installed "$default_dir"
close_program "$program" || fail "Quintaro ended with exit code $?"
wineserver --wait
echo "-- while a DLL is held"
hold_file Qt6Gui.dll
expect_line_status "$FILES_LEFT" "$quiet"
expect_entries 1
release_file
echo "-- done"
expect_line_status 0 "$quiet"
expect_entries 0
[ ! -e "$menu" ] || fail "the uninstall left the Start-menu entry"
# Run in place, the uninstaller cannot remove itself.
[ "$(ls -A "$default_dir")" = "$UNINSTALLER" ] || fail "the uninstall left in $default_dir: $(ls -A "$default_dir")"

echo "== into the folder the uninstall left"
# Explorer's, when the folder was looked at.
: >"$default_dir/desktop.ini"
expect_status 0 run "$setup" /S
expect_installed "$default_dir"
echo "-- but for another program named as the uninstaller"
expect_line_status 0 "$quiet"
cp "$probe" "$default_dir/$UNINSTALLER"
before=$(snapshot)
expect_status "$FOLDER_TAKEN" run "$setup" /S
[ ! -e "$default_dir/ran.txt" ] || fail "the setup ran the program planted in $default_dir"
diff <(echo "$before") <(snapshot) || fail "the refused install changed files"

echo "== a folder's name too long for the files"
new_prefix long
# Windows opens a file whose full name is at most 259 characters long. The
# longest name under the install's folder:
longest=$( (cd "$stage" && find . -type f && echo "./$UNINSTALLER") | awk '{ n = length($0) - 2; if (n > m) m = n } END { print m }')
fits=$((259 - 1 - longest))
# A folder of the profile whose name is $1 characters long.
folder_of_length() {
    local base="$profile\\" tail='\Quintaro' padding
    padding=$(printf "%$(($1 - ${#base} - ${#tail}))s" '' | tr ' ' a)
    echo "$base$padding$tail"
}
# Its length, what a silent install into it ends with.
for long_case in "253 $NAME_TOO_LONG" "$((fits + 1)) $NAME_TOO_LONG" "$fits 0"; do
    read -r length want <<<"$long_case"
    folder=$(folder_of_length "$length")
    echo "-- $length characters ($((length + 1 + longest)) for the longest file)"
    before=$(snapshot)
    expect_status "$want" run "$setup" /S "/D=$folder"
    if [ "$want" -eq 0 ]; then
        expect_installed "$(unix_path "$folder")"
    else
        diff <(echo "$before") <(snapshot) || fail "the refused install into a folder of $length characters changed files"
        expect_entries 0
    fi
done

echo "== a /D= the setup would not read as written"
new_prefix argument
expect_status 0 run "$setup" /S
folder="$profile\\Meus Programas\\Quintaro"
before=$(snapshot)
# What follows the setup's name, as PowerShell and most tools quote an
# argument with a blank, as a script might add a switch, in lower case, and
# relative.
for line in "/S \"/D=$folder\"" "/S /D=\"$folder\"" "/S /D=$folder /DOWNGRADE" "/S /d=$folder" "/S /D=Quintaro"; do
    echo "-- $line"
    expect_line_status "$FOLDER_ARGUMENT" "\"$setup_windows\" $line"
    diff <(echo "$before") <(snapshot) || fail "the refused line $line changed files"
done
expect_installed "$default_dir"
echo "-- /S /D=$folder, as documented"
expect_line_status 0 "\"$setup_windows\" /S /D=$folder"
expect_installed "$(unix_path "$folder")"

echo "== the profile through its 8.3 alias, and \"..\" inside it"
# A profile with a blank in its name has an alias (Wine makes it as Windows
# does for %TEMP%).
user_before=${USER-}
export USER='Joao da Silva'
new_prefix canonical
alias=$(wine "$scratch/short-path.exe" "$profile" 2>/dev/null) || fail "no 8.3 alias of $profile"
[ "$alias" != "$profile" ] || fail "$profile has no 8.3 alias of its own"
# As given, and its canonical name.
for folder_case in "$alias\\Apps\\Quintaro|$profile\\Apps\\Quintaro" "$profile\\Apps\\..\\Outra|$profile\\Outra"; do
    IFS='|' read -r given canonical <<<"$folder_case"
    echo "-- $given"
    # Unquoted, blanks and all: Wine would quote an argument with a blank.
    expect_line_status 0 "\"$setup_windows\" /S /D=$given"
    expect_installed "$(unix_path "$canonical")"
    reg_value "$key" InstallLocation
    [ "$reg_data" = "$canonical" ] || fail "the entry names $reg_data, not $canonical"
done
if [ -n "$user_before" ]; then export USER=$user_before; else unset USER; fi

echo "== two setups at once"
new_prefix concurrent
for round in 1 2 3; do
    echo "-- round $round"
    wine "$scratch/run-command.exe" "\"$setup_windows\" /S" >"$scratch/first" 2>/dev/null &
    first=$!
    wine "$scratch/run-command.exe" "\"$setup_windows\" /S" >"$scratch/second" 2>/dev/null &
    second=$!
    wait "$first" || fail "run-command could not start the first setup"
    wait "$second" || fail "run-command could not start the second setup"
    statuses="$(tr -d '\r' <"$scratch/first") $(tr -d '\r' <"$scratch/second")"
    echo "exit codes: $statuses"
    # One after the other, or the second tired of waiting.
    case $statuses in
        "0 0" | "0 $ANOTHER_SETUP" | "$ANOTHER_SETUP 0") ;;
        *) fail "two setups at once ended with $statuses" ;;
    esac
    expect_installed "$default_dir"
done
echo "-- while another setup shows its pages"
wine "$setup" >/dev/null 2>&1 &
shown=$!
wait_for 60 installer_shown || fail "no installer window"
before=$(snapshot)
expect_line_status "$ANOTHER_SETUP" "\"$setup_windows\" /S"
diff <(echo "$before") <(snapshot) || fail "the setup that waited in vain changed files"
wine taskkill /im "$(basename "$setup")" >/dev/null 2>&1 || fail "taskkill could not reach the installer's window"
status=0
wait "$shown" || status=$?
[ "$status" -eq "$CANCELLED" ] || fail "the installer closed on its page ended with $status, not $CANCELLED"
expect_installed "$default_dir"

echo "== a roaming profile's entry without its files"
new_prefix roaming
expect_status 0 run "$setup" /S
rm -rf "$default_dir"
expect_status 0 run "$setup" /S
expect_installed "$default_dir"

echo "Installer as deployed passed under Wine"
