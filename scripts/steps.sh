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
