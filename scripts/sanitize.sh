#!/usr/bin/env bash
# Builds the product code and the tests instrumented with AddressSanitizer and
# UndefinedBehaviorSanitizer (VLET_SANITIZE, g++; the product code lightly optimised, the tests' own
# code unoptimised as everywhere) into build-san/ and runs the tests of every folder: the platform,
# the image, chart and control libraries and the application. A memory error, a leak or an undefined
# operation fails the shard it happens in. The tests run a few dozen to a process (run_shards.py): an
# instrumented process costs more to start than most tests take.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
# Every test but those of these labels: the scripts' own checks are no test programs. A folder's tests
# join by themselves; a test that cannot run here fails the run until its label is named.
left_out='^scripts$'
# The instrumented code draws flow warnings of its own from g++; the main build keeps them errors.
cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" \
  -DVLET_SANITIZE=ON -DVLET_WARNINGS_AS_ERRORS=OFF -DVLET_BUILD_BENCH=OFF -DCMAKE_UNITY_BUILD=ON > /dev/null
# The test programs and what they link; the benchmarks and the fuzzers are left out.
mapfile -t targets < <(cmake --build build-san --target help | sed -n 's/^\(test-[a-z-]*\): phony$/\1/p')
cmake --build build-san --parallel "$jobs" --target "${targets[@]}"
python3 scripts/run_shards.py build-san "$left_out" "$jobs"
echo "sanitizers: the tests ran clean under ASan and UBSan"
