// Keyboard, focus and tab order of windowed controls.
#include <algorithm>

#include "platform/forms/ControlGuard.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Menus.h"

bool TWinControl::CanFocus() {
  for (TControl* c = this; c != nullptr; c = c->Parent())
    if (!c->GetVisible() || !c->GetEnabled()) return false;
  TCustomForm* form = GetParentForm(this);
  return form == nullptr || form == this || form->GetVisible();
}

bool TWinControl::Focused() { return FHandle != nullptr && GetFocus() == FHandle; }

void TWinControl::SetFocus() {
  if (TCustomForm* form = GetParentForm(this); form != nullptr && form != this) {
    form->FocusControl(this);
    return;
  }
  ::SetFocus(Handle());
}

// ---- tab order (the walk: TabOrder.cpp) ----

void TWinControl::SetTabStop(bool Value) {
  if (FTabStop == Value) return;
  FTabStop = Value;
  Perform(CM_TABSTOPCHANGED, 0, 0);
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  if (TWinControl* c = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop)) c->SetFocus();
}

void TWinControl::SelectFirst() {
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr) return;
  TWinControl* c = FindNextControl(nullptr, true, true, false);
  if (c == nullptr) c = FindNextControl(nullptr, true, false, false);
  if (c != nullptr) form->SetActiveControl(c);
}

// ---- enter and exit ----

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}
void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}
void TWinControl::CMEnter(TMessage&) { DoEnter(); }
void TWinControl::CMExit(TMessage&) { DoExit(); }
void TWinControl::CMFocusChanged(TMessage& M) {
  M.Result = 0;
  TMessage copy = M;
  for (Integer i = 0; i < ControlCount(); ++i) Controls(i)->WindowProc(copy);
}

// ---- keys ----

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}
void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}
void TWinControl::KeyPress(char& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

// The form sees the key first when it previews keys; a key set to 0 goes no further. A handler that
// freed the control took the key with it: nothing more is done with it.
bool TWinControl::DoKeyDown(TMessage& Message) {
  const TControlGuard guard(this);
  TCustomForm* form = GetParentForm(this);
  if (form != nullptr && form != this && form->KeyPreview && static_cast<TWinControl*>(form)->DoKeyDown(Message)) return true;
  if (!guard.Alive()) return true;
  Word key = static_cast<Word>(Message.WParam);
  if (!ControlStyle.Contains(csNoStdEvents)) {
    KeyDown(key, KeyDataToShiftState(Message.LParam));
    if (key == 0 || !guard.Alive()) return true;
    Message.WParam = key;
  }
  return false;
}
bool TWinControl::DoKeyUp(TMessage& Message) {
  const TControlGuard guard(this);
  TCustomForm* form = GetParentForm(this);
  if (form != nullptr && form != this && form->KeyPreview && static_cast<TWinControl*>(form)->DoKeyUp(Message)) return true;
  if (!guard.Alive()) return true;
  Word key = static_cast<Word>(Message.WParam);
  if (!ControlStyle.Contains(csNoStdEvents)) {
    KeyUp(key, KeyDataToShiftState(Message.LParam));
    if (key == 0 || !guard.Alive()) return true;
    Message.WParam = key;
  }
  return false;
}
bool TWinControl::DoKeyPress(TMessage& Message) {
  const TControlGuard guard(this);
  TCustomForm* form = GetParentForm(this);
  if (form != nullptr && form != this && form->KeyPreview && static_cast<TWinControl*>(form)->DoKeyPress(Message)) return true;
  if (!guard.Alive()) return true;
  char ch = static_cast<char>(Message.WParam);
  if (!ControlStyle.Contains(csNoStdEvents)) {
    KeyPress(ch);
    if (ch == 0 || !guard.Alive()) return true;
    Message.WParam = static_cast<Byte>(ch);
  }
  return false;
}

void TWinControl::WMKeyDown(TMessage& M) {
  if (!DoKeyDown(M)) Inherited(TWinControl::StaticClass(), M);
}
void TWinControl::WMKeyUp(TMessage& M) {
  if (!DoKeyUp(M)) Inherited(TWinControl::StaticClass(), M);
}
void TWinControl::WMChar(TMessage& M) {
  if (!DoKeyPress(M)) Inherited(TWinControl::StaticClass(), M);
}

// The context menus of the control and its parents come first, so a menu's keys act only where
// its control has the focus: Ctrl+C in an edit copies the edit's text, not the image beside it.
// Then the form's own shortcuts and its main menu.
bool TWinControl::IsMenuKey(TMessage& M) {
  TWMKey key{M.Msg, static_cast<Word>(M.WParam), M.LParam, 0};
  for (TControl* c = this; c != nullptr; c = c->Parent())
    if (auto* menu = dynamic_cast<TPopupMenu*>(c->GetPopupMenu()); menu != nullptr && menu->IsShortCut(key))
      return true;
  TCustomForm* form = GetParentForm(this);
  return form != nullptr && form->IsShortCut(key);
}

// Before a key reaches the control: shortcuts, then the parents (CM_CHILDKEY), then the dialog
// keys (Tab, arrows, Enter, Escape) the control does not ask for itself go to the form.
void TWinControl::CNKeyDown(TMessage& M) {
  M.Result = 1;
  if (IsMenuKey(M)) return;
  if (Perform(CM_CHILDKEY, M.WParam, reinterpret_cast<LPARAM>(this)) != 0) return;
  LRESULT mask = 0;
  switch (M.WParam) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_RETURN: case VK_ESCAPE: case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
  }
  if (mask != 0 && Perform(CM_WANTSPECIALKEY, M.WParam, 0) == 0 && (Perform(WM_GETDLGCODE, 0, 0) & mask) == 0) {
    if (TCustomForm* form = GetParentForm(this); form != nullptr && form->Perform(CM_DIALOGKEY, M.WParam, M.LParam) != 0)
      return;
  }
  M.Result = 0;
}

void TWinControl::CNChar(TMessage& M) {
  M.Result = 1;
  if ((Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) == 0) {
    if (TCustomForm* form = GetParentForm(this); form != nullptr && form->Perform(CM_DIALOGCHAR, M.WParam, M.LParam) != 0)
      return;
  }
  M.Result = 0;
}

// Alt with a character: an accelerator on the form ("&" in a caption) takes it before the menu.
void TWinControl::CNSysChar(TMessage& M) {
  M.Result = 0;
  if (M.WParam < 0x20) return;
  if (TCustomForm* form = GetParentForm(this); form != nullptr && form->Perform(CM_DIALOGCHAR, M.WParam, M.LParam) != 0)
    M.Result = 1;
}

void TWinControl::CMChildKey(TMessage& M) {
  if (FParent != nullptr) M.Result = FParent->Perform(CM_CHILDKEY, M.WParam, M.LParam);
}
void TWinControl::CMDialogKey(TMessage& M) { Broadcast(M); }
void TWinControl::CMDialogChar(TMessage& M) { Broadcast(M); }
