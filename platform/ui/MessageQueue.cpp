// The main thread's message queue: posted messages (from any thread), input, WM_PAINT and WM_TIMER
// in the desktop's order of retrieval, SendMessage as a direct call, and timers.
#include <algorithm>
#include <cstring>

#include "platform/rtl/StrUtils.h"
#include "platform/ui/UiState.h"

namespace ui_detail {

namespace {
struct TSendGuard {
  TSendGuard() { ++State().SendDepth; }
  ~TSendGuard() { --State().SendDepth; }
};
std::vector<AnsiString> gNames;
}  // namespace

LRESULT CallProc(TWnd* w, UINT msg, WPARAM wParam, LPARAM lParam, bool sent) {
  if (!w || w->Dead || !w->Proc) return 0;
  TSendGuard guard;
  if (sent) {
    CWPSTRUCT cwp{lParam, wParam, msg, w->Handle};
    CallHooks(WH_CALLWNDPROC, HC_ACTION, 0, reinterpret_cast<LPARAM>(&cwp), nullptr);
    if (w->Dead) return 0;
  }
  return w->Proc(w->Handle, msg, wParam, lParam);
}

UINT RegisterName(const char* name) {
  if (!name || !*name) return 0;
  for (std::size_t i = 0; i < gNames.size(); ++i)
    if (SameText(gNames[i], name)) return static_cast<UINT>(0xC000 + i);
  if (gNames.size() >= 0x4000) return 0;
  gNames.push_back(name);
  return static_cast<UINT>(0xC000 + gNames.size() - 1);
}

AnsiString RegisteredName(UINT number) {
  if (number < 0xC000 || number - 0xC000 >= gNames.size()) return AnsiString();
  return gNames[number - 0xC000];
}

}  // namespace ui_detail

using namespace ui_detail;

namespace {

bool IsDescendantOrSelf(HWND filter, HWND wnd) {
  if (filter == wnd) return true;
  TWnd* f = FromHandle(filter);
  for (TWnd* w = FromHandle(wnd); w && f; w = w->Parent)
    if (w == f) return true;
  return false;
}

bool Matches(const MSG& m, HWND filterWnd, UINT minMsg, UINT maxMsg) {
  if (filterWnd == reinterpret_cast<HWND>(-1)) {
    if (m.hwnd) return false;
  } else if (filterWnd && !IsDescendantOrSelf(filterWnd, m.hwnd)) {
    return false;
  }
  if (minMsg == 0 && maxMsg == 0) return true;
  if (minMsg <= maxMsg) return m.message >= minMsg && m.message <= maxMsg;
  return m.message >= minMsg || m.message <= maxMsg;  // a wrapped range
}

MSG MakeMsg(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MSG m;
  m.hwnd = wnd;
  m.message = msg;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = GetTickCount();
  m.pt = State().CursorPos;
  return m;
}

Int64 NextDue() {
  auto& st = State();
  Int64 due = -1;
  auto take = [&](Int64 d) {
    if (d > 0 && (due < 0 || d < due)) due = d;
  };
  for (const TTimer& t : st.Timers) take(t.Due);
  take(NcTrackNextDue());
  take(CaretNextDue());
  take(HoverNextDue());
  return due;
}

bool PostedSince(std::uint64_t count) {
  std::lock_guard lock(State().Lock);
  return State().PostCount != count;
}

bool PeekImpl(MSG* out, HWND filterWnd, UINT minMsg, UINT maxMsg, UINT flags) {
  auto& st = State();
  if (st.Host) st.Host->PumpEvents(0);
  bool remove = (flags & PM_REMOVE) != 0;
  MSG m;
  bool got = false;
  // Posted messages first; messages for windows that died meanwhile are dropped.
  {
    std::unique_lock lock(st.Lock);
    for (auto it = st.Posted.begin(); it != st.Posted.end();) {
      if (it->hwnd && !st.Windows.count(it->hwnd)) {
        it = st.Posted.erase(it);
        continue;
      }
      if (it->hwnd && st.Windows.at(it->hwnd)->Dead) {
        it = st.Posted.erase(it);
        continue;
      }
      if (Matches(*it, filterWnd, minMsg, maxMsg)) {
        m = *it;
        if (remove) st.Posted.erase(it);
        got = true;
        break;
      }
      ++it;
    }
    if (!got && st.QuitPosted) {
      m = MakeMsg(nullptr, WM_QUIT, static_cast<WPARAM>(st.QuitCode), 0);
      if (remove) st.QuitPosted = false;
      got = true;
    }
  }
  // Input, turned into messages as it is reached.
  while (!got) {
    for (std::size_t i = 0; i < st.CookedInput.size() && !got;) {
      MSG candidate = st.CookedInput[i];
      if (candidate.hwnd && !FromHandle(candidate.hwnd)) {
        st.CookedInput.erase(st.CookedInput.begin() + i);
        continue;
      }
      if (!Matches(candidate, filterWnd, minMsg, maxMsg)) {
        ++i;
        continue;
      }
      // Out of the queue while the hooks run (they may pump messages themselves).
      st.CookedInput.erase(st.CookedInput.begin() + i);
      if (InputHooksDiscard(candidate, remove)) continue;
      if (!remove) st.CookedInput.insert(st.CookedInput.begin() + std::min(i, st.CookedInput.size()), candidate);
      m = candidate;
      got = true;
    }
    if (got) break;
    std::unique_lock lock(st.Lock);
    if (st.Input.empty()) break;
    TInputEvent e = st.Input.front();
    st.Input.pop_front();
    std::uint64_t before = st.PostCount;
    lock.unlock();
    MSG cooked;
    if (CookInput(e, cooked)) st.CookedInput.push_back(cooked);
    // Messages posted while cooking (handlers ran) come first.
    if (PostedSince(before)) return PeekImpl(out, filterWnd, minMsg, maxMsg, flags);
  }
  Int64 now = NowMs();
  if (!got) {
    // Idle work (scroll repeat, hover, caret blink) may post; what it posts comes first.
    std::uint64_t before;
    {
      std::lock_guard lock(st.Lock);
      before = st.PostCount;
    }
    NcTrackIdle(now);
    HoverIdle(now);
    CaretIdle(now);
    if (PostedSince(before)) return PeekImpl(out, filterWnd, minMsg, maxMsg, flags);
  }
  // WM_PAINT once nothing else is waiting.
  if (!got && Matches(MakeMsg(nullptr, WM_PAINT, 0, 0), nullptr, minMsg, maxMsg)) {
    TWnd* within = nullptr;
    if (filterWnd && filterWnd != reinterpret_cast<HWND>(-1)) within = FromHandle(filterWnd);
    if (!(filterWnd == reinterpret_cast<HWND>(-1)) && (!filterWnd || within)) {
      if (TWnd* w = FindWindowToPaint(within)) {
        m = MakeMsg(w->Handle, WM_PAINT, 0, 0);
        got = true;
      }
    }
  }
  // WM_TIMER last, and only for timers that are due.
  if (!got) {
    for (TTimer& t : st.Timers) {
      if (t.Due > now) continue;
      MSG tm = MakeMsg(t.Wnd, WM_TIMER, t.Id, reinterpret_cast<LPARAM>(t.Proc));
      if (!Matches(tm, filterWnd, minMsg, maxMsg)) continue;
      if (remove) t.Due = now + t.Interval;
      m = tm;
      got = true;
      break;
    }
    // Only a timer waits: the queue is as idle as it gets. Timers whose work outlasts their
    // interval never let it wait, and what each step drew would otherwise never be seen.
    if (got && remove) PresentSurfaces(false);
  }
  if (!got) return false;
  CallHooks(WH_GETMESSAGE, HC_ACTION, remove ? PM_REMOVE : PM_NOREMOVE, reinterpret_cast<LPARAM>(&m), nullptr);
  if (remove) st.Current = m;
  if (out) *out = m;
  return true;
}

void WaitForInput() {
  auto& st = State();
  // A loop that waits inside a paint (an error box) still shows its windows.
  PresentSurfaces(true);
  Int64 due = NextDue();
  int timeout = -1;
  if (due >= 0) timeout = static_cast<int>(std::clamp<Int64>(due - NowMs(), 0, 1 << 30));
  if (timeout == 0) return;
  if (st.Host && st.Host->PumpEvents(timeout)) return;
  std::unique_lock lock(st.Lock);
  auto ready = [&] { return !st.Posted.empty() || st.QuitPosted || !st.Input.empty(); };
  if (timeout < 0) st.Posted_cv.wait(lock, ready);
  else st.Posted_cv.wait_for(lock, std::chrono::milliseconds(timeout), ready);
}

void Wake() {
  auto& st = State();
  st.Posted_cv.notify_all();
  if (st.Host) st.Host->Wake();
}

}  // namespace

LRESULT SendMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWnd* w = FromHandle(wnd);
  if (!w) return 0;
  LRESULT r = CallProc(w, msg, wParam, lParam, true);
  CollectGarbage();
  return r;
}

BOOL SendNotifyMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!FromHandle(wnd)) return FALSE;
  SendMessage(wnd, msg, wParam, lParam);
  return TRUE;
}

BOOL PostMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto& st = State();
  {
    std::lock_guard lock(st.Lock);
    MSG m;
    m.hwnd = wnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    if (GetCurrentThreadId() == MainThreadId()) m.pt = st.CursorPos;  // other threads never read input state
    st.Posted.push_back(m);
    ++st.PostCount;
  }
  Wake();
  return TRUE;
}

BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (threadId != MainThreadId()) return FALSE;
  return PostMessage(nullptr, msg, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  auto& st = State();
  {
    std::lock_guard lock(st.Lock);
    st.QuitPosted = true;
    st.QuitCode = exitCode;
  }
  Wake();
}

BOOL PeekMessage(MSG* msg, HWND wnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  BOOL r = PeekImpl(msg, wnd, filterMin, filterMax, removeFlags) ? TRUE : FALSE;
  // Nothing waits: a routine that processes messages during long work shows what they painted.
  if (!r) PresentSurfaces(false);
  CollectGarbage();
  return r;
}

BOOL GetMessage(MSG* msg, HWND wnd, UINT filterMin, UINT filterMax) {
  MSG m;
  while (!PeekImpl(&m, wnd, filterMin, filterMax, PM_REMOVE)) WaitForInput();
  CollectGarbage();
  if (msg) *msg = m;
  return m.message == WM_QUIT ? FALSE : TRUE;
}

BOOL WaitMessage() {
  MSG m;
  while (!PeekImpl(&m, nullptr, 0, 0, PM_NOREMOVE)) WaitForInput();
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    // Only timers that still exist run their procedure.
    for (const TTimer& t : State().Timers)
      if (t.Wnd == msg->hwnd && t.Id == msg->wParam && t.Proc == proc) {
        proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        break;
      }
    CollectGarbage();
    return 0;
  }
  TWnd* w = FromHandle(msg->hwnd);
  if (!w) return 0;
  LRESULT r = CallProc(w, msg->message, msg->wParam, msg->lParam, false);
  CollectGarbage();
  return r;
}

DWORD GetMessageTime() { return State().Current.time; }
DWORD GetMessagePos() {
  POINT p = State().Current.pt;
  return static_cast<DWORD>(MAKELPARAM(p.x, p.y));
}

DWORD GetQueueStatus(UINT) {
  auto& st = State();
  std::lock_guard lock(st.Lock);
  DWORD s = 0;
  if (!st.Posted.empty()) s |= 0x0008;  // QS_POSTMESSAGE
  if (!st.Input.empty() || !st.CookedInput.empty()) s |= 0x0007;
  return s | (s << 16);
}

BOOL InSendMessage() { return FALSE; }  // sends are direct calls on the main thread

UINT RegisterWindowMessage(const char* name) { return RegisterName(name); }

UINT_PTR SetTimer(HWND wnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  auto& st = State();
  if (wnd && !FromHandle(wnd)) return 0;
  elapse = std::clamp<UINT>(elapse, 10, 0x7FFFFFFF);
  for (TTimer& t : st.Timers)
    if (t.Wnd == wnd && t.Id == id && (wnd || id != 0)) {
      t.Interval = elapse;
      t.Proc = proc;
      t.Due = NowMs() + elapse;
      return wnd ? (id ? id : 1) : id;
    }
  TTimer t;
  t.Wnd = wnd;
  if (!wnd) {
    // Thread timers get an id of the call's choosing.
    auto used = [&](UINT_PTR v) {
      return std::any_of(st.Timers.begin(), st.Timers.end(), [&](const TTimer& x) { return !x.Wnd && x.Id == v; });
    };
    while (st.NextThreadTimerId == 0 || used(st.NextThreadTimerId)) ++st.NextThreadTimerId;
    id = st.NextThreadTimerId++;
  }
  t.Id = id;
  t.Interval = elapse;
  t.Proc = proc;
  t.Due = NowMs() + elapse;
  st.Timers.push_back(t);
  return wnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND wnd, UINT_PTR id) {
  auto& st = State();
  auto n = std::erase_if(st.Timers, [&](const TTimer& t) { return t.Wnd == wnd && t.Id == id; });
  // A WM_TIMER already waiting for it goes too; under the queue's lock, which workers post under.
  std::lock_guard lock(st.Lock);
  std::erase_if(st.Posted, [&](const MSG& m) { return m.message == WM_TIMER && m.hwnd == wnd && m.wParam == id; });
  return n ? TRUE : FALSE;
}
