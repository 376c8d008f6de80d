#!/usr/bin/env bash
# A short run of every benchmark on a private X server (the combo box's fill on X needs one), with
# pictures shrunk. A benchmark that reports an error fails the step as a crash does: a benchmark that
# no longer measures what it says is broken, not skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/bench-smoke.txt
# libbenchmark dies fitting a curve to sizes whose runs all failed: the last lines name the benchmark.
status=0
VLET_BENCH_SMOKE=1 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  ./build/bench/vlet-bench --benchmark_min_time=0.001 > "$out" || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 8 "$out" >&2
  echo "benchmarks: the run ended with status $status" >&2
  exit "$status"
fi
if grep -n "ERROR OCCURRED" "$out"; then
  echo "benchmarks: the runs above reported an error" >&2
  exit 1
fi
echo "benchmarks: smoke run done, $(grep -c '^BM_' "$out") lines"
