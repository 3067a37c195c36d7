#!/usr/bin/env bash
# Checks the scripts as a newcomer runs them: from another folder, as a
# normal user on a machine that has what they need (no sudo is asked for),
# and with a fractional test time factor; and every shell script is put
# through shellcheck. Run after scripts/test.sh. The machine is left as it was: the
# user made for the check is removed again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/lib/common.sh"
scratch=$(mktemp -d)
made_user=
cleanup() {
    rm -rf "$scratch"
    if [ -n "$made_user" ]; then
        userdel "$made_user" || echo "could not remove the user $made_user" >&2
    fi
}
trap cleanup EXIT

# Every tracked file lies in a folder that the README's layout names (a name
# in backquotes ending in a slash), or is one of the top folder's own files.
echo "== every tracked file where the README's layout says"
# shellcheck disable=SC2016  # the backquotes are the README's, matched as they stand
mapfile -t layout_folders < <(sed -n '/^## Layout/,/^## /p' "$root/README.md" | grep -o '`[^`]*/`' | tr -d '`' | sort -u)
top_files=" .gitignore .clang-format CMakeLists.txt README.md VERSION package.json package-lock.json tsconfig.json tsconfig.workers.json .ci/run "
stray=()
while IFS= read -r file; do
    [[ $top_files == *" $file "* ]] && continue
    placed=
    for folder in "${layout_folders[@]}"; do
        [[ $file == "$folder"* ]] && { placed=1; break; }
    done
    [ -n "$placed" ] || stray+=("$file")
done < <(git -C "$root" ls-files)
((${#stray[@]} == 0)) || fail "tracked outside the folders README.md's layout names: ${stray[*]}"

echo "== shellcheck on every shell script"
EXTRA_PACKAGES=shellcheck "$root/scripts/setup.sh"
mapfile -t shell_scripts < <(cd "$root" && { echo .ci/run; git ls-files '*.sh'; } | sort -u)
(cd "$root" && shellcheck -x "${shell_scripts[@]}") || fail "shellcheck found the above"

echo "== bench/startup.sh from another folder"
(cd "$scratch" && RUNS=1 "$root/bench/startup.sh") || fail "bench/startup.sh run from $scratch"

echo "== a fractional QUINTARO_TEST_TIME_FACTOR"
cmake -S "$root" -B "$scratch/factor" -DQUINTARO_WINDOW=OFF -DQUINTARO_BENCH=OFF \
    -DQUINTARO_TEST_TIME_FACTOR=1.5 >/dev/null || fail "configure with a factor of 1.5"
grep -q 'outside_consumer]=] PROPERTIES.*TIMEOUT "450"' "$scratch/factor/tests/CTestTestfile.cmake" ||
    fail "300 s times 1.5 is not 450 s"

# Under pipefail, a reader that quits early (grep -q at its match, head)
# fails the pipeline whenever the writer is still writing: a check that
# fails now and then, by timing alone. Read the output whole first.
echo "== no pipeline that a reader quitting early can fail"
early=$(cd "$root" || exit; grep -nE -e '(^|[^|])[|][[:space:]]*grep[[:space:]]+-[a-zA-Z]*q' -e '(^|[^|])[|][[:space:]]*head\b' \
    "${shell_scripts[@]}" | grep -v '|| true$' || true)
[ -z "$early" ] || fail "a reader that quits early, behind a writer that pipefail checks:
$early"

# A user without sudo: setup.sh must find everything installed and ask for
# nothing.
if [ "$(id -u)" -eq 0 ]; then
    echo "== scripts/setup.sh as a normal user"
    if ! id quintaro-check >/dev/null 2>&1; then
        useradd --no-create-home --shell /bin/bash quintaro-check
        made_user=quintaro-check
    fi
    if runuser -u quintaro-check -- test -x "$root/scripts/setup.sh"; then
        (cd / && runuser -u quintaro-check -- "$root/scripts/setup.sh") || fail "setup.sh as a normal user"
    else
        echo "not run: other users cannot read $root"
    fi
fi
echo "scripts ok"
