#!/usr/bin/env bash
# Installs what is missing, builds in the Release configuration (the product code admits no
# warning), runs every test, runs the program itself on a private X server (open, measure, close,
# by mouse and keys), runs the tests of every folder again under AddressSanitizer and
# UndefinedBehaviorSanitizer and the worker and web tests under ThreadSanitizer, builds the product
# code and the reader fuzzers with clang in one tree, runs the fuzzers briefly, then a short smoke run
# of the benchmarks. Each step prints its wall and CPU time, and a table of them ends the run.
set -euo pipefail
cd "$(dirname "$0")/.."
# The set-up below installs every tool the tests call, so a test that finds one missing fails
# instead of skipping.
export CI="${CI:-1}"
jobs=$(nproc 2>/dev/null || echo 2)

# Seconds since the epoch, and CPU seconds (user and system) of every process this shell has waited
# for so far.
now() { date +%s.%N; }
children_cpu() {
  # The shell's own record ($$ is this shell in a command substitution too): fields 16 and 17, in
  # clock ticks.
  awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); print ($14 + $15) / hz }' "/proc/$$/stat"
}
summary=()
# step <name> <command...>: runs a step and reports its wall time and the CPU time of everything it
# started, so that a slow step shows in the log.
step() {
  local name=$1
  shift
  local wall cpu status=0 line
  wall=$(now)
  cpu=$(children_cpu)
  echo "==== $name"
  "$@" || status=$?
  line=$(awk -v n="$name" -v w="$(now) - $wall" -v c="$(children_cpu) - $cpu" 'BEGIN {
    split(w, a, " - "); split(c, b, " - ")
    printf "%-17s %6.1f min wall %7.1f CPU-min", n, (a[1] - a[2]) / 60, (b[1] - b[2]) / 60 }')
  summary+=("$line")
  echo "==== $line$( ((status == 0)) || echo ", failed ($status)")"
  if ((status != 0)); then
    printf '%s\n' "${summary[@]}"
    exit "$status"
  fi
}

step setup bash scripts/setup.sh
step build bash scripts/build.sh
# A test that hangs fails after 15 minutes instead of holding up the run.
step tests ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 900
step desktop-road bash scripts/desktop-road.sh
step sanitizers bash scripts/sanitize.sh
step thread-sanitizer bash scripts/tsan.sh
step clang bash scripts/clang-build.sh
step fuzz bash scripts/fuzz.sh
bench_smoke() {
  VLET_BENCH_SMOKE=1 ./build/bench/vlet-bench --benchmark_min_time=0.001 > build/bench-smoke.txt
  echo "benchmarks: smoke run done"
}
step bench-smoke bench_smoke
echo "==== steps"
printf '%s\n' "${summary[@]}"
