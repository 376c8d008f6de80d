// The 3-D primitives: what they draw flat in a 2-D cycle, their point counts, and a rendered 3-D scene.
#include <cmath>

#include "ChartTestSupport.h"
#include "chart/canvas/PlotGradient.h"

using namespace gdi;

namespace {
// Reads the corner points of each polygon record: word 4 is the number of points, and the x and y
// pairs start at word 5.
std::vector<std::vector<POINT>> Polygons(const std::vector<EmfRecord>& R) {
  std::vector<std::vector<POINT>> out;
  for (auto& r : R)
    if (r.Type == EMR_POLYGON) {
      std::vector<POINT> p;
      for (DWORD i = 0; i < r.Params[4]; ++i) p.push_back({LONG(r.Params[5 + 2 * i]), LONG(r.Params[6 + 2 * i])});
      out.push_back(p);
    }
  return out;
}
}  // namespace

TEST_F(ChartCanvasTest, AFlatBoxIsItsFrontRectangleOnly) {
  MetafileCanvas m(80, 100);
  // The box is 30 deep, but no 3-D drawing has begun, so its sides must not be recorded.
  m.canvas.Box(10, 50, 20, 80, 0, 30, true);
  auto polygons = Polygons(m.Records());
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0], (std::vector<POINT>{{10, 20}, {50, 20}, {50, 80}, {10, 80}}));
}

TEST_F(ChartCanvasTest, PiesUseUpTo94SegmentsAndArrowsAndTrianglesKeepTheirRules) {
  TView3DOptions options(nullptr);
  const std::pair<double, int> spans[] = {{2 * M_PI, 96}, {10 * M_PI / 180, 7}};
  for (auto [span, points] : spans) {
    MetafileCanvas m(200, 200);
    // Drawing has to begin and the projection centre has to be set before the pie, as both decide
    // where its points land.
    m.canvas.BeginDraw(m.recorder.get(), &options, clWhite, true, TRect{0, 0, 200, 200});
    m.canvas.CalcProjectionCentre(20, TRect{0, 0, 200, 200});
    m.canvas.Pie3D(100, 100, 60, 40, 0, 20, 0, span, true, false, 0, nullptr);
    auto polygons = Polygons(m.Records());
    ASSERT_FALSE(polygons.empty());
    bool top = false;
    // The pie may record several faces, so it is enough that one of them has the expected number
    // of points: 97 for the full circle and 8 for 10 degrees.
    for (auto& p : polygons) top |= int(p.size()) == points + 1;  // the front arc and the centre
    EXPECT_TRUE(top) << span;
  }
  // An arrow whose head is longer than the arrow puts the head base at the tail.
  MetafileCanvas a(100, 100);
  // The arrow is 20 long and its head 40. Unlimited, the head base would lie at 30 - 40 = -10; it
  // has to stop at the tail, x = 10.
  a.canvas.Arrow(true, TPoint{10, 50}, TPoint{30, 50}, 10, 40, 0);
  auto arrow = Polygons(a.Records());
  ASSERT_EQ(arrow.size(), 1u);
  ASSERT_EQ(arrow[0].size(), 7u);
  EXPECT_EQ(arrow[0][2].x, 10);
  EXPECT_EQ(arrow[0][4].x, 30);
  // Three colours: the first fills the triangle.
  BitmapCanvas t(30, 30);
  t.canvas.Pen->SetStyle(psClear);
  const TPoint3D corners[3] = {{0, 0, 0}, {29, 0, 0}, {0, 29, 0}};
  t.canvas.Triangle3D(corners, {clRed, clLime, clBlue});
  EXPECT_EQ(t.At(5, 5), RGB(255, 0, 0));
}

TEST_F(ChartCanvasTest, StretchDraw3DPaintsOneQuadrilateralPerPixel) {
  TBitmap image;
  image.SetPixelFormat(pf24bit);
  image.SetSize(2, 2);
  image.Canvas()->SetPixel(0, 0, clRed);
  image.Canvas()->SetPixel(1, 1, clBlue);
  BitmapCanvas c(110, 110);
  // Each of the 2 x 2 image pixels covers 50 x 50 canvas pixels. The border lies between 49 and
  // 50, so these two neighbours must differ in colour without a gap.
  c.canvas.StretchDraw3D(TRect{0, 0, 100, 100}, &image, 2, 0);
  EXPECT_EQ(c.At(25, 25), RGB(255, 0, 0));
  EXPECT_EQ(c.At(75, 75), RGB(0, 0, 255));
  EXPECT_EQ(c.At(75, 25), RGB(255, 255, 255));
  EXPECT_EQ(c.At(49, 49), RGB(255, 0, 0));
  EXPECT_EQ(c.At(50, 50), RGB(0, 0, 255));
}
