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
#   - into a folder chosen beforehand, silently and through the folder
#     page's check: an empty one is taken, one holding a file or only a
#     subfolder is refused, with nothing changed; so is one outside the
#     user's profile, and a trap (a planted uninstaller beside a file named
#     as the program) is refused without its program being run;
#   - a newer version installed is refused unless /DOWNGRADE asks;
#   - while Quintaro runs, install and uninstall refuse, with nothing
#     changed, and succeed once it is closed;
#   - while another program holds a DLL open, the uninstaller fails and
#     keeps its entry, and so does an install over it; once released, both
#     go through.
# What IT and deployment tools meet is in installer-deploy-test.sh.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 <stage> <version> <setup.exe>" >&2; exit 2; }
root=$(dirname "$(realpath "$0")")/../..
. "$root/scripts/lib/common.sh"
stage=$(realpath "$1")
version=$2
setup=$(realpath "$3")

. "$root/tests/windows/installer-lib.sh"
# A release before this one.
old_setup "$root/tests/windows/installer-1.0.0.nsi" "$scratch/old-setup.exe"

echo "== install, uninstall"
new_prefix plain
before=$(prefix_snapshot)
expect_status 0 run "$setup" /S
expect_installed "$default_dir"
expect_status 0 run "$default_dir/desinstalar.exe" /S
wait_for 30 test ! -e "$default_dir" || fail "the uninstaller left $default_dir"
expect_nothing_left
diff <(echo "$before") <(prefix_snapshot) || fail "the uninstall left the prefix otherwise than it was"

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
other=$(unix_path "$profile\\Quintaro")
expect_status 0 run "$setup" /S "/D=$profile\\Quintaro"
expect_installed "$other"
[ ! -e "$default_dir" ] || fail "the first install in $default_dir was left behind"
expect_status 0 uninstall "$other"
expect_entries 0

# A message box over the installer's window bears its title too.
message_box_shown() { [ "$(installer_windows)" -ge 2 ]; }
message_box_gone() { [ "$(installer_windows)" -lt 2 ]; }

# Makes folder $2 as case $1 has it: empty, holding only a subfolder, or
# holding one file (named as one the install would write).
make_folder() {
    mkdir -p "$2"
    case $1 in
        empty) ;;
        subfolder) mkdir "$2/Nova pasta" ;;
        file) echo "do usuário" >"$2/Qt6Core.dll" ;;
        *) fail "no folder case $1" ;;
    esac
}

# The folder page takes keys once its folder field has the keyboard focus,
# which shows as the field's text selected, in Wine's highlight colour. The
# pointer is put inside the window first: with no window manager, X gives
# the keys to the window under it.
readonly HIGHLIGHT='#3096FA'
page_takes_keys() {
    local window colours
    window=$(xdotool search --onlyvisible --name '^Instalação do Quintaro' 2>/dev/null | sed -n 1p)
    [ -n "$window" ] && xdotool mousemove --window "$window" 250 150 || return 1
    # The field's row, read whole before grep (pipefail and SIGPIPE).
    colours=$(import -window "$window" -crop 310x16+40+197 -depth 8 -format %c histogram:info: 2>/dev/null) || return 1
    grep -qi "$HIGHLIGHT" <<<"$colours"
}

# Runs the installer with its pages, starting at folder $1 (a Windows path),
# and, once the folder page takes keys, presses Enter (Instalar) once: the
# page's check answers with a message box refusing the folder, or the
# install under way. Returns 0 for the box, 1 for an install.
folder_page_answer() {
    page_dir=$(unix_path "$1")
    wine "$setup" "/D=$1" >/dev/null 2>&1 &
    installer=$!
    wait_for 60 installer_shown || fail "no installer window"
    wait_for 60 page_takes_keys || fail "the folder page for $1 never had the keyboard focus"
    xdotool key Return
    wait_for 60 page_answered || fail "the folder page gave no answer for $1 to Enter"
    if installing; then return 1; fi
    return 0
}
installing() { [ -e "$page_dir/$UNINSTALLER" ] || installer_gone; }
page_answered() { message_box_shown || installing; }

# The folder page refuses folder $1: its box, and nothing changed. Enter
# closes the box, Cancelar the installer (at its place in the 497 x 333 window).
dialog_refuses() {
    local before window status=0
    before=$(snapshot)
    folder_page_answer "$1" || fail "the folder page took $1"
    xdotool key Return
    wait_for 20 message_box_gone || fail "the message box did not close"
    window=$(xdotool search --onlyvisible --name '^Instalação do Quintaro' | sed -n 1p)
    xdotool mousemove --window "$window" 446 312 click 1
    wait_for 30 installer_gone || fail "Cancelar did not close the installer"
    wait "$installer" || status=$?
    [ "$status" -eq "$CANCELLED" ] || fail "the cancelled installer ended with $status, not $CANCELLED"
    diff <(echo "$before") <(snapshot) || fail "the refused folder $1 changed files"
}

# Enter, then up to 5 s for the installer to close.
enter_ends_installer() { xdotool key Return; wait_for 5 installer_gone; }

# The folder page takes folder $1: Enter goes on through the install to the
# finish page, whose Concluir (Executar o Quintaro ticked) closes the
# installer and starts Quintaro from the folder.
dialog_takes() {
    local status=0
    ! folder_page_answer "$1" || fail "the folder page refused $1"
    wait_for 120 enter_ends_installer || fail "the installer did not get to its end"
    wait "$installer" || status=$?
    [ "$status" -eq 0 ] || fail "the installer ended with $status"
    wait_for 120 has_window || fail "Concluir started no Quintaro"
    wine taskkill /im quintaro.exe >/dev/null 2>&1 || fail "taskkill could not reach the window"
    wineserver --wait
    expect_installed "$(unix_path "$1")"
}

# A trap in folder $1: a planted uninstaller, and a file bearing the
# program's name. The installer must neither take the folder nor run it.
make_trap() {
    mkdir -p "$1"
    cp "$probe" "$1/$UNINSTALLER"
    echo "não é um programa" >"$1/quintaro.exe"
}

echo "== into a folder chosen beforehand"
new_prefix folders
expect_status 0 run "$setup" /S
# Outside the profile: under C:\ any user may write. Windows folder, what
# it holds, what a silent install into it ends with.
for folder_case in "C:\Pasta-vazia empty $OUTSIDE_PROFILE" \
    "C:\Trap trap $OUTSIDE_PROFILE" "$profile\Trap trap $FOLDER_TAKEN" \
    "$profile\..\Quintaro missing $OUTSIDE_PROFILE"; do
    read -r folder kind want <<<"$folder_case"
    echo "-- $folder ($kind)"
    case $kind in
        empty) mkdir -p "$(unix_path "$folder")" ;;
        trap) make_trap "$(unix_path "$folder")" ;;
    esac
    before=$(snapshot)
    expect_status "$want" run "$setup" /S "/D=$folder"
    [ "$kind" != trap ] || [ ! -e "$(unix_path "$folder")/ran.txt" ] ||
        fail "the installer ran the uninstaller planted in $folder"
    diff <(echo "$before") <(snapshot) || fail "the refused install into $folder changed files"
    expect_installed "$default_dir"
done
# case, what a silent install into it ends with
for folder_case in "file $FOLDER_TAKEN" "subfolder $FOLDER_TAKEN" "empty 0"; do
    read -r kind want <<<"$folder_case"
    echo "-- $kind, silent"
    folder=$profile'\Pasta-'$kind
    make_folder "$kind" "$(unix_path "$folder")"
    before=$(snapshot)
    expect_status "$want" run "$setup" /S "/D=$folder"
    if [ "$want" -eq 0 ]; then
        expect_installed "$(unix_path "$folder")"
        [ ! -e "$default_dir" ] || fail "the install in $default_dir was left behind"
    else
        diff <(echo "$before") <(snapshot) || fail "the refused install into $folder changed files"
        expect_installed "$default_dir"
    fi
    echo "-- $kind, through the folder page"
    folder=$profile'\Janela-'$kind
    make_folder "$kind" "$(unix_path "$folder")"
    if [ "$want" -eq 0 ]; then
        dialog_takes "$folder"
    else
        dialog_refuses "$folder"
    fi
done
expect_status 0 uninstall "$(unix_path "$folder")"
expect_entries 0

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
close_program "$program" || fail "Quintaro ended with exit code $?"
wineserver --wait
expect_status 0 run "$setup" /S
expect_installed "$default_dir"

echo "== a newer version installed"
before=$(snapshot)
run reg add "$key" /v DisplayVersion /d 9.0.0 /f || fail "reg add did not run"
expect_status "$NEWER_INSTALLED" run "$setup" /S
reg_value "$key" DisplayVersion
[ "$reg_data" = 9.0.0 ] || fail "the refused install changed the entry's version to $reg_data"
diff <(echo "$before") <(snapshot) || fail "the refused install over a newer version changed files"
expect_status 0 run "$setup" /S /DOWNGRADE
expect_installed "$default_dir"

echo "== a DLL held open by another program"
echo "-- the uninstaller"
hold_file 'styles\qwindowsvistastyle.dll'
expect_status "$FILES_LEFT" run "$default_dir/desinstalar.exe" /S "_?=$(winepath -w "$default_dir")"
expect_entries 1
[ -f "$default_dir/$UNINSTALLER" ] || fail "the failed uninstall removed its uninstaller"
release_file
expect_status 0 uninstall "$default_dir"
expect_nothing_left
echo "-- an install over the install"
expect_status 0 run "$setup" /S
hold_file Qt6Gui.dll
expect_status "$OLD_INSTALL" run "$setup" /S
expect_entries 1
[ -f "$default_dir/$UNINSTALLER" ] || fail "the failed install left no uninstaller"
release_file
expect_status 0 run "$setup" /S
expect_installed "$default_dir"
expect_status 0 run "$default_dir/desinstalar.exe" /S
wait_for 30 test ! -e "$default_dir" || fail "the uninstaller left $default_dir"
expect_nothing_left

echo "Installer passed under Wine"
