/*
 * Pins down the string routines on single-byte text, with Cp1251 turning the literals into that
 * code page. The plain routines fold the case of ASCII letters alone, while the Ansi ones know the
 * Cyrillic letters and their alphabet. The tables further down fix how positions and counts
 * outside the string are treated, which differs from routine to routine.
 */
#include <gtest/gtest.h>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/StrUtils.h"

TEST(StrUtils, PlainCaseRoutinesTouchOnlyAscii) {
  const AnsiString mixed = "abcXYZ" + Cp1251("жЖёЁ");
  EXPECT_EQ(UpperCase(mixed), "ABCXYZ" + Cp1251("жЖёЁ"));
  EXPECT_EQ(LowerCase(mixed), "abcxyz" + Cp1251("жЖёЁ"));
  EXPECT_EQ(CompareStr("abc", "abd"), 'c' - 'd');
  // A text that is the start of another sorts before it.
  EXPECT_EQ(CompareStr("ab", "abc"), -1);
  // As a signed char 0xE0 would be -32 and sort before 'a', which is 97.
  EXPECT_GT(CompareStr("\xE0", "a"), 0);  // bytes compare unsigned
  EXPECT_EQ(CompareText("HeLLo", "hello"), 0);
  EXPECT_LT(CompareText("a", "B"), 0);
  EXPECT_FALSE(SameText(Cp1251("ж"), Cp1251("Ж")));
  EXPECT_TRUE(SameText("Width", "WIDTH"));
}

TEST(StrUtils, AnsiCaseKnowsCp1251Letters) {
  EXPECT_EQ(AnsiUpperCase(Cp1251("ёжик Ёлка abc ґїєі ўџђ")), Cp1251("ЁЖИК ЁЛКА ABC ҐЇЄІ ЎЏЂ"));
  EXPECT_EQ(AnsiLowerCase(Cp1251("ЁЖИК ABC ҐЇЄІ ЎЏЂ")), Cp1251("ёжик abc ґїєі ўџђ"));
  EXPECT_EQ(AnsiUpperCase(Cp1251("№ µ 5")), Cp1251("№ µ 5"));  // no capital in the code page
  EXPECT_TRUE(AnsiSameText(Cp1251("Вирельность"), Cp1251("ВИРЕЛЬНОСТЬ")));
  // These are two letters, not two cases of one.
  EXPECT_FALSE(AnsiSameText(Cp1251("е"), Cp1251("ё")));
}

TEST(StrUtils, AnsiCompareFollowsTheAlphabet) {
  // Each text sorts before the next.
  const char* ordered[] = {"-", "1", "abc", "Zebra", "а", "Б", "е", "Ёж", "ёлка", "жук", "Я"};
  // Neighbours are compared in both directions. Byte order would fail here: 'Z' (90) comes before
  // 'a' (97), and ё is 0xB8 in this code page, far below е at 0xE5, though it must sort right
  // after it.
  for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
    AnsiString a = Cp1251(ordered[i]), b = Cp1251(ordered[i + 1]);
    EXPECT_LT(AnsiCompareText(a, b), 0) << ordered[i] << " < " << ordered[i + 1];
    EXPECT_GT(AnsiCompareText(b, a), 0);
    EXPECT_LT(AnsiCompareStr(a, b), 0) << ordered[i] << " < " << ordered[i + 1];
  }
  EXPECT_EQ(AnsiCompareText(Cp1251("Ёж"), Cp1251("ёЖ")), 0);
  EXPECT_LT(AnsiCompareStr(Cp1251("ёж"), Cp1251("Ёж")), 0);  // lower case first
  EXPECT_LT(AnsiCompareStr("ab", "Ab"), 0);
  // Case decides only when the letters tie; here b against c settles it first.
  EXPECT_LT(AnsiCompareStr("Ab", "ac"), 0);  // letters before case
  EXPECT_EQ(AnsiCompareStr("Ab", "Ab"), 0);
  EXPECT_LT(AnsiCompareText("ab", "abc"), 0);
}

TEST(StrUtils, PositionsAreOneBased) {
  EXPECT_EQ(Pos("lo", "hello lo"), 4);
  EXPECT_EQ(Pos("x", "hello"), 0);
  EXPECT_EQ(Pos("", "hello"), 0);
  // The search starts at 5, but the result still counts from the start of the string.
  EXPECT_EQ(PosEx("lo", "hello lo", 5), 7);
  // Position 9 lies past the eight characters, so there is nothing to search.
  EXPECT_EQ(PosEx("lo", "hello lo", 9), 0);
  EXPECT_EQ(PosEx("h", "hello", 0), 0);

  // An index below 1 counts as 1 and does not shorten the count: -5 with 2 still gives two
  // characters. In the last row index plus count exceeds a 32-bit Integer, so the count has to be
  // limited without that sum overflowing.
  struct { Integer index, count; const char* want; } copies[] = {
      {1, 3, "hel"}, {2, 100, "ello"}, {0, 2, "he"}, {-5, 2, "he"}, {5, 1, "o"}, {6, 1, ""},
      {3, 0, ""}, {3, -1, ""}, {2, 0x7FFFFFFF, "ello"},
  };
  for (const auto& c : copies) EXPECT_EQ(Copy("hello", c.index, c.count), c.want) << c.index << "," << c.count;

  // Unlike Copy, Delete does nothing for index 0 instead of moving it up to 1. A count past the
  // end removes what is there.
  struct { Integer index, count; const char* want; } deletes[] = {
      {2, 2, "hlo"}, {4, 10, "hel"}, {0, 2, "hello"}, {6, 1, "hello"}, {1, 0, "hello"}, {1, 5, ""},
  };
  for (const auto& c : deletes) {
    AnsiString s = "hello";
    Delete(s, c.index, c.count);
    EXPECT_EQ(s, c.want) << c.index << "," << c.count;
  }

  // Insert pulls the index in at both ends: 99 appends and -3 puts the text in front.
  struct { Integer index; const char* want; } inserts[] = {
      {1, "XYabc"}, {2, "aXYbc"}, {4, "abcXY"}, {99, "abcXY"}, {0, "XYabc"}, {-3, "XYabc"},
  };
  for (const auto& c : inserts) {
    AnsiString s = "abc";
    Insert("XY", s, c.index);
    EXPECT_EQ(s, c.want) << c.index;
  }
}

TEST(StrUtils, TrimRemovesControlCharactersAndBlanks) {
  EXPECT_EQ(Trim(" \t\r\n a b \x01\x1F "), "a b");
  EXPECT_EQ(TrimLeft("  a  "), "a  ");
  EXPECT_EQ(TrimRight("  a  "), "  a");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0");  // no-break space is above ' '
}

TEST(StrUtils, StringReplaceHonoursFlags) {
  EXPECT_EQ(StringReplace("aXbXc", "X", "--", {}), "a--bXc");
  EXPECT_EQ(StringReplace("aXbXc", "X", "--", {rfReplaceAll}), "a--b--c");
  EXPECT_EQ(StringReplace("aXbxc", "x", "", {rfReplaceAll}), "aXbc");
  EXPECT_EQ(StringReplace("aXbxc", "x", "", {rfReplaceAll, rfIgnoreCase}), "abc");
  // Ignoring case goes by the code page here, so both the capital and the small word match.
  EXPECT_EQ(StringReplace(Cp1251("Ёлка ёлка"), Cp1251("ёЛ"), "X", {rfReplaceAll, rfIgnoreCase}),
            Cp1251("Xка Xка"));
  EXPECT_EQ(StringReplace("aaa", "aa", "a", {rfReplaceAll}), "aa");  // no rescan of the output
  // An empty pattern matches nowhere, so replacing all of them ends at once.
  EXPECT_EQ(StringReplace("abc", "", "x", {rfReplaceAll}), "abc");
}

TEST(StrUtils, QuotingAndRepeats) {
  EXPECT_EQ(StringOfChar('-', 3), "---");
  EXPECT_EQ(StringOfChar('-', -1), "");
  EXPECT_EQ(QuotedStr("it's"), "'it''s'");
  EXPECT_EQ(AnsiQuotedStr("a\"b", '"'), "\"a\"\"b\"");
  // Reading stops at the closing quote and drops the tail.
  EXPECT_EQ(AnsiDequotedStr("'it''s' tail", '\''), "it's");
  EXPECT_EQ(AnsiDequotedStr("plain", '\''), "plain");
  // Without a closing quote the text comes back unchanged, its opening quote included.
  EXPECT_EQ(AnsiDequotedStr("'open", '\''), "'open");
  EXPECT_EQ(AnsiDequotedStr("''", '\''), "");
}
