// DrawText with the built-in test face: 10 pixels a character, lines 20 pixels apart, glyph boxes
// 9 wide and 12 tall standing on the baseline 16 pixels below the line's top.
#include <gtest/gtest.h>

#include "TextTestUtil.h"

namespace {

struct Fixture : Canvas {
  ScopedFont font;
  Fixture() : Canvas(200, 120), font(dc, MakeFont(kGdiTestFaceName, -20)) { SetBkMode(dc, TRANSPARENT); }
  // The rectangle DT_CALCRECT gives for the text in a box of this width.
  RECT Calc(const char* s, UINT fmt, int width = 200) {
    RECT r{10, 10, 10 + width, 10};
    DrawTextA(dc, s, -1, &r, fmt | DT_CALCRECT);
    return r;
  }
};

TEST(DrawText, CalcRectMeasuresLinesAndBreaks) {
  struct Case {
    const char* text;
    UINT fmt;
    int width;
    RECT expected;
  } cases[] = {
      {"abc", DT_SINGLELINE, 200, {10, 10, 40, 30}},
      {"ab\ncd e", 0, 200, {10, 10, 50, 50}},                     // two lines, the longer sets the width
      {"ab\r\ncd", DT_SINGLELINE, 200, {10, 10, 70, 30}},        // breaks are characters on one line
      {"aaa bb cc", DT_WORDBREAK, 65, {10, 10, 70, 50}},         // "aaa bb" / "cc"
      {"aaa bb cc", DT_WORDBREAK, 45, {10, 10, 40, 70}},         // three lines
      {"abcdefgh", DT_WORDBREAK, 35, {10, 10, 40, 70}},          // a long word breaks inside
      {"a\tb", DT_EXPANDTABS, 200, {10, 10, 100, 30}},           // tab stops every 80
      {"&File", 0, 200, {10, 10, 50, 30}},                       // the prefix takes no room
      {"&File", DT_NOPREFIX, 200, {10, 10, 60, 30}},
      {"a&&b", 0, 200, {10, 10, 40, 30}},
      {"", 0, 200, {10, 10, 10, 30}},
  };
  for (const Case& k : cases) {
    Fixture f;
    EXPECT_EQ(f.Calc(k.text, k.fmt, k.width), k.expected) << k.text << " " << k.fmt;
  }
}

TEST(DrawText, AlignsInTheRectangle) {
  struct Case {
    UINT fmt;
    RECT ink;
    int result;
  } cases[] = {
      {DT_LEFT | DT_TOP | DT_SINGLELINE, {10, 14, 29, 26}, 20},
      {DT_CENTER | DT_SINGLELINE, {90, 14, 109, 26}, 20},
      {DT_RIGHT | DT_SINGLELINE, {170, 14, 189, 26}, 20},
      {DT_VCENTER | DT_SINGLELINE, {10, 54, 29, 66}, 60},   // (100 - 20) / 2 = 40 down
      {DT_BOTTOM | DT_SINGLELINE | DT_RIGHT, {170, 94, 189, 106}, 100},
      {DT_VCENTER, {10, 14, 29, 26}, 20},                   // only single lines centre vertically
  };
  {
    // The tab length in characters rides in bits 8..15 (no DT_CALCRECT with DT_TABSTOP).
    Fixture f;
    RECT r{10, 10, 190, 110};
    DrawTextA(f.dc, "a\tb", -1, &r, DT_EXPANDTABS | DT_TABSTOP | 0x0300);
    EXPECT_EQ(InkBox(f), (RECT{10, 14, 49, 26}));
  }
  for (const Case& k : cases) {
    Fixture f;
    RECT r{10, 10, 190, 110};
    EXPECT_EQ(DrawTextA(f.dc, "ab", 2, &r, k.fmt), k.result) << k.fmt;
    EXPECT_EQ(InkBox(f), k.ink) << k.fmt;
  }
}

TEST(DrawText, WordBreakDrawsLinesAndClips) {
  Fixture f;
  RECT r{10, 10, 75, 45};
  EXPECT_EQ(DrawTextA(f.dc, "aaa bb cc", -1, &r, DT_WORDBREAK), 40);
  // "aaa bb" on the first line, "cc" on the second, cut at the rectangle's bottom.
  EXPECT_EQ(InkBox(f), (RECT{10, 14, 69, 45}));
  EXPECT_EQ(f.At(45, 20), RGB(255, 255, 255));  // the space
  EXPECT_EQ(f.At(10, 44), RGB(0, 0, 0));
  Fixture g;
  DrawTextA(g.dc, "aaa bb cc", -1, &r, DT_WORDBREAK | DT_EDITCONTROL);
  EXPECT_EQ(InkBox(g), (RECT{10, 14, 69, 26}));  // no partly visible line
  Fixture h;
  DrawTextA(h.dc, "aaa bb cc", -1, &r, DT_WORDBREAK | DT_NOCLIP);
  EXPECT_EQ(InkBox(h), (RECT{10, 14, 69, 46}));
}

TEST(DrawText, Ellipses) {
  struct Case {
    const char* text;
    UINT fmt;
    int width;
    const char* shown;
  } cases[] = {
      {"abcdefghij", DT_END_ELLIPSIS, 70, "abcd..."},
      {"abcdefghij", DT_END_ELLIPSIS, 100, "abcdefghij"},     // fits: unchanged
      {"abc defghij", DT_WORD_ELLIPSIS, 90, "abc..."},
      {"C:\\data\\grain\\sample.bmp", DT_PATH_ELLIPSIS, 180, "C:\\d...\\sample.bmp"},
      {"C:\\data\\grain\\sample.bmp", DT_PATH_ELLIPSIS, 140, "...\\sample.bmp"},
  };
  for (const Case& k : cases) {
    Fixture f;
    char buf[64] = {};
    std::strcpy(buf, k.text);
    RECT r{0, 0, k.width, 20};
    DrawTextExA(f.dc, buf, -1, &r, k.fmt | DT_SINGLELINE | DT_MODIFYSTRING, nullptr);
    EXPECT_STREQ(buf, k.shown) << k.text << " in " << k.width;
    EXPECT_LE(InkBox(f).right, k.width);
  }
  // Without DT_MODIFYSTRING the caller's text stays.
  Fixture f;
  char buf[] = "abcdefghij";
  RECT r{0, 0, 70, 20};
  DrawTextExA(f.dc, buf, -1, &r, DT_END_ELLIPSIS, nullptr);
  EXPECT_STREQ(buf, "abcdefghij");
}

TEST(DrawText, PrefixUnderlinesTheCharacter) {
  struct Case {
    UINT fmt;
    bool text, underline;
  } cases[] = {{0, true, true}, {DT_HIDEPREFIX, true, false}, {DT_PREFIXONLY, false, true}};
  for (const Case& k : cases) {
    Fixture f;
    RECT r{10, 10, 190, 110};
    DrawTextA(f.dc, "a&bc", -1, &r, k.fmt);
    EXPECT_EQ(f.At(15, 20) == RGB(0, 0, 0), k.text) << k.fmt;
    // The underline below 'b' (x 20..29) one pixel under the baseline at 26.
    EXPECT_EQ(f.At(25, 27) == RGB(0, 0, 0), k.underline) << k.fmt;
    EXPECT_EQ(f.At(15, 27), RGB(255, 255, 255));
  }
}

TEST(DrawText, MarginsAndLengthDrawn) {
  Fixture f;
  DRAWTEXTPARAMS p;
  p.iLeftMargin = 5;
  p.iRightMargin = 7;
  RECT r{10, 10, 190, 110};
  wchar_t unused = 0;
  (void)unused;
  char16_t text[] = u"ab";
  DrawTextExW(f.dc, text, 2, &r, DT_SINGLELINE | DT_RIGHT, &p);
  EXPECT_EQ(InkBox(f), (RECT{163, 14, 182, 26}));
  EXPECT_EQ(p.uiLengthDrawn, 2u);
}

}  // namespace
