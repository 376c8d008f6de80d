// BCD numbers: text in and out, exact comparison and rounding, the record's layout, the variant type.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/rtl/FMTBcd.h"

namespace {

// gtest builds a new fixture for each test, so the guard is constructed before the body and
// destroyed after it. Cases that pass no settings expect a point as decimal separator.
class FMTBcdTest : public testing::Test {
 protected:
  TFormatSettingsGuard FSettings{TFormatSettings{}};
};

TEST_F(FMTBcdTest, TextReadAndWrittenBack) {
  struct Case {
    const char* Text;
    const char* Back;  // null: no number
  } cases[] = {
      {"123.450", "123.45"}, {"-0.001", "-0.001"}, {"  +7  ", "7"},   {"007", "7"},    {"-0", "0"},
      {".5", "0.5"},         {"5.", "5"},          {"1E3", "1000"},   {"1.5e-3", "0.0015"}, {"-12.5E1", "-125"},
      {"", nullptr},         {"abc", nullptr},     {"1.2.3", nullptr}, {"1,5", nullptr}, {"1E", nullptr},
      {"- 1", nullptr},      {".", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    TBcd b;
    // A null Back means the text must be refused in both ways: TryStrToBcd returns false and
    // StrToBcd throws.
    ASSERT_EQ(TryStrToBcd(c.Text, b), c.Back != nullptr);
    if (c.Back) { EXPECT_EQ(BcdToStr(b), c.Back); }
    else EXPECT_THROW(StrToBcd(c.Text), EBcdException);
  }
}

TEST_F(FMTBcdTest, SixtyFourDigitsFitAndMoreDoNot) {
  // 64 digits is the full capacity. A 65th integer digit can't be rounded off without changing the
  // magnitude, so it overflows, and so does 1E70, which needs 71 digits.
  std::string digits64(64, '9');
  EXPECT_EQ(BcdToStr(StrToBcd(digits64)), digits64);
  EXPECT_THROW(StrToBcd(digits64 + "9"), EBcdOverflowException);
  EXPECT_THROW(StrToBcd("1E70"), EBcdOverflowException);
  // Places beyond what fits are rounded off, half away from zero.
  std::string longFraction = "0." + std::string(62, '0') + "15";
  // The input has 64 decimal places and the result 63: the final 5 is dropped and rounds the 1
  // before it up to 2.
  EXPECT_EQ(BcdToStr(StrToBcd(longFraction)), "0." + std::string(62, '0') + "2");
}

TEST_F(FMTBcdTest, RecordLayout) {
  // Three digits are packed two to a byte, high half first: 12, then 5 with a zero filler. In 0x81
  // the top bit is the minus sign and the low part the one decimal place.
  TBcd b = StrToBcd("-12.5");
  EXPECT_EQ(b.Precision, 3);
  EXPECT_EQ(b.SignSpecialPlaces, 0x81);
  EXPECT_EQ(b.Fraction[0], 0x12);
  EXPECT_EQ(b.Fraction[1], 0x50);
  EXPECT_EQ(b.Fraction[2], 0);
}

TEST_F(FMTBcdTest, ComparesByValue) {
  struct Case {
    const char *A, *B;
    int Expected;
  } cases[] = {
      {"1.50", "1.5", 0}, {"-1", "0.5", -1}, {"-2", "-1", -1}, {"10", "9.99", 1},
      {"0", "-0", 0},     {"0.001", "0.0009", 1}, {"-0.001", "-0.0009", -1}, {"100", "100.0001", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.A) + " vs " + c.B);
    EXPECT_EQ(BcdCompare(StrToBcd(c.A), StrToBcd(c.B)), c.Expected);
    // Swapping the operands must flip the sign of the result, which also covers the opposite
    // branch of each case.
    EXPECT_EQ(BcdCompare(StrToBcd(c.B), StrToBcd(c.A)), -c.Expected);
  }
}

TEST_F(FMTBcdTest, DamagedRecordsRaise) {
  // Each record breaks one rule: more than 64 digits, a half-byte above 9, and five decimal places
  // with only two digits.
  TBcd tooLong;
  tooLong.Precision = 70;
  TBcd badDigit = StrToBcd("12");
  badDigit.Fraction[0] = 0x1A;
  TBcd badPlaces = StrToBcd("12");
  badPlaces.SignSpecialPlaces = 5;
  for (const TBcd& b : {tooLong, badDigit, badPlaces}) {
    EXPECT_THROW(BcdToStr(b), EBcdException);
    EXPECT_THROW(BcdCompare(b, StrToBcd("1")), EBcdException);
  }
  TBcd zero;  // all bytes 0
  EXPECT_EQ(BcdToStr(zero), "0");
}

TEST_F(FMTBcdTest, FormattedText) {
  // A result that rounds to zero loses its minus sign, so -0.004 gives 0.00 while -0.005 gives
  // -0.01. In general format 9.995 at three digits carries to 10.0, and the trailing zero is
  // dropped.
  struct Case {
    const char* Value;
    TFloatFormat Format;
    int Precision, Digits;
    const char* Text;
  } cases[] = {
      {"2.675", ffFixed, 15, 2, "2.68"},  // exact: a double would give 2.67
      {"1.5", ffFixed, 15, 3, "1.500"},
      {"-0.004", ffFixed, 15, 2, "0.00"},
      {"-0.005", ffFixed, 15, 2, "-0.01"},
      {"123456", ffGeneral, 3, 0, "123000"},
      {"0.0012345", ffGeneral, 3, 0, "0.00123"},
      {"9.995", ffGeneral, 3, 0, "10"},
      {"1.25", ffGeneral, 15, 0, "1.25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value);
    EXPECT_EQ(BcdToStrF(StrToBcd(c.Value), c.Format, c.Precision, c.Digits), c.Text);
  }
  TFormatSettings comma;
  comma.DecimalSeparator = ',';
  EXPECT_EQ(BcdToStr(StrToBcd("1,25", comma), comma), "1,25");
}

TEST_F(FMTBcdTest, Doubles) {
  EXPECT_EQ(BcdToDouble(StrToBcd("0.1")), 0.1);
  EXPECT_EQ(BcdToDouble(StrToBcd("-123.456")), -123.456);
  // The shortest decimal text is expected here, not the long binary expansion of 0.1.
  EXPECT_EQ(BcdToStr(DoubleToBcd(0.1)), "0.1");
  EXPECT_EQ(BcdToStr(DoubleToBcd(1e20)), "100000000000000000000");
  EXPECT_EQ(BcdToStr(DoubleToBcd(-2.5e-10)), "-0.00000000025");
  EXPECT_EQ(BcdToStr(DoubleToBcd(0)), "0");
  EXPECT_THROW(DoubleToBcd(NAN), EBcdException);
  EXPECT_THROW(DoubleToBcd(1e100), EBcdOverflowException);
  // The lowest Int64 has no positive counterpart, so negating it as an Int64 before taking its
  // digits would overflow.
  EXPECT_EQ(BcdToStr(IntegerToBcd(INT64_MIN)), "-9223372036854775808");
}

TEST_F(FMTBcdTest, VariantType) {
  Variant v = VarFMTBcdCreate(StrToBcd("2.50"));
  EXPECT_EQ(v.VarType(), varFMTBcd);
  EXPECT_TRUE(VarIsCustom(v));
  EXPECT_EQ(VarToStr(v), "2.5");
  EXPECT_EQ(VarToDouble(v), 2.5);
  EXPECT_EQ(VarToInteger(v), 2);  // half to even
  EXPECT_TRUE(v == Variant(2.5));
  EXPECT_TRUE(Variant("2.5") == v);
  // Currency is an integer count of ten-thousandths: 25001 stands for 2.5001, just above 2.5, and
  // -5 below for -0.0005.
  EXPECT_TRUE(v < VarFromCurrency(25001));
  EXPECT_TRUE(Variant(3) > v);
  EXPECT_THROW(VarCompareValue(v, Variant("many")), EVariantError);
  EXPECT_EQ(BcdToStr(VarToBcd(Variant("-1.125"))), "-1.125");
  EXPECT_EQ(BcdToStr(VarToBcd(VarFromCurrency(-5))), "-0.0005");
  // All 19 digits must survive, which a conversion through 15-digit float text would not allow.
  EXPECT_EQ(BcdToStr(VarToBcd(Variant(Int64(1) << 62))), "4611686018427387904");
  EXPECT_THROW(VarToBcd(Variant("x")), EVariantTypeCastError);
  EXPECT_THROW(VarToBcd(Null()), EVariantTypeCastError);
}

}  // namespace
