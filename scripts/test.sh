#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, then a short smoke run of the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir build --output-on-failure --parallel "$jobs"
./build/bench/vlet-bench --benchmark_min_time=0.001 > build/bench-smoke.txt
echo "benchmarks: smoke run done"
