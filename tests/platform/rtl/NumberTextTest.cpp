/*
 * Covers conversion between numbers and text in both directions. Strict calls raise EConvertError,
 * Try calls return false and Def calls return the given fallback, so bad integers are run through
 * all three forms. Float parsing also depends on the decimal separator, taken from a passed record
 * or from the process settings.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/NumberText.h"

TEST(NumberText, IntegersToText) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(IntToStr(Int64(-9223372036854775807LL - 1)), "-9223372036854775808");
  EXPECT_EQ(IntToHex(255, 4), "00FF");
  EXPECT_EQ(IntToHex(0, 0), "0");
  // The digit count is a minimum and cuts nothing: an Integer -1 still shows its eight digits.
  EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
  EXPECT_EQ(IntToHex(Int64(-1), 1), "FFFFFFFFFFFFFFFF");
  EXPECT_EQ(IntToHex(Word(0xABC), 2), "ABC");
}

TEST(NumberText, StrToIntAcceptsWhatValAccepts) {
  // Leading blanks, one sign and a $, 0x or X prefix are accepted. Hex may fill all 32 bits, so
  // $FFFFFFFF is -1 as an Integer.
  struct { const char* text; Integer want; } good[] = {
      {"123", 123}, {"  42", 42}, {"+7", 7}, {"-0", 0}, {"007", 7}, {"$FF", 255}, {"0x1f", 31},
      {"X10", 16}, {"-$10", -16}, {"$FFFFFFFF", -1}, {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
  };
  for (const auto& c : good) {
    EXPECT_EQ(StrToInt(c.text), c.want) << c.text;
    // In 64 bits the same hex text does not reach the sign bit and gives 4294967295.
    EXPECT_EQ(StrToInt64(c.text), c.text == std::string("$FFFFFFFF") ? 0xFFFFFFFFLL : c.want) << c.text;
  }
  const char* bad[] = {"", " ", "12 ", "1 2", "abc", "2147483648", "-2147483649", "$100000000",
                       "0x", "$", "-", "1.5", "\t5", "1e3", "+-1"};
  for (const char* text : bad) {
    // A marker value that shows a failed Try call leaves its output alone.
    Integer v = 99;
    EXPECT_FALSE(TryStrToInt(text, v)) << '"' << text << '"';
    EXPECT_EQ(v, 99);
    EXPECT_EQ(StrToIntDef(text, -5), -5);
    EXPECT_THROW(StrToInt(text), EConvertError) << '"' << text << '"';
  }
  EXPECT_EQ(StrToInt64("-9223372036854775808"), -9223372036854775807LL - 1);
  EXPECT_EQ(StrToInt64Def("9223372036854775808", 3), 3);
}

TEST(NumberText, ConversionErrorsCarryTheRuntimeText) {
  try {
    StrToInt("abc");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'abc' is not a valid integer value");
  }
  try {
    StrToFloat("1.2.3");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'1.2.3' is not a valid floating point value");
  }
}

TEST(NumberText, StrToFloatUsesTheDecimalSeparator) {
  TFormatSettings dot;
  TFormatSettings comma;
  comma.DecimalSeparator = ',';
  comma.ThousandSeparator = ' ';
  struct { const char* text; Extended want; } good[] = {
      {"1.5", 1.5}, {" -2.5e3 ", -2500}, {".5", 0.5}, {"5.", 5}, {"1E-2", 0.01L}, {"+3", 3}, {"1e-5000", 0},
  };
  for (const auto& c : good) EXPECT_EQ(StrToFloat(c.text, dot), c.want) << c.text;
  EXPECT_EQ(StrToFloat("1,5", comma), 1.5);
  EXPECT_EQ(StrToFloat("0.1", dot), 0.1L);  // correctly rounded in Extended
  // Thousands separators are refused, and overflow is an error, though 1e-5000 above underflows
  // quietly to 0.
  const char* bad[] = {"", ".", "e5", "1e", "1,000", "abc", "1e5000", "1.5x", "INF", "- 1"};
  for (const char* text : bad) EXPECT_THROW(StrToFloat(text, dot), EConvertError) << text;
  EXPECT_THROW(StrToFloat("1.5", comma), EConvertError);
  EXPECT_EQ(StrToFloatDef("x", 7, dot), 7);
  Double d = 0;
  EXPECT_FALSE(TryStrToFloat("1e400", d, dot));  // fits Extended, not Double
  EXPECT_TRUE(TryStrToFloat("2.25", d, dot));
  EXPECT_EQ(d, 2.25);
  // Installs a known point separator, so the last check does not hang on the process defaults.
  TFormatSettingsGuard outer(dot);
  {
    TFormatSettingsGuard guard(comma);
    EXPECT_EQ(StrToFloat("2,75"), 2.75);
  }
  EXPECT_EQ(StrToFloat("2.75"), 2.75);  // the guard put the previous settings back
}
