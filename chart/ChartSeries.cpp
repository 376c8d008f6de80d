/*
 * Keeps a series' points as parallel lists: the value lists, plus optional colours and labels,
 * addressed by one point index. To add a point, X and Y are parked in TempValue, OnBeforeAdd may
 * refuse, the ordered X list picks the index, and the other lists, colours and labels insert
 * there. Deleting and exchanging apply the same indexes throughout, so the parts of a point stay
 * together. Colours and labels may be missing or shorter than the points; the readers then answer
 * clDefault or an empty text.
 */
#include "chart/ChartSeries.h"

#include <algorithm>

#include "chart/PlotPalette.h"
#include "platform/rtl/Assertions.h"

DEFINE_METACLASS(TChartSeries)

namespace {

constexpr const char* EngineSource = "PlotEngine";

// Checks no bounds; DeletePoint tests the index against each list before calling it.
template <typename T>
void EraseAt(std::vector<T>& V, int Index) {
  V.erase(V.begin() + Index);
}

}  // namespace

TChartSeries::TChartSeries(TComponent* AOwner) : TComponent(AOwner) {
  // X has to be the first list: AddPoint inserts into it separately and then walks the lists from
  // entry 1.
  FXValues = new TChartValueList(this, &FValueLists, "X");
  FXValues->SetOrder(loAscending);
  FYValues = new TChartValueList(this, &FValueLists, "Y");
}

TChartSeries::~TChartSeries() = default;

void TChartSeries::SetHorizontal() { FYMandatory = false; }

int TChartSeries::AddPoint(double X, double Y, const AnsiString& Label, TColor Colour) {
  FXValues->TempValue = X;
  FYValues->TempValue = Y;
  // A refusal leaves before any list grows; just the TempValue fields have changed.
  if (OnBeforeAdd && !OnBeforeAdd(this)) return -1;
  const int Index = FXValues->InsertByOrder();
  // Extra lists insert whatever their TempValue holds, so it must be set before AddPoint is
  // called.
  for (int i = 1; i < FValueLists.Count(); ++i) FValueLists[i]->InsertValueAt(Index, FValueLists[i]->TempValue);
  if (FColors) {
    FColors->insert(FColors->begin() + Index, Colour);
  } else if (Colour != clDefault) {
    // Made at the first real colour: one clDefault per point now stored (the new one included),
    // then the colour goes in, so the list ends one entry past the points.
    FColors.emplace(size_t(PointCount()), clDefault);
    FColors->insert(FColors->begin() + Index, Colour);
  }
  // Labels are kept from the first non-empty one on. If points 0 to 2 have none and point 3 gets
  // "A", the list is first padded to three empty texts so that "A" lands at entry 3.
  if (!Label.empty() || !FLabels.empty()) {
    if (int(FLabels.size()) < Index) FLabels.resize(size_t(Index));
    FLabels.insert(FLabels.begin() + Index, Label);
  }
  // Between BeginUpdate and EndUpdate the notification is skipped, and EndUpdate does not make up
  // for it.
  if (FUpdateCount == 0) DoAfterAdd(Index);
  return Index;
}

// The point count becomes the other coordinate. With three points stored, AddValue(7) gives X 3
// and Y 7, or X 7 and Y 3 once SetHorizontal was called.
int TChartSeries::AddValue(double Value, const AnsiString& Label, TColor Colour) {
  if (FYMandatory) return AddPoint(FXValues->Count(), Value, Label, Colour);
  return AddPoint(Value, FYValues->Count(), Label, Colour);
}

void TChartSeries::DoAfterAdd(int ValueIndex) {
  if (OnAfterAdd) OnAfterAdd(this, ValueIndex);
}

void TChartSeries::ClearLists() {
  for (int i = 0; i < FValueLists.Count(); ++i) FValueLists[i]->ClearValues();
  FColors.reset();
  FLabels.clear();
}

void TChartSeries::ClearPoints() {
  FirstVisible = LastVisible = -1;
  ClearLists();
  // Called after the lists are emptied, so the handler no longer finds the old points.
  if (OnClearValues) OnClearValues(this);
}

void TChartSeries::DeletePoint(int ValueIndex) {
  // Both bounds: a negative index would reach before the lists.
  if (ValueIndex < 0 || ValueIndex >= PointCount())
    throw ChartException("Series Delete: ValueIndex %d out of bounds (0 to %d).", {ValueIndex, PointCount() - 1});
  for (int i = 0; i < FValueLists.Count(); ++i) FValueLists[i]->DeleteValue(ValueIndex);
  if (FColors && ValueIndex < int(FColors->size())) EraseAt(*FColors, ValueIndex);
  if (ValueIndex < int(FLabels.size())) EraseAt(FLabels, ValueIndex);
}

void TChartSeries::DeletePoints(int Start, int Quantity) {
  Assert(Quantity > 0, "Quantity of data points to delete must be greater than zero.", EngineSource);
  // A negative start fails like a run past the end.
  Assert(Start >= 0 && Start + Quantity - 1 < PointCount(), "Quantity of data to delete must be less than Count.",
         EngineSource);
  for (int i = 0; i < FValueLists.Count(); ++i) FValueLists[i]->DeleteRange(Start, Quantity);
  if (FColors) {
    // Clipped to the stored entries: with 3 colours, Start 2 and Quantity 4, End is 3 and one
    // colour goes.
    const int End = std::min(int(FColors->size()), Start + Quantity);
    if (Start < End) FColors->erase(FColors->begin() + Start, FColors->begin() + End);
    if (FColors->empty()) FColors.reset();
  }
  const int LabelEnd = std::min(int(FLabels.size()), Start + Quantity);
  if (Start < LabelEnd) FLabels.erase(FLabels.begin() + Start, FLabels.begin() + LabelEnd);
}

void TChartSeries::EndUpdate() {
  // A surplus call is ignored, so the count stays at 0 or above.
  if (FUpdateCount > 0) --FUpdateCount;
}

TColor TChartSeries::StoredPointColor(int Index) const {
  if (!FColors || Index < 0 || Index >= int(FColors->size())) return clDefault;
  return (*FColors)[size_t(Index)];
}

AnsiString TChartSeries::Label(int Index) const {
  return Index >= 0 && Index < int(FLabels.size()) ? FLabels[size_t(Index)] : AnsiString();
}

// A point's own colour wins, including clNone, which IsNullPoint looks for. Otherwise the series
// colour is used, or the palette entry for the index when ColorEachPoint is set.
TColor TChartSeries::PointColor(int ValueIndex) const {
  const TColor Stored = StoredPointColor(ValueIndex);
  if (Stored != clDefault) return Stored;
  if (!FColorEachPoint) return SeriesColor();
  return DefaultPaletteColor(ValueIndex);
}

void TChartSeries::SetSeriesColor(TColor Value) {
  // A series that follows its chart's colour keeps following it when given that same colour.
  if (FColor == clDefault && Value == FAutomaticColor) return;
  FColor = Value;
  FAutomaticColor = Value;
}

// Both indexes must be those of existing points. Short colour and label lists are padded first, so
// that a point beyond their end has an entry to swap.
void TChartSeries::ExchangePoints(int Index1, int Index2) {
  for (int i = 0; i < FValueLists.Count(); ++i) {
    TChartValueList* L = FValueLists[i];
    const double A = L->Value(Index1);
    L->SetValue(Index1, L->Value(Index2));
    L->SetValue(Index2, A);
  }
  if (FColors) {
    const int Need = std::max(Index1, Index2) + 1;
    if (int(FColors->size()) < Need) FColors->resize(size_t(Need), clDefault);
    std::swap((*FColors)[size_t(Index1)], (*FColors)[size_t(Index2)]);
  }
  if (!FLabels.empty()) {
    const int Need = std::max(Index1, Index2) + 1;
    if (int(FLabels.size()) < Need) FLabels.resize(size_t(Need));
    std::swap(FLabels[size_t(Index1)], FLabels[size_t(Index2)]);
  }
}
