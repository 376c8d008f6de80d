#!/usr/bin/env bash
# scripts/check_own_names.py on small targets of two files: a name both files keep of their own (in an
# unnamed namespace or static, a routine, a constant (the first or a later one of a declaration of
# several) or a type, a static template or one with
# attributes) fails the check whichever the signatures, and so does a routine of a file's own named as
# one a header of the target declares; names that differ, names of named namespaces, class members
# (defined in or out of their class), locals, the test framework's macros and the entries of a class's
# tables pass. A name after a macro call that takes no semicolon or after a class's tables counts too.
source "$(dirname "$0")/case_tally.sh"

# check <case> <expected status> <first file's text> <second file's text>
check() {
  local name=$1 want=$2 status=0
  printf '%s\n' "$3" > "$work/a.cpp"
  printf '%s\n' "$4" > "$work/b.cpp"
  printf 'lib\tSTATIC_LIBRARY\t%s\t\t%s;%s\t\n' "$work" "$work/a.cpp" "$work/b.cpp" > "$work/targets.txt"
  python3 "$root/scripts/check_own_names.py" "$work/targets.txt" > "$work/out" 2>&1 || status=$?
  verdict own_names_test "$name" "$( ((status == want)) || echo "exit status $status, not $want")" "$work/out"
}

check "a routine, other signatures" 1 'namespace {
int Near(double V) { return int(V + 0.5); }  // rounds
}' '#include <cmath>
namespace {
long Near(float V, int Digits = 0) { return std::lround(V); }
}
int Use() { return Near(2.5f); }'
check "a constant array" 1 'namespace { constexpr unsigned char BitMask[8] = {128, 64, 32, 16, 8, 4, 2, 1}; }' \
  'namespace {
const unsigned char BitMask[] = {1};
}'
check "a type and a static routine" 1 'namespace { struct TRow { int X; }; }
static void Fill(int* P) { *P = 0; }' 'struct TRow;
namespace {
class TRow {};
}
static inline void Fill(int* P, int V) { *P = V; }'
check "a later name of a declaration of several" 1 'namespace { constexpr int kW = 240, kH = 160; }' \
  'namespace { constexpr int kSolidsW = 130, kH = 130, kDepth = 30; }'
check "several names that differ, and a routine's parameters" 0 'namespace { constexpr int kW = 240, kH = 160; int Area(int W, int H) { return W * H; } }' \
  'namespace { constexpr int kSolidsW = 130, kSolidsH = 130; int Volume(int W, int H, int D) { return W * H * D; } }'
check "an alias" 1 'namespace { using Bytes = int; }' 'namespace { using Bytes = long; }'
check "names that differ" 0 'namespace { int NearA(double V) { return int(V); } }' \
  'namespace { int NearB(double V) { return int(V); } }'
check "named namespaces, members, locals and out-of-class definitions" 0 'namespace one { int Near(double V) { return int(V); } }
struct TA { static int Near(double V); };
int TA::Near(double V) { int Near = int(V); return Near; }
namespace { struct TB { int Near(double V) { return int(V); } }; }' 'namespace two { int Near(double V) { return int(V); } }
struct TC { static int Near(double V); };
int TC::Near(double V) { static int Near = 0; return Near + int(V); }
namespace { void Run() { auto Near = [](double V) { return V; }; Near(1); } }'
check "a static function template" 1 'template <typename T>
static T Twice(T V) { return V + V; }' 'static int Twice(int V) { return 2 * V; }'
check "a static routine with an attribute" 1 '[[maybe_unused]] static int Level() { return 1; }' \
  'namespace { int Level() { return 2; } }'
printf 'int Scale(int Times);\n' > "$work/scale.h"
check "a routine of its own named as a header's routine" 1 '#include "scale.h"
int Use() { return Scale(2); }' 'namespace { double Scale(double V) { return V * 10; } }'
check "a routine of its own and a header's of another name" 0 '#include "scale.h"
int Use() { return Scale(2); }' 'namespace { double Rescale(double V) { return V * 10; } }'
printf 'struct TStream { int Read(); };\nusing TBytes = int;\nenum class TRoad : char { None };\n' > "$work/stream.h"
check "a type of its own named as a header's type" 1 '#include "stream.h"
int Use() { return TStream().Read(); }' 'namespace { class TStream { public: int Read(); }; }'
check "an alias of its own named as a header's" 1 '#include "stream.h"' 'namespace { using TBytes = long; }'
check "unnamed enumerations, a used enumeration and template arguments" 0 '#include "stream.h"
using enum TRoad;
namespace { enum : char { First = 1 }; }' 'namespace { enum { Second }; std::function<void(int)> MakeSetter(int S); }'
check "members defined out of their class, test macros" 0 'struct TA { static int* Corpus; };
int* TA::Corpus = nullptr;
namespace { TEST(A, B) {} }' 'struct TB { static int* Corpus; };
int* TB::Corpus = nullptr;
namespace { TEST(C, D) {} }'
check "after a macro that takes no semicolon" 1 'DEFINE_METACLASS(TForm1)
namespace { constexpr int kMargin = 12; }' 'DEFINE_METACLASS(TForm2)

namespace {
constexpr int kMargin = 8;
}'
check "after a class's tables" 1 'BEGIN_PUBLISHED_TABLE(TA)
PUBLISHED_METHODS
  Method("Click", &Self::Click),
END_PUBLISHED_TABLE
namespace { int Area() { return 1; } }' 'BEGIN_MESSAGE_TABLE(TB)
  MESSAGE_HANDLER(1, OnOne)
END_MESSAGE_TABLE
namespace { int Area() { return 2; } }'
check "the entries of a class's tables" 0 'BEGIN_PUBLISHED_TABLE(TA)
  Prop("Color", &Self::GetColor, &Self::SetColor),
END_PUBLISHED_TABLE' 'BEGIN_PUBLISHED_TABLE(TB)
  Prop("Color", &Self::GetColor, &Self::SetColor),
END_PUBLISHED_TABLE'
check "comments and strings" 0 'namespace { const char* Text = "namespace { int Near(); }"; }  // Near()' \
  'namespace { /* int Text; */ const char* Words = "static int Text;"; }'

tally own_names_test
