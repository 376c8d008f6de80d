// The series' data sources, its dependents and the notifications between them, and its function.
#include "chart/chart/AxisPanel.h"
#include "chart/series/ChartSeries.h"
#include "chart/base/PlotConst.h"
#include "chart/series/SeriesSupport.h"
#include "platform/rtl/StringList.h"

// Ties a series to the components that feed it and to the series that copy from it. SetDataSource
// goes through BindSource, which checks the source, to AttachSource, which records it; RequestData
// then asks the chart to refill the points. A source series keeps its followers in FLinkedSeries,
// and NotifyLinkedSeries passes its changes on to them. While UpdateCount is above zero both of
// these calls do nothing. Source names read from the form wait in FTempDataSources until Loaded
// turns them into components.
TComponent* TChartSeries::DataSource() const {
  return FDataSources && FDataSources->Count() > 0 ? (*FDataSources)[0] : nullptr;
}

void TChartSeries::SetDataSource(TComponent* Value) {
  if (Value)
    BindSource(Value, true);
  else if (TComponent* Current = DataSource())
    DropSource(Current);
}

// Returns the new source's index, or -1 when it is already in the list. With a chart, the chart
// decides what is acceptable; without one, only another series that this series accepts will do.
// Both checks throw before anything has changed.
int TChartSeries::BindSource(TComponent* Value, bool ClearAll) {
  auto* SourceSeries = dynamic_cast<TChartSeries*>(Value);
  if (FParentChart) {
    if (!FParentChart->AcceptsDataSource(this, Value)) {
      const AnsiString Name = Value->Name().empty() ? Value->ClassName() : Value->Name();
      throw ChartException(PlotMessage(PlotMsg::NoValidDataSource), {Name});
    }
  } else if (!SourceSeries || SourceSeries == this || !AcceptsSourceSeries(SourceSeries)) {
    throw ChartException(PlotMessage(PlotMsg::NoParentChart));
  }
  if (FDataSources->IndexOf(Value) >= 0) return -1;
  if (SourceSeries && FParentChart) FParentChart->CheckOtherSeries(this, SourceSeries);
  // During loading the list is kept, so sources add up instead of replacing one another.
  if (ClearAll && !ComponentState().Contains(TComponentStateFlag::csLoading)) FDataSources->Clear();
  const int Index = AttachSource(Value);
  RequestData();
  return Index;
}

// Records a source without checking it, clearing the list or asking for data, so callers do those
// steps. A null source is ignored with -1.
int TChartSeries::AttachSource(TComponent* Value) {
  if (!Value) return -1;
  const int Index = FDataSources->Add(Value);
  HasOwnData = false;
  if (auto* S = dynamic_cast<TChartSeries*>(Value)) {
    S->AddDependent(this);
    return Index;
  }
  // Lets Notification take the pointer out of the list when the component goes away.
  FreeNotification(Value);
  if (auto* Source = dynamic_cast<TPlotSeriesSource*>(Value); Source && Source->Series() && Source->Series() != this) {
    // A series source feeding another series moves over to this one.
    TChartSeries* Old = Source->Series();
    const bool WasActive = Source->GetActive();
    Source->Deactivate();
    // Ownership moves only if the old series held it; otherwise destroying the old series would
    // free a source now in use here.
    if (Source->Owner() == Old) {
      Old->RemoveComponent(Source);
      InsertComponent(Source);
    }
    Source->SetSeries(this);
    if (WasActive) Source->Activate();
  }
  return Index;
}

void TChartSeries::DropSource(TComponent* Value) {
  if (ComponentState().Contains(TComponentStateFlag::csDestroying)) return;
  if (Value) RemoveFreeNotification(Value);
  if (FParentChart && DataSource()) FParentChart->ForgetDataSource(this, Value);
  // Dropping the first source empties the whole list, not just its own entry.
  if (Value && Value == DataSource()) FDataSources->Clear();
  RequestData();
}

// Removes this series from the dependents of its source series; its own source list stays as it
// is.
void TChartSeries::DetachFromSources() {
  if (!FDataSources) return;
  for (int i = 0; i < FDataSources->Count(); ++i)
    if (auto* S = dynamic_cast<TChartSeries*>((*FDataSources)[i])) S->FLinkedSeries.Remove(this);
}

void TChartSeries::AddDependent(TChartSeries* Series) {
  if (FLinkedSeries.IndexOf(Series) < 0) FLinkedSeries.Add(Series);
}

void TChartSeries::RequestData() {
  if (UpdateCount > 0 || !FParentChart) return;
  FParentChart->RefreshSeriesData(this);
}

// A refresh reaches every dependent, while the other kinds depend on its RefreshTriggers.
// Dependents with a function skip single inserts and deletes, as their points need not match the
// source's one to one.
void TChartSeries::NotifyLinkedSeries(TChartListChange Kind, int ValueIndex) {
  if (UpdateCount > 0 || FLinkedSeries.Count() == 0) return;
  // A dependent may change the list (by dropping its sources) while it follows.
  std::vector<TChartSeries*> Dependents;
  for (int i = 0; i < FLinkedSeries.Count(); ++i) Dependents.push_back(static_cast<TChartSeries*>(FLinkedSeries[i]));
  for (TChartSeries* D : Dependents) {
    const TRefreshTriggers T = D->RefreshTriggers;
    switch (Kind) {
      case clcClear:
        if (T.Contains(RefreshOnClear)) D->ClearPoints();
        break;
      case clcInsert:
        if (T.Contains(RefreshOnInsert) && !D->PlotFunction()) D->CopyPoint(this, ValueIndex);
        break;
      case clcDelete:
        if (T.Contains(RefreshOnDelete) && !D->PlotFunction()) {
          // A run of points went (no single index): the dependent takes the points again.
          if (ValueIndex < 0)
            D->CopyValuesFrom(this);
          else
            D->RemovePoint(this, ValueIndex);
        }
        break;
      case clcRefresh:
        D->CopyValuesFrom(this);
        break;
      case clcModify:
        if (T.Contains(RefreshOnModify)) D->CopyValuesFrom(this);
        break;
    }
  }
}

void TChartSeries::SetPlotFunction(TPlotFunction* Value) {
  // Without this test, setting the same function again would delete it and then keep the dead
  // pointer.
  if (Value == FPlotFunction) return;
  delete FPlotFunction;
  FPlotFunction = Value;
  if (Value) {
    Value->SetParentSeries(this);
    HasOwnData = false;
    FreeNotification(Value);
  }
  RequestData();
}

void TChartSeries::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomChartSeries::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FPlotFunction) FPlotFunction = nullptr;
  if (FDataSources) {
    const int At = FDataSources->IndexOf(AComponent);
    if (At >= 0) FDataSources->Delete(At);
  }
}

// Names are looked up only now because a source may be streamed after this series. A name that is
// not found gives null, which AttachSource skips.
void TChartSeries::Loaded() {
  TCustomChartSeries::Loaded();
  if (FTempDataSources) {
    FDataSources->Clear();
    for (int i = 0; i < FTempDataSources->Count(); ++i) {
      TComponent* Found = Owner() ? Owner()->FindComponent(FTempDataSources->Strings(i)) : nullptr;
      AttachSource(Found);
    }
    FTempDataSources.reset();
  }
  RequestData();
}
