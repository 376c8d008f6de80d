// The series pointer's shapes as the canvas records them, and its pen and brush.
#include <algorithm>

#include "ChartFormSupport.h"
#include "ChartTestSupport.h"
#include "chart/series/ChartSeries.h"
#include "chart/series/SeriesPointer.h"

using namespace gdi;

namespace {

std::vector<EmfRecord> Painted(TSeriesPointerStyle Style, TSeriesPointer& P) {
  MetafileCanvas M(40, 40);
  P.ApplyPenBrush(&M.canvas, clRed);
  P.PaintShape(&M.canvas, false, Style, clRed, 20, 20, 3, 2);
  return M.Records();
}

const EmfRecord* First(const std::vector<EmfRecord>& R, DWORD Type) {
  for (auto& r : R)
    if (r.Type == Type) return &r;
  return nullptr;
}

}  // namespace

TEST_F(ChartCanvasTest, PointerShapesFollowTheirBoxes) {
  TSeriesPointer P(nullptr);
  // Box: Left 17, Right 23, Top 18, Bottom 22.
  auto R = Painted(psRectangle, P);
  const EmfRecord* Rect = First(R, EMR_RECTANGLE);
  ASSERT_NE(Rect, nullptr);
  EXPECT_EQ(Rect->Params, (std::vector<DWORD>{17, 18, 24, 23})) << "right and bottom one further";
  R = Painted(psCircle, P);
  const EmfRecord* Ellipse = First(R, EMR_ELLIPSE);
  ASSERT_NE(Ellipse, nullptr);
  EXPECT_EQ(Ellipse->Params, (std::vector<DWORD>{17, 18, 23, 22}));
  EXPECT_EQ(CountRecords(Painted(psStar, P), EMR_LINETO), 4) << "a cross and a diagonal cross";
  EXPECT_EQ(CountRecords(Painted(psCross, P), EMR_LINETO), 2);
  EXPECT_EQ(CountRecords(Painted(psNothing, P), EMR_LINETO) + CountRecords(Painted(psNothing, P), EMR_RECTANGLE), 0);
  R = Painted(psSmallDot, P);
  const EmfRecord* Dot = First(R, EMR_SETPIXELV);
  ASSERT_NE(Dot, nullptr);
  EXPECT_EQ(Dot->Params[0], 20u);
  EXPECT_EQ(Dot->Params[1], 20u);
  EXPECT_EQ(Dot->Params[2], DWORD(clRed)) << "in the brush colour";
}

TEST_F(ChartCanvasTest, PointerPenAndBrushTakeThePointColourWhenTheirOwnIsDefault) {
  TSeriesPointer P(nullptr);
  BitmapCanvas B(10, 10);
  P.Brush()->SetColor(clDefault);
  P.Pen()->SetColor(clDefault);
  P.ApplyPenBrush(&B.canvas, clBlue);
  EXPECT_EQ(B.canvas.Brush->GetColor(), clBlue);
  EXPECT_EQ(B.canvas.Pen->GetColor(), clBlue);
  P.Pen()->SetVisible(false);
  P.Brush()->SetColor(clLime);
  P.ApplyPenBrush(&B.canvas, clBlue);
  EXPECT_EQ(B.canvas.Pen->GetStyle(), psClear) << "a hidden pen draws nothing";
  EXPECT_EQ(B.canvas.Brush->GetColor(), clLime);
}

// ApplyColors readies the chart's canvas, while the chart draws, for the pointer of a series on it:
// the pointer's own brush colour, a default pen taking that; a default brush is the series' colour.
TEST_F(BarChartTest, PointerColoursGoToTheChartsCanvas) {
  TBarSeries* S = Add({1, 2}, clGreen);
  TSeriesPointer P(S);
  P.Pen()->SetVisible(true);
  struct Case {
    TColor Brush, Pen, WantBrush, WantPen;
  };
  const Case Cases[] = {
      {clRed, clDefault, clRed, clRed},
      {clRed, clBlue, clRed, clBlue},
      {clDefault, clDefault, clGreen, clGreen},
      {clDefault, clNavy, clGreen, clNavy},
  };
  int drawn = 0;
  Chart->OnAfterDraw = [&](TObject*) {
    ++drawn;
    TCanvas3D* C = Chart->Canvas3D();
    for (const Case& c : Cases) {
      P.Brush()->SetColor(c.Brush);
      P.Pen()->SetColor(c.Pen);
      C->Brush->SetColor(clWhite);
      C->Pen->SetColor(clWhite);
      P.ApplyColors();
      EXPECT_EQ(C->Brush->GetColor(), c.WantBrush) << c.Brush << " " << c.Pen;
      EXPECT_EQ(C->Pen->GetColor(), c.WantPen) << c.Brush << " " << c.Pen;
    }
    P.Pen()->SetVisible(false);
    P.ApplyColors();
    EXPECT_EQ(C->Pen->GetStyle(), psClear);
  };
  Draw();
  EXPECT_EQ(drawn, 1);
  TSeriesPointer Alone(nullptr);
  Alone.ApplyColors();  // no chart to draw on: nothing to do
}

// Every filled pointer shape against the platform's own polygon, rectangle or ellipse of the points
// its style names (box X 30 +- 20, Y 30 +- 15); with a gradient the fill stays inside the shape and
// runs from the gradient's start colour to the point's colour.
TEST_F(ChartCanvasTest, PointerShapesAreThePlatformsShapesAndTheirGradientStaysInside) {
  const int X = 30, Y = 30, H = 20, V = 15, L = X - H, R = X + H, T = Y - V, B = Y + V;
  const std::pair<TSeriesPointerStyle, std::vector<POINT>> polygons[] = {
      {psTriangle, {{L, Y + V}, {R, Y + V}, {X, Y - V}}},
      {psDownTriangle, {{L, Y - V}, {R, Y - V}, {X, Y + V}}},
      {psDiamond, {{L, Y}, {X, T}, {R, Y}, {X, B}}},
      {psLeftTriangle, {{L, Y}, {R, T}, {R, B}}},
      {psRightTriangle, {{R, Y}, {L, T}, {L, B}}},
      {psHexagon, {{X, T}, {R, Y - V / 2}, {R, Y + V / 2}, {X, B}, {L, Y + V / 2}, {L, Y - V / 2}}},
      {psRectangle, {}},
      {psCircle, {}},
  };
  for (auto& [style, points] : polygons)
    for (bool gradient : {false, true}) {
      SCOPED_TRACE(std::to_string(int(style)) + (gradient ? " with a gradient" : ""));
      TSeriesPointer P(nullptr);
      P.Pen()->SetVisible(false);
      P.Gradient()->SetVisible(gradient);
      P.Gradient()->SetStartColor(clWhite);
      BitmapCanvas c(64, 64);
      P.ApplyPenBrush(&c.canvas, clRed);
      P.PaintShape(&c.canvas, false, style, clRed, X, Y, H, V);
      BitmapCanvas oracle(64, 64);
      HDC dc = oracle.bitmap.Canvas()->Handle();
      HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
      HGDIOBJ oldBrush = SelectObject(dc, CreateSolidBrush(RGB(255, 0, 0)));
      if (style == psRectangle) Rectangle(dc, L, T, R + 1, B + 1);
      else if (style == psCircle) Ellipse(dc, L, T, R, B);
      else Polygon(dc, points.data(), int(points.size()));
      DeleteObject(SelectObject(dc, oldBrush));
      SelectObject(dc, oldPen);
      if (!gradient) {
        EXPECT_GT(Ink(c.bitmap).right - Ink(c.bitmap).left, 2 * H - 2);
        EXPECT_EQ(Misplaced(c.bitmap, oracle.bitmap), 0);
        continue;
      }
      // Inside the shape (one pixel of its outline aside), from near white to red.
      int outside = 0, whitish = 0, reddish = 0;
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
          const COLORREF p = c.At(x, y);
          if (p == RGB(255, 255, 255)) continue;
          bool near = false;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
              near |= oracle.At(std::clamp(x + dx, 0, 63), std::clamp(y + dy, 0, 63)) != RGB(255, 255, 255);
          outside += !near;
          whitish += GetGValue(p) > 200;
          reddish += GetGValue(p) < 60;
        }
      EXPECT_EQ(outside, 0);
      EXPECT_GT(whitish, 5);
      EXPECT_GT(reddish, 5);
    }
}

// A hexagon's shadow is the hexagon moved by the shadow's offsets.
TEST_F(ChartCanvasTest, AHexagonPointerCastsAHexagonShadow) {
  TSeriesPointer P(nullptr);
  P.Pen()->SetVisible(false);
  P.Shadow()->SetVisible(true);
  P.Shadow()->SetSmooth(false);
  P.Shadow()->SetColor(clBlack);
  P.Shadow()->SetHorizSize(4);
  P.Shadow()->SetVertSize(4);
  BitmapCanvas c(64, 64);
  P.ApplyPenBrush(&c.canvas, clRed);
  P.PaintShape(&c.canvas, false, psHexagon, clRed, 30, 30, 20, 15);
  // The hexagon fills 10..49 by 16..44 (the platform leaves out the right and bottom edges and the
  // lone top vertex); its shadow reaches 4 further right and down.
  EXPECT_EQ(Ink(c.bitmap), (TRect{10, 16, 54, 49}));
  EXPECT_EQ(Ink(c.bitmap, RGB(0, 0, 0)).bottom, 49) << "the shadow below";
  EXPECT_EQ(Ink(c.bitmap, RGB(255, 0, 0)).bottom, 45) << "the hexagon above it";
  EXPECT_EQ(c.At(30, 30), RGB(255, 0, 0)) << "the hexagon over its shadow";
}
