#pragma once
// Test windows whose procedures log every message and can be given a handler per test, on top of
// the headless host.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/host/HeadlessHost.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/WinUser.h"
#include "support/HeadlessTestHost.h"

struct TLogged {
  HWND Wnd;
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
};

// Returns true when it handled the message (then `result` is the answer), false for the default.
using THandler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT& result)>;

class UiTest : public ::testing::Test {
 protected:
  static THeadlessHost& Host() { return TestHost(); }

  void SetUp() override {
    Host();
    RegisterTestClass("UiTest", 0);
    RegisterTestClass("UiTestDbl", CS_DBLCLKS);
    Host().ProcessMessages();
    Log().clear();
  }

  void TearDown() override {
    ReleaseCapture();
    for (HWND h : FCreated)
      if (IsWindow(h)) DestroyWindow(h);
    Host().ProcessMessages();
    Handlers().clear();
    Log().clear();
  }

  // Creates a test window whose messages are logged; `handler` may answer them.
  HWND Make(DWORD style, int x, int y, int cx, int cy, HWND parent = nullptr, THandler handler = nullptr,
            DWORD exStyle = 0, const char* cls = "UiTest") {
    auto* pending = new THandler(std::move(handler));
    HWND h = CreateWindowEx(exStyle, cls, "test", style, x, y, cx, cy, parent, nullptr, nullptr, pending);
    if (h) FCreated.push_back(h);
    return h;
  }

  static std::vector<TLogged>& Log() {
    static std::vector<TLogged> log;
    return log;
  }

  // The logged message numbers for one window, keeping only those in `keep` (all when empty).
  static std::vector<UINT> MessagesOf(HWND wnd, std::initializer_list<UINT> keep = {}) {
    std::vector<UINT> out;
    for (const TLogged& e : Log()) {
      if (wnd && e.Wnd != wnd) continue;
      if (keep.size() && std::find(keep.begin(), keep.end(), e.Msg) == keep.end()) continue;
      out.push_back(e.Msg);
    }
    return out;
  }

  static std::vector<TLogged> EntriesOf(HWND wnd, UINT msg) {
    std::vector<TLogged> out;
    for (const TLogged& e : Log())
      if (e.Wnd == wnd && e.Msg == msg) out.push_back(e);
    return out;
  }

  static POINT ScreenOf(HWND wnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(wnd, &p);
    return p;
  }

 private:
  static std::map<HWND, std::unique_ptr<THandler>>& Handlers() {
    static std::map<HWND, std::unique_ptr<THandler>> h;
    return h;
  }

  static LRESULT CALLBACK_Proc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Log().push_back(TLogged{wnd, msg, wParam, lParam});
    if (msg == WM_NCCREATE) {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      Handlers()[wnd].reset(static_cast<THandler*>(cs->lpCreateParams));
    }
    auto it = Handlers().find(wnd);
    if (it != Handlers().end() && it->second && *it->second) {
      THandler handler = *it->second;  // the handler may destroy the window and its entry
      LRESULT result = 0;
      if (handler(wnd, msg, wParam, lParam, result)) return result;
    }
    return DefWindowProc(wnd, msg, wParam, lParam);
  }

  static void RegisterTestClass(const char* name, UINT style) {
    WNDCLASSEX wc;
    wc.style = style;
    wc.lpfnWndProc = CALLBACK_Proc;
    wc.lpszClassName = name;
    wc.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
    RegisterClassEx(&wc);  // fails harmlessly when already registered
  }

  std::vector<HWND> FCreated;
};
