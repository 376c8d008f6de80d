// Paths: figures recorded by the drawing calls, then filled, stroked or turned into regions.
#include <gtest/gtest.h>

#include "GdiTestUtil.h"

// Compares what paths produce with the same shapes drawn directly, or with pixels worked out by
// hand. The order is fixed: BeginPath turns drawing calls into recording, EndPath closes the
// recording, and then a call such as FillPath, StrokePath or PathToRegion consumes the result, so
// a second use needs a new recording. WidenPath differs in that it leaves a path behind to be
// filled. The path belongs to the DC's state, which is why SaveDC, RestoreDC and metafile playback
// are tested against it too. Several tests use coordinates in the billions to check that the
// visible part stays exact.
TEST(GdiPaths, FilledPathOfARectangleMatchesTheRectangleWithoutPen) {
  Canvas a(8, 8), b(8, 8);
  for (Canvas* c : {&a, &b}) SelectObject(c->dc, GetStockObject(BLACK_BRUSH));
  SelectObject(a.dc, GetStockObject(NULL_PEN));
  Rectangle(a.dc, 1, 2, 7, 6);
  ASSERT_TRUE(BeginPath(b.dc));
  Rectangle(b.dc, 1, 2, 7, 6);
  EXPECT_EQ(b.Count(RGB(0, 0, 0)), 0) << "recording draws nothing";
  ASSERT_TRUE(EndPath(b.dc));
  ASSERT_TRUE(FillPath(b.dc));
  EXPECT_EQ(a.Picture(), b.Picture());
  EXPECT_FALSE(FillPath(b.dc)) << "the path is used up";
}

// Both canvases keep their default pen, so the pictures agree only if the stroke follows the line
// rules as well, such as leaving out the last point (6, 6).
TEST(GdiPaths, StrokePathDrawsTheLinesAsTheyWereRecorded) {
  Canvas a(8, 8), b(8, 8);
  POINT pts[3] = {{1, 1}, {6, 1}, {6, 6}};
  Polyline(a.dc, pts, 3);
  BeginPath(b.dc);
  MoveToEx(b.dc, 1, 1, nullptr);
  LineTo(b.dc, 6, 1);
  LineTo(b.dc, 6, 6);
  EndPath(b.dc);
  StrokePath(b.dc);
  EXPECT_EQ(a.Picture(), b.Picture());
  // Closing the figure adds the closing line.
  b.Fill(RGB(255, 255, 255));
  BeginPath(b.dc);
  MoveToEx(b.dc, 1, 1, nullptr);
  LineTo(b.dc, 6, 1);
  LineTo(b.dc, 6, 6);
  CloseFigure(b.dc);
  EndPath(b.dc);
  StrokePath(b.dc);
  EXPECT_EQ(b.At(3, 3), RGB(0, 0, 0)) << "on the diagonal back to the start";
}

TEST(GdiPaths, PathToRegionAndSelectClipPath) {
  Canvas c(8, 8);
  // With the window origin at 1, device x is logical x minus 1. The path is recorded in logical
  // units, while the region and the canvas pixels are in device units.
  SetWindowOrgEx(c.dc, 1, 0, nullptr);
  BeginPath(c.dc);
  POINT tri[3] = {{1, 0}, {7, 0}, {1, 6}};  // device x 0..6
  Polygon(c.dc, tri, 3);
  EndPath(c.dc);
  HRGN r = PathToRegion(c.dc);
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(PtInRegion(r, 0, 0)) << "the region is in device units";
  EXPECT_FALSE(PtInRegion(r, 6, 0));
  // In device units the slanted side runs from (6, 0) to (0, 6), and a pixel is inside while x + y
  // is below 6: (5, 1) sums to 6 and is out, (4, 1) sums to 5 and is in.
  EXPECT_FALSE(PtInRegion(r, 5, 1));
  EXPECT_TRUE(PtInRegion(r, 4, 1));
  // PathToRegion used up the first path, so the triangle is recorded again for the clip.
  BeginPath(c.dc);
  Polygon(c.dc, tri, 3);
  EndPath(c.dc);
  EXPECT_TRUE(SelectClipPath(c.dc, RGN_COPY));
  // Logical 1 to 9 is device 0 to 8, the whole canvas, so whatever stays white was held back by
  // the clip.
  RECT all{1, 0, 9, 8};
  FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  int inside = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      inside += PtInRegion(r, x, y);
      EXPECT_EQ(c.At(x, y) == RGB(0, 0, 0), bool(PtInRegion(r, x, y))) << x << "," << y;
    }
  EXPECT_EQ(inside, 6 + 5 + 4 + 3 + 2 + 1);
  DeleteObject(r);
}

TEST(GdiPaths, StrokeAndFillPathPaintsEachPixelOnce) {
  Canvas c(8, 8);
  // Inverting shows double painting: a pixel touched by both the outline and the interior would
  // turn black and then white again, and the count would fall below 6 x 6 = 36.
  SetROP2(c.dc, R2_NOT);
  BeginPath(c.dc);
  Rectangle(c.dc, 1, 1, 7, 7);
  EndPath(c.dc);
  EXPECT_TRUE(StrokeAndFillPath(c.dc));
  EXPECT_EQ(c.Count(RGB(0, 0, 0)), 36) << "same as Rectangle(1, 1, 7, 7)";
  EXPECT_FALSE(StrokePath(c.dc));
  EXPECT_FALSE(EndPath(c.dc)) << "no open path";
}

TEST(GdiPaths, AHugeEllipseKeepsItsCurveWithABoundedNumberOfPoints) {
  // Its right edge passes through the canvas: over eight rows of a radius of a billion the curve is
  // a straight vertical line, which a coarse polygon (or a runaway point count) would not give.
  Canvas c(8, 8);
  SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  ASSERT_TRUE(BeginPath(c.dc));
  // Both radii are a billion and the centre lies on row 4, so across the canvas the edge bends by
  // about a hundred-millionth of a pixel. The right edge is 4, and without a pen the last column
  // is left out, so x 0 to 2 are filled.
  ASSERT_TRUE(Ellipse(c.dc, 4 - 2000000000, 4 - 1000000000, 4, 4 + 1000000000));
  ASSERT_TRUE(EndPath(c.dc));
  ASSERT_TRUE(FillPath(c.dc));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(c.At(x, y) == RGB(0, 0, 0), x < 3) << x << "," << y;
}

TEST(GdiPaths, ARoundRectPathFollowsTheShapeAndStaysBoundedWhenHuge) {
  // Filled through a path it covers what the shape itself covers, give or take its curve's pixels.
  Canvas a(24, 16), b(24, 16);
  for (Canvas* c : {&a, &b}) {
    SelectObject(c->dc, GetStockObject(BLACK_BRUSH));
    SelectObject(c->dc, GetStockObject(NULL_PEN));
  }
  RoundRect(a.dc, 2, 2, 23, 15, 10, 8);
  ASSERT_TRUE(BeginPath(b.dc));
  RoundRect(b.dc, 2, 2, 23, 15, 10, 8);
  ASSERT_TRUE(EndPath(b.dc));
  ASSERT_TRUE(FillPath(b.dc));
  int differ = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) differ += a.At(x, y) != b.At(x, y);
  // Eight differing pixels allow two for each corner; the straight sides have to agree.
  EXPECT_LE(differ, 8) << "only along the four corners\n" << a.Picture() << "\n" << b.Picture();
  EXPECT_EQ(b.At(12, 2), RGB(0, 0, 0));
  EXPECT_EQ(b.At(2, 8), RGB(0, 0, 0));
  EXPECT_EQ(b.At(2, 2), RGB(255, 255, 255)) << "a corner is cut";

  // A metafile's giant one: its straight left side passes through the canvas.
  Canvas c(8, 8);
  SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  ASSERT_TRUE(BeginPath(c.dc));
  // The corners are 500,000,000 high, so the left side is straight from y -1,500,000,000 to
  // 1,500,000,000 and the canvas sees nothing but the edge at x = 3.
  ASSERT_TRUE(RoundRect(c.dc, 3, -2000000000, 2000000000, 2000000000, 1000000000, 1000000000));
  ASSERT_TRUE(EndPath(c.dc));
  ASSERT_TRUE(FillPath(c.dc));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(c.At(x, y) == RGB(0, 0, 0), x >= 3) << x << "," << y;
}

TEST(GdiPaths, RestoringASavedStateBringsItsPathBack) {
  Canvas c(8, 8);
  SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  // A path begun after the save is gone with the restore: drawing paints again.
  const int level = SaveDC(c.dc);
  ASSERT_TRUE(BeginPath(c.dc));
  Rectangle(c.dc, 0, 0, 3, 3);
  ASSERT_TRUE(RestoreDC(c.dc, level));
  EXPECT_FALSE(EndPath(c.dc)) << "no path is open";
  Rectangle(c.dc, 0, 0, 3, 3);
  // Without a pen the right column and bottom row are left out, so the 3 x 3 rectangle paints 2 x
  // 2 pixels. Were the path still open, the call would be recorded and the count would be 0.
  EXPECT_EQ(c.Count(RGB(0, 0, 0)), 4);
  // A finished path saved with the state survives what is done to the path after the save.
  c.Fill(RGB(255, 255, 255));
  ASSERT_TRUE(BeginPath(c.dc));
  Rectangle(c.dc, 4, 4, 9, 9);
  ASSERT_TRUE(EndPath(c.dc));
  SaveDC(c.dc);
  ASSERT_TRUE(AbortPath(c.dc));
  // The -1 means the most recent save, which was made while the finished path still existed.
  ASSERT_TRUE(RestoreDC(c.dc, -1));
  ASSERT_TRUE(FillPath(c.dc));
  EXPECT_EQ(c.Count(RGB(0, 0, 0)), 16);
}

TEST(GdiPaths, AMetafileThatLeavesAPathOpenLeavesTheTargetDrawing) {
  // The frame is in hundredths of a millimetre, 2540 to the inch, so 8 pixels at 96 to the inch
  // come to 211.
  RECT frame{0, 0, 8 * 2540 / 96, 8 * 2540 / 96};
  HDC rec = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  Rectangle(rec, 0, 0, 8, 8);
  BeginPath(rec);
  Rectangle(rec, 1, 1, 5, 5);
  HENHMETAFILE mf = CloseEnhMetaFile(rec);
  ASSERT_NE(mf, nullptr);
  Canvas c(8, 8);
  RECT r{0, 0, 8, 8};
  PlayEnhMetaFile(c.dc, mf, &r);
  DeleteEnhMetaFile(mf);
  EXPECT_FALSE(EndPath(c.dc)) << "the played path ended with the play";
  // Wipes what the playback painted, so the count below comes from the new rectangle alone.
  c.Fill(RGB(255, 255, 255));
  SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  Rectangle(c.dc, 0, 0, 3, 3);
  EXPECT_EQ(c.Count(RGB(0, 0, 0)), 4);
}

TEST(GdiPaths, WideningALineAcrossTheWholeRangeKeepsWhatTheSurfaceShows) {
  Canvas c(8, 8);
  SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  // WidenPath takes its width from the pen selected when it is called, so a real pen has to
  // replace the null one first.
  SelectObject(c.dc, pen);
  ASSERT_TRUE(BeginPath(c.dc));
  MoveToEx(c.dc, -2000000000, 4, nullptr);
  LineTo(c.dc, 2000000000, 4);
  ASSERT_TRUE(EndPath(c.dc));
  ASSERT_TRUE(WidenPath(c.dc));
  // The path is now the outline of the widened line, and the brush fills it. Taking the pen out of
  // the DC also lets the DeleteObject below finish at once.
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  ASSERT_TRUE(FillPath(c.dc));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(c.At(x, y) == RGB(0, 0, 0), y == 4) << x << "," << y;
  DeleteObject(pen);
}
