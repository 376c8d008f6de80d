#include <map>
#include <memory>

#include "platform/forms/Forms.h"

namespace {
std::map<HWND, std::unique_ptr<TWndMethod>>& Methods() {
  static std::map<HWND, std::unique_ptr<TWndMethod>> methods;
  return methods;
}
TWndMethod* gPending = nullptr;

LRESULT UtilWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The window's own life goes the default way; timers, the system's change notifications, close
  // requests (which never destroy it) and private messages go to the method.
  const bool notification = msg == WM_SYSCOLORCHANGE || msg == WM_SETTINGCHANGE || msg == WM_THEMECHANGED || msg == WM_TIMECHANGE;
  if (msg != WM_TIMER && msg != WM_CLOSE && !notification && msg < WM_USER) return DefWindowProc(wnd, msg, wParam, lParam);
  auto& methods = Methods();
  auto it = methods.find(wnd);
  if (it == methods.end()) {
    if (gPending == nullptr) return DefWindowProc(wnd, msg, wParam, lParam);
    it = methods.emplace(wnd, std::unique_ptr<TWndMethod>(gPending)).first;
    gPending = nullptr;
  }
  TWndMethod method = *it->second;  // the method may deallocate the window
  TMessage m{msg, wParam, lParam, 0};
  try {
    method(m);
  } catch (...) {
    if (Application != nullptr) Application->HandleException(nullptr);
    else throw;
  }
  return m.Result;
}
}  // namespace

HWND AllocateHWnd(TWndMethod Method) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSEX wc;
    wc.lpfnWndProc = UtilWindowProc;
    wc.lpszClassName = "TPUtilWindow";
    RegisterClassEx(&wc);
    registered = true;
  }
  gPending = new TWndMethod(std::move(Method));
  HWND wnd = CreateWindowEx(WS_EX_TOOLWINDOW, "TPUtilWindow", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                            nullptr);
  if (gPending != nullptr) {  // the window sent nothing while being made
    if (wnd != nullptr) Methods().emplace(wnd, std::unique_ptr<TWndMethod>(gPending));
    else delete gPending;
    gPending = nullptr;
  }
  return wnd;
}

void DeallocateHWnd(HWND Wnd) {
  if (Wnd == nullptr) return;
  DestroyWindow(Wnd);
  Methods().erase(Wnd);
}
