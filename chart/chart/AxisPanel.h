/*
 * Ties a chart's parts together: the panel holds its lists, pages and tools through unique_ptr,
 * and plain pointers lead to the six standard axes. TChartPage stores the paging settings but
 * relies on the panel for the page count, for storing with a repaint and for sending events, so it
 * works only with a living panel. Setters for simple flags store the value; setters for axes,
 * pages and collections copy content into the existing object. Several drawing and layout steps
 * are pure virtual, so a derived class must supply them before a panel can be created.
 */
#pragma once
// The chart panel that owns the series and the axes: the series list, the six standard axes and
// the custom ones, paging, the 3-D depth and Z order of the series, the colour palette, the fixed
// order one chart picture is drawn in, the automatic axis ranges, and series and paging events.
#include <functional>
#include <memory>
#include <vector>

#include "chart/axes/ChartAxis.h"
#include "chart/axes/ChartLists.h"
#include "chart/base/PlotPalette.h"
#include "chart/panel/PlotPanelExtended.h"

// Names are enough here, because series are used only through pointers; TChartPage needs the
// panel's name before that class is defined.
class TCustomChartSeries;
class TChartSeries;
class TCustomAxisPanel;

using TSeriesNotifyEvent = std::function<void(TCustomChartSeries* Sender)>;
using TAxisOnGetLabel =
    std::function<void(TChartAxis* Sender, TChartSeries* Series, int ValueIndex, AnsiString& LabelText)>;
using TAxisOnGetNextLabel =
    std::function<void(TChartAxis* Sender, int LabelIndex, double& LabelValue, bool& Stop)>;

// Paging settings.
class TChartPage : public TPersistent {
  DECLARE_METACLASS(TChartPage, TPersistent)
  DECLARE_PUBLISHED_TABLE
 public:
  // The panel creates its page object with itself as Chart; the pointer is not owned and is used
  // without a null check.
  explicit TChartPage(TCustomAxisPanel* Chart) : FChart(Chart) {}
  void Assign(TPersistent* Source) override;

  bool GetAutoScale() const { return FAutoScale; }
  void SetAutoScale(bool Value);
  int GetCurrent() const { return FCurrent; }
  void SetCurrent(int Value);
  int GetMaxPointsPerPage() const { return FMaxPointsPerPage; }
  void SetMaxPointsPerPage(int Value);
  bool GetScaleLastPage() const { return FScaleLastPage; }
  void SetScaleLastPage(bool Value);
  // Zero-based: page 3 with 10 points per page starts at 20. Without paging the size is 0, and so
  // is the result.
  int FirstValueIndex() const { return (FCurrent - 1) * FMaxPointsPerPage; }
  int Count();
  TCustomAxisPanel* Chart() const { return FChart; }

 private:
  // True while the form is being read, when points may be missing; SetCurrent and
  // SetMaxPointsPerPage then skip the page limit.
  bool Reading() const;
  bool FAutoScale = false;
  // Counts from 1, and SetCurrent raises lower values to 1 except while loading.
  int FCurrent = 1;
  // 0 turns paging off; the setter throws on negative values.
  int FMaxPointsPerPage = 0;
  bool FScaleLastPage = true;
  TCustomAxisPanel* FChart;
};

// The page or the page size changed.
class TChartChangePage : public TPlotEvent {
  DECLARE_METACLASS(TChartChangePage, TPlotEvent)
};

// The sender fills in both members; as created, the event names no series and has the kind tseAdd.
class TPlotSeriesEvent : public TPlotEvent {
  DECLARE_METACLASS(TPlotSeriesEvent, TPlotEvent)
 public:
  TCustomChartSeries* Series = nullptr;
  TChartSeriesEvent Event = tseAdd;
};

class TCustomAxisPanel : public TCustomPlotPanelExtended {
  DECLARE_METACLASS(TCustomAxisPanel, TCustomPlotPanelExtended)
 public:
  explicit TCustomAxisPanel(TComponent* AOwner);
  ~TCustomAxisPanel() override;
  void Assign(TPersistent* Source) override;
  void DrawContents(const TRect& Rect) override;

  // New virtual slots, in order.
  virtual void CalcDepthArea() = 0;
  // Keep the virtual methods in this order: inserting one normally shifts the slots after it, and
  // code built against the old order would call the wrong method.
  virtual int WallSizeOfAxis(TChartAxis* Axis) = 0;
  virtual void DoAfterDraw();
  virtual void DoBeforeDrawAxes();
  virtual void FireBeforeDrawChart();
  virtual void DoBeforeDrawSeries();
  virtual void DrawTextElements(bool BeforeSeries) = 0;
  virtual bool PlaneFacesViewer(int Z);
  virtual void DrawLegendBox(const TRect& Rect);
  virtual void DrawWalls() = 0;
  virtual void RefreshSeriesData(TChartSeries* Series);
  virtual AnsiString LegendValueText(TChartSeries* Series, int ValueIndex) { return AnsiString(); }
  virtual bool SeriesColorAvailable(TColor Colour, bool CheckBackground, TCustomChartSeries* Series) = 0;
  // Dynamic.
  virtual void ForgetDataSource(TChartSeries* Series, TComponent* Component);
  virtual bool AcceptsDataSource(TChartSeries* Series, TComponent* Component);
  // Virtual, so a derived chart can count differently; TChartPage uses the result to limit the
  // current page. It can be 0 when the active series are empty.
  virtual int PageCount();

  // Series list.
  void InternalAddSeries(TCustomChartSeries* Series);
  TCustomChartSeries* AddSeries(TCustomChartSeries* Series);
  void RemoveSeries(TCustomChartSeries* Series);
  void RemoveSeries(int Index);
  void FreeAllSeries(TClass SeriesClass = nullptr);
  int SeriesCount() const { return FSeriesList->Count(); }
  TChartSeries* SeriesAt(int Index) const;
  int ActiveSeriesCount() const;
  int GetMaxValuesCount() const;
  TChartSeries* FirstSeriesOnAxis(TChartAxis* Axis) const;
  TChartSeries* LargestSeriesOnAxis(TChartAxis* Axis) const;
  TChartSeries* LegendSeries(int Index, bool OnlyActive) const;
  AnsiString LegendSeriesTitle(int Index, bool OnlyActive) const;
  void BroadcastSeriesEvent(TCustomChartSeries* Series, TChartSeriesEvent Kind);
  void BroadcastToolStage(TChartToolStage Stage);
  bool CheckMouseSeries(int X, int Y);
  // Refuses circular data-source links.
  void CheckOtherSeries(TChartSeries* Dest, TChartSeries* Source);

  // Colours.
  // ChartPalette[Index mod its length], or the default palette without one.
  TColor PaletteColorOf(int Index) const {
    if (ChartPalette.empty()) return DefaultPaletteColor(Index);
    const int N = int(ChartPalette.size());
    // In C++ the remainder keeps the sign of Index, so the length is added before the second one:
    // with 5 colours, -1 gives -1, then 4, and 7 gives 2.
    return ChartPalette[size_t((Index % N + N) % N)];
  }
  TColor AvailableSeriesColor(bool CheckBackground, TCustomChartSeries* Series);

  // Text measures.
  int WidestLineWidth(const AnsiString& Text, int& Lines);
  int MaxLabelWidth();
  int MaxMarksWidth();

  // Axis ranges from the series.
  double AxisExtreme(TChartAxis* Axis, bool IsMin, bool IsX);
  double MaxXOfAxis(TChartAxis* Axis) { return AxisExtreme(Axis, false, true); }
  double MaxYOfAxis(TChartAxis* Axis) { return AxisExtreme(Axis, false, false); }
  double MinXOfAxis(TChartAxis* Axis) { return AxisExtreme(Axis, true, true); }
  double MinYOfAxis(TChartAxis* Axis) { return AxisExtreme(Axis, true, false); }

  void CalcRotationInverted();
  void CalcZOrders();
  void CalcDepthSizes();
  void CalcAxesRect();
  void SetAxesPositions();
  void ApplyAxisMargins();
  void DrawAxes();
  void DrawAllSeries();
  void DrawOneSeries(TChartSeries* S);
  void DrawSeriesMarks(TChartSeries* S);
  void ClipToChart();
  void UnclipChart();
  // AxisVisible, the axis' own Visible, and whether the active series use it (depth axes: View3D).
  bool AxisComputedVisible(TChartAxis* Axis);

  int GetChart3DPercent() const { return FChart3DPercent; }
  void SetChart3DPercent(int Value);

  // Published faces of the fields (setters store through the value setters and repaint).
  bool GetAxisBehind() const { return AxisBehind; }
  void SetAxisBehind(bool Value) { SetBooleanValue(AxisBehind, Value); }
  bool GetAxisVisible() const { return AxisVisible; }
  void SetAxisVisible(bool Value) { SetBooleanValue(AxisVisible, Value); }
  bool GetClipPoints() const { return ClipPoints; }
  void SetClipPoints(bool Value) { SetBooleanValue(ClipPoints, Value); }
  bool GetView3DWalls() const { return View3DWalls; }
  void SetView3DWalls(bool Value) { SetBooleanValue(View3DWalls, Value); }
  TChartAxis* GetBottomAxis() const { return BottomAxis; }
  // Copies the settings of Value into the panel's own axis; BottomAxis keeps pointing to the same
  // object. The other axis setters work alike.
  void SetBottomAxis(TChartAxis* Value) { BottomAxis->Assign(Value); }
  TChartAxis* GetTopAxis() const { return TopAxis; }
  void SetTopAxis(TChartAxis* Value) { TopAxis->Assign(Value); }
  TChartAxis* GetLeftAxis() const { return LeftAxis; }
  void SetLeftAxis(TChartAxis* Value) { LeftAxis->Assign(Value); }
  TChartAxis* GetRightAxis() const { return RightAxis; }
  void SetRightAxis(TChartAxis* Value) { RightAxis->Assign(Value); }
  TChartDepthAxis* GetDepthAxis() const { return DepthAxis; }
  void SetDepthAxis(TChartDepthAxis* Value) { DepthAxis->Assign(Value); }
  TChartDepthAxis* GetDepthTopAxis() const { return DepthTopAxis; }
  void SetDepthTopAxis(TChartDepthAxis* Value) { DepthTopAxis->Assign(Value); }
  void SetCustomAxes(TChartCustomAxes* Value) { FCustomAxes->Assign(Value); }
  bool HasCustomAxes() const { return FCustomAxes->Count() > 0; }
  // Goes through TChartPage::Assign, so a new page number brings no page event.
  void SetPages(TChartPage* Value) { FPages->Assign(Value); }
  void SetSeriesGroups(TSeriesGroups* Value);
  bool HasSeriesGroups() const;

  // While set, the axes draw no grid line on the back wall, respectively no depth line of the grid
  // (the chart's pass that draws grids over the series).
  bool SuppressBackGrid = false;
  bool SuppressDepthGrid = false;
  // This and the pointers below stay owned by the panel and end with its destructor; do not delete
  // them.
  TChartAxes* AxesList() const { return FAxesList.get(); }
  TChartCustomAxes* CustomAxes() const { return FCustomAxes.get(); }
  TChartSeriesList* SeriesList() const { return FSeriesList.get(); }
  TSeriesGroups* SeriesGroups() const;
  TChartPage* Pages() const { return FPages.get(); }
  TChartTools* Tools() const { return FTools.get(); }

  // Fields, in order.
 protected:
  // Percent, held to 1 to 100 by SetChart3DPercent; Assign copies it without a check.
  int FChart3DPercent = 15;
  std::unique_ptr<TChartAxes> FAxesList;

 public:
  bool AxisBehind = true;
  bool AxisVisible = true;
  bool ClipPoints = true;

 protected:
  std::unique_ptr<TChartCustomAxes> FCustomAxes;
  std::unique_ptr<TChartSeriesList> FSeriesList;

 public:
  // This and the five axis pointers below are null until the constructor has created the axes in
  // the FCustomAxes collection.
  TChartDepthAxis* DepthAxis = nullptr;
  TChartDepthAxis* DepthTopAxis = nullptr;
  TChartAxis* TopAxis = nullptr;
  TChartAxis* BottomAxis = nullptr;
  TChartAxis* LeftAxis = nullptr;
  TChartAxis* RightAxis = nullptr;
  bool View3DWalls = true;
  // An unset handler is empty and calling it would throw, so test it first.
  TSeriesNotifyEvent OnAddSeries, OnRemoveSeries;
  TNotifyEvent OnBeforeDrawChart, OnBeforeDrawAxes, OnBeforeDrawSeries;
  TAxisOnGetLabel OnGetAxisLabel;
  TAxisOnGetNextLabel OnGetNextAxisLabel;
  // Called with the page object as sender, after the broadcast, and only when SetCurrent really
  // changes the page number.
  TNotifyEvent OnPageChange;

 protected:
  // Holds a pointer back to this panel, so it must not outlive it.
  std::unique_ptr<TChartPage> FPages;

 public:
  int HighestZOrder = 0;
  int SeriesDepth = 0, SeriesDepthY = 0;

 protected:
  std::unique_ptr<TChartTools> FTools;

 public:
  bool RotationInverted = false;
  bool MuteSeriesEvents = false;
  TColor LegendBackColor = clWhite;
  TChartPen* LegendSymbolPen = nullptr;
  // The chart's own palette; empty means the default palette.
  std::vector<TColor> ChartPalette;

 protected:
  void DefineProperties(TFiler* Filer) override;
  // Passes on the base class's children first, then the series in list order.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void Loaded() override;

 private:
  // DrawContents' picture; DrawContents keeps RepaintOnChange off around it.
  void DrawPicture(const TRect& Rect);
  bool FChartClipped = false;
};
