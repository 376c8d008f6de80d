#!/usr/bin/env bash
# Runs, in the build the program ships from (build/, -O2, made by scripts/build.sh), the tests that
# guard the measurement's figures (the application's, label app) and the loads in a capped child
# (test-image-io-capped, label image-io: the only program of that label built there), whose
# address-space cap holds only outside AddressSanitizer. Every other test program runs in the
# instrumented tree (scripts/sanitize.sh), the application's there too. A label that finds no test
# fails the step.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
for label in app image-io; do
  ctest --test-dir build -L "^$label\$" --no-tests=error --output-on-failure --parallel "$jobs" --timeout 600
done
echo "plain tests: the application's tests and the capped loads passed at -O2"
