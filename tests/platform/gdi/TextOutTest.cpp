// Text output: exact layout with the built-in test face (16 ascent, 4 descent, 10 advance, glyph
// boxes 9 wide and 12 tall standing on the baseline), relations with the mapped faces.
#include <gtest/gtest.h>

#include <cmath>

#include "TextTestUtil.h"
#include "platform/gdi/TextWork.h"
#include "platform/rtl/CodePage.h"

namespace {

struct TestFaceCanvas : Canvas {
  ScopedFont font;
  explicit TestFaceCanvas(int w = 200, int h = 100, int weight = FW_NORMAL)
      : Canvas(w, h), font(dc, MakeFont(kGdiTestFaceName, -20, weight)) {
    SetBkMode(dc, TRANSPARENT);
  }
};

TEST(TextOut, AlignmentPlacesTheRun) {
  struct Case {
    UINT align;
    RECT ink;
  } cases[] = {
      {TA_LEFT | TA_TOP, {100, 54, 119, 66}},      {TA_CENTER | TA_TOP, {90, 54, 109, 66}},
      {TA_RIGHT | TA_TOP, {80, 54, 99, 66}},       {TA_LEFT | TA_BASELINE, {100, 38, 119, 50}},
      {TA_LEFT | TA_BOTTOM, {100, 34, 119, 46}},   {TA_RIGHT | TA_BOTTOM, {80, 34, 99, 46}},
  };
  for (const Case& k : cases) {
    TestFaceCanvas c;
    SetTextAlign(c.dc, k.align);
    ASSERT_TRUE(TextOutA(c.dc, 100, 50, "AB", 2));
    EXPECT_EQ(InkBox(c), k.ink) << k.align;
  }
}

TEST(TextOut, UpdateCurrentPositionMovesAlongTheRun) {
  TestFaceCanvas c;
  SetTextAlign(c.dc, TA_UPDATECP);
  MoveToEx(c.dc, 10, 0, nullptr);
  TextOutA(c.dc, 999, 999, "AB", 2);  // the coordinates are ignored
  TextOutA(c.dc, 999, 999, "C", 1);
  POINT p;
  GetCurrentPositionEx(c.dc, &p);
  EXPECT_EQ(p.x, 40);
  EXPECT_EQ(p.y, 0);
  EXPECT_EQ(InkBox(c), (RECT{10, 4, 39, 16}));
  SetTextAlign(c.dc, TA_UPDATECP | TA_RIGHT);
  TextOutA(c.dc, 0, 0, "AB", 2);
  GetCurrentPositionEx(c.dc, &p);
  EXPECT_EQ(p.x, 20);
}

TEST(TextOut, ExtraSpacingJustificationAndDx) {
  TestFaceCanvas c;
  SIZE sz;
  SetTextCharacterExtra(c.dc, 3);
  GetTextExtentPoint32A(c.dc, "abc", 3, &sz);
  EXPECT_EQ(sz.cx, 39);
  EXPECT_EQ(sz.cy, 20);
  EXPECT_EQ(GetTextCharacterExtra(c.dc), 3);
  SetTextCharacterExtra(c.dc, 0);
  // Seven extra pixels over two breaks: the first takes four.
  SetTextJustification(c.dc, 7, 2);
  GetTextExtentPoint32A(c.dc, "a b c", 5, &sz);
  EXPECT_EQ(sz.cx, 57);
  TextOutA(c.dc, 0, 0, "a b c", 5);
  // 'b' after a break of 14, 'c' after one of 13.
  EXPECT_EQ(c.At(23, 10), RGB(255, 255, 255));
  EXPECT_EQ(c.At(24, 10), RGB(0, 0, 0));
  EXPECT_EQ(c.At(46, 10), RGB(255, 255, 255));
  EXPECT_EQ(c.At(47, 10), RGB(0, 0, 0));
  SetTextJustification(c.dc, 0, 0);
  GetTextExtentPoint32A(c.dc, "a b c", 5, &sz);
  EXPECT_EQ(sz.cx, 50);

  Canvas d(200, 40);
  ScopedFont f(d.dc, MakeFont(kGdiTestFaceName, -20));
  INT dx[3] = {30, 5, 10};
  ExtTextOutA(d.dc, 0, 0, 0, nullptr, "abc", 3, dx);
  EXPECT_EQ(d.At(4, 10), RGB(0, 0, 0));
  EXPECT_EQ(d.At(34, 10), RGB(0, 0, 0));  // b at 30
  EXPECT_EQ(d.At(39, 10), RGB(0, 0, 0));  // c at 35 over b's end
  EXPECT_EQ(d.At(44, 10), RGB(255, 255, 255));
}

TEST(TextOut, BackgroundOpaqueRectangleAndClipping) {
  struct Case {
    int bkMode;
    UINT options;
    RECT ink;  // of anything not white
  } cases[] = {
      {TRANSPARENT, 0, {10, 14, 39, 26}},
      {OPAQUE, 0, {10, 10, 40, 30}},                 // the whole cell in the background colour
      {TRANSPARENT, ETO_OPAQUE, {5, 5, 60, 35}},     // the rectangle, text inside it
      {TRANSPARENT, ETO_CLIPPED, {10, 14, 25, 26}},  // cut at the rectangle's right edge
      {OPAQUE, ETO_CLIPPED, {10, 10, 25, 30}},
  };
  for (const Case& k : cases) {
    TestFaceCanvas c;
    SetBkMode(c.dc, k.bkMode);
    SetBkColor(c.dc, RGB(0, 0, 255));
    SetTextColor(c.dc, RGB(255, 0, 0));
    RECT r{5, 5, 25, 35};
    if (k.options & ETO_OPAQUE) r.right = 60;
    ExtTextOutA(c.dc, 10, 10, k.options, &r, "abc", 3, nullptr);
    EXPECT_EQ(InkBox(c), k.ink) << k.bkMode << " " << k.options;
    EXPECT_EQ(c.At(12, 20), RGB(255, 0, 0));
  }
}

TEST(TextOut, ExtentsAndFit) {
  TestFaceCanvas c;
  INT fit = -1, dx[4];
  SIZE sz;
  ASSERT_TRUE(GetTextExtentExPointA(c.dc, "abcd", 4, 25, &fit, dx, &sz));
  EXPECT_EQ(fit, 2);
  EXPECT_EQ(dx[0], 10);
  EXPECT_EQ(dx[3], 40);
  EXPECT_EQ(sz.cx, 40);
  ASSERT_TRUE(GetTextExtentPoint32W(c.dc, u"ab", 2, &sz));
  EXPECT_EQ(sz.cx, 20);
  EXPECT_FALSE(GetTextExtentPoint32A(c.dc, "x", -1, &sz));
}

TEST(TextOut, TabbedText) {
  TestFaceCanvas c;
  // Default stops every eight average widths (80), a single spacing, and explicit stops.
  struct Case {
    int count;
    INT stops[3];
    int width;
  } cases[] = {{0, {}, 90}, {1, {25}, 35}, {2, {15, 45}, 55}, {2, {15, 18}, 31}};  // after the last stop its spacing repeats
  for (const Case& k : cases) {
    DWORD e = GetTabbedTextExtentA(c.dc, "aa\tb", 4, k.count, k.count ? k.stops : nullptr);
    EXPECT_EQ(LOWORD(e), k.width) << k.count << " " << k.stops[0];
    EXPECT_EQ(HIWORD(e), 20);
  }
  LONG r = TabbedTextOutA(c.dc, 10, 10, "aa\tb", 4, 1, cases[1].stops, 10);
  EXPECT_EQ(LOWORD(DWORD(r)), 35);
  EXPECT_EQ(InkBox(c), (RECT{10, 14, 44, 26}));
}

TEST(TextOut, TabbedPrefixExtentsInOnePass) {
  TestFaceCanvas c;
  // Worked by hand: 10 a character, stops every 25 from the start.
  const char* s = "aa\tb\t\tc";
  const INT spacing[1] = {25};
  INT dx[7] = {};
  ASSERT_TRUE(GetTabbedTextExtentExPointA(c.dc, s, 7, 1, spacing, dx));
  const INT expected[7] = {10, 20, 25, 35, 50, 75, 85};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(dx[i], expected[i]) << i;
    EXPECT_EQ(dx[i], LOWORD(GetTabbedTextExtentA(c.dc, s, i + 1, 1, spacing))) << i;
  }
  EXPECT_FALSE(GetTabbedTextExtentExPointA(c.dc, s, 7, 1, spacing, nullptr));
}

TEST(TextOut, TheWorkDoneIsCounted) {
  TestFaceCanvas c;
  const TGdiTextWork before = GdiTextWork();
  SIZE sz;
  GetTextExtentPoint32A(c.dc, "abcd", 4, &sz);
  TextOutA(c.dc, 0, 0, "xyz", 3);
  const TGdiTextWork after = GdiTextWork();
  EXPECT_EQ(after.Runs - before.Runs, 2u);
  EXPECT_EQ(after.Characters - before.Characters, 7u);
}

TEST(TextOut, UnderlineAndStrikeOutAddRows) {
  auto inkRows = [](Canvas& c, BYTE underline, BYTE strike) {
    LOGFONTA lf;
    lf.lfHeight = -20;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strike;
    std::strcpy(lf.lfFaceName, kGdiTestFaceName);
    ScopedFont f(c.dc, CreateFontIndirectA(&lf));
    SetBkMode(c.dc, TRANSPARENT);
    TextOutA(c.dc, 0, 0, "a b", 3);
  };
  Canvas plain(100, 40), under(100, 40), strike(100, 40);
  inkRows(plain, 0, 0);
  inkRows(under, 1, 0);
  inkRows(strike, 0, 1);
  EXPECT_EQ(InkBox(plain).bottom, 16);
  EXPECT_GT(InkBox(under).bottom, 16);
  EXPECT_EQ(under.At(15, InkBox(under).bottom - 1), RGB(0, 0, 0));  // under the space too
  EXPECT_EQ(plain.At(15, 10), RGB(255, 255, 255));
  bool struck = false;
  for (int y = 4; y < 16; ++y) struck |= strike.At(15, y) == RGB(0, 0, 0);
  EXPECT_TRUE(struck);
}

TEST(TextOut, MappedFaceDrawsCyrillicAndRotates) {
  Canvas c(300, 300);
  SetBkMode(c.dc, TRANSPARENT);
  {
    ScopedFont f(c.dc, MakeFont("Arial", -24, FW_NORMAL, 0, 0, NONANTIALIASED_QUALITY));
    AnsiString s = "Стекловидность"_cp1251;
    ASSERT_TRUE(TextOutA(c.dc, 10, 10, s.data(), int(s.size())));
    SIZE sz;
    GetTextExtentPoint32A(c.dc, s.data(), int(s.size()), &sz);
    RECT ink = InkBox(c);
    EXPECT_GT(ink.right - ink.left, sz.cx * 9 / 10);
    EXPECT_LE(ink.right, 10 + sz.cx + 1);
    EXPECT_EQ(c.Count(RGB(0, 0, 0)) + c.Count(RGB(255, 255, 255)), 300 * 300);  // no antialiasing
  }
  // Rotated by 90 degrees the run goes up from the reference point.
  c.Fill(RGB(255, 255, 255));
  ScopedFont f(c.dc, MakeFont("Arial", -24, FW_NORMAL, 900));
  SetTextAlign(c.dc, TA_BASELINE);
  TextOutA(c.dc, 150, 280, "Vitreousness", 12);
  RECT ink = InkBox(c);
  EXPECT_GT(ink.bottom - ink.top, 3 * (ink.right - ink.left));
  EXPECT_LE(ink.bottom, 282);
  EXPECT_LE(ink.right, 152);
  // And at 45 degrees along the diagonal.
  c.Fill(RGB(255, 255, 255));
  ScopedFont g(c.dc, MakeFont("Arial", -24, FW_NORMAL, 450));
  TextOutA(c.dc, 20, 280, "Vitreousness", 12);
  ink = InkBox(c);
  EXPECT_NEAR(ink.right - ink.left, ink.bottom - ink.top, 20);
  EXPECT_GT(ink.right - ink.left, 100);
}

TEST(TextOut, TextIntoPathsFillsAndClips) {
  TestFaceCanvas c;
  BeginPath(c.dc);
  TextOutA(c.dc, 10, 10, "ab", 2);
  EndPath(c.dc);
  EXPECT_EQ(InkBox(c), RECT{});  // nothing drawn while recording
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(c.dc, red);
  FillPath(c.dc);
  EXPECT_EQ(InkBox(c), (RECT{10, 14, 29, 26}));
  EXPECT_EQ(c.At(12, 20), RGB(255, 0, 0));
  // Clipped to the text: a fill over everything lands in the glyphs only.
  c.Fill(RGB(255, 255, 255));
  BeginPath(c.dc);
  TextOutA(c.dc, 10, 10, "ab", 2);
  EndPath(c.dc);
  SelectClipPath(c.dc, RGN_COPY);
  RECT all{0, 0, 200, 100};
  FillRect(c.dc, &all, red);
  EXPECT_EQ(InkBox(c), (RECT{10, 14, 29, 26}));
  EXPECT_EQ(c.At(19, 20), RGB(255, 255, 255));  // the gap between the boxes
  SelectObject(c.dc, old);
  DeleteObject(red);
}

}  // namespace

namespace {

TEST(TextOut, TestFaceRotatesExactly) {
  // At 90 degrees the run goes up from the reference point and the glyphs stand to its left.
  Canvas c(200, 100);
  ScopedFont f(c.dc, MakeFont(kGdiTestFaceName, -20, FW_NORMAL, 900));
  SetBkMode(c.dc, TRANSPARENT);
  SetTextAlign(c.dc, TA_BASELINE);
  TextOutA(c.dc, 100, 80, "AB", 2);
  EXPECT_EQ(InkBox(c), (RECT{88, 61, 100, 80}));
  // Upside down at 180 degrees.
  c.Fill(RGB(255, 255, 255));
  ScopedFont g(c.dc, MakeFont(kGdiTestFaceName, -20, FW_NORMAL, 1800));
  TextOutA(c.dc, 100, 50, "AB", 2);
  EXPECT_EQ(InkBox(c), (RECT{81, 50, 100, 62}));
}

TEST(TextOut, ItalicLeansRight) {
  auto topAndBottom = [](BYTE italic) {
    Canvas c(60, 60);
    ScopedFont f(c.dc, MakeFont("Arial", -40, FW_NORMAL, 0, italic, NONANTIALIASED_QUALITY));
    SetBkMode(c.dc, TRANSPARENT);
    TextOutA(c.dc, 10, 5, "l", 1);
    RECT ink = InkBox(c);
    auto leftmost = [&](int y) {
      for (int x = 0; x < c.w; ++x)
        if (c.At(x, y) != RGB(255, 255, 255)) return x;
      return -1;
    };
    return leftmost(ink.top + 1) - leftmost(ink.bottom - 2);
  };
  EXPECT_EQ(topAndBottom(0), 0);
  EXPECT_GT(topAndBottom(1), 3);
}

TEST(DrawTextMapped, WordBreaksAtSpacesAndHonoursTheEllipsis) {
  Canvas c(400, 200);
  ScopedFont f(c.dc, MakeFont("Arial", -14));
  const char* text = "grain kernel vitreousness measured on the light table";
  SIZE whole, first;
  GetTextExtentPoint32A(c.dc, text, int(std::strlen(text)), &whole);
  GetTextExtentPoint32A(c.dc, "grain kernel", 12, &first);
  TEXTMETRICA tm;
  GetTextMetricsA(c.dc, &tm);
  int width = first.cx + 3;  // "grain kernel" fits, "grain kernel vitreousness" does not
  RECT r{0, 0, width, 0};
  int h = DrawTextA(c.dc, text, -1, &r, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(h % tm.tmHeight, 0);
  EXPECT_GE(h / tm.tmHeight, 4);
  EXPECT_LE(r.right, width);
  EXPECT_EQ(r.right, first.cx);  // the widest line is the first
  char buf[80];
  std::strcpy(buf, text);
  RECT one{0, 0, whole.cx / 2, 20};
  DrawTextExA(c.dc, buf, -1, &one, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING, nullptr);
  std::string shown = buf;
  ASSERT_GT(shown.size(), 3u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  EXPECT_EQ(std::string(text).rfind(shown.substr(0, shown.size() - 3), 0), 0u);
  SIZE sz;
  GetTextExtentPoint32A(c.dc, buf, int(shown.size()), &sz);
  EXPECT_LE(sz.cx, whole.cx / 2);
  EXPECT_GT(sz.cx, whole.cx / 2 - 30);
}

}  // namespace

namespace {

TEST(TextOut, GlyphsLargerThanTheTargetDrawOnlyWhatShows) {
  // A large glyph drawn on a target that holds it whole, and again with the pen moved so that only
  // a piece of it lands on a small target: the piece has the same pixels. Sizes on both sides of
  // where glyphs stop being rendered whole; smooth and bilevel.
  for (int em : {500, 1500}) {
    for (BYTE quality : {ANTIALIASED_QUALITY, NONANTIALIASED_QUALITY}) {
      SCOPED_TRACE(testing::Message() << em << " " << int(quality));
      Canvas whole(1500, 1900), piece(150, 120);
      ScopedFont fw(whole.dc, MakeFont("Arial", -em, FW_NORMAL, 0, 0, quality));
      ScopedFont fp(piece.dc, MakeFont("Arial", -em, FW_NORMAL, 0, 0, quality));
      SetBkMode(whole.dc, TRANSPARENT);
      SetBkMode(piece.dc, TRANSPARENT);
      ASSERT_TRUE(TextOutA(whole.dc, 20, 20, "W", 1));
      const int dx = em / 3, dy = em / 2;
      ASSERT_TRUE(TextOutA(piece.dc, 20 - dx, 20 - dy, "W", 1));
      int ink = 0, differ = 0;
      for (int y = 0; y < piece.h; ++y)
        for (int x = 0; x < piece.w; ++x) {
          ink += piece.At(x, y) != RGB(255, 255, 255);
          differ += piece.At(x, y) != whole.At(dx + x, dy + y);
        }
      // The bilevel rasterizer's drop-out rule looks at the bitmap's bounds: an edge pixel may go
      // either way when the bounds differ.
      EXPECT_LE(differ, quality == ANTIALIASED_QUALITY ? 0 : 2);
      EXPECT_GT(ink, 100);
      EXPECT_LT(ink, piece.w * piece.h - 100);
    }
  }
  // A glyph about 30000 pixels tall: the piece inside the stem of an I is solid ink.
  Canvas tiny(64, 64);
  ScopedFont f(tiny.dc, MakeFont("Arial", -30000, FW_NORMAL, 0, 0, NONANTIALIASED_QUALITY));
  SetBkMode(tiny.dc, TRANSPARENT);
  ASSERT_TRUE(TextOutA(tiny.dc, -4000, -15000, "I", 1));
  EXPECT_EQ(InkBox(tiny), (RECT{0, 0, 64, 64}));
  EXPECT_EQ(tiny.At(10, 50), RGB(0, 0, 0));
}

}  // namespace
