#!/usr/bin/env bash
# Builds the product code (libraries and the program, no tests or benchmarks) with clang into
# build-clang/, for g++ accepts code that clang refuses and clang warns where g++ does not (a warning
# fails the product code's build here as in the g++ build), and in the same tree the libFuzzer targets
# (fuzz/) that scripts/fuzz.sh runs: the code they reach is instrumented and lightly optimised, the
# rest unoptimised and without debug information, as nobody runs it. Here every file is compiled on its
# own, not in the g++ trees' batches: a file that builds only beside the others of its batch (an include
# it lacks, a name it takes from another file) fails here.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g0" -DCMAKE_C_FLAGS_DEBUG="-O0 -g0" -DVLET_BUILD_TESTS=OFF -DVLET_BUILD_BENCH=OFF \
  -DVLET_FUZZ=ON -DCMAKE_UNITY_BUILD=OFF > /dev/null
cmake --build build-clang --parallel "$jobs"
echo "clang: the product code and the fuzz targets build"
