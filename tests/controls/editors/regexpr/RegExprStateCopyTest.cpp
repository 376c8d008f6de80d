// A copied automaton state accepts exactly what its original accepts, and lives on its own: the
// copy keeps its matcher when the original goes and starts with no successors.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "controls/editors/regexpr/RegExprStates.h"

namespace {

// The characters of AProbe the state accepts, in order.
std::string Accepted(TuiRegExprState& AState, const std::string& AProbe, bool ACaseInsensitive) {
  std::string out;
  for (char c : AProbe) {
    TuiRegExprStates into;
    char ch = c;
    AState.Consume(ch, ACaseInsensitive, into);
    if (!into.Empty()) out += c;
  }
  return out;
}

TEST(RegExprStateCopyTest, ACopiedStateAcceptsWhatItsOriginalAccepts) {
  struct TCase {
    const char* Name;
    std::function<std::unique_ptr<TuiRegExprItem>()> Item;
    bool CaseInsensitive;
    const char* Accepts;  // of the probe "kKc7z-", worked by hand
  };
  auto digit = [] { return std::make_unique<TuiRegExprDigit>(false); };
  auto notDigit = [] { return std::make_unique<TuiRegExprDigit>(true); };
  auto set = [] {
    auto s = std::make_unique<TuiRegExprUserEnumeration>(false);
    s->Add(std::make_unique<TuiRegExprSubrange>('a', 'f'));
    s->Add(std::make_unique<TuiRegExprSymbol>('-'));
    return s;
  };
  const TCase cases[] = {
      {"symbol", [] { return std::make_unique<TuiRegExprSymbol>('k'); }, false, "k"},
      {"symbol, any case", [] { return std::make_unique<TuiRegExprSymbol>('k'); }, true, "kK"},
      {"digit", digit, false, "7"},
      {"not a digit", notDigit, false, "kKcz-"},
      {"set", set, false, "c-"},
      {"start state", [] { return std::unique_ptr<TuiRegExprItem>(); }, false, ""},
  };
  const std::string probe = "kKc7z-";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto original = std::make_unique<TuiRegExprSimpleState>(c.Item());
    TuiRegExprSimpleState next(c.Item());
    original->AddSuccessor(&next);
    std::unique_ptr<TuiRegExprState> copy = original->Duplicate();
    ASSERT_NE(dynamic_cast<TuiRegExprSimpleState*>(copy.get()), nullptr);
    EXPECT_EQ(copy->Successors().size(), 0u);
    EXPECT_EQ(Accepted(*original, probe, c.CaseInsensitive), c.Accepts);
    original.reset();
    EXPECT_EQ(Accepted(*copy, probe, c.CaseInsensitive), c.Accepts);
  }
}

}  // namespace
