// Blending (system AlphaBlend and the per-pixel fallback), resampling and the blur filter.
#include "ChartTestSupport.h"
#include "chart/canvas/PlotBlend.h"
#include "chart/canvas/PlotFilters.h"

namespace {
// Draws flat colours into small bitmaps, runs a blend, a resampling or a filter over them, and
// reads single pixels back. With one colour per area, the expected result can be worked out by
// hand. Blending is bracketed: BeginBlending comes before the new drawing, and EndBlending mixes
// the earlier pixels back in by the given transparency. Calling NoBindings first makes the blend
// take the per-pixel route in place of the system's AlphaBlend. This helper prepares a 24-bit
// bitmap in one colour.
TBitmap* Solid(TBitmap& B, int W, int H, TColor C) {
  B.SetPixelFormat(pf24bit);
  B.SetSize(W, H);
  B.Canvas()->Brush()->SetColor(C);
  B.Canvas()->FillRect(TRect{0, 0, W, H});
  return &B;
}
}  // namespace

TEST_F(ChartCanvasTest, BlendsLeaveNewDrawingAtZeroAndRestoreTheOldAtFullTransparency) {
  for (bool bound : {true, false}) {
    if (!bound) NoBindings();
    for (int transparency : {0, 100, 50}) {
      TBitmap window;
      window.SetSize(20, 20);
      TPlotCanvas3D c;
      c.BeginDraw(window.Canvas(), nullptr, clWhite, false, TRect{0, 0, 20, 20});
      c.Brush->SetColor(clBlue);
      // The fill goes to 21 because the buffer is one pixel larger than the 20 x 20 drawing area.
      c.FillRect(TRect{0, 0, 21, 21});
      TPlotBlend* blend = c.BeginBlending(TRect{5, 5, 15, 15}, transparency);
      c.Brush->SetColor(clRed);
      c.FillRect(TRect{0, 0, 21, 21});
      c.EndBlending(blend);
      const COLORREF inside = ColorToRGB(c.Bitmap->Canvas()->Pixels(10, 10));
      const COLORREF outside = ColorToRGB(c.Bitmap->Canvas()->Pixels(2, 2));
      // The point (2, 2) lies outside the blended rectangle, so it shows the new red whatever the
      // transparency.
      EXPECT_EQ(outside, RGB(255, 0, 0));
      if (transparency == 0) {
        EXPECT_EQ(inside, RGB(255, 0, 0));
      }
      if (transparency == 100) {
        EXPECT_EQ(inside, RGB(0, 0, 255));
      }
      if (transparency == 50) {
        // Half of 255 is 127.5; the tolerance of 1 lets the two routes round differently.
        EXPECT_NEAR(GetRValue(inside), 127, 1) << (bound ? "AlphaBlend" : "per pixel");
        EXPECT_NEAR(GetBValue(inside), 127, 1);
      }
    }
  }
}

TEST_F(ChartCanvasTest, BlendsWorkWithoutABufferAndNotAtAllInAMetafile) {
  BitmapCanvas c(20, 20);
  c.canvas.Brush->SetColor(clBlue);
  c.canvas.FillRect(TRect{0, 0, 20, 20});
  TPlotBlend* blend = c.canvas.BeginBlending(TRect{5, 5, 15, 15}, 100);
  c.canvas.Brush->SetColor(clRed);
  c.canvas.FillRect(TRect{0, 0, 20, 20});
  c.canvas.EndBlending(blend);
  EXPECT_EQ(c.At(10, 10), RGB(0, 0, 255));
  EXPECT_EQ(c.At(2, 2), RGB(255, 0, 0));
  // Outside the drawing area the blend has no valid size.
  TPlotBlend outside(&c.canvas, TRect{30, 30, 40, 40});
  EXPECT_FALSE(outside.ValidSize);
  // The brush is still red and the pixel blue. A blend at 100 would bring the blue back, so red
  // afterwards shows that none took place, and that EndBlending accepts what BeginBlending
  // returned in this state.
  c.canvas.Metafiling = true;
  blend = c.canvas.BeginBlending(TRect{5, 5, 15, 15}, 100);
  c.canvas.FillRect(TRect{0, 0, 20, 20});
  c.canvas.EndBlending(blend);
  EXPECT_EQ(c.At(10, 10), RGB(255, 0, 0));
}

TEST_F(ChartCanvasTest, ThePerPixelBlendKeepsPureWhiteFromStayingWhite) {
  NoBindings();
  TBitmap saved, target;
  Solid(saved, 2, 2, clWhite);
  Solid(target, 2, 2, clWhite);
  BlendBitmaps(&saved, &target, TPoint{0, 0}, 100);
  // White mixed with white is 255 in every channel at any weight, so the 254 in red is a separate
  // adjustment by the per-pixel route.
  EXPECT_EQ(ColorToRGB(target.Canvas()->Pixels(0, 0)), RGB(254, 255, 255));
  // Offsets beyond the target leave nothing to blend.
  BlendBitmaps(&saved, &target, TPoint{5, 0}, 0);
}

TEST_F(ChartCanvasTest, ResamplingSkipsTinySidesAndNeverReadsOutsideTheSource) {
  TBitmap a, b;
  Solid(a, 2, 2, clRed);
  Solid(b, 1, 1, clBlue);
  ResampleSmooth(&a, &b);
  EXPECT_EQ(ColorToRGB(b.Canvas()->Pixels(0, 0)), RGB(0, 0, 255)) << "2 x 2 to 1 x 1 does nothing";
  // Lanczos3 over 2- and 3-pixel sides reaches far past both edges: the taps reflect back inside, so
  // every tap reads the one colour of the source and the channels keep their proportions (the
  // weights are not normalised, so the level itself may overshoot).
  for (int side : {2, 3}) {
    TBitmap src, dst;
    Solid(src, side, side, TColor(RGB(200, 100, 50)));
    Solid(dst, 7, 5, clBlack);
    ResampleSmooth(&src, &dst);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) {
        const COLORREF p = ColorToRGB(dst.Canvas()->Pixels(x, y));
        // The source colour 200, 100, 50 has the ratio 4 : 2 : 1. Channels are whole numbers, and
        // an error of 1 in blue counts four times against red, hence the wider tolerance here.
        EXPECT_NEAR(GetRValue(p), 4 * GetBValue(p), 8) << side << ": " << x << ", " << y;
        EXPECT_NEAR(GetGValue(p), 2 * GetBValue(p), 4) << side << ": " << x << ", " << y;
        // Black would satisfy both ratios, so a lower limit is needed to catch a target that was
        // never written.
        EXPECT_GE(GetBValue(p), 40);
      }
  }
  TBitmap big, half;
  Solid(big, 100, 100, clWhite);
  big.Canvas()->Brush()->SetColor(clBlack);
  big.Canvas()->FillRect(TRect{0, 0, 50, 100});
  Solid(half, 50, 50, clRed);
  ResampleSmooth(&big, &half, true);
  // At half size, columns 5 and 45 stand for source columns near 10 and 90, far enough from the
  // black and white border at 50 to stay free of its ringing.
  EXPECT_LE(GetRValue(ColorToRGB(half.Canvas()->Pixels(5, 5))), 1);
  EXPECT_GE(GetRValue(ColorToRGB(half.Canvas()->Pixels(45, 5))), 253);
  EXPECT_FLOAT_EQ(Lanczos3(0), 1);
  EXPECT_FLOAT_EQ(Lanczos3(3), 0);
  EXPECT_FLOAT_EQ(Triangle(0.25f), 0.75f);
}

TEST_F(ChartCanvasTest, TheBlurAveragesTheInsideAndKeepsTheRectanglesBorder) {
  TBitmap thin;
  Solid(thin, 1, 10, clBlack);
  thin.Canvas()->SetPixel(0, 5, clWhite);
  TBlurFilter blur(nullptr);
  blur.Steps = 3;
  blur.ApplyTo(&thin);
  EXPECT_EQ(ColorToRGB(thin.Canvas()->Pixels(0, 5)), RGB(255, 255, 255)) << "no interior column";
  TBitmap dot;
  Solid(dot, 5, 5, clBlack);
  dot.Canvas()->SetPixel(2, 2, clWhite);
  blur.Steps = 1;
  blur.ApplyTo(&dot);
  EXPECT_EQ(ColorToRGB(dot.Canvas()->Pixels(1, 1)), RGB(28, 28, 28));  // 255 / 9
  // The centre is 28 too, which holds only if sums are taken from unblurred pixels. Working in
  // place, it would add neighbours that had already been brightened.
  EXPECT_EQ(ColorToRGB(dot.Canvas()->Pixels(2, 2)), RGB(28, 28, 28));
  EXPECT_EQ(ColorToRGB(dot.Canvas()->Pixels(0, 0)), RGB(0, 0, 0));
  EXPECT_EQ(blur.Description(), "Blur");
  // A kernel that sums to zero has nothing to normalise by: the sums are taken as they are and
  // clamped (here the centre minus its neighbours).
  TBitmap spot;
  Solid(spot, 5, 5, TColor(RGB(20, 20, 20)));
  spot.Canvas()->SetPixel(2, 2, TColor(RGB(100, 100, 100)));
  // Amount is the weight of the centre pixel and the eight neighbours weigh 1 each, so -8 brings
  // the total to 0.
  blur.Amount = -8;
  blur.ApplyTo(&spot);
  EXPECT_EQ(blur.InvTotal, 1.0f);
  EXPECT_EQ(ColorToRGB(spot.Canvas()->Pixels(1, 1)), RGB(80, 80, 80)) << "100 + 7 x 20 - 8 x 20";
  EXPECT_EQ(ColorToRGB(spot.Canvas()->Pixels(2, 2)), RGB(0, 0, 0)) << "8 x 20 - 8 x 100, clamped";
}

TEST_F(ChartCanvasTest, AFilteredPictureAppliesItsEnabledFiltersToACopy) {
  TPlotPicture picture;
  Solid(*picture.Bitmap(), 5, 5, clBlack);
  picture.Bitmap()->Canvas()->SetPixel(2, 2, clWhite);
  EXPECT_EQ(picture.Filtered(), picture.Graphic()) << "no filters: the graphic itself";
  EXPECT_FALSE(picture.FiltersStored());
  TPlotFilter* off = picture.Filters()->Add(TBlurFilter::StaticClass());
  off->Enabled = false;
  auto* on = static_cast<TBlurFilter*>(picture.Filters()->Add(TBlurFilter::StaticClass()));
  on->Amount = 0;
  auto* filtered = dynamic_cast<TBitmap*>(picture.Filtered());
  ASSERT_NE(filtered, nullptr);
  EXPECT_NE(filtered, picture.Graphic());
  // This also shows that the disabled filter was skipped. Had it run first with one step, it would
  // have spread the dot as 28 over the inner pixels, and the average of the neighbours would be
  // 28, not 0.
  EXPECT_EQ(ColorToRGB(filtered->Canvas()->Pixels(2, 2)), RGB(0, 0, 0)) << "Amount 0: the centre does not count";
  EXPECT_EQ(ColorToRGB(picture.Bitmap()->Canvas()->Pixels(2, 2)), RGB(255, 255, 255));
  TPlotPicture copy;
  copy.Assign(&picture);
  ASSERT_EQ(copy.Filters()->Count(), 2);
  // Assigning a picture carries over its filters with their settings, the disabled one included,
  // in the same order.
  EXPECT_FALSE(copy.Filters()->Item(0)->Enabled);
  EXPECT_EQ(static_cast<TBlurFilter*>(copy.Filters()->Item(1))->Amount, 0);
}
