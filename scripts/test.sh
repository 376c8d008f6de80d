#!/usr/bin/env bash
# Installs what is missing, builds everything (the product code, the benchmarks and the tests) in the
# build type a bare cmake gives (RelWithDebInfo, -O2; in batches; the product code admits no warning)
# and runs the scripts' own checks (among them that no program of the tree hides an unwind entry), a
# short smoke run of the benchmarks (an error in one fails it) and every test program there, runs the
# program itself from that build on a private X server (open, measure, read the report's figures back,
# close, by mouse and keys) and compares the figures with the tray's own, builds everything again with
# clang, in the same batches (warnings in product code are errors there too), instrumented with
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs the tests of every folder there, runs the
# worker, web and median filter tests under ThreadSanitizer (g++) and runs the reader fuzzers of the
# clang tree briefly. Each step prints its wall and CPU time, and a table of them ends the run; the
# first step that fails ends the run with its status. The clang tree builds beside the steps that run
# the g++ tree's checks and tests, the ThreadSanitizer tree beside the sanitizer step: those steps wait
# on X and web servers and single test programs for much of their time, which the builds take.
set -euo pipefail
cd "$(dirname "$0")/.."
# The set-up below installs every tool the tests call, so a test that finds one missing fails
# instead of skipping.
export CI="${CI:-1}"
jobs=$(nproc 2>/dev/null || echo 2)

# step, step_table: each step timed, the run ended by the first step that fails.
source scripts/steps.sh

step setup bash scripts/setup.sh
step build bash scripts/build.sh
background clang bash scripts/clang-build.sh
# The checks of the scripts and of the build's own rules. A label that no test carries fails the step
# (ctest itself passes on "No tests were found").
step script-checks ctest --test-dir build -L '^scripts$' --no-tests=error --output-on-failure --parallel "$jobs" \
  --timeout 900
# The benchmarks' short run early: it takes seconds, and a crash there should not wait for the sanitizers.
step bench-smoke bash scripts/bench-smoke.sh
step plain-tests bash scripts/plain-tests.sh
step desktop-road bash scripts/desktop-road.sh
step clang await clang
background thread-san-build bash scripts/tsan-build.sh
step sanitizers bash scripts/sanitize.sh
step thread-san-build await thread-san-build
step thread-sanitizer bash scripts/tsan.sh
step fuzz bash scripts/fuzz.sh
echo "==== steps"
step_table
