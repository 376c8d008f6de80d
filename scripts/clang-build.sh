#!/usr/bin/env bash
# Builds with clang into build-clang/, for g++ accepts code that clang refuses and clang warns where g++
# does not: the product code (libraries and the program; a warning fails its build here as in the g++
# build), the test programs and their support (built, not run: they run in the g++ trees), and the
# libFuzzer targets (fuzz/) that scripts/fuzz.sh runs: the code they reach is instrumented and lightly
# optimised, the rest unoptimised and without debug information. Here every file, tests included, is
# compiled on its own, not in the g++ trees' batches: a file that builds only beside the others of its
# batch (an include it lacks, a name or an overload it takes from another file) fails here. The common
# standard headers come precompiled, once per product target (cmake/Folders.cmake); a file that lacks
# one of them is refused by scripts/check_std_includes.py instead.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g0" -DCMAKE_C_FLAGS_DEBUG="-O0 -g0" -DVLET_BUILD_TESTS=ON -DVLET_BUILD_BENCH=OFF \
  -DVLET_FUZZ=ON -DCMAKE_UNITY_BUILD=OFF > /dev/null
cmake --build build-clang --parallel "$jobs"
echo "clang: the product code, the test programs and the fuzz targets build, file by file"
