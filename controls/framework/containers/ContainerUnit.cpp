/*
 * Keeps the list of shown popups and the count of running popup operations, and feeds window
 * messages to the popup code through three thread hooks. Listing a popup and beginning an
 * operation each raise one combined counter, their counterparts lower it, and the hooks do nothing
 * but pass calls on while it is zero. During an operation, activation messages are blocked by
 * briefly replacing the target window's procedure. InitContainerUnit must run on the thread to be
 * watched, before popups can be listed.
 */
#include "controls/framework/containers/ContainerUnit.h"

#include "controls/framework/popups/PopupHooks.h"

#include <algorithm>
#include <memory>

#include "controls/framework/containers/ContainerStyle.h"
#include "platform/forms/Messages.h"

namespace {

bool gMirroring = false;
std::unique_ptr<std::vector<TuiCustomPopupWindow*>> gShown;
Integer gPopupOperations = 0;
bool gShowing = false;
// Shown popups plus running popup operations: the hooks' one test.
Integer gHookActivity = 0;

// Set and cleared as a pair: the window whose procedure is replaced, and the procedure to put
// back.
HWND gSwallowWnd = nullptr;
WNDPROC gSwallowSavedProc = nullptr;

HHOOK gWndProcHook = nullptr;
HHOOK gGetMessageHook = nullptr;
HHOOK gMouseHook = nullptr;

// Puts the saved procedure back before returning, so one message is dropped and the next reaches
// the window normally.
LRESULT SwallowingProc(HWND wnd, UINT, WPARAM, LPARAM) {
  if (wnd == gSwallowWnd) {
    SetWindowLongPtr(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gSwallowSavedProc));
    gSwallowWnd = nullptr;
    gSwallowSavedProc = nullptr;
  }
  return 1;
}

LRESULT WndProcHook(int code, WPARAM wParam, LPARAM lParam) {
  if (gHookActivity != 0 && code == HC_ACTION) {
    const CWPSTRUCT& cwp = *reinterpret_cast<const CWPSTRUCT*>(lParam);
    // This hook runs before the window procedure but cannot cancel the message, so swapping the
    // procedure here is what makes this very message vanish. Such messages are not passed to the
    // popup hook.
    if ((cwp.message == CM_ACTIVATE || cwp.message == CM_DEACTIVATE) && gPopupOperations > 0)
      SwallowNextMessage(cwp.hwnd);
    else if (gShown && !gShown->empty())
      uiPopupHookSentMessage(cwp);
  }
  return CallNextHookEx(gWndProcHook, code, wParam, lParam);
}

LRESULT GetMessageHook(int code, WPARAM wParam, LPARAM lParam) {
  // A message peeked with PM_NOREMOVE comes by again when it is removed; testing for PM_REMOVE
  // handles it once.
  if (gHookActivity != 0 && code == HC_ACTION && wParam == PM_REMOVE && gShown && !gShown->empty())
    uiPopupHookQueuedMessage(*reinterpret_cast<MSG*>(lParam));
  return CallNextHookEx(gGetMessageHook, code, wParam, lParam);
}

bool IsMousePress(UINT m) {
  switch (m) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN: case WM_NCRBUTTONDBLCLK: case WM_NCMBUTTONDOWN: case WM_NCMBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

LRESULT MouseHook(int code, WPARAM wParam, LPARAM lParam) {
  if (gHookActivity != 0 && code == HC_ACTION && IsMousePress(static_cast<UINT>(wParam)) && gShown &&
      !gShown->empty()) {
    const auto& mh = *reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
    // A nonzero result makes the system discard the press, so it never reaches the window under
    // the mouse.
    if (!uiPopupHookMousePress(static_cast<UINT>(wParam), mh)) return 1;
  }
  return CallNextHookEx(gMouseHook, code, wParam, lParam);
}

}  // namespace

bool uiScrollBarMirroringOn() { return gMirroring; }
void uiSetScrollBarMirroringOn(bool Value) { gMirroring = Value; }

std::vector<TuiCustomPopupWindow*>* uiShownPopups() { return gShown.get(); }

bool uiPopupListed(const TuiCustomPopupWindow* APopup) {
  return gShown && std::find(gShown->begin(), gShown->end(), APopup) != gShown->end();
}

void uiListPopup(TuiCustomPopupWindow* APopup) {
  // A duplicate entry would raise the counter twice, while unlisting lowers it once per call.
  if (!gShown || uiPopupListed(APopup)) return;
  gShown->push_back(APopup);
  ++gHookActivity;
}

void uiUnlistPopup(TuiCustomPopupWindow* APopup) {
  if (!gShown) return;
  auto it = std::find(gShown->begin(), gShown->end(), APopup);
  if (it == gShown->end()) return;
  gShown->erase(it);
  --gHookActivity;
}

void uiBeginPopupOperation() {
  ++gPopupOperations;
  ++gHookActivity;
}

void uiEndPopupOperation() {
  // An end without a begin is ignored; otherwise both counters would drift below the true number.
  if (gPopupOperations == 0) return;
  --gPopupOperations;
  --gHookActivity;
}

Integer uiPopupOperationCount() { return gPopupOperations; }
bool uiPopupShowing() { return gShowing; }
void uiSetPopupShowing(bool Value) { gShowing = Value; }

void SwallowNextMessage(HWND AWnd) {
  if (!AWnd || !IsWindow(AWnd)) return;
  auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtr(AWnd, GWLP_WNDPROC));
  // Saving SwallowingProc as the procedure to restore would leave the window swallowing messages
  // for good.
  if (current == &SwallowingProc) return;
  // One window at a time: a swallow still pending elsewhere is given up.
  if (gSwallowWnd && IsWindow(gSwallowWnd))
    SetWindowLongPtr(gSwallowWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gSwallowSavedProc));
  gSwallowWnd = AWnd;
  gSwallowSavedProc = current;
  SetWindowLongPtr(AWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SwallowingProc));
}

bool DiscardPendingMessages(HWND AWnd, UINT AMsgMin, UINT AMsgMax, bool AKillAll) {
  bool removed = false;
  MSG msg;
  while (PeekMessage(&msg, AWnd, AMsgMin, AMsgMax, PM_REMOVE)) {
    // PeekMessage returns WM_QUIT whatever the range, so the loop must stop after posting it again
    // or it would fetch it forever.
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    removed = true;
    if (!AKillAll) break;
  }
  return removed;
}

HHOOK uiContainerWndProcHook() { return gWndProcHook; }
HHOOK uiContainerGetMessageHook() { return gGetMessageHook; }
HHOOK uiContainerMouseHook() { return gMouseHook; }

void InitContainerUnit() {
  gMirroring = true;
  RegisterClass(TuiStyleController::StaticClass());
  gShown = std::make_unique<std::vector<TuiCustomPopupWindow*>>();
  // The new list is empty, so only operations already begun count.
  gHookActivity = gPopupOperations;
  const DWORD thread = GetCurrentThreadId();
  gWndProcHook = SetWindowsHookEx(WH_CALLWNDPROC, &WndProcHook, nullptr, thread);
  gGetMessageHook = SetWindowsHookEx(WH_GETMESSAGE, &GetMessageHook, nullptr, thread);
  gMouseHook = SetWindowsHookEx(WH_MOUSE, &MouseHook, nullptr, thread);
}

void DoneContainerUnit() {
  if (gMouseHook) UnhookWindowsHookEx(gMouseHook);
  if (gGetMessageHook) UnhookWindowsHookEx(gGetMessageHook);
  if (gWndProcHook) UnhookWindowsHookEx(gWndProcHook);
  gMouseHook = gGetMessageHook = gWndProcHook = nullptr;
  gShown.reset();
  // Listed popups are forgotten, but running operations stay counted so that their later ends
  // balance.
  gHookActivity = gPopupOperations;
  UnRegisterClass(TuiStyleController::StaticClass());
  gMirroring = false;
}
