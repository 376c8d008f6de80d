// The message box: the text above a row of push buttons; Enter presses the default (first)
// button, Escape the cancel button.
#include "platform/forms/Forms.h"

namespace {
class TMessageButton : public TCustomControl {
  DECLARE_CLASS(TMessageButton, TCustomControl)
  BEGIN_MESSAGE_MAP(TMessageButton)
    MESSAGE_HANDLER(CM_DIALOGKEY, &TMessageButton::CMDialogKey)
    MESSAGE_HANDLER(WM_GETDLGCODE, &TMessageButton::WMGetDlgCode)
    MESSAGE_HANDLER(CM_ENTER, &TMessageButton::CMFocus)
    MESSAGE_HANDLER(CM_EXIT, &TMessageButton::CMFocus)
  END_MESSAGE_MAP
 public:
  TMessageButton(TComponent* AOwner, TModalResult Result, const AnsiString& Text, bool IsDefault, bool IsCancel)
      : TCustomControl(AOwner), FResult(Result), FDefault(IsDefault), FCancel(IsCancel) {
    SetCaption(Text);
    SetTabStop(true);
    ControlStyle.Exclude(csDoubleClicks);
  }
  void Click() override {
    TCustomControl::Click();
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FResult);
  }

 protected:
  void KeyDown(Word& Key, TShiftState Shift) override {
    if (Key == VK_SPACE) Click();
    TCustomControl::KeyDown(Key, Shift);
  }
  void Paint() override {
    TRect r = GetClientRect();
    UINT state = DFCS_BUTTONPUSH;
    if (ControlState.Contains(csLButtonDown)) state |= DFCS_PUSHED;
    HDC dc = Canvas()->Handle();
    DrawFrameControl(dc, &r, DFC_BUTTON, state);
    Canvas()->Font()->Assign(Font());
    Canvas()->Brush()->SetStyle(bsClear);
    dc = Canvas()->Handle();
    DrawTextA(dc, Caption().c_str(), static_cast<int>(Caption().size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (Focused()) {
      InflateRect(&r, -4, -4);
      ::DrawFocusRect(dc, &r);
    }
  }

 private:
  void CMDialogKey(TMessage& M) {
    if ((M.WParam == VK_RETURN && FDefault) || (M.WParam == VK_ESCAPE && FCancel)) {
      Click();
      M.Result = 1;
      return;
    }
    Inherited(TMessageButton::StaticClass(), M);
  }
  void WMGetDlgCode(TMessage& M) { M.Result = DLGC_BUTTON; }
  void CMFocus(TMessage&) { Invalidate(); }
  TModalResult FResult;
  bool FDefault;
  bool FCancel;
};

struct TButtonDef {
  TModalResult Result;
  const char* Text;
};
}  // namespace

TMessageForm::TMessageForm(TComponent* AOwner, const AnsiString& Text, const AnsiString& Title, UINT Flags)
    : TForm(AOwner), FMessage(Text) {
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetCaption(Title);
  KeyPreview = false;

  std::vector<TButtonDef> buttons;
  switch (Flags & 0x0F) {
    case MB_OKCANCEL: buttons = {{mrOk, "OK"}, {mrCancel, "Cancel"}}; break;
    case MB_ABORTRETRYIGNORE: buttons = {{mrAbort, "Abort"}, {mrRetry, "Retry"}, {mrIgnore, "Ignore"}}; break;
    case MB_YESNOCANCEL: buttons = {{mrYes, "Yes"}, {mrNo, "No"}, {mrCancel, "Cancel"}}; break;
    case MB_YESNO: buttons = {{mrYes, "Yes"}, {mrNo, "No"}}; break;
    case MB_RETRYCANCEL: buttons = {{mrRetry, "Retry"}, {mrCancel, "Cancel"}}; break;
    default: buttons = {{mrOk, "OK"}};
  }

  // The text decides the width, within a third of the screen.
  TRect text = Rect(0, 0, (Screen != nullptr ? Screen->Width() : 1280) / 3, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  DrawTextA(dc, Text.c_str(), static_cast<int>(Text.size()), &text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  DeleteDC(dc);
  const int buttonWidth = 75, buttonHeight = 25, gap = 8, margin = 12;
  const int buttonsWidth = static_cast<int>(buttons.size()) * buttonWidth + (static_cast<int>(buttons.size()) - 1) * gap;
  const int clientWidth = std::max<int>(text.right, buttonsWidth) + 2 * margin;
  const int clientHeight = text.bottom + buttonHeight + 3 * margin;
  FTextRect = Bounds(margin, margin, text.right, text.bottom);
  SetClientSize(clientWidth, clientHeight);

  int x = (clientWidth - buttonsWidth) / 2;
  const bool hasCancel = std::any_of(buttons.begin(), buttons.end(), [](const TButtonDef& b) { return b.Result == mrCancel; });
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const TButtonDef& b = buttons[i];
    const bool isCancel = hasCancel ? b.Result == mrCancel : buttons.size() == 1;
    auto* button = new TMessageButton(this, b.Result, b.Text, i == 0, isCancel);
    button->SetBounds(x, clientHeight - margin - buttonHeight, buttonWidth, buttonHeight);
    button->SetParent(this);
    x += buttonWidth + gap;
  }
}

void TMessageForm::Paint() {
  TForm::Paint();
  TRect r = FTextRect;
  Canvas()->Font()->Assign(Font());
  Canvas()->Brush()->SetStyle(bsClear);
  HDC dc = Canvas()->Handle();
  DrawTextA(dc, FMessage.c_str(), static_cast<int>(FMessage.size()), &r, DT_WORDBREAK | DT_NOPREFIX);
}
