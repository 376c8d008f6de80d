#include "platform/forms/Menus.h"

void TWinControl::WMContextMenu(TMessage& M) {
  const TPoint screen{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)};
  TControl* target = ControlAtPos(ScreenToClient(screen), false);
  if (target == nullptr) target = this;
  auto* menu = dynamic_cast<TPopupMenu*>(target->GetPopupMenu());
  if (menu == nullptr) {
    target = this;
    menu = dynamic_cast<TPopupMenu*>(GetPopupMenu());
  }
  if (menu != nullptr && menu->AutoPopup()) {
    menu->PopupComponent = target;
    menu->Popup(screen.x, screen.y);
    M.Result = 1;
    return;
  }
  // No menu here: the parent's window hears of it.
  Inherited(TWinControl::StaticClass(), M);
}
