# shellcheck shell=bash
# Shared by the scripts that run the Windows build under Wine on Xvfb; source
# it. Wine stays quiet, 64-bit, and without Mono or Gecko, which it would
# offer to download.
export WINEDEBUG=-all
export WINEARCH=win64
export WINEDLLOVERRIDES="mscoree=;mshtml="

# Makes a new, empty Wine prefix at $1 and uses it from then on.
fresh_prefix() {
    export WINEPREFIX=$1
    wineboot --init >/dev/null 2>&1
    wineserver --wait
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

# The program's main window (the confirmation box bears the same title).
# sed reads to the end: head would leave xdotool to die of SIGPIPE when it
# lists two, which pipefail turns into a failed assignment.
window_of() { xdotool search --onlyvisible --name '^Quintaro$' 2>/dev/null | sed -n 1p; }
has_window() { [ -n "$(window_of)" ]; }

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
