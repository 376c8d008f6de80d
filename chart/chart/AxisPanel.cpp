// The axis panel: its creation with the six standard axes, paging, the series' data sources, the
// legend box, copying and the stored legacy paging properties.
#include "chart/chart/AxisPanel.h"

#include "chart/series/ChartSeries.h"
#include "chart/base/PlotConst.h"
#include "chart/series/SeriesMarks.h"
#include "chart/series/SeriesSupport.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Format.h"

DEFINE_METACLASS(TCustomAxisPanel)
DEFINE_METACLASS(TChartPage)

BEGIN_PUBLISHED_TABLE(TChartPage)
  Prop("AutoScale", &Self::GetAutoScale, &Self::SetAutoScale).Default(false),
  Prop("Current", &Self::GetCurrent, &Self::SetCurrent).Default(1),
  Prop("MaxPointsPerPage", &Self::GetMaxPointsPerPage, &Self::SetMaxPointsPerPage).Default(0),
  Prop("ScaleLastPage", &Self::GetScaleLastPage, &Self::SetScaleLastPage).Default(true),
END_PUBLISHED_TABLE

TCustomAxisPanel::TCustomAxisPanel(TComponent* AOwner) : TCustomPlotPanelExtended(AOwner) {
  // Off until the end, so that the setters called below cause no repaint of a half-built chart.
  RepaintOnChange = false;
  FChart3DPercent = 15;
  FTools = std::make_unique<TChartTools>();
  FSeriesList = std::make_unique<TChartSeriesList>(this);
  FAxesList = std::make_unique<TChartAxes>();
  FCustomAxes = std::make_unique<TChartCustomAxes>(this);
  // The six axes are created in this collection and kept as plain pointers; the destructor does
  // not delete them one by one.
  TCollection* axes = FCustomAxes.get();
  BottomAxis = new TChartAxis(axes);
  BottomAxis->SetHorizontal(true);
  TopAxis = new TChartAxis(axes);
  TopAxis->SetHorizontal(true);
  TopAxis->OtherSide = true;
  TopAxis->ZPosition = 100;
  TopAxis->Grid->SetZPosition(100);
  TopAxis->Grid->DefaultZPosition = 100;
  LeftAxis = new TChartAxis(axes);
  LeftAxis->Title->SetAngle(90);
  LeftAxis->Title->DefaultAngle = 90;
  RightAxis = new TChartAxis(axes);
  RightAxis->Title->SetAngle(270);
  RightAxis->Title->DefaultAngle = 270;
  RightAxis->OtherSide = true;
  RightAxis->ZPosition = 100;
  RightAxis->Grid->SetZPosition(100);
  RightAxis->Grid->DefaultZPosition = 100;
  DepthAxis = new TChartDepthAxis(axes);
  DepthAxis->OtherSide = true;
  DepthTopAxis = new TChartDepthAxis(axes);
  FPages = std::make_unique<TChartPage>(this);
  RepaintOnChange = true;
}

// The order matters: the series go first, while pages, axes and the series list still exist, and
// each part is then reset explicitly. Left to the members, destruction would run in reverse order
// of declaration.
TCustomAxisPanel::~TCustomAxisPanel() {
  Destroying();
  RepaintOnChange = false;
  FreeAllSeries(nullptr);
  FPages.reset();
  FAxesList.reset();
  FCustomAxes.reset();
  FSeriesList.reset();
  FTools.reset();
}

// The groups belong to the series list, so this is valid only while FSeriesList exists.
TSeriesGroups* TCustomAxisPanel::SeriesGroups() const { return FSeriesList->Groups(); }
void TCustomAxisPanel::SetSeriesGroups(TSeriesGroups* Value) { SeriesGroups()->Assign(Value); }
bool TCustomAxisPanel::HasSeriesGroups() const { return SeriesGroups()->Count() > 0; }

void TCustomAxisPanel::Loaded() {
  TCustomPlotPanelExtended::Loaded();
  // Done after the base class has finished loading, when the series that the groups refer to have
  // been read.
  for (int i = 0; i < SeriesGroups()->Count(); ++i) SeriesGroups()->Group(i)->FindStoredSeries();
}

void TCustomAxisPanel::SetChart3DPercent(int Value) {
  // 1 and 100 are accepted; 0 or 101 throws before the field changes.
  if (Value < 1 || Value > 100) throw Exception(Format(PlotMessage(PlotMsg::Chart3DPercent), {1, 100}));
  SetIntegerValue(FChart3DPercent, Value);
}

void TCustomAxisPanel::Assign(TPersistent* Source) {
  // The six axis pointers are not replaced: each axis takes over the settings of its counterpart.
  // Series are not copied here, and the base class gets the source whatever its type.
  if (auto* p = dynamic_cast<TCustomAxisPanel*>(Source)) {
    FChart3DPercent = p->FChart3DPercent;
    AxisBehind = p->AxisBehind;
    AxisVisible = p->AxisVisible;
    BottomAxis->Assign(p->BottomAxis);
    ClipPoints = p->ClipPoints;
    ChartPalette = p->ChartPalette;
    FCustomAxes->Assign(p->FCustomAxes.get());
    LeftAxis->Assign(p->LeftAxis);
    DepthAxis->Assign(p->DepthAxis);
    DepthTopAxis->Assign(p->DepthTopAxis);
    FPages->Assign(p->FPages.get());
    RightAxis->Assign(p->RightAxis);
    TopAxis->Assign(p->TopAxis);
    View3DWalls = p->View3DWalls;
  }
  TCustomPlotPanelExtended::Assign(Source);
}

void TCustomAxisPanel::DefineProperties(TFiler* Filer) {
  TCustomPlotPanelExtended::DefineProperties(Filer);
  // Older forms stored the paging settings on the chart.
  Filer->DefineProperty(
      "MaxPointsPerPage", [this](TReader* R) { FPages->SetMaxPointsPerPage(int(R->ReadInteger())); }, nullptr, false);
  // No writer is given for these three names, so they are read but not stored again. The setters
  // run while the chart is loading, so the page number is not limited yet.
  Filer->DefineProperty("Page", [this](TReader* R) { FPages->SetCurrent(int(R->ReadInteger())); }, nullptr, false);
  Filer->DefineProperty(
      "ScaleLastPage", [this](TReader* R) { FPages->SetScaleLastPage(R->ReadBoolean()); }, nullptr, false);
}

void TCustomAxisPanel::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  TCustomPlotPanelExtended::GetChildren(Proc, Root);
  for (int i = 0; i < SeriesCount(); ++i) Proc(FSeriesList->Series(i));
}

void TCustomAxisPanel::DrawLegendBox(const TRect& Rect) {
  TCanvas3D* c = Canvas3D();
  c->Rectangle(Rect.left, Rect.top, Rect.right, Rect.bottom);
  if (c->Brush->GetColor() != LegendBackColor) return;
  // A box in the legend's own colour would not show: outline it again.
  const TColor pen = c->Pen->GetColor();
  if (c->Brush->GetColor() == clBlack) c->Pen->SetColor(clWhite);
  // On a black box the outline is white; the clear brush keeps this second rectangle from filling
  // the box again.
  c->Brush->SetStyle(bsClear);
  c->Rectangle(Rect.left, Rect.top, Rect.right, Rect.bottom);
  c->Pen->SetColor(pen);
}

// ---- data sources ----

void TCustomAxisPanel::RefreshSeriesData(TChartSeries* Series) {
  if (Series->ComponentState().Contains(TComponentStateFlag::csLoading)) return;
  // A data source wins over everything else: a series is copied, a source component reloads, and
  // neither a function nor sample values are tried here after it.
  if (TComponent* source = Series->DataSource()) {
    if (auto* s = dynamic_cast<TChartSeries*>(source)) Series->CopyValuesFrom(s);
    else if (auto* c = dynamic_cast<TPlotSeriesSource*>(source)) c->Reload();
    return;
  }
  if (TPlotFunction* f = Series->PlotFunction(); f != nullptr && f->NeedsNoSource()) {
    Series->BeginUpdate();
    try {
      Series->ClearPoints();
      f->AddPointsWithoutSource();
    } catch (...) {
      // Closes the BeginUpdate on failure too, or the series would stay in its updating state.
      Series->EndUpdate();
      throw;
    }
    Series->EndUpdate();
    return;
  }
  if (!Series->HasOwnData && Series->ComponentState().Contains(TComponentStateFlag::csDesigning))
    Series->FillSampleValues(Series->DefaultSampleCount());
}

bool TCustomAxisPanel::AcceptsDataSource(TChartSeries* Series, TComponent* Component) {
  if (auto* s = dynamic_cast<TChartSeries*>(Component)) return Series->AcceptsSourceSeries(s);
  if (auto* c = dynamic_cast<TPlotSeriesSource*>(Component)) return c->UsableIn(this);
  return false;
}

void TCustomAxisPanel::ForgetDataSource(TChartSeries* Series, TComponent* Component) {
  // Acts only when the component is the series' present source; a series used as source is left
  // alone here.
  if (auto* c = dynamic_cast<TPlotSeriesSource*>(Component))
    if (Series->DataSource() == c) c->SetSeries(nullptr);
}

// ---- paging ----

int TCustomAxisPanel::PageCount() {
  const int perPage = FPages->GetMaxPointsPerPage();
  if (perPage <= 0 || SeriesCount() == 0) return 1;
  auto pagesOn = [&](TChartAxis* Axis) {
    int largest = -1;
    for (int i = 0; i < SeriesCount(); ++i) {
      TChartSeries* s = SeriesAt(i);
      if (s->GetActive() && s->IsOnAxis(Axis)) largest = std::max(largest, s->PointCount());
    }
    if (largest < 0) return 1;
    // Rounds up: 25 points at 10 per page give 34 / 10 = 3, and 20 points give 29 / 10 = 2.
    return (largest + perPage - 1) / perPage;
  };
  // The first series alone decides the direction: with YMandatory the pages are counted on the
  // horizontal axes, otherwise on the vertical ones.
  const bool vertical = SeriesAt(0)->YMandatory();
  return vertical ? std::max(pagesOn(TopAxis), pagesOn(BottomAxis)) : std::max(pagesOn(LeftAxis), pagesOn(RightAxis));
}

int TChartPage::Count() { return FChart->PageCount(); }

void TChartPage::SetAutoScale(bool Value) { FChart->SetBooleanValue(FAutoScale, Value); }
void TChartPage::SetScaleLastPage(bool Value) { FChart->SetBooleanValue(FScaleLastPage, Value); }

bool TChartPage::Reading() const { return FChart->ComponentState().Contains(TComponentStateFlag::csLoading); }

void TChartPage::SetCurrent(int Value) {
  // A chart reading its form has no points yet to count pages by: the stored page stays.
  if (Reading()) {
    FCurrent = Value;
    return;
  }
  const int pages = FChart->PageCount();
  if (Value > pages) Value = pages;
  // Comes after the upper limit, because a chart whose active series are empty can count 0 pages
  // and still ends on page 1.
  if (Value <= 0) Value = 1;
  if (Value == FCurrent) return;
  // Stored before the event, so listeners and OnPageChange see the new page.
  FChart->SetIntegerValue(FCurrent, Value);
  TChartChangePage e;
  FChart->BroadcastEvent(&e);
  if (FChart->OnPageChange) FChart->OnPageChange(this);
}

void TChartPage::SetMaxPointsPerPage(int Value) {
  if (Value < 0) throw ChartException(PlotMessage(PlotMsg::MaxPointsPerPage));
  FChart->SetIntegerValue(FMaxPointsPerPage, Value);
  // Larger pages can leave the current one past the end: 100 points on page 10 of 10 become 4
  // pages of 25, so page 4 is chosen. SetCurrent then sends its own event before the one below.
  if (!Reading() && FChart->PageCount() < FCurrent) SetCurrent(FChart->PageCount());
  TChartChangePage e;
  FChart->BroadcastEvent(&e);
}

// Copies directly, without limiting the page, repainting or sending an event; FChart stays.
void TChartPage::Assign(TPersistent* Source) {
  if (auto* p = dynamic_cast<TChartPage*>(Source)) {
    FAutoScale = p->FAutoScale;
    FCurrent = p->FCurrent;
    FMaxPointsPerPage = p->FMaxPointsPerPage;
    FScaleLastPage = p->FScaleLastPage;
    return;
  }
  TPersistent::Assign(Source);
}
