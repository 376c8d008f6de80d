// The mouse zoom settings and the drag rectangle state.
#include "chart/panel/PlotPanelExtended.h"

#include <utility>

#include "platform/rtl/PropInfo.h"

// Holds the mouse zoom settings and the two corners of a drag rectangle. StartAt begins a drag and
// OrderCorners puts the corners in order. The zoom brush and pen are made on first read and freed
// by setting null.
DEFINE_METACLASS(TPlotZoomBrush)
DEFINE_METACLASS(TPlotZoomPen)
DEFINE_METACLASS(TPlotZoom)

BEGIN_PUBLISHED_TABLE(TPlotZoomBrush)
  Prop("Color", &Self::GetColor, &Self::SetColor).Default(clWhite).WithIdents(ColorIdents()),
  Prop("Style", &Self::GetStyle, &Self::SetStyle).Default(bsClear),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TPlotZoomPen)
  Prop("Color", &Self::GetColor, &Self::SetColor).WithIdents(ColorIdents()).Stored(&Self::IsColorStored),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TPlotZoom)
  Prop("Allow", &Self::Allow).Default(true),
  Prop("Animated", &Self::Animated).Default(false),
  Prop("AnimatedSteps", &Self::AnimatedSteps).Default(8),
  Prop("Brush", &Self::Brush, &Self::SetBrush),
  Prop("Direction", &Self::Direction).Default(tzdBoth),
  Prop("KeyShift", &Self::KeyShift),
  Prop("MinimumPixels", &Self::MinimumPixels).Default(16),
  Prop("MouseButton", &Self::MouseButton).Default(mbLeft),
  Prop("Pen", &Self::Pen, &Self::SetPen),
  Prop("UpLeftZooms", &Self::UpLeftZooms).Default(false),
END_PUBLISHED_TABLE

void TZoomPanning::StartAt(int X, int Y) {
  // Both corners start on the same point, so the rectangle is empty until the corner moves.
  AnchorX = CornerX = X;
  AnchorY = CornerY = Y;
  Dragging = true;
}

// Each axis is swapped on its own: anchor X 50 and corner X 20 become 20 and 50. The drag
// direction is lost afterwards, so test it first.
void TZoomPanning::OrderCorners() {
  if (CornerX < AnchorX) std::swap(AnchorX, CornerX);
  if (CornerY < AnchorY) std::swap(AnchorY, CornerY);
}

TPlotZoomBrush::TPlotZoomBrush() {
  SetColor(clWhite);
  SetStyle(bsClear);
}

// Must match StoredDefaultColor, or an untouched pen would count as changed and be stored.
TPlotZoomPen::TPlotZoomPen() { SetColor(clWhite); }

TPlotZoom::TPlotZoom() = default;
TPlotZoom::~TPlotZoom() = default;

TPlotZoomBrush* TPlotZoom::Brush() const {
  if (!FBrush) FBrush = std::make_unique<TPlotZoomBrush>();
  return FBrush.get();
}

void TPlotZoom::SetBrush(TPlotZoomBrush* Value) {
  // The next read makes a new brush with the constructor's white, clear defaults.
  if (!Value) FBrush.reset();
  else Brush()->Assign(Value);
}

TPlotZoomPen* TPlotZoom::Pen() const {
  if (!FPen) FPen = std::make_unique<TPlotZoomPen>();
  return FPen.get();
}

void TPlotZoom::SetPen(TPlotZoomPen* Value) {
  if (!Value) FPen.reset();
  else Pen()->Assign(Value);
}

void TPlotZoom::Assign(TPersistent* Source) {
  auto* z = dynamic_cast<TPlotZoom*>(Source);
  if (!z) return;
  Allow = z->Allow;
  Animated = z->Animated;
  AnimatedSteps = z->AnimatedSteps;
  // Reads the field, not Brush(), so copying does not make a brush in the source; null frees the
  // one here.
  SetBrush(z->FBrush.get());
  Direction = z->Direction;
  KeyShift = z->KeyShift;
  MouseButton = z->MouseButton;
  SetPen(z->FPen.get());
}
