#!/bin/sh
# Builds everything and runs all tests: the full build with the window tests
# (offscreen), the plain library again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzz targets (the file readers, and
# the calculations and category generation on what they read) for a bounded
# time.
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

echo "== full build and tests"
# The test command's own build folder: the program's flags without debug
# information (half the compile time of a test file), QWidget and the test
# framework precompiled (a file that compiles only with them fails the ctest
# precompiled_headers_hide_no_include), the test code itself at -O0 (the
# program it drives keeps its -O2, where the tests spend their time), linked
# by gold. The run command's build in build/ stays as it is. The tests are
# turned on explicitly: a test command that found no test must fail. Each
# test program runs as four processes, each taking its share of the cases
# (the same shares on every machine): starting a process per case cost as
# much as the cases themselves.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DKALORVISTO_TESTS=ON -DKALORVISTO_PCH=ON -DKALORVISTO_TEST_COMPILE_OPTIONS=-O0 \
  -DKALORVISTO_TEST_SHARDS=4 -DCMAKE_EXE_LINKER_FLAGS="-fuse-ld=gold" >/dev/null
cmake --build build-test -j "$JOBS"
ctest --test-dir build-test --output-on-failure --no-tests=error -j "$JOBS" --timeout 600

echo "== plain library under AddressSanitizer and UndefinedBehaviorSanitizer"
# Line tables only, and the test code itself at -O0: the library it drives
# keeps -O1, where the tests spend their time. The plain library precompiles
# nothing, as in a build of one's own; its tests precompile the test
# framework, as in the full build, whose precompiled_headers_hide_no_include
# checks that each of them includes what it uses.
cmake -S . -B build-asan -G Ninja -DKALORVISTO_CORE_ONLY=ON -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DKALORVISTO_PCH=ON -DKALORVISTO_TEST_COMPILE_OPTIONS=-O0 \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
  -DKALORVISTO_TESTS=ON -DKALORVISTO_TEST_SHARDS=4 \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined -fuse-ld=gold" >/dev/null
cmake --build build-asan -j "$JOBS"
# The accuracy tables of the runs' error estimates and the largest
# convergence tables (a loaded face of every kind, a loaded part along z,
# thin walls and strongly heated surfaces against converged runs) check
# numbers, which the full build's run above checks; their long runs would
# add minutes here, where the same code runs in the other tests of the
# schemes, faces, cavities and estimates.
ASAN_OPTIONS=detect_leaks=1 \
  GTEST_FILTER='-Walls/ErrorEstimateTest.*:Loads/ErrorEstimate3DLoadTest.*:Peaks/HeatPeak3DTest.*:Blocks/ErrorEstimateBlocksTest.*:*/OneLoadedFaceTest.*:*/LoadedPartAlongZTest.*:Walls/ThinLayerWallTest.*:Surfaces/TransferTest.*:Surfaces/ImplicitTransferTest.*' \
  ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$JOBS" --timeout 900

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
  for src in fuzz/*.cpp; do
    name=$(basename "$src" .cpp)
    corpus="fuzz/corpus/$name"
    work=$(mktemp -d)
    [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/ 2>/dev/null || true
    # The targets that calculate get a few seconds each: their seeds cover
    # the smallest meshes, and CI's time stays small.
    case "$name" in
      fuzz_calc*|fuzz_category*) seconds="${FUZZ_CALC_SECONDS:-4}" ;;
      *) seconds="${FUZZ_SECONDS:-12}" ;;
    esac
    echo "-- $name"
    # An input that crashes or takes longer than the time limit fails the
    # stage (a pipe into tail would hide the fuzzer's exit status).
    status=0
    build-fuzz/"$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=0 "$work" >"$work.log" 2>&1 || status=$?
    if [ "$status" -eq 0 ]; then
      tail -3 "$work.log"
    else
      tail -40 "$work.log"
      rm -rf "$work" "$work.log"
      echo "fuzz target $name failed (exit status $status)"
      exit 1
    fi
    rm -rf "$work" "$work.log"
  done
fi
echo "all test stages passed"
