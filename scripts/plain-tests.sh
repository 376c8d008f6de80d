#!/usr/bin/env bash
# Runs every test program in the build the program ships from (build/, -O2, linked as it is, made by
# scripts/build.sh): a fault of g++'s code or of its link passes no other step, as the instrumented
# clang tree (scripts/sanitize.sh) holds neither. The loads in a capped child (test-image-io)
# check their address-space cap only here, outside AddressSanitizer. The tests run a few dozen to a
# process, each shard under a time limit (run_shards.py), every label but the scripts' own checks.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
python3 scripts/run_shards.py build '^scripts$' "$jobs"
echo "plain tests: every test program passed at -O2"
