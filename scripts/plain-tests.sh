#!/usr/bin/env bash
# Runs, in the build the program ships from (build/, -O2, made by scripts/build.sh), the tests that
# guard the measurement's figures (the application's, label app) and the loads in a capped child
# (test-image-io-capped, whose tests' names begin with "capped."), whose address-space cap holds only
# outside AddressSanitizer. Every test program runs in the instrumented clang tree
# (scripts/sanitize.sh), the application's too. A selection that finds no test fails the step.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir build -L '^app$' --no-tests=error --output-on-failure --parallel "$jobs" --timeout 600
ctest --test-dir build -L '^image-io$' -R '^capped\.' --no-tests=error --output-on-failure --parallel "$jobs" \
  --timeout 600
echo "plain tests: the application's tests and the capped loads passed at -O2"
