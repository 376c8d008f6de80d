// The variant's comparisons and casts, each expected answer worked out by hand from the conversion
// and comparison rules (text to number, text to date, Null, Empty, Boolean as -1).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Variant.h"

namespace {

// Runs pairs and single values from tables of cases through VarCompareValue, VarAsType and
// VarToStr, then checks type tags, references and variant arrays directly. A failure is coded in
// the table itself, as an empty optional, a null text, NAN or INFINITY, and the loop turns it into
// the exception to expect. The fixture holds one settings guard for the length of each test,
// because the date and decimal texts in the tables are right only under those settings.
class VariantTest : public testing::Test {
 protected:
  // The classic US settings: '.' decimal separator, M/d/yyyy dates, 12-hour times.
  TFormatSettingsGuard FSettings{TFormatSettings{}};
};

// Gives the answer as text, so that a failed check prints "<" against ">" instead of bare enum
// numbers. vrNotEqual has no case of its own and comes out of the default.
const char* RelName(TVariantRelationship r) {
  switch (r) {
    case vrEqual: return "=";
    case vrLessThan: return "<";
    case vrGreaterThan: return ">";
    default: return "<>";
  }
}

// Expected is the answer for A against B. The loop derives the answer for B against A, so a row
// need not be written twice.
struct PairCase {
  const char* Name;
  Variant A, B;
  std::optional<TVariantRelationship> Expected;  // empty: EVariantError
};

TEST_F(VariantTest, PairsCompareByTheConversionRules) {
  // As a number this date is 43832, which is why it equals the text "43832" below.
  const TDateTime jan2 = EncodeDate(2020, 1, 2);
  // Currency is given in ten-thousandths, so 15000 is 1.5. The int64 order row uses 2^53 + 1 and
  // 2^53: as doubles both become 2^53, so a comparison by way of double would wrongly call them
  // equal. 0.1f widened to double is about 0.1000000015, hence greater than 0.1. Empty counts as 0
  // against a Boolean, and 0 > -1 puts it above True.
  const PairCase cases[] = {
      {"smallint = int64", Variant(SmallInt(5)), Variant(Int64(5)), vrEqual},
      {"integer < double", Variant(2), Variant(2.5), vrLessThan},
      {"byte > shortint", Variant(Byte(255)), Variant(ShortInt(-1)), vrGreaterThan},
      {"longword = int64 above 2^31", Variant(LongWord(4294967295u)), Variant(Int64(4294967295LL)), vrEqual},
      {"int64 order past double precision", Variant(Int64(9007199254740993LL)), Variant(Int64(9007199254740992LL)),
       vrGreaterThan},
      {"currency = double", VarFromCurrency(15000), Variant(1.5), vrEqual},
      {"currency > integer", VarFromCurrency(15000), Variant(1), vrGreaterThan},
      {"single 0.1 > double 0.1", Variant(0.1f), Variant(0.1), vrGreaterThan},
      {"numeric text against number is a number", Variant("10"), Variant(9), vrGreaterThan},
      {"decimal text = double", Variant("1.5"), Variant(1.5), vrEqual},
      {"text that is no number", Variant("abc"), Variant(1), std::nullopt},
      {"number against text that is no number", Variant(1.5), Variant("x1"), std::nullopt},
      {"texts by bytes", Variant("10"), Variant("9"), vrLessThan},
      {"capital before small letter", Variant("B"), Variant("a"), vrLessThan},
      {"UTF-16 against 8-bit text", Variant(WideString(u"a")), Variant("a"), vrEqual},
      {"cyrillic texts", Variant("\xC0"), Variant(WideString(u"\u0410")), vrEqual},
      {"True = -1", Variant(true), Variant(-1), vrEqual},
      {"True < 1", Variant(true), Variant(1), vrLessThan},
      {"False = 0", Variant(false), Variant(0.0), vrEqual},
      {"True < False", Variant(true), Variant(false), vrLessThan},
      {"True = the word True", Variant(true), Variant("true"), vrEqual},
      {"True = the text -1", Variant(true), Variant("-1"), vrEqual},
      {"Boolean against a word that is none", Variant(true), Variant("yes"), std::nullopt},
      {"date = its double", VarFromDateTime(jan2), Variant(jan2), vrEqual},
      {"date against its text", VarFromDateTime(jan2), Variant("1/2/2020"), vrEqual},
      {"date after an earlier text", VarFromDateTime(jan2), Variant("12/31/2019"), vrGreaterThan},
      {"date against a number text", VarFromDateTime(jan2), Variant("43832"), vrEqual},
      {"date against text that is no date", VarFromDateTime(jan2), Variant("soon"), std::nullopt},
      {"Null = Null", Null(), Null(), vrEqual},
      {"Null <> 0", Null(), Variant(0), vrNotEqual},
      {"Null <> Empty", Null(), Variant(), vrNotEqual},
      {"text <> Null", Variant("abc"), Null(), vrNotEqual},
      {"Empty = Empty", Variant(), Variant(), vrEqual},
      {"Empty = 0", Variant(), Variant(0), vrEqual},
      {"Empty = empty text", Variant(), Variant(""), vrEqual},
      {"Empty < text", Variant(), Variant("a"), vrLessThan},
      {"Empty < 1", Variant(), Variant(1), vrLessThan},
      {"Empty > True", Variant(), Variant(true), vrGreaterThan},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A row that expects an exception must leave the loop body here, since the lines below read
    // *c.Expected, which is undefined for an empty optional.
    if (!c.Expected) {
      EXPECT_THROW(VarCompareValue(c.A, c.B), EVariantError);
      continue;
    }
    EXPECT_STREQ(RelName(VarCompareValue(c.A, c.B)), RelName(*c.Expected));
    // The same pair the other way round gives the mirrored answer.
    TVariantRelationship back = *c.Expected == vrLessThan      ? vrGreaterThan
                                : *c.Expected == vrGreaterThan ? vrLessThan
                                                               : *c.Expected;
    EXPECT_STREQ(RelName(VarCompareValue(c.B, c.A)), RelName(back));
    // The operators must agree with VarCompareValue. For an unequal pair such as Null and 0 both
    // are false: neither equal nor less.
    EXPECT_EQ(c.A == c.B, *c.Expected == vrEqual);
    EXPECT_EQ(c.A < c.B, *c.Expected == vrLessThan);
  }
}

// Both arrays hold the same single element, so the exception comes from their being arrays and not
// from a difference in contents.
TEST_F(VariantTest, ArraysCannotBeCompared) {
  EXPECT_THROW(VarCompareValue(VarArrayOf({1}), VarArrayOf({1})), EVariantInvalidOpError);
  // Null against an array is still just unequal.
  EXPECT_EQ(VarCompareValue(Null(), VarArrayOf({1})), vrNotEqual);
}

TEST_F(VariantTest, TextCasts) {
  // Currency is in ten-thousandths again: 12345 reads "1.2345", and -5000 reads "-0.5" without
  // trailing zeros. Doubles show at most 15 significant digits, which is enough to expose the
  // error of 0.1f. Adding 0.5 to a date means noon; at midnight the time part is left out of the
  // text. A character that code page 1251 lacks becomes "?".
  struct Case {
    const char* Name;
    Variant Value;
    const char* Text;  // null: EVariantError
  } cases[] = {
      {"smallint", Variant(SmallInt(-5)), "-5"},
      {"int64", Variant(Int64(1) << 40), "1099511627776"},
      {"longword", Variant(LongWord(4294967295u)), "4294967295"},
      {"double", Variant(1.5), "1.5"},
      {"double, 15 digits", Variant(1.0 / 3), "0.333333333333333"},
      {"single widened", Variant(0.1f), "0.100000001490116"},
      {"currency", VarFromCurrency(12345), "1.2345"},
      {"negative currency", VarFromCurrency(-5000), "-0.5"},
      {"True", Variant(true), "True"},
      {"False", Variant(false), "False"},
      {"date and time", VarFromDateTime(EncodeDate(2020, 1, 2) + 0.5), "1/2/2020 12:00:00 PM"},
      {"date at midnight", VarFromDateTime(EncodeDate(2020, 1, 2)), "1/2/2020"},
      {"UTF-16 to code page 1251", Variant(WideString(u"\u041F\u0440\u0438")), "\xCF\xF0\xE8"},
      {"UTF-16 outside the code page", Variant(WideString(u"a\u4E2D")), "a?"},
      {"Empty", Variant(), ""},
      {"Null", Null(), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (!c.Text) {
      // Null is where the two ways to text part: the cast throws, while VarToStr gives an empty
      // text.
      EXPECT_THROW(VarAsType(c.Value, varString), EVariantTypeCastError);
      EXPECT_EQ(VarToStr(c.Value), "");
      continue;
    }
    Variant s = VarAsType(c.Value, varString);
    // The tag is checked as well as the text, so a cast that left the source type in place would
    // fail here.
    EXPECT_EQ(s.VarType(), varString);
    EXPECT_EQ(s.StringValue(), c.Text);
    EXPECT_EQ(VarToStr(c.Value), c.Text);
  }
}

TEST_F(VariantTest, NumberAndBooleanCasts) {
  // Expected for varCurrency is the stored count of ten-thousandths: 1.23456 gives 12345.6,
  // rounded to 12346. Currency to integer rounds half to even like text does, so 25000, which is
  // 2.5, gives 2. Any nonzero number becomes Boolean -1, not 1. 6:00 AM is a quarter of a day,
  // hence + 0.25.
  struct Case {
    const char* Name;
    Variant Value;
    TVarType To;
    double Expected;  // NAN: cast error; INFINITY: overflow
  } cases[] = {
      {"text to integer", Variant("12"), varInteger, 12},
      {"decimal text rounds half to even", Variant("2.5"), varInteger, 2},
      {"decimal text rounds half to even, up", Variant("3.5"), varInteger, 4},
      {"the word True", Variant("TRUE"), varInteger, -1},
      {"text that is no number", Variant("12a"), varInteger, NAN},
      {"byte overflow", Variant(300), varByte, INFINITY},
      {"negative into word", Variant(-1), varWord, INFINITY},
      {"shortint bound", Variant(-128), varShortInt, -128},
      {"double beyond int64", Variant(1e300), varInt64, INFINITY},
      {"Null to integer", Null(), varInteger, NAN},
      {"Empty to integer", Variant(), varInteger, 0},
      {"True to double", Variant(true), varDouble, -1},
      {"double to currency", Variant(1.23456), varCurrency, 12346},
      {"text to currency", Variant("-2.5"), varCurrency, -25000},
      {"currency to integer", VarFromCurrency(25000), varInteger, 2},
      {"zero to Boolean", Variant(0.0), varBoolean, 0},
      {"two to Boolean", Variant("2"), varBoolean, -1},
      {"the word False", Variant("false"), varBoolean, 0},
      {"text to Boolean", Variant("maybe"), varBoolean, NAN},
      {"date text to date", Variant("1/2/2020 6:00 AM"), varDate, EncodeDate(2020, 1, 2) + 0.25},
      {"number to date", Variant(2), varDate, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // NAN is unequal even to itself, so the marker can be found only with isnan, not with ==.
    if (std::isnan(c.Expected)) {
      EXPECT_THROW(VarAsType(c.Value, c.To), EVariantTypeCastError);
    } else if (std::isinf(c.Expected)) {
      EXPECT_THROW(VarAsType(c.Value, c.To), EVariantOverflowError);
    } else {
      Variant v = VarAsType(c.Value, c.To);
      EXPECT_EQ(v.VarType(), c.To);
      // Only the double and date rows are read as floating point. Currency and Boolean are read
      // through IntegerValue, which gives the ten-thousandths and the -1 that the table expects.
      double got = (c.To == varDouble || c.To == varDate) ? v.FloatValue() : double(v.IntegerValue());
      EXPECT_DOUBLE_EQ(got, c.Expected);
    }
  }
}

TEST_F(VariantTest, TypesOfTheMakers) {
  EXPECT_EQ(Variant(ShortInt(1)).VarType(), varShortInt);
  EXPECT_EQ(Variant(SmallInt(1)).VarType(), varSmallint);
  EXPECT_EQ(Variant(1).VarType(), varInteger);
  EXPECT_EQ(Variant(Int64(1)).VarType(), varInt64);
  // Int64 and long long can be distinct C++ types of the same width, so the literal is checked
  // beside Int64(1).
  EXPECT_EQ(Variant(1LL).VarType(), varInt64);
  EXPECT_EQ(Variant(Byte(1)).VarType(), varByte);
  EXPECT_EQ(Variant(Word(1)).VarType(), varWord);
  EXPECT_EQ(Variant(LongWord(1)).VarType(), varLongWord);
  EXPECT_EQ(Variant(1.0f).VarType(), varSingle);
  EXPECT_EQ(Variant(1.0).VarType(), varDouble);
  EXPECT_EQ(Variant("a").VarType(), varString);
  EXPECT_EQ(Variant(WideString(u"a")).VarType(), varOleStr);
  EXPECT_EQ(Variant(true).IntegerValue(), -1);
  EXPECT_EQ(Variant().VarType(), varEmpty);
  EXPECT_EQ(Null().VarType(), varNull);
  // Boolean and currency count as numeric. A date does not, although it holds a double, and
  // neither does text that would convert to a number.
  EXPECT_TRUE(VarIsNumeric(Variant(true)));
  EXPECT_TRUE(VarIsNumeric(VarFromCurrency(1)));
  EXPECT_FALSE(VarIsNumeric(VarFromDateTime(1)));
  EXPECT_FALSE(VarIsNumeric(Variant("1")));
}

// A reference reports the type its target has at the moment of asking, joined with varByRef.
// Assigning text to the target therefore changes the reference's type from integer to string with
// no call on the reference itself. The target is declared first, so it outlives both references.
TEST_F(VariantTest, ByReferenceFollowsItsTarget) {
  Variant target(5);
  Variant ref = VarByRef(target);
  EXPECT_EQ(ref.VarType(), varByRef | varInteger);
  EXPECT_TRUE(VarIsByRef(ref));
  EXPECT_EQ(VarToStr(ref), "5");
  target = Variant("later");
  EXPECT_EQ(ref.VarType(), varByRef | varString);
  EXPECT_TRUE(ref == Variant("later"));
  // A cast gives a plain value.
  EXPECT_EQ(VarAsType(ref, varOleStr).VarType(), varOleStr);
  // A reference to a reference reads through to the final value.
  Variant refToRef = VarByRef(ref);
  EXPECT_EQ(VarToStr(refToRef), "later");
}

TEST_F(VariantTest, ArraysOfVariants) {
  // Bounds come as low and high pairs, both inclusive: {1, 3} is one dimension with elements 1, 2
  // and 3.
  Variant a = VarArrayCreate({1, 3}, varVariant);
  EXPECT_EQ(a.VarType(), varArray | varVariant);
  EXPECT_EQ(VarArrayDimCount(a), 1);
  EXPECT_EQ(VarArrayLowBound(a, 1), 1);
  EXPECT_EQ(VarArrayHighBound(a, 1), 3);
  // Elements start out Empty until something is put in them.
  EXPECT_TRUE(VarIsEmpty(VarArrayGet(a, {2})));
  VarArrayPut(a, Variant("x"), {3});
  // Copies are values: changing one leaves the other.
  Variant b = a;
  VarArrayPut(b, Variant(7), {3});
  EXPECT_EQ(VarToStr(VarArrayGet(a, {3})), "x");
  EXPECT_EQ(VarToStr(VarArrayGet(b, {3})), "7");
  // 0 and 4 are the nearest indexes outside 1..3, so a bound that is off by one shows up here.
  EXPECT_THROW(VarArrayGet(a, {0}), EVariantBadIndexError);
  EXPECT_THROW(VarArrayGet(a, {4}), EVariantBadIndexError);
  // Dimensions are counted from 1, so asking a one-dimensional array for dimension 2 is a bad
  // index.
  EXPECT_THROW(VarArrayHighBound(a, 2), EVariantBadIndexError);
  EXPECT_THROW(VarAsType(a, varString), EVariantTypeCastError);

  // Two pairs make two dimensions, 0..1 and 0..2, which is 2 x 3 = 6 elements.
  Variant m = VarArrayCreate({0, 1, 0, 2}, varVariant);
  EXPECT_EQ(VarArrayDimCount(m), 2);
  VarArrayPut(m, Variant(12), {1, 2});
  EXPECT_EQ(VarToInteger(VarArrayGet(m, {1, 2})), 12);
  // Shares its second index with the element just written, so this fails if the first index were
  // ignored in finding the place.
  EXPECT_TRUE(VarIsEmpty(VarArrayGet(m, {0, 2})));

  // A high bound one below the low bound is allowed and gives an array with no elements.
  Variant empty = VarArrayCreate({0, -1}, varVariant);
  EXPECT_EQ(VarArrayHighBound(empty, 1), -1);
  // An element type of varInteger is refused with an exception.
  EXPECT_THROW(VarArrayCreate({0, 1}, varInteger), EVariantError);
  // Each dimension 0..0x7FFFFFFF has 2^31 elements, and three of them make 2^93. Multiplied in 64
  // bits that would wrap to 0 and look like a tiny array, so the size must be refused and not
  // merely computed.
  EXPECT_THROW(VarArrayCreate({0, 0x7FFFFFFF, 0, 0x7FFFFFFF, 0, 0x7FFFFFFF}, varVariant), EVariantError);
}

}  // namespace
