#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer into build-asan/ and runs it. Leaks inside system libraries
# are suppressed by tests/lsan.supp, which says why for each.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQUINTARO_SANITIZE=ON -DQUINTARO_TEST_TIME_FACTOR=3 >/dev/null
cmake --build build-asan --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
# The package check only repackages the same files; it adds nothing here.
ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" -E '^(packaging|startup_test_x11)$'
# Under X11, libxkbcommon-x11 hands strndup a name that is not NUL-terminated
# within its length, which strndup allows and strict string checks take for
# an overflow: the X11 run goes without them.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -R '^startup_test_x11$'
