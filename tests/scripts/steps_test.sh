#!/usr/bin/env bash
# The step machinery of scripts/test.sh (scripts/steps.sh) run on small scripts of steps: a step
# fails the run as soon as any command in it fails, a function step too (a crashing program inside
# it, a failing part of a pipeline, an unset variable), and a run whose steps all pass ends with 0
# and the table of every step.
source "$(dirname "$0")/case_tally.sh"

# check <case> <expected status> <pattern a line of the output must match> <text it must not hold>
# <steps...>:
# the steps run as scripts/test.sh runs its own, after the same set-up, and "run ended" follows them.
check() {
  local name=$1 want=$2 has=$3 hasnt=$4 body=$5 status=0
  printf 'set -euo pipefail\nsource "%s/scripts/steps.sh"\n%s\necho "run ended"\n' "$root" "$body" > "$work/run.sh"
  bash "$work/run.sh" > "$work/out" 2>&1 || status=$?
  local why=""
  ((status == want)) || why="exit status $status, not $want"
  grep -qE -- "$has" "$work/out" || why+="${why:+; }no '$has' in the output"
  [[ -z $hasnt ]] || ! grep -qF -- "$hasnt" "$work/out" || why+="${why:+; }'$hasnt' in the output"
  verdict steps_test "$name" "$why" "$work/out"
}

# A program that dies of a signal, as a crashing benchmark does.
crash='bash -c '\''kill -SEGV $$'\'''

check "failing command in a function step" 1 "^==== one" "after" '
one() { false; echo after; }
step one one
step two echo two-ran'
check "later steps do not run" 1 "failed \\(1\\)" "two-ran" '
one() { false; echo after; }
step one one
step two echo two-ran'
check "crashing program inside a function step" 139 "failed \\(139\\)" "smoke run done" "
bench() { $crash > /dev/null; echo 'smoke run done'; }
step bench bench"
check "failing part of a pipeline in a function step" 139 "failed \\(139\\)" "after" "
piped() { $crash | cat; echo after; }
step piped piped"
check "unset variable in a function step" 1 "failed \\(1\\)" "after" '
unset_var() { echo "$no_such_variable"; echo after; }
step unset unset_var'
check "failing command step keeps its status" 3 "failed \\(3\\)" "run ended" '
step three bash -c "exit 3"'
check "the table lists the steps before the failure" 1 "^two +[0-9.]+ min wall" "run ended" '
step two true
one() { false; }
step one one'
check "passing steps end the run with 0" 0 "^run ended$" "failed" '
two() { true | cat; echo two-ran; }
step one echo one-ran
step two two
step_table'
check "the table holds every step" 0 "^one +[0-9.]+ min wall +[0-9.]+ CPU-min$" "" '
step one true
step_table'

tally steps_test
