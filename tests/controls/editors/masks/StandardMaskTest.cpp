/*
 * Runs a standard mask through its whole use: SetMask parses the pattern and its optional
 * sections, then FitText, ToEditValue and IsComplete work on a text against the parsed items. Fit
 * and Complete build a new mask for each call, so the table cases share no state. The longer tests
 * keep one mask and set it again, which also shows that a new pattern replaces the items of the
 * last one.
 */
#include <gtest/gtest.h>

#include "controls/editors/masks/StandardMask.h"
#include "platform/rtl/FormatSettings.h"

namespace {
// FitText rewrites its argument in place, so the by-value parameter serves as the working copy and
// is what comes back.
AnsiString Fit(const char* AMask, AnsiString AText, bool AUseItemChars = true, bool AWithLiterals = true) {
  TuiStandardMask mask;
  mask.SetMask(AMask);
  mask.FitText(AText, AUseItemChars, AWithLiterals);
  return AText;
}
bool Complete(const char* AMask, AnsiString AText) {
  TuiStandardMask mask;
  mask.SetMask(AMask);
  return mask.IsComplete(AText);
}
}  // namespace

TEST(StandardMask, FitsTextOntoThePositionsThatTakeIt) {
  struct {
    const char* Mask;
    const char* Text;
    const char* Fitted;
  } cases[] = {
      {"!999", "12", "_12"},
      {"999", "12", "12_"},
      {">LL", "ab", "AB"},
      {">LL", "a1", "A_"},
      {"<LL", "AB", "ab"},
      {"<>LL", "aB", "aB"},
      {"(999)000-0000;1;_", "5551234567", "(555)123-4567"},
      {"(999)000-0000;1;*", "", "(***)***-****"},
      {"\\L0", "L5", "L5"},
      {"\\L0", "5", "L5"},
      {"##", "-1", "-1"},
      {"aA", "_7", "_7"},  // a blank keeps an optional position empty
      {"cC", "\xC6\xE6", "\xC6\xE6"},
      {"LL", "\xC6z", "z_"},  // national letters are no letters here
  };
  for (const auto& c : cases) EXPECT_EQ(Fit(c.Mask, c.Text), c.Fitted) << c.Mask << " on " << c.Text;
  EXPECT_EQ(Fit(">LL", "ab", false), "ab");  // the input characters as they were
}

TEST(StandardMask, SectionsSetLiteralsAndBlank) {
  TuiStandardMask mask;
  mask.SetMask("(999)000-0000;1;_");
  EXPECT_TRUE(mask.KeepLiterals);
  EXPECT_EQ(mask.BlankChar, '_');
  EXPECT_EQ(mask.EmptyEditValue(), "(   )   -    ");
  EXPECT_EQ(mask.EmptyDisplayText(), "(___)___-____");

  mask.SetMask("000;0");
  EXPECT_FALSE(mask.KeepLiterals);
  EXPECT_EQ(mask.ItemCount(), 3u);
  mask.SetMask("000;");
  EXPECT_EQ(mask.ItemCount(), 4u);  // a literal ';'
  mask.SetMask("0;1;_x");
  EXPECT_EQ(mask.ItemCount(), 6u);  // not at the very end: literals
  mask.SetMask("0\\");
  EXPECT_EQ(mask.ItemCount(), 1u);  // a trailing backslash is dropped

  mask.SetMask("00-00;0");
  AnsiString text = "12-3_";
  // The literal goes and the blank turns into a space: "12-3_" becomes "123 ", still one character
  // for each input position.
  mask.ToEditValue(text);
  EXPECT_EQ(text, "123 ");
  EXPECT_EQ(mask.EmptyEditValue(), "    ");
  text = "5678";
  mask.FitText(text, true, false);  // without literals in the input
  EXPECT_EQ(text, "56-78");
}

TEST(StandardMask, SeparatorsAreTakenWhenTheMaskIsSet) {
  TFormatSettings fs;
  fs.DateSeparator = '.';
  fs.TimeSeparator = '-';
  TFormatSettingsGuard guard(fs);
  TuiStandardMask mask;
  mask.SetMask("99/99 99:99");
  // fs is a local copy, so the new separator takes effect only through SetFormatSettings; the mask
  // set before it must still show '.'.
  fs.DateSeparator = '/';
  SetFormatSettings(fs);
  EXPECT_EQ(mask.EmptyDisplayText(), "__.__ __-__");
}

TEST(StandardMask, CompletenessAsksEveryRequiredPosition) {
  EXPECT_FALSE(Complete("90", "1_"));   // the required digit is missing
  EXPECT_TRUE(Complete("90", "_1"));
  EXPECT_TRUE(Complete("90", " 1"));
  EXPECT_FALSE(Complete("90", "1"));    // wrong length
  // The 'x' stands where the mask has its literal '-', so right digits and the right length are
  // not enough.
  EXPECT_FALSE(Complete("0\\-0", "1x2"));
  EXPECT_TRUE(Complete("0\\-0", "1-2"));
  TuiStandardMask mask;
  mask.SetMask(">LL");
  // IsComplete takes the text by reference and also applies the item's case, so a passing check
  // may change it.
  AnsiString text = "ab";
  EXPECT_TRUE(mask.IsComplete(text));
  EXPECT_EQ(text, "AB");
}
