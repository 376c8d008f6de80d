#pragma once
// A series of points on a chart: X and Y value lists (and extra ones a series kind adds), per-point
// colours and labels, the series colour, its axes, visible range, Z order and depth, legend texts,
// notification of dependent series and of the chart, and the point data stored with the form.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "chart/series/ChartElement.h"
#include "chart/axes/ChartLists.h"
#include "chart/series/ChartValueList.h"
#include "chart/series/LabelsList.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Graphics.h"

class TChartAxis;
class TSeriesMarks;
class TSeriesMarkPosition;
class TPlotCustomShape;
class TDataSourcesList;
class TPlotFunction;
class TChartSeries;
class TStringList;

using TSeriesOnBeforeAdd = std::function<bool(TChartSeries* Sender)>;
using TSeriesOnAfterAdd = std::function<void(TChartSeries* Sender, int ValueIndex)>;
using TSeriesOnClear = std::function<void(TChartSeries* Sender)>;
using TSeriesClick = std::function<void(TChartSeries* Sender, int ValueIndex, TMouseButton Button,
                                        TShiftState Shift, int X, int Y)>;
using TSeriesOnGetMarkText = std::function<void(TChartSeries* Sender, int ValueIndex, AnsiString& MarkText)>;
// A gallery callback offered the sub-styles of a series kind.
using TSubStyleCallback = std::function<void(const AnsiString& Name)>;

// The legend splits its columns at this character.
constexpr char LegendColumnSeparator = '\x06';

class TChartSeries : public TCustomChartSeries {
  DECLARE_METACLASS(TChartSeries, TCustomChartSeries)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TChartSeries(TComponent* AOwner);
  ~TChartSeries() override;
  void Assign(TPersistent* Source) override;
  void SetActive(bool Value) override;
  void AttachToChart(TCustomAxisPanel* Value) override;
  void JoinedChart() override;
  void LeftChart() override;

  // New virtual slots, in order.
  virtual int CopyPointXY(TChartSeries* Source, int Index);
  virtual void CopyPoint(TChartSeries* Source, int Index);
  virtual void CopyValuesFrom(TChartSeries* Source);
  virtual void CalcVisibleRange();
  virtual void CalcZOrder();
  virtual void CalcDepthPositions();
  virtual void GetPointScreenXY(int Index, int& X, int& Y);
  virtual void ClearLists();
  virtual void ListSubStyles(const TSubStyleCallback& Callback);
  virtual void RemovePoint(TChartSeries* Source, int Index) { DeletePoint(Index); }
  virtual void DoAfterDrawValues();
  virtual void DoBeforeDrawValues();
  virtual void DrawVisibleValues();
  virtual void DrawLegendRect(int ValueIndex, const TRect& Rect);
  virtual void DrawMark(int ValueIndex, const AnsiString& Text, TSeriesMarkPosition& Position);
  virtual void DrawVisibleMarks();
  virtual void DrawPoint(int ValueIndex) {}
  virtual TColor PointColor(int ValueIndex) const;
  virtual double GetXValue(int Index) const { return XValues()->Value(Index); }
  virtual double GetYValue(int Index) const { return YValues()->Value(Index); }
  virtual void DoAfterAdd(TChartSeries* Sender, int ValueIndex);
  virtual void NotifyLinkedSeries(TChartListChange Kind, int ValueIndex);
  virtual bool SharesZOrder();
  virtual void PrepareLegendBrush(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) {}
  virtual void SetColorEachPoint(bool Value);
  virtual void SetSeriesColor(TColor Value);
  virtual void SelectSubStyle(TChartSeries* Series, int Index) {}
  virtual void SetValueFormat(const AnsiString& Value);
  virtual TChartValueList* AxisValueList(TChartAxis* Axis);
  virtual bool HasClickEvents() const { return bool(OnClick) || bool(OnDblClick); }
  virtual int AddValue(double Value, const AnsiString& Label = "", TColor Colour = clDefault);
  virtual int AddBlank(const AnsiString& Label) { return AddValue(0, Label, clNone); }
  virtual int AddBlankXY(double X, double Y, const AnsiString& Label) { return AddPoint(X, Y, Label, clNone); }
  virtual int AddPoint(double X, double Y, const AnsiString& Label = "", TColor Colour = clDefault);
  virtual bool IsOnAxis(TChartAxis* Axis);
  virtual void ClearPoints();
  virtual int PointCount() const { return FXValues->Count(); }
  virtual void DeletePoint(int ValueIndex);
  virtual void DeletePoints(int Start, int Quantity, bool RemoveGap = false);
  virtual int LegendIndexToPoint(int LegendIndex) { return LegendIndex; }
  virtual TColor LegendColorOf(int LegendIndex) { return PointColor(LegendIndex); }
  virtual AnsiString LegendText(int LegendIndex, TLegendTextStyle Style);
  virtual double GetMaxX();
  virtual double GetMaxY();
  virtual double GetMaxZ() { return EffectiveZOrder(); }
  virtual double GetMinX();
  virtual double GetMinY();
  virtual double GetMinZ() { return EffectiveZOrder(); }
  virtual int ScreenX(int Index);
  virtual int ScreenY(int Index);
  virtual TChartValueList* ValueListByName(const AnsiString& Name);
  virtual int PointAtPixel(int X, int Y) { return -1; }
  virtual double MarkValue(int Index) { return MandatoryValue(Index); }
  virtual double MandatoryValue(int Index) { return FMandatory->Value(Index); }
  virtual bool PointsInAxisOrder();
  virtual bool SeriesInListOrder(int Index);
  virtual void DrawLegendSymbol(int ValueIndex, const TRect& Rect);
  virtual bool UsesAxes() { return true; }
  virtual void SetPlotFunction(TPlotFunction* Value);
  // Dynamic.
  virtual void AddRandomSamples(int Count, bool OnlyMandatory);
  virtual void ApplyGalleryLook(bool IsEnabled);
  virtual void FillSampleValues(int NumValues = 0);
  virtual void SortAfterFill();
  virtual bool AcceptsAsSource(TChartSeries* Series) { return Series != this; }
  virtual bool AcceptsSourceSeries(TChartSeries* Series);
  virtual int DefaultSampleCount() { return 25; }
  // Swaps two points in every value list, their colours and labels (sorting uses it).
  virtual void ExchangePoints(int Index1, int Index2);

  void BeginUpdate() { ++UpdateCount; }
  void EndUpdate();
  void DataChanged();
  bool IsNullPoint(int Index) const { return PointColor(Index) == clNone; }
  TColor StoredPointColor(int Index) const;
  int XValueToPixel(double Value);
  int YValueToPixel(double Value);
  int ValueToPixel(double Value);
  AnsiString PercentString(int ValueIndex, bool WithTotal);
  // The marks' text of a point, by the marks' style (or the point's own mark item).
  AnsiString MarkTextOf(int ValueIndex);
  // Sizes Position for Text in Item's font and places it above (X, Y).
  void PrepareMark(TPlotCustomShape* Item, const AnsiString& Text, int X, int Y, TSeriesMarkPosition& Position);
  int WidestMark();
  bool IsFirstInZOrder();
  void PageRange(int& First, int& Last);
  bool TrackMouse(int X, int Y);
  AnsiString DisplayTitle();
  AnsiString NameOrDefault();
  int EffectiveZOrder() const { return ZOrder == -1 ? AutoZ : ZOrder; }
  // The value list settings changed in a way that repaints.
  void ValueListChanged() { Repaint(); }

  // Sample values: a start position, a position step, a start value and a value range.
  struct TSampleRange {
    double Position, Step, Value, Range;
  };
  TSampleRange SampleRange(int Count);

  // Labels and colours.
  AnsiString Label(int Index) const { return FLabels.LabelAt(Index); }
  TLabelsList& Labels() { return FLabels; }
  bool HasColorList() const { return FColors.has_value(); }
  int ColorListCount() const { return FColors ? int(FColors->size()) : 0; }
  int LabelCount() const { return FLabels.Count(); }

  // Value lists.
  TChartValueList* XValues() const { return FXValues; }
  void SetXValues(TChartValueList* Value);
  TChartValueList* YValues() const { return FYValues; }
  void SetYValues(TChartValueList* Value);
  TChartValueLists& ValuesLists() { return FValueLists; }
  TChartValueList* MandatoryValueList() const { return FMandatory; }
  TChartValueList* NotMandatoryValueList() const { return FPositions; }
  // YMandatory: Y holds the plotted quantity (vertical series); horizontal series clear it.
  bool YMandatory() const { return FYMandatory; }
  void SetHorizontal();

  // Series colour: the stored one, or the automatic one when the stored one is clDefault.
  TColor SeriesColor() const { return FColor == clDefault ? FAutomaticColor : FColor; }
  TColor StoredSeriesColor() const { return FColor; }
  TColor AutomaticColor() const { return FAutomaticColor; }
  // The colour a chart assigns a series whose own colour is clDefault.
  void SetAutomaticColor(TColor Value) { FAutomaticColor = Value; }
  bool ColorEachPoint() const { return FColorEachPoint; }

  // Axes.
  THorizAxis GetHorizAxis() const { return FHorizAxis; }
  void SetHorizAxis(THorizAxis Value);
  TVertAxis GetVertAxis() const { return FVertAxis; }
  void SetVertAxis(TVertAxis Value);
  TChartAxis* CustomHorizAxis() const { return FCustomHorizAxis; }
  void SetCustomHorizAxis(TChartAxis* Value);
  TChartAxis* CustomVertAxis() const { return FCustomVertAxis; }
  void SetCustomVertAxis(TChartAxis* Value);
  TChartAxis* GetHorizAxisObject() const { return FHorizAxisObject; }
  TChartAxis* GetVertAxisObject() const { return FVertAxisObject; }
  void RecalcGetAxis();

  // Data sources and dependents.
  TComponent* DataSource() const;
  void SetDataSource(TComponent* Value);
  TDataSourcesList* DataSources() const { return FDataSources.get(); }
  TCustomSeriesList& LinkedSeries() { return FLinkedSeries; }
  int AttachSource(TComponent* Value);
  int BindSource(TComponent* Value, bool ClearAll);
  void DropSource(TComponent* Value);
  void DetachFromSources();
  void AddDependent(TChartSeries* Series);
  void RequestData();
  TPlotFunction* PlotFunction() const { return FPlotFunction; }
  // The function moves to another series: forget it without freeing it.
  void ForgetPlotFunction() { FPlotFunction = nullptr; }

  // Other published settings.
  const AnsiString& GetColorSource() const { return FColorSource; }
  void SetColorSource(const AnsiString& Value);
  TCursor GetCursor() const { return FCursor; }
  void SetCursor(TCursor Value) { FCursor = Value; }
  int GetDepth() const { return FDepth; }
  void SetDepth(int Value);
  const AnsiString& GetXLabelsSource() const { return FXLabelsSource; }
  void SetXLabelsSource(const AnsiString& Value);
  TSeriesMarks* Marks() const { return FMarks.get(); }
  void SetMarks(TSeriesMarks* Value);
  const AnsiString& GetPercentFormat() const { return FPercentFormat; }
  void SetPercentFormat(const AnsiString& Value);
  const AnsiString& GetValueFormat() const { return FValueFormat; }
  void SetSeriesColorProperty(TColor Value) { SetSeriesColor(Value); }

  // Fields, in order.
 protected:
  TColor FColor = clDefault;
  bool FColorEachPoint = false;
  // Made at the first point with a real colour (see AddPoint).
  std::optional<std::vector<TColor>> FColors;
  AnsiString FColorSource;
  TCursor FCursor = crDefault;
  std::unique_ptr<TDataSourcesList> FDataSources;
  int FDepth = -1;
  TChartAxis* FHorizAxisObject = nullptr;
  TChartAxis* FVertAxisObject = nullptr;
  AnsiString FXLabelsSource;
  TCustomSeriesList FLinkedSeries;
  std::unique_ptr<TSeriesMarks> FMarks;
  AnsiString FPercentFormat = "##0.## %";
  std::unique_ptr<TStringList> FTempDataSources;
  AnsiString FValueFormat = "#,##0.###";
  TChartValueLists FValueLists;
  TChartValueList* FXValues;
  TLabelsList FLabels;
  TChartValueList* FYValues;
  THorizAxis FHorizAxis = aBottomAxis;
  TChartAxis* FCustomHorizAxis = nullptr;
  TChartAxis* FCustomVertAxis = nullptr;

 public:
  int ZOrder = -1;

 protected:
  TVertAxis FVertAxis = aLeftAxis;

 public:
  TRefreshTriggers RefreshTriggers{RefreshOnDelete, RefreshOnModify, RefreshOnInsert, RefreshOnClear};

 protected:
  TPlotFunction* FPlotFunction = nullptr;  // owned (a component with this series as owner)

 public:
  bool MouseInside = false;

 protected:
  TColor FAutomaticColor = clDefault;

 public:
  TNotifyEvent AfterDrawValues, BeforeDrawValues;
  TSeriesOnAfterAdd OnAfterAdd;
  TSeriesOnBeforeAdd OnBeforeAdd;
  TSeriesOnClear OnClearValues;
  TSeriesClick OnClick, OnDblClick;
  TSeriesOnGetMarkText OnGetMarkText;
  TNotifyEvent OnMouseEnter, OnMouseLeave;
  bool NeverStoreData = false, AlwaysStoreData = false;
  bool HasOwnData = false;
  int FirstVisible = -1, LastVisible = -1;
  int UpdateCount = 0;
  int AutoZ = 0;
  bool ClipByPosition = true;
  int StartZ = 0, MiddleZ = 0, EndZ = 0;

 protected:
  TChartValueList* FMandatory;
  TChartValueList* FPositions;
  bool FYMandatory = true;

  // The values of a new point (the lists' temporary values) inserted by the X order; its index.
  int InsertPointValues();
  // Keeps the colour list in step with a new point at Index (made at the first real colour).
  void InsertColour(int Index, TColor Colour);

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void DefineProperties(TFiler* Filer) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

 public:
  // The "Data" property: the points as a binary blob.
  void ReadData(TStream* Stream);
  void WriteData(TStream* Stream);
  bool ShouldStoreData() const { return AlwaysStoreData || (HasOwnData && !NeverStoreData); }

 private:
  // The "Data" flags the points call for.
  Byte DataFlags() const;
  bool IsSeriesColorStored() const;
  bool IsPercentFormatStored() const;
  bool IsValueFormatStored() const;
};
