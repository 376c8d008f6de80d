#include "platform/forms/Menus.h"

void TWinControl::WMContextMenu(TMessage& M) {
  TPoint screen{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)};
  // From the keyboard (Shift+F10, the Menu key) there is no point: the menu is the control's own
  // and opens at the top-left corner of the window with the focus, the control itself or one inside
  // it whose menu request came up here.
  const bool keyboard = screen.x == -1 && screen.y == -1;
  TControl* target = nullptr;
  if (keyboard) {
    HWND at = GetFocus();
    if (at == nullptr || (at != WindowHandle() && !IsChild(WindowHandle(), at))) at = WindowHandle();
    POINT origin{0, 0};
    ::ClientToScreen(at, &origin);
    screen = TPoint{origin.x, origin.y};
  } else {
    target = ControlAtPos(ScreenToClient(screen), false);
  }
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
