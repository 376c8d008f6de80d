#pragma once
// A series' point store: X and Y value lists (and extra ones a series kind adds), per-point colours
// and labels; adding, deleting and clearing points, and the colour each point is drawn in.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "chart/ChartValueList.h"
#include "platform/forms/Graphics.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"

DECLARE_EXCEPTION(ChartException, Exception)

class TChartSeries;
using TSeriesOnBeforeAdd = std::function<bool(TChartSeries* Sender)>;
using TSeriesOnAfterAdd = std::function<void(TChartSeries* Sender, int ValueIndex)>;
using TSeriesOnClear = std::function<void(TChartSeries* Sender)>;

class TChartSeries : public TComponent, public TValueListOwner {
  DECLARE_METACLASS(TChartSeries, TComponent)
 public:
  explicit TChartSeries(TComponent* AOwner);
  ~TChartSeries() override;

  virtual int AddPoint(double X, double Y, const AnsiString& Label = "", TColor Colour = clDefault);
  virtual int AddValue(double Value, const AnsiString& Label = "", TColor Colour = clDefault);
  virtual int AddBlank(const AnsiString& Label) { return AddValue(0, Label, clNone); }
  virtual int AddBlankXY(double X, double Y, const AnsiString& Label) { return AddPoint(X, Y, Label, clNone); }
  virtual void ClearPoints();
  virtual void DeletePoint(int ValueIndex);
  virtual void DeletePoints(int Start, int Quantity);
  virtual int PointCount() const { return FXValues->Count(); }
  virtual TColor PointColor(int ValueIndex) const;

  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  bool IsNullPoint(int Index) const { return PointColor(Index) == clNone; }
  TColor StoredPointColor(int Index) const;
  // The label of a point; empty for a point beyond the label list.
  AnsiString Label(int Index) const;
  bool HasColorList() const { return FColors.has_value(); }
  int ColorListCount() const { return FColors ? int(FColors->size()) : 0; }
  int LabelCount() const { return int(FLabels.size()); }

  TChartValueList* XValues() const { return FXValues; }
  TChartValueList* YValues() const { return FYValues; }
  TChartValueLists& ValuesLists() { return FValueLists; }
  // YMandatory: Y holds the plotted quantity (vertical series); horizontal series clear it.
  bool YMandatory() const { return FYMandatory; }
  void SetHorizontal();

  // The stored colour, or the automatic one when the stored colour is clDefault.
  TColor SeriesColor() const { return FColor == clDefault ? FAutomaticColor : FColor; }
  virtual void SetSeriesColor(TColor Value);
  TColor AutomaticColor() const { return FAutomaticColor; }
  void SetAutomaticColor(TColor Value) { FAutomaticColor = Value; }
  bool ColorEachPoint() const { return FColorEachPoint; }
  virtual void SetColorEachPoint(bool Value) { FColorEachPoint = Value; }

  int FirstVisible = -1, LastVisible = -1;
  TSeriesOnBeforeAdd OnBeforeAdd;
  TSeriesOnAfterAdd OnAfterAdd;
  TSeriesOnClear OnClearValues;

  // TValueListOwner
  void ValueListModified(int) override {}
  void ExchangePoints(int Index1, int Index2) override;
  void ValueListRepaint() override {}
  void ValueSourceChanged() override {}

 protected:
  virtual void DoAfterAdd(int ValueIndex);
  virtual void ClearLists();

 private:
  TChartValueLists FValueLists;
  TChartValueList* FXValues;
  TChartValueList* FYValues;
  std::optional<std::vector<TColor>> FColors;
  std::vector<AnsiString> FLabels;
  TColor FColor = clDefault;
  TColor FAutomaticColor = clDefault;
  bool FColorEachPoint = false;
  bool FYMandatory = true;
  int FUpdateCount = 0;
};
