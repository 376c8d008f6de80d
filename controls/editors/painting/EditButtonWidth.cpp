/*
 * Picks a button's width in order of priority: an explicit width, an assigned glyph, a caption,
 * and last the height of a horizontal scroll bar.
 */
#include <algorithm>

#include "controls/editors/painting/EditPaintHelpers.h"
#include "controls/editors/viewinfo/EditButtonViewInfo.h"
#include "controls/framework/base/Theme.h"
#include "platform/ui/SystemMetrics.h"

Integer CalcEditButtonWidth(TuiCanvas* ACanvas, TuiEditButtonViewInfo* AButtonViewInfo) {
  TuiEditButtonViewInfo* b = AButtonViewInfo;
  const TuxThemedObject themeClass = b->IsComboButton ? toComboBox : toButton;
  // The cleared wish stays in the view info after the call, so its later readers see it too.
  if (b->NativeWanted) b->NativeWanted = IsVisualStyleAvailable(themeClass);
  Integer margin = 4;
  if (b->NativeWanted) {
    const TRect m = ThemeContentMargins(themeClass, ACanvas->Handle());
    margin = m.left + m.right;
  }
  // The margin is the lower limit: without a theme, Width 2 gives 4.
  if (b->Width >= 1) return std::max(b->Width, margin);
  if (b->Kind == bkGlyph && IsGlyphAssigned(b->Glyph)) return b->Glyph->Width() + margin;
  const Integer scrollHeight = GetSystemMetrics(SM_CYHSCROLL);
  if (b->Kind == bkText) return std::max(scrollHeight, margin + ACanvas->TextWidth(b->VisibleCaption) + 3);
  return scrollHeight;
}
