// The editors' order over variants and their equality and type tests.
#include "ValuesFixture.h"
#include "controls/editors/values/VariantRoutines.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FMTBcd.h"
#include "platform/rtl/SqlTimeStamp.h"

namespace {

using VariantRoutinesTest = ValuesTest;

// Checks exact results, not only signs. Scalars give -1, 0 or 1, with Empty before Null and Null
// before any other scalar here. Arrays come after scalars and compare by high bound first, then by
// elements.
TEST_F(VariantRoutinesTest, CompareVariantsCases) {
  struct Case {
    const char* Name;
    Variant A, B;
    // For arrays of different length this is the difference of the high bounds: {1, 2, 3} against
    // {9} gives 2 - 0 = 2, and an empty array has the bound -1, so against {1, 2} it gives -1 - 1
    // = -2. A text that is no number gives -1 against a number from either side.
    int Expected;
  } cases[] = {
      {"Empty before Null", Variant(), Null(), -1},
      {"Null after Empty", Null(), Variant(), 1},
      {"Empty = Empty", Variant(), Variant(), 0},
      {"Empty before 0", Variant(), Variant(0), -1},
      {"Null before a number", Null(), Variant(5), -1},
      {"a string after Null", Variant("abc"), Null(), 1},
      {"Null = Null", Null(), Null(), 0},
      {"numbers", Variant(2), Variant(10), -1},
      {"numbers of different types", Variant(10.5), Variant(Byte(10)), 1},
      {"equal across types", Variant(SmallInt(7)), Variant("7"), 0},
      {"texts", Variant("b"), Variant("a"), 1},
      {"text that is no number, first", Variant("abc"), Variant(1), -1},
      {"text that is no number, second", Variant(1), Variant("abc"), -1},
      {"array after a scalar", VarArrayOf({1}), Variant(99), 1},
      {"scalar before an array", Null(), VarArrayOf({}), -1},
      {"arrays by high bound", VarArrayOf({1, 2, 3}), VarArrayOf({9}), 2},
      {"arrays by high bound, shorter first", VarArrayOf({}), VarArrayOf({1, 2}), -2},
      {"arrays by elements", VarArrayOf({1, "b"}), VarArrayOf({1, "a"}), 1},
      {"equal arrays", VarArrayOf({1, Null()}), VarArrayOf({1.0, Null()}), 0},
      {"empty arrays", VarArrayOf({}), VarArrayOf({}), 0},
      {"nested arrays", VarArrayOf({VarArrayOf({1})}), VarArrayOf({VarArrayOf({2})}), -1},
      {"BCD against a number", VarFMTBcdCreate(StrToBcd("2.5")), Variant(2), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(CompareVariants(c.A, c.B), c.Expected);
  }
}

// The array runs from index 1 to 2, while VarArrayOf starts at 0.
TEST_F(VariantRoutinesTest, ArraysFromAnotherLowBoundCompareWhereBothHoldElements) {
  Variant a = VarArrayCreate({1, 2}, varVariant);
  VarArrayPut(a, Variant(5), {1});
  VarArrayPut(a, Variant(6), {2});
  // Both high bounds are 2, so the elements decide, and only indexes 1 and 2 exist on both sides.
  // The 0 at index 0 is passed over, and 5 and 6 match.
  EXPECT_EQ(CompareVariants(a, VarArrayOf({0, 5, 6})), 0);
  // Index 1 is equal, then 6 against 7 at index 2 gives -1.
  EXPECT_EQ(CompareVariants(a, VarArrayOf({0, 5, 7})), -1);
}

TEST_F(VariantRoutinesTest, EqualityTests) {
  EXPECT_TRUE(VariantsEqual(Variant(1), Variant(1.0)));
  EXPECT_TRUE(VariantsEqual(Null(), Null()));
  // Null and Empty are two different values here, although neither holds data.
  EXPECT_FALSE(VariantsEqual(Null(), Variant()));
  EXPECT_FALSE(VariantsEqual(Variant("x"), Variant(1)));

  // True against "-1": as variants the text is a number equal to True, as texts they differ.
  EXPECT_TRUE(VariantsEqual(Variant(true), Variant("-1")));
  // The strict test sees the texts "True" and "-1".
  EXPECT_FALSE(VariantsEqualStrict(Variant(true), Variant("-1")));
  // True against the word: equal both ways, the strict test by text.
  EXPECT_TRUE(VariantsEqualStrict(Variant(true), Variant("True")));
  // The text comparison is case-sensitive, while the plain test below accepts the same pair.
  EXPECT_FALSE(VariantsEqualStrict(Variant(true), Variant("true")));
  EXPECT_TRUE(VariantsEqual(Variant(true), Variant("true")));
  // Without a Boolean, or with Null, the strict test is the plain one.
  EXPECT_TRUE(VariantsEqualStrict(Variant(1), Variant("1.0")));
  EXPECT_FALSE(VariantsEqualStrict(Null(), Variant(false)));
  // A Boolean against a value without text is unequal, not an error.
  EXPECT_FALSE(VariantsEqualStrict(Variant(true), VarArrayOf({1})));
}

TEST_F(VariantRoutinesTest, TypeTests) {
  Variant date = VarFromDateTime(EncodeDate(2020, 1, 2));
  // ref only points at date, so the type test has to look through the reference; date must outlive
  // it.
  Variant ref = VarByRef(date);
  EXPECT_TRUE(IsDateVarType(varDate));
  EXPECT_TRUE(IsDateVarType(varSQLTimeStamp));
  EXPECT_FALSE(IsDateVarType(varDouble));
  EXPECT_TRUE(IsDateVariant(ref));
  EXPECT_TRUE(IsDateVariant(VarSQLTimeStampCreate(TSQLTimeStamp{2020, 1, 2, 0, 0, 0, 0})));
  EXPECT_FALSE(IsDateVariant(Variant(1.0)));

  EXPECT_TRUE(IsNumberVariant(Variant(1)));
  EXPECT_TRUE(IsNumberVariant(VarFromCurrency(1)));
  EXPECT_TRUE(IsNumberVariant(VarFMTBcdCreate(StrToBcd("1"))));
  // Digits in a string do not count; the test goes by the variant's type, not by whether it
  // converts.
  EXPECT_FALSE(IsNumberVariant(Variant("1")));
  // A date is kept apart from the numbers although it can be read as a floating-point value.
  EXPECT_FALSE(IsNumberVariant(date));

  // Blank means Null or a string of length zero, narrow or wide. A space is content, 0 is a value,
  // and Empty is not blank either.
  EXPECT_TRUE(IsBlankVariant(Null()));
  EXPECT_TRUE(IsBlankVariant(Variant("")));
  EXPECT_TRUE(IsBlankVariant(Variant(WideString())));
  EXPECT_FALSE(IsBlankVariant(Variant(" ")));
  EXPECT_FALSE(IsBlankVariant(Variant()));
  EXPECT_FALSE(IsBlankVariant(Variant(0)));
}

}  // namespace
