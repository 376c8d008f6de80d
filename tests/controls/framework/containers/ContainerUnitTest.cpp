/*
 * Checks the message hooks behind the containers: that they come and go with the library's units,
 * pass messages on when no popup is involved, and swallow just what they are told to. A recording
 * window logs what it gets, and hooks of the test's own log what passes through the chains, so a
 * message can be followed from sending to delivery. Both write to the record gRec points at, which
 * a test sets while it observes and clears before the record goes out of scope.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FrameworkFixture.h"
#include "controls/framework/containers/ContainerUnit.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Panel.h"

namespace {

using ContainerUnitTest = FrameworkTest;

// What a window and the hooks installed before the container unit saw.
struct TRecord {
  std::vector<UINT> Delivered;
  std::vector<UINT> SentSeen, QueuedSeen, MouseSeen;
};
// Window procedures and hooks are plain functions with no context argument, so they find the
// running test's record here. While it is null nothing is logged.
TRecord* gRec = nullptr;
HHOOK gTestHooks[3] = {};
// While this is set, TestSentHook swallows gSwallowMessage from inside the hook, just before the
// window would get it.
bool gSwallowInHook = false;
UINT gSwallowMessage = 0;

// Painting and hit-test messages come at moments a test does not control, so they get default
// handling and stay out of the record. The answer 7 shows that a message arrived here; a swallowed
// one answers 1.
LRESULT RecordingProc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_PAINT || msg == WM_NCPAINT || msg == WM_ERASEBKGND || msg == WM_NCHITTEST)
    return DefWindowProc(wnd, msg, w, l);
  if (gRec) gRec->Delivered.push_back(msg);
  return 7;
}

LRESULT TestSentHook(int code, WPARAM w, LPARAM l) {
  const auto& cwp = *reinterpret_cast<const CWPSTRUCT*>(l);
  if (gRec) gRec->SentSeen.push_back(cwp.message);
  if (gSwallowInHook && cwp.message == gSwallowMessage) SwallowNextMessage(cwp.hwnd);
  return CallNextHookEx(gTestHooks[0], code, w, l);
}
LRESULT TestQueueHook(int code, WPARAM w, LPARAM l) {
  // A message can be peeked several times before it is taken, so just the removal counts.
  if (gRec && w == PM_REMOVE) gRec->QueuedSeen.push_back(reinterpret_cast<const MSG*>(l)->message);
  return CallNextHookEx(gTestHooks[1], code, w, l);
}
LRESULT TestMouseHook(int code, WPARAM w, LPARAM l) {
  if (gRec && code == HC_ACTION) gRec->MouseSeen.push_back(static_cast<UINT>(w));
  return CallNextHookEx(gTestHooks[2], code, w, l);
}

HWND MakeRecordingWindow(bool AVisible = true) {
  WNDCLASSEX wc{};
  wc.lpfnWndProc = &RecordingProc;
  wc.lpszClassName = "ContainerUnitTestRecorder";
  RegisterClassEx(&wc);
  return CreateWindowEx(0, "ContainerUnitTestRecorder", "", WS_POPUP | (AVisible ? WS_VISIBLE : 0), 10, 10, 100, 100, nullptr,
                        nullptr, nullptr, nullptr);
}

TEST_F(ContainerUnitTest, StartUpInstallsTheThreeHooksAndShutDownRemovesThem) {
  EXPECT_TRUE(uiScrollBarMirroringOn());
  ASSERT_NE(uiShownPopups(), nullptr);
  EXPECT_TRUE(uiShownPopups()->empty());
  // The handles are copied first because Finalize clears them, and the removal check at the end
  // needs the old values.
  HHOOK hooks[3] = {uiContainerWndProcHook(), uiContainerGetMessageHook(), uiContainerMouseHook()};
  for (HHOOK h : hooks) EXPECT_NE(h, nullptr);
  FUnits->Finalize();
  EXPECT_FALSE(uiScrollBarMirroringOn());
  EXPECT_EQ(uiShownPopups(), nullptr);
  EXPECT_EQ(uiContainerWndProcHook(), nullptr);
  // Already removed: a second removal fails.
  for (HHOOK h : hooks) EXPECT_FALSE(UnhookWindowsHookEx(h));
  FUnits->Initialize();
}

TEST_F(ContainerUnitTest, WithNoPopupShownTheHooksPassEveryMessageOnUnchanged) {
  // The test hooks go in first, so they sit behind the container's in each chain.
  FUnits->Finalize();
  const DWORD thread = GetCurrentThreadId();
  gTestHooks[0] = SetWindowsHookEx(WH_CALLWNDPROC, &TestSentHook, nullptr, thread);
  gTestHooks[1] = SetWindowsHookEx(WH_GETMESSAGE, &TestQueueHook, nullptr, thread);
  gTestHooks[2] = SetWindowsHookEx(WH_MOUSE, &TestMouseHook, nullptr, thread);
  FUnits->Initialize();
  TRecord rec;
  gRec = &rec;
  HWND wnd = MakeRecordingWindow();
  const std::vector<UINT> sent{WM_CLOSE, WM_NCACTIVATE, WM_ACTIVATEAPP, WM_SHOWWINDOW, WM_WINDOWPOSCHANGED,
                               CM_ACTIVATE, CM_DEACTIVATE};
  // Creating and showing the window sent messages of its own, which must not mix with the list.
  rec.Delivered.clear();
  rec.SentSeen.clear();
  for (UINT m : sent) EXPECT_EQ(SendMessage(wnd, m, 0, 0), 7);
  EXPECT_EQ(rec.SentSeen, sent);
  EXPECT_EQ(rec.Delivered, sent);
  // Queued: Alt with a letter stays what it is.
  rec.Delivered.clear();
  PostMessage(wnd, WM_SYSKEYDOWN, 'X', 0);
  PostMessage(wnd, WM_USER + 5, 0, 0);
  MSG msg;
  while (PeekMessage(&msg, wnd, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  std::erase(rec.QueuedSeen, WM_PAINT);
  // The loop does not call TranslateMessage, so Alt with X yields no extra character message.
  EXPECT_EQ(rec.QueuedSeen, (std::vector<UINT>{WM_SYSKEYDOWN, WM_USER + 5}));
  EXPECT_EQ(rec.Delivered, (std::vector<UINT>{WM_SYSKEYDOWN, WM_USER + 5}));
  // Mouse presses are not discarded.
  rec.Delivered.clear();
  Host().Click(30, 30);
  Host().ProcessMessages();
  // A click brings other messages too, such as the button release, so the press is searched for
  // instead of comparing whole lists.
  EXPECT_NE(std::find(rec.MouseSeen.begin(), rec.MouseSeen.end(), WM_LBUTTONDOWN), rec.MouseSeen.end());
  EXPECT_NE(std::find(rec.Delivered.begin(), rec.Delivered.end(), WM_LBUTTONDOWN), rec.Delivered.end());
  DestroyWindow(wnd);
  gRec = nullptr;
  for (HHOOK& h : gTestHooks) {
    UnhookWindowsHookEx(h);
    h = nullptr;
  }
}

TEST_F(ContainerUnitTest, SwallowingFromTheWindowHookSkipsExactlyTheMessageAboutToBeDelivered) {
  HWND wnd = MakeRecordingWindow();
  const LONG_PTR proc = GetWindowLongPtr(wnd, GWLP_WNDPROC);
  TRecord rec;
  gRec = &rec;
  gTestHooks[0] = SetWindowsHookEx(WH_CALLWNDPROC, &TestSentHook, nullptr, GetCurrentThreadId());
  gSwallowInHook = true;
  gSwallowMessage = WM_USER + 1;
  EXPECT_EQ(SendMessage(wnd, WM_USER + 1, 0, 0), 1);
  EXPECT_EQ(GetWindowLongPtr(wnd, GWLP_WNDPROC), proc);
  gSwallowInHook = false;
  // A second message gets through, so the skip covered one message and did not stay in force.
  EXPECT_EQ(SendMessage(wnd, WM_USER + 2, 0, 0), 7);
  EXPECT_EQ(rec.Delivered, std::vector<UINT>{WM_USER + 2});
  UnhookWindowsHookEx(gTestHooks[0]);
  gTestHooks[0] = nullptr;
  gRec = nullptr;
  DestroyWindow(wnd);
}

TEST_F(ContainerUnitTest, ActivationMessagesAreSwallowedOnlyDuringAPopupOperation) {
  HWND wnd = MakeRecordingWindow();
  TRecord rec;
  gRec = &rec;
  uiBeginPopupOperation();
  EXPECT_EQ(SendMessage(wnd, CM_ACTIVATE, 0, 0), 1);
  EXPECT_EQ(SendMessage(wnd, CM_DEACTIVATE, 0, 0), 1);
  // An ordinary message still arrives during the operation, so the filter goes by message and not
  // by time alone.
  EXPECT_EQ(SendMessage(wnd, WM_USER, 0, 0), 7);
  uiEndPopupOperation();
  EXPECT_EQ(SendMessage(wnd, CM_ACTIVATE, 0, 0), 7);
  EXPECT_EQ(rec.Delivered, (std::vector<UINT>{WM_USER, CM_ACTIVATE}));
  gRec = nullptr;
  DestroyWindow(wnd);
}

TEST_F(ContainerUnitTest, DiscardPendingMessagesRemovesOneOrAllAndKeepsQuit) {
  HWND wnd = MakeRecordingWindow(false);
  // The wParam numbers the three copies 0, 1 and 2. Removing one takes the oldest, so the next
  // peek finds number 1.
  for (int i = 0; i < 3; ++i) PostMessage(wnd, WM_USER + 10, i, 0);
  PostMessage(wnd, WM_USER + 20, 0, 0);
  EXPECT_TRUE(DiscardPendingMessages(wnd, WM_USER + 10, WM_USER + 10, false));
  MSG msg;
  EXPECT_TRUE(PeekMessage(&msg, wnd, WM_USER + 10, WM_USER + 10, PM_NOREMOVE));
  EXPECT_EQ(msg.wParam, 1u);
  EXPECT_TRUE(DiscardPendingMessages(wnd, WM_USER + 10, WM_USER + 10, true));
  EXPECT_FALSE(PeekMessage(&msg, wnd, WM_USER + 10, WM_USER + 10, PM_NOREMOVE));
  EXPECT_TRUE(PeekMessage(&msg, wnd, WM_USER + 20, WM_USER + 20, PM_NOREMOVE));
  EXPECT_FALSE(DiscardPendingMessages(wnd, WM_USER + 30, WM_USER + 30, true));
  // WM_QUIT ends the removal and comes back with its exit code.
  Host().ProcessMessages();
  PostQuitMessage(5);
  // Meeting WM_QUIT does not count as a discarded message, hence false even though the range
  // starts at it.
  EXPECT_FALSE(DiscardPendingMessages(nullptr, WM_QUIT, WM_USER + 40, true));
  bool quit = false;
  // Taking the quit message out here also keeps it from reaching a later test.
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    if (msg.message == WM_QUIT) {
      quit = true;
      EXPECT_EQ(msg.wParam, 5u);
    }
  EXPECT_TRUE(quit);
  DestroyWindow(wnd);
}

}  // namespace
