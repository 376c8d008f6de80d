#!/usr/bin/env bash
# Builds the product code (libraries and the program, no tests or benchmarks) in the Release
# configuration into build-release/, as a packager does: g++ at -O3 warns differently from the
# everyday build, and the product code admits no warning.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVLET_BUILD_TESTS=OFF -DVLET_BUILD_BENCH=OFF > /dev/null
cmake --build build-release --parallel "$jobs"
echo "release: the product code builds"
