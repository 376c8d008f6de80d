// The panel's value setters that the panel and every element belonging to it store through,
// its canvas brush choice and its event broadcast.
#include <algorithm>

#include "chart/panel/PlotPanel.h"

DEFINE_METACLASS(TPlotEvent)
DEFINE_METACLASS(TPlotMouseEvent)
DEFINE_METACLASS(TPlotView3DEvent)

void TCustomPlotPanel::SetStringValue(AnsiString& Field, const AnsiString& Value) {
  if (Field == Value) return;
  Field = Value;
  Invalidate();
}

void TCustomPlotPanel::SetDoubleValue(double& Field, double Value) {
  if (Field == Value) return;
  Field = Value;
  Invalidate();
}

void TCustomPlotPanel::SetColorValue(TColor& Field, TColor Value) {
  if (Field == Value) return;
  Field = Value;
  Invalidate();
}

void TCustomPlotPanel::SetBooleanValue(bool& Field, bool Value) {
  if (Field == Value) return;
  Field = Value;
  Invalidate();
}

void TCustomPlotPanel::SetIntegerValue(int& Field, int Value) {
  if (Field == Value) return;
  Field = Value;
  Invalidate();
}

void TCustomPlotPanel::SetCanvasBrush(TColor Colour, TChartBrush* Brush, TColor BackColour) {
  // A hatch in the colour of its background would not show.
  if (Brush->GetStyle() != bsSolid && Colour == BackColour) Colour = BackColour == clBlack ? clWhite : clBlack;
  FCanvas3D->ApplyBrush(Brush, Colour, BackColour);
}

TPlotEvent* TCustomPlotPanel::BroadcastEvent(TPlotEvent* Event) {
  if (ComponentState().Contains(TComponentStateFlag::csDestroying)) return Event;
  Event->Sender = this;
  const bool Mouse = dynamic_cast<TPlotMouseEvent*>(Event) != nullptr;
  // By index, stepping on only while the listener just told still sits there: one that removes
  // itself (or one before it) must not make its successor miss the event.
  for (size_t i = 0; i < FListeners.size();) {
    IPlotListener* Listener = FListeners[i];
    Listener->ReceiveEvent(Event);
    if (Mouse && MouseCancelled) break;
    if (i < FListeners.size() && FListeners[i] == Listener) ++i;
  }
  return Event;
}

void TCustomPlotPanel::AddListener(IPlotListener* Listener) {
  if (Listener && std::find(FListeners.begin(), FListeners.end(), Listener) == FListeners.end())
    FListeners.push_back(Listener);
}

void TCustomPlotPanel::RemoveListener(IPlotListener* Listener) {
  std::erase(FListeners, Listener);
}
