# shellcheck shell=bash
# What the project's scripts share; source it.

# Ends the script, saying what failed.
fail() { echo "FAILED: $*" >&2; exit 1; }

# Runs a command as root: as it is for root, through sudo for anyone else.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# Packages bear the time of the commit checked out in $1 (SOURCE_DATE_EPOCH),
# unless the caller has set one.
export_commit_time() {
    if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
        SOURCE_DATE_EPOCH=$(git -C "$1" log -1 --format=%ct)
    fi
    export SOURCE_DATE_EPOCH
}
