#include "platform/forms/Dialogs.h"

#include <algorithm>
#include <memory>

#include "platform/forms/StdCtrls.h"

namespace {
const char* const kCaptions[] = {"Warning", "Error", "Information", "Confirm", ""};
const char* const kButtonCaptions[] = {"&Yes", "&No", "OK", "Cancel", "&Abort", "&Retry", "&Ignore", "&All",
                                       "N&o to All", "Yes to &All", "&Help"};
const TModalResult kResults[] = {mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrAll, mrNoToAll, mrYesToAll, mrNone};
const UINT kBeeps[] = {MB_ICONEXCLAMATION, MB_ICONHAND, MB_ICONASTERISK, MB_ICONQUESTION, MB_OK};
constexpr int kButtonWidth = 75, kButtonHeight = 25, kSpacing = 8, kMargin = 12;
}  // namespace

TForm* CreateMessageDialog(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons) {
  auto form = std::make_unique<TForm>(Application);
  form->SetBorderStyle(bsDialog);
  form->SetPosition(poScreenCenter);
  form->SetCaption(DlgType == mtCustom && Application != nullptr ? Application->Title() : kCaptions[DlgType]);
  form->SetTag(static_cast<Integer>(DlgType));

  auto* label = new TLabel(form.get());
  label->SetName("Message");
  label->SetParent(form.get());
  label->SetWordWrap(true);
  label->SetBounds(kMargin, kMargin, 320, 13);
  label->SetCaption(Msg);

  const TMsgDlgBtn defaultButton = Buttons.Contains(mbOK) ? mbOK : mbYes;
  const TMsgDlgBtn cancelButton = Buttons.Contains(mbCancel) ? mbCancel : Buttons.Contains(mbNo) ? mbNo : mbOK;
  std::vector<TButton*> buttons;
  for (int b = mbYes; b <= mbHelp; ++b) {
    const auto kind = static_cast<TMsgDlgBtn>(b);
    if (!Buttons.Contains(kind)) continue;
    auto* button = new TButton(form.get());
    button->SetParent(form.get());
    button->SetCaption(kButtonCaptions[b]);
    button->SetModalResult(kResults[b]);
    button->SetDefault(kind == defaultButton);
    button->SetCancel(kind == cancelButton);
    buttons.push_back(button);
  }
  const int rowWidth = static_cast<int>(buttons.size()) * (kButtonWidth + kSpacing) - kSpacing;
  const int width = std::max(rowWidth, label->GetWidth()) + 2 * kMargin;
  const int top = label->GetTop() + label->GetHeight() + 2 * kMargin;
  int x = (width - rowWidth) / 2;
  for (TButton* button : buttons) {
    button->SetBounds(x, top, kButtonWidth, kButtonHeight);
    x += kButtonWidth + kSpacing;
  }
  form->SetClientSize(width, top + kButtonHeight + kMargin);
  // The default button is first in the tab order, so it holds the focus when the dialog opens.
  for (TButton* button : buttons)
    if (button->GetDefault()) button->SetTabOrder(0);
  return form.release();
}

int MessageDlg(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer) {
  std::unique_ptr<TForm> form(CreateMessageDialog(Msg, DlgType, Buttons));
  MessageBeep(kBeeps[DlgType]);
  return form->ShowModal();
}
