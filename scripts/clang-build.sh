#!/usr/bin/env bash
# Builds the product code (libraries and the program, no tests or benchmarks) with clang into
# build-clang/, unoptimised: the fuzz targets compile the codecs with clang, and g++ accepts code
# that clang refuses.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-O0 -g0" -DVLET_BUILD_TESTS=OFF -DVLET_BUILD_BENCH=OFF > /dev/null
cmake --build build-clang --parallel "$jobs"
echo "clang: the product code builds"
