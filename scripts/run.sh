#!/bin/sh
# Builds the program and starts it.
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALORVISTO_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)" --target kalorvisto
exec build/kalorvisto "$@"
