/*
 * Turns the ways of pressing a button into one call of Click, which passes the modal result to the
 * parent form. CNCommand, CMDialogKey and CMDialogChar recognise the mouse, key and caption-letter
 * presses. CMFocusChanged keeps FActive, which decides both who answers Enter and who wears the
 * default look.
 */
#include "platform/forms/Button.h"

#include "platform/forms/Forms.h"
#include "platform/forms/Label.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TButton)

BEGIN_MESSAGE_TABLE(TButton)
  MESSAGE_HANDLER(CN_COMMAND, &TButton::CNCommand)
  MESSAGE_HANDLER(CM_DIALOGKEY, &TButton::CMDialogKey)
  MESSAGE_HANDLER(CM_DIALOGCHAR, &TButton::CMDialogChar)
  MESSAGE_HANDLER(CM_FOCUSCHANGED, &TButton::CMFocusChanged)
END_MESSAGE_TABLE

BEGIN_PUBLISHED_TABLE(TButton)
  Prop("Caption", &Self::Caption, &Self::SetCaption).Stored(&Self::IsCaptionStored),
  Prop("Cancel", &Self::GetCancel, &Self::SetCancel).Default(false),
  Prop("Default", &Self::GetDefault, &Self::SetDefault).Default(false),
  Prop("ModalResult", &Self::GetModalResult, &Self::SetModalResult).Default(mrNone),
  Prop("TabStop", &Self::GetTabStop, &Self::SetTabStop).Default(true),
END_PUBLISHED_TABLE

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
  ControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
}

void TButton::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, WC_BUTTON);
  // FDefault sets the look of a new window; later focus changes adjust it through SetButtonStyle.
  Params.Style |= FDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::SetDefault(bool Value) {
  if (FDefault == Value) return;
  FDefault = Value;
  if (HandleAllocated()) {
    TCustomForm* form = GetParentForm(this);
    // The focus has not moved, but announcing the active control again lets CMFocusChanged work
    // out FActive from the new flag.
    if (form != nullptr) form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->GetActiveControl()));
  }
}

void TButton::Click() {
  // The result is set before the inherited Click, so whatever that runs finds it in place and can
  // still change it.
  if (TCustomForm* form = GetParentForm(this); form != nullptr && FModalResult != mrNone)
    form->SetModalResult(FModalResult);
  TWinControl::Click();
}

void TButton::CNCommand(TMessage& M) {
  if (HIWORD(static_cast<DWORD>(M.WParam)) == BN_CLICKED) Click();
}

void TButton::CMDialogKey(TMessage& M) {
  // Enter follows FActive, not FDefault, so a focused button takes it from the default one. Escape
  // goes by FCancel whatever has the focus.
  const bool enter = M.WParam == VK_RETURN && FActive;
  const bool escape = M.WParam == VK_ESCAPE && FCancel;
  // GetKeyState is negative while a key is held, so combinations with Alt are left to the
  // inherited handling.
  if ((enter || escape) && GetVisible() && GetEnabled() && GetKeyState(VK_MENU) >= 0) {
    Click();
    M.Result = 1;
    return;
  }
  Inherited(TButton::StaticClass(), M);
}

// The caption's '&' letter (with Alt, or alone where the focused control takes no characters)
// presses the button.
void TButton::CMDialogChar(TMessage& M) {
  if (IsAccel(static_cast<Word>(M.WParam), Caption()) && CanFocus()) {
    Click();
    M.Result = 1;
    return;
  }
  Inherited(TButton::StaticClass(), M);
}

void TButton::CMFocusChanged(TMessage& M) {
  auto* sender = reinterpret_cast<TWinControl*>(M.LParam);
  // With OK as default and Cancel focused, Cancel is active and OK is not; once an edit field gets
  // the focus, OK is active again.
  if (sender != nullptr && sender->InheritsFrom(TButton::StaticClass()))
    FActive = sender == this;
  else
    FActive = FDefault;
  SetButtonStyle(FActive);
  Inherited(TButton::StaticClass(), M);
}

void TButton::SetButtonStyle(bool ADefault) {
  if (!HandleAllocated()) return;
  const DWORD style = ADefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  // The low four bits hold the button type; comparing them first avoids a needless repaint.
  if ((GetWindowLong(WindowHandle(), GWL_STYLE) & 0x0F) != style) SendMessage(WindowHandle(), BM_SETSTYLE, style, 1);
}
