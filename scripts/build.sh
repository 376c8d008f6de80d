#!/usr/bin/env bash
# Configures and builds the project into build/ (Ninja, ccache): RelWithDebInfo (-O2), the build type a
# bare cmake gives, compiled in batches (CMAKE_UNITY_BUILD; a bare cmake compiles file by file); the
# product code admits no warning, so a warning cannot pass CI and then fail a developer's first build.
# Given target names it builds those (scripts/run.sh: the program); without, everything, the tests
# included (scripts/test.sh), and every test program runs from this tree (scripts/plain-tests.sh) as well
# as from the instrumented clang tree (scripts/sanitize.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
# The bare build type, not one left in build/ by an earlier run; without debug information, which CI has
# no use for: g++ makes the same code, and so the same warnings, with it or without.
cmake -S . -B build -G Ninja -UCMAKE_BUILD_TYPE -DCMAKE_UNITY_BUILD=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
targets=()
(($# == 0)) || targets=(--target "$@")
cmake --build build --parallel "$jobs" "${targets[@]}"
