#!/usr/bin/env bash
# Start-up to a mapped window, and peak memory, for quintaro and for a plain
# Qt window built from the same form, under Xvfb. bench/map_timer.c waits for
# the X server's MapNotify of the window itself, so no polling adds to the
# figure. Runs the two alternately, RUNS times each (11 by default), and
# prints their medians and the ratios. Run after scripts/build.sh.
set -euo pipefail
self=$(realpath "$0")  # its own path, still right after the cd
cd "$(dirname "$self")/.."
runs=${RUNS:-11}

if [ -z "${QUINTARO_UNDER_XVFB:-}" ]; then
    EXTRA_PACKAGES="xvfb xauth libx11-dev" scripts/setup.sh >/dev/null
    QUINTARO_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$self"
fi

programs=(build/src/quintaro build/bench/plain_window)
for program in "${programs[@]}"; do
    [ -x "$program" ] || { echo "no $program: run scripts/build.sh first" >&2; exit 1; }
done
timer=build/bench/map_timer
cc -O2 -o "$timer" bench/map_timer.c -lX11
for program in "${programs[@]}"; do
    "$timer" Quintaro 30 "$program" >/dev/null  # the first run fills the caches
done

declare -A samples
for _ in $(seq "$runs"); do
    for program in "${programs[@]}"; do
        samples[$program]+="$("$timer" Quintaro 30 "$program")"$'\n'
    done
done

median() { sort -n | awk 'NF {a[++n] = $1} END {print a[int((n + 1) / 2)]}'; }
declare -A ms kib
for program in "${programs[@]}"; do
    ms[$program]=$(cut -d' ' -f1 <<<"${samples[$program]}" | median)
    kib[$program]=$(cut -d' ' -f2 <<<"${samples[$program]}" | median)
    echo "$program: ${ms[$program]} ms to a mapped window, ${kib[$program]} KiB peak resident"
done
awk -v a="${ms[build/src/quintaro]}" -v b="${ms[build/bench/plain_window]}" \
    -v c="${kib[build/src/quintaro]}" -v d="${kib[build/bench/plain_window]}" \
    'BEGIN {printf "quintaro / plain window: start-up %.2f, peak memory %.2f\n", a / b, c / d}'
