#!/usr/bin/env bash
# Builds everything with clang into build-clang/, the tree the tests run in under AddressSanitizer and
# UndefinedBehaviorSanitizer (scripts/sanitize.sh) and the fuzzers run from (scripts/fuzz.sh): the
# product code (libraries and the program; a warning fails its build here as in the g++ build), lightly
# optimised, the test programs and their support, unoptimised, and the libFuzzer targets (fuzz/), the
# code they reach instrumented for coverage too. Everything is instrumented (VLET_SANITIZE). clang
# accepts code that g++ refuses and warns where g++ does not, and the other way round: the g++ tree
# (scripts/build.sh) builds all of it too. Here every product file is compiled on its own, not in the
# g++ tree's batches: a file that builds only beside the others of its batch (an include it lacks, a
# name or an overload it takes from another file) fails here. The common standard headers come
# precompiled, once per product target (cmake/Folders.cmake); a file that lacks one of them is refused
# by scripts/check_std_includes.py instead. The test programs and their support are compiled in
# batches as in the g++ tree (VLET_BATCH_TESTS): compiled file by file they took most of this build.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" \
  -DVLET_SANITIZE=ON -DVLET_BUILD_TESTS=ON -DVLET_BUILD_BENCH=OFF -DVLET_FUZZ=ON -DCMAKE_UNITY_BUILD=OFF \
  -DVLET_BATCH_TESTS=ON > /dev/null
cmake --build build-clang --parallel "$jobs"
echo "clang: the product code (file by file), the test programs (in batches) and the fuzz targets build instrumented"
