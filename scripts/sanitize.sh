#!/usr/bin/env bash
# Runs the tests of every folder (the platform, the image, chart and control libraries and the
# application) in the clang tree, where everything is built with AddressSanitizer and
# UndefinedBehaviorSanitizer (scripts/clang-build.sh, run first; nothing to do when it has been). A
# memory error, a leak or an undefined operation fails the shard it happens in. The tests run a few
# dozen to a process (run_shards.py): an instrumented process costs more to start than most tests take.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
# Every test but those of these labels: the scripts' own checks are no test programs. A folder's tests
# join by themselves; a test that cannot run here fails the run until its label is named.
left_out='^scripts$'
bash scripts/clang-build.sh
python3 scripts/run_shards.py build-clang "$left_out" "$jobs"
echo "sanitizers: the tests ran clean under ASan and UBSan"
