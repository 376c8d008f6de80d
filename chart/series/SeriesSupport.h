#pragma once
// What feeds a series: its data sources (other series or series-source components), the function
// that computes its points from them, and the chart's groups of series.
#include <memory>
#include <vector>

#include "chart/axes/ChartLists.h"
#include "chart/base/ChartTypes.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/List.h"

class TChartSeries;
class TChartValueList;
class TCustomAxisPanel;

// The series' data sources; the first is its DataSource. Removing an entry drops it as a source.
class TDataSourcesList : public TList {
  DECLARE_METACLASS(TDataSourcesList, TList)
 public:
  explicit TDataSourcesList(TChartSeries* Series) : FSeries(Series) {}
  ~TDataSourcesList() override;
  // Leaves the dependent lists of the source series, empties, and clears the points of a series
  // that has no data of its own.
  void Clear() override;
  TComponent* operator[](int Index) const { return static_cast<TComponent*>(Items(Index)); }

 protected:
  void Notify(void* Ptr, TListNotification Action) override;

 private:
  TChartSeries* FSeries;
  bool FClearing = false;
};

enum TFunctionPeriodStyle { psNumPoints, psRange };
DECLARE_ENUM_NAMES(TFunctionPeriodStyle, "psNumPoints", "psRange")
// Scoped: the platform's popup alignment has a paCenter of its own.
enum class TFunctionPeriodAlign { paFirst, paCenter, paLast };
DECLARE_ENUM_NAMES(TFunctionPeriodAlign, "paFirst", "paCenter", "paLast")

class TChartValueList;

// Computes a series' points from its sources; concrete functions give ComputeValue and
// ComputeAcross (no kind exists in this system, so the base answers 0).
class TPlotFunction : public TComponent {
  DECLARE_METACLASS(TPlotFunction, TComponent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TPlotFunction(TComponent* AOwner);
  void Assign(TPersistent* Source) override;

  // New virtual slots, in order.
  virtual void AddPeriodPoint(TChartSeries* Source, int FirstIndex, int LastIndex, double X);
  virtual void AddWholePoints(TChartSeries* Source, TChartValueList* Positions);
  virtual void AddPeriodPoints(TChartSeries* Source, TChartValueList* Positions);
  virtual void RunCalculation(TChartSeries* Source, TChartValueList* Positions);
  virtual AnsiString EditorClassName() { return "TPlotFunctionEditor"; }
  virtual void GalleryPreview(TCustomAxisPanel* Chart);
  virtual double ComputeValue(TChartSeries* Source, int FirstIndex, int LastIndex) { return 0; }
  virtual double ComputeAcross(TList* SourceList, int ValueIndex) { return 0; }
  // Dynamic.
  virtual void Clear() {}
  virtual bool AcceptsSource(TChartSeries* Series) { return true; }
  virtual void FillFromSource(TChartSeries* Source);
  // A function that makes its points from nothing (no kind of this system does) answers True and
  // adds them to its parent series in AddPointsWithoutSource.
  virtual bool NeedsNoSource() const { return false; }
  virtual void AddPointsWithoutSource() {}

  TComponent* GetParentComponent() const override;
  bool HasParent() const override { return true; }
  void SetParentComponent(TComponent* Value) override;

  void Recompute();
  void AddFunctionPoint(bool SourceYMandatory, double Value, double Position);
  void AttachToSeries(TChartSeries* Series);

  TChartSeries* ParentSeries() const { return FParent; }
  void SetParentSeries(TChartSeries* Value) { FParent = Value; }
  double GetPeriod() const { return FPeriod; }
  void SetPeriod(double Value);
  TFunctionPeriodStyle GetPeriodStyle() const { return FPeriodStyle; }
  void SetPeriodStyle(TFunctionPeriodStyle Value);
  TFunctionPeriodAlign GetPeriodAlign() const { return FPeriodAlign; }
  void SetPeriodAlign(TFunctionPeriodAlign Value);
  bool CanUsePeriod = true;
  bool Updating = false;
  // Off: a whole-range function gives two points (at the smallest and the largest position).
  bool SinglePoint = true;

 private:
  TChartSeries* FParent = nullptr;
  double FPeriod = 0;
  TFunctionPeriodStyle FPeriodStyle = psNumPoints;
  TFunctionPeriodAlign FPeriodAlign = TFunctionPeriodAlign::paCenter;
};

// A component that loads points into a series (no kind exists in this system).
class TPlotSeriesSource : public TComponent {
  DECLARE_METACLASS(TPlotSeriesSource, TComponent)
 public:
  explicit TPlotSeriesSource(TComponent* AOwner);
  ~TPlotSeriesSource() override;

  // New virtual slots, in order.
  virtual void SetActive(bool Value);
  virtual bool UsableIn(TCustomAxisPanel* Chart) { return true; }
  virtual AnsiString CaptionText() { return AnsiString(); }
  virtual TClass EditorFormClass() { return nullptr; }
  virtual bool OffersNew() { return false; }
  virtual bool FeedsSeries(TChartSeries* Series);
  virtual void Deactivate();
  virtual void LoadPoints() {}
  virtual void Activate() { SetActive(true); }

  void SetSeries(TChartSeries* Value);
  void Reload();
  bool GetActive() const { return FActive; }
  TChartSeries* Series() const { return FSeries; }
  bool KeepPoints = false;

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  bool FActive = false;
  TChartSeries* FSeries = nullptr;
};

enum TSeriesGroupActive { gaYes, gaNo, gaSome };

class TSeriesGroup : public TCollectionItem {
  DECLARE_METACLASS(TSeriesGroup, TCollectionItem)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TSeriesGroup(TCollection* Collection);
  ~TSeriesGroup() override;
  void Assign(TPersistent* Source) override;

  TSeriesGroupActive GetActive() const;
  void SetActive(TSeriesGroupActive Value);
  const AnsiString& GetName() const { return FName; }
  void SetName(const AnsiString& Value) { FName = Value; }
  TCustomSeriesList* Series() const { return FSeries.get(); }
  // Finds the series the form named once the chart has read them all.
  void FindStoredSeries();

 protected:
  void DefineProperties(TFiler* Filer) override;

 private:
  AnsiString FName;
  std::unique_ptr<TCustomSeriesList> FSeries;
  std::vector<AnsiString> FStoredNames;
};

class TSeriesGroups : public TOwnedCollection {
  DECLARE_METACLASS(TSeriesGroups, TOwnedCollection)
 public:
  explicit TSeriesGroups(TPersistent* AOwner);
  TSeriesGroup* Group(int Index) const { return static_cast<TSeriesGroup*>(Items(Index)); }
};
