# The step machinery of scripts/test.sh, sourced by it (and by its check, tests/scripts/steps_test.sh).
# step <name> <command...> runs one step, prints its wall time and the CPU time of everything it
# started, and ends the run with the step's status when it fails; `step_table` prints the times of
# the steps so far and of the whole run. Call step at the top level of the script, not on the left of
# || or && nor in an if: bash runs such a context with -e off, down into every function and subshell
# called there. `background` starts a step that runs beside the steps after it (below).

# Seconds since the epoch, and CPU seconds (user and system) of every process this shell has waited
# for so far.
now() { date +%s.%N; }
children_cpu() {
  # The shell's own record ($$ is this shell in a command substitution too): fields 16 and 17, in
  # clock ticks.
  awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); print ($14 + $15) / hz }' "/proc/$$/stat"
}
summary=()
run_start=$(now)
step_table() {
  printf '%s\n' "${summary[@]}"
  # The steps' wall times overlap where one ran in the background.
  awk -v w="$(now) - $run_start" -v c="$(children_cpu)" 'BEGIN {
    split(w, a, " - "); printf "%-17s %6.1f min wall %7.1f CPU-min\n", "run", (a[1] - a[2]) / 60, c / 60 }'
}

# background <name> <command...>: starts a step that runs beside the steps after it, at a lower
# priority (nice 10): it takes the processor time they leave (their waits on X and web servers, a
# test program that runs alone) before its own. `step <name> await <name>` waits for it, prints its
# output and ends with its status; its line in the table gives its wall time from its start and its
# CPU time. One that fails ends the run as soon as the step that runs meanwhile ends; a run that ends
# before it is awaited ends it, with everything it started. Call it at the top level, as step; the
# command is a program, not a function.
background_dir=$(mktemp -d)
declare -A background_pids=()
trap background_stop EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
background() {
  local name=$1
  shift
  local dir=$background_dir/$name
  mkdir "$dir"
  now > "$dir/start"
  (
    set +e
    # A session of its own: background_stop ends the command and everything it started at once.
    setsid nice -n 10 "$@" > "$dir/output" 2>&1 &
    echo $! > "$dir/group"
    wait $!
    echo $? > "$dir/status.new"
    mv "$dir/status.new" "$dir/status"
    # Until the run reaps this shell after the step that awaits it, the command's CPU time is held
    # here, so that it counts in that step and in no other.
    until [[ -e $dir/awaited ]] || ! kill -0 $$ 2> /dev/null; do sleep 0.2; done
  ) &
  background_pids[$name]=$!
  echo "==== $name (in the background)"
}
# await <name>: (run as a step) waits for the background step, prints its output and ends with its
# status.
await() {
  local dir=$background_dir/$1
  until [[ -e $dir/status ]]; do sleep 0.5; done
  cat "$dir/output"
  touch "$dir/awaited"
  return "$(cat "$dir/status")"
}
# After each step: reaps the background steps it awaited.
background_reap() {
  local name
  for name in "${!background_pids[@]}"; do
    if [[ -e $background_dir/$name/awaited ]]; then
      wait "${background_pids[$name]}" 2> /dev/null || true
      unset 'background_pids[$name]'
    fi
  done
}
# After each step that passed: a background step that failed meanwhile is awaited at once, and so
# ends the run with its output and status.
background_failed() {
  local name status
  for name in "${!background_pids[@]}"; do
    if status=$(cat "$background_dir/$name/status" 2> /dev/null) && ((status != 0)); then
      step "$name" await "$name"
    fi
  done
}
# At the end of the run: ends what still runs in the background, every process it started too.
background_stop() {
  local name group
  for name in "${!background_pids[@]}"; do
    if group=$(cat "$background_dir/$name/group" 2> /dev/null); then
      kill -TERM -- "-$group" 2> /dev/null || true
    fi
    kill -TERM "${background_pids[$name]}" 2> /dev/null || true
  done
  rm -rf "$background_dir"
}
step() {
  local name=$1
  shift
  local wall cpu status line
  wall=$(now)
  cpu=$(children_cpu)
  echo "==== $name"
  # The step runs in a subshell with -e (and pipefail) in force, so that any command of a function
  # step that fails ends the step there with its status. Called as `"$@" || status=$?` a function
  # would run with -e off, and only its last command would count.
  set +e
  (
    set -eo pipefail
    "$@"
  )
  status=$?
  set -e
  background_reap
  # An awaited step's wall time runs from its start in the background.
  [[ $1 != await ]] || wall=$(cat "$background_dir/$2/start")
  line=$(awk -v n="$name" -v w="$(now) - $wall" -v c="$(children_cpu) - $cpu" 'BEGIN {
    split(w, a, " - "); split(c, b, " - ")
    printf "%-17s %6.1f min wall %7.1f CPU-min", n, (a[1] - a[2]) / 60, (b[1] - b[2]) / 60 }')
  summary+=("$line")
  echo "==== $line$( ((status == 0)) || echo ", failed ($status)")"
  if ((status != 0)); then
    step_table
    exit "$status"
  fi
  background_failed
}
