// The buffered draw cycle: the off-screen bitmap, its transfer, the clean-buffer repaint, and what
// counts as the canvas's buffer while a kept bitmap is not drawn into.
#include "ChartTestSupport.h"
#include "chart/canvas/PlotShadow.h"

using namespace gdi;

TEST_F(ChartCanvasTest, BufferedCycleDrawsIntoABitmapOneLargerAndCopiesItToTheTarget) {
  TBitmap window;
  window.SetPixelFormat(pf24bit);
  window.SetSize(60, 40);
  TPlotCanvas3D c;
  const TRect drawing = c.BeginDraw(window.Canvas(), nullptr, clWhite, false, TRect{10, 5, 40, 25});
  EXPECT_EQ(drawing, (TRect{0, 0, 30, 20}));
  ASSERT_TRUE(c.Bitmap);
  EXPECT_EQ(c.Bitmap->Width(), 31);
  EXPECT_EQ(c.Bitmap->Height(), 21);
  EXPECT_EQ(c.ReferenceCanvas, c.Bitmap->Canvas());
  EXPECT_EQ(c.DrawingBitmap(), c.Bitmap.get());
  c.Brush->SetColor(clRed);
  c.Pen->SetStyle(psClear);
  c.FillRect(TRect{0, 0, 31, 21});
  EXPECT_TRUE(c.Dirty);
  c.EndDraw(window.Canvas(), window.Canvas(), TRect{10, 5, 40, 25});
  EXPECT_FALSE(c.Dirty);
  EXPECT_EQ(c.ReferenceCanvas, window.Canvas());
  EXPECT_EQ(c.DrawingBitmap(), nullptr) << "kept, but no longer drawn into";
  // The buffer lands at the rectangle's top-left corner, its extra row and column included.
  EXPECT_EQ(ColorToRGB(window.Canvas()->Pixels(10, 5)), RGB(255, 0, 0));
  EXPECT_EQ(ColorToRGB(window.Canvas()->Pixels(40, 25)), RGB(255, 0, 0));
  EXPECT_EQ(ColorToRGB(window.Canvas()->Pixels(9, 5)), RGB(255, 255, 255));
  EXPECT_EQ(ColorToRGB(window.Canvas()->Pixels(41, 26)), RGB(255, 255, 255));
  // Unbuffered, the cycle draws on the given canvas and answers its rectangle.
  c.SetBufferedDisplay(false);
  EXPECT_EQ(c.BeginDraw(window.Canvas(), nullptr, clWhite, false, TRect{1, 2, 3, 4}), (TRect{1, 2, 3, 4}));
  EXPECT_EQ(c.ReferenceCanvas, window.Canvas());
}

TEST_F(ChartCanvasTest, ASecondPaintOfACleanBufferIsOneBitBltAndDrawsNothing) {
  TPlotCanvas3D c;
  TBitmap window;
  window.SetSize(20, 20);
  EXPECT_FALSE(c.RepaintFromBuffer()) << "dirty from creation";
  c.BeginDraw(window.Canvas(), nullptr, clWhite, false, TRect{0, 0, 20, 20});
  c.Brush->SetColor(clBlue);
  c.FillRect(TRect{0, 0, 21, 21});
  c.EndDraw(window.Canvas(), window.Canvas(), TRect{0, 0, 20, 20});
  // The repaint into a recording shows exactly what reaches the window: one block transfer.
  TMetafile m;
  m.SetWidth(20);
  m.SetHeight(20);
  {
    TMetafileCanvas rec(&m, nullptr);
    c.SetReferenceCanvas(&rec);
    EXPECT_TRUE(c.RepaintFromBuffer());
    c.SetReferenceCanvas(nullptr);
  }
  int drawing = 0;
  for (auto& r : EmfRecords(m))
    if (r.Type != EMR_HEADER && r.Type != EMR_EOF && r.Type != EMR_SELECTOBJECT && r.Type != EMR_CREATEPEN &&
        r.Type != EMR_CREATEBRUSHINDIRECT && r.Type != EMR_EXTCREATEFONTINDIRECTW && r.Type != EMR_SETROP2 &&
        r.Type != EMR_SETBKCOLOR && r.Type != EMR_SETBKMODE && r.Type != EMR_SETTEXTCOLOR &&
        r.Type != EMR_DELETEOBJECT)
    {
      ++drawing;
      EXPECT_EQ(r.Type, EMR_STRETCHDIBITS);
    }
  EXPECT_EQ(drawing, 1);
  c.Invalidate();
  EXPECT_FALSE(c.RepaintFromBuffer());
}

TEST_F(ChartCanvasTest, SwitchingBufferingOffKeepsOrFreesTheBitmap) {
  TBitmap window;
  window.SetSize(10, 10);
  for (bool keep : {true, false}) {
    TPlotCanvas3D c;
    c.KeepBitmap = keep;
    c.BeginDraw(window.Canvas(), nullptr, clWhite, false, TRect{0, 0, 10, 10});
    c.EndDraw(window.Canvas(), window.Canvas(), TRect{0, 0, 10, 10});
    c.SetBufferedDisplay(false);
    EXPECT_EQ(bool(c.Bitmap), keep);
    EXPECT_EQ(c.Dirty, !keep) << "without the bitmap the next paint redraws";
    c.SetBufferedDisplay(true);
    if (keep) {
      EXPECT_EQ(c.ReferenceCanvas, c.Bitmap->Canvas());
    }
  }
}

// An export draws unbuffered while the window's bitmap is kept: smoothing and blending must then
// work on what is drawn, not in the kept buffer.
TEST_F(ChartCanvasTest, AKeptBitmapThatIsNotDrawnIntoIsNoBufferForShadows) {
  TBitmap window, copy;
  window.SetSize(10, 10);
  copy.SetPixelFormat(pf24bit);
  copy.SetSize(40, 30);
  TPlotCanvas3D c;
  c.BeginDraw(window.Canvas(), nullptr, clWhite, false, TRect{0, 0, 10, 10});
  c.EndDraw(window.Canvas(), window.Canvas(), TRect{0, 0, 10, 10});
  TPlotShadow shadow;
  EXPECT_FALSE(shadow.CanSmooth(&c));
  c.KeepBitmap = true;
  c.SetBufferedDisplay(false);
  c.BeginDraw(copy.Canvas(), nullptr, clWhite, false, TRect{0, 0, 40, 30});
  ASSERT_TRUE(c.Bitmap);
  EXPECT_FALSE(shadow.CanSmooth(&c));
  // The shadow falls back to fading bands drawn on the copy itself.
  shadow.SetSize(3);
  shadow.SetColor(clBlack);
  c.Brush->SetColor(clWhite);
  shadow.Draw(&c, TRect{5, 5, 20, 15});
  EXPECT_EQ(ColorToRGB(copy.Canvas()->Pixels(10, 15)), RGB(0, 0, 0)) << "first band, in the shadow colour";
  EXPECT_NE(ColorToRGB(copy.Canvas()->Pixels(10, 17)), RGB(255, 255, 255)) << "the bands fade";
  c.SetBufferedDisplay(true);
  c.BeginDraw(window.Canvas(), nullptr, clWhite, false, TRect{0, 0, 10, 10});
  EXPECT_TRUE(shadow.CanSmooth(&c));
  c.Metafiling = true;
  EXPECT_FALSE(shadow.CanSmooth(&c));
}

TEST_F(ChartCanvasTest, MonochromeMarksTheBufferDirty) {
  TPlotCanvas3D c;
  c.Dirty = false;
  c.SetMonochrome(true);
  EXPECT_TRUE(c.Dirty);
  EXPECT_TRUE(c.GetMonochrome());
}
