/*
 * Holds the look of a point marker and draws it on a canvas. PaintShape takes style, colour, place
 * and size as arguments instead of reading the stored ones, so a caller can vary them point by
 * point. It does not set up the outline or fill: ApplyPenBrush or ApplyColors has to prepare the
 * canvas first. The gradient and shadow are owned here, while the series is a plain pointer that
 * may be null.
 */
#pragma once
// The shape drawn at a series point (and the pointer end of a mark's callout): rectangle, circle,
// triangles, crosses, star, diamond, dot or hexagon, flat or solid in 3-D, with shadow, gradient
// and transparency.
#include <memory>

#include "chart/panel/PlotShape.h"

class TChartSeries;
class TCanvas3D;

enum TSeriesPointerStyle {
  psRectangle, psCircle, psTriangle, psDownTriangle, psCross, psDiagCross, psStar, psDiamond, psSmallDot,
  psNothing, psLeftTriangle, psRightTriangle, psHexagon
};
DECLARE_ENUM_NAMES(TSeriesPointerStyle, "psRectangle", "psCircle", "psTriangle", "psDownTriangle", "psCross",
                   "psDiagCross", "psStar", "psDiamond", "psSmallDot", "psNothing", "psLeftTriangle",
                   "psRightTriangle", "psHexagon")

class TSeriesPointer : public TPlotCustomShapeBrushPen {
  DECLARE_METACLASS(TSeriesPointer, TPlotCustomShapeBrushPen)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TSeriesPointer(TChartSeries* Series);
  ~TSeriesPointer() override;
  void Assign(TPersistent* Source) override;

  // X and Y are the centre and H and V the half sizes: X 100 with H 4 spans 96 to 104. Colour
  // serves only as the end colour of the gradient.
  void PaintShape(TCanvas3D* Canvas, bool Is3D, TSeriesPointerStyle Style, TColor Colour, int X, int Y, int H,
                  int V);
  void ApplyPenBrush(TCanvas3D* Canvas, TColor Colour);
  void ApplyColors();
  // The series' depth positions (0 without a series).
  int StartZ() const;
  int MiddleZ() const;
  int EndZ() const;

  TChartSeries* Series() const { return FSeries; }
  bool GetDark3D() const { return FDark3D; }
  void SetDark3D(bool Value);
  bool GetDraw3D() const { return FDraw3D; }
  void SetDraw3D(bool Value);
  TPlotGradient* Gradient() const { return FGradient.get(); }
  void SetGradient(TPlotGradient* Value) { FGradient->Assign(Value); }
  int GetHorizSize() const { return FHorizSize; }
  void SetHorizSize(int Value);
  bool GetInflateMargins() const { return FInflateMargins; }
  void SetInflateMargins(bool Value);
  TPlotShadow* Shadow() const { return FShadow.get(); }
  void SetShadow(TPlotShadow* Value) { FShadow->Assign(Value); }
  TSeriesPointerStyle GetStyle() const { return FStyle; }
  void SetStyle(TSeriesPointerStyle Value);
  TPlotTransparency GetTransparency() const { return FTransparency; }
  void SetTransparency(TPlotTransparency Value);
  int GetVertSize() const { return FVertSize; }
  void SetVertSize(int Value);

  bool AllowChangeSize = true;
  // Off: PaintShape ends the gradient in the colour it is given. On: the gradient keeps its own
  // end colour.
  bool FullGradient = false;

 protected:
  void Invalidate();
  template <typename T>
  void Store(T& Field, T Value) {
    if (Field == Value) return;
    Field = Value;
    Invalidate();
  }

  TChartSeries* FSeries;
  bool FDark3D = true;
  bool FDraw3D = true;
  std::unique_ptr<TPlotGradient> FGradient;
  int FHorizSize = 4;
  bool FInflateMargins = true;
  std::unique_ptr<TPlotShadow> FShadow;
  TSeriesPointerStyle FStyle = psRectangle;
  TPlotTransparency FTransparency = 0;
  int FVertSize = 4;
};
