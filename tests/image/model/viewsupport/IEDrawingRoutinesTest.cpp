// Geometry, shadows, frames, ramps, sample backgrounds, the Gaussian blur, scroll-bar wrappers and
// the window of a component.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "image/model/bitmap/IEBitmap.h"
#include "image/model/viewsupport/IEDrawRoutines.h"
#include "image/model/kernels/IEGaussianBlur.h"
#include "image/model/viewsupport/IEGeometry.h"
#include "image/model/viewsupport/IEWindowRoutines.h"
#include "platform/forms/Bitmap.h"
#include "platform/forms/Panel.h"
#include "support/HeadlessForms.h"

namespace {
// Fills each row through its own ScanLine call with 3 * w bytes, so neither row padding nor the
// order of the rows in memory matters.
std::unique_ptr<TBitmap> Grey24(Integer w, Integer h, Byte level) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetSize(w, h);
  for (Integer y = 0; y < h; ++y) std::memset(b->ScanLine(y), level, 3 * std::size_t(w));
  return b;
}
// Reads the first of a pixel's three bytes. On the grey bitmaps used here one channel stands for
// the whole pixel.
Byte Blue(TBitmap& b, Integer x, Integer y) { return static_cast<Byte*>(b.ScanLine(y))[3 * x]; }
}  // namespace

// The end point is rewritten in place to lie on a horizontal, a vertical or a diagonal from the
// start. (100,10) flattens to (100,0). On a diagonal the longer side wins, so (50,40) gives
// (50,50), except when both are negative: (-50,-40) gives (-40,-40).
TEST(IEGeometry, SnapLineAngle) {
  struct Case {
    Integer x2, y2, ex, ey;
  } cases[] = {{100, 10, 100, 0},  {10, 100, 0, 100},   {50, 40, 50, 50},   {-50, -40, -40, -40},
               {-40, -50, -40, -40}, {-50, 40, -50, 50}, {-40, 50, -50, 50}, {50, -40, 50, -50},
               {40, -50, 50, -50},  {0, 20, 0, 20}};
  for (const Case& c : cases) {
    // The call overwrites its last two arguments, so copies go in and the case keeps its input for
    // the failure text.
    Integer x2 = c.x2, y2 = c.y2;
    IESnapLineAngle(0, 0, x2, y2);
    EXPECT_EQ(x2, c.ex) << c.x2 << "," << c.y2;
    EXPECT_EQ(y2, c.ey) << c.x2 << "," << c.y2;
  }
}

TEST(IEGeometry, DistancesAndGuards) {
  EXPECT_DOUBLE_EQ(IEDistPointSegment(0, 0, 10, -5, 10, 5), 10);
  // The foot of the perpendicular lies past the end of the segment, so the distance runs to the
  // end point (10,0).
  EXPECT_DOUBLE_EQ(IEDistPointSegment(20, 0, 0, 0, 10, 0), 10);
  // Points too far off give the fixed value 1000000, not the real distances of 50000 here and
  // 99990 below.
  EXPECT_DOUBLE_EQ(IEDistPointSegment(0, 0, 50000, 0, 60000, 0), 1000000);
  EXPECT_DOUBLE_EQ(IEDistPointSegment(100000, 0, 0, 0, 10, 0), 1000000);
  // A segment of no length counts as a point: the 3-4-5 triangle gives 5.
  EXPECT_DOUBLE_EQ(IEDistPointSegment(3, 4, 0, 0, 0, 0), 5);
  EXPECT_DOUBLE_EQ(IEDistPointLine(5, 7, 0, 0, 10, 0), 7);
  EXPECT_DOUBLE_EQ(IEDistance(0, 0, 3, 4), 5);
  // The squares are 32-bit: 50000^2 wraps to a negative sum and no distance.
  EXPECT_TRUE(std::isnan(IEDistance(0, 0, 50000, 0)));
  const TPoint line[] = {{0, 0}, {10, 0}, {10, 10}};
  // The last two arguments scale the line: its second leg moves from x = 10 to x = 20, and 25 - 20
  // = 5.
  EXPECT_DOUBLE_EQ(IEDistPointPolyline(25, 10, line, 3, 0, 0, 0, 0, 2, 2), 5);
  // Here the line is shifted 3 to the right, so the leg at x = 10 lands on the point's own x of
  // 13.
  EXPECT_DOUBLE_EQ(IEDistPointPolyline(13, 5, line, 3, 0, 0, 3, 0, 1, 1), 0);
  // Fewer than two points make no segment, and the result is the same 1000000 as for a point too
  // far away.
  EXPECT_DOUBLE_EQ(IEDistPointPolyline(0, 0, line, 1, 0, 0, 0, 0, 1, 1), 1000000);
  EXPECT_DOUBLE_EQ(IEDistPointPolyline(0, 0, line, 0, 0, 0, 0, 0, 1, 1), 1000000);
}

TEST(IEGeometry, AnglesBoxesAndFontStyles) {
  EXPECT_EQ(IEArcCos(1), 0);
  EXPECT_EQ(IEArcCos(-1), 0);
  EXPECT_NEAR(static_cast<double>(IEArcCos(0)), std::numbers::pi / 2, 1e-12);
  // The angle is that of the turn at the middle point: straight on is 0 and a right-angled corner
  // is pi / 2. A first leg of no length also gives 0.
  EXPECT_EQ(IEAngleBetween(0, 0, 1, 0, 2, 0), 0);
  EXPECT_NEAR(IEAngleBetween(0, 0, 1, 0, 1, 1), std::numbers::pi / 2, 1e-12);
  EXPECT_EQ(IEAngleBetween(0, 0, 1, 0, 0, 0), 0);  // a full reversal
  EXPECT_EQ(IEAngleBetween(0, 0, 0, 0, 1, 1), 0);
  // Boxes that share just an edge intersect, and the next case shows that the corners may come in
  // either order.
  EXPECT_TRUE(IEBoxesIntersect(0, 0, 10, 10, 10, 0, 20, 10));
  EXPECT_TRUE(IEBoxesIntersect(10, 10, 0, 0, 5, 5, 6, 6));
  EXPECT_FALSE(IEBoxesIntersect(0, 0, 9, 9, 10, 0, 20, 10));
  EXPECT_TRUE(IEPtInBox(5, 5, 0, 0, 5, 5));
  // IEPtInBox needs its corners in ascending order; with them swapped even a corner point is
  // outside. The unordered variant accepts both.
  EXPECT_FALSE(IEPtInBox(5, 5, 5, 5, 0, 0));
  EXPECT_TRUE(IEPtInBoxUnordered(5, 5, 5, 5, 0, 0));
  TRect r{2, 2, 4, 4};
  // The rectangle grows just on the sides the point lies beyond: top goes from 2 to -1 and right
  // from 4 to 9.
  IERectIncludePoint(r, 9, -1);
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.top, -1);
  EXPECT_EQ(r.right, 9);
  EXPECT_EQ(r.bottom, 4);
  LOGFONTA font;
  font.lfWeight = 700;
  font.lfItalic = 1;
  EXPECT_EQ(IELogFontStyles(&font), (TFontStyles{fsBold, fsItalic}));
  // Bold starts at weight 700, so 699 drops it, while the italic flag is still set from the check
  // before.
  font.lfWeight = 699;
  font.lfUnderline = 1;
  font.lfStrikeOut = 1;
  EXPECT_EQ(IELogFontStyles(&font), (TFontStyles{fsItalic, fsUnderline, fsStrikeOut}));
  EXPECT_TRUE(IELogFontStyles(nullptr).Empty());
}

TEST(IEDrawRoutines, ShadowFactorsFollowTheExpFormula) {
  // The view's right strip: 5 columns beside a box from y 10 to 60.
  auto b = Grey24(40, 80, 200);
  IEDrawShadowRight(b->Canvas(), b.get(), 20, 10, 24, 60, 2, 0);
  for (Integer f = 0; f < 5; ++f) {
    // Column 0 touches the box and is darkest: s = 3, exp(-1.6) = 0.202, so 200 becomes 40. Column
    // 4 has s = 0.6, exp(-0.16) = 0.852, which gives 170.
    const double s = 3.0 * (5 - f) / 5;
    const Byte expected = static_cast<Byte>(200 * std::exp(-0.1 - s * s / 6));
    for (Integer y = 0; y < 80; ++y) {
      // The strip starts at row 15 in each column and ends one row lower per column outward: rows
      // 15 to 58 in column 0, 15 to 62 in column 4.
      const bool inStrip = y >= 10 + 5 && y <= 60 - 5 + 3 + f;
      ASSERT_EQ(Blue(*b, 20 + f, y), inStrip ? expected : 200) << f << "," << y;
    }
  }
  EXPECT_EQ(Blue(*b, 19, 30), 200);
  EXPECT_EQ(Blue(*b, 25, 30), 200);
  // The bottom strip, half of it outside the bitmap: through the canvas there.
  auto c = Grey24(30, 30, 100);
  // The strip covers rows 26 to 30 and the bitmap ends at row 29, so four of its five rows can be
  // checked.
  IEDrawShadowBottom(c->Canvas(), c.get(), 0, 26, 40, 30, 2, 0);
  for (Integer row = 0; row < 4; ++row) {
    const Byte expected = static_cast<Byte>(100 * IEShadowFactor(row, 5));
    EXPECT_EQ(Blue(*c, 10, 26 + row), expected);
    EXPECT_EQ(Blue(*c, 4, 26 + row), 100);  // left of X1 + H
  }
  // Without a bitmap the canvas pixels are darkened the same way.
  auto d = Grey24(40, 80, 200);
  IEDrawShadowRight(d->Canvas(), nullptr, 20, 10, 24, 60, 2, 0);
  for (Integer y = 0; y < 80; ++y)
    for (Integer x = 18; x < 26; ++x) ASSERT_EQ(Blue(*d, x, y), Blue(*b, x, y));
  // Other kinds draw nothing.
  auto e = Grey24(40, 80, 200);
  IEDrawShadowRight(e->Canvas(), e.get(), 20, 10, 24, 60, 1, 0);
  EXPECT_EQ(Blue(*e, 20, 30), 200);
}

TEST(IEDrawRoutines, SoftShadowDarkensABlurredBandOutsideTheBox) {
  auto b = Grey24(60, 50, 200);
  IEDrawSoftShadow(b.get(), 20, 15, 40, 35, 0);
  // Inside the box and far from it nothing changes.
  EXPECT_EQ(Blue(*b, 30, 25), 200);
  EXPECT_EQ(Blue(*b, 20, 15), 200);
  EXPECT_EQ(Blue(*b, 5, 5), 200);
  EXPECT_EQ(Blue(*b, 14, 25), 200);  // X1 - 6
  // Right next to the box it is darkest and it fades outward; the shadow lies right and below.
  EXPECT_LT(Blue(*b, 41, 25), Blue(*b, 43, 25));
  EXPECT_LT(Blue(*b, 43, 25), 200);
  EXPECT_LT(Blue(*b, 30, 36), 200);
  // Both pixels lie one step outside the box, at x 41 and x 19, so the darker right one shows the
  // offset of the shadow.
  EXPECT_LT(Blue(*b, 41, 25), Blue(*b, 19, 25));
}

TEST(IEDrawRoutines, FrameRampAndSamples) {
  auto b = Grey24(10, 10, 128);
  IEDraw3DFrame(b->Canvas(), 1, 1, 8, 8, 0x00FFFFFF, 0x00000000);
  EXPECT_EQ(b->Canvas()->Pixels(1, 5), 0x00FFFFFF);
  EXPECT_EQ(b->Canvas()->Pixels(5, 1), 0x00FFFFFF);
  EXPECT_EQ(b->Canvas()->Pixels(5, 8), 0x00000000);
  EXPECT_EQ(b->Canvas()->Pixels(8, 5), 0x00000000);
  EXPECT_EQ(b->Canvas()->Pixels(8, 1), 0x00808080);  // the last point of each line is excluded
  EXPECT_EQ(b->Canvas()->Pixels(5, 5), 0x00808080);

  double ramp[5];
  // The samples sit at t = -1, -0.6, -0.2, 0.2 and 0.6. Dividing by the value at 0.2 makes the
  // highest sample exactly 20, while the first is 10 * exp(-0.48) + 10 = 16.19.
  IEGaussianRamp(5, 10, 20, ramp, 1);
  for (Integer i = 0; i < 5; ++i) {
    const double t = 2.0 * i / 5 - 1;
    EXPECT_NEAR(ramp[i], std::exp(-0.5 * t * t) / std::exp(-0.5 * 0.04) * 10 + 10, 1e-9);
  }

  TBitmap stripes;
  IEDrawSampleStripes(&stripes, 1, 8);
  EXPECT_EQ(stripes.PixelFormat(), pf24bit);
  const Byte levels[8] = {240, 251, 255, 251, 240, 251, 255, 251};
  for (Integer y = 0; y < 8; ++y) EXPECT_EQ(Blue(stripes, 0, y), levels[y]);

  TBitmap noise;
  // The noise is checked by its properties, not by exact values: each pixel is grey and lies
  // between 160 and 218.
  IEDrawSampleNoise(&noise, 200, 3);
  for (Integer y = 0; y < 3; ++y)
    for (Integer x = 0; x < 200; ++x) {
      const Byte* p = static_cast<Byte*>(noise.ScanLine(y)) + 3 * x;
      ASSERT_EQ(p[0], p[1]);
      ASSERT_EQ(p[1], p[2]);
      ASSERT_GE(p[0], 160);
      ASSERT_LE(p[0], 218);
    }
}

TEST(IEGaussianBlur, KernelRowAndImage) {
  const TIEGaussianKernel k = IEBuildGaussianKernel(2.5);
  Integer sum = 0;
  // The weights are centred on index 100 and are fixed-point numbers with 65536 as one. Rounding
  // each weight may move the sum a little, hence the tolerance of 2.
  for (Integer i = -k.HalfWidth; i <= k.HalfWidth; ++i) sum += k.Weights[100 + i];
  EXPECT_NEAR(sum, 65536, 2);
  EXPECT_GT(k.Weights[100 + k.HalfWidth], 0);
  EXPECT_EQ(k.Weights[100 + k.HalfWidth + 1], 0);
  EXPECT_EQ(k.Weights[100 + 1], k.Weights[100 - 1]);

  const Byte flat[6] = {90, 90, 90, 90, 90, 90};
  Byte out[6];
  // A flat row must stay flat up to both ends, where the kernel reaches past the row.
  IEBlurRow8(k, flat, out, 6);
  for (Byte v : out) EXPECT_EQ(v, 90);

  TIEBitmap image(21, 21, ie8g);
  image.Fill(0);
  image.SetPixel8(10, 10, 255);
  IEGaussianBlur8Bit(image, 0, 0, 20, 20, 2.5);
  EXPECT_LT(image.GetPixel8(10, 10), 255);
  EXPECT_GT(image.GetPixel8(10, 10), image.GetPixel8(11, 10));
  EXPECT_EQ(image.GetPixel8(11, 10), image.GetPixel8(9, 10));
  // Two pixels down must equal two pixels right, so rows and columns are blurred alike.
  EXPECT_EQ(image.GetPixel8(10, 12), image.GetPixel8(12, 10));
  // Only the rectangle is touched; other formats and radius 0 do nothing.
  image.Fill(0);
  image.SetPixel8(10, 10, 255);
  // The rectangle includes its corners, so it ends at column 9, one short of the bright pixel at
  // column 10.
  IEGaussianBlur8Bit(image, 0, 0, 9, 20, 2.5);
  EXPECT_EQ(image.GetPixel8(10, 10), 255);
  IEGaussianBlur8Bit(image, 0, 0, 20, 20, 0);
  EXPECT_EQ(image.GetPixel8(10, 10), 255);
  TIEBitmap colour(5, 5, ie24RGB);
  colour.Fill(0);
  colour.SetPixel24(2, 2, TIERGBTriple{255, 255, 255});
  IEGaussianBlur8Bit(colour, 0, 0, 4, 4, 2);
  EXPECT_EQ(colour.GetPixel24(2, 2), (TIERGBTriple{255, 255, 255}));
}

class IEWindowRoutinesTest : public HeadlessFormsTest {};

TEST_F(IEWindowRoutinesTest, ScrollBarsAndTheWindowOfAComponent) {
  auto* form = new TForm(Application);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  auto* owned = new TComponent(panel);
  // No handle yet: none is created.
  EXPECT_EQ(IEFindWindowHandle(owned), nullptr);
  // This has to come before the Handle call below, which creates the window.
  EXPECT_FALSE(panel->HandleAllocated());
  HWND wnd = panel->Handle();
  EXPECT_EQ(IEFindWindowHandle(owned), wnd);
  EXPECT_EQ(IEFindWindowHandle(nullptr), nullptr);

  for (bool flat : {false, true}) {
    IESetScrollRange(wnd, SB_HORZ, 0, 99, true, flat);
    IESetScrollPage(wnd, SB_HORZ, 10, true, flat);
    // The position differs between the two rounds, so the second cannot pass on a value left by
    // the first.
    IESetScrollPos(wnd, SB_HORZ, flat ? 30 : 20, true, flat);
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    GetScrollInfo(wnd, SB_HORZ, &si);
    EXPECT_EQ(si.nMax, 99);
    EXPECT_EQ(si.nPage, 10u);
    EXPECT_EQ(si.nPos, flat ? 30 : 20);
    IEShowScrollBar(wnd, SB_HORZ, false, flat);
    EXPECT_FALSE(GetWindowLong(wnd, GWL_STYLE) & WS_HSCROLL);
  }
  // The form owns the panel and the panel owns the component, so one delete is enough for the
  // three.
  delete form;
}
