#!/usr/bin/env bash
# The registry query of scripts/lib/wine.sh against a stand-in for wine that
# answers as Wine's reg does, so no Wine is needed: a key that is there, a key
# or value reg says is missing, and a query that does not run (Wine failing
# to start the program), once and for good. Then fresh_prefix against
# stand-ins for wineboot and wineserver: a start that fails leaves nothing
# for the next attempt, and three that fail say why. Run by
# scripts/windows-test.sh:
#   tests/windows/wine-lib-test.sh
set -euo pipefail
root=$(dirname "$(realpath "$0")")/../..
. "$root/scripts/lib/wine.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The stand-in plays, query after query, the answers listed in its script
# file, one a line: found, no-key, no-value or no-start.
mkdir "$scratch/bin"
cat >"$scratch/bin/wine" <<'STANDIN'
#!/usr/bin/env bash
answers=$QUINTARO_TEST_ANSWERS
answer=$(sed -n 1p "$answers")
sed -i 1d "$answers"
case $answer in
    found) printf '\r\nHKEY_CURRENT_USER\\Software\\Quintaro\r\n    DisplayVersion    REG_SZ    1.0.0\r\n\r\n'; exit 0 ;;
    no-key) printf 'reg: Unable to find the specified registry key\r\n'; exit 1 ;;
    no-value) printf 'reg: Unable to find the specified registry value\r\n'; exit 1 ;;
    no-start) echo "Application could not be started, or no application associated with the specified file."; exit 1 ;;
    *) echo "the stand-in has no answer left" >&2; exit 99 ;;
esac
STANDIN
chmod +x "$scratch/bin/wine"
export PATH=$scratch/bin:$PATH QUINTARO_TEST_ANSWERS=$scratch/answers

# Runs reg_query (or reg_value NAME) of HKCU\Software\Quintaro in a shell of
# its own, with the answers $1 (space-separated); prints its status, what it
# left and what it said.
query() {
    tr ' ' '\n' <<<"$1" >"$QUINTARO_TEST_ANSWERS"
    shift
    (
        status=0
        "$1" 'HKCU\Software\Quintaro' "${@:2}" || status=$?
        echo "status $status"
        echo "listing ${reg_listing//$'\n'/|}"
        echo "data ${reg_data:-}"
    ) 2>"$scratch/said" || echo "ended $?"
    cat "$scratch/said"
}

# answers, command, a line it must print
cases=(
    "found|reg_query|status 0"
    "found|reg_query|listing |HKEY_CURRENT_USER\\Software\\Quintaro|    DisplayVersion    REG_SZ    1.0.0"
    "no-key|reg_query|listing "
    "no-key|reg_query|status 1"
    "no-start found|reg_query|status 0"
    "no-start no-start no-key|reg_query|status 1"
    "no-start no-start no-start|reg_query|FAILED: reg query HKCU\\Software\\Quintaro did not run (exit code 1, 3 tries): Application could not be started, or no application associated with the specified file."
    "no-start no-start no-start|reg_query|ended 1"
    "found|reg_value DisplayVersion|data 1.0.0"
    "no-value|reg_value DisplayVersion|status 0"
    "no-start no-start no-start|reg_value DisplayVersion|ended 1"
)
for case in "${cases[@]}"; do
    IFS='|' read -r answers command want <<<"$case"
    want=${case#"$answers|$command|"}
    read -r -a words <<<"$command"
    got=$(query "$answers" "${words[@]}")
    grep -qxF -- "$want" <<<"$got" || fail "$command with answers \"$answers\": no line \"$want\" in:
$got"
done
# wineboot's stand-in plays the answers in its own script file: ok makes a
# prefix (its registry), fail leaves half a prefix and says why, no-registry
# ends with 0 and makes none. Each start notes whether it found anything
# left in the prefix's folder.
cat >"$scratch/bin/wineboot" <<'STANDIN'
#!/usr/bin/env bash
answer=$(sed -n 1p "$QUINTARO_TEST_BOOTS")
sed -i 1d "$QUINTARO_TEST_BOOTS"
if [ -n "$(ls -A "$WINEPREFIX" 2>/dev/null)" ]; then echo leftovers; else echo clean; fi >>"$QUINTARO_TEST_FOUND"
mkdir -p "$WINEPREFIX/drive_c"
case $answer in
    ok) : >"$WINEPREFIX/system.reg"; exit 0 ;;
    fail) : >"$WINEPREFIX/drive_c/half"; echo "err:module:load_dll kernel32.dll not found, attempt $(wc -l <"$QUINTARO_TEST_FOUND")" >&2; exit 1 ;;
    no-registry) exit 0 ;;
    *) echo "the stand-in has no answer left" >&2; exit 99 ;;
esac
STANDIN
printf '#!/bin/sh\nexit 0\n' >"$scratch/bin/wineserver"
chmod +x "$scratch/bin/wineboot" "$scratch/bin/wineserver"
export QUINTARO_TEST_BOOTS=$scratch/boots QUINTARO_TEST_FOUND=$scratch/found

# answers, what was there before ("old": a prefix left by an earlier run),
# fresh_prefix's status, what each start found, a line it must print
# (none where empty)
prefix_cases=(
    "ok||0|clean|"
    "ok|old|0|clean|"
    "fail ok||0|clean clean|"
    "fail no-registry ok|old|0|clean clean clean|"
    "fail fail fail||1|clean clean clean|-- attempt 2: exit code 1, no registry, printed:"
    "fail fail fail||1|clean clean clean|err:module:load_dll kernel32.dll not found, attempt 3"
    "no-registry no-registry no-registry||1|clean clean clean|-- attempt 1: exit code 0, no registry, printed:"
)
for case in "${prefix_cases[@]}"; do
    IFS='|' read -r answers before want_status want_found want_line <<<"$case"
    tr ' ' '\n' <<<"$answers" >"$QUINTARO_TEST_BOOTS"
    : >"$QUINTARO_TEST_FOUND"
    prefix=$scratch/prefix
    rm -rf "$prefix"
    if [ "$before" = old ]; then mkdir -p "$prefix/drive_c" && : >"$prefix/drive_c/old"; fi
    status=0
    (fresh_prefix "$prefix") 2>"$scratch/said" || status=$?
    found=$(paste -sd' ' "$QUINTARO_TEST_FOUND")
    if ! { [ "$status" -eq "$want_status" ] && [ "$found" = "$want_found" ] &&
        { [ -z "$want_line" ] || grep -qxF -- "$want_line" "$scratch/said"; }; }; then
        fail "fresh_prefix with answers \"$answers\"${before:+ over an old prefix}: status $status, starts found \"$found\"; wanted $want_status, \"$want_found\"${want_line:+ and the line \"$want_line\"}. It said:
$(cat "$scratch/said")"
    fi
done
echo "Wine helpers ok"
