// Every bar shape drawn in a small chart, flat, in the oblique 3-D view and in the rotated one: each
// bar's pixels stay where the bar is, take the share of the bar's rectangle the shape covers, point
// the way the shape points, and carry the gradient, bevel and shaded sides the style asks for.
// VLET_CHART_PNG=<dir> keeps a montage of the charts.
#include <climits>
#include <string>
#include <vector>

#include "ChartFormSupport.h"
#include "ChartTestSupport.h"
#include "Montage.h"
#include "chart/series/SeriesMarks.h"

namespace {

// Shades of the bars' red: red, darkened (less red) or brightened towards white (green = blue).
bool Reddish(COLORREF C) { return GetRValue(C) > GetGValue(C) && GetGValue(C) == GetBValue(C); }

class BarStylesTest : public BarChartTest {
 protected:
  void SetUp() override {
    BarChartTest::SetUp();
    Chart->Title()->SetVisible(false);
    Bars = Add({4, 9, 6});
    Bars->SetBarWidthPercent(60);
  }
  // The screen rectangle a bar may cover: its rectangle, in 3-D projected at its front and back.
  TRect Region(int Index) {
    Bars->CalcBarBounds(Index);
    TRect r = Bars->CurrentBarRect;
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    if (!Chart->GetView3D()) return r;
    TCanvas3D* c = Chart->Canvas3D();
    TRect out{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int z : {Bars->StartZ, Bars->EndZ})
      for (TPoint p :
           {TPoint{r.left, r.top}, TPoint{r.right, r.top}, TPoint{r.left, r.bottom}, TPoint{r.right, r.bottom}}) {
        const TPoint s = c->ProjectPoint(p.x, p.y, z);
        out = TRect{std::min<LONG>(out.left, s.x), std::min<LONG>(out.top, s.y), std::max<LONG>(out.right, s.x),
                    std::max<LONG>(out.bottom, s.y)};
      }
    return out;
  }
  TBarSeries* Bars = nullptr;
};


}  // namespace

TEST_F(BarStylesTest, EveryShapeStaysInItsBarAndLooksItsPart) {
  struct Style {
    TBarStyle Style;
    double MinShare, MaxShare;  // of the flat bar's rectangle
    int Tip;                    // -1 pointing up, 1 pointing down, 0 flat-topped
    bool Shaded3D;              // sides darkened in 3-D
    bool Plain3D = true;        // a face in the bar's own colour in 3-D (round solids darken every face)
  };
  const Style styles[] = {
      {bsRectangle, 0.9, 1.0, 0, true},        {bsPyramid, 0.4, 0.6, -1, true},     {bsInvPyramid, 0.4, 0.6, 1, true},
      {bsCilinder, 0.9, 1.0, 0, true, false},  {bsEllipse, 0.7, 0.85, 0, false},    {bsArrow, 0.35, 0.8, -1, false},
      {bsRectGradient, 0.9, 1.0, 0, true},     {bsCone, 0.4, 0.6, -1, true, false}, {bsBevel, 0.9, 1.0, 0, true},
      {bsSlantCube, 0.9, 1.0, 0, true, false}, {bsDiamond, 0.4, 0.6, 0, false},     {bsInvArrow, 0.35, 0.8, 1, false},
      {bsInvCone, 0.4, 0.6, 1, true, false},
  };
  enum View { Flat, Oblique, Rotated };
  Montage montage(13);
  for (View view : {Flat, Oblique, Rotated})
    for (const Style& s : styles) {
      SCOPED_TRACE("style " + std::to_string(int(s.Style)) + " view " + std::to_string(int(view)));
      Bars->SetBarStyle(s.Style);
      Chart->SetView3D(view != Flat);
      Chart->View3DOptions()->SetOrthogonal(view != Rotated);
      Chart->View3DOptions()->SetElevation(345);
      Chart->View3DOptions()->SetRotation(345);
      auto b = Draw(200, 160);
      montage.Add(*b);
      std::vector<TRect> regions;
      for (int i = 0; i < 3; ++i) regions.push_back(Region(i));
      int stray = 0, plain = 0, darker = 0, lighter = 0;
      std::vector<int> inside(3, 0);
      for (int y = 0; y < b->Height(); ++y)
        for (int x = 0; x < b->Width(); ++x) {
          const COLORREF c = At(*b, x, y);
          if (!Reddish(c)) continue;
          plain += c == RGB(255, 0, 0);
          darker += GetRValue(c) < 255;
          lighter += GetGValue(c) > 0;
          bool in = false;
          for (int i = 0; i < 3; ++i)
            if (x >= regions[size_t(i)].left - 1 && x <= regions[size_t(i)].right + 1 &&
                y >= regions[size_t(i)].top - 1 && y <= regions[size_t(i)].bottom + 1) {
              in = true;
              ++inside[size_t(i)];
            }
          stray += !in;
        }
      EXPECT_EQ(stray, 0) << "bar pixels outside every bar";
      for (int i = 0; i < 3; ++i) EXPECT_GT(inside[size_t(i)], 20) << "bar " << i;
      if (view == Flat) {
        // The tallest bar: its share of the rectangle and where its point is.
        const TRect r = regions[1];
        const double share = double(inside[1]) / ((r.right - r.left) * (r.bottom - r.top));
        EXPECT_GE(share, s.MinShare);
        EXPECT_LE(share, s.MaxShare);
        auto row = [&](int Y) {
          int n = 0;
          for (int x = r.left; x < r.right; ++x) n += Reddish(At(*b, x, Y));
          return n;
        };
        const int top = row(r.top + 1), bottom = row(r.bottom - 2), mid = row((r.top + r.bottom) / 2),
                  width = r.right - r.left;
        if (s.Tip < 0) {
          EXPECT_LT(top * 2, mid) << "narrow at the top";
          EXPECT_GE(bottom, mid);
        }
        if (s.Tip > 0) {
          EXPECT_LT(bottom * 2, mid) << "narrow at the bottom";
          EXPECT_GE(top, mid);
        }
        if (s.Tip == 0 && s.Style != bsDiamond && s.Style != bsEllipse) {
          EXPECT_GE(top, width - 3) << "full width at the top";
        }
      }
      if (s.Style == bsRectGradient) {
        // From the gradient's white start at the bottom to the bar's red at the top.
        const TRect r = regions[1];
        const int cx = (r.left + r.right) / 2;
        EXPECT_GT(GetGValue(At(*b, cx, r.bottom - 3)), GetGValue(At(*b, cx, r.top + 3)) + 100);
        EXPECT_GT(lighter, 100);
      } else if (s.Style == bsBevel && view != Rotated) {
        EXPECT_GT(lighter, 20) << "a bright upper and left edge";
      } else if (view == Flat) {
        EXPECT_EQ(lighter, 0);
      }
      if (view == Flat) {
        EXPECT_EQ(darker, s.Style == bsBevel ? darker : 0);
        if (s.Style == bsBevel) {
          EXPECT_GT(darker, 20) << "a dark lower and right edge";
        }
      } else if (s.Shaded3D) {
        EXPECT_GT(darker, 20) << "shaded sides";
      }
      if (s.Style != bsRectGradient && (view == Flat || s.Plain3D)) {
        EXPECT_GT(plain, 100) << "the bar's own colour";
      }
    }
  montage.Save("bar-styles");
}

// In 3-D a tick line crosses the bar's front and goes on along the side that faces the viewer.
TEST_F(BarStylesTest, TickLinesGoRoundTheVisibleSideIn3D) {
  Bars->TickLines()->SetVisible(true);
  Bars->TickLines()->SetColor(clBlue);
  Chart->SetView3D(true);
  auto b = Draw(200, 160);
  Bars->CalcBarBounds(1);
  const TRect r = Bars->CurrentBarRect;
  auto blueIn = [&](int X0, int X1) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = X0; x < X1; ++x) n += At(*b, x, y) == RGB(0, 0, 255);
    return n;
  };
  const int depth = Bars->EndZ - Bars->StartZ;
  EXPECT_GT(blueIn(r.left + 1, r.right - 1), 2 * (r.right - r.left - 2)) << "across the front, at two ticks or more";
  EXPECT_GT(blueIn(r.right, r.right + depth), 4) << "along the right side";
  EXPECT_EQ(blueIn(r.left - depth, r.left - 1), 0) << "not on the hidden left side";
}
