// The series pointer's shapes as the canvas records them, and its pen and brush.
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
