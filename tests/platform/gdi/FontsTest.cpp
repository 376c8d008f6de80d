// Fonts: the built-in test face exactly, the mapped faces by relations that hold on any machine
// with the Liberation fonts.
#include <gtest/gtest.h>

#include <algorithm>

#include "TextTestUtil.h"
#include "platform/rtl/CodePage.h"

namespace {

// Measures fonts through text metrics, extents, glyph outlines and logical font queries. The
// built-in test face has known dimensions and is checked number by number, while mapped faces are
// checked by comparing measurements with each other, because exact widths depend on the installed
// fonts. Metrics and Width read whatever font is selected in the DC, so a test must select its
// font first and measure while its ScopedFont is in scope.
TEXTMETRICA Metrics(HDC dc) {
  TEXTMETRICA tm;
  EXPECT_TRUE(GetTextMetricsA(dc, &tm));
  return tm;
}

// Returns the advance of the whole string in logical units; s must end in a zero.
int Width(HDC dc, const char* s) {
  SIZE sz;
  EXPECT_TRUE(GetTextExtentPoint32A(dc, s, int(std::strlen(s)), &sz));
  return sz.cx;
}

TEST(Fonts, TestFaceMetricsAreExact) {
  Canvas c(10, 10);
  ScopedFont f(c.dc, MakeFont(kGdiTestFaceName, -20));
  TEXTMETRICA tm = Metrics(c.dc);
  EXPECT_EQ(tm.tmHeight, 20);
  EXPECT_EQ(tm.tmAscent, 16);
  EXPECT_EQ(tm.tmDescent, 4);
  EXPECT_EQ(tm.tmAveCharWidth, 10);
  // Three characters at 10 units, half the height of 20.
  EXPECT_EQ(Width(c.dc, "abc"), 30);
  INT w[3];
  ASSERT_TRUE(GetCharWidth32A(c.dc, 'a', 'c', w));
  EXPECT_EQ(w[0], 10);
  GLYPHMETRICS gm;
  // GGO_METRICS needs no buffer and returns 0 on success, with the answer in gm. The box of 9 by
  // 12 with its top at 12 stands exactly on the baseline.
  ASSERT_EQ(GetGlyphOutlineA(c.dc, 'x', GGO_METRICS, &gm, 0, nullptr, nullptr), 0u);
  EXPECT_EQ(gm.gmBlackBoxX, 9u);
  EXPECT_EQ(gm.gmBlackBoxY, 12u);
  EXPECT_EQ(gm.gmptGlyphOrigin.y, 12);
  EXPECT_EQ(gm.gmCellIncX, 10);
}

TEST(Fonts, NegativeHeightIsTheCharacterPositiveTheCell) {
  Canvas c(10, 10);
  for (int h : {11, 13, 16, 24, 37}) {
    {
      ScopedFont f(c.dc, MakeFont("Arial", h));
      // A positive height asks for the whole cell, ascent plus descent.
      EXPECT_EQ(Metrics(c.dc).tmHeight, h) << h;  // the cell
    }
    ScopedFont f(c.dc, MakeFont("Arial", -h));
    TEXTMETRICA tm = Metrics(c.dc);
    // A negative height asks for the character without internal leading. For -16, tmHeight comes
    // out larger than 16 and the leading is the difference.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, h) << h;  // the character
    EXPECT_GT(tm.tmInternalLeading, 0);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GT(tm.tmAscent, 3 * tm.tmDescent);
  }
}

TEST(Fonts, ClassicFacesMapToInstalledFaces) {
  Canvas c(10, 10);
  // Equal width of a mixed sample text stands in for "the same face", so the sample needs letters
  // whose widths differ between faces. An unknown name falls back to the sans face.
  struct Case {
    const char* face;
    const char* sameAs;  // renders like this face
    BYTE family;
  } cases[] = {
      {"Arial", "Liberation Sans", FF_SWISS},        {"MS Sans Serif", "Liberation Sans", FF_SWISS},
      {"Tahoma", "Liberation Sans", FF_SWISS},       {"Verdana", "Liberation Sans", FF_SWISS},
      {"No Such Face 42", "Liberation Sans", FF_SWISS}, {"Times New Roman", "Liberation Serif", FF_ROMAN},
      {"Courier New", "Liberation Mono", FF_MODERN},
  };
  const char* text = "Wheat kernels 0123";
  for (const Case& k : cases) {
    int expected;
    {
      ScopedFont f(c.dc, MakeFont(k.sameAs, -16));
      expected = Width(c.dc, text);
    }
    ScopedFont f(c.dc, MakeFont(k.face, -16));
    EXPECT_EQ(Width(c.dc, text), expected) << k.face;
    // The high four bits hold the family and the low four hold the pitch flags, which the mask
    // removes.
    EXPECT_EQ(Metrics(c.dc).tmPitchAndFamily & 0xF0, k.family) << k.face;
  }
  // The serif and mono faces differ from the sans face.
  int sans, serif;
  {
    ScopedFont f(c.dc, MakeFont("Arial", -16));
    sans = Width(c.dc, text);
  }
  {
    ScopedFont f(c.dc, MakeFont("Times New Roman", -16));
    serif = Width(c.dc, text);
  }
  EXPECT_NE(sans, serif);
}

TEST(Fonts, RelationsOfTheMappedFaces) {
  Canvas c(10, 10);
  int normal, bold, big;
  {
    ScopedFont f(c.dc, MakeFont("Arial", -14));
    normal = Width(c.dc, "Vitreousness");
    EXPECT_LT(Width(c.dc, "Vitreous"), normal);  // width grows with length
    EXPECT_GT(Width(c.dc, "W"), Width(c.dc, "i"));
    // A set bit means variable pitch, despite the name; the Courier New check below expects it
    // clear.
    EXPECT_EQ(Metrics(c.dc).tmPitchAndFamily & TMPF_FIXED_PITCH, TMPF_FIXED_PITCH);  // variable pitch
  }
  {
    ScopedFont f(c.dc, MakeFont("Arial", -14, FW_BOLD));
    bold = Width(c.dc, "Vitreousness");
    EXPECT_EQ(Metrics(c.dc).tmWeight, FW_BOLD);
  }
  {
    ScopedFont f(c.dc, MakeFont("Arial", -28));
    big = Width(c.dc, "Vitreousness");
  }
  EXPECT_GT(bold, normal);
  // Doubling the height should double the width, but advances are rounded to whole pixels at both
  // sizes, so an eighth of the normal width is allowed.
  EXPECT_NEAR(big, 2 * normal, normal / 8);
  {
    ScopedFont f(c.dc, MakeFont("Courier New", -14));
    EXPECT_EQ(Width(c.dc, "iiii"), Width(c.dc, "WWWW"));
    EXPECT_EQ(Metrics(c.dc).tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
  }
}

TEST(Fonts, WidthsAbcAndBlackBoxesAgree) {
  Canvas c(10, 10);
  ScopedFont f(c.dc, MakeFont("Arial", -20));
  INT w[26];
  ABC abc[26];
  ASSERT_TRUE(GetCharWidth32A(c.dc, 'A', 'Z', w));
  ASSERT_TRUE(GetCharABCWidthsA(c.dc, 'A', 'Z', abc));
  for (int i = 0; i < 26; ++i) {
    // The space before, the black box and the space after add up to the advance. A and C can be
    // negative while B is unsigned, so B is cast to keep the sum signed.
    EXPECT_EQ(abc[i].abcA + int(abc[i].abcB) + abc[i].abcC, w[i]) << char('A' + i);
    GLYPHMETRICS gm;
    ASSERT_EQ(GetGlyphOutlineA(c.dc, 'A' + i, GGO_METRICS, &gm, 0, nullptr, nullptr), 0u);
    EXPECT_EQ(gm.gmBlackBoxX, abc[i].abcB);
    EXPECT_EQ(gm.gmCellIncX, w[i]);
    EXPECT_GT(gm.gmBlackBoxY, 10u);
  }
  // A range whose first character lies after its last is refused.
  EXPECT_FALSE(GetCharWidth32A(c.dc, 'Z', 'A', w));
  // Cyrillic from the 1251 bytes: the capital Zhe is wider than the small i.
  INT zhe, i;
  AnsiString s = "Жi"_cp1251;
  // Zhe is byte 0xC6 in code page 1251. Without the cast to BYTE a signed char would turn negative
  // and become a huge character code.
  GetCharWidth32A(c.dc, BYTE(s[0]), BYTE(s[0]), &zhe);
  GetCharWidth32A(c.dc, BYTE(s[1]), BYTE(s[1]), &i);
  EXPECT_GT(zhe, 2 * i);
}

// Creates the font through the wide structure and reads it back through the narrow one, so names
// and attributes must survive the conversion.
TEST(Fonts, WideFormAndLogicalFontRoundTrip) {
  LOGFONTW w;
  w.lfHeight = -17;
  w.lfWeight = FW_BOLD;
  w.lfItalic = 1;
  w.lfUnderline = 1;
  w.lfStrikeOut = 1;
  w.lfCharSet = RUSSIAN_CHARSET;
  std::u16string face = u"Times New Roman";
  std::copy(face.begin(), face.end(), w.lfFaceName);
  HFONT h = CreateFontIndirectW(&w);
  ASSERT_NE(h, nullptr);
  LOGFONTA a;
  ASSERT_EQ(GetObjectA(h, sizeof a, &a), int(sizeof a));
  EXPECT_STREQ(a.lfFaceName, "Times New Roman");
  EXPECT_EQ(a.lfHeight, -17);
  Canvas c(10, 10);
  ScopedFont f(c.dc, h);
  TEXTMETRICA tm = Metrics(c.dc);
  EXPECT_TRUE(tm.tmItalic && tm.tmUnderlined && tm.tmStruckOut);
  EXPECT_EQ(tm.tmCharSet, RUSSIAN_CHARSET);
  char name[LF_FACESIZE];
  // The count includes the terminator: 15 characters plus one.
  EXPECT_EQ(GetTextFaceA(c.dc, sizeof name, name), 16);
  EXPECT_STREQ(name, "Times New Roman");
  OUTLINETEXTMETRICA otm;
  ASSERT_EQ(GetOutlineTextMetricsA(c.dc, sizeof otm, &otm), sizeof otm);
  EXPECT_EQ(otm.otmTextMetrics.tmHeight, tm.tmHeight);
  EXPECT_GT(otm.otmEMSquare, 0u);
  EXPECT_GT(otm.otmsCapEmHeight, otm.otmsXHeight);
  // Offsets are measured from the baseline with up as positive, so the underscore lies below zero
  // and the strikeout above it.
  EXPECT_LT(otm.otmsUnderscorePosition, 0);
  EXPECT_GT(otm.otmsStrikeoutPosition, 0);
  EXPECT_NE(otm.otmItalicAngle, 0);
}

TEST(Fonts, DefaultCharsetRealizesAsRussian) {
  Canvas c(10, 10);
  LOGFONTA lf;
  lf.lfHeight = -12;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::strcpy(lf.lfFaceName, "Arial");
  ScopedFont f(c.dc, CreateFontIndirectA(&lf));
  // The realized font reports a concrete character set, not the DEFAULT_CHARSET that was asked
  // for.
  EXPECT_EQ(Metrics(c.dc).tmCharSet, RUSSIAN_CHARSET);
}

}  // namespace
