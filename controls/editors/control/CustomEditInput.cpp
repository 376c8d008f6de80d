// The editor's input: keys and characters, accelerators, the mouse with the double-click timer,
// the edit buttons and in-place activation.
#include "controls/editors/control/CustomEdit.h"
#include "controls/editors/control/EditFinally.h"
#include "controls/framework/containers/ContainerUnit.h"
#include "platform/forms/Forms.h"
#include "platform/ui/SystemMetrics.h"

namespace {


// GetKeyState answers negative for a key held down as of the message being handled. Mouse buttons
// are not read here, so DblClick adds ssLeft itself.
TShiftState KeyboardShift() {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

// The character after '&' in a caption ("&&" is a plain ampersand), 0 when none.
char AcceleratorOf(const AnsiString& ACaption) {
  // An ampersand at the very end has nothing after it and is ignored. In "A&&B&C" the pair at 1
  // and 2 is skipped as a whole, and the ampersand at 4 gives 'C'.
  for (std::size_t i = 0; i + 1 < ACaption.size(); ++i) {
    if (ACaption[i] != '&') continue;
    if (ACaption[i + 1] == '&') {
      ++i;
      continue;
    }
    return ACaption[i + 1];
  }
  return 0;
}

char UpperAnsi(char C) {
  // Where char is signed, a letter such as 0xE0 would be negative and fail both comparisons
  // without this cast.
  const auto u = static_cast<unsigned char>(C);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
  if (u >= 0xE0) return static_cast<char>(u - 32);  // Cyrillic lower case in code page 1251
  return C;
}

}  // namespace

// ---- keys ----

// A key handler (OnKeyDown, OnKeyPress, OnKeyUp) may free the editor: the key then goes no further.

void TuiCustomEdit::KeyDown(Word& Key, TShiftState Shift) {
  // Cleared by each key-down, so a mark whose Esc character did not arrive cannot swallow a later
  // one.
  FEscapeHandled = false;
  TuiObjectLinkGuard link(this);
  // A button's click shortcut skips the inherited handling and goes straight to ProcessKeyDown. A
  // Key of 0 means the key is used up.
  if (!IsButtonClickShortCut(Key, Shift)) TuiControl::KeyDown(Key, Shift);
  if (!link.Alive()) {
    Key = 0;
    return;
  }
  if (Key != 0) ProcessKeyDown(Key, Shift);
  // Alive is tested first, because ProcessKeyDown may have run handlers that freed the editor. The
  // handler is called through a copy, which stays valid if the handler replaces or destroys the
  // member.
  if (link.Alive() && Key != 0 && NeedsAfterKeyDown(Key, Shift) && OnAfterKeyDown)
    TKeyEvent(this->OnAfterKeyDown)(this, Key, Shift);
}

void TuiCustomEdit::KeyPress(char& Key) {
  // The key-down has already restored the value, so the character that follows it must not reach
  // the key press handlers as a second Esc.
  if (Key == 27 && FEscapeHandled) {
    FEscapeHandled = false;
    Key = 0;
    return;
  }
  TuiObjectLinkGuard link(this);
  TuiContainer::KeyPress(Key);
  // Key belongs to the caller and can be written after the editor is gone. The zero also keeps the
  // next line from calling into it.
  if (!link.Alive()) Key = 0;
  if (Key != 0) ProcessKeyPress(Key);
}

void TuiCustomEdit::KeyUp(Word& Key, TShiftState Shift) {
  TuiObjectLinkGuard link(this);
  TuiContainer::KeyUp(Key, Shift);
  if (!link.Alive()) Key = 0;
  if (Key != 0) ProcessKeyUp(Key, Shift);
}

// Tries the clear key, then the default button's key, then the right to edit, and last the keys
// with a fixed meaning. Key is zeroed when it is used up; a key left as it is remains for the
// caller.
void TuiCustomEdit::ProcessKeyDown(Word& Key, TShiftState Shift) {
  TuiCustomEditProperties* p = EffectiveProperties();
  auto afterKeyDown = [&] {
    if (OnAfterKeyDown) TKeyEvent(this->OnAfterKeyDown)(this, Key, Shift);
  };
  const TShortCut shortCut = ShortCut(Key, Shift);
  if (p->ClearKey != 0 && shortCut == p->ClearKey) {
    // The change events wait until the value and its flags are settled, and come out at the
    // unlock.
    HoldChangeEvents(true);
    WithFinally(
        [&] {
          // Makes TrySetEditValue ask StartEditing for permission and ApplyEditValue mark the
          // value as modified.
          FUserValueChange = true;
          WithFinally(
              [&] {
                Variant v;
                GetClearValue(v);
                TrySetEditValue(v);
                // Must follow the setting, since marking the value modified clears this flag. With
                // it set, ValidatePendingValue accepts the cleared value without reading the inner
                // edit's text.
                FValueValidated = true;
              },
              [&] { FUserValueChange = false; });
        },
        [&] { HoldChangeEvents(false, true); });
    Key = 0;
    return;
  }
  if (GetDefaultButtonVisibleIndex() != -1 && shortCut == p->ClickKey) {
    // The character the key leaves in the queue must not type into the editor.
    if (HandleAllocated()) DiscardPendingMessages(WindowHandle(), WM_CHAR, WM_CHAR, false);
    ClickDefaultButton();
    Key = 0;
    return;
  }
  // A refused key is still reported to OnAfterKeyDown before it is swallowed.
  if (!AllowKeyDown(Key, Shift)) {
    afterKeyDown();
    Key = 0;
    return;
  }
  switch (Key) {
    case VK_TAB:
      if (Focused() && !Shift.Contains(ssAlt) && !Shift.Contains(ssCtrl) && !p->KeepsTabKey()) {
        BeforeTabKey(Shift);
        afterKeyDown();
        // OnAfterKeyDown gets Key by reference and can zero it to keep the focus here.
        if (Key != 0) {
          Key = 0;
          // The editor's own OnExit on the way may free it.
          TuiObjectLinkGuard link(this);
          if (TCustomForm* form = GetParentForm(this))
            form->SelectNext(form->GetActiveControl(), !Shift.Contains(ssShift), true);
          // If the focus is still on the editor's own window after the move, it is passed on to
          // the inner edit.
          if (link.Alive() && HandleAllocated() && GetFocus() == WindowHandle() && FInnerEdit != nullptr)
            FInnerEdit->SafeSetFocus();
        }
        return;
      }
      break;
    case VK_RETURN:
      if (p->ValidateOnEnter) {
        // Zeroed before validation, which may throw, so a rejected value does not let Enter
        // through either.
        Key = 0;
        // Released with firing also when the value is rejected, or the catcher would stay locked.
        HoldChangeEvents(true);
        WithFinally(
            [&] {
              if (ValidatePendingValue(true) && CanPostEditValue()) WriteEditValue(false);
            },
            [&] { HoldChangeEvents(false, true); });
        return;
      }
      break;
    case VK_ESCAPE:
      // With nothing modified, or nothing to restore, Esc keeps its code and is left for the
      // caller.
      if (FDataBinding->IsModified() && CanRestoreByEscape()) {
        HoldChangeEvents(true);
        WithFinally(
            [&] {
              FDataBinding->ResetValue();
              SetChangedSinceEnter(true);
            },
            [&] { HoldChangeEvents(false, true); });
        FEscapeHandled = true;
        Key = 0;
        return;
      }
      break;
    default:
      break;
  }
  // VK_PRIOR to VK_DOWN covers Page Up, Page Down, End, Home and the four arrows.
  if (!HandlesNavigationKeys() && Key >= VK_PRIOR && Key <= VK_DOWN) {
    afterKeyDown();
    Key = 0;
  }
}

bool TuiCustomEdit::AllowKeyDown(Word& Key, TShiftState Shift) {
  // The order matters: StartEditing can run OnEditing, so it is asked just for an editing key on a
  // value not yet modified.
  return FValueModified || !IsEditingKeyDown(Key, Shift) || StartEditing();
}

bool TuiCustomEdit::AllowKeyPress(char& Key) {
  // Control characters below 32 skip the character check. The cast keeps characters above 127 from
  // counting as negative. An invalid character beeps, while one refused by StartEditing is dropped
  // silently.
  if (static_cast<unsigned char>(Key) >= 32 && !IsValidInputChar(Key)) {
    Key = 0;
    MessageBeep(0);
  } else if (!FDataBinding->IsModified() && IsEditingKeyPress(Key) && !StartEditing()) {
    Key = 0;
  }
  return Key != 0;
}

void TuiCustomEdit::CMDialogChar(TMessage& M) {
  const char key = UpperAnsi(static_cast<char>(M.WParam));
  const auto& infos = EditViewInfo()->ButtonInfos;
  for (std::size_t i = 0; i < infos.size(); ++i) {
    const TuiEditButtonViewInfo& info = *infos[i];
    // Disabled buttons are passed over, so a later enabled button with the same accelerator can
    // still take the key. Case is ignored: "&Open" answers both 'o' and 'O'.
    if (info.State == ebsDisabled) continue;
    const char accel = AcceleratorOf(info.Caption);
    if (accel != 0 && UpperAnsi(accel) == key) {
      ButtonClick(static_cast<Integer>(i));
      M.Result = 1;
      return;
    }
  }
  Inherited(TuiCustomEdit::StaticClass(), M);
}

// ---- mouse ----

void TuiCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TuiObjectLinkGuard link(this);  // OnDblClick and OnMouseDown may free the editor
  // StartInplaceEditingByMouse starts this timer. A left press while it runs counts as the second
  // half of a double click whose first half activated the editor.
  if (Button == mbLeft && FDoubleClickTimer->GetEnabled()) {
    // Stopped first, so a further press, or a MouseDown made by DblClick, is not taken for another
    // double click.
    FDoubleClickTimer->SetEnabled(false);
    if (GetButtonAtPoint(TPoint{X, Y}) == -1) DblClick();
    if (!link.Alive()) return;
  }
  TuiContainer::MouseDown(Button, Shift, X, Y);
  if (!link.Alive()) return;
  // Noted after the inherited call, and just when the mouse is captured and the button under it
  // really went down.
  if (Button == mbLeft && HoldsMouseCapture()) {
    const Integer index = GetButtonAtPoint(TPoint{X, Y});
    if (index != -1 && EditViewInfo()->ButtonInfos[static_cast<std::size_t>(index)]->State == ebsPressed)
      FCaptureButtonIndex = index;
  }
}

void TuiCustomEdit::DblClick() {
  POINT cursor{};
  GetCursorPos(&cursor);
  const TPoint p = ScreenToClient(TPoint{cursor.x, cursor.y});
  if (GetButtonAtPoint(p) == -1) {
    TuiContainer::DblClick();
    return;
  }
  // On an edit button a double click works as another press and click, so quick repeated clicks
  // are not lost.
  TShiftState shift = KeyboardShift();
  shift.Include(ssLeft);
  MouseDown(mbLeft, shift, p.x, p.y);
  Click();
}

void TuiCustomEdit::Click() {
  if (IsBeingDestroyed() || FClickLock != 0) return;
  if (IsLoading() && !CanClickWhileLoading()) return;
  TuiContainer::Click();
}

bool TuiCustomEdit::ExecuteAction(TBasicAction* AAction) {
  // The data binding is asked when the inherited handling declines the action.
  return TuiContainer::ExecuteAction(AAction) || FDataBinding->ExecuteAction(AAction);
}

bool TuiCustomEdit::UpdateAction(TBasicAction* AAction) {
  return TuiContainer::UpdateAction(AAction) || FDataBinding->UpdateAction(AAction);
}

// ---- buttons ----

void TuiCustomEdit::ProcessButtonStateChange(TuiCustomEditViewInfo* AOld) {
  TuiCustomEditViewInfo* now = EditViewInfo();
  if (AOld->DownButtonIndex == now->DownButtonIndex && AOld->HotButtonIndex == now->HotButtonIndex) return;
  if (AOld->DownButtonIndex != -1) {
    // ButtonUp comes before ButtonClick, and the click needs the mouse still over the same button.
    // Going from down 1 to none with hot 1 gives up and click; with hot -1 it gives up alone.
    ButtonUp(AOld->DownButtonIndex);
    if (now->HotButtonIndex == AOld->DownButtonIndex) ButtonClick(AOld->DownButtonIndex);
  }
  if (now->DownButtonIndex != -1 && AOld->DownButtonIndex == -1) ButtonDown(now->DownButtonIndex);
}

// ---- in-place mode ----

bool TuiCustomEdit::StandsInForParent() { return IsInPlaceEditor() && GetVisible() && Parent() != nullptr; }

void TuiCustomEdit::StartInplaceEditing(TuiCustomEditData*& AEditData) {
  // AEditData works both ways: a null pointer is filled with a new object that the host gets back.
  // The editor keeps a plain pointer to it and does not delete it here.
  if (AEditData == nullptr && EditDataClass() != nullptr)
    AEditData = static_cast<TuiCustomEditData*>(EditDataClass()->Create(this));
  FCurrentEditData = AEditData;
  if (FCurrentEditData != nullptr && FCurrentEditData->Cleared()) {
    EditDataCleared();
    FCurrentEditData->SetCleared(false);
  }
  SetVisible(true);
  if (HandleAllocated() && CanFocus()) {
    SetFocus();
    if (EffectiveProperties()->AutoSelect()) SelectWholeValue();
  }
  RebuildDisplayValue();
  // Comes after focusing and rebuilding, so whatever these did to the flags does not make a fresh
  // editor look modified.
  SetChangedSinceEnter(false);
  FActivated = true;
}

void TuiCustomEdit::StartInplaceEditingByKey(char Key, TuiCustomEditData*& AEditData) {
  HookInnerEditWindowProc();
  WithFinally(
      [&] {
        StartInplaceEditing(AEditData);
        // Sent after activation, when the editor can take it. The unsigned cast keeps 0xE0 from
        // being sign-extended in WPARAM.
        if (ForwardsActivationKey(Key))
          SendMessage(Handle(), WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(Key)), 0);
      },
      [&] { UnhookInnerEditWindowProc(); });
}

void TuiCustomEdit::StartInplaceEditingByMouse(TShiftState Shift, Integer X, Integer Y,
                                               TuiCustomEditData*& AEditData) {
  StartInplaceEditing(AEditData);
  TPoint p{X, Y};
  // X and Y arrive in the parent's coordinates; the message needs the editor's own.
  if (Parent() != nullptr) p = ScreenToClient(Parent()->ClientToScreen(p));
  const WPARAM keys = ShiftStateToMouseKeys(Shift);
  const LPARAM point = MAKELPARAM(static_cast<Word>(p.x), static_cast<Word>(p.y));
  if (Shift.Contains(ssLeft)) {
    SendMessage(Handle(), WM_LBUTTONDOWN, keys, point);
    // If the physical button was released meanwhile, the capture taken by the replayed press would
    // have no release to end it.
    if (HoldsMouseCapture() && GetKeyState(VK_LBUTTON) >= 0) ReleaseCapture();
  } else {
    SendMessage(Handle(), WM_LBUTTONUP, keys, point);
  }
  FDoubleClickTimer->SetEnabled(true);
}

bool TuiCustomEdit::EndInplaceEditing() {
  FDoubleClickTimer->SetEnabled(false);
  // Validation must not ask StartEditing again while the host is ending the edit.
  FUserValueChange = false;
  const bool result = ValidatePendingValue(true);
  if (result) {
    RebuildDisplayValue();
    FValueValidated = true;
  }
  return result;
}

void TuiCustomEdit::RecalculateAtCursor() {
  POINT cursor{};
  GetCursorPos(&cursor);
  RecalcContainer(ScreenToClient(TPoint{cursor.x, cursor.y}), 0, KeyboardShift(), false);
}
