/*
 * Copies and compares the parts of a button's look that decide a repaint, and reports or
 * invalidates its rectangle when they differ.
 */
#include "controls/editors/viewinfo/EditButtonViewInfo.h"

#include "platform/ui/Rects.h"
#include "platform/ui/WinUser.h"

DEFINE_METACLASS(TuiEditButtonViewInfo)

void TuiEditButtonViewInfo::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TuiEditButtonViewInfo*>(Source);
  if (source == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  NativeState = source->NativeState;
  BackgroundColor = source->BackgroundColor;
  Bounds = source->Bounds;
  Style = source->Style;
  State = source->State;
}

// Bounds takes no part, so a button that only moved counts as unchanged; a missing AOld counts as
// changed.
bool TuiEditButtonViewInfo::DiffersFrom(const TuiEditButtonViewInfo* AOld) const {
  return AOld == nullptr || Style != AOld->Style || State != AOld->State || BackgroundColor != AOld->BackgroundColor ||
         NativeState != AOld->NativeState;
}

TuiRegion* TuiEditButtonViewInfo::RegionToRepaint(const TuiEditButtonViewInfo* AOld) {
  return DiffersFrom(AOld) ? new TuiRegion(Bounds) : new TuiRegion();
}

bool TuiEditButtonViewInfo::Repaint(HWND AWnd, const TuiEditButtonViewInfo* AOld, const TPoint& AOffset) {
  if (!DiffersFrom(AOld)) return false;
  // Works on a copy: Bounds stays relative to the view info, and AOffset turns the copy into
  // window coordinates.
  TRect r = Bounds;
  OffsetRect(&r, AOffset.x, AOffset.y);
  InvalidateRect(AWnd, &r, EraseBackground);
  return true;
}
