# The frame of the scripts' checks that run a table of cases, sourced by each: the checkout's root, a
# temporary folder removed when the check ends, and the tally of its cases.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0 failed=0

# verdict <check> <case> <why it failed, empty when it passed> <output file>: counts the case; a failed
# one is printed with the output it made.
verdict() {
  if [[ -z $3 ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "$1: $2: $3; it printed:"
    sed 's/^/    /' "$4"
  fi
}

# tally <check>: prints the tally and fails when a case failed.
tally() {
  echo "$1: $passed passed, $failed failed"
  ((failed == 0))
}
