/*
 * Checks conversions between UTF-8, UTF-16 and the code pages 1251, 1252 and 866 against literal
 * bytes and characters. Fixed tables pin down single mappings, and round trips show that nothing
 * is lost between them.
 */
#include <gtest/gtest.h>

#include "platform/rtl/CodePage.h"

TEST(CodePage, RussianLiteralGivesCp1251Bytes) {
  EXPECT_EQ("Вирельность"_cp1251, "\xC2\xE8\xF0\xE5\xEB\xFC\xED\xEE\xF1\xF2\xFC");
  // The literal is split after \xB9 because a hex escape swallows every hex digit that follows,
  // and 5 is one.
  EXPECT_EQ(Cp1251("Привет, мир №5 €"), "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0 \xB9" "5 \x88");
  EXPECT_EQ(Cp1251("Ёё"), "\xA8\xB8");
  EXPECT_EQ(AnsiToUtf8("\xA8\xB8"), "Ёё");
}

TEST(CodePage, UnmappableCharactersBecomeQuestionMarks) {
  EXPECT_EQ(Cp1251("a\xE2\x88\x9E" "b"), "a?b");     // U+221E infinity
  EXPECT_EQ(Cp1251("x\xF0\x9F\x98\x80y"), "x?y");    // outside the BMP: one '?'
  // The character takes two UTF-16 units, yet the pair gives one question mark.
  EXPECT_EQ(WideToAnsi(u"\U0001F600"), "?");
  EXPECT_EQ(WideToCodePage(u"Жé", TCodePage::cp1252), "?\xE9");
  EXPECT_EQ(Cp1251("ok\xFFz"), "ok?z");              // malformed UTF-8
}

// Mappings checked against the code page tables of an independent converter.
TEST(CodePage, SelectedBytesMapToTheirCharacters) {
  struct Case { unsigned char byte; char16_t cp1251, cp1252; } cases[] = {
      {0x80, 0x0402, 0x20AC}, {0x88, 0x20AC, 0x02C6}, {0x8A, 0x0409, 0x0160}, {0x99, 0x2122, 0x2122},
      {0xA5, 0x0490, 0x00A5}, {0xA8, 0x0401, 0x00A8}, {0xB4, 0x0491, 0x00B4}, {0xB9, 0x2116, 0x00B9},
      {0xC0, 0x0410, 0x00C0}, {0xDF, 0x042F, 0x00DF}, {0xE0, 0x0430, 0x00E0}, {0xFF, 0x044F, 0x00FF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodePageCharToWide(c.byte, TCodePage::cp1251), c.cp1251) << int(c.byte);
    EXPECT_EQ(CodePageCharToWide(c.byte, TCodePage::cp1252), c.cp1252) << int(c.byte);
  }
}

TEST(CodePage, EveryHighByteSurvivesARoundTrip) {
  for (TCodePage cp : {TCodePage::cp1251, TCodePage::cp1252}) {
    std::string all;
    // The range includes bytes without an assigned character, such as 0x98 in cp1251 and 0x81 in
    // cp1252; they too must come back unchanged.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    WideString wide = CodePageToWide(all, cp);
    ASSERT_EQ(wide.size(), all.size());
    EXPECT_EQ(WideToCodePage(wide, cp), all);
    EXPECT_EQ(WideToCodePage(UTF8Decode(UTF8Encode(wide)), cp), all);
  }
}

TEST(CodePage, Utf8AndUtf16ConvertBothWays) {
  const std::string utf8 = "A\xC3\xA9\xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80";  // A é Ж € U+1F600
  const WideString wide = u"A\u00E9\u0416\u20AC\U0001F600";
  EXPECT_EQ(UTF8Decode(utf8), wide);
  EXPECT_EQ(UTF8Encode(wide), utf8);
  // Each byte of the malformed pair gives its own replacement character.
  EXPECT_EQ(UTF8Decode("\xC0\x80"), u"\uFFFD\uFFFD");  // overlong NUL
  EXPECT_EQ(UTF8Encode(u"\xD800x"), "\xEF\xBF\xBDx");  // lone surrogate
}

TEST(CodePage, TheOemCodePageHoldsTheRussianLettersAtTheirPlaces) {
  // In cp866 the small letters are split, а to п at 0xA0 to 0xAF and р to я at 0xE0 to 0xEF, so
  // the ends of both runs are listed.
  const struct {
    unsigned char Oem;
    char16_t Wide;
  } cases[] = {{0x80, u'А'}, {0x9F, u'Я'}, {0xA0, u'а'}, {0xAF, u'п'}, {0xE0, u'р'}, {0xEF, u'я'},
               {0xF0, u'Ё'}, {0xF1, u'ё'}, {0xC4, u'─'}, {0xFC, u'№'}, {0x41, u'A'}};
  for (const auto& c : cases) {
    EXPECT_EQ(CodePageCharToWide(c.Oem, TCodePage::cp866), c.Wide) << int(c.Oem);
    EXPECT_EQ(WideToCodePage(std::u16string(1, c.Wide), TCodePage::cp866), std::string(1, char(c.Oem)));
  }
  EXPECT_EQ(AnsiOemRoundTrip("ж"_cp1251[0]), "ж"_cp1251[0]);
  // This quotation mark exists in cp1251 but not in cp866, so the trip loses it.
  EXPECT_EQ(AnsiOemRoundTrip("»"_cp1251[0]), '?');
}
