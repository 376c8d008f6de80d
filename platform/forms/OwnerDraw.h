#pragma once
// Owner-drawn items of list boxes and combo boxes: the item's state as the framework names it,
// the events that draw and measure items, and the drawing step both controls share.
#include <functional>

#include "platform/forms/Controls.h"

// In the order of the window layer's ODS_* bits.
enum TOwnerDrawStateFlag {
  odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight, odInactive, odNoAccel,
  odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit
};
using TOwnerDrawState = Set<TOwnerDrawStateFlag>;

using TDrawItemEvent =
    std::function<void(TWinControl* Control, Integer Index, const TRect& Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, Integer Index, Integer& Height)>;

TOwnerDrawState OwnerDrawState(UINT ItemState);

// One CN_DRAWITEM: Canvas takes the item's DC with the control's font and brush; a selected item
// gets the highlight colours; Draw paints an item (a request for no item only fills the
// rectangle); a focused item gets the focus rectangle unless DrawsFocusRect says no.
void DrawOwnerItem(TCanvas* Canvas, TWinControl* Control, const DRAWITEMSTRUCT& Item,
                   const std::function<void(Integer Index, const TRect& Rect, TOwnerDrawState State)>& Draw,
                   bool DrawsFocusRect = true);
