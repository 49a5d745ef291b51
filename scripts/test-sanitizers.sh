#!/bin/sh
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs them; any sanitizer report fails the run. Tests labelled
# "large" take minutes under the sanitizers and run in the plain build only; so do the
# window's widget tests (with --window they are built and run here too): building the
# window under the sanitizers was a quarter of this step, and the window's rules, which
# the widget tests drive, are here as Qt-free logic tests.
set -eu
cd "$(dirname "$0")/.."
JOBS="${JOBS:-$(nproc)}"
no_window=ON
[ "${1:-}" = "--window" ] && no_window=OFF

scripts/install-deps.sh
# -O1, as the sanitizers' own documentation advises: reports as good as at -O2, and the
# tree compiles in much less time. Line tables (-g1) are all the reports' stack traces use.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DLUNAVEX_SANITIZE=ON \
  -DLUNAVEX_BUILD_BENCH=OFF -DLUNAVEX_LAYERS="engine;texts;settings;ui;cli" -DLUNAVEX_NO_WINDOW="$no_window"
cmake --build build-asan -j "$JOBS"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(pwd)/tests/lsan.supp}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir build-asan --output-on-failure -j "$JOBS" -LE large
