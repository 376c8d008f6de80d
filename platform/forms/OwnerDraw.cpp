/*
 * Paints one owner-drawn item on a framework canvas. A control canvas borrows the DC through
 * PaintOn; another canvas has its handle set for the painting and cleared afterwards, also when
 * painting throws.
 */
#include "platform/forms/OwnerDraw.h"

// The mask keeps the 13 bits that have a flag in TOwnerDrawStateFlag.
TOwnerDrawState OwnerDrawState(UINT ItemState) { return TOwnerDrawState::FromBits(ItemState & 0x1FFF); }

void DrawOwnerItem(TCanvas* Canvas, TWinControl* Control, const DRAWITEMSTRUCT& Item,
                   const std::function<void(Integer, const TRect&, TOwnerDrawState)>& Draw, bool DrawsFocusRect) {
  const TOwnerDrawState state = OwnerDrawState(Item.itemState);
  // An itemID of 0xFFFFFFFF means no item and becomes -1 here.
  const auto index = static_cast<Integer>(static_cast<int>(Item.itemID));
  auto* control = dynamic_cast<TControlCanvas*>(Canvas);
  auto paint = [&] {
    Canvas->Font()->Assign(Control->Font());
    Canvas->Brush()->Assign(Control->Brush());
    if (index >= 0 && state.Contains(odSelected)) {
      Canvas->Brush()->SetColor(clHighlight);
      Canvas->Font()->SetColor(clHighlightText);
    }
    const TRect r = Item.rcItem;
    if (index >= 0) Draw(index, r, state);
    else Canvas->FillRect(r);
    if (state.Contains(odFocused) && DrawsFocusRect) Canvas->DrawFocusRect(r);
  };
  if (control != nullptr) {
    control->PaintOn(Item.hDC, paint);
    return;
  }
  Canvas->SetHandle(Item.hDC);
  try {
    paint();
  } catch (...) {
    Canvas->SetHandle(nullptr);
    throw;
  }
  Canvas->SetHandle(nullptr);
}
