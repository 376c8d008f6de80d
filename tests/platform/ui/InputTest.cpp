// Mouse and keyboard input through the headless host: hit testing, capture, double clicks,
// activation, focus and keys.
#include <algorithm>
#include <chrono>
#include <thread>

#include "UiTestSupport.h"

namespace {

class InputTest : public UiTest {};

TEST_F(InputTest, ClientAndNonClientMouseMessages) {
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 150);
  Host().ProcessMessages();
  Log().clear();
  POINT c = ScreenOf(w, 10, 12);
  Host().KeyDown(VK_SHIFT);
  Host().Click(c.x, c.y);
  Host().KeyUp(VK_SHIFT);
  Host().Click(150, 110);  // the caption
  Host().ProcessMessages();
  auto downs = EntriesOf(w, WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(GET_X_LPARAM(downs[0].LParam), 10);
  EXPECT_EQ(GET_Y_LPARAM(downs[0].LParam), 12);
  EXPECT_EQ(downs[0].WParam, MK_LBUTTON | MK_SHIFT);
  auto setCursor = EntriesOf(w, WM_SETCURSOR);
  ASSERT_FALSE(setCursor.empty());
  EXPECT_EQ(LOWORD(setCursor[0].LParam), HTCLIENT);
  auto nc = EntriesOf(w, WM_NCLBUTTONDOWN);
  ASSERT_EQ(nc.size(), 1u);
  EXPECT_EQ(nc[0].WParam, static_cast<WPARAM>(HTCAPTION));
  EXPECT_EQ(GET_X_LPARAM(nc[0].LParam), 150);  // screen coordinates
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW)));
}

TEST_F(InputTest, CaptureKeepsTheMouseOutsideTheWindow) {
  HWND other = Make(WS_POPUP | WS_VISIBLE, 400, 400, 100, 100);
  HWND w = Make(WS_POPUP | WS_VISIBLE, 100, 100, 100, 100, nullptr, [](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
    if (m == WM_LBUTTONDOWN) SetCapture(h);
    if (m == WM_LBUTTONUP) ReleaseCapture();
    return false;
  });
  Host().ProcessMessages();
  Log().clear();
  Host().MouseDown(150, 150);
  Host().MoveMouse(450, 460);
  Host().MouseUp(450, 460);
  Host().MoveMouse(451, 460);
  Host().ProcessMessages();
  auto moves = EntriesOf(w, WM_MOUSEMOVE);
  ASSERT_GE(moves.size(), 2u);
  EXPECT_EQ(GET_X_LPARAM(moves.back().LParam), 350);  // client coordinates beyond the window
  EXPECT_EQ(GET_Y_LPARAM(moves.back().LParam), 360);
  EXPECT_EQ(EntriesOf(w, WM_LBUTTONUP).size(), 1u);
  auto changed = EntriesOf(w, WM_CAPTURECHANGED);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].LParam, 0);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(EntriesOf(other, WM_MOUSEMOVE).size(), 1u);  // only the move after the release
  EXPECT_TRUE(EntriesOf(other, WM_LBUTTONUP).empty());
  // Taking capture from another window tells the loser.
  SetCapture(w);
  Log().clear();
  SetCapture(other);
  changed = EntriesOf(w, WM_CAPTURECHANGED);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(reinterpret_cast<HWND>(changed[0].LParam), other);
  // WM_CANCELMODE's default gives capture up.
  SendMessage(other, WM_CANCELMODE, 0, 0);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputTest, DoubleClicksByClassTimeAndDistance) {
  HWND dbl = Make(WS_POPUP | WS_VISIBLE, 100, 100, 100, 100, nullptr, nullptr, 0, "UiTestDbl");
  HWND plain = Make(WS_POPUP | WS_VISIBLE, 300, 100, 100, 100);
  Host().ProcessMessages();
  Log().clear();
  // Three quick clicks: down, double, down.
  for (int i = 0; i < 3; ++i) Host().Click(150, 150);
  Host().ProcessMessages();
  EXPECT_EQ(MessagesOf(dbl, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
  // Too far apart: two single clicks.
  Log().clear();
  std::this_thread::sleep_for(std::chrono::milliseconds(GetDoubleClickTime() + 20));
  Host().Click(150, 150);
  Host().Click(150 + GetSystemMetrics(SM_CXDOUBLECLK), 150);
  Host().ProcessMessages();
  EXPECT_EQ(MessagesOf(dbl, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
  // Too slow: two single clicks.
  Log().clear();
  Host().Click(160, 160);
  Host().ProcessMessages();
  std::this_thread::sleep_for(std::chrono::milliseconds(GetDoubleClickTime() + 20));
  Host().Click(160, 160);
  Host().ProcessMessages();
  EXPECT_EQ(MessagesOf(dbl, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
  // A class without CS_DBLCLKS never gets one.
  Log().clear();
  Host().Click(350, 150);
  Host().Click(350, 150);
  Host().ProcessMessages();
  EXPECT_EQ(MessagesOf(plain, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
}

TEST_F(InputTest, ClickActivationAndMouseActivateAnswers) {
  HWND a = Make(WS_POPUP | WS_VISIBLE, 100, 100, 100, 100);
  HWND b = Make(WS_POPUP | WS_VISIBLE, 300, 100, 100, 100, nullptr, [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
    if (m != WM_MOUSEACTIVATE) return false;
    r = MA_NOACTIVATEANDEAT;
    return true;
  });
  Host().ProcessMessages();
  ASSERT_EQ(GetActiveWindow(), b);  // shown last
  SetActiveWindow(a);
  Log().clear();
  Host().Click(350, 150);
  Host().ProcessMessages();
  EXPECT_EQ(GetActiveWindow(), a);              // not activated
  EXPECT_TRUE(EntriesOf(b, WM_LBUTTONDOWN).empty());  // and the click eaten
  Host().Click(150, 150);  // the active window: no WM_MOUSEACTIVATE
  Host().ProcessMessages();
  EXPECT_TRUE(EntriesOf(a, WM_MOUSEACTIVATE).empty());
  SetActiveWindow(b);
  Log().clear();
  Host().Click(150, 150);
  Host().ProcessMessages();
  EXPECT_EQ(GetActiveWindow(), a);
  auto act = EntriesOf(a, WM_ACTIVATE);
  ASSERT_EQ(act.size(), 1u);
  EXPECT_EQ(LOWORD(act[0].WParam), WA_CLICKACTIVE);
  EXPECT_EQ(EntriesOf(a, WM_LBUTTONDOWN).size(), 1u);
}

TEST_F(InputTest, FocusMovesWithKillAndSetFocus) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
  HWND e1 = Make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, top);
  HWND e2 = Make(WS_CHILD | WS_VISIBLE, 0, 30, 50, 20, top);
  SetFocus(e1);
  Log().clear();
  EXPECT_EQ(SetFocus(e2), e1);
  std::vector<std::pair<HWND, UINT>> seq;
  for (const TLogged& e : Log())
    if (e.Msg == WM_SETFOCUS || e.Msg == WM_KILLFOCUS) seq.emplace_back(e.Wnd, e.Msg);
  EXPECT_EQ(seq, (std::vector<std::pair<HWND, UINT>>{{e1, WM_KILLFOCUS}, {e2, WM_SETFOCUS}}));
  EXPECT_EQ(reinterpret_cast<HWND>(EntriesOf(e1, WM_KILLFOCUS)[0].WParam), e2);
  EXPECT_EQ(reinterpret_cast<HWND>(EntriesOf(e2, WM_SETFOCUS)[0].WParam), e1);
  // Keys go to the focus window; TranslateMessage makes the characters.
  Log().clear();
  Host().KeyDown(VK_SHIFT);
  Host().PressKey('A');
  Host().KeyUp(VK_SHIFT);
  Host().PressKey('B');
  Host().PressKey(VK_RETURN);
  Host().TypeText("\xC0\xFF");  // CP1251: А я
  Host().ProcessMessages();
  std::vector<WPARAM> chars;
  for (auto& e : EntriesOf(e2, WM_CHAR)) chars.push_back(e.WParam);
  EXPECT_EQ(chars, (std::vector<WPARAM>{'A', 'b', 13, 0xC0, 0xFF}));
  auto downs = EntriesOf(e2, WM_KEYDOWN);
  ASSERT_EQ(downs.size(), 4u);  // shift, A, B, Return
  EXPECT_EQ(downs[1].WParam, static_cast<WPARAM>('A'));
  EXPECT_EQ(static_cast<DWORD>(downs[1].LParam) & 0xFFFF, 1u);               // repeat count
  EXPECT_EQ((static_cast<DWORD>(downs[1].LParam) >> 16) & 0xFF, 30u);        // scan code of A
  auto ups = EntriesOf(e2, WM_KEYUP);
  ASSERT_FALSE(ups.empty());
  EXPECT_TRUE(static_cast<DWORD>(ups[0].LParam) & 0xC0000000u);
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
  // Disabling the focus window takes focus away; destroying a focused child hands it to the top.
  EnableWindow(e2, FALSE);
  EXPECT_EQ(GetFocus(), nullptr);
  EnableWindow(e2, TRUE);
  SetFocus(e1);
  DestroyWindow(e1);
  EXPECT_EQ(GetFocus(), top);
}

TEST_F(InputTest, FocusInAnotherTopLevelActivatesIt) {
  HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND b = Make(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
  HWND childOfA = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a);
  ASSERT_EQ(GetActiveWindow(), b);
  Log().clear();
  SetFocus(childOfA);
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetFocus(), childOfA);
  auto deact = EntriesOf(b, WM_ACTIVATE);
  ASSERT_EQ(deact.size(), 1u);
  EXPECT_EQ(LOWORD(deact[0].WParam), WA_INACTIVE);
  EXPECT_EQ(reinterpret_cast<HWND>(deact[0].LParam), a);
  EXPECT_EQ(EntriesOf(b, WM_NCACTIVATE).size(), 1u);
}

TEST_F(InputTest, ModalDisablingOfTheOwner) {
  HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 300);
  HWND dialog = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 150, 150, 100, 100, owner);
  EnableWindow(owner, FALSE);
  SetActiveWindow(dialog);
  Host().ProcessMessages();
  Log().clear();
  int beeps = Host().Beeps();
  Host().Click(350, 350);  // on the owner, outside the dialog
  Host().ProcessMessages();
  EXPECT_TRUE(EntriesOf(owner, WM_LBUTTONDOWN).empty());
  EXPECT_EQ(Host().Beeps(), beeps + 1);
  EXPECT_EQ(GetActiveWindow(), dialog);
  EXPECT_EQ(SetActiveWindow(owner), nullptr);  // a disabled window cannot be activated
  EXPECT_EQ(GetLastActivePopup(owner), dialog);
  EXPECT_EQ(GetTopWindow(nullptr), dialog);
  // Closing the dialog after enabling the owner gives activation back to the owner.
  EnableWindow(owner, TRUE);
  DestroyWindow(dialog);
  EXPECT_EQ(GetActiveWindow(), owner);
}

// The top-level windows from the top down, of those given.
std::vector<HWND> Stacking(std::initializer_list<HWND> of) {
  std::vector<HWND> out;
  for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
    if (std::find(of.begin(), of.end(), h) != of.end()) out.push_back(h);
  return out;
}

// Whatever raises or lowers them, owned windows stay above their owner; a click raises a window
// with the windows it owns.
TEST_F(InputTest, OwnedWindowsStayAboveTheirOwner) {
  HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 300);
  HWND owned = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 150, 150, 100, 100, owner);
  HWND other = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 350, 350, 300, 300);
  Host().ProcessMessages();
  ASSERT_EQ(Stacking({owner, owned, other}), (std::vector<HWND>{other, owned, owner}));
  Host().Click(110, 390);  // the owner, where no other window covers it
  Host().ProcessMessages();
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_EQ(Stacking({owner, owned, other}), (std::vector<HWND>{owned, owner, other}));
  SetWindowPos(owned, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(Stacking({owner, owned, other}), (std::vector<HWND>{owned, owner, other}));
  SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetWindowPos(owner, other, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(Stacking({owner, owned, other}), (std::vector<HWND>{other, owned, owner}));
  EXPECT_EQ(GetLastActivePopup(owner), owned);  // it was active when it showed
  EXPECT_EQ(GetLastActivePopup(owned), owned);  // a window that owns none answers itself
}

TEST_F(InputTest, WheelGoesToFocusAndUpToParents) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
  HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top);
  SetFocus(child);
  Log().clear();
  Host().Wheel(300 - 10, 300 - 10, -WHEEL_DELTA);
  Host().ProcessMessages();
  auto atChild = EntriesOf(child, WM_MOUSEWHEEL);
  ASSERT_EQ(atChild.size(), 1u);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(atChild[0].WParam), -WHEEL_DELTA);
  EXPECT_EQ(EntriesOf(top, WM_MOUSEWHEEL).size(), 1u);  // unhandled, passed to the parent
}

// The pointer takes the class cursor of the window under it, even when a parent that lets the
// default procedure answer is asked first; a parent that sets a cursor itself decides.
TEST_F(InputTest, CursorOfTheWindowUnderTheMouse) {
  bool parentDecides = false;
  const HCURSOR arrow = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
  const HCURSOR beam = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_IBEAM));
  const HCURSOR cross = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_CROSS));
  HWND top = Make(WS_POPUP | WS_VISIBLE, 100, 100, 200, 200, nullptr,
                  [&](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
                    if (m != WM_SETCURSOR || !parentDecides) return false;
                    SetCursor(cross);
                    r = TRUE;
                    return true;
                  });
  HWND edit = CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, top, nullptr, nullptr, nullptr);
  ASSERT_TRUE(edit);
  Host().MoveMouse(100 + 20, 100 + 15);
  Host().ProcessMessages();
  EXPECT_EQ(GetCursor(), beam);
  EXPECT_EQ(Host().CurrentCursor(), beam);
  Host().MoveMouse(100 + 150, 100 + 150);
  Host().ProcessMessages();
  EXPECT_EQ(GetCursor(), arrow);
  parentDecides = true;
  Host().MoveMouse(100 + 20, 100 + 16);
  Host().ProcessMessages();
  EXPECT_EQ(GetCursor(), cross);
  DestroyWindow(edit);
}

TEST_F(InputTest, TrackMouseEventLeaveAndHover) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 100, 100, 100, 100);
  Host().MoveMouse(150, 150);
  Host().ProcessMessages();
  TRACKMOUSEEVENT tme;
  tme.dwFlags = TME_LEAVE | TME_HOVER;
  tme.hwndTrack = w;
  tme.dwHoverTime = 30;
  ASSERT_TRUE(TrackMouseEvent(&tme));
  Log().clear();
  Host().RunFor(80);
  EXPECT_EQ(EntriesOf(w, WM_MOUSEHOVER).size(), 1u);
  Host().MoveMouse(500, 500);
  Host().ProcessMessages();
  EXPECT_EQ(EntriesOf(w, WM_MOUSELEAVE).size(), 1u);
  Host().MoveMouse(150, 150);
  Host().MoveMouse(500, 500);
  Host().ProcessMessages();
  EXPECT_EQ(EntriesOf(w, WM_MOUSELEAVE).size(), 1u);  // tracking ends with the leave
}

}  // namespace
