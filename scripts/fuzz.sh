#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for a
# bounded time (FUZZ_SECONDS, 30 by default: two minutes for the four) from
# the seed corpus in fuzz/corpus: the closing text, the MAC rewriting, the
# paste rule and the web app's C interface.
# Any crash or broken check fails the run; the input that did it is saved in
# build-fuzz/ as crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."
EXTRA_PACKAGES="clang libclang-rt-14-dev" scripts/setup.sh
seconds=${FUZZ_SECONDS:-30}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUINTARO_WINDOW=OFF -DBUILD_TESTING=OFF -DQUINTARO_FUZZ=ON >/dev/null
cmake --build build-fuzz --parallel "$(nproc)"
for target in compose mac paste api; do
    scratch=$(mktemp -d)
    echo "fuzzing ${target} for ${seconds}s"
    (cd build-fuzz && "fuzz/${target}_fuzzer" -max_total_time="$seconds" -max_len=4096 \
        -print_final_stats=1 "$scratch" "../fuzz/corpus/${target}" 2>&1 | tail -n 12)
    rm -rf "$scratch"
done
