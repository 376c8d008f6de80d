#!/usr/bin/env bash
# scripts/run_shards.py on a stand-in test program whose tests pass, fail or hang: a run whose shards
# all pass ends with 0; a failing shard, or one that outlasts the shard limit (here 3 s) with a server
# or command it started still holding the output open, fails the run with the shard named and why, and
# the run itself ends soon after the limit: what the shard started in its session goes with it, and
# what left the session is read from for a bounded time only. Tests the table of measured times gives
# more than a shard's budget get a shard each, the others share one.
source "$(dirname "$0")/case_tally.sh"

# The stand-in: runs the tests its filter names. "hangs" starts a child that holds the output open, as
# an X server a test started would, and waits for ever; "lingers" starts it in a process group of its
# own, as the tests' shell helper runs a command, "escapes" in a session of its own, as a daemon; both
# leave its process number beside the stand-in.
cat > "$work/fake_tests" <<'FAKE'
#!/usr/bin/env bash
filter=${1#--gtest_filter=}
here=$(dirname "$0")
case $filter in
  *heavy*heavy*) echo "two heavy tests in one shard: $filter"; exit 1 ;;
  *light*) [[ $filter == *light*light* ]] || { echo "the light tests in shards of their own: $filter"; exit 1; } ;;
  *slow*) printf '[ RUN      ] Fake.slow\n[       OK ] Fake.slow (12000 ms)\n' ;;
  *hangs*) echo "hanging now"; sleep 1000 & sleep 1000 ;;
  *lingers*)
    python3 -c 'import os; os.setpgid(0, 0); os.execvp("sleep", ["sleep", "1000"])' &
    echo $! > "$here/pid-lingers"; sleep 1000 ;;
  *escapes*) setsid sleep 1000 & echo $! > "$here/pid-escapes"; sleep 1000 ;;
  *fails*) echo "Failure: expected 1, got 2"; exit 1 ;;
  # As a test program that dies in its second test: the first one's lines are left out of what is shown.
  *dies*)
    printf '[ RUN      ] Fake.first\nfirst said\n[       OK ] Fake.first (0 ms)\n[ RUN      ] Fake.dies\n'
    echo "Xvfb said something"; kill -PIPE $$ ;;
  # As one that dies after its first test ended, before the next began.
  *between*)
    printf 'before the tests\n[ RUN      ] Fake.first\n[       OK ] Fake.first (0 ms)\nbetween the tests\n'
    kill -PIPE $$ ;;
  *) echo "ok" ;;
esac
FAKE
chmod +x "$work/fake_tests"
# Measured: the heavy tests take more than a shard's budget (60 s) each.
printf '# seconds\nFake.heavy* 100\n' > "$work/times"

# check <case> <expected status> <pattern a line of the output must match> <tests: name=label ...>
check() {
  local name=$1 want=$2 has=$3 status=0 build="$work/build-$RANDOM"
  shift 3
  mkdir -p "$build"
  for t in "$@"; do
    printf 'add_test(%s "%s" "--gtest_filter=Fake.%s")\nset_tests_properties(%s PROPERTIES LABELS "fake")\n' \
      "$t" "$work/fake_tests" "$t" "$t" >> "$build/CTestTestfile.cmake"
  done
  local begun=$SECONDS
  timeout 300 python3 -c "
import sys
sys.path.insert(0, '$root/scripts')
import run_shards
run_shards.SHARD_TIMEOUT = 3
run_shards.TIMES_FILE = '$work/times'
sys.argv = ['run_shards.py', '$build', 'none-left-out', '4']
run_shards.main()" > "$work/out" 2>&1 || status=$?
  local why=""
  ((status == want)) || why="exit status $status, not $want"
  grep -qE -- "$has" "$work/out" || why+="${why:+; }no '$has' in the output"
  # Far less than the stand-in's children would hold it (1000 s); on a loaded machine starting Python and
  # ctest alone has taken 10 s.
  ((SECONDS - begun < 120)) || why+="${why:+; }the run took $((SECONDS - begun)) s"
  verdict run_shards_test "$name" "$why" "$work/out"
}

check "every shard passes" 0 "^2 tests passed" quick other
check "a failing shard fails the run" 1 "^failed: fake_tests shard 1/1" quick fails
check "a failing shard's output is shown" 1 "expected 1, got 2" fails
check "a shard that dies by a signal names it and the test it was running" 1 \
  "^---- fake_tests shard 1/1 failed \\(died by SIGPIPE while running Fake.dies\\) ----" dies
check "a shard that dies shows what its running test printed" 1 "^Xvfb said something" dies
status=0
grep -q "first said" "$work/out" && status=1
verdict run_shards_test "a shard that dies leaves out what the tests that passed printed" \
  "$( ((status == 0)) || echo "the first test's output is shown")" "$work/out"
check "a shard that dies between two tests says it died outside every test" 1 \
  "^---- fake_tests shard 1/1 failed \\(died by SIGPIPE outside every test\\) ----" between
check "a shard that dies shows what was printed before its tests" 1 "^before the tests" between
check "a shard that dies shows what was printed between its tests" 1 "^between the tests" between
check "tests measured beyond a shard's budget get a shard each, the light ones share one" 0 \
  "^4 tests of 1 programs in 3 shards" heavy1 light1 heavy2 light2
check "the slowest shards are shown with their share of the limit" 0 \
  "^slowest shards \\(of the 3 s limit\\): fake_tests shard [0-9]/3 [0-9]+ s \\([0-9]+%; measured [0-9]+ s quiet\\).*measured 100 s" \
  heavy1 light1 heavy2 light2
check "a slow test that the table does not list is named" 0 \
  "^tests over 10 s that times does not list: Fake.slow 12 s" slow
check "a hung shard fails the run" 1 "^failed: fake_tests shard 1/1" hangs
check "a hung shard says why" 1 "failed \\(hung: stopped at the shard limit of 3 s\\)" hangs
check "a hung shard's output is shown" 1 "^hanging now" hangs
check "a hung shard's command in a group of its own does not hold the run" 1 \
  "failed \\(hung: stopped at the shard limit of 3 s\\) ----" lingers
# Gone, or a zombie its new parent has not reaped yet.
pid=$(cat "$work/pid-lingers")
why=""
if [[ $(sed 's/.*) //' "/proc/$pid/stat" 2> /dev/null | cut -d' ' -f1) =~ ^[^Z]$ ]]; then
  why="the command (pid $pid) still runs"
  kill -KILL "$pid"
fi
verdict run_shards_test "a hung shard's command in a group of its own goes with it" "$why" "$work/out"
check "a command that left the shard's session holds the run only a few seconds" 1 \
  "failed \\(hung: stopped at the shard limit of 3 s; its output was still held open 5 s after\\)" escapes
kill -KILL "$(cat "$work/pid-escapes")" 2> /dev/null || true
tally run_shards_test
