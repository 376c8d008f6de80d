// Registration of the standard classes and the state they share.
#include "platform/ui/controls/ControlSupport.h"

namespace ui_controls {

// Answers whether the control outlived the notification. The parent's handler may destroy the
// window, so the handle is copied first and no member is read after the send; on false the caller
// must stop using the window.
bool TControl::Command(WORD code) const {
  const HWND wnd = Wnd;
  HWND parent = Parent();
  if (parent) SendMessage(parent, WM_COMMAND, MAKEWPARAM(Id(), code), reinterpret_cast<LPARAM>(wnd));
  return IsWindow(wnd) != FALSE;
}

// The caller sets hdr.code; the sender fields are filled here. The result is the parent's answer,
// or 0 without a parent.
LRESULT TControl::Notify(NMHDR& hdr) const {
  hdr.hwndFrom = Wnd;
  hdr.idFrom = static_cast<UINT_PTR>(Id());
  HWND parent = Parent();
  return parent ? SendMessage(parent, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr)) : 0;
}

// The default colours go in before the parent is asked, so its handler can override them; a null
// answer falls back to the system brush for defaultBack.
HBRUSH TControl::CtlColor(HDC dc, UINT msg, int defaultBack) const {
  const bool enabled = IsWindowEnabled(Wnd);
  SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  SetBkColor(dc, GetSysColor(defaultBack));
  HWND parent = Parent();
  HBRUSH b = parent ? reinterpret_cast<HBRUSH>(SendMessage(parent, msg, reinterpret_cast<WPARAM>(dc),
                                                           reinterpret_cast<LPARAM>(Wnd)))
                    : nullptr;
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));  // disabled text stays grey whatever the parent says
  return b ? b : GetSysColorBrush(defaultBack);
}

int TControl::LineHeight() const {
  const TWindowDC window(Wnd);
  HDC dc = window.DC();
  // Declared after window, so it is destroyed before it.
  const TSelectObject font(dc, UseFont());
  TEXTMETRICA tm{};
  GetTextMetrics(dc, &tm);
  return tm.tmHeight;
}

AnsiString TControl::Text() const {
  int n = GetWindowTextLength(Wnd);
  // One char more for the terminating null that GetWindowText writes; the last resize cuts the
  // string to what was really copied.
  AnsiString s(static_cast<size_t>(n) + 1, '\0');
  n = GetWindowText(Wnd, s.data(), n + 1);
  s.resize(static_cast<size_t>(n));
  return s;
}

LRESULT TControl::Default(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETFONT:
      Font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(static_cast<DWORD>(lParam))) Redraw();
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(Font);
  }
  return DefWindowProc(Wnd, msg, wParam, lParam);
}

void RegisterControlClass(const char* name, WNDPROC proc, UINT style, int cursor) {
  WNDCLASSEX wc;
  wc.style = style | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = sizeof(void*);
  wc.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(cursor));
  wc.lpszClassName = name;
  RegisterClassEx(&wc);
}

}  // namespace ui_controls

void RegisterStandardControls() {
  using namespace ui_controls;
  RegisterButton();
  RegisterStatic();
  RegisterEdit();
  RegisterListBox();
  RegisterComboBox();
  RegisterProgressBar();
  RegisterTrackBar();
  RegisterUpDown();
  RegisterTabControl();
  RegisterScrollBarControl();
}
