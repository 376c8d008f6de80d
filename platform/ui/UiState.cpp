// The layer's shared state, the main thread and the clock.
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/ui/UiState.h"

namespace ui_detail {

void CreateDesktop();

namespace {
std::mutex gThreadLock;
DWORD gMainThread = 0;
std::atomic<DWORD> gNextThreadId{1};
thread_local DWORD tThreadId = 0;
}  // namespace

TUiState& State() {
  static TUiState* state = [] {
    auto* s = new TUiState();  // lives for the whole program: windows may outlive static objects
    return s;
  }();
  // The desktop is made on first use; the calls it makes back into State() see the flag set.
  static std::atomic<bool> desktopMade{false};
  if (!desktopMade.exchange(true)) {
    MainThreadId();
    CreateDesktop();
  }
  return *state;
}

DWORD MainThreadId() {
  std::lock_guard lock(gThreadLock);
  if (gMainThread == 0) gMainThread = GetCurrentThreadId();
  return gMainThread;
}

std::atomic<TTickClockProc> gTickClock{nullptr};

Int64 NowMs() {
  if (const TTickClockProc clock = gTickClock.load(std::memory_order_relaxed)) return clock();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace ui_detail

using namespace ui_detail;

DWORD GetCurrentThreadId() {
  if (tThreadId == 0) tThreadId = gNextThreadId++;
  return tThreadId;
}

DWORD GetTickCount() { return static_cast<DWORD>(NowMs()); }
void SetTickClock(TTickClockProc AClock) { gTickClock.store(AClock, std::memory_order_relaxed); }

void SetUiHost(TUiHost* host) {
  auto& st = State();
  st.Host = host;
  if (!host) return;
  SIZE s = host->ScreenSize();
  st.Desktop->Window = RECT{0, 0, s.cx, s.cy};
  st.Desktop->Client = st.Desktop->Window;
  LayoutChanged();
  for (TWnd* top : st.Desktop->Children)
    if (top->Style & WS_VISIBLE) {
      if (!host->TopLevelShown(top->Handle, ScreenWindowRect(top))) {
        top->Style &= ~WS_VISIBLE;
        LayoutChanged();
        continue;
      }
      InvalidateFrame(top);
      InvalidateClient(top, nullptr, true, true);
    }
}

TUiHost* GetUiHost() { return State().Host; }
