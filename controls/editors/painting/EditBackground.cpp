/*
 * Paints an editor in layers: frame and background first, then the buttons on top. A saved clip
 * region keeps the first layer off the button rectangles where the buttons cover them themselves.
 */
#include "controls/editors/painting/EditBackground.h"

#include "controls/editors/painting/EditPaintHelpers.h"
#include "controls/editors/viewdata/EditViewData.h"
#include "controls/framework/lookandfeel/BrushCache.h"
#include "platform/gdi/Gdi.h"

bool EditViewDataHasShadow(TuiCustomEditViewData* AViewData) {
  TuiCustomEditStyle* style = AViewData->GetStyle();
  return style->GetShadow() && !TuiCustomEditViewData::DrawsNatively(style->GetLookAndFeel());
}

void DrawEditBackground(TuiCanvas* ACanvas, TuiCustomEditViewInfo* AViewInfo, bool AWhole, Integer ANativeVariant) {
  TuiCustomEditViewInfo* vi = AViewInfo;
  // Buttons paint their own rectangles, unless their theme needs the background under them.
  const bool clipButtons = vi->ButtonCount() > 0 && !vi->ButtonInfos[0]->PartlyTransparentTheme;
  if (clipButtons) {
    ACanvas->SaveDC();
    for (const auto& b : vi->ButtonInfos) ACanvas->ExcludeClipRect(b->VisibleBounds);
  }
  // An in-place editor's draw handler may take over the background; frame and fill are then
  // skipped, but the buttons are still drawn.
  if (!(vi->InPlace && vi->FireDrawBackground(ACanvas))) {
    HBRUSH brush = uiSharedSolidBrush(vi->InteriorColor);
    if (vi->NativeStyle) {
      vi->DrawNativeFrame(ACanvas, AWhole, brush, ANativeVariant);
    } else {
      // The save and restore keep the frame painter's changes to the device context away from the
      // fills below.
      ACanvas->SaveDC();
      vi->PaintEditFrame(ACanvas);
      ACanvas->RestoreDC();
      if (vi->InPlace) {
        if (!vi->Transparent) {
          if (AWhole) FillRectWithColor(ACanvas, vi->OuterRect, vi->InteriorColor);
          else if (vi->InnerControlVisible) FillFrameBand(ACanvas, vi->OuterRect, vi->InsideBorderRect, brush);
        }
      } else if (AWhole && !vi->Transparent) {
        // Stops at the inside of the border, so the frame just painted stays visible.
        FillRectWithColor(ACanvas, vi->InsideBorderRect, vi->InteriorColor);
      }
    }
  }
  // Must come before DrawButtons, whose rectangles are still clipped out until then.
  if (clipButtons) ACanvas->RestoreDC();
  vi->DrawButtons(ACanvas);
}
