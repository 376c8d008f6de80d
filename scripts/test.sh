#!/usr/bin/env bash
# Installs what is missing, builds, runs every test, runs the program itself on a private X server
# (open, measure, close, by mouse and keys), runs the tests of every folder again under
# AddressSanitizer and UndefinedBehaviorSanitizer and the worker and web tests under
# ThreadSanitizer, builds the product code with clang and in
# the Release configuration, runs the reader fuzzers briefly, then a short smoke run of the
# benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
# The set-up below installs every tool the tests call, so a test that finds one missing fails
# instead of skipping.
export CI="${CI:-1}"
bash scripts/setup.sh
bash scripts/build.sh
jobs=$(nproc 2>/dev/null || echo 2)
# A test that hangs fails after 15 minutes instead of holding up the run.
ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 900
bash scripts/desktop-road.sh
bash scripts/sanitize.sh
bash scripts/tsan.sh
bash scripts/clang-build.sh
bash scripts/release-build.sh
bash scripts/fuzz.sh
VLET_BENCH_SMOKE=1 ./build/bench/vlet-bench --benchmark_min_time=0.001 > build/bench-smoke.txt
echo "benchmarks: smoke run done"
