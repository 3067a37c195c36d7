#!/usr/bin/env bash
# Start-up to a shown window under Wine on Xvfb: quintaro.exe against a plain
# Qt window built the same way from the same form (plain_window.exe). Prints
# the median of RUNS runs (11 by default) and the ratio. Run after
# scripts/windows-build.sh. Wine is not Windows: the figures are Wine's.
set -euo pipefail
self=$(realpath "$0")  # its own path, still right after the cd
cd "$(dirname "$self")/.."
runs=${RUNS:-11}
. scripts/lib/wine.sh
under_xvfb 1024x768x24 "" "$self"

scratch=$(mktemp -d)
end_wine_at_exit "$scratch"
fresh_prefix "$scratch/prefix"
# A wineserver that stays up, so each run times the program, not Wine's start.
wineserver --persistent

measure() {  # program -> milliseconds to a visible window
    local program=$1 start end pid
    start=$(date +%s%N)
    wine "$program" >/dev/null 2>&1 &
    pid=$!
    local deadline=$((SECONDS + 120))
    until xdotool search --onlyvisible --name '^Quintaro$' >/dev/null 2>&1; do
        ((SECONDS < deadline)) || { echo "no Quintaro window from $program within 120 s" >&2; exit 1; }
        sleep 0.005
    done
    end=$(date +%s%N)
    close_program "$pid" "$(basename "$program")" || true
    echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

measure build-windows/bin/quintaro.exe >/dev/null  # the first run fills Wine's caches
# Alternating, so that whatever else the machine does weighs on both alike.
samples=$(for _ in $(seq "$runs"); do
    echo "$(measure build-windows/bin/quintaro.exe) $(measure build-windows/bin/plain_window.exe)"
done)
quintaro=$(cut -d' ' -f1 <<<"$samples" | median)
plain=$(cut -d' ' -f2 <<<"$samples" | median)
echo "quintaro.exe: $quintaro ms to a shown window; plain_window.exe: $plain ms (under Wine)"
awk -v a="$quintaro" -v b="$plain" 'BEGIN {printf "quintaro.exe / plain window, under Wine: start-up %.2f\n", a / b}'
