#pragma once
// A visible top-level parent that logs what its controls send it (WM_COMMAND, WM_NOTIFY,
// WM_DRAWITEM ...), and helpers to click and read controls through the headless host.
#include <string>

#include "UiTestSupport.h"
#include "platform/ui/controls/StandardControls.h"

class ControlTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    FParent = Make(WS_POPUP | WS_VISIBLE, 50, 50, 400, 300, nullptr, [this](HWND w, UINT m, WPARAM wp, LPARAM lp, LRESULT& r) {
      return ParentHandler && ParentHandler(w, m, wp, lp, r);
    });
    Host().ProcessMessages();
    Log().clear();
  }

  HWND Child(const char* cls, const char* text, DWORD style, int x, int y, int cx, int cy, int id,
             DWORD exStyle = 0) {
    HWND h = CreateWindowEx(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, FParent,
                            reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
    Host().ProcessMessages();
    return h;
  }

  // Notification codes the parent received through WM_COMMAND from control `id`.
  std::vector<WORD> Commands(int id) const {
    std::vector<WORD> out;
    for (const TLogged& e : EntriesOf(FParent, WM_COMMAND))
      if (LOWORD(static_cast<DWORD>(e.WParam)) == id) out.push_back(HIWORD(static_cast<DWORD>(e.WParam)));
    return out;
  }
  int CountCommand(int id, WORD code) const {
    int n = 0;
    for (WORD c : Commands(id)) n += c == code;
    return n;
  }

  void ClickAt(HWND wnd, int x, int y) {
    POINT p = ScreenOf(wnd, x, y);
    Host().Click(p.x, p.y);
    Host().ProcessMessages();
  }
  void Press(int vk) {
    Host().PressKey(vk);
    Host().ProcessMessages();
  }
  void PressWith(int modifier, int vk) {
    Host().KeyDown(modifier);
    Host().PressKey(vk);
    Host().KeyUp(modifier);
    Host().ProcessMessages();
  }
  void Type(const AnsiString& s) {
    Host().TypeText(s);
    Host().ProcessMessages();
  }
  // Pixel of a control's client area, read from the parent's surface.
  COLORREF PixelOf(HWND wnd, int x, int y) {
    Host().ProcessMessages();
    POINT p{x, y};
    MapWindowPoints(wnd, FParent, &p, 1);
    return Host().Pixel(FParent, p.x, p.y);
  }
  static std::string TextOf(HWND wnd) {
    char buf[1024];
    int n = GetWindowText(wnd, buf, sizeof buf);
    return std::string(buf, static_cast<size_t>(n));
  }

  HWND FParent = nullptr;
  THandler ParentHandler;
};
