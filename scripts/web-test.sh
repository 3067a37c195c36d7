#!/usr/bin/env bash
# Builds the web app and runs every web test headless: the pages' behaviour
# (the closing texts against the native logic's, kind rules, Limpar, MAC,
# paste, Copiar, Compartilhar, Ler código, each field's fixed texts,
# storage, the policy, phone sizes, offline use and updates) in each of the
# engines phones run, Chromium, Firefox ESR and WebKitGTK, one after the
# other; what only Chromium can show (installability, touch, the
# accessibility tree, axe-core, an emulated position, a camera fed a video)
# and the tests without a browser, once. Driven by playwright-core, puppeteer-core and
# WebKitWebDriver (npm ci installs the pinned packages). The camera's tests
# make their labels with zxing-cpp's writer and ImageMagick.
#   scripts/web-test.sh            every test, every engine
#   scripts/web-test.sh firefox    the pages' behaviour in one engine
# Screenshots land in build-web/screenshots/<engine>/.
set -euo pipefail
root=$(realpath "$(dirname "$0")/..")
engines=(chromium firefox webkit)
if (($#)); then
    [[ " ${engines[*]} " == *" $1 "* ]] || { echo "usage: $0 [${engines[*]// /|}]" >&2; exit 2; }
    engines=("$1")
fi
EXTRA_PACKAGES="chromium firefox-esr webkit2gtk-driver xvfb xauth zxing-cpp-tools imagemagick" "$root/scripts/web-build.sh" >/dev/null
cd "$root"
# npm ci ran in the build: the drivers are in node_modules.
# The native side of the closing texts' table.
cmake -S tests/web/native -B build-web/native -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web/native --parallel 2 >/dev/null

# The tests that drive the engine QUINTARO_ENGINE names, and the rest.
mapfile -t each_engine < <(grep -l "from './engines.mjs'" tests/web/*.test.mjs)
mapfile -t once < <(grep -L "from './engines.mjs'" tests/web/*.test.mjs)
# Every test and hook sets its own timeout, and a handle left open after
# the last (a server, a browser) does not keep a run going. Two files at a
# time, each with its own browser, server and display: a browser waits more
# than it computes, and the two cores stay busy.
for engine in "${engines[@]}"; do
    echo "== web tests in $engine"
    QUINTARO_ENGINE=$engine node --test --test-concurrency=2 --test-force-exit "${each_engine[@]}"
done
if (($# == 0)); then
    echo "== web tests in Chromium alone, and without a browser"
    node --test --test-concurrency=2 --test-force-exit "${once[@]}"
fi
