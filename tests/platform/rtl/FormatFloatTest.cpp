/*
 * Feeds numbers through picture strings and compares the exact text. The table runs under default
 * settings and covers digit placeholders, grouping, exponents, quoted text and sections split by
 * semicolons. A second test changes the separators, first by passing the settings and then by
 * installing them with a guard.
 */
#include <gtest/gtest.h>

#include "platform/rtl/FormatFloat.h"

TEST(FormatFloat, Pictures) {
  const TFormatSettings fs;
  // Ties go away from zero: 2.5 gives 3 and -2.5 gives -3. The section is settled after rounding,
  // so 0.001 under 0.00 becomes zero and takes the third one. Literals keep their place counted
  // from the right, and surplus digits go before the first placeholder, as in 123-45.
  struct { const char* picture; Extended x; const char* want; } cases[] = {
      {"0", 2.5, "3"},
      {"0", -2.5, "-3"},
      {"0", 123456, "123456"},          // more digits than placeholders
      {"00000", 42, "00042"},
      {"0.00", 3.14159, "3.14"},
      {"0.00", 1.005, "1.00"},          // 1.005 is 1.00499999... in binary
      {"0.00", 1e20, "100000000000000000000.00"},
      {"0.0", -0.04, "0.0"},            // rounds to zero: no sign
      {"#", 0, ""},
      {"#", 12.6, "13"},
      {"#.##", 0.5, ".5"},
      {"##0.##", 0.5, "0.5"},
      {"##0.##", 1234.5678, "1234.57"},
      {"##0.##", 3, "3"},
      {"#,##0.###", 1234567.8915, "1,234,567.891"},
      {"#,##0.###", 1234567.25, "1,234,567.25"},
      {"#,##0.###", 0, "0"},
      {"#,##0", -999, "-999"},
      {"#,##0", -1000, "-1,000"},
      {".00", 12.5, "12.50"},
      {"#-##", 12345, "123-45"},
      {"0.00E+00", 1234.5, "1.23E+03"},
      {"0.00E+00", 0.000123, "1.23E-04"},
      {"0.00E+00", 0, "0.00E+00"},
      {"0.###E-0", 1234.5, "1.235E3"},
      {"0.###E-0", 0.00012, "1.2E-4"},
      {"0.0e+000", -98765, "-9.9e+004"},
      {"\"$\"#,##0.00", -1234.5, "-$1,234.50"},
      {"0.0 'kg'", 2.25, "2.3 kg"},
      {"'#'0", 7, "#7"},
      {"0.00;(0.00);'zero'", 5, "5.00"},
      {"0.00;(0.00);'zero'", -5.5, "(5.50)"},
      {"0.00;(0.00);'zero'", 0, "zero"},
      {"0.00;(0.00);'zero'", 0.001, "zero"},
      {"0.00;(0.00);'zero'", -0.001, "zero"},
      {"0.00;;'zero'", -5, "-5.00"},    // empty negative section: the positive one with a sign
      {"0.00;'neg'", 0, "0.00"},
      {"", 1.5, "1.5"},
      {"#.0 \"x10\" E+0", 12345, "1.2 x10 E+4"},
      {"#.0 \"x10\" E+0", 0.0456, "4.6 x10 E-2"},
      {"##0.## %", 12.345, "12.35 %"},  // '%' is plain text: no scaling
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.picture, c.x, fs), c.want) << c.picture << " " << double(c.x);
}

TEST(FormatFloat, SeparatorsComeFromTheSettings) {
  TFormatSettings ru;
  ru.DecimalSeparator = ',';
  ru.ThousandSeparator = '\xA0';
  // The literal is split because a hex escape swallows the hex digits after it, so the 234 would
  // join the escape.
  EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, ru), "1\xA0" "234,50");
  EXPECT_EQ(FormatFloat("0.0E+0", 1500, ru), "1,5E+3");
  TFormatSettingsGuard guard(ru);
  EXPECT_EQ(FormatFloat("0.00", 0.5), "0,50");
}
