/*
 * Runs a popup menu from a table in which each command's id is itself the message to send, so the
 * choice needs no mapping afterwards.
 */
#include "platform/ui/controls/EditContextMenu.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/UserLanguage.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/controls/StandardControls.h"

namespace ui_controls {

void ShowEditContextMenu(HWND Edit, POINT Screen, const TEditMenuState& State) {
  const bool ru = UserLanguageIsRussian();
  // With text selected in a writable password edit, Cut and Copy are gray but Delete stays
  // enabled, since it reveals nothing.
  const bool canChange = !State.ReadOnly, canCopy = State.HasSelection && !State.Password;
  const struct {
    UINT Id;
    bool Enabled;
    AnsiString Text;
  } items[] = {
      {WM_UNDO, State.CanUndo && canChange, ru ? "&Отменить"_cp1251 : "&Undo"},
      {0, false, {}},
      {WM_CUT, canCopy && canChange, ru ? "&Вырезать"_cp1251 : "Cu&t"},
      {WM_COPY, canCopy, ru ? "&Копировать"_cp1251 : "&Copy"},
      {WM_PASTE, canChange && IsClipboardFormatAvailable(CF_TEXT), ru ? "Вст&авить"_cp1251 : "&Paste"},
      {WM_CLEAR, State.HasSelection && canChange, ru ? "&Удалить"_cp1251 : "&Delete"},
      {0, false, {}},
      {EM_SETSEL, State.HasText && !State.AllSelected, ru ? "Выделить &все"_cp1251 : "Select &All"},
  };
  HMENU menu = CreatePopupMenu();
  for (const auto& item : items)
    AppendMenu(menu, item.Id == 0 ? MF_SEPARATOR : item.Enabled ? MF_STRING : MF_GRAYED, item.Id, item.Text.c_str());
  // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed.
  const auto chosen = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, Screen.x,
                     Screen.y, 0, Edit, nullptr));
  DestroyMenu(menu);
  // Messages are dispatched while the menu is open, so the edit may have been destroyed by now.
  if (chosen == 0 || !IsWindow(Edit)) return;
  // The range 0 to -1 selects the whole text.
  if (chosen == EM_SETSEL) SendMessage(Edit, EM_SETSEL, 0, -1);
  else SendMessage(Edit, chosen, 0, 0);
}

}  // namespace ui_controls
