# shellcheck shell=bash
# Shared by the scripts that run the Windows build under Wine on Xvfb; source
# it. Wine stays quiet, 64-bit, and without Mono or Gecko, which it would
# offer to download, and without its menu builder, which would copy every
# Start-menu entry made in a prefix to the Unix desktop's menus.
quintaro_lib=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=scripts/lib/common.sh
. "$quintaro_lib/common.sh"
export WINEDEBUG=-all
export WINEARCH=win64
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"

# Runs script $3 again, with the rest of the arguments as its own, on an Xvfb
# display of its own with screen $1 (WxHxdepth), once Wine, Xvfb, the X tools
# and the packages named in $2 are installed. Returns at once when already
# there.
under_xvfb() {
    [ -z "${QUINTARO_UNDER_XVFB:-}" ] || return 0
    local screen=$1 extra=$2 script=$3
    shift 3
    EXTRA_PACKAGES="wine64 wine fonts-wine xvfb xauth xdotool x11-utils $extra" "$quintaro_lib/../setup.sh" >&2
    QUINTARO_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 $screen" bash "$script" "$@"
}

# At exit, the Wine servers of every prefix made by fresh_prefix are ended
# (a program still running keeps its server, and itself, alive), then the
# scratch folder $1 is removed.
wine_prefixes=()
end_wine_at_exit() {
    # shellcheck disable=SC2064 # the folder's name, fixed now
    trap "end_wine_and_remove $(printf '%q' "$1")" EXIT
}
end_wine_and_remove() {
    local prefix
    for prefix in "${wine_prefixes[@]}"; do
        WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    done
    rm -rf "$1"
}

# Makes a new, empty Wine prefix at $1 and uses it from then on.
# Now and then under Wine the prefix's first start fails: what that attempt
# left (its server, its half-made folder) is removed and the prefix made
# again; after three attempts this fails, with what each attempt printed.
fresh_prefix() {
    local attempt status log causes=
    export WINEPREFIX=$1
    wine_prefixes+=("$1")
    log=$(mktemp)
    for attempt in 1 2 3; do
        if [ -e "$1" ]; then
            wineserver --kill >/dev/null 2>&1 || true
            wineserver --wait >/dev/null 2>&1 || true
            rm -rf "$1"
        fi
        status=0
        # Wine's own errors shown, for the failure message; wineserver --wait
        # lets every process of the start end (the registry is then saved).
        { WINEDEBUG=err+all wineboot --init && wineserver --wait; } >"$log" 2>&1 || status=$?
        if [ "$status" -eq 0 ] && [ -f "$1/system.reg" ]; then
            rm -f "$log"
            return 0
        fi
        causes+=$'\n'"-- attempt $attempt: exit code $status$([ -f "$1/system.reg" ] || echo ', no registry'), printed:"$'\n'$(tail -n 20 "$log")
    done
    rm -f "$log"
    echo "FAILED: no Wine prefix in $1 after $attempt tries:$causes" >&2
    return 1
}

# Tells Wine, in the prefix in use, that no window manager runs, as on
# Xvfb: Wine otherwise waits some 2 s for a manager's answer at every window
# that closes. Its windows are then plain X windows, their frames drawn by
# Wine. Written into the user's registry file, so the prefix's server must
# be down (as fresh_prefix leaves it).
no_window_manager() {
    printf '\n[Software\\\\Wine\\\\X11 Driver]\n"Managed"="N"\n' >>"$WINEPREFIX/user.reg"
}

# Everything in the prefix in use that a package could leave behind: every
# file and folder under drive C: but Wine's own and the temporary folders
# (files with their sizes), and every registry value, with its key (a key
# left empty holds nothing). Left out: what Wine rewrites by itself as a
# display comes and goes (its devices' keys, the display driver's date),
# and the deletions Windows does at the next restart (an uninstaller run
# from its temporary copy has that copy deleted so). Waits for the
# prefix's server to end (which saves the registry), so no program may be
# running.
prefix_snapshot() {
    wineserver --wait
    (
        cd "$WINEPREFIX" || exit
        find drive_c ! -path 'drive_c/windows/*' ! -path 'drive_c/users/*/Temp' ! -path 'drive_c/users/*/Temp/*' \
            \( -type f -printf '%p %s\n' -o -printf '%p/\n' \) | LC_ALL=C sort
        awk '/^\[/ { key = $0; sub(/\] [0-9]+$/, "]", key); next }
             key ~ /^\[System\\\\CurrentControlSet\\\\(Control\\\\Class|Enum)\\\\/ { next }
             NF && !/^#/ && !/^"(DriverDateData|PendingFileRenameOperations)"=/ { print FILENAME ": " key " " $0 }' \
            system.reg user.reg userdef.reg
    )
}

# Polls `command...` every 0.1 s until it succeeds; fails after $1 seconds.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# The Unix path of Windows path $1, resolved. winepath, like any program
# under Wine, now and then fails to start: it is asked again before this
# fails, saying so. Assign it on a line of its own, where set -e sees a failure.
unix_path() {
    local path attempt
    for attempt in 1 2 3; do
        path=$(winepath -u "$1" 2>/dev/null) || path=
        if [ -n "$path" ]; then
            realpath -m "$path"
            return 0
        fi
    done
    echo "FAILED: no Unix path for $1 from winepath after $attempt tries" >&2
    return 1
}

# The value of Windows environment variable $1 in the prefix. Now and then
# under Wine a program fails to start: cmd is asked again before this fails.
# Assign it on a line of its own (dir=$(win_env APPDATA)), where set -e sees
# a failure.
win_env() {
    local value attempt
    for attempt in 1 2 3; do
        value=$(wine cmd /c "echo %$1%" 2>/dev/null | tr -d '\r') || true
        if [ -n "$value" ] && [ "$value" != "%$1%" ]; then
            echo "$value"
            return 0
        fi
    done
    echo "FAILED: no %$1% from cmd after $attempt tries (got \"$value\")" >&2
    return 1
}

# reg query KEY [options]: 0 with reg's listing (no CRs) in $reg_listing
# where the key (or the value asked for) is there, 1 where reg ran and says
# it is not. A query that did not run (under Wine one now and then fails to
# start, and then reg says nothing of its own) is asked again; after three
# the script fails, saying so. Call it as a command, not inside $( ): a
# failure there would end only the subshell, and look like "not there".
reg_listing=
reg_query() {
    local status attempt
    for attempt in 1 2 3; do
        status=0
        # reg's own messages in English, to be told apart from Wine's.
        reg_listing=$(LC_ALL=C.UTF-8 wine reg query "$@" 2>&1) || status=$?
        reg_listing=${reg_listing//$'\r'/}
        while [[ $reg_listing == *$'\n' ]]; do reg_listing=${reg_listing%$'\n'}; done
        [ "$status" -ne 0 ] || return 0
        if [ "$status" -eq 1 ] &&
            grep -qx 'reg: Unable to find the specified registry \(key\|value\)' <<<"$reg_listing"; then
            reg_listing=
            return 1
        fi
    done
    fail "reg query $* did not run (exit code $status, $attempt tries): ${reg_listing:-no output}"
}

# The data of value $2 of key $1 in $reg_data, empty where there is none.
# As reg_query, a command of its own.
reg_data=
# shellcheck disable=SC2034 # for the caller
reg_value() {
    reg_data=
    reg_query "$1" /v "$2" || return 0
    reg_data=$(sed -n "s/^ *$2 *REG_[A-Z_]* *//p" <<<"$reg_listing")
}

# The program's main window (the confirmation box bears the same title).
# sed reads to the end: head would leave xdotool to die of SIGPIPE when it
# lists two, which pipefail turns into a failed assignment.
window_of() { xdotool search --onlyvisible --name '^Quintaro$' 2>/dev/null | sed -n 1p; }
has_window() { [ -n "$(window_of)" ]; }

# Closes Windows program $2 (quintaro.exe unless named) as Windows asks a
# program to end, taskkill sending its windows WM_CLOSE, and waits for its
# wine process $1; returns the program's exit code.
close_program() {
    local pid=$1 image=${2:-quintaro.exe} status=0
    wine taskkill /im "$image" >/dev/null 2>&1 || fail "taskkill could not reach the window of $image"
    wait "$pid" || status=$?
    return "$status"
}

# What to look at when a program's window does not come: what Wine and the
# program printed (log file $1), the X windows there are and the Wine
# processes alive.
wine_diagnostics() {
    echo "---- what Wine printed:" >&2
    tail -n 80 "$1" >&2 || true
    echo "---- X windows:" >&2
    xwininfo -root -tree 2>&1 | grep -v 'has no name' | head -n 60 >&2 || true
    echo "---- Wine processes:" >&2
    ps -o pid,ppid,stat,etime,args -p "$(pgrep -d, -i -f 'wine|\.exe')" >&2 2>/dev/null || true
}
