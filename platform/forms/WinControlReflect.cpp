// A standard control tells its parent window what happened (WM_COMMAND, WM_NOTIFY, scroll
// requests); the parent hands the message back to the control as CN_*, so each control class
// handles its own notifications.
#include "platform/forms/Controls.h"

void TWinControl::WMReflect(TMessage& M) {
  HWND child = nullptr;
  if (M.Msg == WM_NOTIFY) {
    if (const auto* hdr = reinterpret_cast<const NMHDR*>(M.LParam)) child = hdr->hwndFrom;
  } else {
    child = reinterpret_cast<HWND>(M.LParam);
  }
  if (child != nullptr && child != FHandle) {
    if (TWinControl* control = FindControl(child)) {
      M.Result = control->Perform(CN_BASE + M.Msg, M.WParam, M.LParam);
      return;
    }
  }
  Inherited(TWinControl::StaticClass(), M);
}
