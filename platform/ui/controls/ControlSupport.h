#pragma once
// What the standard window classes share: per-window state kept in the window's extra bytes,
// notifications to the parent, the font and the colours asked of the parent.
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiOwner.h"
#include "platform/gdi/Text.h"
#include "platform/ui/DCScope.h"
#include "platform/ui/controls/StandardControls.h"

namespace ui_controls {

// Base of each control's state. The window procedure creates it on WM_NCCREATE and frees it
// after WM_NCDESTROY.
class TControl {
 public:
  explicit TControl(HWND wnd) : Wnd(wnd) {}
  virtual ~TControl() = default;
  virtual LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) = 0;

  HWND Wnd;
  HFONT Font = nullptr;

 protected:
  DWORD Style() const { return static_cast<DWORD>(GetWindowLongPtr(Wnd, GWL_STYLE)); }
  int Id() const { return GetDlgCtrlID(Wnd); }
  HWND Parent() const { return GetParent(Wnd); }
  // WM_COMMAND to the parent. False when its handler destroyed this window, and this object with
  // it (a control freed by its OnChange or OnClick): the caller then returns at once, touching no
  // member.
  bool Command(WORD code) const;
  LRESULT Notify(NMHDR& hdr) const;     // WM_NOTIFY to the parent; fills the header
  HFONT UseFont() const { return Font ? Font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }
  // Asks the parent for the background brush (WM_CTLCOLOR...); the default when it gives none.
  HBRUSH CtlColor(HDC dc, UINT msg, int defaultBack) const;
  void Redraw() const { InvalidateRect(Wnd, nullptr, TRUE); }
  int LineHeight() const;  // height of a line of the control's font
  AnsiString Text() const;
  // The focus for a press, given to Target (this window, or its field). False when the press is
  // off: the control the focus left took it back (a form's field refusing its value), or what ran
  // on the way destroyed this window, and this object with it; the caller then returns at once,
  // touching no member. Static for that reason: Target is a copy taken before.
  static bool FocusForPress(HWND Target) {
    if (GetFocus() != Target) SetFocus(Target);
    return GetFocus() == Target;
  }
  // Font messages and the common defaults.
  LRESULT Default(UINT msg, WPARAM wParam, LPARAM lParam);
};

template <class T>
LRESULT ControlWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* c = reinterpret_cast<T*>(GetWindowLongPtr(wnd, 0));
  if (!c) {
    if (msg != WM_NCCREATE) return DefWindowProc(wnd, msg, wParam, lParam);
    c = new T(wnd);
    SetWindowLongPtr(wnd, 0, reinterpret_cast<LONG_PTR>(c));
  }
  LRESULT r = c->Proc(msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtr(wnd, 0, 0);
    delete c;
  }
  return r;
}

void RegisterControlClass(const char* name, WNDPROC proc, UINT style, int cursor);

void RegisterButton();
void RegisterStatic();
void RegisterEdit();
void RegisterListBox();
void RegisterComboBox();
void RegisterScrollBarControl();
void RegisterProgressBar();
void RegisterTabControl();
void RegisterTrackBar();
void RegisterUpDown();

}  // namespace ui_controls
