#!/bin/sh
# Builds everything and runs all tests: the full build with the window tests
# (offscreen) and the plain library's tests again against the library under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz targets (the
# file readers, and the calculations and category generation on what they
# read) for a bounded time.
set -e
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=$(nproc)

export QT_QPA_PLATFORM=offscreen
# No test reads the user's settings: a private config and runtime folder.
TMPHOME=$(mktemp -d)
trap 'rm -rf "$TMPHOME"' EXIT
export XDG_CONFIG_HOME="$TMPHOME/config" XDG_RUNTIME_DIR="$TMPHOME/runtime" XDG_DATA_HOME="$TMPHOME/data"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME"
chmod 700 "$XDG_RUNTIME_DIR"

echo "== full build and tests, and the plain library's tests under the sanitizers"
# The test command's own build folder: the program's flags without debug
# information (half the compile time of a test file), QWidget and the test
# framework precompiled (a file that compiles only with them fails the ctest
# precompiled_headers_hide_no_include), the test code itself at -O0 (the
# program it drives keeps its -O2, where the tests spend their time), linked
# by gold. The plain library is built a second time under AddressSanitizer
# and UndefinedBehaviorSanitizer, without a precompiled header as in a build
# of one's own, and its test programs are linked against it too (they leave
# the accuracy tables to the programs against the plain library). The run
# command's build in build/ stays as it is. The tests are turned on
# explicitly: a test command that found no test must fail. Each test program
# runs as four processes, each taking its share of the cases (the same
# shares on every machine) in an order shuffled at every run: starting a
# process per case cost as much as the cases themselves, and the shuffle
# lets no case lean on what another left in the process.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DKALORVISTO_TESTS=ON -DKALORVISTO_PCH=ON -DKALORVISTO_TEST_COMPILE_OPTIONS=-O0 \
  -DKALORVISTO_SANITIZED_TESTS=ON -DKALORVISTO_TEST_SHARDS=4 -DCMAKE_EXE_LINKER_FLAGS="-fuse-ld=gold" >/dev/null
cmake --build build-test -j "$JOBS"
ctest --test-dir build-test --output-on-failure --no-tests=error -j "$JOBS" --timeout 900

if ls fuzz/*.cpp >/dev/null 2>&1; then
  echo "== fuzzing the file readers"
  # A build of its own: the fuzzer's coverage hooks in the library would
  # slow the sanitizer tests above to twice their time. The plain library
  # and the fuzz targets alone, with line tables only.
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DKALORVISTO_CORE_ONLY=ON -DKALORVISTO_TESTS=OFF \
    -DKALORVISTO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
  cmake --build build-fuzz -j "$JOBS"
  # Each fuzzer runs on one core: as many run side by side as there are
  # cores, each for the time of its own.
  fuzz_one() {
    name=$1
    corpus="fuzz/corpus/$name"
    work=$(mktemp -d)
    [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/ 2>/dev/null || true
    # The targets that calculate get a few seconds each: their seeds cover
    # the smallest meshes, and CI's time stays small.
    case "$name" in
      fuzz_calc*|fuzz_category*) seconds="${FUZZ_CALC_SECONDS:-4}" ;;
      *) seconds="${FUZZ_SECONDS:-12}" ;;
    esac
    # An input that crashes or takes longer than the time limit fails the
    # stage (a pipe into tail would hide the fuzzer's exit status).
    status=0
    build-fuzz/"$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=0 "$work" >"$work.log" 2>&1 || status=$?
    echo "-- $name"
    if [ "$status" -eq 0 ]; then
      tail -3 "$work.log"
    else
      tail -40 "$work.log"
      echo "fuzz target $name failed (exit status $status)"
    fi
    rm -rf "$work" "$work.log"
    return "$status"
  }
  FUZZ_OUT=$(mktemp -d)
  running=0
  for src in fuzz/*.cpp; do
    name=$(basename "$src" .cpp)
    { st=0; fuzz_one "$name" >"$FUZZ_OUT/$name.out" 2>&1 || st=$?; echo "$st" >"$FUZZ_OUT/$name.status"; } &
    running=$((running + 1))
    if [ "$running" -ge "$JOBS" ]; then
      wait
      running=0
    fi
  done
  wait
  failed=0
  for src in fuzz/*.cpp; do
    name=$(basename "$src" .cpp)
    cat "$FUZZ_OUT/$name.out"
    [ "$(cat "$FUZZ_OUT/$name.status")" -eq 0 ] || failed=1
  done
  rm -rf "$FUZZ_OUT"
  [ "$failed" -eq 0 ] || exit 1
fi
echo "all test stages passed"
