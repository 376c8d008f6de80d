#!/usr/bin/env bash
# Builds everything with clang into build-clang/, the tree the tests run in under AddressSanitizer and
# UndefinedBehaviorSanitizer (scripts/sanitize.sh) and the fuzzers run from (scripts/fuzz.sh): the
# product code (libraries and the program; a warning fails its build here as in the g++ build), lightly
# optimised, the test programs and their support, unoptimised, and the libFuzzer targets (fuzz/), the
# code they reach instrumented for coverage too. Everything is instrumented (VLET_SANITIZE). clang
# accepts code that g++ refuses and warns where g++ does not, and the other way round: the g++ tree
# (scripts/build.sh) builds all of it too. Everything compiles in the same batches as in the g++ tree:
# compiled file by file, the product code alone took two fifths of a cold two-core CI run. A file that
# builds only beside the others of its batch (an include it lacks) is therefore caught by a developer's
# tree, which compiles file by file, not here; scripts/check_std_includes.py refuses a file that lacks a
# standard header, and scripts/check_own_names.py a name two files of a batch share. The common standard
# headers come precompiled, once per product target (cmake/Folders.cmake).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" \
  -DVLET_SANITIZE=ON -DVLET_BUILD_TESTS=ON -DVLET_BUILD_BENCH=OFF -DVLET_FUZZ=ON -DCMAKE_UNITY_BUILD=ON > /dev/null
cmake --build build-clang --parallel "$jobs"
echo "clang: the product code, the test programs and the fuzz targets build instrumented"
