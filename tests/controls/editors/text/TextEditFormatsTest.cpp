// The number paths of the display and edit formats, reached through Properties that hold numbers
// (no Properties class of the editors does), and the thousands separators.
#include <gtest/gtest.h>

#include "EditorsFixture.h"
#include "controls/editors/text/TextEditProperties.h"
#include "controls/editors/text/ThousandSeparators.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/NumberText.h"

namespace {

// Answering true from HoldsNumber sends every value down the number paths. The focus argument of
// UsesThousandSeparators is ignored: a test switches grouping through the Separators field, even
// between two calls.
class TNumberProperties : public TuiCustomTextEditProperties {
 public:
  using TuiCustomTextEditProperties::TuiCustomTextEditProperties;
  bool HoldsNumber() override { return true; }
  bool UsesThousandSeparators(bool) override { return Separators; }
  bool Separators = false;
};

// Each answer comes from a public field, so a test can change one after the provider is attached.
// The two format methods overwrite the string they are given, so an unset Display or Editing
// yields an empty format.
class TFormatProvider : public TuiCustomEditDefaultValuesProvider {
 public:
  using TuiCustomEditDefaultValuesProvider::TuiCustomEditDefaultValuesProvider;
  void FormatForDisplay(AnsiString& S) override { S = Display; }
  void FormatForEditing(AnsiString& S) override { S = Editing; }
  bool HasTextHook() override { return TextHook; }
  double UpperLimit() override { return Upper; }
  double LowerLimit() override { return Lower; }
  bool IsMoneyValue() override { return Money; }
  AnsiString Display, Editing;
  bool TextHook = false, Money = false;
  double Upper = 0, Lower = 0;
};

// An editor turning display texts into numbers, in place or not.
class TNumberHost : public IuiTextEditValueHost {
 public:
  // A text that does not parse is handed on unchanged, still a string, which is why "abc" passes
  // the range check further down. Parsing follows the format settings current at the time of the
  // call.
  void DisplayToEditValue(const Variant& ADisplayValue, Variant& AEditValue, bool) override {
    Extended v = 0;
    AEditValue = TryStrToFloat(VarToStr(ADisplayValue), v) ? Variant(static_cast<double>(v)) : ADisplayValue;
  }
  bool IsValueEditFocused() override { return true; }
  bool IsInplace() override { return InPlace; }
  bool InPlace = false;
};

// Only builds the settings. They take effect when passed to a function or made current by a guard.
TFormatSettings DecimalComma() {
  TFormatSettings fs;
  fs.DecimalSeparator = ',';
  fs.ThousandSeparator = ' ';
  return fs;
}

class TextEditFormatsTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    Props = std::make_unique<TNumberProperties>(nullptr);
  }
  void TearDown() override {
    // The Properties hold a plain pointer to the provider, so they go first. The members are
    // declared in the order that gives the same sequence if they are destroyed implicitly.
    Props.reset();
    Provider.reset();
    EditorsTest::TearDown();
  }
  // The fixture keeps ownership; the returned pointer is for setting fields and is valid until
  // TearDown.
  TFormatProvider* MakeProvider() {
    Provider = std::make_unique<TFormatProvider>(nullptr);
    Props->SetValuesProvider(Provider.get());
    return Provider.get();
  }
  AnsiString Display(const Variant& V, bool AFocused) {
    Variant d;
    Props->DeriveDisplayValue(V, d, AFocused);
    return VarToStr(d);
  }
  // Pass AUsesText when an empty result has to be explained: it tells a format left to the
  // provider's text hook from no format at all. Both flags are written on every call, so a
  // variable can be reused.
  AnsiString Resolved(IuiTextEditValueHost* AEdit = nullptr, bool* AIsCurrency = nullptr,
                      bool* AUsesText = nullptr) {
    bool currency = false, usesText = false;
    AnsiString format;
    Props->ResolveEditFormat(currency, usesText, format, AEdit);
    if (AIsCurrency) *AIsCurrency = currency;
    if (AUsesText) *AUsesText = usesText;
    return format;
  }
  std::unique_ptr<TFormatProvider> Provider;
  std::unique_ptr<TNumberProperties> Props;
};

TEST(ThousandSeparatorsTest, LaysOutGroupsAndKeepsBlanksAndExponent) {
  TFormatSettings fs;
  fs.ThousandSeparator = ',';
  fs.DecimalSeparator = '.';
  const struct {
    const char* In;
    // Separators already present are dropped before grouping, so "1,2,3,4" becomes 1234 and then
    // "1,234". Only the integer part is grouped: the digits after the decimal point or the
    // exponent sign stay as they are, and so do outer blanks.
    const char* Out;
  } cases[] = {{"1234567", "1,234,567"}, {"-1234.5", "-1,234.5"},   {"12345678E10", "12,345,678E10"},
               {" 1234 ", " 1,234 "},    {"1,2,3,4", "1,234"},      {"123", "123"},
               {"-123", "-123"},         {"0.12345", "0.12345"},    {"", ""},
               {"1234e-3", "1,234e-3"},  {"abc", "abc"},            {"123456.7891", "123,456.7891"}};
  for (const auto& c : cases) {
    // A copy is needed because the separators are inserted in place.
    AnsiString s = c.In;
    InsertThousandSeparators(s, fs);
    EXPECT_EQ(s, c.Out) << c.In;
  }
  EXPECT_TRUE(IsFloatText("1,234.5", fs));
  EXPECT_FALSE(IsFloatText("", fs));
  // A separator alone has no digit and is no number.
  EXPECT_FALSE(IsFloatText(",", fs));
  EXPECT_FALSE(IsFloatText("12a", fs));
}

TEST(ThousandSeparatorsTest, DecimalCommaLocale) {
  const TFormatSettings fs = DecimalComma();
  // The comma now ends the integer part: 1234567 is grouped with blanks and 25 is left alone.
  AnsiString s = "-1234567,25";
  InsertThousandSeparators(s, fs);
  EXPECT_EQ(s, "-1 234 567,25");
  EXPECT_TRUE(IsFloatText(s, fs));
}

TEST_F(TextEditFormatsTest, DisplayFormatAppliesOnlyWhenNotFocused) {
  Props->SetDisplayFormat("#,##0.00");
  EXPECT_EQ(Display(Variant(1234.5), false), "1,234.50");
  // A string holding a number is converted first, so it takes the same format as the number
  // itself.
  EXPECT_EQ(Display(Variant("1234.5"), false), "1,234.50");
  // Focused without an edit format: the general form of the number.
  EXPECT_EQ(Display(Variant(1234.5), true), "1234.5");
  Props->SetEditWithDisplayFormat(true);
  EXPECT_EQ(Display(Variant(1234.5), true), "1,234.50");
  EXPECT_EQ(Display(Null(), false), "");
  EXPECT_EQ(Display(Variant(), true), "");
  // A text that is no number is shown unchanged.
  EXPECT_EQ(Display(Variant("n/a"), true), "n/a");
}

TEST_F(TextEditFormatsTest, DisplayFormatInADecimalCommaLocale) {
  // Must come before the first conversion. The format string keeps its comma and point as
  // placeholders; the shown signs come from these settings.
  TFormatSettingsGuard guard(DecimalComma());
  Props->SetDisplayFormat("#,##0.00");
  EXPECT_EQ(Display(Variant(1234.5), false), "1 234,50");
  Props->Separators = true;
  // No edit format applies here, so the blanks come from the separators alone, and the input is
  // read with a decimal comma too.
  EXPECT_EQ(Display(Variant("1234567,5"), true), "1 234 567,5");
}

TEST_F(TextEditFormatsTest, FocusedTextGetsSeparatorsWhenTheProprtiesUseThem) {
  Props->Separators = true;
  EXPECT_EQ(Display(Variant("1234567"), true), "1,234,567");
  // The minus sign is not counted as a digit of the first group.
  EXPECT_EQ(Display(Variant(-1234.5), true), "-1,234.5");
}

TEST_F(TextEditFormatsTest, OtherValuesCannotBecomeNumbers) {
  try {
    // A date is refused although 45000.0 could be read as a plain number: the kind of the Variant
    // decides.
    Display(VarFromDateTime(45000.0), false);
    FAIL() << "a date is no number here";
  } catch (const EConvertError& e) {
    EXPECT_EQ(AnsiString(e.Message()), "Преобразование в числовое значение невозможно"_cp1251);
  }
}

TEST_F(TextEditFormatsTest, EditFormatResolution) {
  // Neither format assigned and no fallback to the display format: empty.
  Props->SetDisplayFormat("0.0");
  EXPECT_EQ(Resolved(), "");
  Props->SetEditWithDisplayFormat(true);
  EXPECT_EQ(Resolved(), "0.0");
  TFormatProvider* provider = MakeProvider();
  // The provider's edit format goes before the fallback to the display format, which is still
  // "0.0".
  provider->Editing = "0.000";
  EXPECT_EQ(Resolved(), "0.000");
  // A provider with a text hook answers the text itself, except for an in-place editor.
  provider->TextHook = true;
  bool usesText = false;
  EXPECT_EQ(Resolved(nullptr, nullptr, &usesText), "");
  EXPECT_TRUE(usesText);
  TNumberHost inplace;
  inplace.InPlace = true;
  EXPECT_EQ(Resolved(&inplace, nullptr, &usesText), "0.000");
  EXPECT_FALSE(usesText);
  // An assigned edit format wins everywhere, in place too.
  Props->SetEditFormat("#");
  EXPECT_EQ(Resolved(&inplace), "#");
  EXPECT_EQ(Resolved(nullptr), "#");
}

// Currency is reported beside the format, not through it: the format stays empty, yet 12.5 is
// shown with two decimals as "12.50".
TEST_F(TextEditFormatsTest, CurrencyWithoutAnyFormat) {
  TFormatProvider* provider = MakeProvider();
  provider->Money = true;
  bool currency = false;
  EXPECT_EQ(Resolved(nullptr, &currency), "");
  EXPECT_TRUE(currency);
  EXPECT_EQ(Display(Variant("12.5"), true), "12.50");
}

TEST_F(TextEditFormatsTest, RangeLimitsInUse) {
  TFormatProvider* provider = MakeProvider();
  // Both unassigned and provider limits 0 and 0: nothing is tested.
  EXPECT_FALSE(Props->HasRangeLimits());
  provider->Lower = 1;
  provider->Upper = 10;
  // The argument picks the limit: false the lower one, true the upper one.
  EXPECT_TRUE(Props->IsRangeLimitUsed(false));
  EXPECT_TRUE(Props->IsRangeLimitUsed(true));
  // One limit set on the Properties puts both provider limits out of use. The lower limit 1 no
  // longer counts, so -100 passes below; the upper limit is now 5 instead of 10, and 5 itself is
  // still allowed while 5.5 is not.
  Props->SetMaxValue(5);
  EXPECT_FALSE(Props->IsRangeLimitUsed(false));
  EXPECT_TRUE(Props->IsRangeLimitUsed(true));
  // The check needs a host to turn the texts into numbers it can compare.
  TNumberHost host;
  const struct {
    const char* Text;
    bool Error;
  } cases[] = {{"-100", false}, {"5", false}, {"5.5", true}, {"abc", false}};
  for (const auto& c : cases) {
    bool error = false;
    AnsiString text;
    Props->CheckValueRange(Variant(c.Text), text, &host, error);
    EXPECT_EQ(error, c.Error) << c.Text;
    if (c.Error) {
      EXPECT_EQ(text, "Значение выходит за границы"_cp1251);
    }
  }
}

TEST_F(TextEditFormatsTest, ValidationRunsTheRangeCheckFirst) {
  Props->SetMinValue(0);
  Props->SetMaxValue(10);
  TNumberHost host;
  Variant v(AnsiString("11"));
  AnsiString text;
  bool error = false;
  // Without an editor the display text stays a string, which is not tested.
  Props->ValidateDisplayValue(v, text, error, nullptr);
  EXPECT_FALSE(error);
  // The same "11" checked with a host becomes the number 11, which is above the maximum of 10.
  bool hostError = false;
  AnsiString hostText;
  Props->CheckValueRange(v, hostText, &host, hostError);
  EXPECT_TRUE(hostError);
}

}  // namespace
