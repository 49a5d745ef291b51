#!/bin/sh
# Builds the benchmarks (Release) into build-bench/ and runs them: timings first,
# then peak memory per source folder, the document's undo history on the 255-type
# set, then the whole process of lunavex-cli against the build and write in one
# process, then the JSON readers, the orbit chart, the window's actions and its start
# (offscreen, no display needed). Arguments go to
# engine_bench, for example --benchmark_filter=dw2 or --benchmark_repetitions=3.
# JOBS=1 limits the build.
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUNAVEX_BUILD_TESTS=OFF -DLUNAVEX_BUILD_BENCH=ON
cmake --build build-bench --target engine_bench peak_memory visual_tags_bench history_bench process_bench chart_bench json_bench tabs_bench app_bench ${JOBS:+-j "$JOBS"}
build-bench/bench/engine_bench --benchmark_counters_tabular=true "$@"
build-bench/bench/peak_memory
# One type with thousands of visual tags builds in time linear in the tags.
build-bench/bench/visual_tags_bench
# Memory of 1,000 single-cell edits, and recording, undoing and bulk steps within a frame.
build-bench/bench/history_bench
build-bench/bench/process_bench
# Objects of 50,000 members and more read in milliseconds (library_builder: the library's
# own ordered parse, seconds, for comparison).
build-bench/bench/json_bench --benchmark_counters_tabular=true
# The orbit chart redraws the 255-type stress set within a frame (< 16 ms); no display needed.
QT_QPA_PLATFORM=offscreen build-bench/bench/chart_bench
# The window's actions on the game data and the 255-type set, each against one frame
# (Ctrl+G to the written file against 100 ms).
QT_QPA_PLATFORM=offscreen build-bench/bench/tabs_bench
# The window's start to its first frame, as a new process and within one, against 300 ms.
QT_QPA_PLATFORM=offscreen build-bench/bench/app_bench
