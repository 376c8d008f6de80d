# The step machinery of scripts/test.sh, sourced by it (and by its check, tests/scripts/steps_test.sh).
# step <name> <command...> runs one step, prints its wall time and the CPU time of everything it
# started, and ends the run with the step's status when it fails; `step_table` prints the times of
# the steps so far. Call step at the top level of the script, not on the left of || or && nor in an
# if: bash runs such a context with -e off, down into every function and subshell called there.

# Seconds since the epoch, and CPU seconds (user and system) of every process this shell has waited
# for so far.
now() { date +%s.%N; }
children_cpu() {
  # The shell's own record ($$ is this shell in a command substitution too): fields 16 and 17, in
  # clock ticks.
  awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); print ($14 + $15) / hz }' "/proc/$$/stat"
}
summary=()
step_table() { printf '%s\n' "${summary[@]}"; }

# background <name> <command...>: starts a command that a later `step <name> collect <name>` waits
# for, under the idle scheduling class: it runs only on the processors that the steps in between
# leave idle (their waits on X servers and web servers, their single-threaded links and tests), and
# never takes one from them. Its output is kept until it is collected, and its CPU time counts in the
# step that collects it; a run that ends before that ends it too. Call it at the top level, as step.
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
  (
    set +e
    # setsid: the command and everything it starts form a group of their own, for background_stop.
    setsid chrt --idle 0 "$@" > "$dir/output" 2>&1 &
    echo $! > "$dir/group"
    wait $!
    echo $? > "$dir/status.new"
    mv "$dir/status.new" "$dir/status"
    # This shell holds the command's CPU time until the run reaps it, which it does after the step
    # that collects it.
    until [[ -e $dir/collected ]]; do sleep 0.1; done
  ) &
  background_pids[$name]=$!
}
# collect <name>: (run as a step) waits for the background command, prints its output and ends with
# its status.
collect() {
  local dir=$background_dir/$1
  until [[ -e $dir/status ]]; do sleep 0.5; done
  cat "$dir/output"
  touch "$dir/collected"
  return "$(cat "$dir/status")"
}
# After each step: reaps the background commands it collected.
background_reap() {
  local name
  for name in "${!background_pids[@]}"; do
    if [[ -e $background_dir/$name/collected ]]; then
      wait "${background_pids[$name]}" 2>/dev/null || true
      unset 'background_pids[$name]'
    fi
  done
}
# At the end of the run: ends what is still running in the background, every process it started too.
background_stop() {
  local name group
  for name in "${!background_pids[@]}"; do
    if group=$(cat "$background_dir/$name/group" 2>/dev/null); then
      kill -TERM -- "-$group" 2>/dev/null || true
    fi
    kill -TERM "${background_pids[$name]}" 2>/dev/null || true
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
  line=$(awk -v n="$name" -v w="$(now) - $wall" -v c="$(children_cpu) - $cpu" 'BEGIN {
    split(w, a, " - "); split(c, b, " - ")
    printf "%-17s %6.1f min wall %7.1f CPU-min", n, (a[1] - a[2]) / 60, (b[1] - b[2]) / 60 }')
  summary+=("$line")
  echo "==== $line$( ((status == 0)) || echo ", failed ($status)")"
  if ((status != 0)); then
    step_table
    exit "$status"
  fi
}
