// SendMessage re-entrancy, posting from other threads, retrieval order, timers and hooks.
#include <atomic>
#include <chrono>
#include <thread>

#include "UiTestSupport.h"

namespace {

class MessageQueueTest : public UiTest {};

TEST_F(MessageQueueTest, SendMessageIsDirectAndReentrant) {
  int deepest = 0;
  // The lambda returns true once it has put its answer in r, and false for messages it leaves
  // alone.
  HWND w = Make(WS_POPUP, 0, 0, 10, 10, nullptr, [&](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT& r) {
    if (m != WM_USER) return false;
    // Holds the largest wParam seen, which the outermost call already sets to 50. The sum is what
    // shows the nested calls ran: 50 + 49 + ... + 0 = 1275.
    deepest = std::max(deepest, static_cast<int>(wp));
    // Sum of 1..n by sending to itself from inside its own handler.
    r = wp == 0 ? 0 : static_cast<LRESULT>(wp) + SendMessage(h, WM_USER, wp - 1, 0);
    return true;
  });
  EXPECT_EQ(SendMessage(w, WM_USER, 50, 0), 50 * 51 / 2);
  EXPECT_EQ(deepest, 50);
  // Sending never touches the queue.
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, nullptr, WM_USER, WM_USER, PM_NOREMOVE));
}

TEST_F(MessageQueueTest, SendNotifyMessageRunsTheProcedureBeforeReturning) {
  int seen = 0;
  HWND w = Make(WS_POPUP, 0, 0, 10, 10, nullptr, [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT& r) {
    if (m != WM_USER) return false;
    seen = static_cast<int>(wp);
    r = 1;
    return true;
  });
  EXPECT_TRUE(SendNotifyMessage(w, WM_USER, 7, 0));
  // No message is pumped between the call and this check, so the handler can only have run inside
  // SendNotifyMessage.
  EXPECT_EQ(seen, 7);
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, nullptr, WM_USER, WM_USER, PM_NOREMOVE));
  DestroyWindow(w);
  EXPECT_FALSE(SendNotifyMessage(w, WM_USER, 8, 0));
  // Still 7, not 8: the failed call did not reach the handler of the destroyed window.
  EXPECT_EQ(seen, 7);
}

TEST_F(MessageQueueTest, WindowDestroyedInsideItsOwnHandler) {
  bool after = false;
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
    if (m != WM_USER) return false;
    // The window goes while its own handler is still on the stack. The 5 written to r afterwards
    // must still come back from SendMessage.
    DestroyWindow(h);
    after = !IsWindow(h);
    r = 5;
    return true;
  });
  EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 5);
  EXPECT_TRUE(after);
  EXPECT_FALSE(IsWindow(w));
  PostMessage(w, WM_USER, 0, 0);  // for a dead window: dropped on retrieval
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, nullptr, WM_USER, WM_USER, PM_REMOVE));
}

TEST_F(MessageQueueTest, PostedFromAnotherThreadArriveInOrder) {
  std::vector<WPARAM> got;
  // The window's procedure runs from DispatchMessage on the main thread, so got needs no lock
  // although another thread posts.
  HWND w = Make(WS_POPUP, 0, 0, 10, 10, nullptr, [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT&) {
    if (m == WM_USER + 1) got.push_back(wp);
    return false;
  });
  constexpr int kCount = 2000;
  // Taken before the thread starts, since inside the lambda GetCurrentThreadId would name the
  // posting thread.
  DWORD mainThread = GetCurrentThreadId();
  std::thread poster([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // GetMessage is already waiting
    for (int i = 0; i < kCount; ++i) PostMessage(w, WM_USER + 1, static_cast<WPARAM>(i), 0);
    // Posted after the 2000 window messages, it doubles as the end marker: the loop below stops
    // here, and an earlier arrival would leave got short.
    EXPECT_TRUE(PostThreadMessage(mainThread, WM_APP, 77, 0));
    EXPECT_FALSE(PostThreadMessage(mainThread + 1000, WM_APP, 0, 0));
  });
  MSG m;
  WPARAM threadValue = 0;
  while (GetMessage(&m, nullptr, 0, 0)) {
    // A thread message has no window for DispatchMessage to call, so it has to be recognised here.
    if (!m.hwnd && m.message == WM_APP) {
      threadValue = m.wParam;
      break;
    }
    DispatchMessage(&m);
  }
  // The lambda uses locals by reference, and destroying a std::thread that is still joinable ends
  // the program.
  poster.join();
  EXPECT_EQ(threadValue, 77u);
  ASSERT_EQ(got.size(), static_cast<std::size_t>(kCount));
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(got[i], static_cast<WPARAM>(i));
}

TEST_F(MessageQueueTest, FiltersAndQuit) {
  HWND a = Make(WS_POPUP, 0, 0, 10, 10);
  HWND b = Make(WS_POPUP, 0, 0, 10, 10);
  PostMessage(a, WM_USER + 1, 1, 0);
  PostMessage(b, WM_USER + 2, 2, 0);
  PostMessage(nullptr, WM_USER + 3, 3, 0);
  MSG m;
  // By window, then by range, leaving the rest where it was.
  ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_USER + 2u);
  ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE));
  EXPECT_EQ(m.wParam, 3u);
  // The handle -1 asks only for messages posted to no window. WM_USER + 3 was the only one and has
  // just been taken, while those for a and b stay queued.
  ASSERT_TRUE(PeekMessage(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE) == FALSE);  // no thread messages left
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.hwnd, a);
  // Called while the message for b is still queued, so the next two retrievals show which of them
  // comes first.
  PostQuitMessage(9);
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.hwnd, b);  // posted messages first, the quit after them
  // GetMessage returns zero for WM_QUIT but still fills in m, with the exit code in wParam.
  EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 9u);
}

TEST_F(MessageQueueTest, TimersOnlyWhenIdleAndNeverPiledUp) {
  HWND w = Make(WS_POPUP, 0, 0, 10, 10);
  ASSERT_EQ(SetTimer(w, 5, 10, nullptr), 5u);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));  // several intervals pass
  PostMessage(w, WM_USER, 0, 0);
  PostMessage(w, WM_USER, 1, 0);
  std::vector<UINT> order;
  MSG m;
  while (PeekMessage(&m, w, 0, 0, PM_REMOVE)) order.push_back(m.message);
  // Posted messages first, one WM_TIMER however many intervals passed.
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_USER, WM_TIMER}));
  EXPECT_TRUE(KillTimer(w, 5));
  // Two intervals of 10 ms, so a timer still running would have come due by the next peek.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(PeekMessage(&m, w, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_FALSE(KillTimer(w, 5));
}

// A timer procedure is a plain function pointer and can capture nothing, so the count is global
// and the test resets it first.
int gTimerProcCalls = 0;
void TimerProc(HWND, UINT msg, UINT_PTR, DWORD) {
  if (msg == WM_TIMER) ++gTimerProcCalls;
}

TEST_F(MessageQueueTest, ThreadTimerWithProcedureAndPaintBeforeTimer) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 20, 20);
  Host().ProcessMessages();
  gTimerProcCalls = 0;
  UINT_PTR id = SetTimer(nullptr, 0, 10, &TimerProc);
  ASSERT_NE(id, 0u);
  // This second timer keeps running and its id is not kept; the loop at the end of the test clears
  // it.
  EXPECT_NE(SetTimer(nullptr, 0, 10, &TimerProc), id);  // thread timers get ids of their own
  KillTimer(nullptr, id + 0);
  id = SetTimer(nullptr, 0, 10, &TimerProc);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // The timers are already due by now, so paint and timer are both waiting and the first peek
  // shows which goes first.
  InvalidateRect(w, nullptr, TRUE);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_PAINT);
  // Painting has to validate the window: while part of it is invalid, WM_PAINT keeps coming back
  // ahead of the timers and the loop below would not end.
  DispatchMessage(&m);
  do {
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  } while (m.message != WM_TIMER);
  // Two timers are running, but only one WM_TIMER is dispatched, hence exactly one call.
  DispatchMessage(&m);
  EXPECT_EQ(gTimerProcCalls, 1);
  // Reaches the timer whose id was dropped as well, provided ids are handed out upwards from low
  // numbers. KillTimer merely returns FALSE for an id not in use.
  for (UINT_PTR t = 1; t < id + 5; ++t) KillTimer(nullptr, t);
}

// Hooks: a chain that passes on, rewrites and discards.
std::vector<int> gHookOrder;
// Each hook procedure passes its own handle to CallNextHookEx, so the handles must be where plain
// functions can reach them.
HHOOK gOuter = nullptr, gInner = nullptr;
LRESULT InnerGetMessage(int code, WPARAM wp, LPARAM lp) {
  gHookOrder.push_back(1);
  auto* m = reinterpret_cast<MSG*>(lp);
  // lParam points to the message about to be returned, so a change made here is what the caller of
  // GetMessage receives: 4 becomes 40.
  if (m->message == WM_USER + 5) m->wParam *= 10;  // rewrite
  return CallNextHookEx(gInner, code, wp, lp);
}
LRESULT OuterGetMessage(int code, WPARAM wp, LPARAM lp) {
  gHookOrder.push_back(2);
  return CallNextHookEx(gOuter, code, wp, lp);
}

TEST_F(MessageQueueTest, GetMessageHookChainRewrites) {
  HWND w = Make(WS_POPUP, 0, 0, 10, 10);
  gOuter = SetWindowsHookEx(WH_GETMESSAGE, &OuterGetMessage, nullptr, GetCurrentThreadId());
  // Installed last, so it heads the chain and runs before the outer hook.
  gInner = SetWindowsHookEx(WH_GETMESSAGE, &InnerGetMessage, nullptr, GetCurrentThreadId());
  gHookOrder.clear();
  PostMessage(w, WM_USER + 5, 4, 0);
  MSG m;
  ASSERT_TRUE(GetMessage(&m, w, WM_USER + 5, WM_USER + 5));
  EXPECT_EQ(m.wParam, 40u);
  EXPECT_EQ(gHookOrder, (std::vector<int>{1, 2}));  // newest first, passed on by CallNextHookEx
  EXPECT_TRUE(UnhookWindowsHookEx(gInner));
  EXPECT_FALSE(UnhookWindowsHookEx(gInner));
  PostMessage(w, WM_USER + 5, 4, 0);
  ASSERT_TRUE(GetMessage(&m, w, WM_USER + 5, WM_USER + 5));
  EXPECT_EQ(m.wParam, 4u);
  UnhookWindowsHookEx(gOuter);
}

std::vector<UINT> gSentSeen;
LRESULT CallWndHook(int code, WPARAM wp, LPARAM lp) {
  gSentSeen.push_back(reinterpret_cast<CWPSTRUCT*>(lp)->message);
  return CallNextHookEx(nullptr, code, wp, lp);
}

TEST_F(MessageQueueTest, CallWndProcHookSeesSentButNotDispatched) {
  HWND w = Make(WS_POPUP, 0, 0, 10, 10);
  HHOOK h = SetWindowsHookEx(WH_CALLWNDPROC, &CallWndHook, nullptr, 0);
  gSentSeen.clear();
  SendMessage(w, WM_USER + 10, 0, 0);
  PostMessage(w, WM_USER + 11, 0, 0);
  Host().ProcessMessages();
  UnhookWindowsHookEx(h);
  EXPECT_NE(std::find(gSentSeen.begin(), gSentSeen.end(), WM_USER + 10), gSentSeen.end());
  EXPECT_EQ(std::find(gSentSeen.begin(), gSentSeen.end(), WM_USER + 11), gSentSeen.end());
  // Both messages reached the window, so the posted one is absent from the hook's list because it
  // was dispatched, not because it was lost.
  EXPECT_EQ(MessagesOf(w, {WM_USER + 10, WM_USER + 11}), (std::vector<UINT>{WM_USER + 10, WM_USER + 11}));
}

// A non-zero result discards the input. For a mouse hook wParam is the message, so the button's
// release still gets through.
LRESULT DiscardLeftDown(int code, WPARAM wp, LPARAM lp) {
  if (code == HC_ACTION && wp == WM_LBUTTONDOWN) return 1;
  return CallNextHookEx(nullptr, code, wp, lp);
}
// For a keyboard hook wParam is the key, so this drops the release of A as well as its press.
LRESULT DiscardKeyA(int code, WPARAM wp, LPARAM lp) {
  if (code == HC_ACTION && wp == 'A') return 1;
  return CallNextHookEx(nullptr, code, wp, lp);
}

TEST_F(MessageQueueTest, MouseAndKeyboardHooksDiscard) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 100, 100, 50, 50);
  Host().ProcessMessages();
  HHOOK mouse = SetWindowsHookEx(WH_MOUSE, &DiscardLeftDown, nullptr, 0);
  HHOOK keys = SetWindowsHookEx(WH_KEYBOARD, &DiscardKeyA, nullptr, 0);
  Log().clear();
  Host().Click(110, 110);
  Host().PressKey('A');
  Host().PressKey('B');
  // The queued input is pumped while both hooks are still installed; unhooking first would let it
  // through.
  Host().ProcessMessages();
  UnhookWindowsHookEx(mouse);
  UnhookWindowsHookEx(keys);
  EXPECT_TRUE(MessagesOf(w, {WM_LBUTTONDOWN}).empty());
  EXPECT_EQ(MessagesOf(w, {WM_LBUTTONUP}).size(), 1u);
  auto downs = EntriesOf(w, WM_KEYDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].WParam, static_cast<WPARAM>('B'));
  Host().Click(110, 110);
  Host().ProcessMessages();
  EXPECT_EQ(MessagesOf(w, {WM_LBUTTONDOWN}).size(), 1u);  // unhooked: delivered again
}

TEST_F(MessageQueueTest, RegisteredMessagesShareNumbersByName) {
  UINT a = RegisterWindowMessage("VletTestMessage");
  // Registered messages are numbered from 0xC000 up, clear of the WM_USER and WM_APP ranges.
  EXPECT_GE(a, 0xC000u);
  // Names are matched without regard to case, so this spelling gets the same number.
  EXPECT_EQ(RegisterWindowMessage("vlettestmessage"), a);
  EXPECT_NE(RegisterWindowMessage("VletOtherMessage"), a);
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

}  // namespace

// A hook that passes the call on with a handle nearer the head of its chain (one it kept from an
// earlier install, say) goes on past itself, never round to itself again.
HHOOK gHeadHook = nullptr;
int gStaleCalls = 0;
LRESULT StaleHandleHook(int code, WPARAM wp, LPARAM lp) {
  ++gStaleCalls;
  // The cap of five turns an endless round into a wrong count that the test can report, instead of
  // a stack overflow.
  return gStaleCalls > 5 ? 0 : CallNextHookEx(gHeadHook, code, wp, lp);
}
LRESULT HeadHook(int code, WPARAM wp, LPARAM lp) { return CallNextHookEx(gHeadHook, code, wp, lp); }

TEST_F(MessageQueueTest, AStaleHandleInCallNextHookExGoesOnPastTheRunningHook) {
  HWND w = Make(WS_POPUP, 0, 0, 10, 10);
  // Installed first, so it ends up behind HeadHook. The hook right after gHeadHook is then this
  // one, and following that handle literally would call it again.
  HHOOK stale = SetWindowsHookEx(WH_CALLWNDPROC, &StaleHandleHook, nullptr, GetCurrentThreadId());
  gHeadHook = SetWindowsHookEx(WH_CALLWNDPROC, &HeadHook, nullptr, GetCurrentThreadId());
  gStaleCalls = 0;
  SendMessage(w, WM_USER + 9, 0, 0);
  // One send runs HeadHook, then StaleHandleHook once; its own call to CallNextHookEx finds
  // nothing further along the chain.
  EXPECT_EQ(gStaleCalls, 1);
  UnhookWindowsHookEx(gHeadHook);
  UnhookWindowsHookEx(stale);
}
