// The locale's time separator in a regular-expression mask, typed at a mask editor: ':' stands for
// the separator the locale has while the user types, not the one it had when the mask was set;
// escaped or quoted, ':' is itself. A back-reference repeats a group's separators and classes.
#include <gtest/gtest.h>

#include "mask/MaskEditFixture.h"
#include "platform/rtl/FormatSettings.h"

namespace {

struct TTimeSeparatorCase {
  TuiEditMaskKind Kind;
  const char* Mask;
  char TimeSeparator;  // the locale's while the user types
  const char* Keys;
  const char* Shown;
  int Beeps;
};

// Worked by hand: every ':' lexem needs the locale's time separator and every '/' its date
// separator ('-' here), forced in the extended mode.
const TTimeSeparatorCase kMaskTimeSeparatorCases[] = {
    {emkRegExprEx, "\\d\\d:\\d\\d", '.', "1230", "12.30", 0},
    {emkRegExprEx, "\\d\\d:\\d\\d", '-', "1230", "12-30", 0},
    {emkRegExprEx, "\\d\\d:\\d\\d", ':', "1230", "12:30", 0},
    {emkRegExpr, "\\d\\d:\\d\\d", '.', "12.30", "12.30", 0},
    {emkRegExpr, "\\d\\d:\\d\\d", '.', "12:", "12", 1},
    {emkRegExpr, "\\d\\d\\:\\d\\d", '.', "12:30", "12:30", 0},
    {emkRegExpr, "\\d\\d\\:\\d\\d", '.', "12.", "12", 1},
    {emkRegExpr, "\\d\\d':'\\d\\d", '.', "12:30", "12:30", 0},
    {emkRegExpr, "\\d[:,]\\d", '.', "1.2", "1.2", 0},
    {emkRegExpr, "\\d[:,]\\d", '.', "1:", "1", 1},
    {emkRegExpr, "\\d[:,]\\d", '.', "1,2", "1,2", 0},
    {emkRegExpr, "(\\d\\d:)?\\d\\d", '.', "12.34", "12.34", 0},
    {emkRegExprEx, "(\\d:)\\1\\d", '.', "123", "1.2.3", 0},
    {emkRegExprEx, "(\\d/)\\1\\d", '.', "123", "1-2-3", 0},
    {emkRegExpr, "(\\w\\s)\\1", '.', "a b ", "a b ", 0},
    {emkRegExpr, "(\\w\\s)\\1", '.', "a bc", "a b", 1},
};

TEST_F(MaskEditTest, ARegularExpressionsTimeSeparatorIsTheLocalesWhenTheUserTypes) {
  const TFormatSettings saved = FormatSettings();
  for (const TTimeSeparatorCase& c : kMaskTimeSeparatorCases) {
    SCOPED_TRACE(std::string(c.Mask) + " with '" + c.TimeSeparator + "' typed " + c.Keys);
    TFormatSettings fs = saved;
    fs.TimeSeparator = ':';
    fs.DateSeparator = '-';
    TFormatSettingsGuard guard(fs);
    Props()->BeepOnError = true;
    Props()->SetMaskKind(c.Kind);
    Props()->SetEditMask(c.Mask);
    Edit->SetText("");
    fs.TimeSeparator = c.TimeSeparator;
    SetFormatSettings(fs);
    Focus(Edit);
    const int beeps = Host().Beeps();
    Type(AnsiString("{E}") + c.Keys);
    EXPECT_EQ(Shown(), c.Shown);
    EXPECT_EQ(Host().Beeps() - beeps, c.Beeps);
  }
}

}  // namespace
