#!/usr/bin/env bash
# ctest's Wine runner (tests/windows/wine-run.sh) against a stand-in for wine,
# so no Wine is needed: a program that starts (writing its start marker) is
# run once, passed or failed; one that Wine never started is run once more
# and counted; one that passes without its marker fails. Run by
# scripts/windows-test.sh:
#   tests/windows/wine-run-test.sh
set -euo pipefail
root=$(dirname "$(realpath "$0")")/../..
. "$root/scripts/lib/common.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The stand-in plays, run after run, the answers listed in its script file,
# one a line: pass and fail start (the marker written, exit 0 or 3),
# no-start exits 53 as Wine does for a program it cannot start, and
# no-marker exits 0 with no marker.
mkdir "$scratch/bin"
cat >"$scratch/bin/wine" <<'STANDIN'
#!/usr/bin/env bash
answer=$(sed -n 1p "$QUINTARO_TEST_ANSWERS")
sed -i 1d "$QUINTARO_TEST_ANSWERS"
marker=${QUINTARO_STARTED_MARKER#Z:}
case $answer in
    pass) : >"$marker"; exit 0 ;;
    fail) : >"$marker"; exit 3 ;;
    no-start) exit 53 ;;
    no-marker) exit 0 ;;
    *) echo "the stand-in has no answer left" >&2; exit 99 ;;
esac
STANDIN
chmod +x "$scratch/bin/wine"
export PATH=$scratch/bin:$PATH QUINTARO_TEST_ANSWERS=$scratch/answers QUINTARO_WINE_RETRIES=$scratch/retried

# answers, exit code, runs, suites counted as retried
cases=(
    "pass|0|1|"
    "fail|3|1|"
    "fail pass|3|1|"
    "no-start pass|0|2|suite.exe"
    "no-start fail|3|2|suite.exe"
    "no-start no-start|53|2|suite.exe"
    "no-marker|1|1|"
    "no-start no-marker|1|2|suite.exe"
)
for case in "${cases[@]}"; do
    IFS='|' read -r answers want_status want_runs want_retried <<<"$case"
    tr ' ' '\n' <<<"$answers" >"$QUINTARO_TEST_ANSWERS"
    answered=$(wc -l <"$QUINTARO_TEST_ANSWERS")
    : >"$QUINTARO_WINE_RETRIES"
    status=0
    "$root/tests/windows/wine-run.sh" "$scratch/suite.exe" --an-option 2>"$scratch/said" || status=$?
    runs=$((answered - $(wc -l <"$QUINTARO_TEST_ANSWERS")))
    retried=$(paste -sd' ' "$QUINTARO_WINE_RETRIES")
    if ! { [ "$status" -eq "$want_status" ] && [ "$runs" -eq "$want_runs" ] && [ "$retried" = "$want_retried" ]; }; then
        fail "answers \"$answers\": exit code $status, $runs runs, retried \"$retried\"; wanted $want_status, $want_runs, \"$want_retried\". It said:
$(cat "$scratch/said")"
    fi
done
echo "Wine runner ok"
