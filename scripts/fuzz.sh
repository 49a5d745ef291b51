#!/bin/sh
# Builds the fuzz targets with clang into build-fuzz/ and runs each for the given
# number of seconds (default 60), starting from the committed seed corpus. Fails
# when a target crashes, hangs or a sanitizer reports; the input that did it is
# kept in build-fuzz/findings/<target>/.
set -eu
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-60}"
JOBS="${JOBS:-$(nproc)}"
TARGETS="fuzz_build fuzz_xml fuzz_overrides fuzz_config"

scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUNAVEX_FUZZ=ON -DLUNAVEX_BUILD_TESTS=OFF -DLUNAVEX_BUILD_BENCH=OFF -DLUNAVEX_NO_WINDOW=ON \
  -DLUNAVEX_LAYERS="engine;texts;settings;ui;cli"
cmake --build build-fuzz -j "$JOBS" --target $TARGETS

# The source folders the targets write go to memory when it can.
scratch_parent=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_parent=/dev/shm
scratch=$(mktemp -d "$scratch_parent/lunavex-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT INT TERM

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# The targets run side by side, each for the given time: the machine's cores share them.
for target in $TARGETS; do
  corpus="$scratch/corpus-$target"
  findings="build-fuzz/findings/$target"
  mkdir -p "$corpus" "$findings"
  # New inputs go to a scratch copy; the committed seeds stay as they are.
  cp fuzz/corpus/"$target"/* "$corpus"/
  dict=""
  [ -f "fuzz/$target.dict" ] && dict="-dict=fuzz/$target.dict"
  echo "== $target: ${SECONDS_EACH}s"
  # shellcheck disable=SC2086
  (TMPDIR="$scratch" "build-fuzz/fuzz/$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$findings/" $dict "$corpus" 2>"$scratch/$target.log"
    echo $? >"$scratch/$target.status") &
done
wait
failed=""
for target in $TARGETS; do
  if [ "$(cat "$scratch/$target.status")" != 0 ]; then
    tail -n 60 "$scratch/$target.log"
    failed="$failed $target"
  fi
  echo "== $target"
  grep -E "^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)" "$scratch/$target.log" || true
  echo "corpus: $(ls "$scratch/corpus-$target" | wc -l) inputs"
done
if [ -n "$failed" ]; then
  echo "fuzzing found faults in:$failed (inputs in build-fuzz/findings/)"
  exit 1
fi
echo "fuzzing found nothing"
