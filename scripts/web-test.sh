#!/usr/bin/env bash
# Builds the web app and runs every web test headless: the pages' behaviour
# (the closing texts against the native logic's, kind rules, Limpar, MAC,
# paste, Copiar, Compartilhar, Ler código, each field's fixed texts,
# storage, the policy, phone sizes, offline use and updates) in each of the
# engines phones run, Chromium, Firefox ESR and WebKitGTK, one after the
# other; what only Chromium can show (installability, touch, the
# accessibility tree, axe-core, an emulated position, a camera fed a video)
# and the tests without a browser, once; and, in Chromium, the app served as
# IT serves it, through Debian's nginx and Apache httpd over HTTPS from the
# configurations in packaging/web/ (each started by the test on a free port
# of the loopback, with a certificate it makes with openssl). Driven by
# playwright-core, puppeteer-core and WebKitWebDriver (npm ci installs the
# pinned packages). The camera's tests make their labels with zxing-cpp's
# writer and ImageMagick.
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
. "$root/scripts/lib/common.sh"

# Debian's nginx and apache2 start their services on port 80 as they are
# installed, and enable them at boot: where systemd runs, one server holds
# the port and the other is left failed. The tests start their own, so a
# machine that lacked them gets them stopped and disabled; one that had
# them is left as it was. Where no policy-rc.d exists (a container often
# has one), one is written for the install that keeps those two from
# starting at all, and removed after it.
servers=()
for package in nginx apache2; do
    grep -q 'install ok installed' <<<"$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" || servers+=("$package")
done
policy=/usr/sbin/policy-rc.d
made_policy=
if ((${#servers[@]})) && [ ! -e "$policy" ]; then
    trap '[ -z "$made_policy" ] || as_root rm -f "$policy"' EXIT
    made_policy=1
    # shellcheck disable=SC2016  # the policy's own $1
    printf '%s\n' '#!/bin/sh' '# Left by quintaro'"'"'s scripts/web-test.sh while it installs web servers.' \
        'case "$1" in nginx*|apache*) exit 101 ;; esac' | as_root tee "$policy" >/dev/null
    as_root chmod 755 "$policy"
fi
EXTRA_PACKAGES="chromium firefox-esr webkit2gtk-driver xvfb xauth zxing-cpp-tools imagemagick nginx apache2 openssl" \
    "$root/scripts/web-build.sh" >/dev/null
if [ -n "$made_policy" ]; then
    as_root rm -f "$policy"
    made_policy=
fi
for package in "${servers[@]}"; do
    services=("$package")
    if [ "$package" = apache2 ]; then
        services+=(apache-htcacheclean)
    fi
    for service in "${services[@]}"; do
        if [ -d /run/systemd/system ]; then
            as_root systemctl disable --now --quiet "$service.service"
        else
            as_root invoke-rc.d "$service" stop >/dev/null 2>&1 || true
            as_root update-rc.d "$service" disable >/dev/null 2>&1 || true
        fi
    done
done
cd "$root"
# npm ci ran in the build: the drivers are in node_modules.
# The native side of the closing texts' table.
cmake -S tests/web/native -B build-web/native -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web/native --parallel 2 >/dev/null

# The tests that drive the engine QUINTARO_ENGINE names (they import the
# driver, lib/engines.mjs, themselves), and the rest: those that take
# Chromium from lib/chromium-alone.mjs or lib/harness.mjs, and those
# without a browser.
mapfile -t each_engine < <(grep -l "from './lib/engines.mjs'" tests/web/*.test.mjs)
mapfile -t once < <(grep -L "from './lib/engines.mjs'" tests/web/*.test.mjs)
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
