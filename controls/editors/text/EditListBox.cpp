/*
 * Keeps three things in step for a drop-down list: the selected row, the scroll bars and the
 * listener. Hot tracking goes through SetItemIndex, and that method and Click both end in
 * SelectionChanged, which syncs the scroll bars before it raises OnSelectionChanged. Drawing and
 * width measuring both take their text from GetItemText, so a subclass that overrides it changes
 * the two together. SetItemCount supplies only blank rows for such a subclass to fill at paint
 * time.
 */
#include "controls/editors/text/EditListBox.h"

#include "controls/editors/text/TextEditLookupData.h"
#include "platform/forms/Mouse.h"
#include "platform/gdi/Text.h"
#include "platform/ui/WinUser.h"

DEFINE_METACLASS(TuiCustomEditListBox)

BEGIN_MESSAGE_TABLE(TuiCustomEditListBox)
  MESSAGE_HANDLER(CM_SHOWINGCHANGED, &TuiCustomEditListBox::CMShowingChanged)
END_MESSAGE_TABLE

TuiCustomEditListBox::TuiCustomEditListBox(TComponent* AOwner) : TuiCustomInnerListBox(AOwner) {
  SetBorderStyle(bsNone);
  SetStyle(lbOwnerDrawVariable);
}

// The canvas gets the list's font first, since otherwise the measure would follow whatever font it
// last held.
Integer TuiCustomEditListBox::GetRowHeight(Integer) {
  Canvas()->SetFont(Font());
  return Canvas()->TextHeight("Wg");
}

Integer TuiCustomEditListBox::GetItemWidth(Integer AIndex) {
  AnsiString text;
  GetItemText(AIndex, text);
  Canvas()->SetFont(Font());
  return Canvas()->TextWidth(text);
}

// An unchanged index still raises OnSelectionChanged; MouseMove compares beforehand, so moving
// within one row raises nothing.
void TuiCustomEditListBox::SetItemIndex(Integer Value) {
  TuiCustomInnerListBox::SetItemIndex(Value);
  SelectionChanged();
}

void TuiCustomEditListBox::SelectionChanged() {
  SyncScrollBars();
  if (OnSelectionChanged) OnSelectionChanged(this);
}

bool TuiCustomEditListBox::DrawsFocusRect() {
  if (Editor == nullptr || Editor->LookupProperties() == nullptr) return false;
  const TuiTextEditingKind kind = Editor->LookupProperties()->GetEditingStyle();
  return kind == tekFixedList || kind == tekNoEdit;
}

void TuiCustomEditListBox::SetItemCount(Integer ACount) {
  TStrings* items = Items();
  if (items->Count() == ACount) return;
  // Items added one at a time each go into the window alone; held back by BeginUpdate, they would
  // make it fill again from the first, and a list filled one Add at a time would grow quadratically.
  if (items->Count() < ACount) {
    while (items->Count() < ACount) items->Add("");
    return;
  }
  // Going from 5 rows to 3 deletes rows 4 and 3, so the first three keep their texts.
  items->BeginUpdate();
  try {
    while (items->Count() > ACount) items->Delete(items->Count() - 1);
  } catch (...) {
    // BeginUpdate needs its EndUpdate on this path too, or the list would stay held back.
    items->EndUpdate();
    throw;
  }
  items->EndUpdate();
}

void TuiCustomEditListBox::DrawItem(Integer AIndex, const TRect& ARect, TOwnerDrawState AState) {
  if (CustomDrawItem(AIndex, ARect, AState)) return;
  Canvas()->FillRect(ARect);
  // Windows asks for item -1 when an empty list box is drawn; the background is filled by then and
  // there is no text to fetch.
  if (AIndex < 0 || AIndex >= Items()->Count()) return;
  AnsiString text;
  GetItemText(AIndex, text);
  // Left to right only: the reading side is always the left.
  TRect r = ARect;
  r.left += 2;
  DrawText(Canvas()->Handle(), text.c_str(), static_cast<int>(text.size()), &r,
           DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// An override of GetRowHeight receives -1 here, meaning no particular row, and must not use it as
// an index.
void TuiCustomEditListBox::MeasureItem(Integer, Integer& AHeight) { AHeight = GetRowHeight(-1); }

void TuiCustomEditListBox::Click() {
  TuiCustomInnerListBox::Click();
  SelectionChanged();
}

bool TuiCustomEditListBox::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (TuiCustomInnerListBox::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  const Integer lines = Mouse != nullptr ? Mouse->WheelScrollLines() : 3;
  // Stays 1 when no line is scrolled, so the wheel then counts as not handled.
  LRESULT last = 1;
  for (Integer i = 0; i < lines; ++i) last = Perform(WM_VSCROLL, WheelDelta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
  return last == 0;
}

void TuiCustomEditListBox::MouseMove(TShiftState Shift, int X, int Y) {
  TuiCustomInnerListBox::MouseMove(Shift, X, Y);
  if (GetCaptureControl() == this || !HotTrack) return;
  const Integer index = ItemAtPos(TPoint{X, Y}, true);
  if (index >= 0 && index != GetItemIndex()) SetItemIndex(index);
}

void TuiCustomEditListBox::CMShowingChanged(TMessage& M) {
  Inherited(TuiCustomInnerListBox::StaticClass(), M);
  // The list paints as focused while the focus stays with the editor.
  WNDCLASSEX wc{};
  // Calling the system class's procedure directly passes by the control's own handlers, so they
  // don't take this for a real change of focus.
  if (HandleAllocated() && GetClassInfoEx(nullptr, "LISTBOX", &wc))
    CallWindowProc(wc.lpfnWndProc, WindowHandle(), WM_SETFOCUS, 0, 0);
}
