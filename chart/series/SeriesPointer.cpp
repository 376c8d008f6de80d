// The series pointer's settings (its drawing is in SeriesPointerPaint.cpp).
#include "chart/series/SeriesPointer.h"

#include "chart/chart/AxisPanel.h"
#include "chart/series/ChartSeries.h"
#include "chart/base/PlotConst.h"
#include "platform/rtl/PropInfo.h"

// Publishes the pointer's properties with their defaults, builds its gradient and shadow, copies
// it from another pointer and reads its Z planes from the series. Plain settings go through Store,
// while changes inside the gradient or shadow arrive at ShapeChanged by a shared callback. A
// pointer can exist without a series: its constructor then sets no parent, and its Z values read
// 0.
DEFINE_METACLASS(TSeriesPointer)

BEGIN_PUBLISHED_TABLE(TSeriesPointer)
  Prop("Brush", &Self::Brush, &Self::SetBrush),
  Prop("Dark3D", &Self::GetDark3D, &Self::SetDark3D).Default(true),
  Prop("Draw3D", &Self::GetDraw3D, &Self::SetDraw3D).Default(true),
  Prop("Gradient", &Self::Gradient, &Self::SetGradient),
  Prop("HorizSize", &Self::GetHorizSize, &Self::SetHorizSize).Default(4),
  Prop("InflateMargins", &Self::GetInflateMargins, &Self::SetInflateMargins).Default(true),
  Prop("Pen", &Self::Pen, &Self::SetPen),
  Prop("Shadow", &Self::Shadow, &Self::SetShadow),
  Prop("Style", &Self::GetStyle, &Self::SetStyle).Default(psRectangle),
  Prop("Transparency", &Self::GetTransparency, &Self::SetTransparency).Default(0),
  Prop("VertSize", &Self::GetVertSize, &Self::SetVertSize).Default(4),
  Prop("Visible", &Self::GetVisible, &Self::SetVisible).Default(true),
END_PUBLISHED_TABLE

TSeriesPointer::TSeriesPointer(TChartSeries* Series) : FSeries(Series) {
  if (Series) SetParent(Series->ParentChart());
  // The callback holds this pointer, and both objects that receive it are owned by the pointer.
  auto Changed = [this](TObject* Sender) { ShapeChanged(Sender); };
  FGradient = std::make_unique<TPlotGradient>(Changed);
  FShadow = std::make_unique<TPlotShadow>(Changed);
  FShadow->InitDefaults(clBlack, 3);
  FShadow->SetVisible(false);
  // Matches the visibility set just above, so that a hidden shadow counts as the default state.
  FShadow->StoredDefaultVisible = false;
}

TSeriesPointer::~TSeriesPointer() = default;

void TSeriesPointer::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TSeriesPointer*>(Source)) {
    // Fields are copied directly, without Store and the size checks of the setters.
    FDark3D = S->FDark3D;
    FDraw3D = S->FDraw3D;
    FGradient->Assign(S->FGradient.get());
    FHorizSize = S->FHorizSize;
    FInflateMargins = S->FInflateMargins;
    FShadow->Assign(S->FShadow.get());
    FStyle = S->FStyle;
    FTransparency = S->FTransparency;
    FVertSize = S->FVertSize;
  }
  // Runs for any source, so one that is not a series pointer still reaches the base class.
  TPlotCustomShapeBrushPen::Assign(Source);
}

void TSeriesPointer::Invalidate() {
  if (FParent) FParent->Invalidate();
}

void TSeriesPointer::SetDark3D(bool Value) { Store(FDark3D, Value); }
void TSeriesPointer::SetDraw3D(bool Value) { Store(FDraw3D, Value); }
void TSeriesPointer::SetInflateMargins(bool Value) { Store(FInflateMargins, Value); }
void TSeriesPointer::SetStyle(TSeriesPointerStyle Value) { Store(FStyle, Value); }
void TSeriesPointer::SetTransparency(TPlotTransparency Value) { Store(FTransparency, Value); }

void TSeriesPointer::SetHorizSize(int Value) {
  // Throws before anything is stored, so a rejected size leaves the old one in place; 1 is the
  // smallest accepted.
  if (Value <= 0) throw ChartException(PlotMessage(PlotMsg::PointerSize));
  Store(FHorizSize, Value);
}

void TSeriesPointer::SetVertSize(int Value) {
  if (Value <= 0) throw ChartException(PlotMessage(PlotMsg::PointerSize));
  Store(FVertSize, Value);
}

int TSeriesPointer::StartZ() const { return FSeries ? FSeries->StartZ : 0; }
int TSeriesPointer::MiddleZ() const { return FSeries ? FSeries->MiddleZ : 0; }
int TSeriesPointer::EndZ() const { return FSeries ? FSeries->EndZ : 0; }
