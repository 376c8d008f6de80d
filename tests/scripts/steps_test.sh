#!/usr/bin/env bash
# The step machinery of scripts/test.sh (scripts/steps.sh) run on small scripts of steps: a step
# fails the run as soon as any command in it fails, a function step too (a crashing program inside
# it, a failing part of a pipeline, an unset variable), and a run whose steps all pass ends with 0
# and the table of every step and of the whole run. A step started in the background fails the step
# that awaits it with its own status and output, or the run as soon as the step that runs meanwhile
# ends; its CPU time counts where it is awaited and its wall time from its start; it ends, with all
# it started, when the run ends before it is awaited.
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
check "the table ends with the whole run" 0 "^run +[0-9.]+ min wall +[0-9.]+ CPU-min$" "" '
step one true
step_table'

# A command that spends 4 s of CPU: 0.07 CPU-minutes, printed as 0.1.
spend='bash -c '\''hz=$(getconf CLK_TCK); while read -r _ _ _ _ _ _ _ _ _ _ _ _ _ u s _ < /proc/$$/stat; ((u + s < 4 * hz)); do :; done'\'''
check "a background failure fails the step that awaits it" 4 "^==== late +[0-9.]+ min wall.*failed \\(4\\)" "run ended" '
background late bash -c "sleep 2; echo said-in-background; exit 4"
step one echo one-ran
step late await late'
check "the awaiting step prints the background output" 4 "^said-in-background$" "run ended" '
background late bash -c "echo said-in-background; exit 4"
step late await late'
check "a background failure ends the run after the step that runs meanwhile" 4 \
  "^==== late +[0-9.]+ min wall.*failed \\(4\\)" "two-ran" '
background late bash -c "exit 4"
step one sleep 1
step two echo two-ran
step late await late'
check "a background step that passes passes where it is awaited" 0 "^said-in-background$" "failed" '
background late bash -c "sleep 1; echo said-in-background"
step one echo one-ran
step late await late
step_table'
check "background CPU time counts where it is awaited" 0 "^late +[0-9.]+ min wall +0\\.1 CPU-min$" "" "
background late $spend
step one sleep 1
step late await late
step_table"
# The background step ends while the step before its await sleeps.
check "nothing of the background counts before it is awaited" 0 "^one +[0-9.]+ min wall +0\\.0 CPU-min$" "" "
background late $spend
step one sleep 6
step late await late
step_table"
# The background step sleeps 7 s beside a step of 7 s: 0.1 minutes from its start, none waited.
check "an awaited step's wall time runs from its start" 0 "^late +0\\.1 min wall" "" '
background late sleep 7
step one sleep 7
step late await late
step_table'

# A run that fails before it awaits a background step ends that step and what it started, at once: no
# process holding the marker lives on.
marker="sleep 31.$$"
check "a run that ends early ends its background" 1 "failed \\(1\\)" "run ended" "
background late bash -c '$marker & $marker; echo never'
step one bash -c 'sleep 0.5; exit 1'"
sleep 0.3
left=$(pgrep -f "$marker" || true)
why=""
[[ -z $left ]] || { why="processes of the background live on: $left"; kill $left 2> /dev/null || true; }
verdict steps_test "the background's processes end with the run" "$why" "$work/out"

tally steps_test
