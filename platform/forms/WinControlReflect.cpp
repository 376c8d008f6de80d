// A standard control tells its parent window what happened (WM_COMMAND, WM_NOTIFY, scroll
// requests, owner drawing, colour queries); the parent hands the message back to the control as
// CN_*, so each control class handles its own notifications. Owner-draw requests name the control
// by its window's id (a combo box's list speaks for the combo box).
#include "platform/forms/Controls.h"

void TWinControl::WMReflect(TMessage& M) {
  HWND child = nullptr;
  if (M.Msg == WM_NOTIFY) {
    if (const auto* hdr = reinterpret_cast<const NMHDR*>(M.LParam)) child = hdr->hwndFrom;
  } else if (M.Msg == WM_DRAWITEM || M.Msg == WM_MEASUREITEM) {
    const UINT id = M.Msg == WM_DRAWITEM ? reinterpret_cast<const DRAWITEMSTRUCT*>(M.LParam)->CtlID
                                         : reinterpret_cast<const MEASUREITEMSTRUCT*>(M.LParam)->CtlID;
    if (id != 0 && FHandle != nullptr) child = GetDlgItem(FHandle, static_cast<int>(id));
    if (child == nullptr && M.Msg == WM_DRAWITEM) child = reinterpret_cast<const DRAWITEMSTRUCT*>(M.LParam)->hwndItem;
  } else {
    child = reinterpret_cast<HWND>(M.LParam);
  }
  if (child != nullptr && child != FHandle) {
    if (TWinControl* control = FindControl(child)) {
      M.Result = control->Perform(CN_BASE + M.Msg, M.WParam, M.LParam);
      return;
    }
    // The parts of a standard control (a combo box's field and list) take the control's colours; a
    // scroll bar keeps its own track.
    if (M.Msg >= WM_CTLCOLOREDIT && M.Msg <= WM_CTLCOLORSTATIC && M.Msg != WM_CTLCOLORSCROLLBAR &&
        GetParent(child) == FHandle) {
      CNCtlColor(M);
      return;
    }
  }
  Inherited(TWinControl::StaticClass(), M);
}

// A standard control asks how to draw itself: in the font's colour on a brush of the control's Color.
void TWinControl::CNCtlColor(TMessage& M) {
  HDC dc = reinterpret_cast<HDC>(M.WParam);
  SetTextColor(dc, ColorToRGB(Font()->GetColor()));
  SetBkColor(dc, ColorToRGB(FBrush->GetColor()));
  M.Result = reinterpret_cast<LRESULT>(FBrush->Handle());
}
