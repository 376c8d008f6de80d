#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <set>

#include "RgbBuffer.h"
#include "TestHost.h"
#include "app/measure/Segmentation.h"
#include "platform/gdi/Gdi.h"

namespace {

// A picture with its kernel mask: Paint marks a pixel as kernel (mask set) coloured red, yellow
// or black as the split would have left it.
struct TScene {
  TRgbBuffer Image;
  TIEMask Mask;
  TScene(int w, int h) : Image(w, h) { Mask.AllocateBits(w, h, 1); }
  enum TColour { Black, Red, Yellow };
  void Paint(int x, int y, TColour c) {
    Mask.SetPixel(x, y, 1);
    Byte* p = Image.At(x, y);
    p[0] = 0;
    p[1] = c == Yellow ? 255 : 0;
    p[2] = c == Black ? 0 : 255;
  }
  void Rect(int x1, int y1, int x2, int y2, TColour c) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) Paint(x, y, c);
  }
  TKernels Measure(TTestHost* h = nullptr) {
    TTestHost own;
    auto bmp = MakeBitmap(Image);
    TKernels k;
    MeasureObjects(*bmp, Mask, k, h ? *h : own);
    return k;
  }
  // The trace that the segmentation would make from the first mask pixel.
  std::unique_ptr<TTrace> TraceFirst() {
    TKernelGrid grid(Image.Width, Image.Height);
    grid.FromMask(Mask);
    Integer x = 1, y = 1;
    if (!grid.FindStart(x, y)) return nullptr;
    auto t = std::make_unique<TTrace>(x, y, grid.Limits());
    grid.TraceContour(*t);
    return t;
  }
};

Int64 LargestExtent(const std::vector<std::pair<int, int>>& pixels) {
  Int64 best = 0;
  for (auto& a : pixels)
    for (auto& b : pixels) {
      const Int64 dx = std::abs(a.first - b.first) + 1, dy = std::abs(a.second - b.second) + 1;
      best = std::max(best, dx * dx + dy * dy);
    }
  return best;
}

}  // namespace

TEST(Segmentation, BarsOfNineAndTenPixels) {
  for (int len : {9, 10}) {
    TScene s(30, 8);
    s.Rect(5, 4, 5 + len - 1, 4, TScene::Red);
    auto t = s.TraceFirst();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->LengthSQR, len * len + 1);
    EXPECT_EQ(t->IsValid(), len == 10);
    EXPECT_EQ(t->Points.front(), t->Points.back());
    EXPECT_EQ(s.Measure().Count(), 0u);  // a bar one pixel high has no interior
  }
}

TEST(Segmentation, SmallShapesAreDroppedAndErased) {
  TScene s(20, 20);
  s.Rect(5, 5, 7, 7, TScene::Red);  // 3 x 3: (2 + 1)^2 * 2 = 18, r = 4
  s.Paint(15, 15, TScene::Red);     // one pixel
  auto t = s.TraceFirst();
  EXPECT_EQ(t->LengthSQR, 18);
  EXPECT_FALSE(t->IsValid());
  TKernelGrid grid(20, 20);
  grid.FromMask(s.Mask);
  grid.Reject(*t);
  for (int y = 5; y <= 7; ++y)
    for (int x = 5; x <= 7; ++x) EXPECT_EQ(grid(x, y), gcEmpty) << x << "," << y;
  EXPECT_EQ(s.Measure().Count(), 0u);
}

// A disc of diameter 30, red on the left and yellow on the right: one kernel; its extent is the
// largest over the disc's pixels; every disc pixel off the contour is counted once.
TEST(Segmentation, FilledDisc) {
  TScene s(60, 60);
  std::vector<std::pair<int, int>> disc;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x)
      if ((x - 29.5) * (x - 29.5) + (y - 29.5) * (y - 29.5) <= 15 * 15) {
        s.Paint(x, y, x < 33 ? TScene::Red : TScene::Yellow);
        disc.push_back({x, y});
      }
  TTestHost host;
  TKernels k = s.Measure(&host);
  ASSERT_EQ(k.Count(), 1u);
  EXPECT_EQ(k.Traces[0]->LengthSQR, LargestExtent(disc));
  EXPECT_EQ(std::lround(std::sqrt(double(k.Traces[0]->LengthSQR))) / 10, 3);
  std::set<std::pair<int, int>> contour;
  for (const TTracePoint& p : k.Traces[0]->Points) contour.insert({p.X, p.Y});
  Cardinal inner = 0, innerYellow = 0;
  for (auto& px : disc)
    if (!contour.count(px)) {
      ++inner;
      innerYellow += px.first >= 33;
    }
  EXPECT_GT(inner, 600u);
  EXPECT_EQ(k.Squares[0].Total, inner);
  EXPECT_EQ(k.Squares[0].Bright, innerYellow);
  EXPECT_EQ(host.ProgressLog, (std::vector<int>{int(15.0 / 60 * 100)}));
}

TEST(Segmentation, BorderContactIsDropped) {
  TScene left(40, 40);
  left.Rect(1, 10, 20, 25, TScene::Red);  // touches column 1
  EXPECT_EQ(left.Measure().Count(), 0u);
  TScene bottom(40, 40);
  bottom.Rect(10, 20, 30, 38, TScene::Red);  // touches the second-last row
  EXPECT_EQ(bottom.Measure().Count(), 0u);
  TScene inside(40, 40);
  inside.Rect(2, 2, 37, 37, TScene::Red);  // one cell off the band on every side
  EXPECT_EQ(inside.Measure().Count(), 1u);
}

// Kernels are found by their first pixel in scan order: the one that starts higher comes first
// even when it lies to the right. A kernel left black inside is traced but not recorded.
TEST(Segmentation, TwoKernelsInScanOrder) {
  TScene s(80, 40);
  s.Rect(5, 10, 25, 30, TScene::Red);
  s.Rect(40, 8, 60, 28, TScene::Yellow);
  s.Rect(65, 2, 77, 14, TScene::Black);
  TKernels k = s.Measure();
  ASSERT_EQ(k.Count(), 2u);
  EXPECT_EQ(k.Traces[0]->Points[0], (TTracePoint{40, 8}));
  EXPECT_EQ(k.Traces[1]->Points[0], (TTracePoint{5, 10}));
  EXPECT_EQ(k.Squares[0].Total, 19u * 19u);
  EXPECT_EQ(k.Squares[0].Bright, 19u * 19u);
  EXPECT_EQ(k.Squares[1].Total, 19u * 19u);
  EXPECT_EQ(k.Squares[1].Bright, 0u);
}

// A one-pixel spur out of the left side: the tracer walks out and back, so the spur's cells stand
// twice in the contour. The walk cuts the corner at the join, which leaves the join cell (10, 15)
// inside the polygon: the interior is 10 x 10 + 1 cells, and the run right of (9, 15), the join
// and the 10 interior cells of row 15, counts a second time.
TEST(Segmentation, SpurCountsItsJoinRowTwice) {
  TScene s(40, 40);
  s.Rect(10, 10, 21, 21, TScene::Red);
  s.Rect(5, 15, 9, 15, TScene::Red);
  TKernels k = s.Measure();
  ASSERT_EQ(k.Count(), 1u);
  const TPoints& pts = k.Traces[0]->Points;
  EXPECT_EQ(std::count(pts.begin(), pts.end(), TTracePoint{9, 15}), 2);
  EXPECT_EQ(std::count(pts.begin(), pts.end(), TTracePoint{10, 15}), 0);
  EXPECT_EQ(k.Squares[0].Total, 10u * 10u + 1u + 11u);
}

// Pictures too small for a kernel, and a mask that covers everything up to the edges: no kernel.
TEST(Segmentation, TinyPicturesAndFullMasksGiveNoKernels) {
  for (auto [w, h] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 3}, std::pair{40, 1}}) {
    TScene s(w, h);
    s.Rect(0, 0, w - 1, h - 1, TScene::Yellow);
    TTestHost host;
    EXPECT_EQ(s.Measure(&host).Count(), 0u) << w << "x" << h;
  }
  TScene full(30, 30);
  full.Rect(0, 0, 29, 29, TScene::Yellow);  // every cell inside the ring touches the border band
  EXPECT_EQ(full.Measure().Count(), 0u);
}

// The grid takes the mask a row at a time and fills accepted contours from the region's
// rectangles; both must give what the per-pixel mask read and hit test give. Random blobs, masks of
// both depths and widths off the byte boundary.
TEST(Segmentation, GridAgreesWithPerPixelMaskAndRegionTests) {
  std::mt19937 rng(7);
  for (int round = 0; round < 12; ++round) {
    const int w = 37 + round * 5, h = 29 + round * 3, bits = round % 3 == 2 ? 8 : 1;
    TIEMask mask;
    mask.AllocateBits(w + round % 2, h, bits);  // a mask wider than the grid reads as the grid
    std::uniform_int_distribution<int> cx(0, w - 1), cy(0, h - 1), rad(1, 9);
    for (int b = 0; b < 6; ++b) {
      const int x0 = cx(rng), y0 = cy(rng), r = rad(rng);
      for (int y = std::max(0, y0 - r); y <= std::min(h - 1, y0 + r); ++y)
        for (int x = std::max(0, x0 - r); x <= std::min(w - 1, x0 + r); ++x)
          if ((x - x0) * (x - x0) + 2 * (y - y0) * (y - y0) <= r * r) mask.SetPixel(x, y, 1);
    }
    TKernelGrid grid(w, h);
    grid.FromMask(mask);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool inner = x >= 1 && y >= 1 && x < w - 1 && y < h - 1;
        ASSERT_EQ(grid(x, y), inner && mask.GetPixel(x, y) ? gcMask : gcEmpty) << round << ": " << x << "," << y;
      }
    Integer x = 1, y = 1;
    while (grid.FindStart(x, y)) {
      TTrace t(x, y, grid.Limits());
      grid.TraceContour(t);
      std::vector<POINT> polygon;
      for (const TTracePoint& p : t.Points) polygon.push_back(POINT{p.X, p.Y});
      HRGN region = CreatePolygonRgn(polygon.data(), int(polygon.size()), WINDING);
      std::vector<Byte> before;
      for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) before.push_back(grid(xx, yy));
      grid.Accept(t);
      std::set<std::pair<int, int>> contour;
      for (const TTracePoint& p : t.Points) contour.insert({p.X, p.Y});
      for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) {
          Byte want = before[std::size_t(yy) * w + xx];
          if (contour.count({xx, yy}))
            want = gcContour;
          else if (region != nullptr && PtInRegion(region, xx, yy))
            want = gcInterior;
          ASSERT_EQ(grid(xx, yy), want) << round << ": " << xx << "," << yy;
        }
      if (region != nullptr) DeleteObject(region);
    }
  }
}
