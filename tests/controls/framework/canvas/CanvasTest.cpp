/*
 * Draws with TuiCanvas, TuiRegion and their helpers on small off-screen bitmaps and checks the
 * outcome mostly by counting pixels against totals worked out by hand. TSurface supplies a white
 * bitmap, a TuiCanvas wrapped around that bitmap's own canvas, and pixel readers that go through
 * the bitmap's canvas, so drawing and reading share one device context and a moved window origin
 * affects both. Other tests look at state instead of pixels: what the draw-state and clip stacks
 * give back, who frees a region, and which font or brush a call leaves behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "controls/framework/canvas/Canvas.h"
#include "controls/framework/splitter/ControlUtils.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/Numbers.h"

namespace {

// A white 24-bit bitmap with its library canvas; text in the fixed-advance test face.
struct TSurface {
  // Declared before Canvas because members are destroyed in reverse order: the wrapper must go
  // while the bitmap canvas it was built on still exists.
  TBitmap Bitmap;
  std::unique_ptr<TuiCanvas> Canvas;
  TSurface(int W, int H) {
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(W, H);
    Canvas = std::make_unique<TuiCanvas>(Bitmap.Canvas());
    Canvas->Font()->SetName(kGdiTestFaceName);
    // A negative height asks GDI for the character height without internal leading, here 10
    // pixels.
    Canvas->Font()->SetHeight(-10);
  }
  TColor At(int X, int Y) { return Bitmap.Canvas()->Pixels(X, Y); }
  // Counts exact matches only, so a system colour such as clBtnShadow has to go through ColorToRGB
  // before it is passed in.
  int Count(TColor C) {
    int n = 0;
    for (int y = 0; y < Bitmap.Height(); ++y)
      for (int x = 0; x < Bitmap.Width(); ++x) n += At(x, y) == C;
    return n;
  }
  // The leftmost column holding a pixel of C, or -1.
  int LeftmostOf(TColor C) {
    // Columns form the outer loop, so the first hit is the leftmost one whatever its row.
    for (int x = 0; x < Bitmap.Width(); ++x)
      for (int y = 0; y < Bitmap.Height(); ++y)
        if (At(x, y) == C) return x;
    return -1;
  }
};

TEST(UiCanvas, FillRectSkipsNoneAndKeepsTheBrushForDefault) {
  TSurface s(10, 10);
  s.Canvas->Brush()->SetColor(clRed);
  // clNone paints nothing and leaves the brush alone: 100 pixels stay white and the brush stays
  // red, which the clDefault fill below then relies on.
  s.Canvas->FillRect(TRect{0, 0, 10, 10}, clNone);
  EXPECT_EQ(s.Count(clWhite), 100);
  EXPECT_EQ(s.Canvas->Brush()->GetColor(), clRed);
  s.Canvas->FillRect(TRect{0, 0, 5, 10}, clDefault);
  EXPECT_EQ(s.Count(clRed), 50);
  // The second half gets an explicit colour, so 5 x 10 = 50 pixels turn blue beside the 50 red
  // ones.
  s.Canvas->FillRect(TRect{5, 0, 10, 10}, clBlue);
  EXPECT_EQ(s.Count(clBlue), 50);
}

TEST(UiCanvas, TilesAreAnchoredAtTheOrigin) {
  // A 10 x 10 tile with a distinct top-left pixel: the number of such pixels is the number of
  // whole tile corners inside the filled area.
  TBitmap tile;
  tile.SetPixelFormat(pf24bit);
  tile.SetSize(10, 10);
  tile.Canvas()->Brush()->SetColor(clGreen);
  tile.Canvas()->FillRect(TRect{0, 0, 10, 10});
  tile.Canvas()->SetPixel(0, 0, clRed);
  // The opposite corner is marked as well, so a tile cut off at its right or bottom side is
  // noticed, not only one cut at its start.
  tile.Canvas()->SetPixel(9, 9, clBlue);
  struct TCase {
    TRect R;
    int Corners, Ends, Green;
  };
  // Tiles start at multiples of 10 from the canvas origin and not at the rectangle's corner. From
  // 5 to 25 the starts 10 and 20 and the ends 9 and 19 lie inside on both axes, giving 2 x 2 = 4
  // of each and 400 - 8 green pixels. The single pixel at (3, 3) hits neither mark and is green.
  const TCase cases[] = {{{5, 5, 25, 25}, 4, 4, 400 - 8}, {{0, 0, 20, 20}, 4, 4, 400 - 8}, {{3, 3, 4, 4}, 0, 0, 1}};
  for (const auto& c : cases) {
    TSurface s(30, 30);
    s.Canvas->FillRectTiled(c.R, &tile);
    EXPECT_EQ(s.Count(clRed), c.Corners);
    EXPECT_EQ(s.Count(clBlue), c.Ends);
    EXPECT_EQ(s.Count(clGreen), c.Green);
    EXPECT_EQ(s.Count(clWhite), 900 - (c.R.right - c.R.left) * (c.R.bottom - c.R.top));
  }
}

TEST(UiCanvas, FrameWiderThanTheRectStaysInside) {
  TSurface s(20, 20);
  // The rectangle is 4 x 4, so a frame 10 wide may fill its 16 pixels but must not spill over.
  s.Canvas->FrameRect(TRect{5, 5, 9, 9}, clRed, 10);
  EXPECT_EQ(s.Count(clRed), 16);
  TSurface t(20, 20);
  // Two sides of a 10 x 10 rectangle, 2 pixels thick, cover 2 x 10 = 20 each; the 2 x 2 corner
  // they share is counted once, hence 36.
  t.Canvas->FrameRect(TRect{2, 2, 12, 12}, clRed, 2, TuiBorders{bLeft, bBottom});
  EXPECT_EQ(t.Count(clRed), 20 + 20 - 4);
}

TEST(UiCanvas, DisabledTextIsDrawnTwiceHighlightFirst) {
  TSurface enabled(60, 20), disabled(60, 20);
  const TRect r{0, 0, 60, 20};
  disabled.Canvas->FillRect(r, clGreen);  // so that the white highlight copy shows
  disabled.Canvas->Font()->SetColor(clRed);
  enabled.Canvas->DrawText("ab", r, tfSingleLine | tfAlignLeft, true);
  disabled.Canvas->DrawText("ab", r, tfSingleLine | tfAlignLeft, false);
  const TColor shadow = TColor(ColorToRGB(clBtnShadow)), light = TColor(ColorToRGB(clBtnHighlight));
  // Both colours must be present before their positions are compared, since LeftmostOf answers -1
  // for a missing colour.
  ASSERT_GT(disabled.Count(shadow), 0);
  ASSERT_GT(disabled.Count(light), 0);
  EXPECT_EQ(disabled.Count(clRed), 0);
  // The highlight copy lies one pixel to the right of the shadow copy, and the shadow copy starts
  // in the column where enabled text would. Red, the canvas font colour, does not appear at all.
  EXPECT_EQ(disabled.LeftmostOf(light), disabled.LeftmostOf(shadow) + 1);
  EXPECT_EQ(disabled.LeftmostOf(shadow), enabled.LeftmostOf(clBlack));
  // The font colour and the brush style come back.
  EXPECT_EQ(disabled.Canvas->Font()->GetColor(), clRed);
  EXPECT_EQ(disabled.Canvas->Brush()->GetStyle(), bsSolid);
}

TEST(UiCanvas, RightAlignedDisabledTextSitsOnePixelFurtherLeft) {
  // The same shift is expected with and without the end ellipsis flag, although the text is short
  // enough for the rectangle.
  for (TuiTextFlags path : {TuiTextFlags(0), TuiTextFlags(tfEndEllipsis)}) {
    TSurface enabled(60, 20), disabled(60, 20);
    const TRect r{0, 0, 60, 20};
    enabled.Canvas->DrawText("ab", r, tfSingleLine | tfAlignRight | path, true);
    disabled.Canvas->DrawText("ab", r, tfSingleLine | tfAlignRight | path, false);
    SCOPED_TRACE(path);
    // Moving the shadow copy one pixel left leaves room at the right edge for the highlight copy,
    // which is drawn one pixel further right.
    EXPECT_EQ(disabled.LeftmostOf(TColor(ColorToRGB(clBtnShadow))), enabled.LeftmostOf(clBlack) - 1);
  }
}

TEST(UiCanvas, BothTextPathsPlaceTextAlike) {
  const TRect r{3, 2, 57, 18};
  for (TuiTextFlags align : {TuiTextFlags(tfAlignLeft), TuiTextFlags(tfAlignRight), TuiTextFlags(tfAlignHCenter)}) {
    TSurface fast(60, 20), slow(60, 20);
    fast.Canvas->DrawText("abc", r, tfSingleLine | tfAlignVCenter | align);
    // The text holds no ampersand, so tfShowPrefix changes only the route taken and not the
    // characters drawn.
    slow.Canvas->DrawText("abc", r, tfSingleLine | tfAlignVCenter | tfShowPrefix | align);  // DrawText path
    SCOPED_TRACE(align);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 60; ++x) ASSERT_EQ(fast.At(x, y), slow.At(x, y)) << x << "," << y;
    // Two blank bitmaps would also compare equal, so some ink is required.
    EXPECT_GT(fast.Count(clBlack), 0);
  }
}

TEST(UiCanvas, TextExtentMeasuresInAZeroWidthRect) {
  TSurface s(10, 10);
  // With left equal to right there is no width to fit into; the rectangle must grow to the text's
  // own width instead of staying empty.
  TRect r{5, 5, 5, 5};
  s.Canvas->TextExtent("abc", r, tfSingleLine);
  EXPECT_EQ(r.right - r.left, s.Canvas->TextWidth("abc"));
  EXPECT_GT(r.right - r.left, 0);
  TRect c{0, 0, 100, 50};
  s.Canvas->TextExtent("abc", c, tfSingleLine | tfAlignHCenter | tfAlignVCenter);
  // With both centring flags the measured rectangle is also moved into place: the unused width and
  // height are halved, and the integer division gives an odd pixel to the right or bottom.
  EXPECT_EQ(c.left, (100 - s.Canvas->TextWidth("abc")) / 2);
  EXPECT_EQ(c.top, (50 - s.Canvas->TextHeight("abc")) / 2);
}

TEST(UiCanvas, EmptyStacksDoNothingAndClipRegionDefaults) {
  TSurface s(10, 10);
  // Nothing has been stored yet, so these three calls must return without touching a stack entry.
  s.Canvas->RecallDrawState();
  s.Canvas->RestoreDC();
  s.Canvas->PopClipRegion();
  SetWindowOrgEx(s.Canvas->Handle(), 4, 6, nullptr);
  // The caller owns the region returned, here through the unique_ptr. With true it is expressed in
  // logical coordinates, so an origin of (4, 6) moves the default 30000-wide box to run from 4 to
  // 30004.
  std::unique_ptr<TuiRegion> clip(s.Canvas->GetClipRegion(true));
  RECT box;
  GetRgnBox(clip->Handle(), &box);
  EXPECT_EQ(box.left, 4);
  EXPECT_EQ(box.top, 6);
  EXPECT_EQ(box.right, 30004);
  // With false the window origin is ignored and the default box starts at 0 and ends at 30000.
  std::unique_ptr<TuiRegion> raw(s.Canvas->GetClipRegion(false));
  GetRgnBox(raw->Handle(), &box);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.bottom, 30000);
}

TEST(UiCanvas, StacksAreIndependentAndClipRegionsComeBack) {
  TSurface s(20, 20);
  s.Canvas->Brush()->SetColor(clRed);
  s.Canvas->StoreDrawState();
  s.Canvas->Brush()->SetColor(clBlue);
  s.Canvas->PushClipRegion();
  // The region is handed over with the call and is not deleted here. Intersecting with a 5 x 5
  // square limits the following fill of the whole bitmap to 25 pixels.
  s.Canvas->SetClipRegion(new TuiRegion(0, 0, 5, 5), roIntersect);
  s.Canvas->FillRect(TRect{0, 0, 20, 20});
  EXPECT_EQ(s.Count(clBlue), 25);
  // Recalling the draw state brings the red brush back but must not pop the clip region, which is
  // why one saved region is still counted.
  s.Canvas->RecallDrawState();
  EXPECT_EQ(s.Canvas->Brush()->GetColor(), clRed);
  EXPECT_EQ(s.Canvas->SavedClipRegionCount(), 1u);
  s.Canvas->PopClipRegion();
  // Popping has restored the full 400 pixels; taking away a 10 x 10 corner leaves 300, and the red
  // fill also covers the 25 blue pixels from before.
  s.Canvas->SetClipRegion(new TuiRegion(10, 10, 20, 20), roSubtract);
  s.Canvas->FillRect(TRect{0, 0, 20, 20});
  EXPECT_EQ(s.Count(clRed), 300);
  // Leaving regions on the stack frees them with the canvas.
  s.Canvas->PushClipRegion();
  HRGN first = s.Canvas->TopClipRegion()->Handle();
  s.Canvas->PushClipRegion();
  HRGN second = s.Canvas->TopClipRegion()->Handle();
  EXPECT_EQ(GetObjectType(first), static_cast<DWORD>(OBJ_REGION));
  // GetObjectType answers 0 for a handle that no longer names a GDI object, so it shows whether
  // destroying the canvas released both stacked regions.
  s.Canvas.reset();
  EXPECT_EQ(GetObjectType(first), 0u);
  EXPECT_EQ(GetObjectType(second), 0u);
}

// Each way of making a region, combined by every operation with the square (5, 5, 15, 15): the points
// inside, counted by hand; a handle given over is the region's own and goes with it.
TEST(UiRegion, EveryConstructorCombinesAndOwnsItsHandle) {
  // The 20 x 20 grid encloses the regions used in the cases, so no point of them goes uncounted.
  auto count = [](const TuiRegion& R) {
    int n = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) n += PtInRegion(R.Handle(), x, y) ? 1 : 0;
    return n;
  };
  const struct {
    const char* Name;
    // A factory and not a region, because CombineWith changes its object and each operation needs
    // a fresh one.
    std::function<TuiRegion*()> Make;
    int Alone, Set, Add, Subtract, Intersect;
  } cases[] = {
      {"empty", [] { return new TuiRegion(); }, 0, 100, 100, 0, 0},
      {"rectangle", [] { return new TuiRegion(TRect{0, 0, 10, 10}); }, 100, 100, 175, 75, 25},
      {"coordinates", [] { return new TuiRegion(10, 0, 20, 10); }, 100, 100, 175, 75, 25},
      {"handle", [] { return new TuiRegion(CreateRectRgn(0, 10, 10, 20)); }, 100, 100, 175, 75, 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TuiRegion> alone(c.Make());
    EXPECT_EQ(count(*alone), c.Alone);
    EXPECT_EQ(alone->IsEmpty(), c.Alone == 0);
    const std::pair<TuiRegionOperation, int> ops[] = {
        {roSet, c.Set}, {roAdd, c.Add}, {roSubtract, c.Subtract}, {roIntersect, c.Intersect}};
    for (const auto& [op, expected] : ops) {
      std::unique_ptr<TuiRegion> r(c.Make());
      // The right-hand region is passed over and not freed here. Each non-empty case overlaps the
      // square in 5 x 5 = 25 points, so adding gives 100 + 100 - 25 = 175 and subtracting gives
      // 100 - 25 = 75.
      r->CombineWith(new TuiRegion(5, 5, 15, 15), op);
      EXPECT_EQ(count(*r), expected) << op;
    }
  }
  HRGN given = CreateRectRgn(0, 0, 3, 3);
  auto* region = new TuiRegion(given);
  EXPECT_EQ(region->Handle(), given);
  delete region;
  EXPECT_EQ(GetObjectType(given), 0u);
}

TEST(UiCanvas, TwoColourFrameTakesInclusiveCorners) {
  TSurface s(10, 10);
  TRect inner;
  // The corner (6, 6) belongs to the frame, so its edge has 5 + 5 + 3 + 3 = 16 pixels. The first
  // colour takes the whole left column and top row, 5 + 5 - 1 = 9; the second gets the remaining
  // 7.
  DrawTwoColorFrame(s.Canvas.get(), TRect{2, 2, 6, 6}, clRed, inner, clBlue);
  EXPECT_TRUE(inner.left == 3 && inner.top == 3 && inner.right == 5 && inner.bottom == 5);
  EXPECT_EQ(s.At(2, 6), clRed);
  EXPECT_EQ(s.At(6, 2), clRed);
  EXPECT_EQ(s.At(6, 6), clBlue);
  EXPECT_EQ(s.At(3, 6), clBlue);
  EXPECT_EQ(s.Count(clRed), 9);
  EXPECT_EQ(s.Count(clBlue), 7);
  // A rectangle whose right side lies left of its left side has width 4 - 10 = -6, which is
  // reported as 0.
  EXPECT_EQ(ClampedRectWidth(TRect{10, 0, 4, 0}), 0);
  EXPECT_EQ(ClampedRectHeight(TRect{0, 2, 0, 9}), 7);
}

TEST(UiCanvas, LightColoursFollowTheSystemColours) {
  // Face C0C0C0 (classic), highlight 000080, window FFFFFF.
  const COLORREF face = ColorToRGB(clBtnFace), high = ColorToRGB(clHighlight), win = ColorToRGB(clWindow);
  // Repeats the blend for one channel: each share is rounded by MulDiv before the sum is clamped.
  // With the colours above, red is -4 + 0 + 184 = 180 and blue is -4 + 38 + 184 = 218.
  auto expect = [&](int f, int h, int w, int shift) {
    auto c = [&](COLORREF v) { return static_cast<int>((v >> shift) & 0xFF); };
    return std::clamp(MulDiv(c(face), f, 100) + MulDiv(c(high), h, 100) + MulDiv(c(win), w, 100), 0, 255);
  };
  const TColor hot = CalcLightColor(-2, 30, 72);
  EXPECT_EQ(GetRValue(hot), expect(-2, 30, 72, 0));
  EXPECT_EQ(GetGValue(hot), expect(-2, 30, 72, 8));
  EXPECT_EQ(GetBValue(hot), expect(-2, 30, 72, 16));
  EXPECT_TRUE(IsSpecialCharsetText(134, ""));
  EXPECT_FALSE(IsSpecialCharsetText(134, "a"));
  EXPECT_FALSE(IsSpecialCharsetText(DEFAULT_CHARSET, "\xC0"));
}

// The small helpers painters lean on: a window origin moves what is drawn, the font height of a
// 20-pixel test face is its 20 pixels, a rectangle shrinks by per-side widths, and a focus
// rectangle inverts dots along its edge only, so drawing it twice takes it away.
TEST(UiCanvas, OriginFontHeightShrinkAndFocusRect) {
  TSurface s(20, 20);
  // Logical (5, 5) now falls on device (0, 0), so the fill from 5 to 10 lands on the pixels 0 to
  // 4.
  s.Canvas->SetWindowOrigin(TPoint{5, 5});
  EXPECT_EQ(s.Canvas->WindowOrigin().x, 5);
  EXPECT_EQ(s.Canvas->GetDeviceOrigin().y, -5);
  s.Canvas->FillRect(TRect{5, 5, 10, 10}, clRed);
  s.Canvas->SetWindowOrigin(TPoint{0, 0});  // the pixels are read through the same device context
  EXPECT_EQ(s.Count(clRed), 25);
  EXPECT_EQ(s.At(0, 0), clRed);
  EXPECT_EQ(s.At(4, 4), clRed);
  EXPECT_EQ(s.At(5, 5), clWhite);

  TFont big;
  big.SetName(kGdiTestFaceName);
  big.SetHeight(-20);
  // Measuring leaves the measured font selected in the canvas, so a caller that wants its own font
  // back must set it again.
  EXPECT_EQ(s.Canvas->FontHeight(&big), 20);
  EXPECT_EQ(s.Canvas->Font()->GetHeight(), -20);

  TRect r{10, 10, 50, 40};
  ShrinkRectByWidths(r, TRect{1, 2, 3, 4});
  const TRect shrunk{11, 12, 47, 36};
  EXPECT_TRUE(EqualRect(&r, &shrunk));

  TSurface f(12, 12);
  f.Canvas->Brush()->SetColor(clRed);
  f.Canvas->DrawFocusRect(TRect{2, 2, 10, 10});
  // The call leaves a white brush and a black font colour behind, replacing the red brush set
  // before it.
  EXPECT_EQ(f.Canvas->Brush()->GetColor(), TColor(0xFFFFFF));
  EXPECT_EQ(f.Canvas->Font()->GetColor(), clBlack);
  const int dots = 144 - f.Count(clWhite);
  EXPECT_GT(dots, 0);
  EXPECT_LE(dots, 28);  // the 28 pixels of the 8 x 8 rectangle's edge
  for (int y = 3; y < 9; ++y)
    for (int x = 3; x < 9; ++x) EXPECT_EQ(f.At(x, y), clWhite) << x << "," << y;
  f.Canvas->DrawFocusRect(TRect{2, 2, 10, 10});
  EXPECT_EQ(f.Count(clWhite), 144);
}

}  // namespace
