/*
 * Joins an axis' published settings to the state computed from them. The setters store a changed
 * setting and ask the chart to repaint, while drawing and pixel mapping work from the computed
 * range and pixel span; the inline PixelToValue shows how those fields fit together. The axis owns
 * its pens, title, label items and series list, and passes the label and grid-centring settings on
 * to the objects that hold them. Standard axes are made without a collection, whereas extra axes
 * are items of TChartCustomAxes. The depth axis replaces the automatic label style and the
 * inversion.
 */
#pragma once
// A chart axis: its range (automatic from the series or given), the mapping between values and
// pixels, label increments, and the look of its line, ticks, grid, labels and title.
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "chart/axes/ChartLists.h"
#include "chart/panel/PlotShape.h"
#include "platform/rtl/Collection.h"

class TCustomAxisPanel;
class TChartSeries;
class TChartAxis;

DECLARE_EXCEPTION(AxisException, Exception)

enum TAxisLabelStyle { talAuto, talNone, talValue, talMark, talText };
// The texts stand in the order of the enumerators, so a new enumerator needs its name at the same
// place.
DECLARE_ENUM_NAMES(TAxisLabelStyle, "talAuto", "talNone", "talValue", "talMark", "talText")
enum TAxisLabelAlign { alDefault, alOpposite };
DECLARE_ENUM_NAMES(TAxisLabelAlign, "alDefault", "alOpposite")
enum TPenLineMode { lmLine, lmCylinder, lmRectangle };
DECLARE_ENUM_NAMES(TPenLineMode, "lmLine", "lmCylinder", "lmRectangle")

using TAxisTicks = std::vector<int>;
using TAxisDrawLabelEvent =
    std::function<void(TChartAxis* Sender, int& X, int& Y, int& Z, AnsiString& Text, bool& DrawLabel)>;

// The axis line.
class TChartAxisPen : public TChartPen {
  DECLARE_METACLASS(TChartAxisPen, TChartPen)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TChartAxisPen(TNotifyEvent ChangeEvent = nullptr);
  void Assign(TPersistent* Source) override;
  TPenLineMode GetLineMode() const { return FLineMode; }
  void SetLineMode(TPenLineMode Value);

 private:
  TPenLineMode FLineMode = lmLine;
};

class TAxisGridPen : public TDottedGrayPen {
  DECLARE_METACLASS(TAxisGridPen, TDottedGrayPen)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TAxisGridPen(TNotifyEvent ChangeEvent = nullptr);
  void Assign(TPersistent* Source) override;
  bool GetCentered() const { return FCentered; }
  void SetCentered(bool Value);
  int GetDrawEvery() const { return FDrawEvery; }
  void SetDrawEvery(int Value);
  double GetZPosition() const { return FZPosition; }
  void SetZPosition(double Value);
  // IsZPositionStored compares with this instead of a fixed 0. A grid that starts elsewhere needs
  // both this and FZPosition set, or its untouched position counts as changed.
  double DefaultZPosition = 0;

 private:
  bool IsZPositionStored() const { return FZPosition != DefaultZPosition; }
  bool FCentered = false;
  int FDrawEvery = 1;
  double FZPosition = 0;
};

class TChartAxisTitle : public TPlotCustomShape {
  DECLARE_METACLASS(TChartAxisTitle, TPlotCustomShape)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TChartAxisTitle(TCustomPlotPanel* Panel);
  void Assign(TPersistent* Source) override;
  int GetAngle() const { return FAngle; }
  void SetAngle(int Value);
  const AnsiString& GetCaption() const { return FCaption; }
  void SetCaption(const AnsiString& Value);
  bool TitleClicked(int X, int Y);
  // The reference for IsAngleStored: with this and FAngle both at 90, the angle counts as
  // unchanged, while an angle of 0 then counts as changed.
  int DefaultAngle = 0;

 private:
  bool IsAngleStored() const { return FAngle != DefaultAngle; }
  int FAngle = 0;
  AnsiString FCaption;
};

class TAxisItem : public TPlotCustomShape {
  DECLARE_METACLASS(TAxisItem, TPlotCustomShape)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TAxisItem(TCustomPlotPanel* Panel);
  const AnsiString& GetText() const { return FText; }
  void SetText(const AnsiString& Value);
  double GetValue() const { return FValue; }
  void SetValue(double Value);

 private:
  AnsiString FText;
  double FValue = 0;
};

// The axis' labels: their common look and, once one is added, the fixed items.
class TAxisItems : public TList {
  DECLARE_METACLASS(TAxisItems, TList)
 public:
  explicit TAxisItems(TChartAxis* Axis);
  ~TAxisItems() override;
  void Clear() override;
  TAxisItem* AddItem(double Value);
  TAxisItem* AddItem(double Value, const AnsiString& Text);
  // The cast is unchecked, so nothing but TAxisItem objects may be put in this list, even though
  // TList itself would accept other pointers.
  TAxisItem* operator[](int Index) const { return static_cast<TAxisItem*>(Items(Index)); }
  // The list keeps ownership; the pointer is good for as long as the list lives.
  TPlotShape* LabelShape() const { return FLabelShape.get(); }
  // The label look and the items of Source (values and texts).
  void CopyItems(TAxisItems* Source);
  bool AutoItems = true;

 private:
  // A plain pointer back, not owned: the axis owns this list through ItemsList, so owning it here
  // would form a circle.
  TChartAxis* FAxis;
  std::unique_ptr<TPlotShape> FLabelShape;
};

// The settings are public fields beside their setters. Writing a field directly skips the setter's
// comparison, checks and repaint, which suits loading or computing but not a change that has to
// show at once.
class TChartAxis : public TCollectionItem {
  DECLARE_METACLASS(TChartAxis, TCollectionItem)
  DECLARE_PUBLISHED_TABLE
 public:
  // The chart is the collection's owner; the six standard axes stay out of the collection.
  explicit TChartAxis(TCollection* Collection);
  ~TChartAxis() override;
  void Assign(TPersistent* Source) override;

  // New virtual slots, in order.
  virtual TAxisLabelStyle AutoLabelStyle();
  virtual void SetInverted(bool Value);
  virtual AnsiString ValueText(double Value);

  void UpdateRange();
  void SetRange(double A, double B);
  void ShiftRange(double Offset, bool CheckLimits);
  void AdjustForMargins(int Left, int Top, int Right, int Bottom);
  void PlacePixels();
  void UpdatePixelSize();
  void UpdateScales();
  void RoundEnds();
  double LabelStep();
  double StepForCount(int MaxLabels);
  int XPixelOf(double Value);
  int YPixelOf(double Value);
  int PixelOf(double Value);
  // The value at a pixel (the series' visible range uses it).
  double PixelToValue(int Pixel) const;
  bool ShowsDateTimes();
  void SetPositionFunctions();
  int AxisOffsetFromPercent(double Position, const TRect& Rect);
  int DefaultAxisPosition(const TRect& Rect);
  TAxisLabelStyle EffectiveLabelStyle();
  void DrawAxis(bool PlaceAxisLine);
  void ReserveRoom(TRect& Rect, bool Standard);
  int WidestLabel();
  int LabelsRoom();
  int SizeAcross(TPlotFont* Font, int Angle, int FixedSize, const AnsiString& Text);
  int DecorationSize();
  bool AxisClicked(int X, int Y);
  void DrawLabelText(int X, int Y, int Z, TPlotCustomShape* Shape, const AnsiString& Text, int Angle);
  // The grid at the ticks of the last draw (the chart draws it again over the series).
  void DrawGridOnly() { DrawGrid(Grid.get(), TickPixels, GetGridCentered()); }
  // Invalidates the chart.
  void Repaint();

  // Setters of the published settings: a changed value is stored and the chart repainted; those
  // with a check raise AxisException and keep the old value.
  void SetAutomatic(bool Value);
  void SetAutomaticMaximum(bool Value);
  void SetAutomaticMinimum(bool Value);
  void SetMinimum(double Value);
  void SetMaximum(double Value);
  void SetIncrement(double Value);
  void SetLabelsSeparation(int Value);
  void SetLogarithmicBase(double Value);
  void SetLogarithmic(bool Value);
  void SetHorizontal(bool Value);
  void SetLabelsAngle(int Value);
  void SetZPosition(double Value);
  // Passes through the virtual SetInverted, so a change made by way of the published setting also
  // reaches the override in TChartDepthAxis.
  void SetInvertedProp(bool Value) { SetInverted(Value); }
  void SetAxisValuesFormat(const AnsiString& Value) { SetString(AxisValuesFormat, Value); }
  void SetDateTimeFormat(const AnsiString& Value) { SetString(DateTimeFormat, Value); }
// The argument serves both as the end of the setter's name and as the field:
// AXIS_BOOL_SETTER(Visible) makes SetVisible, which calls SetBoolean(Visible, Value). The field
// must therefore bear exactly the setting's name. Settings that need a check or further work have
// a setter written out instead.
#define AXIS_BOOL_SETTER(Name) \
  void Set##Name(bool Value) { SetBoolean(Name, Value); }
#define AXIS_INT_SETTER(Name) \
  void Set##Name(int Value) { SetInteger(Name, Value); }
#define AXIS_DOUBLE_SETTER(Name) \
  void Set##Name(double Value) { SetDouble(Name, Value); }
  AXIS_BOOL_SETTER(ExactDateTime)
  AXIS_BOOL_SETTER(OtherSide)
  AXIS_BOOL_SETTER(LabelsAlternate)
  AXIS_BOOL_SETTER(LabelsExponent)
  AXIS_BOOL_SETTER(LabelsMultiLine)
  AXIS_BOOL_SETTER(LabelsOnAxis)
  AXIS_BOOL_SETTER(MaximumRound)
  AXIS_BOOL_SETTER(MinimumRound)
  AXIS_BOOL_SETTER(RoundFirstLabel)
  AXIS_BOOL_SETTER(TickOnLabelsOnly)
  AXIS_BOOL_SETTER(Visible)
  AXIS_INT_SETTER(LabelsSize)
  AXIS_INT_SETTER(MaximumOffset)
  AXIS_INT_SETTER(MinimumOffset)
  AXIS_INT_SETTER(MinorTickCount)
  AXIS_INT_SETTER(MinorTickLength)
  AXIS_INT_SETTER(TickInnerLength)
  AXIS_INT_SETTER(TickLength)
  AXIS_INT_SETTER(TitleSize)
  AXIS_DOUBLE_SETTER(StartPosition)
  AXIS_DOUBLE_SETTER(EndPosition)
  AXIS_DOUBLE_SETTER(PositionPercent)
#undef AXIS_BOOL_SETTER
#undef AXIS_INT_SETTER
#undef AXIS_DOUBLE_SETTER
  void SetLabelsAlign(TAxisLabelAlign Value) { SetEnum(LabelsAlign, Value); }
  void SetLabelStyle(TAxisLabelStyle Value) { SetEnum(LabelStyle, Value); }
  void SetPositionUnits(TPlotUnits Value) { SetEnum(PositionUnits, Value); }
  // Both ends at once, without the order checks (the chart restoring saved scales).
  void SetMinMax(double Min, double Max) {
    // Both ends are in place before the one repaint, so moving from 0 to 10 on to 20 to 30 does
    // not show a range with its ends crossed.
    Minimum = Min;
    Maximum = Max;
    Repaint();
  }
  // The labels format shape's Visible and Font.
  bool GetLabels() const { return ItemsList->LabelShape()->GetVisible(); }
  // The label shape holds the flag itself, so the axis has no second copy that could disagree with
  // it.
  void SetLabels(bool Value) { ItemsList->LabelShape()->SetVisible(Value); }
  TPlotFont* LabelsFont() const { return ItemsList->LabelShape()->Font(); }
  // Copies into the font the shape already has; Value stays the caller's, and pointers from
  // LabelsFont remain good.
  void SetLabelsFont(TPlotFont* Value) { LabelsFont()->Assign(Value); }
  bool GetGridCentered() const { return Grid->GetCentered(); }
  void SetGridCentered(bool Value) { Grid->SetCentered(Value); }

  // Published settings, in the class' order.
  bool Automatic = true;
  // Each takes effect for storing together with Automatic: an end counts as given by hand when
  // both Automatic and its own flag are false.
  bool AutomaticMaximum = true, AutomaticMinimum = true;
  std::unique_ptr<TChartAxisPen> Axis;
  AnsiString AxisValuesFormat = "#,##0.###";
  AnsiString DateTimeFormat;
  bool ExactDateTime = true;
  std::unique_ptr<TAxisGridPen> Grid;
  double Increment = 0;
  bool Inverted = false;
  bool Horizontal = false;
  bool OtherSide = false;
  TAxisLabelAlign LabelsAlign = alDefault;
  bool LabelsAlternate = false;
  int LabelsAngle = 0;
  bool LabelsExponent = false;
  bool LabelsMultiLine = false;
  bool LabelsOnAxis = true;
  int LabelsSeparation = 10;
  int LabelsSize = 0;
  TAxisLabelStyle LabelStyle = talAuto;
  bool Logarithmic = false;
  double LogarithmicBase = 10;
  // The ends as set by the user or by SetMinMax. Pixel mapping does not read them; it uses
  // RangeMin and RangeMax.
  double Maximum = 0, Minimum = 0;
  int MaximumOffset = 0, MinimumOffset = 0;
  bool MaximumRound = false, MinimumRound = false;
  std::unique_ptr<TChartHiddenPen> MinorGrid;
  int MinorTickCount = 3;
  int MinorTickLength = 2;
  std::unique_ptr<TDarkGrayPen> MinorTicks;
  double StartPosition = 0, EndPosition = 100;
  double PositionPercent = 0;
  TPlotUnits PositionUnits = muPercent;
  bool RoundFirstLabel = true;
  int TickInnerLength = 0;
  int TickLength = 4;
  std::unique_ptr<TDarkGrayPen> Ticks;
  std::unique_ptr<TDarkGrayPen> TicksInner;
  bool TickOnLabelsOnly = true;
  std::unique_ptr<TChartAxisTitle> Title;
  int TitleSize = 0;
  bool Visible = true;
  double ZPosition = 0;
  // The position, text and DrawLabel are passed by reference, so a handler can alter them for the
  // caller. Without a handler this is empty and must be tested before it is called.
  TAxisDrawLabelEvent OnDrawLabel;

  // Computed state.
  TCustomAxisPanel* ParentChart = nullptr;
  // PixelToValue adds a share of RangeSize to RangeMin or takes it from RangeMax, so RangeSize
  // must equal their difference, or the far end of the axis maps to a wrong value. The three have
  // to be updated together.
  double RangeMin = 0, RangeMax = 0, RangeSize = 0;
  bool ZeroRange = true;
  double PixelsPerUnit = 0;
  // Natural logarithms of the range ends and their difference, whatever LogarithmicBase is,
  // because PixelToValue turns them back with exp.
  double LnMin = 0, LnMax = 0, LnRange = 0, PixelsPerLn = 0;
  // PixelSize is the divisor in PixelToValue and must match the distance from StartPixel to
  // EndPixel. It may be 0 for an axis without room, which that method tests for.
  int StartPixel = 0, EndPixel = 0, PixelSize = 0, CenterPixel = 0;
  int AxisPixel = 0, LabelsPixel = 0, TitlePixel = 0;
  int ZPixel = 0;
  bool DateTimeAxis = false;
  bool DepthAxis = false;
  bool IsVisible = false;  // the computed visibility of the current draw
  // Collected through AddTick while the labels are drawn, and kept afterwards because DrawGridOnly
  // reads it again.
  TAxisTicks TickPixels;
  // Empty until assigned, and calling an empty std::function throws std::bad_function_call, so
  // SetPositionFunctions has to come before the first mapping.
  std::function<int(double)> HorizPosition, VertPosition, Position;
  // GetLabels, SetLabels and LabelsFont go straight through this pointer and its label shape, so
  // both must exist before any of them is called.
  std::unique_ptr<TAxisItems> ItemsList;
  // The series drawn against this axis.
  std::unique_ptr<TCustomSeriesList> SeriesList;

 private:
  // These take the field by reference, so one helper serves the settings of its type; SetEnum does
  // the same for enumerations.
  void SetBoolean(bool& Field, bool Value);
  void SetInteger(int& Field, int Value);
  void SetDouble(double& Field, double Value);
  void SetString(AnsiString& Field, const AnsiString& Value);
  template <typename E>
  void SetEnum(E& Field, E Value) {
    // Setting the present value again costs no repaint.
    if (Field == Value) return;
    Field = Value;
    Repaint();
  }
  // The standard axes have no collection, so having one marks an extra axis.
  bool IsCustomAxis() const { return Collection() != nullptr; }
  // Repeats the initial text of AxisValuesFormat. The two must change together, or an untouched
  // axis would count as changed; the same holds for the numbers in the tests below and their
  // fields.
  bool IsFormatStored() const { return AxisValuesFormat != "#,##0.###"; }
  bool IsLogBaseStored() const { return LogarithmicBase != 10; }
  // With either flag on, the maximum is not a hand-set value and is left out.
  bool IsMaximumStored() const { return !Automatic && !AutomaticMaximum; }
  bool IsMinimumStored() const { return !Automatic && !AutomaticMinimum; }
  bool IsStartStored() const { return StartPosition != 0; }
  bool IsEndStored() const { return EndPosition != 100; }
  bool IsPositionStored() const { return PositionPercent != 0; }
  bool IsVisibleStored() const { return !Visible; }
  // The default depends on the side: 100 for an axis on the other side, about 0 otherwise. The
  // margin of 0.011 treats a position of 0.01 as the default, while 0.02 counts as changed. A
  // depth axis leaves the setting out altogether.
  bool IsZPositionStored() const {
    if (DepthAxis) return false;
    return OtherSide ? ZPosition != 100 : ZPosition > 0.011;
  }
  // The extent of a value's label along the axis.
  int LabelExtent(double Value);
  // Label drawing (Part of DrawAxis).
  void AddTick(int P) { TickPixels.push_back(P); }
  void LabelCandidate(double V);
  void DrawValueLabels(double Increment, int DateStep);
  void DrawLogLabels();
  bool DrawEventLabels();
  void DrawSeriesLabels(bool Marks);
  void DrawDepthTitles();
  void DrawCustomItems();
  void DrawLabelAt(int P, const AnsiString& Text, TAxisItem* Item, double Value);
  void DrawExponent(int X, int Y, int Z, const AnsiString& Text, UINT Align);
  void DrawTitle();
  void DrawTicksAndGrid();
  std::vector<int> MinorTickPixels();
  void DrawGrid(TChartPen* Pen, const std::vector<int>& Pixels, bool Centered);
};

// Turns a pixel into a value by taking its share of the span. Pixels grow downwards, so a vertical
// axis starts at its maximum and subtracts, while a horizontal one starts at its minimum and adds.
// With a vertical axis from pixel 20 to 220 and a range of 0 to 50, pixel 70 is 50 pixels in, D is
// 12.5 and the value 37.5. Inverted, the distance is measured from pixel 220 instead: 150 pixels,
// D 37.5 and the value 12.5.
inline double TChartAxis::PixelToValue(int Pixel) const {
  const int FromStart = Inverted ? EndPixel - Pixel : Pixel - StartPixel;
  if (!Logarithmic) {
    // An axis without room has nothing to divide by and answers 0.
    if (PixelSize < 1) return 0;
    const double D = FromStart * RangeSize / PixelSize;
    return Horizontal ? RangeMin + D : RangeMax - D;
  }
  // The value at StartPixel is the minimum for a plain horizontal or an inverted vertical axis,
  // and the maximum for the other two cases.
  const double StartEnd = (Horizontal != Inverted) ? RangeMin : RangeMax;
  const double EndEnd = (Horizontal != Inverted) ? RangeMax : RangeMin;
  // The two ends are returned as they are, since exp of a logarithm may differ from the original
  // value in its last digits.
  if (Pixel == StartPixel) return StartEnd;
  if (Pixel == EndPixel) return EndEnd;
  // Without a span there is no share to take; this also keeps the division below from having a
  // zero divisor.
  if (LnRange == 0 || PixelSize == 0) return RangeMin;
  // Equal pixel distances are equal factors here. On a horizontal axis from 1 to 1000 over 300
  // pixels, pixel 100 gives a third of ln 1000, which is ln 10, so the value is 10.
  const double D = FromStart * LnRange / PixelSize;
  return Horizontal ? std::exp(LnMin + D) : std::exp(LnMax - D);
}

// Differs from a plain axis in its automatic label style and in what inverting does; value texts
// still come from TChartAxis.
class TChartDepthAxis : public TChartAxis {
  DECLARE_METACLASS(TChartDepthAxis, TChartAxis)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TChartDepthAxis(TCollection* Collection);
  TAxisLabelStyle AutoLabelStyle() override;
  void SetInverted(bool Value) override;
};

// The chart's extra axes (items TChartAxis), owned by the chart.
class TChartCustomAxes : public TOwnedCollection {
  DECLARE_METACLASS(TChartCustomAxes, TOwnedCollection)
 public:
  explicit TChartCustomAxes(TCustomAxisPanel* Chart);
  // The cast is unchecked and relies on the collection holding TChartAxis items.
  TChartAxis* Axis(int Index) const { return static_cast<TChartAxis*>(Items(Index)); }
  // Compares addresses, not settings. A standard axis is not in the collection and gives -1, so
  // test the result before using it as an index.
  int IndexOfAxis(TChartAxis* Axis) const {
    for (int i = 0; i < Count(); ++i)
      if (Items(i) == Axis) return i;
    return -1;
  }
};
