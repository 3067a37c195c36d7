#!/usr/bin/env bash
# Builds the web app and runs every web test headless in Debian's Chromium,
# driven by playwright-core (npm ci installs the pinned packages): the
# closing texts against the native logic's, the pages' behaviour, phone
# sizes, offline use and updates, storage, the clipboard and axe-core.
# Screenshots land in build-web/screenshots/.
set -euo pipefail
root=$(realpath "$(dirname "$0")/..")
EXTRA_PACKAGES=chromium "$root/scripts/web-build.sh" >/dev/null
cd "$root"
npm ci --no-audit --no-fund --loglevel=error
# The native side of the closing texts' table.
cmake -S tests/web/native -B build-web/native -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web/native --parallel 2 >/dev/null
# Every test and hook sets its own timeout.
node --test tests/web/*.test.mjs
