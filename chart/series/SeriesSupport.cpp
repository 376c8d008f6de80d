/*
 * Supplies a series with points computed from other series or loaded by a source component, and
 * manages named groups of series. A changed period setting makes the function ask its parent
 * series for data again, and FillFromSource turns source points into parent points: index by index
 * across several sources, or by period or as a whole over a single one. Series and their feeders
 * point at each other, so links are undone on both sides, and flags and early returns keep one
 * side's change from being handled twice. Groups read from a form hold only names until
 * FindStoredSeries is called.
 */
#include "chart/series/SeriesSupport.h"

#include <cmath>

#include "chart/chart/AxisPanel.h"
#include "chart/series/ChartSeries.h"
#include "chart/base/PlotConst.h"
#include "chart/base/PlotDateSteps.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Writer.h"

DEFINE_METACLASS(TDataSourcesList)
DEFINE_METACLASS(TPlotFunction)
DEFINE_METACLASS(TPlotSeriesSource)
DEFINE_METACLASS(TSeriesGroup)
DEFINE_METACLASS(TSeriesGroups)

namespace {

// Compared with the result of DateTimeStepIndex, so it must keep matching the order of steps
// there.
constexpr int HalfMonthStep = 20;

}  // namespace

// ---- data-source list -------------------------------------------------------------------------

TDataSourcesList::~TDataSourcesList() {
  // The list goes with its series: nothing is dropped or cleared any more.
  FSeries = nullptr;
}

void TDataSourcesList::Clear() {
  // Detaching comes first, while the list still holds its sources. FClearing then makes Notify
  // ignore the removals, as the links are already dealt with.
  if (FSeries) FSeries->DetachFromSources();
  FClearing = true;
  TList::Clear();
  FClearing = false;
  if (FSeries && !FSeries->HasOwnData) FSeries->ClearPoints();
}

void TDataSourcesList::Notify(void* Ptr, TListNotification Action) {
  // Only the removal of a single entry is handled here; Clear and the destructor switch this off
  // through FClearing and a null FSeries.
  if (Action != lnDeleted || FClearing || !FSeries) return;
  auto* Component = static_cast<TComponent*>(Ptr);
  // A source series no longer feeds this one.
  if (auto* S = dynamic_cast<TChartSeries*>(Component)) S->LinkedSeries().Remove(FSeries);
  FSeries->DropSource(Component);
}

// ---- functions --------------------------------------------------------------------------------

BEGIN_PUBLISHED_TABLE(TPlotFunction)
  Prop("Period", &Self::GetPeriod, &Self::SetPeriod).Default(0.0),
  Prop("PeriodAlign", &Self::GetPeriodAlign, &Self::SetPeriodAlign).Default(TFunctionPeriodAlign::paCenter),
  Prop("PeriodStyle", &Self::GetPeriodStyle, &Self::SetPeriodStyle).Default(psNumPoints),
END_PUBLISHED_TABLE

TPlotFunction::TPlotFunction(TComponent* AOwner) : TComponent(AOwner) {}

// Copies the three period settings directly, so no recomputation is requested, and the parent
// series is not copied.
void TPlotFunction::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TPlotFunction*>(Source);
  if (!S) return TComponent::Assign(Source);
  FPeriod = S->FPeriod;
  FPeriodStyle = S->FPeriodStyle;
  FPeriodAlign = S->FPeriodAlign;
}

TComponent* TPlotFunction::GetParentComponent() const { return FParent; }

void TPlotFunction::SetParentComponent(TComponent* Value) {
  if (auto* S = dynamic_cast<TChartSeries*>(Value)) S->SetPlotFunction(this);
}

void TPlotFunction::Recompute() {
  // While Updating is set, a changed setting is stored but requests nothing; whoever sets the flag
  // has to call Recompute after clearing it.
  if (!Updating && FParent) FParent->RequestData();
}

void TPlotFunction::SetPeriod(double Value) {
  // Zero is allowed and means one result for the whole source; see RunCalculation.
  if (Value < 0) throw ChartException(PlotMessage(PlotMsg::FunctionPeriod));
  if (FPeriod == Value) return;
  FPeriod = Value;
  Recompute();
}

void TPlotFunction::SetPeriodStyle(TFunctionPeriodStyle Value) {
  if (FPeriodStyle == Value) return;
  FPeriodStyle = Value;
  Recompute();
}

void TPlotFunction::SetPeriodAlign(TFunctionPeriodAlign Value) {
  if (FPeriodAlign == Value) return;
  FPeriodAlign = Value;
  Recompute();
}

// AddPoint takes the horizontal number first, so the value goes second for a source with vertical
// values and first for one with horizontal values.
void TPlotFunction::AddFunctionPoint(bool SourceYMandatory, double Value, double Position) {
  if (SourceYMandatory)
    FParent->AddPoint(Position, Value, AnsiString(), clDefault);
  else
    FParent->AddPoint(Value, Position, AnsiString(), clDefault);
}

void TPlotFunction::AddPeriodPoint(TChartSeries* Source, int FirstIndex, int LastIndex, double X) {
  AddFunctionPoint(Source->YMandatory(), ComputeValue(Source, FirstIndex, LastIndex), X);
}

void TPlotFunction::AddWholePoints(TChartSeries* Source, TChartValueList* Positions) {
  // The indices -1 and -1 tell ComputeValue to take the whole source rather than a range of
  // points.
  const double V = ComputeValue(Source, -1, -1);
  const double Low = Positions->MinValue(), High = Positions->MaxValue();
  if (!SinglePoint) {
    AddFunctionPoint(Source->YMandatory(), V, Low);
    AddFunctionPoint(Source->YMandatory(), V, High);
    return;
  }
  // A single result sits midway between the extremes: positions from 2 to 10 place it at 6.
  const double M = Low + (High - Low) / 2;
  // Either way the point ends up in the parent's own orientation, even when the source has the
  // other one.
  if (FParent->YMandatory() == Source->YMandatory())
    AddFunctionPoint(Source->YMandatory(), V, M);
  else if (FParent->YMandatory())
    FParent->AddPoint(M, V, AnsiString(), clDefault);
  else
    FParent->AddPoint(V, M, AnsiString(), clDefault);
}

void TPlotFunction::AddPeriodPoints(TChartSeries* Source, TChartValueList* Positions) {
  using Align = TFunctionPeriodAlign;
  const int N = Source->PointCount();
  if (N == 0) return;
  double X = Positions->Value(0);
  const int Step = DateTimeStepIndex(FPeriod);
  int Start = 0;
  do {
    int I;
    double RangeStart, RangeEnd;
    bool HasPoints = true;
    if (FPeriodStyle == psRange) {
      // Date-time steps from half a month on follow the calendar.
      double Next = X;
      StepDateTime(Step >= HalfMonthStep && Step < NoDateTimeStep, true, Next, Step, FPeriod);
      RangeStart = X;
      // The end stays a thousandth of a period short of the next range. A range from 0 with period
      // 10 ends at 9.99, so its centre is 4.995.
      RangeEnd = Next - FPeriod * 0.001;
      // Starting one before Start lets an empty range show as I < Start. A point exactly at Next
      // belongs to the following range, and the scan relies on ascending positions because it
      // stops at the first one that is too high.
      I = Start - 1;
      while (I + 1 < N && Positions->Value(I + 1) < Next) ++I;
      HasPoints = I >= Start;
      X = Next;
    } else {
      // At least one point per step: a period of 0.5 or less would round to none and never advance.
      const int Count = std::max(1, int(std::nearbyint(FPeriod)));
      // With 10 points and a period of 4 the groups are 0 to 3, 4 to 7 and 8 to 11. The last one
      // runs past the end, so its RangeEnd is only a filler that is never used.
      I = Start + Count - 1;
      RangeStart = Positions->Value(Start);
      RangeEnd = I < N ? Positions->Value(I) : 0;
    }
    if (FPeriodStyle == psRange && !HasPoints) {
      const double P = FPeriodAlign == Align::paFirst ? RangeStart : FPeriodAlign == Align::paLast ? RangeEnd : (RangeStart + RangeEnd) / 2;
      // A range without points still gives a 0, so gaps in the source stay visible. With positions
      // 0, 1 and 25 and period 10, the range from 10 to 20 adds a 0 at 14.995 when centred.
      AddFunctionPoint(Source->YMandatory(), 0, P);
      if (X > Positions->Value(N - 1)) break;
      // Start is unchanged here, so the same point is tried against the next range.
      continue;
    }
    // A last group with too few points gives no result.
    if (I < N) {
      const double P = FPeriodAlign == Align::paFirst ? RangeStart : FPeriodAlign == Align::paLast ? RangeEnd : (RangeStart + RangeEnd) / 2;
      AddPeriodPoint(Source, Start, I, P);
    }
    Start = I + 1;
  } while (Start <= N - 1);
}

void TPlotFunction::RunCalculation(TChartSeries* Source, TChartValueList* Positions) {
  if (FPeriod != 0)
    AddPeriodPoints(Source, Positions);
  else
    AddWholePoints(Source, Positions);
}

void TPlotFunction::FillFromSource(TChartSeries* Source) {
  if (Updating || !Source || !FParent) return;
  TDataSourcesList* Sources = FParent->DataSources();
  // With several sources the period is ignored and there is one result per index. The longest
  // source sets the count, positions and labels, and on a tie the earlier one wins. Sources of 3
  // and 5 points give 5 results, so an override of ComputeAcross must cope with indices past the
  // end of a shorter source.
  if (Sources && Sources->Count() > 1) {
    TChartSeries* Longest = nullptr;
    for (int i = 0; i < Sources->Count(); ++i)
      if (auto* S = dynamic_cast<TChartSeries*>((*Sources)[i]); S && (!Longest || S->PointCount() > Longest->PointCount()))
        Longest = S;
    if (!Longest) return;
    for (int i = 0; i < Longest->PointCount(); ++i) {
      const double V = ComputeAcross(Sources, i);
      const double P = Longest->NotMandatoryValueList()->Value(i);
      if (Longest->YMandatory())
        FParent->AddPoint(P, V, Longest->Label(i), clDefault);
      else
        FParent->AddPoint(V, P, Longest->Label(i), clDefault);
    }
    return;
  }
  if (Source->PointCount() > 0) RunCalculation(Source, Source->NotMandatoryValueList());
}

void TPlotFunction::AttachToSeries(TChartSeries* Series) {
  if (Series == FParent) return;
  // The old parent forgets its function without freeing it.
  if (FParent) FParent->ForgetPlotFunction();
  Series->SetPlotFunction(this);
}

void TPlotFunction::GalleryPreview(TCustomAxisPanel* Chart) {
  for (int i = 0; i < Chart->SeriesCount(); ++i) Chart->SeriesAt(i)->ApplyGalleryLook(true);
}

// ---- series sources ---------------------------------------------------------------------------

TPlotSeriesSource::TPlotSeriesSource(TComponent* AOwner) : TComponent(AOwner) {}

TPlotSeriesSource::~TPlotSeriesSource() {
  // Marks the component as being destroyed, so Deactivate returns at its state test and the points
  // already loaded stay in the series.
  Destroying();
  Deactivate();
}

void TPlotSeriesSource::SetActive(bool Value) {
  if (FActive == Value) return;
  if (FSeries) {
    if (Value) {
      // During loading only the flag is set; Loaded then calls Reload, which fetches the points.
      if (!ComponentState().Contains(TComponentStateFlag::csLoading)) LoadPoints();
    } else if (!ComponentState().Contains(TComponentStateFlag::csDestroying) &&
               !FSeries->ComponentState().Contains(TComponentStateFlag::csDestroying) && !KeepPoints) {
      FSeries->ClearPoints();
    }
  }
  // Set last, so LoadPoints still sees the old value while it runs.
  FActive = Value;
}

void TPlotSeriesSource::Deactivate() {
  const TComponentState State = ComponentState();
  if (State.Contains(TComponentStateFlag::csLoading) || State.Contains(TComponentStateFlag::csDestroying)) return;
  SetActive(false);
}

bool TPlotSeriesSource::FeedsSeries(TChartSeries* Series) {
  // Compares class names, so another source of the same class also counts as feeding the series.
  return Series && Series->DataSource() && Series->DataSource()->ClassName() == ClassName();
}

void TPlotSeriesSource::Reload() {
  if (FActive && !ComponentState().Contains(TComponentStateFlag::csLoading)) LoadPoints();
}

void TPlotSeriesSource::Loaded() {
  TComponent::Loaded();
  Reload();
}

void TPlotSeriesSource::SetSeries(TChartSeries* Value) {
  if (Value == FSeries) return;
  // Must run while FSeries is still the old series, whose points it clears unless KeepPoints is
  // set. The source then stays inactive until it is activated for the new series.
  Deactivate();
  TChartSeries* Old = FSeries;
  if (Old) RemoveFreeNotification(Old);
  // Stored before SetDataSource is called, so a call back into SetSeries with the same series ends
  // at the first test.
  FSeries = Value;
  if (Value) {
    FreeNotification(Value);
    if (Value->DataSource() != this) Value->SetDataSource(this);
  } else if (Old && Old->DataSource() == this) {
    Old->SetDataSource(nullptr);
  }
}

void TPlotSeriesSource::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // The series is being freed, so the pointer is dropped before it can dangle.
  if (Operation == opRemove && AComponent == FSeries) FSeries = nullptr;
}

// ---- series groups ----------------------------------------------------------------------------

BEGIN_PUBLISHED_TABLE(TSeriesGroup)
  Prop("Name", &Self::GetName, &Self::SetName),
END_PUBLISHED_TABLE

TSeriesGroup::TSeriesGroup(TCollection* Collection) : TCollectionItem(Collection) {
  FSeries = std::make_unique<TCustomSeriesList>();
  if (Collection) {
    FName = "Group" + std::to_string(Collection->Count());
    // Stays null when the collection's owner is not a chart; FindStoredSeries then finds nothing.
    FSeries->OwnerChart = dynamic_cast<TCustomAxisPanel*>(Collection->Owner());
  }
}

TSeriesGroup::~TSeriesGroup() = default;

void TSeriesGroup::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TSeriesGroup*>(Source);
  if (!S) return TCollectionItem::Assign(Source);
  FName = S->FName;
  FSeries->Clear();
  // The group refers to the same series as the source group; the series themselves are not copied.
  for (int i = 0; i < S->FSeries->Count(); ++i) FSeries->Add(S->FSeries->Items(i));
}

void TSeriesGroup::DefineProperties(TFiler* Filer) {
  TCollectionItem::DefineProperties(Filer);
  // The series by name: the chart reads its groups before its series.
  Filer->DefineProperty(
      "Series",
      [this](TReader* R) {
        FStoredNames.clear();
        R->ReadListBegin();
        while (!R->EndOfList()) FStoredNames.push_back(R->ReadString());
        R->ReadListEnd();
      },
      [this](TWriter* W) {
        W->WriteListBegin();
        for (int i = 0; i < FSeries->Count(); ++i) W->WriteString(FSeries->Series(i)->Name());
        W->WriteListEnd();
      },
      FSeries->Count() > 0);
}

// Names match without regard to case and the first series found is taken. Names without a match
// are dropped, and since the list is emptied a second call adds nothing.
void TSeriesGroup::FindStoredSeries() {
  TCustomAxisPanel* Chart = FSeries->OwnerChart;
  for (const AnsiString& Name : FStoredNames)
    for (int i = 0; Chart && i < Chart->SeriesCount(); ++i)
      if (SameText(Chart->SeriesAt(i)->Name(), Name)) {
        FSeries->Add(Chart->SeriesAt(i));
        break;
      }
  FStoredNames.clear();
}

TSeriesGroupActive TSeriesGroup::GetActive() const {
  int Active = 0;
  for (int i = 0; i < FSeries->Count(); ++i)
    if ((*FSeries)[i]->GetActive()) ++Active;
  // Tested first, so an empty group answers gaYes. Two active series out of three give gaSome.
  if (Active == FSeries->Count()) return gaYes;
  return Active == 0 ? gaNo : gaSome;
}

void TSeriesGroup::SetActive(TSeriesGroupActive Value) {
  // gaSome does not say which series to switch, so it is ignored. Setting gaYes on a mixed group
  // activates them all.
  if (Value == gaSome || Value == GetActive()) return;
  for (int i = 0; i < FSeries->Count(); ++i) (*FSeries)[i]->SetActive(Value == gaYes);
}

TSeriesGroups::TSeriesGroups(TPersistent* AOwner) : TOwnedCollection(AOwner, TSeriesGroup::StaticClass()) {}
