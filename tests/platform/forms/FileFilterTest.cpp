/*
 * Checks dialog file filters in two halves: ParseFileFilter cuts a '|'-separated string into
 * descriptions with their ';'-separated masks, and MatchesFileMask and MatchesAnyFileMask hold a
 * file name against such masks. Parsing is checked on whole filter strings, matching mostly
 * through a table of name and mask pairs. The tests share no state.
 */
#include <gtest/gtest.h>

#include "platform/forms/FileFilter.h"
#include "platform/rtl/CodePage.h"

TEST(FileFilterTest, PairsWithTheirPatternsEmptyOnesDropped) {
  // The image application's filter, with the trailing ';' after its first pattern list.
  const AnsiString filter =
      "Файлы изображений|*.tif;*.gif;*.jpg;*.bmp;*.png;*.jpeg;*.tiff;*.jpe;|Tagged Image Format (TIF)|*.tif;*.tiff|"
      "Graphic Interchange Format (GIF)|*.gif|JPEG Image (JPG)|*.jpg;*.jpeg;*.jpe|Windows Bitmap (BMP)|"
      "*.bmp;*.dib;*.rle|Portable Network Graphics (PNG)|*.png|Все файлы|*.*"_cp1251;
  const std::vector<TFileFilterItem> items = ParseFileFilter(filter);
  // Fourteen '|' fields pair up into seven items. A wrong count stops the test here, as the checks
  // below index up to items[6].
  ASSERT_EQ(items.size(), 7u);
  EXPECT_EQ(items[0].Description, "Файлы изображений"_cp1251);
  EXPECT_EQ(items[0].Patterns,
            (std::vector<AnsiString>{"*.tif", "*.gif", "*.jpg", "*.bmp", "*.png", "*.jpeg", "*.tiff", "*.jpe"}));
  EXPECT_EQ(items[4].Patterns, (std::vector<AnsiString>{"*.bmp", "*.dib", "*.rle"}));
  EXPECT_EQ(items[6].Description, "Все файлы"_cp1251);
  EXPECT_EQ(items[6].Patterns, (std::vector<AnsiString>{"*.*"}));

  EXPECT_TRUE(ParseFileFilter("").empty());
  // A description without patterns at the end is dropped; spaces around patterns go.
  const std::vector<TFileFilterItem> odd = ParseFileFilter("Text| *.txt ; *.log |Lonely");
  ASSERT_EQ(odd.size(), 1u);
  EXPECT_EQ(odd[0].Patterns, (std::vector<AnsiString>{"*.txt", "*.log"}));
}

TEST(FileFilterTest, MasksMatchWithoutRegardToCase) {
  struct Case {
    const char* Name;
    const char* Mask;
    bool Matches;
  };
  // "*.*" takes "README" although it has no dot. "*abd" on "abcabd" needs a retry: "ab" fits at
  // the start, 'c' is not 'd', so the star must stretch over "abc".
  const Case cases[] = {
      {"photo.BMP", "*.bmp", true},     {"photo.bmp", "*.BMP", true},   {"photo.bmpx", "*.bmp", false},
      {"bmp", "*.bmp", false},          {"a.tar.gz", "*.gz", true},     {"README", "*.*", true},
      {"README", "*", true},            {"scan01.tif", "scan??.tif", true}, {"scan1.tif", "scan??.tif", false},
      {"x.jpeg", "*.jpe", false},       {"aXbXc", "a*b*c", true},       {"abcabd", "*abd", true},
      {"abc", "", false},               {"", "*", true},                {"file.txt", "f*e.t?t", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " ~ " + c.Mask);
    EXPECT_EQ(MatchesFileMask(c.Name, c.Mask), c.Matches);
  }
  // Cyrillic letters of the code page fold too.
  EXPECT_TRUE(MatchesFileMask("СНИМОК.bmp"_cp1251, "снимок.*"_cp1251));
  EXPECT_TRUE(MatchesAnyFileMask("a.png", {"*.bmp", "*.png"}));
  EXPECT_FALSE(MatchesAnyFileMask("a.gif", {"*.bmp", "*.png"}));
  // An empty list of masks restricts nothing, unlike the empty mask in the table, which refuses
  // "abc".
  EXPECT_TRUE(MatchesAnyFileMask("a.gif", {}));
}
