#pragma once
// The complete chart panel (TCustomChart) and the control forms hold (TChart): four walls, four
// titles, the legend, the room depth and walls take, the order of titles, legend, walls and the
// axes beside them, the back colour, free colours for new series, and the palette index.
#include <functional>
#include <memory>
#include <vector>

#include "chart/chart/AxisPanel.h"
#include "chart/legend/ChartLegend.h"

class TStrings;
class TStringList;
class TPlotBlend;
class TChartTitle;

class TCustomChartWall : public TPlotCustomShape {
  DECLARE_METACLASS(TCustomChartWall, TPlotCustomShape)
 public:
  explicit TCustomChartWall(TCustomPlotPanel* Chart);
  void Assign(TPersistent* Source) override;

  bool ShadeSides();
  bool WallHasGradient();
  // Colour and the default it is stored against.
  void SetColorAndDefault(TColor Value);

  bool GetAutoHide() const { return FAutoHide; }
  void SetAutoHide(bool Value);
  bool GetDark3D() const { return FDark3D; }
  void SetDark3D(bool Value);
  int GetEndPosition() const { return FEndPosition; }
  void SetEndPosition(int Value);
  int GetSize() const { return FSize; }
  void SetSize(int Value);
  int GetStartPosition() const { return FStartPosition; }
  void SetStartPosition(int Value);
  TColor DefaultColor = clDefault;
  // The right wall starts hidden: its form keeps Visible against that.
  bool DefaultVisible = true;

 protected:
  bool IsColorStored() const { return FColor != DefaultColor; }
  bool IsVisibleStored() const { return FVisible != DefaultVisible; }

 protected:
  bool FAutoHide = false;
  bool FDark3D = true;
  int FEndPosition = 100;
  int FSize = 0;
  int FStartPosition = 0;
};

class TChartWall : public TCustomChartWall {
  DECLARE_METACLASS(TChartWall, TCustomChartWall)
  DECLARE_PUBLISHED_TABLE
 public:
  using TCustomChartWall::TCustomChartWall;
};

class TChartBackWall : public TChartWall {
  DECLARE_METACLASS(TChartBackWall, TChartWall)
 public:
  explicit TChartBackWall(TCustomPlotPanel* Chart);
};
class TChartLeftWall : public TChartWall {
  DECLARE_METACLASS(TChartLeftWall, TChartWall)
 public:
  explicit TChartLeftWall(TCustomPlotPanel* Chart);
};
class TChartBottomWall : public TChartWall {
  DECLARE_METACLASS(TChartBottomWall, TChartWall)
 public:
  explicit TChartBottomWall(TCustomPlotPanel* Chart);
};
class TChartRightWall : public TChartWall {
  DECLARE_METACLASS(TChartRightWall, TChartWall)
 public:
  explicit TChartRightWall(TCustomPlotPanel* Chart);
};

class TChartWalls : public TPersistent {
  DECLARE_METACLASS(TChartWalls, TPersistent)
 public:
  explicit TChartWalls(TCustomPlotPanel* Chart);
  ~TChartWalls() override;
  void Assign(TPersistent* Source) override;
  std::unique_ptr<TChartBackWall> Back;
  std::unique_ptr<TChartBottomWall> Bottom;
  std::unique_ptr<TChartLeftWall> Left;
  std::unique_ptr<TChartRightWall> Right;
  TCustomPlotPanel* Chart;
};

class TChartTitle : public TPlotCustomShapePosition {
  DECLARE_METACLASS(TChartTitle, TPlotCustomShapePosition)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TChartTitle(TCustomPlotPanel* Chart);
  ~TChartTitle() override;
  void Assign(TPersistent* Source) override;
  bool TitleClicked(int X, int Y);

  bool GetAdjustFrame() const { return FAdjustFrame; }
  void SetAdjustFrame(bool Value);
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TStrings* Text() const { return FText.get(); }
  void SetText(TStrings* Value);
  int GetVertMargin() const { return FVertMargin; }
  void SetVertMargin(int Value);

 protected:
  bool FAdjustFrame = true;
  TAlignment FAlignment = taCenter;
  std::unique_ptr<TStrings> FText;
  int FVertMargin = 5;

 public:
  bool IsHeader = true;
};

class TChartFootTitle : public TChartTitle {
  DECLARE_METACLASS(TChartFootTitle, TChartTitle)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TChartFootTitle(TCustomPlotPanel* Chart);
};

// One axis' saved scales.
struct TAxisSavedScales {
  bool Auto = true, AutoMin = true, AutoMax = true;
  double Min = 0, Max = 0;
};
using TAllAxisSavedScales = std::vector<TAxisSavedScales>;

class TCustomChart;
using TChartClick = std::function<void(TCustomChart* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TChartClickAxis = std::function<void(TCustomChart* Sender, TChartAxis* Axis, TMouseButton Button,
                                           TShiftState Shift, int X, int Y)>;
using TChartClickSeries = std::function<void(TCustomChart* Sender, TChartSeries* Series, int ValueIndex,
                                             TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TChartClickTitle = std::function<void(TCustomChart* Sender, TChartTitle* ATitle, TMouseButton Button,
                                            TShiftState Shift, int X, int Y)>;
using TChartAllowScrollEvent = std::function<void(TChartAxis* Sender, double& AMin, double& AMax, bool& AllowScroll)>;
using TOnGetLegendPos = std::function<void(TCustomChart* Sender, int Index, int& X, int& Y, int& XColor)>;
using TOnGetLegendRect = std::function<void(TCustomChart* Sender, TRect& Rect)>;
using TOnGetLegendText =
    std::function<void(TCustomAxisPanel* Sender, TLegendStyle LegendStyle, int Index, AnsiString& LegendText)>;

// What a point of the chart hits.
enum TChartPartKind {
  pkNone, pkLegend, pkAxis, pkSeries, pkTitle, pkFoot, pkChartRect, pkSeriesMark, pkSubTitle, pkSubFoot, pkAxisTitle
};
struct TChartClickedPart {
  TChartPartKind Part = pkNone;
  int ValueIndex = -1;  // legend item or point
  TChartSeries* Series = nullptr;
  TChartAxis* Axis = nullptr;
};

// The wheel scrolls the vertical axes when panning allows it.
extern bool WheelScrolls;
// Keys that must be held for panning.
extern TShiftState PanKeys;
// An animated zoom step goes this part of the remaining way.
extern double ZoomStepDivisor;

class TCustomChart : public TCustomAxisPanel {
  DECLARE_METACLASS(TCustomChart, TCustomAxisPanel)
 public:
  explicit TCustomChart(TComponent* AOwner);
  ~TCustomChart() override;
  void Assign(TPersistent* Source) override;

  TColor PanelBackColor() override;
  void CalcDepthArea() override;
  int WallSizeOfAxis(TChartAxis* Axis) override;
  void DrawTextElements(bool BeforeSeries) override;
  void DrawLegendBox(const TRect& Rect) override;
  void DrawWalls() override;
  AnsiString LegendValueText(TChartSeries* Series, int ValueIndex) override;
  bool SeriesColorAvailable(TColor Colour, bool CheckBackground, TCustomChartSeries* Series) override;

  void UndoZoom() override;

  // Mouse: what a point hits, zooming to the dragged rectangle, scrolling the vertical axes.
  TChartClickedPart FindClickedPart(TPoint P, bool OnlyClickable);
  void ZoomToRectangle();
  // The four standard axes to the values at the zoom rectangle's corners (animated when asked).
  void ZoomValues();
  void ScrollVertical(bool Down);

  void ApplyBackColor(TColor Colour);
  int GetColorPaletteIndex() const { return FColorPaletteIndex; }
  void SetColorPaletteIndex(int Index);
  void GetLegendText(TCustomChartLegend* Legend, int Index, AnsiString& Text);
  void StoreAxisScales();
  void RecallAxisScales();
  // Saves the axes' scales for UndoZoom unless a zoom or pan since the last undo already did.
  void SaveScalesForUndo();
  bool AnySeriesUsesAxes();
  bool WallVisible3D(TCustomChartWall* Wall);
  void SetWallPenBrush(TCustomChartWall* Wall);
  void DrawTitle(TChartTitle* Title);
  void DrawBackWall();
  void DrawLeftWall();
  void DrawRightWall();
  void DrawBottomWall();
  // The wall's top and bottom from its start and end positions.
  void WallVerticalRange(TCustomChartWall* Wall, int& Top, int& Bottom);
  // The right side of the 3-D box faces the viewer; the left side is turned away.
  bool RightSideVisible();
  bool LeftSideVisible();

  void SetFoot(TChartTitle* Value) { FFoot->Assign(Value); }
  void SetSubFoot(TChartTitle* Value) { FSubFoot->Assign(Value); }
  void SetSubTitle(TChartTitle* Value) { FSubTitle->Assign(Value); }
  void SetTitle(TChartTitle* Value) { FTitle->Assign(Value); }
  void SetLegend(TChartLegend* Value) { FLegend->Assign(Value); }
  void SetBackWall(TChartBackWall* Value) { BackWall()->Assign(Value); }
  void SetBottomWall(TChartBottomWall* Value) { BottomWall()->Assign(Value); }
  void SetLeftWall(TChartLeftWall* Value) { LeftWall()->Assign(Value); }
  void SetRightWall(TChartRightWall* Value) { RightWall()->Assign(Value); }
  void SetFrame(TChartPen* Value) { Frame()->Assign(Value); }

  TChartTitle* Foot() const { return FFoot.get(); }
  TChartLegend* Legend() const { return FLegend.get(); }
  TChartTitle* SubFoot() const { return FSubFoot.get(); }
  TChartTitle* SubTitle() const { return FSubTitle.get(); }
  TChartTitle* Title() const { return FTitle.get(); }
  TChartWalls* Walls() const { return FWalls.get(); }
  TChartBackWall* BackWall() const { return FWalls->Back.get(); }
  TChartBottomWall* BottomWall() const { return FWalls->Bottom.get(); }
  TChartLeftWall* LeftWall() const { return FWalls->Left.get(); }
  TChartRightWall* RightWall() const { return FWalls->Right.get(); }
  TChartPen* Frame() const { return BackWall()->Pen(); }

  // Fields, in order.
 protected:
  // Applying a palette records its index without going through the setter.
  friend void ApplyColorPalette(TStringList* Palettes, TCustomAxisPanel* Chart, int Index);
  int FColorPaletteIndex = 0;
  std::unique_ptr<TChartFootTitle> FFoot;
  std::unique_ptr<TChartLegend> FLegend;

 public:
  TAllAxisSavedScales SavedScales;
  TMouseButton ScrollMouseButton = mbRight;

 protected:
  std::unique_ptr<TChartFootTitle> FSubFoot;
  std::unique_ptr<TChartTitle> FSubTitle;
  std::unique_ptr<TChartTitle> FTitle;
  std::unique_ptr<TChartWalls> FWalls;

 public:
  TChartAllowScrollEvent OnAllowScroll;
  TChartClickAxis OnClickAxis;
  TChartClick OnClickBackground, OnClickLegend;
  TChartClickSeries OnClickSeries;
  TChartClickTitle OnClickTitle;
  TOnGetLegendPos OnGetLegendPos;
  TOnGetLegendRect OnGetLegendRect;
  TOnGetLegendText OnGetLegendText;
  bool ScalesRestorable = true;

 protected:
  void DefineProperties(TFiler* Filer) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

 private:
  void BeginZoomOrPan(TMouseButton Button, TShiftState Shift, int X, int Y);
  void BackgroundClicked(TMouseButton Button, TShiftState Shift, int X, int Y, bool& Handled);
  bool PanAxes(bool Horizontal, int New, int Old);
  void ScrollAxisByPixels(TChartAxis* Axis, int Old, int New);

  // A side of the box at X is turned away from the viewer.
  bool SideHidden(int X);
  void DrawSideWall(TCustomChartWall* Wall, int X, int PlaneZ1, int BoxLeft, int BoxRight, int BoxZ1);
  TPlotBlend* BeginWallBlend(TCustomChartWall* Wall, int X, int Top, int Bottom);
  void EndWallBlend(TCustomChartWall* Wall, TPlotBlend* Blend);
};

// The control forms hold; it only publishes.
class TChart : public TCustomChart {
  DECLARE_METACLASS(TChart, TCustomChart)
  DECLARE_PUBLISHED_TABLE
 public:
  using TCustomChart::TCustomChart;
};
