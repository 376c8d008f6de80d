#include "controls/editors/combo/ComboBoxListBox.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiOwner.h"
#include "platform/ui/WinUser.h"

DEFINE_METACLASS(TuiCustomComboBoxListBox)
DEFINE_METACLASS(TuiComboBoxListBox)

TuiCustomComboBoxListBox::TuiCustomComboBoxListBox(TComponent* AOwner) : TuiCustomEditListBox(AOwner) {
  SetStyle(lbOwnerDrawVariable);
}

Integer TuiCustomComboBoxListBox::GetListHeight(Integer ARowCount) {
  Integer height = 0;
  for (Integer i = 0; i < ARowCount; ++i) height += GetRowHeight(i);
  return height;
}

void TuiCustomComboBoxListBox::CreateParams(TCreateParams& Params) {
  TuiCustomEditListBox::CreateParams(Params);
  // Items wider than a narrow list scroll across the width the list is given: that needs the bar.
  Params.Style |= WS_HSCROLL;
  // Owner drawing may lay an item out by the list's width.
  IuiComboBoxListHost* host = ComboHost();
  if (host && host->IsOnDrawItemAssigned()) Params.WindowClass.style |= CS_HREDRAW;
}

bool TuiCustomComboBoxListBox::CustomDrawItem(Integer AIndex, const TRect& ARect, TOwnerDrawState AState) {
  IuiComboBoxListHost* host = ComboHost();
  if (!host || !host->IsOnDrawItemAssigned()) return false;
  host->DoDrawItem(UiCanvas(), AIndex, AState, ARect);
  return true;
}

void TuiCustomComboBoxListBox::GetItemText(Integer AIndex, AnsiString& AText) {
  IuiComboBoxListHost* host = ComboHost();
  if (host && host->ComboLookupData()) host->ComboLookupData()->KeyDisplayText(Variant(AIndex), AText);
  else AText.clear();
}

void TuiCustomComboBoxListBox::RecalcItemMetrics() { RecreateWnd(); }

void TuiCustomComboBoxListBox::MeasureItem(Integer AIndex, Integer& AHeight) { AHeight = GetRowHeight(AIndex); }

void TuiCustomComboBoxListBox::MouseMove(TShiftState Shift, int X, int Y) {
  IuiComboBoxListHost* host = ComboHost();
  // The list moved under a resting mouse (keys, opening): no hot tracking for that move.
  if (host && host->GetIgnoreListMouseMove()) {
    host->SetIgnoreListMouseMove(false);
    return;
  }
  TuiCustomEditListBox::MouseMove(Shift, X, Y);
}

Integer TuiComboBoxListBox::GetRowHeight(Integer AIndex) {
  IuiComboBoxListHost* host = ComboHost();
  const Integer itemHeight = host ? host->ComboItemHeight() : 0;
  Integer height = itemHeight > 0 ? itemHeight : TuiCustomComboBoxListBox::GetRowHeight(AIndex);
  if (AIndex >= 0 && host && host->IsOnMeasureItemAssigned()) host->DoMeasureItem(AIndex, UiCanvas(), height);
  return height;
}

void TuiComboBoxListBox::RecalcItemMetrics() {
  IuiComboBoxListHost* host = ComboHost();
  const bool measured = host && host->IsOnMeasureItemAssigned();
  const TListBoxStyle style = measured ? lbOwnerDrawVariable : lbOwnerDrawFixed;
  // The style first: measuring the font makes the window, which a new style would make again.
  SetStyle(style);
  SetItemHeight(GetRowHeight(-1));
  // Measured rows are asked again only by a new window; and in a measured list the item height
  // reaches the first row alone, which then needs its own height back.
  if (measured && HandleAllocated()) TuiCustomComboBoxListBox::RecalcItemMetrics();
}

void TuiComboBoxListBox::SetItemIndex(Integer Value) {
  if (IuiComboBoxListHost* host = ComboHost()) host->SetIgnoreListMouseMove(true);
  TuiCustomComboBoxListBox::SetItemIndex(Value);
}

void TuiComboBoxListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TuiCustomComboBoxListBox::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  const Integer index = ItemAtPos(TPoint{X, Y}, true);
  if (index < 0) return;
  SetCaptureControl(nullptr);
  SetItemIndex(index);
  if (IuiComboBoxListHost* host = ComboHost()) host->CloseUp(pcrAccept);
}

void TuiComboBoxListBox::Resize() {
  TuiCustomComboBoxListBox::Resize();
  IuiComboBoxListHost* host = ComboHost();
  if (!host || !host->HasOpenPopup() || !HandleAllocated()) return;
  // The square between both bars is no part of either; it is painted with the frame.
  const TRect grip = SizeGripRect();
  if (grip.right <= grip.left) return;
  TGdiObject<HRGN> region(CreateRectRgn(grip.left, grip.top, grip.right, grip.bottom));
  SendMessage(WindowHandle(), WM_NCPAINT, reinterpret_cast<WPARAM>(region.get()), 0);
}
