/*
 * Checks how floats become decimal text, from FloatToStr with its fixed 15 digits, through
 * FloatToStrF with a chosen format, precision and digits, down to the raw digits and exponent of
 * FloatToDecimal. The text calls are handed their settings, so the results don't hang on global
 * ones. Many of the inputs sit at the points where rounding, the sign or the notation changes.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/rtl/FloatToText.h"

namespace {

TFormatSettings RussianFloatToText() {
  TFormatSettings fs;
  fs.DecimalSeparator = ',';
  fs.ThousandSeparator = '\xA0';
  fs.CurrencyString = "\xF0.";  // "р."
  fs.CurrencyFormat = 3;
  fs.NegCurrFormat = 8;
  return fs;
}

}  // namespace

TEST(FloatToText, FloatToStrKeepsFifteenDigits) {
  const TFormatSettings fs;
  // 15 digits hide the binary noise of 0.1 + 0.2. 1e14 still fits them in plain notation, while
  // 1e15 would need 16 and switches to an exponent; 999999999999999.9 rounds up into that case.
  struct { Extended x; const char* want; } cases[] = {
      {0, "0"},
      {1, "1"},
      {-1.5, "-1.5"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {1e15, "1E15"},
      {123456789012345.0, "123456789012345"},
      {1234567890123456.0, "1.23456789012346E15"},
      {1e14, "100000000000000"},
      {0.0001, "0.0001"},
      {0.00012, "0.00012"},
      {1.5e-5, "1.5E-5"},
      {0.00001, "1E-5"},
      {1e20, "1E20"},
      {-1e-10, "-1E-10"},
      {999999999999999.9, "1E15"},
      {-0.0, "0"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.x, fs), c.want) << double(c.x);
  EXPECT_EQ(FloatToStr(-1234.5, RussianFloatToText()), "-1234,5");
  EXPECT_EQ(FloatToStr(2.5e-7, RussianFloatToText()), "2,5E-7");
}

TEST(FloatToText, FloatToStrFFormats) {
  const TFormatSettings fs;
  // For ffExponent the last number is the least count of exponent digits, not of decimals. In the
  // capped case 123.456 becomes 123.5 at four digits and is then padded to 123.50.
  struct { Extended x; TFloatFormat f; Integer precision, digits; const char* want; } cases[] = {
      {1234.5678, ffFixed, 15, 2, "1234.57"},
      {1234.5678, ffNumber, 15, 2, "1,234.57"},
      {1234567.891, ffNumber, 15, 0, "1,234,568"},
      {-0.001, ffFixed, 15, 2, "0.00"},
      {-0.006, ffFixed, 15, 2, "-0.01"},
      {2.5, ffFixed, 15, 0, "3"},      // text rounding goes half away from zero
      {0.125, ffFixed, 15, 2, "0.13"},
      {123.456, ffFixed, 4, 2, "123.50"},  // precision caps the significant digits
      {1e20, ffFixed, 15, 2, "1E20"},
      {0.5, ffFixed, 15, 3, "0.500"},
      {1234.5, ffExponent, 4, 2, "1.235E+03"},
      {0.000123, ffExponent, 3, 0, "1.23E-4"},
      {-5, ffExponent, 15, 3, "-5.00000000000000E+000"},
      {0, ffExponent, 4, 2, "0.000E+00"},
      {1e20, ffGeneral, 15, 3, "1E020"},
      {1234567, ffCurrency, 15, 2, "$1,234,567.00"},
      {-5, ffCurrency, 15, 2, "($5.00)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FloatToStrF(c.x, c.f, c.precision, c.digits, fs), c.want) << double(c.x) << " " << c.f;
  // The literal is split after \xA0 because the digits that follow would be read as part of the
  // hex escape.
  EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, 2, RussianFloatToText()), "-1\xA0" "234,50 \xF0.");
  EXPECT_EQ(FloatToStrF(1234.5, ffCurrency, 15, 2, RussianFloatToText()), "1\xA0" "234,50 \xF0.");
  EXPECT_EQ(FloatToStrF(1234.5, ffNumber, 15, 1, RussianFloatToText()), "1\xA0" "234,5");
}

TEST(FloatToText, DecimalDigitsAndExponent) {
  // The digits stand after an implied decimal point, so 123456 with exponent 3 is 0.123456 times
  // 1000. 9999 decimals set no limit here, which leaves the precision to decide.
  TFloatRec r = FloatToDecimal(-123.456, 15, 9999);
  EXPECT_EQ(r.Digits, "123456");
  EXPECT_EQ(r.Exponent, 3);
  EXPECT_TRUE(r.Negative);
  r = FloatToDecimal(9.99, 15, 1);  // carry into a new leading digit
  EXPECT_EQ(r.Digits, "1");
  EXPECT_EQ(r.Exponent, 2);
  // A value that rounds away leaves no digits at all, while 0.005 rounds to 0.01, which is 0.1
  // times ten to the power -1.
  r = FloatToDecimal(0.004, 15, 2);
  EXPECT_TRUE(r.Digits.empty());
  r = FloatToDecimal(0.005, 15, 2);
  EXPECT_EQ(r.Digits, "1");
  EXPECT_EQ(r.Exponent, -1);
}
