#!/usr/bin/env bash
# TypeScript's checker over the web code, from its JSDoc types: the page's
# modules (tsconfig.json) and the decoder's worker (tsconfig.workers.json),
# with what the platform has beyond TypeScript's lists in web/types/.
# TypeScript is pinned in package-lock.json (npm ci installs it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
[ -x node_modules/.bin/tsc ] || npm ci --no-audit --no-fund --loglevel=error
status=0
for project in tsconfig.json tsconfig.workers.json; do
    node_modules/.bin/tsc -p "$project" || status=1
done
exit "$status"
