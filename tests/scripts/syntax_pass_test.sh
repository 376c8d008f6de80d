#!/usr/bin/env bash
# scripts/syntax_pass.py on a stand-in tree of one batch, as CMake writes it (a generated source that
# includes the batch's files, in the compile database with the batch's command): files that compile
# on their own pass, and the batch still builds; a file that uses a name only an earlier file of its
# batch brings in (a header it does not include, a routine of that file) fails the pass with the file
# named, though the batch itself builds; a tree without batches fails, as it checks nothing.
source "$(dirname "$0")/case_tally.sh"

# check <case> <expected status> <pattern a line of the output must match> <file text ...>: the files
# make one batch, in order.
check() {
  local name=$1 want=$2 has=$3 status=0 why="" tree="$work/tree-$RANDOM" n=0
  shift 3
  mkdir -p "$tree/Unity"
  : > "$tree/Unity/unity_0_cxx.cxx"
  for text in "$@"; do
    n=$((n + 1))
    printf '%s\n' "$text" > "$tree/f$n.cpp"
    printf '#include "%s"\n' "$tree/f$n.cpp" >> "$tree/Unity/unity_0_cxx.cxx"
  done
  if [[ $name == *"no batches"* ]]; then
    printf '[{"directory": "%s", "file": "%s/f1.cpp", "command": "c++ -std=c++20 -o f1.o -c %s/f1.cpp"}]\n' \
      "$tree" "$tree" "$tree" > "$tree/compile_commands.json"
  else
    printf '[{"directory": "%s", "file": "%s", "command": "c++ -std=c++20 -Werror -o u.o -c %s"}]\n' \
      "$tree" "$tree/Unity/unity_0_cxx.cxx" "$tree/Unity/unity_0_cxx.cxx" > "$tree/compile_commands.json"
    # The batch itself builds in every case: what the pass finds, the batched build cannot.
    (cd "$tree" && c++ -std=c++20 -Werror -c Unity/unity_0_cxx.cxx -o u.o) > "$work/batch" 2>&1 ||
      why="the batch itself does not build"
  fi
  python3 "$root/scripts/syntax_pass.py" "$tree" 2 > "$work/out" 2>&1 || status=$?
  ((status == want)) || why+="${why:+; }exit status $status, not $want"
  grep -qE -- "$has" "$work/out" || why+="${why:+; }no '$has' in the output"
  verdict syntax_pass_test "$name" "$why" "$work/out"
}

check "files that compile on their own" 0 "^syntax pass: the 2 files of the batches compile on their own" \
  '#include <string>
std::string Name() { return "a"; }' \
  '#include <string>
std::string Other() { return "b"; }'
check "a header only an earlier file includes" 1 "^---- .*/f2.cpp does not compile on its own" \
  '#include <string>
std::string Name() { return "a"; }' \
  'std::string Other() { return "b"; }'
check "a routine of an earlier file" 1 "^syntax pass: 1 of 2 files do not compile on their own" \
  'static int Twice(int V) { return 2 * V; }
int Four() { return Twice(2); }' \
  'int Six() { return Twice(3); }'
check "a tree with no batches" 1 "no batches in .*: nothing to check" 'int One() { return 1; }'
tally syntax_pass_test
