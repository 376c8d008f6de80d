// The canvas layer's process-wide state and its start-up step.
#include "chart/canvas/PlotBlend.h"
#include "chart/canvas/PlotCanvas.h"
#include "chart/base/PlotConst.h"
#include "platform/rtl/NumberText.h"

HRGN SavedClipRegion = nullptr;
bool HasSavedClip = false;
bool IsNTPlatform = false;
AnsiString DefaultFontName;
int DefaultFontSize = 8;
Byte TextQuality = ANTIALIASED_QUALITY;
TSetDCBrushColorProc BoundSetDCBrushColor = nullptr;
TAlphaBlendProc BoundAlphaBlend = nullptr;
bool UseAlphaBlend = false;
TPlotHtmlDrawProc PlotHtmlDrawProc = nullptr;
int CylinderSides = 16;

// The platform always offers AlphaBlend and SetDCBrushColor; tests clear the bindings to reach the
// fallbacks (brush per band, per-pixel blending).
void PlotCanvasInitialization() {
  IsNTPlatform = true;
  BoundAlphaBlend = &AlphaBlend;
  UseAlphaBlend = true;
  SavedClipRegion = CreateRectRgn(0, 0, 0, 0);
  HasSavedClip = false;
  DefaultFontName = PlotMessage(105);
  DefaultFontSize = StrToIntDef(PlotMessage(89), 8);
  BoundSetDCBrushColor = &SetDCBrushColor;
}

void PlotCanvasFinalization() {
  BoundAlphaBlend = nullptr;
  UseAlphaBlend = false;
  BoundSetDCBrushColor = nullptr;
  if (SavedClipRegion) DeleteObject(SavedClipRegion);
  SavedClipRegion = nullptr;
  HasSavedClip = false;
  DefaultFontName.clear();
}
