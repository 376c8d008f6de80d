#!/usr/bin/env bash
# scripts/run_shards.py on a stand-in test program whose tests pass, fail or hang: a run whose shards
# all pass ends with 0; a failing shard, or one that outlasts the shard limit (here 3 s) with a server
# or command it started still holding the output open, fails the run with the shard named and why, and
# the run itself ends soon after the limit: what the shard started in its session goes with it, and
# what left the session is read from for a bounded time only. Tests the table of measured times gives
# more than a shard's budget get a shard each, the others share one. The times a run measured check the
# table whatever the machine's speed: a test it does not list that takes a long test's share, or a row
# that names no test, fails the run.
source "$(dirname "$0")/case_tally.sh"

# The stand-in: runs the tests its filter names. "hangs" starts a child that holds the output open, as
# an X server a test started would, and waits for ever; "lingers" starts it in a process group of its
# own, as the tests' shell helper runs a command, "escapes" in a session of its own, as a daemon; both
# leave its process number beside the stand-in.
cat > "$work/fake_tests" <<'FAKE'
#!/usr/bin/env bash
filter=${1#--gtest_filter=}
here=$(dirname "$0")
# Tests named <name>_<n>ms end after n milliseconds, as GoogleTest tells it; "skipped" ones skip.
if [[ $filter == *ms ]]; then
  for test in ${filter//:/ }; do
    ms=${test##*_}
    ended="       OK "
    [[ $test != *skipped* ]] || ended="  SKIPPED "
    printf '[ RUN      ] %s\n[%s] %s (%s ms)\n' "$test" "$ended" "$test" "${ms%ms}"
  done
  exit 0
fi
case $filter in
  *heavy*heavy*) echo "two heavy tests in one shard: $filter"; exit 1 ;;
  *light*) [[ $filter == *light*light* ]] || { echo "the light tests in shards of their own: $filter"; exit 1; } ;;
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
# The table of measured times: empty but for the cases that give one of their own.
printf '# seconds\n' > "$work/times"
times=$work/times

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
run_shards.TIMES_FILE = '$times'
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
# Measured: the heavy tests take more than a shard's budget (60 s) each.
mkdir "$work/heavy"
printf 'Fake.heavy* 100\n' > "$work/heavy/times"
times=$work/heavy/times
check "tests measured beyond a shard's budget get a shard each, the light ones share one" 0 \
  "^4 tests of 1 programs in 3 shards" heavy1 light1 heavy2 light2
check "the slowest shards are shown with their share of the limit" 0 \
  "^slowest shards \\(of the 3 s limit\\): fake_tests shard [0-9]/3 [0-9]+ s \\([0-9]+%; measured [0-9]+ s quiet\\).*measured 100 s" \
  heavy1 light1 heavy2 light2
times=$work/times

# The table's check: the road tests are listed at 30 s.
mkdir "$work/road"
times=$work/road/times
printf 'Fake.road* 30\nFake.other_* 20\n' > "$times"
# check_speeds <case> <expected status> <pattern> <tests at a quiet speed: name_<seconds>>: the same run
# at the table's speed and ten times slower end alike.
check_speeds() {
  local name=$1 want=$2 has=$3 tests=() slow=()
  shift 3
  for t in "$@"; do
    tests+=("${t%_*}_$((${t##*_} * 1000))ms") slow+=("${t%_*}_$((${t##*_} * 10000))ms")
  done
  check "$name, at the table's speed" "$want" "$has" "${tests[@]}"
  check "$name, ten times slower" "$want" "$has" "${slow[@]}"
}
check_speeds "tests as long as their rows pass" 0 "^5 tests passed" road1_30 road2_30 other_20 quick_0 quick2_1
check_speeds "a test the table does not list taking a long test's share fails the run" 1 \
  "^times: Fake.unlisted_[0-9]+ms took [0-9.]+ s, 20 s at the table's speed.*it needs a row" \
  road1_30 road2_30 other_20 unlisted_20
check_speeds "one of 5 s is named for a row, and passes" 0 \
  "^tests worth a row in times: Fake.unlisted_[0-9]+ms took [0-9.]+ s, 5 s at the table's speed" \
  road1_30 road2_30 other_20 unlisted_5
printf 'Fake.other_* 20\nFake.third_* 20\n' > "$times"
check_speeds "the road tests without their rows fail the run" 1 "^times: Fake.road1_[0-9]+ms took .*it needs a row" \
  road1_30 road2_30 other_20 third_20
# Rows give the slower tree's seconds: in the faster one the tests that work take a fifth of them,
# those that wait as long; a test that waits is measured by the latter.
printf 'Fake.work* 30\nFake.wait* 30\n' > "$times"
check_speeds "a test that waits is set against the tests that wait where those that work run ahead" 0 \
  "^tests worth a row in times: Fake.unlisted_[0-9]+ms took [0-9.]+ s, 5 s at the table's speed" \
  work1_6 work2_6 work3_6 wait1_30 wait2_30 unlisted_5
printf 'Fake.road* 30\nFake.skippedA* 30\nFake.skippedB* 30\nFake.skippedC* 30\n' > "$times"
check "a skipped test does not set the run's speed" 0 "^5 tests passed" road1_30000ms skippedA_100ms skippedB_100ms \
  skippedC_100ms unlisted_5000ms
printf 'Fake.road* 30\nFake.gone* 20\n' > "$times"
check "a row that names no test fails the run" 1 '^times: the row "Fake.gone\*" names no test' road1_30000ms
printf 'Fake.road* 30\nFake.road1* 20\n' > "$times"
check "a row that only names tests an earlier row names fails the run" 1 \
  '^times: the row "Fake.road1\*" names no test' road1_30000ms
times=$work/times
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
