/*
 * Splits a bar chart series into an abstract base, which holds the settings and the drawing
 * sequence, and a vertical series, which supplies the shapes and their geometry. For each point
 * DrawPoint has CalcBarBounds set CurrentBarRect, then reaches DrawBar through DrawBarBlended,
 * with an earlier extra pass for some shadows. CurrentBarRect and CurrentBarColor carry the bar
 * between these steps, so they describe only the bar being drawn. Hit testing works from the point
 * index instead and does not read them. The base owns its gradient, shadow and tick-line pen.
 */
#pragma once
// Vertical bars, one per point: side by side with other bar series, stacked, stacked to 100 % or
// within the series; in thirteen shapes, flat or in 3-D, with shadow, gradient, bevel and ticks.
#include <functional>
#include <memory>

#include "chart/series/ChartSeries.h"
#include "chart/canvas/PlotGradient.h"
#include "chart/canvas/PlotShadow.h"

class TBarSeriesGradient : public TCustomPlotGradient {
  DECLARE_METACLASS(TBarSeriesGradient, TCustomPlotGradient)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TBarSeriesGradient(TNotifyEvent ChangeEvent = nullptr);
  void Assign(TPersistent* Source) override;
  bool GetRelative() const { return FRelative; }
  void SetRelative(bool Value);

 private:
  // When false, the gradient of a bar ends in the bar's own colour. When true, the end colour lies
  // between the start colour and the bar's colour, according to where the value lies between the
  // base and the largest value.
  bool FRelative = false;
};

enum TBarStyle {
  bsRectangle, bsPyramid, bsInvPyramid, bsCilinder, bsEllipse, bsArrow, bsRectGradient, bsCone, bsBevel,
  bsSlantCube, bsDiamond, bsInvArrow, bsInvCone
};
// The strings stand in the same order as the enumerators, so a new shape has to be added at the
// same place in both lists.
DECLARE_ENUM_NAMES(TBarStyle, "bsRectangle", "bsPyramid", "bsInvPyramid", "bsCilinder", "bsEllipse", "bsArrow",
                   "bsRectGradient", "bsCone", "bsBevel", "bsSlantCube", "bsDiamond", "bsInvArrow", "bsInvCone")
enum TMultiBar { mbNone, mbSide, mbStacked, mbStacked100, mbSideAll, mbSelfStack };
DECLARE_ENUM_NAMES(TMultiBar, "mbNone", "mbSide", "mbStacked", "mbStacked100", "mbSideAll", "mbSelfStack")

class TCustomBarSeries;
using TGetBarStyleEvent = std::function<void(TCustomBarSeries* Sender, int ValueIndex, TBarStyle& TheBarStyle)>;

class TCustomBarSeries : public TChartSeries {
  DECLARE_METACLASS(TCustomBarSeries, TChartSeries)
 public:
  explicit TCustomBarSeries(TComponent* AOwner);
  ~TCustomBarSeries() override;
  void Assign(TPersistent* Source) override;
  AnsiString EditorClassName() override { return "TBarSeriesEditor"; }
  void AttachToChart(TCustomAxisPanel* Value) override;
  void BeforeChartDraw() override;
  void CalcVisibleRange() override;
  void CalcZOrder() override;
  void CalcDepthPositions() override;
  void ListSubStyles(const TSubStyleCallback& Callback) override;
  void DrawLegendSymbol(int ValueIndex, const TRect& Rect) override;
  void DrawPoint(int ValueIndex) override;
  void PrepareLegendBrush(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) override;
  void SelectSubStyle(TChartSeries* Series, int Index) override;
  int PointAtPixel(int X, int Y) override;
  void AddRandomSamples(int Count, bool OnlyMandatory) override;
  void ApplyGalleryLook(bool IsEnabled) override;
  int DefaultSampleCount() override;

  // New virtual slots, in order.
  virtual int MarksExtent() { return 0; }
  // Answers false here, so a derived series has no clickable bars by this test until it overrides
  // the method.
  virtual bool PointInBar(int Index, TPoint Point) { return false; }
  virtual bool CanStack() { return true; }
  // Must leave the bar of Index in CurrentBarRect, because DrawPoint reads and shifts that
  // rectangle straight after the call.
  virtual void CalcBarBounds(int Index) = 0;
  // DrawBarBlended passes the smaller pixel as StartPos and the larger as EndPos, whichever way
  // the bar runs. CurrentBarRect itself keeps its own order, so its top may exceed its bottom.
  virtual void DrawBar(int Index, int StartPos, int EndPos) = 0;
  virtual double PointOrigin(int Index, bool SumAll);
  // Dynamic.
  virtual void DrawTickLine(int Pos, TBarStyle Style) {}

  void SyncBarSettings(bool Store);
  void ApplyBarPen(int Index);
  void ApplyBarPenBrush(TColor Colour, int Index);
  void CalcBarSize();
  int SideMarginSize();
  // The same kind of bars: one's class is the other's or derives from it.
  bool SameBarClass(TChartSeries* Series) const;
  TBarStyle BarStyleOf(int Index);
  int ApplyBarOffset(int Position);
  // The pixel where the bar of Index starts (DefaultPos when it does not start at an origin).
  int BarOriginPos(int Index, int DefaultPos);
  double BarMaxY();
  double BarMinY();
  // Room for the marks over the bars.
  int MarksMargin();
  void DrawBarBlended(int Index, TPlotTransparency Transparency);
  void DrawBarRectangle(TColor Colour, int Left, int Top, int Right, int Bottom);
  void SetBarGradientColors(int Index);
  void DrawGradientBar(int Index, const TRect& R);
  void DrawBarBevel();
  void DrawTickLines(int StartPos, int EndPos, TBarStyle Style);
  int GetConeApexPercent() const { return FConeApexPercent; }
  TPlotTransparency GetSeriesTransparency() const { return FSeriesTransparency; }

  bool GetAutoBarSize() const { return FAutoBarSize; }
  void SetAutoBarSize(bool Value) { SetBooleanProperty(FAutoBarSize, Value); }
  bool GetAutoMarkPosition() const { return FAutoMarkPosition; }
  void SetAutoMarkPosition(bool Value) { SetBooleanProperty(FAutoMarkPosition, Value); }
  TBarStyle GetBarStyle() const { return FBarStyle; }
  void SetBarStyle(TBarStyle Value);
  int GetBarWidthPercent() const { return FBarWidthPercent; }
  void SetBarWidthPercent(int Value) { SetIntegerProperty(FBarWidthPercent, Value); }
  int GetBevelSize() const { return FBevelSize; }
  void SetBevelSize(int Value) { SetIntegerProperty(FBevelSize, Value); }
  bool GetDark3D() const { return FDark3D; }
  void SetDark3D(bool Value) { SetBooleanProperty(FDark3D, Value); }
  int GetDarkPen() const { return FDarkPen; }
  void SetDarkPen(int Value) { SetIntegerProperty(FDarkPen, Value); }
  int GetDepthPercent() const { return FDepthPercent; }
  void SetDepthPercent(int Value) { SetIntegerProperty(FDepthPercent, Value); }
  TBarSeriesGradient* Gradient() const { return FGradient.get(); }
  // Copies the settings into the gradient the series already owns; the caller keeps its object,
  // and pointers from Gradient() stay valid. SetShadow and SetTickLines work the same way.
  void SetGradient(TBarSeriesGradient* Value) { FGradient->Assign(Value); }
  TMultiBar GetMultiBar() const { return FMultiBar; }
  void SetMultiBar(TMultiBar Value);
  int GetOffsetPercent() const { return FOffsetPercent; }
  void SetOffsetPercent(int Value) { SetIntegerProperty(FOffsetPercent, Value); }
  TPlotShadow* Shadow() const { return FShadow.get(); }
  void SetShadow(TPlotShadow* Value) { FShadow->Assign(Value); }
  bool GetSideMargins() const { return FSideMargins; }
  void SetSideMargins(bool Value);
  int GetStackGroup() const { return FStackGroup; }
  void SetStackGroup(int Value) { SetIntegerProperty(FStackGroup, Value); }
  TChartHiddenPen* TickLines() const { return FTickLines.get(); }
  void SetTickLines(TChartHiddenPen* Value) { FTickLines->Assign(Value); }
  bool GetUseYOrigin() const { return FUseYOrigin; }
  void SetUseYOrigin(bool Value) { SetBooleanProperty(FUseYOrigin, Value); }
  double GetYOrigin() const { return FYOrigin; }
  void SetYOrigin(double Value) { SetDoubleProperty(FYOrigin, Value); }
  int GetCustomBarWidth() const { return FCustomBarWidth; }
  void SetCustomBarWidth(int Value) { SetIntegerProperty(FCustomBarWidth, Value); }

  // Fields, in order.
 protected:
  bool FAutoBarSize = false;
  bool FAutoMarkPosition = true;
  TBarStyle FBarStyle = bsRectangle;
  int FBarWidthPercent = 70;
  int FBevelSize = 1;
  // Reaches the canvas only for the two cone shapes in 3-D; their flat form is a plain triangle
  // that ignores it.
  int FConeApexPercent = 0;
  bool FDark3D = true;
  // 0 leaves the outline in its normal colour. A positive value derives the outline from the
  // point's colour, and the amount handed to DarkenColor shrinks as this value grows.
  int FDarkPen = 0;
  int FDepthPercent = 100;
  std::unique_ptr<TBarSeriesGradient> FGradient;
  TMultiBar FMultiBar = mbSide;
  int FOffsetPercent = 0;
  std::unique_ptr<TPlotShadow> FShadow;
  bool FSideMargins = true;
  int FStackGroup = 0;
  std::unique_ptr<TChartHiddenPen> FTickLines;
  // 0 draws straight to the canvas; above 0 the bar is drawn between BeginBlending and
  // EndBlending.
  TPlotTransparency FSeriesTransparency = 0;
  // Also picks the base of a relative gradient: FYOrigin when true, the smallest value of the
  // series when false.
  bool FUseYOrigin = true;
  double FYOrigin = 0;

 public:
  // The style comes by reference, so a handler can replace it for a single bar. An empty
  // std::function throws when called, so test it first.
  TGetBarStyleEvent OnGetBarStyle;
  // Holds the shifted bounds while a shadow is being drawn; DrawPoint puts the real ones back
  // before the bar itself.
  TRect CurrentBarRect;
  // BarSize is the bar's width in pixels: hit testing adds it to the left edge, and marks move
  // right by half of it.
  int NumBars = 0, MaxBarPoints = 0, OrderPos = 0, PreviousCount = 0, BarSize = 0;

 protected:
  int FCustomBarWidth = 0;

 public:
  // Takes the shadow's colour during the shadow pass, so DrawBar must paint with this field and
  // not ask for the point's colour. clNone makes DrawPoint skip the bar.
  TColor CurrentBarColor = clDefault;

 protected:
  // While a bar draws its shadow the pen takes the shadow colour (clNone otherwise).
  TColor FPenColorOverride = clNone;
};

class TBarSeries : public TCustomBarSeries {
  DECLARE_METACLASS(TBarSeries, TCustomBarSeries)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TBarSeries(TComponent* AOwner);
  void GetHorizMargins(int& Left, int& Right) override;
  void GetVertMargins(int& Top, int& Bottom) override;
  void GetPointScreenXY(int Index, int& X, int& Y) override;
  bool SharesZOrder() override;
  double GetMaxX() override;
  double GetMaxY() override;
  double GetMinX() override;
  double GetMinY() override;
  int ScreenX(int Index) override;
  int ScreenY(int Index) override;
  bool SeriesInListOrder(int Index) override;
  int MarksExtent() override;
  bool PointInBar(int Index, TPoint Point) override;
  void CalcBarBounds(int Index) override;
  void DrawBar(int Index, int StartPos, int EndPos) override;
  void DrawTickLine(int Pos, TBarStyle Style) override;
  void DrawMark(int ValueIndex, const AnsiString& Text, TSeriesMarkPosition& Position) override;
};
