/*
 * Checks the colour arithmetic, gradient fill, grip dots and brush cache behind the Office 11 look
 * when no theme is active. Colours are resolved to RGB and compared with a script's output or with
 * pixels read back from a small bitmap. The gradient cases swap the shared fill procedure and have
 * to put the bound one back at the end. The cache case relies on the system colour message to
 * empty the shared cache.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "FrameworkFixture.h"
#include "controls/framework/lookandfeel/BrushCache.h"
#include "controls/framework/splitter/ControlUtils.h"
#include "controls/framework/lookandfeel/Office11Colors.h"
#include "platform/gdi/Gdi.h"
#include "support/Tools.h"

namespace {

using Office11ColorsTest = FrameworkTest;

// Resolves system colours first, then reorders the bytes, because a COLORREF keeps red in its
// lowest byte and the text needs red first: RGB(255, 128, 10) becomes FF800A.
std::string RgbHex(TColor c) {
  const COLORREF v = ColorToRGB(c);
  char buf[8];
  std::snprintf(buf, sizeof buf, "%06X", GetRValue(v) << 16 | GetGValue(v) << 8 | GetBValue(v));
  return buf;
}

// Without a theme every entry comes from the system colours; the formulas are checked against an
// independent script over the fixed system-colour table.
TEST_F(Office11ColorsTest, SchemeWithoutThemeFollowsTheOracle) {
  RequireTools({"python3"});
  EXPECT_EQ(Office11SchemeKind(), osNone);
  EXPECT_FALSE(UsesThemeColorScheme());
  const std::string cmd = "python3 " + SourcePath("tests/controls/framework/oracles/colors.py") + " " +
                          RgbHex(clBtnFace) + " " + RgbHex(clWindow) + " " + RgbHex(clBtnShadow) + " " +
                          RgbHex(clHighlight);
  std::istringstream out(ShOutput(cmd));
  std::map<std::string, std::string> expected;
  std::string name, value;
  while (out >> name >> value) expected[name] = value;
  // One name for each lookup below. A script that failed stops the case here; operator[] would
  // otherwise add an empty string for each missing name and report misleading mismatches.
  ASSERT_EQ(expected.size(), 10u);
  EXPECT_EQ(RgbHex(ShiftColorChannels(clBtnFace, 30, -40, 60)), expected["shiftface"]);
  EXPECT_EQ(RgbHex(ShiftColorChannels(clBtnShadow, -200, 100, 0)), expected["shiftshadow"]);
  EXPECT_EQ(RgbHex(Office11Colors[0]), expected["entry0"]);
  EXPECT_EQ(RgbHex(Office11Colors[1]), expected["entry1"]);
  EXPECT_EQ(RgbHex(Office11Colors[3]), expected["entry3"]);
  EXPECT_EQ(RgbHex(Office11Colors[12]), expected["entry12"]);
  EXPECT_EQ(RgbHex(Office11Colors[14]), expected["entry14"]);
  EXPECT_EQ(RgbHex(Office11Colors[33]), expected["entry33"]);
  EXPECT_EQ(RgbHex(Office11Colors[22]), expected["hot"]);
  EXPECT_EQ(RgbHex(Office11Colors[24]), expected["down"]);
  // These two entries are plain system colours with no formula, so they are compared directly.
  EXPECT_EQ(RgbHex(Office11Colors[2]), RgbHex(clBtnFace));
  EXPECT_EQ(RgbHex(Office11Colors[21]), RgbHex(clHighlight));
}

TEST(ShiftColorChannelsTest, ClampsEachChannel) {
  EXPECT_EQ(ShiftColorChannels(clWhite, 30, 30, 30), TColor(0xFFFFFF));
  // 20 - 60 would be -40, and each channel stops at 0 instead of wrapping round.
  EXPECT_EQ(ShiftColorChannels(TColor(RGB(20, 20, 20)), -60, -60, -60), TColor(0));
  // 10 + 5 = 15 and 100 - 50 = 50 stay in range, while 250 + 10 = 260 is held at 255.
  EXPECT_EQ(ShiftColorChannels(TColor(RGB(10, 100, 250)), 5, -50, 10), TColor(RGB(15, 50, 255)));
  // Even a zero shift resolves the system colour, so the result is a plain RGB value.
  EXPECT_EQ(ShiftColorChannels(clBtnFace, 0, 0, 0), TColor(ColorToRGB(clBtnFace)));
}

// A bitmap to draw on and read back. At 24 bits a pixel keeps its full colour, so exact
// comparisons hold.
struct TStrip {
  TBitmap Bitmap;
  explicit TStrip(int W, int H = 1) {
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(W, H);
  }
  COLORREF At(int X, int Y = 0) { return ColorToRGB(Bitmap.Canvas()->Pixels(X, Y)); }
};

TEST_F(Office11ColorsTest, OwnGradientFillDrawsAtMost256EvenBands) {
  TGradientFillProc bound = Office11GradientFill();
  // With no fill procedure bound, FillTwoColorGradient has to draw the bands itself.
  SetOffice11GradientFill(nullptr);
  TStrip s(1000);
  // Red runs through all 256 values, so neighbouring bands differ by at least one step and each
  // band edge can be seen.
  const TColor from = TColor(RGB(0, 0, 0)), to = TColor(RGB(255, 128, 10));
  FillTwoColorGradient(s.Bitmap.Canvas()->Handle(), TRect{0, 0, 1000, 1}, from, to, true);
  // Lengths of the runs of equal pixels. It starts with pixel 0 already counted, which is why the
  // loop begins at 1.
  std::vector<int> widths{1};
  for (int x = 1; x < 1000; ++x) {
    if (s.At(x) == s.At(x - 1)) ++widths.back();
    else widths.push_back(1);
  }
  EXPECT_EQ(widths.size(), 256u);
  // 1000 = 256 * 3 + 232, so even bands are 232 of 4 pixels and 24 of 3.
  EXPECT_LE(*std::max_element(widths.begin(), widths.end()) - *std::min_element(widths.begin(), widths.end()), 1);
  EXPECT_EQ(s.At(0), ColorToRGB(from));
  EXPECT_EQ(s.At(999), ColorToRGB(to));
  // A failed EXPECT does not end the case, so this restore is still reached.
  SetOffice11GradientFill(bound);
}

TEST_F(Office11ColorsTest, SameColoursFillSolidlyWithoutGradientFill) {
  // Static because the lambda below must convert to a plain function pointer and therefore cannot
  // capture.
  static int calls = 0;
  TGradientFillProc bound = Office11GradientFill();
  SetOffice11GradientFill([](HDC, const TRIVERTEX*, ULONG, const void*, ULONG, ULONG) -> BOOL {
    ++calls;
    return TRUE;
  });
  TStrip s(10, 10);
  // The two ends are different TColor values for one colour, so they count as equal only once the
  // system colour is resolved.
  FillTwoColorGradient(s.Bitmap.Canvas()->Handle(), TRect{0, 0, 10, 10}, clBtnFace, TColor(ColorToRGB(clBtnFace)), false);
  EXPECT_EQ(calls, 0);
  // The stub draws nothing, so this pixel proves that the solid fill was really painted.
  EXPECT_EQ(s.At(5, 5), ColorToRGB(clBtnFace));
  FillTwoColorGradient(s.Bitmap.Canvas()->Handle(), TRect{0, 0, 10, 10}, clBtnFace, clWhite, false);
  EXPECT_EQ(calls, 1);
  SetOffice11GradientFill(bound);
}

TEST_F(Office11ColorsTest, GripDotsInTheSchemeColours) {
  TStrip s(16, 16);
  s.Bitmap.Canvas()->Brush()->SetColor(clGreen);
  s.Bitmap.Canvas()->FillRect(TRect{0, 0, 16, 16});
  DrawOffice11GripDots(s.Bitmap.Canvas()->Handle(), TRect{0, 0, 16, 16});
  int dark = 0, light = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      dark += s.At(x, y) == ColorToRGB(Office11Colors[12]);
      light += s.At(x, y) == ColorToRGB(Office11Colors[13]);
    }
  // Six dots: a 2 x 2 dark square each, with the light square showing three of its pixels.
  EXPECT_EQ(dark, 6 * 4);
  // The light square lies partly under the dark one: 4 - 1 = 3 pixels show per dot, 18 in all.
  EXPECT_EQ(light, 6 * 3);
  // Rows count upwards from the bottom: y 13 lies in the first and y 5 in the third.
  EXPECT_EQ(s.At(4, 13), ColorToRGB(Office11Colors[12]));  // first row, first dot
  EXPECT_EQ(s.At(12, 5), ColorToRGB(Office11Colors[12]));  // third row's one dot
}

TEST_F(Office11ColorsTest, BrushCacheSharesEvictsAndEmptiesOnColourChange) {
  TuiSolidBrushCache* cache = uiSharedSolidBrushCache();
  ASSERT_NE(cache, nullptr);
  // A system colour gets the platform's own brush and takes no place in the cache, so the depth
  // stays 0.
  EXPECT_EQ(uiSharedSolidBrush(clBtnFace), GetSysColorBrush(COLOR_BTNFACE));
  EXPECT_EQ(cache->Depth(), 0);
  HBRUSH red = uiSharedSolidBrush(clRed);
  EXPECT_EQ(uiSharedSolidBrush(clRed), red);
  // The request that creates a brush leaves its count at 0 and each later hit adds one, so two
  // requests give 1.
  EXPECT_EQ(cache->UseCount(clRed), 1u);
  uiSharedSolidBrush(TColor(clSystemColor | 31));  // past the system colours: cached
  EXPECT_EQ(cache->Depth(), 2);
  SendMessage(SystemPaletteChangedWindow(), WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(cache->Depth(), 0);
  // The cache owns its brushes, so a handle taken from it must not be kept across a colour change.
  EXPECT_EQ(GetObjectType(red), 0u);  // deleted

  TuiSolidBrushCache small(4);
  for (TColor c : {TColor(40), TColor(10), TColor(30), TColor(20)}) small.GetBrush(c);
  small.GetBrush(TColor(30));
  small.GetBrush(TColor(10));
  small.GetBrush(TColor(20));
  small.GetBrush(TColor(25));  // full: 40 is the least used
  // CachedColors lists the colours in ascending order, not in order of insertion or use.
  EXPECT_EQ(small.CachedColors(), (std::vector<TColor>{10, 20, 25, 30}));
  small.GetBrush(TColor(5));  // all counts 1 but 25's 0
  EXPECT_EQ(small.CachedColors(), (std::vector<TColor>{5, 10, 20, 30}));
  small.GetBrush(TColor(10));
  small.GetBrush(TColor(20));
  small.GetBrush(TColor(30));
  small.GetBrush(TColor(5));
  small.GetBrush(TColor(50));  // equal counts: the smallest colour goes
  EXPECT_EQ(small.CachedColors(), (std::vector<TColor>{10, 20, 30, 50}));
}

}  // namespace
