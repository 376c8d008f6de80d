/*
 * Keeps one array of doubles whose first FCount entries are live, while the vector behind it may
 * be longer and serves as spare room. Insertion by order, deletion, sorting and rotation work on
 * the live part and mark the list as modified. The minimum, maximum and totals are cached and
 * recomputed on the first question after such a change. With an owning series, some changes also
 * reach it as a repaint, a data request or a notice to linked series.
 */
#include "chart/series/ChartValueList.h"

#include <algorithm>
#include <cmath>

#include "chart/series/ChartSeries.h"
#include "chart/base/PlotIndexSort.h"
#include "platform/rtl/Assertions.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/Reader.h"
#include "platform/ui/WinUser.h"

DEFINE_METACLASS(TChartValueList)

BEGIN_PUBLISHED_TABLE(TChartValueList)
  Prop("DateTime", &Self::GetDateTime, &Self::SetDateTime).Stored(&Self::IsDateTimeStored),
  Prop("Name", &Self::GetName, &Self::SetName),
  Prop("Order", &Self::GetOrder, &Self::SetOrder),
  Prop("ValueSource", &Self::GetValueSource, &Self::SetValueSource),
END_PUBLISHED_TABLE

namespace {

constexpr const char* ValueListSource = "PlotEngine";
// Storage grows in blocks of this many entries, so adding points one at a time seldom reallocates.
constexpr int GrowBy = 1000;

}  // namespace

TChartValueList::TChartValueList(TChartSeries* Owner, TChartValueLists* Lists, const AnsiString& Name)
    : FOwner(Owner), FName(Name) {
  if (Lists) Lists->Add(this);
  // Called from a constructor, this runs this class's own version even where a derived class
  // overrides it.
  ClearValues();
}

TChartValueList::~TChartValueList() = default;

// Copies the settings alone: values, name and owner stay as they are.
void TChartValueList::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TChartValueList*>(Source);
  if (!S) return TPersistent::Assign(Source);
  FOrder = S->FOrder;
  FDateTime = S->FDateTime;
  FValueSource = S->FValueSource;
}

// Adds at most one block per call. That suffices for a single insertion; SetCount, which can jump
// further, resizes again itself.
void TChartValueList::Grow(int Needed) {
  if (int(FValues.size()) < Needed) FValues.resize(FValues.size() + GrowBy);
}

// InsertByOrder takes its value from TempValue, so it must be set before that call.
int TChartValueList::AddValueByOrder(double Value) {
  TempValue = Value;
  return InsertByOrder();
}

void TChartValueList::ClearValues() {
  FCount = 0;
  // Swapping with an empty vector gives the memory back, which clear() need not do.
  TChartValues().swap(FValues);
  FModified = true;
}

// Index must lie in 0..FCount; FCount appends. Grow comes first because a resize invalidates
// iterators, and the copy runs backwards because source and target overlap.
void TChartValueList::InsertValueAt(int Index, double Value) {
  Grow(FCount + 1);
  std::copy_backward(FValues.begin() + Index, FValues.begin() + FCount, FValues.begin() + FCount + 1);
  FValues[size_t(Index)] = Value;
  ++FCount;
  FModified = true;
}

void TChartValueList::DeleteValue(int Index) {
  // Closes the gap within the live part; the storage keeps its size.
  std::copy(FValues.begin() + Index + 1, FValues.begin() + FCount, FValues.begin() + Index);
  --FCount;
  FModified = true;
}

int TChartValueList::InsertByOrder() {
  int Index = FCount;
  // Example, ascending 1, 3, 3, 5 with 3 to add: 3 is below the last value, the scan passes 5 and
  // stops at index 2, so the new value goes to index 3. Values that arrive already in order skip
  // the scan and are appended.
  if (FOrder != loNone && FCount > 0) {
    const double Last = FValues[size_t(FCount) - 1];
    const bool Appends = FOrder == loAscending ? TempValue >= Last : TempValue <= Last;
    if (!Appends) {
      // Scan back past the entries that sort after the new value: it lands after equal ones.
      int I = FCount - 1;
      if (FOrder == loAscending)
        while (I >= 0 && FValues[size_t(I)] > TempValue) --I;
      else
        while (I >= 0 && FValues[size_t(I)] < TempValue) --I;
      Index = I + 1;
    }
  }
  InsertValueAt(Index, TempValue);
  return Index;
}

void TChartValueList::DeleteRange(int Start, int Quantity) {
  Assert(Start + Quantity - 1 < FCount, "Quantity of data to delete must be less than Count.", ValueListSource);
  std::copy(FValues.begin() + Start + Quantity, FValues.begin() + FCount, FValues.begin() + Start);
  FCount -= Quantity;
  FModified = true;
}

void TChartValueList::Exchange(int Index1, int Index2) {
  std::swap(FValues[size_t(Index1)], FValues[size_t(Index2)]);
  FModified = true;
  if (FOwner) FOwner->NotifyLinkedSeries(clcModify, Index1);
}

void TChartValueList::FillSequence() {
  for (int i = 0; i < FCount; ++i) FValues[size_t(i)] = i;
  FModified = true;
  if (FOwner) FOwner->NotifyLinkedSeries(clcModify, 0);
}

// The sign is turned for a descending list, so Sort can use one comparison for both orders. Equal
// values give 0.
int TChartValueList::CompareEntries(int Index1, int Index2) const {
  const double A = FValues[size_t(Index1)], B = FValues[size_t(Index2)];
  const int Result = A < B ? -1 : (A > B ? 1 : 0);
  return FOrder == loDescending ? -Result : Result;
}

void TChartValueList::Sort() {
  if (FOrder == loNone) return;
  // With an owner the swap is the series' exchange of points; a list on its own swaps just its
  // values.
  const TIndexExchange Swap = FOwner ? TIndexExchange([this](int A, int B) { FOwner->ExchangePoints(A, B); })
                                     : TIndexExchange([this](int A, int B) { Exchange(A, B); });
  IndexSort(0, FCount - 1, [this](int A, int B) { return CompareEntries(A, B); }, Swap);
}

int TChartValueList::RotateValues() {
  // Moves the first value to the end: 1, 2, 3 becomes 2, 3, 1. The count does not change.
  if (FCount > 1) std::rotate(FValues.begin(), FValues.begin() + 1, FValues.begin() + FCount);
  FModified = true;
  return FCount;
}

int TChartValueList::Count() const {
  Assert(FCount <= int(FValues.size()),
         "ValueList Count (" + std::to_string(FCount) + ") greater than array length (" +
             std::to_string(FValues.size()) + ").",
         ValueListSource);
  return FCount;
}

void TChartValueList::SetCount(int Value) {
  // The new count is the one that must fit: not negative and within the storage.
  Assert(Value >= 0, "ValueList Count must be greater than zero.", ValueListSource);
  // Grow may add one block only: from empty storage a count of 2500 first gets 1000 entries, then
  // the exact 2500. New storage is zero, but entries already in the storage keep what they held.
  Grow(Value);
  if (int(FValues.size()) < Value) FValues.resize(size_t(Value));
  FCount = Value;
  FModified = true;
}

void TChartValueList::SetValue(int Index, double V) {
  FValues[size_t(Index)] = V;
  FModified = true;
}

void TChartValueList::Recalc() {
  // The statistics depend on this flag, so code that changes values or the count must set it or
  // they go stale.
  if (!FModified) return;
  if (FCount <= 0) {
    FMinValue = FMaxValue = FTotal = FAbsTotal = 0;
  } else {
    // The first value seeds both extremes, so the loop starts at 1. As the minimum never exceeds
    // the maximum, a value below the former cannot also be above the latter.
    FMinValue = FMaxValue = FTotal = FValues[0];
    FAbsTotal = std::fabs(FValues[0]);
    for (int i = 1; i < FCount; ++i) {
      const double V = FValues[size_t(i)];
      if (V < FMinValue)
        FMinValue = V;
      else if (V > FMaxValue)
        FMaxValue = V;
      FTotal += V;
      FAbsTotal += std::fabs(V);
    }
  }
  FModified = false;
}

double TChartValueList::MaxValue() {
  Recalc();
  return FMaxValue;
}
double TChartValueList::MinValue() {
  Recalc();
  return FMinValue;
}
double TChartValueList::Total() {
  Recalc();
  return FTotal;
}
double TChartValueList::AbsTotal() {
  Recalc();
  return FAbsTotal;
}

void TChartValueList::SetDateTime(bool Value) {
  if (FDateTime == Value) return;
  FDateTime = Value;
  if (FOwner) FOwner->Repaint();
}

void TChartValueList::SetValueSource(const AnsiString& Value) {
  if (FValueSource == Value) return;
  // A different source means different data, hence a request for data rather than a mere repaint.
  FValueSource = Value;
  if (FOwner) FOwner->RequestData();
}

void TChartValueList::ReportObsoleteMultiplier(double Value) {
  // Multiplying by 1 changes nothing, so such a form loads without a message.
  if (Value == 1) return;
  const AnsiString Text = "Error: Multiplier property is obsolete.\rModify PlotDefs (enable Multiplier) and recompile.";
  MessageBox(nullptr, Text.c_str(), "", MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

void TChartValueList::DefineProperties(TFiler* Filer) {
  TPersistent::DefineProperties(Filer);
  // A legacy property: read and discarded, never written.
  Filer->DefineProperty("Multiplier", [](TReader* Reader) { ReportObsoleteMultiplier(Reader->ReadFloat()); }, nullptr,
                        false);
}
