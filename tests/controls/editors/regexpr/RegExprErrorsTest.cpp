/*
 * Checks what a failed compile leaves in the engine: a list of faults with line, column and
 * message. ErrorsOf compiles a pattern, catches the exception and copies the list, which the table
 * test compares entry by entry with messages built from the same resource texts. Other tests cover
 * a null stream, the nesting limit, and reuse of an engine after a failure.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controls/editors/regexpr/RegExprParser.h"
#include "controls/editors/regexpr/RegExprTexts.h"
#include "tests/controls/editors/regexpr/RegExprTestSupport.h"

namespace {
struct TExpected {
  Integer Line, Column;
  AnsiString Message;
};

// Copies the entries because the exception only points at the engine's own list, and the engine is
// a local that goes when this returns. An empty result means that the pattern compiled.
std::vector<TExpected> ErrorsOf(const AnsiString& APattern) {
  TuiRegExpr re;
  try {
    Compile(re, APattern);
  } catch (const EuiRegExprError& e) {
    EXPECT_EQ(e.Errors, &re.Errors());
    EXPECT_EQ(e.Message(), "");
    EXPECT_FALSE(re.Ready());
    std::vector<TExpected> list;
    for (std::size_t i = 0; i < re.Errors().Count(); ++i) {
      const auto& err = re.Errors().Items(i);
      list.push_back({err.Line, err.Column, err.Message});
    }
    return list;
  }
  return {};
}

AnsiString T(Integer AId) { return RegExprText(AId); }
AnsiString T(Integer AId, const char* AValue) { return RegExprText(AId, AValue); }
}  // namespace

// Position 0, 0 marks faults that belong to the text as a whole or show up at its end. Columns
// count from 1, so in x{3,2} the smaller upper bound is at 5, and \r\n is one line break. Parsing
// can go on after a fault: {2} gives three entries. In (a{255}){255} the second count is refused
// because the two together would ask for 65025 copies of a.
TEST(RegExprErrors, EachFaultIsReportedWithItsPosition) {
  struct {
    const char* Pattern;
    std::vector<TExpected> Errors;
  } cases[] = {
      {"", {{0, 0, T(sRegExprStreamEmpty)}}},
      {"  \t\r\n", {{0, 0, T(sRegExprStreamEmpty)}}},
      {"((a)", {{0, 0, T(sRegExprMissing, ")")}}},
      {"a)", {{0, 0, T(sRegExprUnnecessary, ")")}}},
      {"x{3,2}", {{1, 5, T(sRegExprIncorrectParameter)}}},
      {"a||b", {{1, 3, T(sRegExprEmptyAlternative)}}},
      {"a|", {{0, 0, T(sRegExprEmptyAlternative)}}},
      {"()", {{1, 2, T(sRegExprEmptyBlock)}}},
      {"(a|)", {{1, 4, T(sRegExprEmptyBlock)}}},
      {"[a-c-e]", {{1, 5, T(sRegExprIncorrect, "-")}}},
      {"[]", {{1, 2, T(sRegExprEmptyEnumeration)}}},
      {"[^]", {{1, 3, T(sRegExprEmptyEnumeration)}}},
      {"[a-a]", {{1, 4, T(sRegExprSubrangeOrder)}}},
      {"[z-a]", {{1, 4, T(sRegExprSubrangeOrder)}}},
      {"\\1(a)", {{1, 1, T(sRegExprTooBigReference)}}},
      {"*a", {{1, 1, T(sRegExprIncorrectQuantifier, "*")}}},
      {"a?*", {{1, 3, T(sRegExprStarNotHere)}}},
      {"(b?)+", {{1, 5, T(sRegExprPlusNotHere)}}},
      {"a?{2}", {{1, 3, T(sRegExprCannotApplyQuantifier)}}},
      {"{2}", {{1, 1, T(sRegExprIncorrectParameter)}, {1, 2, T(sRegExprIncorrectInteger)}, {1, 3, T(sRegExprIncorrect, "}")}}},
      {"'ab", {{1, 4, T(sRegExprMissing, " ' ")}}},
      {"[ab", {{1, 4, T(sRegExprMissing, "]")}}},
      {"a{2", {{1, 4, T(sRegExprMissing, "}")}}},
      {"a{x}", {{1, 3, T(sRegExprIncorrect, "x")}}},
      {"a{'}", {{1, 3, T(sRegExprIncorrect, " ' ")}}},
      {"\\ a", {{1, 2, T(sRegExprSpaceAfterBackslash)}}},
      {"\\x4", {{1, 4, T(sRegExprHexExpected)}}},
      {"\\x4g", {{1, 4, T(sRegExprHexExpectedInstead, "g")}}},
      // Only the final depth counts for the lexer; the parser finds the stray parenthesis.
      {"a\r\nb)c(", {{2, 2, T(sRegExprIncorrect, ")")}, {0, 0, T(sRegExprEmptyAlternative)}}},
      {"a|\r\n*b|?c", {{2, 1, T(sRegExprIncorrectQuantifier, "*")}, {2, 4, T(sRegExprIncorrectQuantifier, "?")}}},
      {"(a?){1,}", {{1, 5, T(sRegExprStarNotHere)}}},
      {"a{256}", {{1, 3, T(sRegExprIncorrectParameter)}}},
      {"a{99999999999999999999}", {{1, 3, T(sRegExprIncorrectParameter)}}},
      {"(a{255}){255}", {{1, 9, T(sRegExprIncorrectParameter)}}},
  };
  for (const auto& c : cases) {
    const auto got = ErrorsOf(c.Pattern);
    // Stops the test on a length mismatch, since the loop below indexes both lists by the length
    // of the first.
    ASSERT_EQ(got.size(), c.Errors.size()) << c.Pattern;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].Line, c.Errors[i].Line) << c.Pattern << " #" << i;
      EXPECT_EQ(got[i].Column, c.Errors[i].Column) << c.Pattern << " #" << i;
      EXPECT_EQ(got[i].Message, c.Errors[i].Message) << c.Pattern << " #" << i;
    }
  }
}

// Calls CompileFromStream directly because the Compile helper passes the address of a real stream.
TEST(RegExprErrors, NoStreamIsReported) {
  TuiRegExpr re;
  EXPECT_THROW(re.CompileFromStream(nullptr), EuiRegExprError);
  ASSERT_EQ(re.Errors().Count(), 1u);
  EXPECT_EQ(re.Errors().Items(0).Message, T(sRegExprStreamNotAssigned));
}

// The pattern ok nests exactly to the limit and still compiles. One more pair makes the innermost
// parenthesis the one too many; as the pattern starts with nothing but opening parentheses, its
// number, the limit plus 1, is also its column.
TEST(RegExprErrors, NestingDeeperThanTheLimitIsRefusedAtItsParenthesis) {
  const AnsiString ok = AnsiString(RegExprMaxNesting, '(') + "a" + AnsiString(RegExprMaxNesting, ')');
  TuiRegExpr re;
  Compile(re, ok);
  EXPECT_TRUE(StepText(re, "a"));
  const auto got = ErrorsOf("(" + ok + ")");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].Column, RegExprMaxNesting + 1);
  EXPECT_EQ(got[0].Message, T(sRegExprIncorrect, "("));
}

// The failed compile leaves entries in the engine, and the next compile has to drop them and build
// a usable automaton on the same object.
TEST(RegExprErrors, ACompileAfterAFailureStartsClean) {
  TuiRegExpr re;
  EXPECT_THROW(Compile(re, "a||"), EuiRegExprError);
  Compile(re, "ab");
  EXPECT_EQ(re.Errors().Count(), 0u);
  EXPECT_TRUE(StepText(re, "ab"));
}
