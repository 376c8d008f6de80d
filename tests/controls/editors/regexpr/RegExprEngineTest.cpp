/*
 * Drives a compiled pattern one character at a time and checks which characters it accepts and
 * whether the text so far is complete. Patterns are compiled through Compile and walked with
 * StepText, which stops at the first refused character, so a position left by one check is where
 * the next one starts unless Restart or StepBack comes between. The later tests cover what hangs
 * on that position: letters replaced during a step, separators taken from the locale, forced
 * characters reported through callbacks, filtering, and the size of the state set.
 */
#include <gtest/gtest.h>

#include "controls/editors/regexpr/RegExprTexts.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/controls/editors/regexpr/RegExprTestSupport.h"

namespace {
// An empty Text takes no step and so counts as accepted; Final then tells whether the pattern can
// match nothing, as with a+? on "".
struct TMatchCase {
  const char* Pattern;
  const char* Text;
  bool Accepted;  // every character stepped
  bool Final;     // and complete afterwards
};
}  // namespace

TEST(RegExprEngine, StepsAndCompletenessFollowThePattern) {
  // Unquoted spaces are dropped, so "a b" takes ab, while '' inside quotes stands for one quote. A
  // back-reference repeats the group's pattern, not the text it matched: (a|b)\1 takes ab. With a
  // single group, \12 is \1 followed by the digit 2. In (ab){2}\1 the reference adds two more ab,
  // so four are needed and ababab is accepted but incomplete.
  const TMatchCase cases[] = {
      {"a|b", "a", true, true},
      {"a|b", "b", true, true},
      {"a|b", "ab", false, false},
      {"x(a?)", "x", true, false},  // a group without quantifier does not complete what is before it
      {"x(a?)", "xa", true, true},
      {"x(a)*", "x", true, true},
      {"x(a)?", "x", true, true},
      {"'a b'", "a b", true, true},
      {"a b", "ab", true, true},
      {"'it''s'", "it's", true, true},
      {"\\d{2}'.'\\d{2}", "12.34", true, true},
      {"\\d{2}'.'\\d{2}", "12x34", false, false},
      {"\\d{2}.\\d{2}", "12x34", true, true},
      {"[-a]", "-", true, true},
      {"[a-]", "-", true, true},
      {"(ab)\\1", "abab", true, true},
      {"(a|b)\\1", "ab", true, true},
      {"(a)\\12", "aa2", true, true},
      {"\\0", "0", true, true},
      {"a+?", "", true, true},
      {"a+?", "aaa", true, true},
      {"ax{0,1}", "a", true, false},
      {"ax?", "a", true, true},
      {"x{2,4}", "xxx", true, true},
      {"x{2,4}", "xxxxx", false, false},
      {"x{2,}", "xxxxxxx", true, true},
      {"x{2,}", "x", true, false},
      {"x{3}", "xxx", true, true},
      {"(ab){2}\\1", "ababab", true, false},  // the reference repeats the expansion
      {"(ab){2}\\1", "abababab", true, true},
      {"[^a-c]", "d", true, true},
      {"[^a-c]", "b", false, false},
      {"\\w\\W\\s\\S", "_- x", true, true},
      {"\\s", "\v", false, false},
      {"\\x41\\t", "A\t", true, true},
      {"[\\d]x", "5x", true, true},
      {"(a|a)+", "aaaa", true, true},
  };
  for (const auto& c : cases) {
    TuiRegExpr re;
    Compile(re, c.Pattern);
    const bool accepted = StepText(re, c.Text);
    EXPECT_EQ(accepted, c.Accepted) << c.Pattern << " on " << c.Text;
    // A refused step ends the walk partway, so completeness would say nothing about the whole
    // text.
    if (accepted) {
      EXPECT_EQ(re.AtFinalState(), c.Final) << c.Pattern << " on " << c.Text;
    }
  }
}

// StepForward takes the character by reference and overwrites it with the pattern's letter: a
// typed a comes back as A. The second letter checks that folding also works outside ASCII.
TEST(RegExprEngine, CaseInsensitiveLiteralsHandBackThePatternsLetter) {
  TuiRegExpr re;
  re.CaseInsensitive = true;
  Compile(re, "A\xC6");  // Cyrillic capital Zhe
  char ch = 'a';
  ASSERT_TRUE(re.StepForward(ch));
  EXPECT_EQ(ch, 'A');
  ch = '\xE6';  // small zhe
  ASSERT_TRUE(re.StepForward(ch));
  EXPECT_EQ(ch, '\xC6');
  EXPECT_TRUE(re.AtFinalState());

  TuiRegExpr range;
  range.CaseInsensitive = true;
  Compile(range, "[A-Z]");
  ch = 'a';
  EXPECT_FALSE(range.StepForward(ch));  // ranges do not fold case
}

// The pattern is compiled once, yet / follows DateSeparator when it changes from a dot to a minus,
// so the separator must not be fixed at compile time.
TEST(RegExprEngine, SeparatorsFollowTheLocaleAtTheMomentOfMatching) {
  TFormatSettings fs;
  fs.DateSeparator = '.';
  fs.DecimalSeparator = ',';
  TFormatSettingsGuard guard(fs);
  TuiRegExpr re;
  Compile(re, "\\d/\\d");
  EXPECT_TRUE(StepText(re, "1.2"));
  fs.DateSeparator = '-';
  SetFormatSettings(fs);
  re.Restart();
  EXPECT_FALSE(StepText(re, "1.2"));
  // The refused walk had already consumed the 1, so without Restart the next walk would begin at
  // the separator.
  re.Restart();
  EXPECT_TRUE(StepText(re, "1-2"));

  TuiRegExpr money;
  Compile(money, "\\d+\\p\\d\\d");
  EXPECT_TRUE(StepText(money, "12,50"));
  EXPECT_TRUE(money.AtFinalState());
}

TEST(RegExprEngine, CompletionInsertsAndStepBackRemovesForcedCharacters) {
  TuiRegExpr re;
  AnsiString inserted;
  int removed = 0;
  re.OnCharInserted = [&](char c) { inserted += c; };
  re.OnCharRemoved = [&] { ++removed; };
  re.SetAutoComplete(true);
  Compile(re, "\\d\\d'-'\\d\\d");
  EXPECT_TRUE(StepText(re, "12"));
  EXPECT_EQ(inserted, "-");
  // One call undoes two characters, the forced minus and the typed 2, but the removal callback
  // fires once.
  ASSERT_TRUE(re.StepBack());
  EXPECT_EQ(removed, 1);
  // The second digit went with the minus: the next character is the second digit again.
  char ch = '-';
  EXPECT_FALSE(re.StepForward(ch));
  ch = '7';
  EXPECT_TRUE(re.StepForward(ch));
  EXPECT_EQ(inserted, "--");

  TuiRegExpr lead;
  AnsiString leadInserted;
  lead.OnCharInserted = [&](char c) { leadInserted += c; };
  // Must come before Compile: compiling already inserts the forced parenthesis, which is why the
  // engine has left its start state without a step.
  lead.SetAutoComplete(true);
  Compile(lead, "'('\\d");
  EXPECT_EQ(leadInserted, "(");
  EXPECT_FALSE(lead.AtStartState());
}

TEST(RegExprEngine, FilterTextKeepsAcceptedCharactersAsTyped) {
  TuiRegExpr re;
  Compile(re, "\\d+");
  EXPECT_EQ(re.FilterText("a1b2"), "12");
  char ch = '3';
  EXPECT_TRUE(re.StepForward(ch));  // the position stayed after the 2

  TuiRegExpr folded;
  folded.CaseInsensitive = true;
  Compile(folded, "AB");
  // Filtering keeps the typed case, where StepForward would hand back the pattern's capitals.
  EXPECT_EQ(folded.FilterText("ab"), "ab");
}

TEST(RegExprEngine, StepBackRestartAndUncompiledUse) {
  TuiRegExpr re;
  EXPECT_THROW(re.AtFinalState(), EuiEditError);
  char ch = 'a';
  EXPECT_THROW(re.StepForward(ch), EuiEditError);
  EXPECT_EQ(re.SourceStream(), nullptr);
  Compile(re, "ab");
  EXPECT_TRUE(re.AtStartState());
  EXPECT_FALSE(re.StepBack());
  EXPECT_TRUE(StepText(re, "a"));
  EXPECT_FALSE(re.AtStartState());
  EXPECT_TRUE(re.StepBack());
  EXPECT_TRUE(re.AtStartState());
  EXPECT_TRUE(StepText(re, "ab"));
  re.Restart();
  EXPECT_TRUE(re.AtStartState());
  ASSERT_NE(re.SourceStream(), nullptr);
  // The pattern stays readable although the stream that Compile filled was a local and is gone; ab
  // is 2 bytes.
  EXPECT_EQ(re.SourceStream()->Size(), 2);
  re.Discard();
  EXPECT_FALSE(re.Ready());
}

// Both alternatives take the same a, so paths kept apart would double with each step. The current
// set has to stay at two states for 10000 steps.
TEST(RegExprEngine, AlternativesOfTheSameCharacterStayLinear) {
  TuiRegExpr re;
  Compile(re, "(a|a)+");
  for (int i = 0; i < 10000; ++i) {
    char ch = 'a';
    ASSERT_TRUE(re.StepForward(ch));
    ASSERT_EQ(re.Automat()->Current().Count(), 2u) << i;
  }
  EXPECT_TRUE(re.AtFinalState());
}

TEST(RegExprEngine, PositionedTextNamesLineAndColumn) {
  const AnsiString line = RegExprText(sRegExprLine), column = RegExprText(sRegExprColumn);
  EXPECT_EQ(line, "Линия"_cp1251);
  EXPECT_EQ(TuiRegExprError(1, 7, "m").PositionedText(), line + "1, " + column + "7: m");
  EXPECT_EQ(TuiRegExprError(2, 0, "m").PositionedText(), line + "2: m");
  EXPECT_EQ(TuiRegExprError(0, 5, "m").PositionedText(), "m");
}
