// The drop-down editor's input: the toggle keys, Enter and Esc on an open popup, typing that opens
// the popup (and passes the character to a popup that takes the focus), the wheel over an open
// list, a click on the text of a fixed list, the drop-down button released, and a paste that opens
// the popup and brings its list in line with the pasted text.
#include "controls/editors/control/EditFinally.h"
#include "controls/editors/control/UserValueChangeScope.h"
#include "controls/editors/dropdown/DropDownEdit.h"
#include "controls/editors/values/VariantRoutines.h"
#include "platform/forms/Messages.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WinUser.h"

void TuiCustomDropDownEdit::ProcessKeyDown(Word& Key, TShiftState Shift) {
  ProcessPopupKey(Key, Shift);
  if (Key != 0) TuiCustomMaskEdit::ProcessKeyDown(Key, Shift);
}

void TuiCustomDropDownEdit::ProcessPopupKey(Word& Key, TShiftState Shift) {
  const bool alt = Shift.Contains(ssAlt);
  if (((Key == VK_UP || Key == VK_DOWN) && alt) || (Key == VK_F4 && !alt)) {
    if (HasOpenPopup()) CloseUp(pcrToggle);
    else ChangeDropDownState(true);
    Key = 0;
    return;
  }
  if ((Key == VK_RETURN || Key == VK_ESCAPE) && !alt && HasOpenPopup()) {
    if (InnerTextEdit()) InnerTextEdit()->SetKeyHandled(true);
    {
      TUserValueChangeScope change(this);
      if (Key == VK_RETURN) CloseUp(StartEditing() ? pcrAccept : pcrCancel);
      else CloseUp(pcrCancel);
      // OnChange of the item taken may free the editor: the key goes with it.
      if (!change.EditAlive()) {
        Key = 0;
        return;
      }
    }
    if (!HasOpenPopup()) {
      if (Key == VK_ESCAPE && GetCapture() != nullptr) ReleaseCapture();
      Key = 0;
    }
  }
}

void TuiCustomDropDownEdit::ProcessKeyPress(char& Key) {
  const auto c = static_cast<unsigned char>(Key);
  TuiCustomDropDownEditProperties* props = DropDownProperties();
  if (c >= 32 && props->GetImmediateDropDown() && !HasOpenPopup()) {
    ChangeDropDownState(true);
    if (props->PopupTakesFocus() && Key != '\r' && PostCharToPopup(c)) Key = '\0';
  }
  if (Key != '\0') TuiCustomMaskEdit::ProcessKeyPress(Key);
}

bool TuiCustomDropDownEdit::PostCharToPopup(unsigned char AChar) {
  if (!CanDropDown() || GetPopupFocusedControl() == nullptr || !FPopupWindow || !FPopupWindow->HandleAllocated())
    return false;
  // The popup shows when the posted opening is handled: the character follows it there.
  PostMessage(FPopupWindow->WindowHandle(), UIM_POPUPCHAR, AChar, 0);
  return true;
}

bool TuiCustomDropDownEdit::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (TuiCustomMaskEdit::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  if (!CanNavigateLookup(true) || !HasOpenPopup() || !TextProperties()->UsesLookupData() || !LookupData() ||
      LookupData()->HasNoItems())
    return false;
  TWinControl* list = LookupData()->ListControl();
  if (list == nullptr) return false;
  list->Perform(WM_MOUSEWHEEL, MAKEWPARAM(ShiftStateToMouseKeys(Shift), static_cast<Word>(WheelDelta)),
                MAKELPARAM(static_cast<Word>(MousePos.x), static_cast<Word>(MousePos.y)));
  return true;
}

void TuiCustomDropDownEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TuiCustomMaskEdit::MouseDown(Button, Shift, X, Y);
  if (FActivatingByMouse || Button != mbLeft || !DropDownProperties()->DropDownOnTextClick()) return;
  const TRect& client = EditViewInfo()->ClientRect;
  if (PtInRect(&client, TPoint{X, Y}) && !HasOpenPopup() && !FHotWhileOpen && Focused()) ChangeDropDownState(true);
}

bool TuiCustomDropDownEdit::RecalcContainer(const TPoint& P, Integer AButton, TShiftState AShift,
                                            bool AIsMouseEvent) {
  const bool result = TuiCustomMaskEdit::RecalcContainer(P, AButton, AShift, AIsMouseEvent);
  // A press on the button that was open closes the popup once the button is up again.
  if (HasOpenPopup() && EditViewInfo()->PressedByMouse && EditViewInfo()->DownButtonIndex == -1) CloseUp(pcrOther);
  if (AIsMouseEvent && !AShift.Contains(ssLeft)) UpdateHotWhileOpen();
  if (FPopupLookAndFeel) FPopupLookAndFeel->SynchronizeLookAndFeel();
  return result;
}

void TuiCustomDropDownEdit::PasteValueFromClipboard() {
  if (!Focused()) {
    TuiCustomMaskEdit::PasteValueFromClipboard();
    return;
  }
  TUserValueChangeScope change(this);
  const AnsiString before = InnerText();
  TuiCustomMaskEdit::PasteValueFromClipboard();
  if (InnerText() == before || !DropDownProperties()->GetImmediateDropDown() || HasOpenPopup()) return;
  ChangeDropDownState(true);
  if (TextProperties()->UsesLookupData() && HandleAllocated())
    PostMessage(WindowHandle(), UIM_SYNCLOOKUPWITHTEXT, 0, 0);
}

void TuiCustomDropDownEdit::SynchronizeLookupWithText() {
  if (!HasOpenPopup() || !LookupData()) return;
  if (MovesLookupKey([&] { LookupData()->TextChanged(); })) SetModifiedByUser();
  const TuiTextEditingKind kind = TextProperties()->GetEditingStyle();
  if (kind == tekEdit) {
    AnsiString text = GetText(), tail;
    SetFindSelection(static_cast<Integer>(text.length()) == SelStart() && LookupData()->Locate(text, tail, false));
  } else if (kind == tekFixedList) {
    SetFindSelection(true);
  }
}
