#!/usr/bin/env bash
# scripts/check_test_deadlines.py on small target files: programs that link test_support and whose
# sources and test libraries have no main pass, and so does a main inside a string; a program with a
# main of its own (in its sources or in a test library it links), one that does not link
# test_support, and a shared main that does not append the deadline watch before it runs the tests
# fail, each named.
source "$(dirname "$0")/case_tally.sh"

good_main='int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(NewTestDeadlineWatch());
  return RUN_ALL_TESTS();
}'

# check <case> <expected status> <shared main> <program's links> <program's source> <library's source>
# [<text the output names>]
check() {
  local name=$1 want=$2 named=${7:-} status=0 why=""
  printf '%s\n' "$3" > "$work/TestMain.cpp"
  printf '%s\n' "$5" > "$work/a_test.cpp"
  printf '%s\n' "$6" > "$work/helper.cpp"
  {
    printf 'test_support\tSTATIC_LIBRARY\t%s\tGTest::gtest\t%s\t\n' "$work" "$work/TestMain.cpp"
    printf 'test_helper\tSTATIC_LIBRARY\t%s\ttest_support\t%s\t\n' "$work" "$work/helper.cpp"
    printf 'test-a\tEXECUTABLE\t%s\t%s\t%s\t\n' "$work" "$4" "$work/a_test.cpp"
  } > "$work/targets.txt"
  python3 "$root/scripts/check_test_deadlines.py" "$work/targets.txt" > "$work/out" 2>&1 || status=$?
  ((status == want)) || why="exit status $status, not $want"
  [[ -z $why && -n $named ]] && ! grep -qF "$named" "$work/out" && why="$named not named"
  verdict test_deadlines_test "$name" "$why" "$work/out"
}

check "programs of the shared main" 0 "$good_main" 'test_helper;test_support' 'TEST(A, B) {}' \
  'const char* Source = "int main(void) { return 0; }";'
check "a main of the program's own" 1 "$good_main" 'test_support' 'TEST(A, B) {}
int main() { return RUN_ALL_TESTS(); }' '' "$work/a_test.cpp:2: test-a has a main of its own"
check "a main in a test library it links" 1 "$good_main" 'test_helper;test_support' 'TEST(A, B) {}' \
  '  auto main(int, char**) -> int { return 0; }' "$work/helper.cpp:1: test-a has a main of its own"
check "a program without test_support" 1 "$good_main" 'GTest::gtest_main' 'TEST(A, B) {}' '' \
  'test-a: does not link test_support'
check "a shared main without the watch" 1 'int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}' 'test_support' 'TEST(A, B) {}' '' 'does not append NewTestDeadlineWatch()'
check "the watch appended after the tests ran" 1 'int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  ::testing::UnitTest::GetInstance()->listeners().Append(NewTestDeadlineWatch());
  return status;
}' 'test_support' 'TEST(A, B) {}' '' 'does not append NewTestDeadlineWatch()'
tally test_deadlines_test
