// Random patterns checked against Python's regex module: after every prefix of a random input,
// "the engine accepts the next character" equals "a partial match exists", and AtFinalState
// equals "a full match exists". Patterns with a group without quantifier whose content can match
// nothing are left out: such a group does not complete the text before it, by design.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "controls/editors/regexpr/RegExpr.h"
#include "tests/controls/editors/regexpr/RegExprTestSupport.h"
#include "support/ScratchDir.h"

namespace {

// Atom picks its literal with Pick(5), so the length has to stay five. The Python script repeats
// these characters in the same order, because the accepted sets are compared as strings.
const char kAlphabet[] = "abc1-";

// One pattern piece in both syntaxes. MayBeEmpty tells whether it can match nothing, which decides
// the quantifiers it may take and whether the pattern is left out.
struct TGenerated {
  std::string Engine, Python;
  bool MayBeEmpty = false;
};

// Builds a pattern by recursion: Alternatives calls Sequence, that calls Quantified, that calls
// Atom, and Atom goes back to Alternatives for a group. Make clears the groups and the deviation
// flag, but the random sequence runs on, so a pattern depends on those made before it.
class TPatternGenerator {
 public:
  explicit TPatternGenerator(unsigned ASeed) : FRandom(ASeed) {}

  // False when the pattern falls into the documented deviation.
  bool Make(std::string& AEngine, std::string& APython) {
    FGroups.clear();
    FDeviation = false;
    TGenerated g = Alternatives(0);
    AEngine = g.Engine;
    APython = g.Python;
    return !FDeviation;
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(FRandom); }

  TGenerated Alternatives(int ADepth) {
    TGenerated all = Sequence(ADepth);
    if (Pick(4) == 0) {
      TGenerated other = Sequence(ADepth);
      all.Engine += "|" + other.Engine;
      all.Python += "|" + other.Python;
      all.MayBeEmpty = all.MayBeEmpty || other.MayBeEmpty;
    }
    return all;
  }

  TGenerated Sequence(int ADepth) {
    // Starts as able to be empty; a single item that needs text turns this off, whereas among
    // alternatives one empty branch is enough to turn it on.
    TGenerated seq{"", "", true};
    const int n = 1 + Pick(3);
    for (int i = 0; i < n; ++i) {
      TGenerated item = Quantified(ADepth);
      seq.Engine += (i > 0 ? " " : "") + item.Engine;  // keeps two quoted texts apart
      seq.Python += item.Python;
      seq.MayBeEmpty = seq.MayBeEmpty && item.MayBeEmpty;
    }
    return seq;
  }

  TGenerated Atom(int ADepth, bool& AGroup) {
    AGroup = false;
    const char lit = kAlphabet[Pick(5)];
    // Groups are the values 7 and 8, which can be drawn only below depth 2; this is what ends the
    // recursion.
    switch (Pick(ADepth < 2 ? 9 : 7)) {
      case 0: return {"\\d", "[0-9]", false};
      case 1: return {".", ".", false};
      case 2: return {"[ab]", "[ab]", false};
      case 3: return {"[a-c1]", "[a-c1]", false};
      case 4: return {"[^a]", "[^a]", false};
      case 5: return {"'" + std::string(1, lit) + "'", lit == '-' ? "\\-" : std::string(1, lit), false};
      case 6:
        // Only a closed group: an open one would repeat what it holds so far.
        if (!FGroups.empty() && Pick(2) == 0) {
          const int n = Pick(static_cast<int>(FGroups.size()));
          // An empty Engine marks the placeholder of a group that is still being built, so a plain
          // a stands in for the reference.
          if (FGroups[static_cast<std::size_t>(n)].Engine.empty()) return {"a", "a", false};
          // The engine's reference repeats the group's pattern, so the Python side keeps the
          // group's text spelled out again and only the engine side becomes a number such as \1.
          TGenerated copy = FGroups[static_cast<std::size_t>(n)];
          copy.Engine = "\\" + std::to_string(n + 1);
          return copy;
        }
        return {std::string(1, lit), lit == '-' ? "\\-" : std::string(1, lit), false};
      default: {
        AGroup = true;
        FGroups.push_back({});  // numbered by the opening parenthesis
        // The index is kept rather than a reference to the entry, because nested groups may grow
        // the vector before the entry is filled.
        const std::size_t index = FGroups.size() - 1;
        TGenerated inner = Alternatives(ADepth + 1);
        TGenerated group{"(" + inner.Engine + ")", "(?:" + inner.Python + ")", inner.MayBeEmpty};
        FGroups[index] = group;
        // Set after the recursion, so it overrides what nested groups left here; Quantified reads
        // it right after Atom returns.
        FOpenGroup = index;
        return group;
      }
    }
  }

  TGenerated Quantified(int ADepth) {
    bool group = false;
    TGenerated item = Atom(ADepth, group);
    const std::size_t groupIndex = FOpenGroup;
    static const char* const kQuantifiers[] = {"", "", "", "?", "*", "+", "{2}", "{1,}", "{1,3}", "{2,3}"};
    const std::string q = kQuantifiers[Pick(10)];
    const bool count = !q.empty() && q[0] == '{';
    // The engine refuses to repeat something that can match nothing, as in (b?)+, so the
    // quantifier is dropped here and for counts below. A ? is still allowed.
    if ((q == "*" || q == "+") && item.MayBeEmpty) return Finish(item, group, groupIndex, "");
    if (count && item.MayBeEmpty) return Finish(item, group, groupIndex, "");
    return Finish(item, group, groupIndex, q);
  }

  TGenerated Finish(TGenerated AItem, bool AGroup, std::size_t AGroupIndex, const std::string& AQuantifier) {
    if (AQuantifier.empty()) {
      // Also reached when Quantified dropped the quantifier: (a?) with a drawn * ends up bare and
      // excludes the pattern.
      if (AGroup && AItem.MayBeEmpty) FDeviation = true;
      return AItem;
    }
    // The wrapping makes the quantifier cover the whole item. Without it, a ? after a copied group
    // that already ends in + would make that + lazy in Python instead of making the item optional.
    TGenerated q{AItem.Engine + AQuantifier, "(?:" + AItem.Python + ")" + AQuantifier,
                 AItem.MayBeEmpty || AQuantifier == "?" || AQuantifier == "*"};
    // A back-reference repeats the group with the quantifier it took.
    if (AGroup) FGroups[AGroupIndex] = {q.Engine, q.Python, q.MayBeEmpty};
    return q;
  }

  std::mt19937 FRandom;
  std::vector<TGenerated> FGroups;
  std::size_t FOpenGroup = 0;
  bool FDeviation = false;
};

// Works out anew, for each line, which characters may follow the prefix and whether the prefix is
// a full match. It prints at most 20 mismatches and then the line count, so a run without
// mismatches prints a single line.
const char* const kOracle = R"PY(
import sys, regex
bad = 0; lines = 0
alphabet = "abc1-"
for line in open(sys.argv[1], encoding="latin-1"):
    pattern, prefix, accepted, final, engine = line.rstrip("\n").split("\t")
    lines += 1
    p = regex.compile(pattern, regex.DOTALL)
    want = "".join(c for c in alphabet if p.fullmatch(prefix + c, partial=True))
    want_final = "1" if p.fullmatch(prefix) else "0"
    if want != accepted or want_final != final:
        bad += 1
        if bad <= 20:
            print("MISMATCH", repr(engine), repr(pattern), repr(prefix), "engine", accepted, final, "python", want, want_final)
print("CHECKED", lines)
)PY";

}  // namespace

TEST(RegExprOracle, PartialAndFullMatchesAgreeWithPythonRegex) {
  // A folder of its own: another run of the program may be writing its cases at the same time.
  const TScratchDir dir;
  const std::string script = dir / "regexpr_oracle.py", cases = dir / "regexpr_oracle_cases.txt";
  std::ofstream(script) << kOracle;
  std::ofstream out(cases);
  // Fixed seeds give the same patterns and walks on each run with the same standard library.
  TPatternGenerator generator(20240611);
  std::mt19937 random(7);
  int patterns = 0, lines = 0;
  // Attempts outnumber the wanted patterns because deviating and refused ones are skipped; the
  // check for more than 300 below keeps the test from passing on too few.
  for (int attempt = 0; attempt < 4000 && patterns < 400; ++attempt) {
    std::string engine, python;
    if (!generator.Make(engine, python)) continue;
    TuiRegExpr re;
    try {
      Compile(re, engine);
    } catch (const EuiRegExprError&) {
      continue;
    }
    ++patterns;
    for (int walk = 0; walk < 4; ++walk) {
      re.Restart();
      std::string prefix;
      for (int len = 0; len < 8; ++len) {
        std::string accepted;
        for (const char* c = kAlphabet; *c; ++c) {
          char ch = *c;
          if (re.StepForward(ch)) {
            accepted += *c;
            // Takes the probe back at once, so the next probe and AtFinalState see the position
            // after the prefix.
            re.StepBack();
          }
        }
        out << python << '\t' << prefix << '\t' << accepted << '\t' << (re.AtFinalState() ? '1' : '0') << '\t' << engine << '\n';
        ++lines;
        if (accepted.empty()) break;
        char next = accepted[std::uniform_int_distribution<std::size_t>(0, accepted.size() - 1)(random)];
        ASSERT_TRUE(re.StepForward(next));
        prefix += next;
      }
    }
  }
  // Flushes the cases to disk before the script opens them.
  out.close();
  ASSERT_GT(patterns, 300);
  FILE* pipe = popen(("python3 " + script + " " + cases + " 2>&1").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string report;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) report += buffer;
  pclose(pipe);
  // Error output is joined into the report, so a Python failure shows up here too, and the count
  // proves that the script read as many lines as were written.
  EXPECT_EQ(report, "CHECKED " + std::to_string(lines) + "\n");
}
