/*
 * Checks how a locale's date, time and currency settings turn into edit masks, display formats and
 * regular expressions. A test installs settings through a guard first and then makes a controller,
 * so that the controller works from them. Format strings are parsed into items, from which masks
 * are built, and the resulting expressions are judged by running sample texts through them. The
 * controller also passes system setting and clock changes to its listeners, and the first one made
 * serves as the global one.
 */
#include <gtest/gtest.h>

#include "controls/editors/formats/DateWords.h"
#include "controls/editors/formats/FormatController.h"
#include "controls/editors/formats/FormatMasks.h"
#include "platform/rtl/CodePage.h"
#include "support/HeadlessForms.h"
#include "tests/controls/editors/regexpr/RegExprTestSupport.h"

namespace {

TFormatSettings Russian() {
  TFormatSettings fs;
  fs.DateSeparator = '.';
  fs.TimeSeparator = ':';
  fs.DecimalSeparator = ',';
  fs.ShortDateFormat = "d.MM.yyyy";
  fs.LongDateFormat = "d MMMM yyyy";
  fs.LongTimeFormat = "H:mm:ss";
  fs.ShortTimeFormat = "H:mm";
  fs.TimeAMString = "";
  fs.TimePMString = "";
  fs.CurrencyString = "\xF0.";  // "р."
  fs.CurrencyFormat = 1;
  fs.NegCurrFormat = 5;
  // The settings count days from Monday and the controller from Sunday: 0 here is reported as 1,
  // and the 6 in American() as 0.
  fs.FirstDayOfWeek = 0;
  // The names are m1 to m12, so a text such as "1.m3.2024" can match only through the month names.
  for (int i = 0; i < 12; ++i) fs.ShortMonthNames[static_cast<std::size_t>(i)] = "m" + std::to_string(i + 1);
  return fs;
}

TFormatSettings American() {
  // Fields not set here keep the defaults of TFormatSettings; the expected MM/dd/yyyy and "$" rest
  // on them.
  TFormatSettings fs;
  fs.LongTimeFormat = "h:mm:ss AM/PM";
  fs.FirstDayOfWeek = 6;
  return fs;
}

bool Accepts(const AnsiString& APattern, const AnsiString& AText) {
  TuiRegExpr re;
  Compile(re, APattern);
  // The whole text must be taken and the expression must then be at a final state, so an
  // unfinished "today+" is refused.
  return StepText(re, AText) && re.AtFinalState();
}

AnsiString Items(const TuiDateTimeFormatInfo& AInfo) {
  AnsiString text;
  // Each item ends with a space, so a literal space prints as "0:" followed by two spaces.
  for (const auto& item : AInfo.Items) text += std::to_string(item.Kind) + ":" + item.Data + " ";
  return text;
}

}  // namespace

// The meaning of a part depends on its neighbours: "mm" is the month in "dd/mm/yy" but minutes
// after an hour in "H:mm:ss", and a lower-case "h" gives a 12-hour item only when a designator is
// present. "ddddd" expands to the short date, "tt" to the long time, and an empty format to both.
TEST(DateTimeFormatInfo, ParsesLocaleFormatsIntoItems) {
  TFormatSettingsGuard guard(Russian());
  struct {
    const char* Format;
    const char* Items;
  } cases[] = {
      {"d.MM.yyyy", "3:D 0:. 2:MM 0:. 1:YYYY "},
      {"d.MM.yyyy yyyy", "3:D 0:. 2:MM 0:. 1:YYYY 0:  "},  // a second year is ignored
      {"H:mm:ss", "4:24H 10: 5:NN 10: 6:SS "},
      {"h:mm:ss AM/PM", "4:12H 10: 5:NN 10: 6:SS 0:  8:AM/PM "},
      {"hh:nn a/p", "4:12HH 10: 5:NN 0:  8:a/p "},
      {"dd/mm/yy 'at' hh", "3:DD 9: 2:MM 9: 1:YY 0: at  4:24HH "},
      {"ampm", ""},  // a designator without an hour goes
      {"aaaa mmmm", "3:DDDD 0:  2:MMMM "},
      {"ddddd", "3:D 0:. 2:MM 0:. 1:YYYY "},
      {"", "3:D 0:. 2:MM 0:. 1:YYYY 0:  4:24H 10: 5:NN 10: 6:SS "},
      {"tt zzzz", "4:24H 10: 5:NN 10: 6:SS 0:  7:ZZZ "},
      {"d.MM.yyyy g", ""},
  };
  for (const auto& c : cases) {
    TuiDateTimeFormatInfo info;
    GetDateTimeFormatInfo(c.Format, info);
    EXPECT_EQ(Items(info), c.Items) << c.Format;
  }
  TuiDateTimeFormatInfo info;
  // An era fails the whole parse: the year read before it is dropped too.
  EXPECT_FALSE(GetDateTimeFormatInfo("yyyy gg", info));
  EXPECT_TRUE(info.Items.empty());
}

TEST(FormatController, RussianFormats) {
  TFormatSettingsGuard guard(Russian());
  TuiFormatController controller;
  // The single "d" of the locale is widened to "dd", which gives the masks below a fixed 2-2-4
  // digit layout.
  EXPECT_EQ(controller.DateEditFormat(), "dd.MM.yyyy");
  EXPECT_EQ(controller.StandardDateEditMask(), "!99\\.99\\.9999;1; ");
  EXPECT_EQ(controller.DateEditMask(), controller.StandardDateEditMask());
  EXPECT_EQ(controller.StandardDateTimeEditMask(), "!99\\.99\\.9999\\ 99:99:99;1; ");
  EXPECT_EQ(controller.MaskedDateEditFormat(), "dd'.'mm'.'yyyy");
  EXPECT_EQ(controller.MaskedDateTimeEditFormat(), "dd'.'mm'.'yyyy' 'hh:nn:ss");
  // The dot of the currency text is quoted, as a bare one would read as a decimal point.
  EXPECT_EQ(controller.CurrencyFormat(), ",0.00\xF0'.';-,0.00\xF0'.'");
  EXPECT_EQ(controller.FirstDayOfWeek(), 1);  // Monday

  const AnsiString date = controller.RegExprDateEditMask();
  EXPECT_TRUE(Accepts(date, "5.03.2024"));
  EXPECT_TRUE(Accepts(date, "31.12.1999"));
  EXPECT_TRUE(Accepts(date, "1.m3.2024"));  // month names
  EXPECT_FALSE(Accepts(date, "32.01.2024"));
  EXPECT_FALSE(Accepts(date, "1.13.2024"));
  const AnsiString dateTime = controller.RegExprDateTimeEditMask();
  EXPECT_TRUE(Accepts(dateTime, "5.03.2024 23:59:00"));
  EXPECT_TRUE(Accepts(dateTime, "5.03.2024 "));  // the space stands outside the optional time
  EXPECT_FALSE(Accepts(dateTime, "5.03.2024 24:00:00"));
}

TEST(FormatController, AmericanFormats) {
  TFormatSettingsGuard guard(American());
  TuiFormatController controller;
  EXPECT_EQ(controller.DateEditFormat(), "MM/dd/yyyy");
  EXPECT_EQ(controller.StandardDateEditMask(), "!99/99/9999;1; ");
  EXPECT_EQ(controller.CurrencyFormat(), "$,0.00;($,0.00)");
  EXPECT_EQ(controller.FirstDayOfWeek(), 0);  // Sunday
  EXPECT_EQ(controller.TimeFormatInfo().Items[0].Data, "12H");
  const AnsiString time = RegExprMaskFromInfo(controller.TimeFormatInfo(), TuiMaskVariant::Time);
  EXPECT_TRUE(Accepts(time, "12:30:00 PM"));
  EXPECT_TRUE(Accepts(time, "1:05:09 "));
  EXPECT_FALSE(Accepts(time, "13:00:00 AM"));
  // With a designator the hour runs from 1 to 12, so both 0 and 13 are refused.
  EXPECT_FALSE(Accepts(time, "0:00:00 AM"));
  EXPECT_TRUE(Accepts(controller.RegExprDateTimeEditMask(), "12/31/2024 11:59:59 PM"));
}

TEST(FormatController, CurrencyFormats) {
  TFormatSettings fs;
  fs.CurrencyString = "$";
  fs.CurrencyDecimals = 2;
  fs.CurrencyFormat = 0;
  fs.NegCurrFormat = 1;
  EXPECT_EQ(CurrencyDisplayFormat(fs), "$,0.00;-$,0.00");
  fs.CurrencyDecimals = 0;
  fs.CurrencyFormat = 3;
  fs.NegCurrFormat = 15;
  // With no decimals the point still stays in the pattern, as ",0.".
  EXPECT_EQ(CurrencyDisplayFormat(fs), ",0. $;(,0. $)");
  // Layout 15 is the last one known; 16 leaves the negative section empty but keeps its semicolon.
  fs.NegCurrFormat = 16;
  EXPECT_EQ(CurrencyDisplayFormat(fs), ",0. $;");
}

TEST(FormatController, AnEraInTheFormatLeavesOnlyTheDateWords) {
  TFormatSettings fs = Russian();
  fs.ShortDateFormat = "d.MM.yyyy g";
  TFormatSettingsGuard guard(fs);
  TuiFormatController controller;
  EXPECT_EQ(controller.StandardDateEditMask(), "");
  EXPECT_EQ(controller.MaskedDateEditFormat(), "");
  EXPECT_TRUE(Accepts(controller.RegExprDateEditMask(), "today"));
  EXPECT_FALSE(Accepts(controller.RegExprDateEditMask(), "5.03.2024"));
}

TEST(DateWords, DateExpressionsTakeTheWordsWithANumber) {
  TFormatSettingsGuard guard(Russian());
  TuiFormatController controller;
  const AnsiString date = controller.RegExprDateEditMask();
  // The number after a word may have up to four digits: 1234 passes here, and 12345 fails below.
  for (const char* text : {"today", "tomorrow+3", "Friday-1", "eom", "yesterday-1234", "seventh"})
    EXPECT_TRUE(Accepts(date, text)) << text;
  for (const char* text : {"now", "today+12345", "today+", "Friday*1"}) EXPECT_FALSE(Accepts(date, text)) << text;
  EXPECT_TRUE(Accepts(controller.RegExprDateTimeEditMask(), "now"));
  EXPECT_TRUE(Accepts(controller.RegExprDateTimeEditMask(), "now-2"));
  EXPECT_EQ(DateWords()[0], "today");
  EXPECT_EQ(DateWords()[19], "now");
  ReleaseDateWords();
  // Reading the words after their release does not fill them again.
  EXPECT_EQ(DateWords()[0], "");
}

TEST(DateWords, QuotingKeepsQuotesOutsideTheRuns) {
  EXPECT_EQ(QuoteRegExprText("today"), "'today'");
  // The quote ends the run 'o', stands escaped on its own, and a new run 'clock' follows. A lone
  // quote, as below, yields no empty runs.
  EXPECT_EQ(QuoteRegExprText("o'clock"), "'o'\\''clock'");
  EXPECT_EQ(QuoteRegExprText("'"), "\\'");
  EXPECT_TRUE(Accepts(QuoteRegExprText("o'clock"), "o'clock"));
  AnsiString expr = "\\d";
  ExtendWithDateWords(expr, false);
  // The earlier expression is put in a group of its own, so the added words are alternatives to
  // all of it.
  EXPECT_EQ(expr.substr(0, 14), "(\\d)|('today'|");
}

namespace {
class TListener : public IuiFormatControllerListener, public IuiFormatControllerListener2 {
 public:
  void FormatChanged() override { ++Formats; }
  void TimeChanged() override { ++Times; }
  int Formats = 0, Times = 0;
};
// Does not implement the second interface, so a clock change has to pass it by.
class TFormatOnly : public IuiFormatControllerListener {
 public:
  void FormatChanged() override { ++Formats; }
  int Formats = 0;
};
class FormatControllerWindow : public HeadlessFormsTest {};
}  // namespace

TEST_F(FormatControllerWindow, ListenersHearLocaleAndClockChanges) {
  TFormatSettingsGuard guard(Russian());
  TuiFormatController controller;
  EXPECT_EQ(controller.NotifyWindow(), nullptr);
  TListener both;
  TFormatOnly formats;
  controller.AddFormatListener(&both);
  controller.AddFormatListener(&formats);
  // Adding the same listener again has no effect: it hears the change below once, and one removal
  // is enough.
  controller.AddFormatListener(&both);
  HWND window = controller.NotifyWindow();
  ASSERT_NE(window, nullptr);

  // Only the "intl" section counts as a locale change; other sections leave formats and listeners
  // alone.
  SendMessage(window, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("windows"));
  EXPECT_EQ(both.Formats, 0);
  EXPECT_EQ(controller.DateEditFormat(), "dd.MM.yyyy");
  SendMessage(window, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("intl"));
  EXPECT_EQ(both.Formats, 1);
  EXPECT_EQ(formats.Formats, 1);
  // The settings were read again from the user's locale, and the formats with them.
  EXPECT_EQ(FormatSettings().ShortDateFormat, GetLocaleFormatSettings("").ShortDateFormat);
  EXPECT_EQ(controller.DateEditFormat(), DateEditFormat(GetLocaleFormatSettings("").ShortDateFormat));

  Application->UpdateFormatSettings = false;
  SendMessage(window, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("intl"));
  EXPECT_EQ(both.Formats, 1);
  // Application is shared by the tests, so the flag is put back.
  Application->UpdateFormatSettings = true;

  SendMessage(window, WM_TIMECHANGE, 0, 0);
  EXPECT_EQ(both.Times, 1);

  controller.RemoveFormatListener(&both);
  // The window lives as long as one listener remains and goes with the last.
  EXPECT_EQ(controller.NotifyWindow(), window);
  controller.RemoveFormatListener(&formats);
  EXPECT_EQ(controller.NotifyWindow(), nullptr);
}

TEST(FormatController, TheFirstControllerIsTheGlobalOne) {
  // Drops a global controller left by an earlier test; otherwise "own" would not be the first.
  DoneFormatsUnit();
  {
    TuiFormatController own;
    EXPECT_EQ(uiFormatController(), &own);
  }
  // With "own" destroyed, the next request makes a new controller, and later requests return the
  // same one until DoneFormatsUnit.
  TuiFormatController* made = uiFormatController();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(uiFormatController(), made);
  DoneFormatsUnit();
}
