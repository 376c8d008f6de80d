#pragma once
// The pointer lists a chart keeps: series by index, the chart's series list with its groups, the
// axes, and the tools (no tool kinds exist here, so that list stays empty).
#include <functional>
#include <memory>

#include "platform/rtl/List.h"

class TCustomChartSeries;
class TChartAxis;
class TSeriesGroups;
class TCustomAxisPanel;

// Series by index; does not own them.
class TCustomSeriesList : public TList {
  DECLARE_METACLASS(TCustomSeriesList, TList)
 public:
  TCustomChartSeries* operator[](int Index) const { return static_cast<TCustomChartSeries*>(Items(Index)); }
  TCustomChartSeries* Series(int Index) const { return (*this)[Index]; }
  // The chart whose form owns the list's series (the series groups' owner link).
  TCustomAxisPanel* OwnerChart = nullptr;
};

// The chart's series, in drawing and legend order, with the series groups.
class TChartSeriesList : public TCustomSeriesList {
  DECLARE_METACLASS(TChartSeriesList, TCustomSeriesList)
 public:
  explicit TChartSeriesList(TCustomAxisPanel* Chart);
  ~TChartSeriesList() override;
  TSeriesGroups* Groups() const { return FGroups.get(); }

 private:
  std::unique_ptr<TSeriesGroups> FGroups;
};

// Every axis of a chart in creation order; Clear frees the axes.
class TChartAxes : public TList {
  DECLARE_METACLASS(TChartAxes, TList)
 public:
  ~TChartAxes() override;
  void Clear() override;
  TChartAxis* operator[](int Index) const { return static_cast<TChartAxis*>(Items(Index)); }
  // The standard axes, in the order the chart creates them.
  TChartAxis* Bottom() const { return (*this)[0]; }
  TChartAxis* Top() const { return (*this)[1]; }
  TChartAxis* Left() const { return (*this)[2]; }
  TChartAxis* Right() const { return (*this)[3]; }
  TChartAxis* Depth() const { return (*this)[4]; }
  TChartAxis* DepthTop() const { return (*this)[5]; }

  // Axes created while set map values to pixels without the clamp to the graphics range.
  bool UnclampedPositions = false;
  // Hooks a chart may set (nothing in this system does): the room an axis' labels take, the room a
  // hidden axis keeps, and a step before an axis draws its grid.
  std::function<void(TChartAxis* Axis, int& Room)> OnLabelRoom;
  std::function<int(TChartAxis* Axis)> OnHiddenAxisRoom;
  std::function<void(TChartAxis* Axis)> OnBeforeGrid;
};

// Chart tools; Clear frees them. No tool kinds exist in this system.
class TChartTools : public TList {
  DECLARE_METACLASS(TChartTools, TList)
 public:
  ~TChartTools() override;
  void Clear() override;
};
