#!/usr/bin/env bash
# Runs the tests of the code that runs on threads of its own under ThreadSanitizer (built into
# build-tsan/ by scripts/tsan-build.sh, run first; nothing to do when it has been): the image I/O
# tests that hand loads to worker threads or fetch from the web, the preview dialog's page sizes and
# previews made on threads of their own that post to its window (with a program around the dialog
# ended by SIGTERM while a preview is made, whose stopped job must touch nothing of the windows as
# they close), and the measurement's median filter, whose colour channels run on three threads while
# the window's progress is polled. A data race fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${VLET_JOBS:-$(nproc 2>/dev/null || echo 2)}
bash scripts/tsan-build.sh
mapfile -t programs < build-tsan/tsan-programs.txt
# As many programs at a time as there are processors: most of their tests wait on one thread. Each
# one's output is shown when it ends.
out=build-tsan/runs
rm -rf "$out" && mkdir -p "$out"
run_one() {
  local status=0
  TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1" setarch "$(uname -m)" -R "./build-tsan/$1" \
    > "$out/$2.log" 2>&1 || status=$?
  echo "$status" > "$out/$2.status"
}
for i in "${!programs[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
  run_one "${programs[$i]}" "$i" &
done
wait
failed=0
for i in "${!programs[@]}"; do
  status=$(cat "$out/$i.status" 2> /dev/null || echo "no status")
  echo "---- ${programs[$i]} (exit $status)"
  cat "$out/$i.log"
  [[ $status == 0 ]] || failed=1
done
((failed == 0)) || { echo "thread sanitizer: a program failed" >&2; exit 1; }
echo "thread sanitizer: the worker, web, preview, program end and median filter tests ran without a data race"
