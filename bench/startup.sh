#!/usr/bin/env bash
# Start-up to a mapped window, and peak memory, for quintaro and for a plain
# Qt window built from the same form, under Xvfb. Prints the median of RUNS
# runs (11 by default) and the ratios. Needs xvfb, xdotool and GNU time.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-11}

if [ -z "${QUINTARO_UNDER_XVFB:-}" ]; then
    EXTRA_PACKAGES="xvfb xauth xdotool time" scripts/setup.sh >/dev/null
    QUINTARO_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0"
fi

measure() {  # program -> "milliseconds-to-mapped peak-KiB"
    local program=$1 start end pid out
    out=$(mktemp)
    start=$(date +%s%N)
    /usr/bin/time -f %M -o "$out" "$program" &
    pid=$!
    # xdotool's own --sync polls too coarsely to time a start-up.
    until xdotool search --onlyvisible --name '^Quintaro$' >/dev/null 2>&1; do sleep 0.005; done
    end=$(date +%s%N)
    sleep 0.3
    pkill -P "$pid" || true
    wait "$pid" 2>/dev/null || true
    echo "$(((end - start) / 1000000)) $(tail -n 1 "$out")"
    rm -f "$out"
}

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

declare -A ms kib
for program in build/src/quintaro build/bench/plain_window; do
    samples=$(for _ in $(seq "$runs"); do measure "$program"; done)
    ms[$program]=$(cut -d' ' -f1 <<<"$samples" | median)
    kib[$program]=$(cut -d' ' -f2 <<<"$samples" | median)
    echo "$program: ${ms[$program]} ms to a mapped window, ${kib[$program]} KiB peak resident"
done
awk -v a="${ms[build/src/quintaro]}" -v b="${ms[build/bench/plain_window]}" \
    -v c="${kib[build/src/quintaro]}" -v d="${kib[build/bench/plain_window]}" \
    'BEGIN {printf "quintaro / plain window: start-up %.2f, peak memory %.2f\n", a / b, c / d}'
