/*
 * Runs the printf-like Format over argument lists and compares the text exactly. The first tests
 * cover conversions, width, precision, argument indexes and separators. The later ones cover
 * refused input, where a mismatch raises EConvertError, and exception constructors that build
 * their message from a format and arguments.
 */
#include <gtest/gtest.h>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

TEST(Format, Specifiers) {
  const TFormatSettings fs;
  const AnsiString name = "grain";
  int local = 0;
  EXPECT_EQ(Format("%d|%5d|%-5d|%.3d|%.3d", {42, 42, 42, 7, -7}, fs), "42|   42|42   |007|-007");
  EXPECT_EQ(Format("%d %d %u", {Int64(-9000000000LL), std::size_t(18000000000000000000ULL), -1}, fs),
            "-9000000000 18000000000000000000 4294967295");
  // The digits follow the argument's type: -1 as an int gives eight F, as an Int64 sixteen.
  EXPECT_EQ(Format("%x %.4X %x %x", {255, 10, -1, Int64(-1)}, fs), "FF 000A FFFFFFFF FFFFFFFFFFFFFFFF");
  EXPECT_EQ(Format("%s|%6s|%-6s|%.2s|%s|%s", {name, "ab", "ab", name, 'c', u"Жук"}, fs),
            "grain|    ab|ab    |gr|c|" + Cp1251("Жук"));
  EXPECT_EQ(Format("%f|%.0f|%.3f|%8.2f", {1.0, 2.5, 1.23456, -3.14159}, fs), "1.00|3|1.235|   -3.14");
  // Precision for e counts digits in all, so %.3e gives 1.23E+003 with two after the point.
  EXPECT_EQ(Format("%e|%.3e", {1.0, 1234.5}, fs), "1.00000000000000E+000|1.23E+003");
  EXPECT_EQ(Format("%g|%g|%g|%.3g", {0.1 + 0.2, 1e20, 1.5e-5, 3.14159}, fs), "0.3|1E20|1.5E-5|3.14");
  EXPECT_EQ(Format("%n|%.0n|%m", {1234567.891, 1234.5, -5.0}, fs), "1,234,567.89|1,235|($5.00)");
  // An index moves the position for what follows: after %0:s the plain %s takes argument 1.
  EXPECT_EQ(Format("%1:s %0:s %s", {"a", "b"}, fs), "b a b");
  // Each star takes an argument ahead of the value, so 4 is the width for 1, and the 1 before 2.25
  // is the precision.
  EXPECT_EQ(Format("%*d|%-*d|%.*f", {4, 1, 3, 2, 1, 2.25}, fs), "   1|2  |2.3");
  EXPECT_EQ(Format("100%% %s", {"done"}, fs), "100% done");
  EXPECT_EQ(Format("%S %D %X", {"up", 5, 255}, fs), "up 5 FF");
  EXPECT_EQ(Format("%p", {&local}, fs).size(), 2 * sizeof(void*));
  EXPECT_EQ(Format("%p", {nullptr}, fs), std::string(2 * sizeof(void*), '0'));
  EXPECT_EQ(Format("no args", {}, fs), "no args");
}

TEST(Format, UsesTheSettingsSeparators) {
  TFormatSettings ru;
  ru.DecimalSeparator = ',';
  ru.ThousandSeparator = ' ';
  EXPECT_EQ(Format("%.2f %n %g", {1.5, 12345.678, 0.25}, ru), "1,50 12 345,68 0,25");
  TFormatSettingsGuard guard(ru);
  EXPECT_EQ(Format("%.1f", {2.25}), "2,3");
}

TEST(Format, BadFormatsRaiseConvertError) {
  const TFormatSettings fs;
  // Pairs by index with argsFor. An integer is refused for %f, and % and %5 end before a
  // conversion letter.
  const char* bad[] = {"%d", "%s", "%f", "%x", "%", "%5", "%q", "%*d"};
  std::initializer_list<TVarRec> argsFor[] = {{1.5}, {5}, {5}, {"x"}, {1}, {1}, {1}, {"w", 5}};
  for (std::size_t i = 0; i < std::size(bad); ++i) {
    try {
      Format(bad[i], argsFor[i], fs);
      ADD_FAILURE() << bad[i];
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), AnsiString("Format '") + bad[i] + "' invalid or incompatible with argument");
    }
  }
  try {
    Format("%d %d", {1}, fs);
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "No argument for format '%d %d'");
  }
  EXPECT_THROW(Format("%s", {true}, fs), EConvertError);
}

TEST(Format, ExceptionsTakeAFormat) {
  try {
    throw EConvertError("'%s' is not a valid date", {"31.02.2024"});
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "'31.02.2024' is not a valid date");
    EXPECT_EQ(e.ClassName(), "EConvertError");
  }
  EXPECT_EQ(EReadError("%d of %d", {3, 4}).Message(), "3 of 4");
  // Without an argument list the text is taken as it stands, so %s survives.
  EXPECT_EQ(Exception("plain %s").Message(), "plain %s");
}
