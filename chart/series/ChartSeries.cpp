/*
 * Stores the points of a series as parallel value lists with optional colours, labels and marks,
 * maps them to pixels through the chart's axes and draws the visible ones. New points pass through
 * each list's TempValue into InsertPointValues, which gives them one common index. Changes then go
 * to the linked series and the chart, unless UpdateCount holds them back until the outermost
 * EndUpdate. For drawing, CalcVisibleRange must set FirstVisible and LastVisible before
 * DrawVisibleValues, and CalcZOrder must precede CalcDepthPositions. Joining a chart resolves the
 * axis objects that the pixel methods use, and leaving it clears them.
 */
#include "chart/series/ChartSeries.h"

#include <algorithm>

#include "chart/chart/AxisPanel.h"
#include "chart/base/PlotConst.h"
#include "chart/base/PlotPalette.h"
#include "chart/series/SeriesMarks.h"
#include "chart/series/SeriesSupport.h"
#include "platform/rtl/Assertions.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/StringList.h"

DEFINE_METACLASS(TChartSeries)

namespace {

constexpr const char* EngineSource = "PlotEngine";

}  // namespace

TChartSeries::TChartSeries(TComponent* AOwner) : TCustomChartSeries(AOwner) {
  FDataSources = std::make_unique<TDataSourcesList>(this);
  FMarks = std::make_unique<TSeriesMarks>(this);
  // The order of creation matters: other methods take index 0 of FValueLists as X, index 1 as Y
  // and anything from 2 on as extra lists.
  FXValues = new TChartValueList(this, &FValueLists, "X");
  FXValues->SetOrder(loAscending);
  FYValues = new TChartValueList(this, &FValueLists, "Y");
  // By default Y carries the values and X the positions; SetHorizontal turns this round.
  FMandatory = FYValues;
  FPositions = FXValues;
}

TChartSeries::~TChartSeries() {
  Destroying();
  // Deleted and set to null before ClearPoints below, which would otherwise call Clear on the
  // deleted function.
  delete FPlotFunction;
  FPlotFunction = nullptr;
  DetachFromSources();
  // A series source this series owns goes with it.
  if (auto* Source = dynamic_cast<TPlotSeriesSource*>(DataSource()); Source && Source->Owner() == this)
    delete Source;
  FDataSources.reset();
  // Dependents drop this series as their source (their lists change while we walk a copy).
  std::vector<TChartSeries*> Dependents;
  for (int i = 0; i < FLinkedSeries.Count(); ++i) Dependents.push_back(static_cast<TChartSeries*>(FLinkedSeries[i]));
  for (TChartSeries* D : Dependents) {
    // A dependent that has already reset its own source list, late in its destructor, has nothing
    // left to drop.
    if (!D->FDataSources) continue;
    const int At = D->FDataSources->IndexOf(this);
    if (At >= 0) D->FDataSources->Delete(At);
  }
  FLinkedSeries.Clear();
  ClearPoints();
  // The base destructor cannot reach this class' AttachToChart: leave the chart here.
  AttachToChart(nullptr);
}

// ---- chart side -------------------------------------------------------------------------------

void TChartSeries::AttachToChart(TCustomAxisPanel* Value) {
  if (Value == FParentChart) return;
  // The old chart removes the series while FParentChart still points to it. The new pointer is
  // stored, and handed to the marks, before the new chart lists the series, so code run by
  // InternalAddSeries already sees the right parent.
  if (FParentChart) FParentChart->RemoveSeries(this);
  FParentChart = Value;
  FMarks->SetParent(Value);
  if (Value) Value->InternalAddSeries(this);
}

void TChartSeries::JoinedChart() {
  TCustomChartSeries::JoinedChart();
  // Only a series without a colour of its own takes one from the chart. It goes into
  // FAutomaticColor, so FColor stays clDefault and the series still counts as following the chart.
  if (FColor == clDefault && FParentChart) {
    FAutomaticColor = FParentChart->AvailableSeriesColor(true, this);
    FParentChart->BroadcastSeriesEvent(this, tseColor);
  }
  RecalcGetAxis();
  RequestData();
}

void TChartSeries::LeftChart() {
  // This needs FParentChart, so it must run before the inherited LeftChart sets it to null. The
  // cursor is put back only if the chart still shows the one this series set.
  if (FParentChart && FCursor != crDefault && FParentChart->GetCursor() == FCursor)
    FParentChart->SetCursor(FParentChart->SavedCursor);
  DetachFromSources();
  TCustomChartSeries::LeftChart();
  // The marks drew on the chart too: they must not reach it once it is gone.
  FMarks->SetParent(nullptr);
  FHorizAxisObject = FVertAxisObject = nullptr;
}

void TChartSeries::SetActive(bool Value) { TCustomChartSeries::SetActive(Value); }

void TChartSeries::RecalcGetAxis() {
  // Starts from the bottom and left axes and replaces them for the other kinds. A custom kind
  // whose axis is not set yet, and the two "both" kinds, therefore end up with bottom or left.
  // Without a chart both stay null.
  FHorizAxisObject = FVertAxisObject = nullptr;
  if (!FParentChart) return;
  FHorizAxisObject = FParentChart->BottomAxis;
  if (FHorizAxis == aTopAxis)
    FHorizAxisObject = FParentChart->TopAxis;
  else if (FHorizAxis == aCustomHorizAxis && FCustomHorizAxis)
    FHorizAxisObject = FCustomHorizAxis;
  FVertAxisObject = FParentChart->LeftAxis;
  if (FVertAxis == aRightAxis)
    FVertAxisObject = FParentChart->RightAxis;
  else if (FVertAxis == aCustomVertAxis && FCustomVertAxis)
    FVertAxisObject = FCustomVertAxis;
}

void TChartSeries::SetHorizAxis(THorizAxis Value) {
  FHorizAxis = Value;
  // While loading, the custom axis is kept even for another kind, so that a reference read before
  // the kind is not lost.
  if (Value != aCustomHorizAxis && !ComponentState().Contains(TComponentStateFlag::csLoading)) FCustomHorizAxis = nullptr;
  RecalcGetAxis();
  Repaint();
}

void TChartSeries::SetVertAxis(TVertAxis Value) {
  FVertAxis = Value;
  if (Value != aCustomVertAxis && !ComponentState().Contains(TComponentStateFlag::csLoading)) FCustomVertAxis = nullptr;
  RecalcGetAxis();
  Repaint();
}

void TChartSeries::SetCustomHorizAxis(TChartAxis* Value) {
  FCustomHorizAxis = Value;
  SetHorizAxis(Value ? aCustomHorizAxis : aBottomAxis);
  // Setting the kind forgets the custom axis only for the non-custom kinds.
  FCustomHorizAxis = Value;
  RecalcGetAxis();
}

void TChartSeries::SetCustomVertAxis(TChartAxis* Value) {
  FCustomVertAxis = Value;
  SetVertAxis(Value ? aCustomVertAxis : aLeftAxis);
  FCustomVertAxis = Value;
  RecalcGetAxis();
}

bool TChartSeries::IsOnAxis(TChartAxis* Axis) {
  if (!UsesAxes() || !Axis) return false;
  // The "both" kind matches any horizontal axis, not just top and bottom; other kinds match only
  // the axis RecalcGetAxis chose.
  if (Axis->Horizontal) return FHorizAxis == aBothHorizAxis || Axis == FHorizAxisObject;
  return FVertAxis == aBothVertAxis || Axis == FVertAxisObject;
}

TChartValueList* TChartSeries::AxisValueList(TChartAxis* Axis) {
  if (!IsOnAxis(Axis)) return nullptr;
  return Axis->Horizontal ? FXValues : FYValues;
}

// The pixel methods use the axis objects without a test, so they may be called only while the
// series is on a chart and RecalcGetAxis has filled them.
int TChartSeries::XValueToPixel(double Value) { return FHorizAxisObject->Position(Value); }
int TChartSeries::YValueToPixel(double Value) { return FVertAxisObject->Position(Value); }
int TChartSeries::ValueToPixel(double Value) { return FYMandatory ? YValueToPixel(Value) : XValueToPixel(Value); }
int TChartSeries::ScreenX(int Index) { return XValueToPixel(FXValues->Value(Index)); }
int TChartSeries::ScreenY(int Index) { return YValueToPixel(FYValues->Value(Index)); }

void TChartSeries::GetPointScreenXY(int Index, int& X, int& Y) {
  X = ScreenX(Index);
  Y = ScreenY(Index);
}

bool TChartSeries::PointsInAxisOrder() {
  if (FYMandatory) {
    const bool Inverted = FHorizAxisObject && FHorizAxisObject->Inverted;
    // An inverted rotation and an inverted axis cancel each other: with both set the points go
    // first to last, with just one of them last to first.
    return (FParentChart && FParentChart->RotationInverted) ? Inverted : !Inverted;
  }
  return !(FVertAxisObject && FVertAxisObject->Inverted);
}

bool TChartSeries::SeriesInListOrder(int Index) { return !(FParentChart && FParentChart->RotationInverted); }

void TChartSeries::CalcVisibleRange() {
  // The pair -1, -1 means nothing to draw, and it stays so for an empty series.
  FirstVisible = LastVisible = -1;
  const int Count = PointCount();
  if (Count == 0) return;
  const int Last = Count - 1;
  // Without clipping, sorted positions or a chart, no range can be cut out by position, so every
  // point counts as visible.
  if (!ClipByPosition || FPositions->GetOrder() == loNone || !FParentChart) {
    FirstVisible = 0;
    LastVisible = Last;
    return;
  }
  TChartAxis* Axis = FYMandatory ? FHorizAxisObject : FVertAxisObject;
  if (!Axis) {
    FirstVisible = 0;
    LastVisible = Last;
    return;
  }
  const TRect& R = FParentChart->PlotRect;
  double Low, High;
  if (Axis->Horizontal) {
    // On an inverted axis the right edge holds the smaller value, so the edges swap and Low stays
    // below High.
    Low = Axis->PixelToValue(Axis->Inverted ? R.right : R.left);
    High = Axis->PixelToValue(Axis->Inverted ? R.left : R.right);
  } else {
    // Pixels grow downwards, so the bottom edge gives the low value unless the axis is inverted.
    Low = Axis->PixelToValue(Axis->Inverted ? R.top : R.bottom);
    High = Axis->PixelToValue(Axis->Inverted ? R.bottom : R.top);
  }
  // Finds the first position not below Low. For positions 1, 2, 5, 8 and a window of 2 to 6 this
  // is index 1.
  for (int i = 0; i < Count; ++i)
    if (!(FPositions->Value(i) < Low)) {
      FirstVisible = i;
      break;
    }
  // All points lie below the window, so both indexes stay at -1.
  if (FirstVisible == -1) return;
  if (FPositions->Value(Last) > High) {
    LastVisible = Last;
    for (int i = FirstVisible; i < Count; ++i)
      if (!(FPositions->Value(i) < High)) {
        // A point exactly on High is still included. With positions 1, 2, 5, 8 and High 6 the scan
        // stops at index 3, where 8 is above 6, and gives 2. For a window of 3 to 4 the first
        // index is 2 and the last 1, an empty range that the drawing loops skip.
        LastVisible = FPositions->Value(i) > High ? i - 1 : i;
        break;
      }
  } else {
    LastVisible = Last;
  }
}

void TChartSeries::CalcZOrder() {
  // A ZOrder of -1 asks for an automatic place. In 3D each such series takes the next number, so
  // after a highest of 1 it gets 2. An explicit order of 5 raises the highest to 5, and the next
  // automatic series gets 6.
  if (ZOrder == -1) {
    if (FParentChart && FParentChart->GetView3D()) {
      ++FParentChart->HighestZOrder;
      AutoZ = FParentChart->HighestZOrder;
    } else {
      AutoZ = 0;
    }
  } else if (FParentChart) {
    FParentChart->HighestZOrder = std::max(FParentChart->HighestZOrder, ZOrder);
  }
}

void TChartSeries::CalcDepthPositions() {
  const int SeriesDepth = FParentChart ? FParentChart->SeriesDepth : 0;
  // With a chart depth of 10 and an order of 2 the series runs from 20 to 30 with its middle at
  // 25. An own FDepth of 4 changes only the end, giving 20 to 24 and a middle of 22.
  StartZ = SeriesDepth * EffectiveZOrder();
  EndZ = StartZ + (FDepth == -1 ? SeriesDepth : FDepth);
  MiddleZ = (StartZ + EndZ) / 2;
  FMarks->ZPosition = MiddleZ;
}

bool TChartSeries::SharesZOrder() {
  if (!FParentChart || !FParentChart->UseZOrder) return false;
  for (int i = 0; i < FParentChart->SeriesCount(); ++i) {
    TChartSeries* S = FParentChart->SeriesAt(i);
    if (S && S != this && S->GetActive() && S->EffectiveZOrder() == EffectiveZOrder()) return true;
  }
  return false;
}

bool TChartSeries::IsFirstInZOrder() {
  if (!FActive) return false;
  if (!FParentChart) return true;
  for (int i = 0; i < FParentChart->SeriesCount(); ++i) {
    TChartSeries* S = FParentChart->SeriesAt(i);
    // Only series listed before this one can be first in its place, so the search ends here.
    // Inactive ones do not count.
    if (S == this) break;
    if (S && S->GetActive() && S->EffectiveZOrder() == EffectiveZOrder()) return false;
  }
  return true;
}

void TChartSeries::PageRange(int& First, int& Last) {
  const int Count = PointCount();
  if (Count == 0) {
    First = Last = -1;
    return;
  }
  // Zero, or no chart, means no paging: the range then covers all points.
  const int P = FParentChart ? FParentChart->Pages()->GetMaxPointsPerPage() : 0;
  if (P <= 0) {
    First = 0;
    Last = Count - 1;
    return;
  }
  First = P * (FParentChart->Pages()->GetCurrent() - 1);
  if (First >= Count) First = P * std::max(0, Count / P - 1);
  Last = First + P - 1;
  // Shortens a last page that is not full. With 25 points, 10 per page and page 3, First is 20 and
  // Last would be 29; 25 % 10 + 20 - 1 gives 24.
  if (Last >= Count) Last = Count % P + First - 1;
}

// ---- drawing hooks ----------------------------------------------------------------------------

void TChartSeries::DoAfterDrawValues() {
  if (FParentChart) FParentChart->BroadcastToolStage(ctsAfterDrawSeries);
  if (AfterDrawValues) AfterDrawValues(this);
}

void TChartSeries::DoBeforeDrawValues() {
  if (FParentChart) FParentChart->BroadcastToolStage(ctsBeforeDrawSeries);
  if (BeforeDrawValues) BeforeDrawValues(this);
}

void TChartSeries::DrawVisibleValues() {
  if (FirstVisible < 0) return;
  TCanvas3D* Canvas = FParentChart ? FParentChart->Canvas3D() : nullptr;
  // Canvases without object identifiers ignore the entities.
  auto DrawOne = [&](int i) {
    if (Canvas) Canvas->BeginEntity(std::to_string(i));
    DrawPoint(i);
    if (Canvas) Canvas->EndEntity();
  };
  // What is drawn later covers what was drawn earlier, so the direction decides which of two
  // overlapping points stays on top.
  if (PointsInAxisOrder())
    for (int i = FirstVisible; i <= LastVisible; ++i) DrawOne(i);
  else
    for (int i = LastVisible; i >= FirstVisible; --i) DrawOne(i);
}

void TChartSeries::DrawLegendRect(int ValueIndex, const TRect& Rect) {
  if (FParentChart) FParentChart->DrawLegendBox(Rect);
}

void TChartSeries::DrawLegendSymbol(int ValueIndex, const TRect& Rect) {
  // An index of -1 stands for the series as a whole, which has no single colour to show when each
  // point has its own.
  if (ValueIndex == -1 && FColorEachPoint) return;
  if (!FParentChart) return;
  TCustomAxisPanel* Chart = FParentChart;
  TCanvas3D* Canvas = Chart->Canvas3D();
  // Drawing the symbol changes the canvas through the chart's setters: no repaint for that, and
  // the flag comes back however the drawing ends.
  const bool OldRepaint = Chart->RepaintOnChange;
  Chart->RepaintOnChange = false;
  const TBrushStyle OldStyle = FBrush->GetStyle();
  struct TRestore {
    TCustomAxisPanel* Chart;
    bool Repaint;
    TChartBrush* Brush;
    TBrushStyle Style;
    ~TRestore() {
      // The style goes back first, while RepaintOnChange is still false, so that restoring it
      // counts as no change to repaint either.
      if (Brush->GetStyle() != Style) Brush->SetStyle(Style);
      Chart->RepaintOnChange = Repaint;
    }
  } Restore{Chart, OldRepaint, FBrush.get(), OldStyle};
  const TColor Colour = ValueIndex == -1 ? SeriesColor() : LegendColorOf(ValueIndex);
  Canvas->Brush->SetColor(Colour);
  // TRestore has already been set up, so this early return restores the flag and style as well.
  if (Colour == clNone) return;
  Canvas->ApplyPen(FPen.get());
  TColor Back = Chart->LegendBackColor;
  TBrushStyle Style = OldStyle;
  // Back and Style are passed in with the defaults and read again afterwards, so the call can
  // replace them for this symbol.
  PrepareLegendBrush(ValueIndex, Back, Style);
  // A pen set for legend symbols is applied after the series pen and so takes its place.
  if (Chart->LegendSymbolPen) Canvas->ApplyPen(Chart->LegendSymbolPen);
  // A background still at clDefault falls back to the legend's, and if that is clDefault too, to
  // the chart's own colour.
  if (Back == clDefault) {
    Back = Chart->LegendBackColor;
    if (Back == clDefault) Back = Chart->GetColor();
  }
  const bool HasBitmap = FBrush->ImageIfAny() && FBrush->ImageIfAny()->Graphic();
  // A brush that holds a picture keeps its style. Any change made here is undone by TRestore.
  if (Style != OldStyle && !HasBitmap) FBrush->SetStyle(Style);
  Chart->SetCanvasBrush(Colour, FBrush.get(), Back);
  DrawLegendRect(ValueIndex, Rect);
}

void TChartSeries::ListSubStyles(const TSubStyleCallback& Callback) {
  if (Callback) Callback(PlotMessage(PlotMsg::Normal));
}

// ---- points -----------------------------------------------------------------------------------

int TChartSeries::InsertPointValues() {
  // The X list chooses the index and the others insert their TempValue at the same one, which
  // keeps a point's values together. Callers must therefore set TempValue in every list first.
  const int Index = FXValues->InsertByOrder();
  for (int i = 1; i < FValueLists.Count(); ++i) FValueLists[i]->InsertValueAt(Index, FValueLists[i]->TempValue);
  return Index;
}

void TChartSeries::InsertColour(int Index, TColor Colour) {
  if (FColors) {
    // The colour list can be shorter than the point lists, so the index is limited to its end.
    FColors->insert(FColors->begin() + std::min(Index, int(FColors->size())), Colour);
  } else if (Colour != clDefault) {
    // Made at the first real colour: one clDefault per point now stored (the new one included),
    // then the colour goes in, so the list ends one entry past the points.
    FColors.emplace(size_t(PointCount()), clDefault);
    FColors->insert(FColors->begin() + Index, Colour);
  }
}

int TChartSeries::AddPoint(double X, double Y, const AnsiString& Label, TColor Colour) {
  FXValues->TempValue = X;
  FYValues->TempValue = Y;
  // The handler runs after TempValue is set, so it can look at the new values. If it refuses,
  // nothing has been stored and the result is -1.
  if (OnBeforeAdd && !OnBeforeAdd(this)) return -1;
  const int Index = InsertPointValues();
  InsertColour(Index, Colour);
  FLabels.PutLabel(Index, Label);
  // During an update no event, link notice or repaint follows each point; EndUpdate reports the
  // whole change at once.
  if (UpdateCount == 0) DoAfterAdd(this, Index);
  return Index;
}

int TChartSeries::AddValue(double Value, const AnsiString& Label, TColor Colour) {
  // The missing coordinate is the number of points so far: the third value added gets position 2.
  if (FYMandatory) return AddPoint(FXValues->Count(), Value, Label, Colour);
  return AddPoint(Value, FYValues->Count(), Label, Colour);
}

void TChartSeries::DoAfterAdd(TChartSeries* Sender, int ValueIndex) {
  if (OnAfterAdd) OnAfterAdd(Sender, ValueIndex);
  NotifyLinkedSeries(clcInsert, ValueIndex);
  // The user's handler and the linked series hear of the point even when this series is inactive;
  // only the repaint is left out.
  if (FActive) Repaint();
}

int TChartSeries::CopyPointXY(TChartSeries* Source, int Index) {
  double X = Source->XValues()->Value(Index), Y = Source->YValues()->Value(Index);
  // When one series is horizontal and the other is not, the coordinates change places: X 3 and Y
  // 40 arrive as X 40 and Y 3, so values stay values and positions stay positions.
  if (FYMandatory != Source->YMandatory()) std::swap(X, Y);
  FXValues->TempValue = X;
  FYValues->TempValue = Y;
  // Extra lists are matched by index, not by name, and those the source lacks receive 0.
  for (int i = 2; i < FValueLists.Count(); ++i)
    FValueLists[i]->TempValue =
        i < Source->ValuesLists().Count() ? Source->ValuesLists()[i]->Value(Index) : 0;
  const int NewIndex = InsertPointValues();
  // Keep the colour and label lists in step with the points.
  if (FColors) InsertColour(NewIndex, clDefault);
  FLabels.PutLabel(NewIndex, AnsiString());
  return NewIndex;
}

void TChartSeries::CopyPoint(TChartSeries* Source, int Index) {
  const int NewIndex = CopyPointXY(Source, Index);
  if (Source->FColors && Index < int(Source->FColors->size())) {
    const TColor Colour = (*Source->FColors)[size_t(Index)];
    // The new point is already stored, so PointCount includes it and NewIndex is within the new
    // list.
    if (!FColors) FColors.emplace(size_t(PointCount()), clDefault);
    (*FColors)[size_t(NewIndex)] = Colour;
  }
  const AnsiString Text = Source->Label(Index);
  FLabels.SetLabel(NewIndex, Text);
  if (UpdateCount == 0) DoAfterAdd(this, NewIndex);
}

void TChartSeries::CopyValuesFrom(TChartSeries* Source) {
  // Keeps UpdateCount above zero, so that CopyPoint does not notify the linked series for each
  // point.
  BeginUpdate();
  try {
    ClearPoints();
    // With a function the points are calculated from the source; without one they are copied one
    // by one. The date flags are copied here because the function path does not go through
    // CopyPoint.
    if (FPlotFunction) {
      FXValues->SetDateTime(Source->XValues()->GetDateTime());
      FYValues->SetDateTime(Source->YValues()->GetDateTime());
      FPlotFunction->FillFromSource(Source);
    } else if (AcceptsAsSource(Source)) {
      for (int i = 0; i < Source->PointCount(); ++i) CopyPoint(Source, i);
    }
  } catch (...) {
    // The count must come down on failure too, or the series would hold back its notices from then
    // on.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

bool TChartSeries::AcceptsSourceSeries(TChartSeries* Series) {
  return !FPlotFunction || FPlotFunction->AcceptsSource(Series);
}

void TChartSeries::ClearLists() {
  // Empties the storage without telling anyone; ClearPoints adds the event, the notice and the
  // repaint.
  for (int i = 0; i < FValueLists.Count(); ++i) FValueLists[i]->ClearValues();
  FColors.reset();
  FLabels.Clear();
  FMarks->Clear();
}

void TChartSeries::ClearPoints() {
  // Reset first, so that no handler called below sees a visible range that points into emptied
  // lists.
  FirstVisible = LastVisible = -1;
  ClearLists();
  if (OnClearValues) OnClearValues(this);
  NotifyLinkedSeries(clcClear, -1);
  if (FPlotFunction) FPlotFunction->Clear();
  // A chart that is being destroyed is not invalidated.
  if (FActive && FParentChart && !FParentChart->ComponentState().Contains(TComponentStateFlag::csDestroying)) Repaint();
}

void TChartSeries::DeletePoint(int ValueIndex) {
  // Both bounds: a negative index would reach before the lists.
  if (ValueIndex < 0 || ValueIndex >= PointCount())
    throw ChartException(PlotMessage(PlotMsg::SeriesDelete), {ValueIndex, PointCount() - 1});
  // All parallel lists drop the same index. Colours and labels may be shorter, so they are tested
  // first.
  for (int i = 0; i < FValueLists.Count(); ++i) FValueLists[i]->DeleteValue(ValueIndex);
  if (FColors && ValueIndex < int(FColors->size())) FColors->erase(FColors->begin() + ValueIndex);
  if (ValueIndex < FLabels.Count()) FLabels.RemoveLabel(ValueIndex);
  FMarks->Positions().Delete(ValueIndex);
  FMarks->Items().Delete(ValueIndex);
  NotifyLinkedSeries(clcDelete, ValueIndex);
  if (FActive) Repaint();
}

void TChartSeries::DeletePoints(int Start, int Quantity, bool RemoveGap) {
  Assert(Quantity > 0, "Quantity of data points to delete must be greater than zero.", EngineSource);
  // A negative start fails like a run past the end.
  Assert(Start >= 0 && Start + Quantity - 1 < PointCount(), "Quantity of data to delete must be less than Count.",
         EngineSource);
  for (int i = 0; i < FValueLists.Count(); ++i) FValueLists[i]->DeleteRange(Start, Quantity);
  if (FColors) {
    // Limits the run to the colours present: with 5 colours, deleting 4 points from index 3 gives
    // an end of 5 and removes entries 3 and 4.
    const int End = std::min(int(FColors->size()), Start + Quantity);
    if (Start < End) FColors->erase(FColors->begin() + Start, FColors->begin() + End);
    if (FColors->empty()) FColors.reset();
  }
  FLabels.DeleteRange(Start, Quantity);
  FMarks->Positions().DeleteRange(Start, Quantity);
  // The items go with their points, or their texts and looks would pass to the points after them.
  FMarks->Items().DeleteRange(Start, Quantity);
  // No single index tells the dependents what went: they refresh.
  NotifyLinkedSeries(clcDelete, -1);
  if (FActive) Repaint();
  // Renumbers the positions, which closes the hole the deleted points left between their
  // neighbours.
  if (RemoveGap) FPositions->FillSequence();
}

void TChartSeries::EndUpdate() {
  // A call without a matching BeginUpdate does nothing. With nested updates only the outermost one
  // reports the change.
  if (UpdateCount == 0) return;
  if (--UpdateCount == 0) DataChanged();
}

void TChartSeries::DataChanged() {
  NotifyLinkedSeries(clcRefresh, -1);
  if (FParentChart) FParentChart->BroadcastSeriesEvent(this, tseData);
}

TColor TChartSeries::StoredPointColor(int Index) const {
  if (!FColors || Index < 0 || Index >= int(FColors->size())) return clDefault;
  return (*FColors)[size_t(Index)];
}

TColor TChartSeries::PointColor(int ValueIndex) const {
  // A colour stored for the point comes first, then the series colour, or the palette entry for
  // the index when each point has its own colour.
  const TColor Stored = StoredPointColor(ValueIndex);
  if (Stored != clDefault) return Stored;
  if (!FColorEachPoint) return SeriesColor();
  return FParentChart ? FParentChart->PaletteColorOf(ValueIndex) : DefaultPaletteColor(ValueIndex);
}

void TChartSeries::SetSeriesColor(TColor Value) {
  // A series that follows its chart's colour keeps following it when given that same colour.
  if (FColor == clDefault && Value == FAutomaticColor) return;
  SetColorProperty(FColor, Value);
  // Kept equal to the explicit colour, so a series set to red holds red in both fields.
  FAutomaticColor = Value;
  if (FParentChart) FParentChart->BroadcastSeriesEvent(this, tseColor);
}

void TChartSeries::SetColorEachPoint(bool Value) { SetBooleanProperty(FColorEachPoint, Value); }

void TChartSeries::SetValueFormat(const AnsiString& Value) { SetStringProperty(FValueFormat, Value); }

void TChartSeries::SetPercentFormat(const AnsiString& Value) { SetStringProperty(FPercentFormat, Value); }

void TChartSeries::SetDepth(int Value) { SetIntegerProperty(FDepth, Value); }

void TChartSeries::SetColorSource(const AnsiString& Value) {
  if (FColorSource == Value) return;
  FColorSource = Value;
  // The data is requested again, since the point colours come from the named source and those
  // already loaded belong to the old one.
  RequestData();
}

void TChartSeries::SetXLabelsSource(const AnsiString& Value) {
  if (FXLabelsSource == Value) return;
  FXLabelsSource = Value;
  RequestData();
}

// Copies the settings into the marks this series owns; the object itself is not replaced.
void TChartSeries::SetMarks(TSeriesMarks* Value) { FMarks->Assign(Value); }

void TChartSeries::SetXValues(TChartValueList* Value) {
  FXValues->Assign(Value);
  Repaint();
}

void TChartSeries::SetYValues(TChartValueList* Value) {
  FYValues->Assign(Value);
  Repaint();
}

void TChartSeries::SetHorizontal() {
  // Only the roles of the lists change. Points already stored keep their X and Y, and the sort
  // orders stay as they are.
  FYMandatory = false;
  FMandatory = FXValues;
  FPositions = FYValues;
}

void TChartSeries::ExchangePoints(int Index1, int Index2) {
  for (int i = 0; i < FValueLists.Count(); ++i) {
    TChartValueList* L = FValueLists[i];
    const double A = L->Value(Index1);
    L->SetValue(Index1, L->Value(Index2));
    L->SetValue(Index2, A);
  }
  if (FColors) {
    const int Need = std::max(Index1, Index2) + 1;
    // Pads a short colour list so that both indexes exist: with 2 colours, exchanging 1 and 4
    // extends it to 5 entries before the swap.
    if (int(FColors->size()) < Need) FColors->resize(size_t(Need), clDefault);
    std::swap((*FColors)[size_t(Index1)], (*FColors)[size_t(Index2)]);
  }
  if (FLabels.Count() > 0) FLabels.Exchange(Index1, Index2);
  // A mark the user placed belongs to its point, wherever sorting moves it.
  FMarks->Positions().Exchange(Index1, Index2);
}

TChartValueList* TChartSeries::ValueListByName(const AnsiString& Name) {
  // Searches only the extra lists. An unknown name gives the Y list, so the result is not null.
  for (int i = 2; i < FValueLists.Count(); ++i)
    if (SameText(FValueLists[i]->GetName(), Name)) return FValueLists[i];
  return FYValues;
}

double TChartSeries::GetMaxX() { return FXValues->MaxValue(); }
double TChartSeries::GetMaxY() { return FYValues->MaxValue(); }
double TChartSeries::GetMinX() { return FXValues->MinValue(); }
double TChartSeries::GetMinY() { return FYValues->MinValue(); }

// ---- names and mouse --------------------------------------------------------------------------

AnsiString TChartSeries::NameOrDefault() {
  if (!Name().empty()) return Name();
  if (!FParentChart) return AnsiString();
  // Numbers start at 1, so the first series in the chart's list gets 1 after the message text.
  return PlotMessage(PlotMsg::Series) + std::to_string(FParentChart->SeriesList()->IndexOf(this) + 1);
}

AnsiString TChartSeries::DisplayTitle() {
  if (FTitle.empty()) return NameOrDefault();
  AnsiString T = FTitle;
  // The separator would split the title into legend columns, so a space takes its place in the
  // copy; FTitle keeps it.
  std::replace(T.begin(), T.end(), LegendColumnSeparator, ' ');
  return T;
}

bool TChartSeries::TrackMouse(int X, int Y) {
  // Saves the search for a point when neither a cursor nor a handler depends on it.
  if (FCursor == crDefault && !OnMouseEnter && !OnMouseLeave) return false;
  if (PointAtPixel(X, Y) == -1) {
    // MouseInside remembers the last answer, so enter and leave fire once per crossing and not on
    // each mouse move. It is changed before the handler runs.
    if (MouseInside) {
      MouseInside = false;
      if (OnMouseLeave) OnMouseLeave(this);
    }
    return false;
  }
  // Set again on each move over a point, not only on entering.
  if (FCursor != crDefault && FParentChart) FParentChart->SetCursor(FCursor);
  if (!MouseInside) {
    MouseInside = true;
    if (OnMouseEnter) OnMouseEnter(this);
  }
  return true;
}
