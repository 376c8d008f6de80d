#!/usr/bin/env bash
# scripts/run_shards.py on a stand-in test program whose tests pass, fail or hang: a run whose shards
# all pass ends with 0; a failing shard, or one that outlasts the shard limit (here 3 s) with a server
# it started still holding the output open, fails the run with the shard named and why, and the run
# itself ends soon after the limit.
source "$(dirname "$0")/case_tally.sh"

# The stand-in: runs the tests its filter names. "hangs" starts a child that holds the output open, as
# an X server a test started would, and waits for ever.
cat > "$work/fake_tests" <<'FAKE'
#!/usr/bin/env bash
filter=${1#--gtest_filter=}
case $filter in
  *hangs*) echo "hanging now"; sleep 1000 & sleep 1000 ;;
  *fails*) echo "Failure: expected 1, got 2"; exit 1 ;;
  *) echo "ok" ;;
esac
FAKE
chmod +x "$work/fake_tests"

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
  timeout 60 python3 -c "
import sys
sys.path.insert(0, '$root/scripts')
import run_shards
run_shards.SHARD_TIMEOUT = 3
sys.argv = ['run_shards.py', '$build', 'none-left-out', '4']
run_shards.main()" > "$work/out" 2>&1 || status=$?
  local why=""
  ((status == want)) || why="exit status $status, not $want"
  grep -qE -- "$has" "$work/out" || why+="${why:+; }no '$has' in the output"
  ((SECONDS - begun < 20)) || why+="${why:+; }the run took $((SECONDS - begun)) s"
  verdict run_shards_test "$name" "$why" "$work/out"
}

check "every shard passes" 0 "^2 tests passed" quick other
check "a failing shard fails the run" 1 "^failed: fake_tests shard 1/1" quick fails
check "a failing shard's output is shown" 1 "expected 1, got 2" fails
check "a hung shard fails the run" 1 "^failed: fake_tests shard 1/1" hangs
check "a hung shard says why" 1 "failed \\(hung: stopped at the shard limit of 3 s\\)" hangs
check "a hung shard's output is shown" 1 "^hanging now" hangs
tally run_shards_test
