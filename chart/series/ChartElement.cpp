/*
 * Holds the state that drawable chart parts share and gets changes onto the screen. The property
 * setters compare, store and then call Repaint, which invalidates the parent chart if there is
 * one; pen and brush changes reach the same place through CanvasChanged and the virtual
 * HandleCanvasChange. A custom series also broadcasts active and title changes through its chart.
 * Without a parent chart values are stored silently.
 */
#include "chart/series/ChartElement.h"

#include "chart/chart/AxisPanel.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Writer.h"

DEFINE_METACLASS(TCustomChartElement)
DEFINE_METACLASS(TCustomChartSeries)

TCustomChartElement::TCustomChartElement(TComponent* AOwner) : TComponent(AOwner) {
  // Both callbacks capture this, so the pen and brush must not outlive the element; it owns them
  // through unique_ptr.
  FBrush = std::make_unique<TChartBrush>([this](TObject* Sender) { CanvasChanged(Sender); });
  FPen = std::make_unique<TChartPen>([this](TObject* Sender) { CanvasChanged(Sender); });
}

TCustomChartElement::~TCustomChartElement() {
  // Leaving the chart takes the element out of the chart's list.
  SetParentChart(nullptr);
}

void TCustomChartElement::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TCustomChartElement*>(Source);
  if (!S) return TComponent::Assign(Source);
  // Written directly rather than through SetActive, so copying broadcasts no event. The parent
  // chart is not copied.
  FActive = S->FActive;
  FBrush->Assign(S->FBrush.get());
  FPen->Assign(S->FPen.get());
  SetTag(S->Tag());
}

void TCustomChartElement::SetActive(bool Value) { SetBooleanProperty(FActive, Value); }

// This version only stores the pointer. TChartSeries overrides it to leave the old chart's list
// and enter the new one.
void TCustomChartElement::AttachToChart(TCustomAxisPanel* Value) { FParentChart = Value; }

TComponent* TCustomChartElement::GetParentComponent() const { return FParentChart; }

void TCustomChartElement::SetParentComponent(TComponent* Value) {
  if (auto* Chart = dynamic_cast<TCustomAxisPanel*>(Value)) SetParentChart(Chart);
}

void TCustomChartElement::Repaint() {
  if (FParentChart) FParentChart->Invalidate();
}

void TCustomChartElement::SetBooleanProperty(bool& Field, bool Value) {
  if (Field == Value) return;
  Field = Value;
  Repaint();
}

void TCustomChartElement::SetColorProperty(TColor& Field, TColor Value) {
  if (Field == Value) return;
  Field = Value;
  Repaint();
}

void TCustomChartElement::SetDoubleProperty(double& Field, double Value) {
  // Only < or > count, so NaN never changes anything.
  if (!(Value < Field || Value > Field)) return;
  Field = Value;
  Repaint();
}

void TCustomChartElement::SetIntegerProperty(int& Field, int Value) {
  if (Field == Value) return;
  Field = Value;
  Repaint();
}

void TCustomChartElement::SetStringProperty(AnsiString& Field, const AnsiString& Value) {
  if (Field == Value) return;
  Field = Value;
  Repaint();
}

TCustomChartSeries::TCustomChartSeries(TComponent* AOwner) : TCustomChartElement(AOwner) {}

void TCustomChartSeries::Assign(TPersistent* Source) {
  // A source that is an element but not a series skips this block, yet still gives its active
  // flag, brush and pen below.
  if (auto* S = dynamic_cast<TCustomChartSeries*>(Source)) {
    FShowInLegend = S->FShowInLegend;
    FTitle = S->FTitle;
    Style = S->Style;
    Identifier = S->Identifier;
  }
  TCustomChartElement::Assign(Source);
}

void TCustomChartSeries::SetActive(bool Value) {
  // The check stands here, not in SetBooleanProperty, because the broadcast too must happen only
  // on a real change.
  if (FActive == Value) return;
  FActive = Value;
  Repaint();
  if (FParentChart) FParentChart->BroadcastSeriesEvent(this, tseActive);
}

void TCustomChartSeries::SetGallery3D(bool Value) {
  if (FParentChart) FParentChart->SetView3D(Value);
}

void TCustomChartSeries::SetShowInLegend(bool Value) { SetBooleanProperty(FShowInLegend, Value); }

void TCustomChartSeries::SetTitle(const AnsiString& Value) {
  // There is no equality test: setting the same title again still broadcasts tseTitle.
  FTitle = Value;
  if (FParentChart) FParentChart->BroadcastSeriesEvent(this, tseTitle);
}

void TCustomChartSeries::DefineProperties(TFiler* Filer) {
  TCustomChartElement::DefineProperties(Filer);
  // Style is masked to its six flags both ways, so a stored 0x7F reads back as 0x3F.
  Filer->DefineProperty(
      "Identifier", [this](TReader* R) { Identifier = R->ReadString(); },
      [this](TWriter* W) { W->WriteString(Identifier); }, !Identifier.empty());
  Filer->DefineProperty(
      "Style", [this](TReader* R) { Style = TSeriesStyle::FromBits(std::uint64_t(R->ReadInteger()) & 0x3F); },
      [this](TWriter* W) { W->WriteInteger(Integer(Style.Bits() & 0x3F)); }, !Style.Empty());
}
