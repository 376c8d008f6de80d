#!/usr/bin/env bash
# scripts/check_header_namespaces.py on a small folder: a header that opens an unnamed namespace (at
# the top, nested in a named one, inline, with attributes, in a subfolder) fails the check and is named
# with its line; named namespaces, nested names, aliases, the words in comments and strings, and source
# files pass. Then g++ itself on the header the check refuses: a class of the header that holds the
# unnamed namespace's type is an error under -Werror=subobject-linkage (the file-by-file trees' rule),
# and the same header with the namespace named builds.
source "$(dirname "$0")/case_tally.sh"

# check <case> <expected status> <file> <its text> [<expected line in the output>]
check() {
  local name=$1 want=$2 file=$3 line=${5:-} status=0 why=""
  rm -rf "$work/src" && mkdir -p "$work/src/$(dirname "$file")"
  printf '%s\n' "$4" > "$work/src/$file"
  (cd "$work" && python3 "$root/scripts/check_header_namespaces.py" src) > "$work/out" 2>&1 || status=$?
  ((status == want)) || why="exit status $status, not $want"
  [[ -z $why && -n $line ]] && ! grep -qF "src/$file:$line:" "$work/out" && why="src/$file:$line not named"
  verdict header_namespaces_test "$name" "$why" "$work/out"
}

check "an unnamed namespace" 1 a.h '#pragma once
// helpers
namespace {
struct TRow { int X; };
}' 3
check "one nested in a named namespace" 1 a.h 'namespace outer {
namespace inner {}
namespace{ int Near(double V) { return int(V); } }
}' 3
check "an inline one" 1 a.h 'inline namespace {}' 1
check "one with attributes" 1 a.h 'namespace [[deprecated]] __attribute__((visibility("hidden")))
{
}' 1
check "one of another header extension, in a subfolder" 1 deep/er/a.hpp '/* a
comment */ namespace {}' 2
check "named namespaces, nested names and aliases" 0 a.h 'namespace detail { struct TRow {}; }
namespace a::b { inline int Near(double V) { return int(V); } }
namespace fs = std::filesystem;
inline namespace v1 {}'
check "the words in comments and strings" 0 a.h '// namespace { int X; }
/* namespace
{ */
const char* Text = "namespace {";
const char* Raw = R"(namespace {)";
const char Brace = '"'"'{'"'"';'
check "a source file" 0 a.cpp 'namespace { struct TRow { int X; }; }'

# The fault the check stands for, in g++: a header's class that holds a type of the header's unnamed
# namespace is an error in the file-by-file trees. The check refuses that header, and the same header
# with the namespace named (what the check asks for) builds and passes it.
# gxx <case> <expected status of g++ and of the check> <the namespace's name, empty for none>
gxx() {
  local name=$1 want=$2 namespace=$3 status=0 checked=0
  rm -rf "$work/src" && mkdir -p "$work/src"
  printf '#pragma once\nnamespace %s{ struct TRow { int X; }; }\nstruct TTable { %sTRow Row; };\n' \
    "${namespace:+$namespace }" "${namespace:+$namespace::}" > "$work/src/table.h"
  printf '#include "table.h"\nint Width(const TTable& T) { return T.Row.X; }\n' > "$work/src/use.cpp"
  g++ -std=c++20 -fsyntax-only -Werror=subobject-linkage "$work/src/use.cpp" > "$work/out" 2>&1 || status=$?
  (cd "$work" && python3 "$root/scripts/check_header_namespaces.py" src) >> "$work/out" 2>&1 || checked=$?
  verdict header_namespaces_test "$name" "$( ((status == want && checked == want)) ||
    echo "g++'s exit status $status, the check's $checked, not $want")" "$work/out"
}
if [[ -z ${CI:-} ]] && ! command -v g++ > /dev/null; then
  echo "header_namespaces_test: g++ missing, its cases skipped"
else
  gxx "g++: a header's class holding an unnamed namespace's type" 1 ""
  gxx "g++: the same with the namespace named" 0 detail
fi

tally header_namespaces_test
