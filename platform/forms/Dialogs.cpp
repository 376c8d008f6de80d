/*
 * Builds message dialogs from a set of buttons and shows them modally. CreateMessageDialog turns
 * the set into an ordered list of captions and results, with the positions of the default and
 * cancel buttons; MessageDlg goes through MessageDlgPos, which creates, places, sounds and shows
 * the form. The tables are indexed by enum value, so their order must follow TMsgDlgType and
 * TMsgDlgBtn.
 */
#include "platform/forms/Dialogs.h"

#include <memory>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/UserLanguage.h"

namespace {
// Indexed by TMsgDlgBtn: mbCancel is 3 and gives mrCancel. The last entry gives mbHelp the result
// mrNone.
const TModalResult kResults[] = {mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrAll, mrNoToAll, mrYesToAll, mrNone};
const UINT kIcons[] = {MB_ICONEXCLAMATION, MB_ICONHAND, MB_ICONASTERISK, MB_ICONQUESTION, MB_OK};

AnsiString DialogCaption(TMsgDlgType Type) {
  // mtCustom is 4, past the end of the four-entry caption tables, so it must return before the
  // lookup.
  if (Type == mtCustom) return Application != nullptr ? Application->Title() : AnsiString();
  static const char* const english[] = {"Warning", "Error", "Information", "Confirm"};
  static const AnsiString russian[] = {"Предупреждение"_cp1251, "Ошибка"_cp1251, "Информация"_cp1251,
                                       "Подтверждение"_cp1251};
  return UserLanguageIsRussian() ? russian[Type] : AnsiString(english[Type]);
}

AnsiString ButtonCaption(TMsgDlgBtn Button) {
  static const char* const english[] = {"&Yes", "&No",  "OK",         "Cancel",      "&Abort", "&Retry",
                                        "&Ignore", "&All", "N&o to All", "Yes to &All", "&Help"};
  static const AnsiString russian[] = {"&Да"_cp1251,         "&Нет"_cp1251,          "OK",
                                       "Отмена"_cp1251,      "&Прервать"_cp1251,     "&Повтор"_cp1251,
                                       "&Пропустить"_cp1251, "&Все"_cp1251,          "Н&ет для всех"_cp1251,
                                       "Д&а для всех"_cp1251, "&Справка"_cp1251};
  return UserLanguageIsRussian() ? russian[Button] : AnsiString(english[Button]);
}
}  // namespace

TForm* CreateMessageDialog(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons) {
  // With neither OK nor Yes in Buttons, mbYes matches nothing in the loop and the default index
  // stays -1.
  return CreateMessageDialog(Msg, DlgType, Buttons, Buttons.Contains(mbOK) ? mbOK : mbYes);
}

TForm* CreateMessageDialog(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                           TMsgDlgBtn DefaultButton) {
  const TMsgDlgBtn cancelButton = Buttons.Contains(mbCancel) ? mbCancel : Buttons.Contains(mbNo) ? mbNo : mbOK;
  std::vector<TMessageButtonDef> defs;
  int defaultIndex = -1, cancelIndex = -1;
  // Walking the enum fixes the order of the buttons. The indexes are positions in defs, not enum
  // values: for mbOKCancel, OK is 0 and Cancel 1, though their enum values are 2 and 3.
  for (int b = mbYes; b <= mbHelp; ++b) {
    const auto kind = static_cast<TMsgDlgBtn>(b);
    if (!Buttons.Contains(kind)) continue;
    if (kind == DefaultButton) defaultIndex = static_cast<int>(defs.size());
    if (kind == cancelButton) cancelIndex = static_cast<int>(defs.size());
    defs.push_back(TMessageButtonDef{ButtonCaption(kind), kResults[b]});
  }
  auto* form = new TMessageForm(Application, Msg, DialogCaption(DlgType), kIcons[DlgType], defs, defaultIndex, cancelIndex);
  form->SetTag(static_cast<Integer>(DlgType));
  return form;
}

int MessageDlg(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx) {
  return MessageDlgPos(Msg, DlgType, Buttons, HelpCtx, -1, -1);
}

int MessageDlgPos(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer, Integer X,
                  Integer Y) {
  std::unique_ptr<TForm> form(CreateMessageDialog(Msg, DlgType, Buttons));
  if (X >= 0 || Y >= 0) {
    auto* box = static_cast<TMessageForm*>(form.get());
    // Centring comes first, because a negative coordinate is then read back from the centred
    // place: X 100 and Y -1 move the box sideways only.
    box->CentreOn(GetActiveWindow());
    box->SetBounds(X >= 0 ? X : box->GetLeft(), Y >= 0 ? Y : box->GetTop(), box->GetWidth(), box->GetHeight());
  }
  MessageBeep(kIcons[DlgType]);
  return form->ShowModal();
}
