// Shapes the canvas draws itself: donuts, ellipses with their +1, dots of wide pens, zoomed text,
// pattern brushes from a picture.
#include <cmath>

#include "ChartTestSupport.h"
#include "chart/canvas/PlotPens.h"

using namespace gdi;

TEST_F(ChartCanvasTest, ADonutWithoutAHoleIsOnePathWithOneArc) {
  MetafileCanvas m(100, 100);
  m.canvas.Donut(50, 50, 40, 30, 0, M_PI / 2, 0);
  auto records = m.Records();
  EXPECT_EQ(CountRecords(records, EMR_ARCTO), 1);
  EXPECT_EQ(CountRecords(records, EMR_STROKEANDFILLPATH), 1);
  MetafileCanvas d(100, 100);
  // A hole of 50 adds the inner arc. A second metafile keeps its records apart from those of the
  // first donut.
  d.canvas.Donut(50, 50, 40, 30, 0, M_PI / 2, 50);
  records = d.Records();
  EXPECT_EQ(CountRecords(records, EMR_ARCTO), 2);
  // The inner arc runs clockwise and the direction is set back afterwards.
  std::vector<DWORD> directions;
  for (auto& r : records)
    if (r.Type == EMR_SETARCDIRECTION) directions.push_back(r.Params[0]);
  EXPECT_EQ(directions, (std::vector<DWORD>{AD_CLOCKWISE, AD_COUNTERCLOCKWISE}));
}

TEST_F(ChartCanvasTest, FlatEllipsesIncludeTheirRightAndBottomAndSpheresUseTheRoundedRadius) {
  MetafileCanvas m(100, 100);
  m.canvas.EllipseWithZ(10, 20, 30, 40, 7);
  m.canvas.Sphere(50, 50, 0, 9.5);  // rnd(9.5) = 10
  std::vector<std::vector<DWORD>> ellipses;
  for (auto& r : m.Records())
    if (r.Type == EMR_ELLIPSE) ellipses.push_back(r.Params);
  ASSERT_EQ(ellipses.size(), 2u);
  // The right and bottom are one more than the given 30 and 40. The sphere follows the same rule:
  // 50 - 10 = 40 and 50 + 10 + 1 = 61.
  EXPECT_EQ(ellipses[0], (std::vector<DWORD>{10, 20, 31, 41}));
  EXPECT_EQ(ellipses[1], (std::vector<DWORD>{40, 40, 61, 61}));
}

TEST_F(ChartCanvasTest, Pixels3DAreDotsOfTheWidePensColour) {
  BitmapCanvas c(20, 20);
  c.canvas.SetPixel3D(5, 5, 0, clRed);
  EXPECT_EQ(c.At(5, 5), RGB(255, 0, 0));
  c.canvas.Pen->SetWidth(4);
  c.canvas.Pen->SetColor(clBlue);
  // The pen is now 4 wide, so its blue is drawn and the clRed argument has no effect, unlike in
  // the first call.
  c.canvas.SetPixel3D(12, 12, 0, clRed);
  EXPECT_EQ(c.At(12, 12), RGB(0, 0, 255));
  EXPECT_EQ(c.At(11, 11), RGB(0, 0, 255)) << "a dot as wide as the pen";
  EXPECT_EQ(c.canvas.GetPixel3D(12, 12, 0), clBlue);
}

TEST_F(ChartCanvasTest, ProjectedTextIsZoomedWithTheView) {
  TView3DOptions options(nullptr);
  options.SetZoom(200);
  TBitmap b1, b2;
  for (TBitmap* b : {&b1, &b2}) {
    b->SetPixelFormat(pf24bit);
    b->SetSize(120, 60);
  }
  // Both canvases draw straight into their bitmaps, so the pixels can be read without an EndDraw.
  // The plain one gets no options and serves as the measure for the zoomed one.
  TPlotCanvas3D plain, zoomed;
  plain.SetBufferedDisplay(false);
  zoomed.SetBufferedDisplay(false);
  plain.BeginDraw(b1.Canvas(), nullptr, clWhite, false, TRect{0, 0, 120, 60});
  zoomed.BeginDraw(b2.Canvas(), &options, clWhite, true, TRect{0, 0, 120, 60});
  zoomed.CalcProjectionCentre(0, TRect{0, 0, 0, 0});
  options.SetOrthogonal(true);
  for (TPlotCanvas3D* c : {&plain, &zoomed}) c->ResetState();
  plain.TextOut3D(2, 2, 0, "Ab");
  zoomed.TextOut3D(1, 1, 0, "Ab");  // projected to (2, 2) at zoom 2
  // Distance between the first and last row with a pixel that is not white; top starts at 99,
  // below the last of the 60 rows, so the first such pixel replaces it.
  auto height = [](TBitmap& B) {
    int top = 99, bottom = -1;
    for (int y = 0; y < B.Height(); ++y)
      for (int x = 0; x < B.Width(); ++x)
        if (ColorToRGB(B.Canvas()->Pixels(x, y)) != RGB(255, 255, 255)) top = std::min(top, y), bottom = y;
    return bottom - top;
  };
  EXPECT_GT(height(b2), height(b1) * 3 / 2);
  EXPECT_EQ(zoomed.Font->GetSize(), 8) << "the canvas font itself is not changed";
}

TEST_F(ChartCanvasTest, ABrushImagePaintsItsPatternInTheGivenColours) {
  BitmapCanvas c(8, 8);
  TChartBrush brush;
  TBitmap* pattern = brush.Image()->Bitmap();
  pattern->SetPixelFormat(pf1bit);
  pattern->SetSize(8, 8);
  // A checkerboard changes colour at each step, so two neighbours differ wherever the pattern
  // starts.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pattern->Canvas()->SetPixel(x, y, (x + y) % 2 ? clWhite : clBlack);
  c.canvas.ApplyBrush(&brush, clRed, clBlue);
  c.canvas.Pen->SetStyle(psClear);
  // With the pen clear the last column and row are left out, so 9 is needed to fill all 8 by 8
  // pixels.
  c.canvas.Rectangle(0, 0, 9, 9);
  EXPECT_NE(c.At(0, 0), c.At(1, 0)) << "the pattern shows";
  for (int x = 0; x < 2; ++x) {
    const COLORREF p = c.At(x, 0);
    // Accepts either colour, because the test does not settle which of the two stands for the
    // black pixels of the pattern.
    EXPECT_TRUE(p == RGB(255, 0, 0) || p == RGB(0, 0, 255)) << std::hex << p;
  }
}
