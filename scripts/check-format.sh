#!/usr/bin/env bash
# Checks that the C and C++ sources (src/, tests/, fuzz/, bench/, web/wasm/)
# are as clang-format lays them out by .clang-format; names every file that
# is not. Tables aligned by hand are fenced off in the files themselves.
#   scripts/check-format.sh         check
#   scripts/check-format.sh --fix   rewrite the files that differ
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
EXTRA_PACKAGES="clang-format" "$root/scripts/setup.sh"
cd "$root"
mapfile -t files < <(find src tests fuzz bench web/wasm -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort)
if [ "${1:-}" = --fix ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
unformatted=()
for file in "${files[@]}"; do
    clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if ((${#unformatted[@]})); then
    echo "not as .clang-format lays them out (scripts/check-format.sh --fix rewrites them):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "${#files[@]} files as .clang-format lays them out"
