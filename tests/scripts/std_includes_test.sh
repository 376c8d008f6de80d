#!/usr/bin/env bash
# scripts/check_std_includes.py on a small library: a source that sorts with only a header of its own
# that includes <vector> fails the check and is named with its line; with <algorithm> it passes, as it
# does for std::min (which <vector> declares through the library's inner header) and for the name in a
# comment or a string; a header is read as a source is. Then clang itself, without the precompiled
# headers, on the file the check refuses: it does not compile alone, and with <algorithm> it does.
source "$(dirname "$0")/case_tally.sh"

# write <header text> <source text>: the library lib/ of one header and one source, and its targets file.
write() {
  rm -rf "$work/src" && mkdir -p "$work/src/lib"
  printf '%s\n' "$1" > "$work/src/lib/rows.h"
  printf '%s\n' "$2" > "$work/src/lib/use.cpp"
  printf 'lib\tSTATIC_LIBRARY\t%s\t\t%s\t\n' "$work/src/lib" "$work/src/lib/use.cpp" > "$work/targets.txt"
}
header='#pragma once
#include <vector>
inline std::vector<int> Rows() { return {3, 1, 2}; }'

# check <case> <expected status> <header text> <source text> [<expected place in the output>]
check() {
  local name=$1 want=$2 place=${5:-} status=0 why=""
  write "$3" "$4"
  python3 "$root/scripts/check_std_includes.py" "$work/targets.txt" > "$work/out" 2>&1 || status=$?
  ((status == want)) || why="exit status $status, not $want"
  [[ -z $why && -n $place ]] && ! grep -qF "$place" "$work/out" && why="$place not named"
  verdict std_includes_test "$name" "$why" "$work/out"
}

sorts='#include "rows.h"
int First() {
  auto r = Rows();
  std::sort(r.begin(), r.end());
  return r[0];
}'
check "std::sort without <algorithm>" 1 "$header" "$sorts" "lib/use.cpp:4: std::sort without <algorithm>"
check "std::sort with <algorithm>" 0 "$header" "#include <algorithm>
$sorts"
check "std::min through <vector>" 0 "$header" '#include "rows.h"
int Least() { return std::min(Rows()[0], 2); }'
check "the name in a comment and a string" 0 "$header" '#include "rows.h"
// std::sort(r.begin(), r.end());
const char* Text = "std::sort";'
check "a header that wraps std::function without <functional>" 1 '#pragma once
#include <vector>
inline std::function<int()> Count() { return [] { return 1; }; }' '#include "rows.h"' \
  "lib/rows.h:3: std::function without <functional>"

# The compiler's own verdict on the file the check refuses, and on the same file with the include.
# clang <case> <expected status> <include line, empty for none>
clang() {
  local name=$1 want=$2 status=0
  write "$header" "$3
$sorts"
  clang++ -std=c++20 -fsyntax-only "$work/src/lib/use.cpp" > "$work/out" 2>&1 || status=$?
  verdict std_includes_test "$name" "$( ((status == want)) || echo "clang's exit status $status, not $want")" "$work/out"
}
if [[ -z ${CI:-} ]] && ! command -v clang++ > /dev/null; then
  echo "std_includes_test: clang++ missing, its cases skipped"
else
  clang "clang: std::sort without <algorithm>" 1 ""
  clang "clang: the same with <algorithm>" 0 "#include <algorithm>"
fi

tally std_includes_test
