// Hooks of the main thread: each kind is a chain, newest first; a procedure passes the call on with
// CallNextHookEx or ends it by not doing so.
#include <algorithm>

#include "platform/ui/UiState.h"

using namespace ui_detail;

namespace {

int gDepth = 0;                 // hook procedures running
std::vector<HHOOK> gRunning;    // the hooks running, innermost last

THook* HooksFind(HHOOK h) {
  for (THook& k : State().Hooks)
    if (k.Handle == h) return &k;
  return nullptr;
}

LRESULT CallFrom(std::size_t start, int kind, int code, WPARAM wParam, LPARAM lParam, bool* called) {
  auto& hooks = State().Hooks;
  for (std::size_t i = start; i < hooks.size(); ++i) {
    if (hooks[i].Kind != kind || hooks[i].Removed) continue;
    if (called) *called = true;
    HOOKPROC proc = hooks[i].Proc;
    ++gDepth;
    gRunning.push_back(hooks[i].Handle);
    struct TLeave {
      ~TLeave() {
        --gDepth;
        gRunning.pop_back();
      }
    } leave;
    return proc(code, wParam, lParam);
  }
  return 0;
}

void Purge() {
  auto& st = State();
  if (gDepth == 0) std::erase_if(st.Hooks, [](const THook& k) { return k.Removed; });
}

}  // namespace

namespace ui_detail {

bool CallHooks(int kind, int code, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  bool called = false;
  LRESULT r = CallFrom(0, kind, code, wParam, lParam, &called);
  Purge();
  if (result) *result = r;
  return called;
}

bool InputHooksDiscard(const MSG& m, bool remove) {
  int code = remove ? HC_ACTION : HC_NOREMOVE;
  LRESULT r = 0;
  if ((m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
      (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK)) {
    MOUSEHOOKSTRUCT mh;
    mh.pt = m.pt;
    mh.hwnd = m.hwnd;
    mh.wHitTestCode = m.message >= WM_MOUSEFIRST ? HTCLIENT : static_cast<UINT>(m.wParam);
    CallHooks(WH_MOUSE, code, m.message, reinterpret_cast<LPARAM>(&mh), &r);
  } else if (m.message >= WM_KEYDOWN && m.message <= WM_SYSKEYUP && m.message != WM_CHAR &&
             m.message != WM_DEADCHAR) {
    CallHooks(WH_KEYBOARD, code, m.wParam, m.lParam, &r);
  }
  return r != 0;
}

}  // namespace ui_detail

HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE, DWORD threadId) {
  if (!proc || (idHook != WH_CALLWNDPROC && idHook != WH_GETMESSAGE && idHook != WH_MOUSE && idHook != WH_KEYBOARD))
    return nullptr;
  if (threadId != 0 && threadId != MainThreadId()) return nullptr;
  auto& st = State();
  THook k;
  k.Handle = reinterpret_cast<HHOOK>(st.NextHook++);
  k.Kind = idHook;
  k.Proc = proc;
  st.Hooks.insert(st.Hooks.begin(), k);
  return k.Handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  THook* k = HooksFind(hook);
  if (!k || k->Removed) return FALSE;
  // Marked now, dropped when no chain walks the list.
  k->Removed = true;
  Purge();
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  auto& hooks = State().Hooks;
  auto at = [&](HHOOK h) { return std::find_if(hooks.begin(), hooks.end(), [&](const THook& k) { return k.Handle == h; }); };
  // The handle is only a hint: the chain goes on from the hook that is running, so a stale handle
  // (one of an earlier chain, or of a hook nearer the head) can never call a hook a second time.
  auto it = gRunning.empty() ? hooks.end() : at(gRunning.back());
  if (it == hooks.end()) it = at(hook);
  if (it == hooks.end()) return 0;
  return CallFrom(static_cast<std::size_t>(it - hooks.begin()) + 1, it->Kind, code, wParam, lParam, nullptr);
}
