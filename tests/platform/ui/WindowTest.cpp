// Creation, showing, sizing and destruction: the messages and their order, and the geometry.
#include "UiTestSupport.h"

namespace {

// Creates windows through Make, drives them with window calls, and compares the log filled by the
// shared test procedure with an exact message sequence, or reads the resulting geometry and state
// back. The log holds messages of all test windows, so checks narrow it by window, by this list or
// by a single message number. Tests that look at one step clear the log right before it, otherwise
// the creation messages would be part of the comparison. A handler passed to Make can alter or
// answer a message, which is how limits and refusals are provoked.
const std::initializer_list<UINT> kLifeMessages = {
    WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
    WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS,
    WM_DESTROY, WM_NCDESTROY, WM_PARENTNOTIFY};

class WindowTest : public UiTest {};

TEST_F(WindowTest, VisibleTopLevelCreationOrder) {
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 300, 200);
  ASSERT_TRUE(w);
  // Size and move are reported before the window is shown. Activation and focus come between
  // WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED, so a window already has the focus when it hears
  // that showing is complete.
  std::vector<UINT> expected = {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
                                WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS,
                                WM_WINDOWPOSCHANGED};
  EXPECT_EQ(MessagesOf(w, kLifeMessages), expected);
  EXPECT_EQ(GetActiveWindow(), w);
  EXPECT_EQ(GetFocus(), w);
  // WM_SIZE carries the client size: the classic frame is 4, the caption 19.
  auto sizes = EntriesOf(w, WM_SIZE);
  ASSERT_EQ(sizes.size(), 1u);
  // The frame counts on both sides: 300 - 2 * 4 = 292 wide, and 200 - 2 * 4 - 19 = 173 high.
  EXPECT_EQ(LOWORD(sizes[0].LParam), 300 - 8);
  EXPECT_EQ(HIWORD(sizes[0].LParam), 200 - 8 - 19);
  RECT c;
  GetClientRect(w, &c);
  EXPECT_EQ(c.right, 292);
  EXPECT_EQ(c.bottom, 173);
  POINT origin{0, 0};
  ClientToScreen(w, &origin);
  // Only the left and top frame shift the client origin: 10 + 4 = 14 across, 20 + 4 + 19 = 43
  // down.
  EXPECT_EQ(origin.x, 14);
  EXPECT_EQ(origin.y, 20 + 4 + 19);
}

TEST_F(WindowTest, SizeAndMoveSendOnlyWhatChanged) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  Log().clear();
  // SWP_NOMOVE makes the two zeros irrelevant. Only the size changes, so the client area is
  // recalculated and WM_SIZE follows, without a WM_MOVE.
  SetWindowPos(w, nullptr, 0, 0, 150, 120, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(MessagesOf(w, kLifeMessages),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}));
  Log().clear();
  // The size repeats the 150 x 120 set above, so neither WM_NCCALCSIZE nor WM_SIZE may appear.
  MoveWindow(w, 30, 40, 150, 120, TRUE);
  EXPECT_EQ(MessagesOf(w, kLifeMessages), (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}));
  auto moves = EntriesOf(w, WM_MOVE);
  // A popup without a border has its client origin at its window corner, so WM_MOVE carries the
  // requested 30, 40 unchanged.
  EXPECT_EQ(GET_X_LPARAM(moves[0].LParam), 30);
  EXPECT_EQ(GET_Y_LPARAM(moves[0].LParam), 40);
  // WM_WINDOWPOSCHANGING may change the request.
  HWND limited = Make(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, [](HWND, UINT m, WPARAM, LPARAM l, LRESULT&) {
    // The structure is edited in place and the handler still returns false, so default processing
    // goes on with the new width: the requested 200 becomes 77 while the height of 60 stands.
    if (m == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(l)->cx = 77;
    return false;
  });
  SetWindowPos(limited, nullptr, 0, 0, 200, 60, SWP_NOMOVE | SWP_NOZORDER);
  RECT r;
  GetWindowRect(limited, &r);
  EXPECT_EQ(r.right - r.left, 77);
  EXPECT_EQ(r.bottom - r.top, 60);
}

TEST_F(WindowTest, ShowAndHideChild) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  HWND child = Make(WS_CHILD, 10, 10, 50, 50, top);
  EXPECT_FALSE(IsWindowVisible(child));
  Log().clear();
  // ShowWindow returns whether the window was visible before the call, not whether it succeeded;
  // hence false here and true on the repeat.
  EXPECT_FALSE(ShowWindow(child, SW_SHOW));
  EXPECT_EQ(MessagesOf(child, kLifeMessages),
            (std::vector<UINT>{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
  EXPECT_TRUE(IsWindowVisible(child));
  Log().clear();
  EXPECT_TRUE(ShowWindow(child, SW_SHOW));  // already visible: nothing is sent
  EXPECT_TRUE(MessagesOf(child, kLifeMessages).empty());
  // The child itself is not hidden here, only its parent.
  ShowWindow(top, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(child));  // visibility follows the parents
}

TEST_F(WindowTest, DestroyOrderParentFirstThenChildrenFinalOnesBottomUp) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
  HWND grandchild = Make(WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, child);
  HWND owned = Make(WS_POPUP | WS_VISIBLE, 50, 50, 40, 40, top);
  Log().clear();
  ASSERT_TRUE(DestroyWindow(top));
  std::vector<std::pair<HWND, UINT>> seq;
  // Entries of all four windows are kept in one sequence, because the order between windows is
  // what matters.
  for (const TLogged& e : Log())
    if (e.Msg == WM_DESTROY || e.Msg == WM_NCDESTROY) seq.emplace_back(e.Wnd, e.Msg);
  // The owned popup is finished completely before its owner hears anything. Then WM_DESTROY runs
  // down from top to grandchild, and WM_NCDESTROY comes back up, so a parent is the last of its
  // branch to end.
  std::vector<std::pair<HWND, UINT>> expected = {
      {owned, WM_DESTROY}, {owned, WM_NCDESTROY},     {top, WM_DESTROY},  {child, WM_DESTROY},
      {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY}};
  EXPECT_EQ(seq, expected);
  for (HWND h : {top, child, grandchild, owned}) EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(SendMessage(top, WM_USER, 0, 0), 0);  // a stale handle is refused, not followed
}

TEST_F(WindowTest, CreationRefusals) {
  // WM_NCCREATE refusing: no window, but the record is still finished with WM_NCDESTROY.
  HWND refused = Make(WS_POPUP, 0, 0, 10, 10, nullptr, [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
    if (m != WM_NCCREATE) return false;
    r = FALSE;
    return true;
  });
  EXPECT_EQ(refused, nullptr);
  ASSERT_FALSE(Log().empty());
  EXPECT_EQ(Log().back().Msg, WM_NCDESTROY);
  Log().clear();
  HWND failed = Make(WS_POPUP, 0, 0, 10, 10, nullptr, [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
    // By WM_CREATE the window already exists, so answering -1 has to tear it down with both
    // WM_DESTROY and WM_NCDESTROY.
    if (m != WM_CREATE) return false;
    r = -1;
    return true;
  });
  EXPECT_EQ(failed, nullptr);
  // Make returned no handle to filter by; a null window makes MessagesOf take entries of any
  // window, which works because the log was just cleared.
  EXPECT_EQ(MessagesOf(nullptr, {WM_CREATE, WM_DESTROY, WM_NCDESTROY}),
            (std::vector<UINT>{WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  // The class exists this time; the refusal comes from WS_CHILD without a parent.
  EXPECT_EQ(CreateWindowEx(0, "UiTest", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WindowTest, TreeQueriesAndCoordinates) {
  HWND top = Make(WS_POPUP | WS_VISIBLE | WS_BORDER, 100, 100, 300, 300);
  HWND a = Make(WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, top);
  HWND b = Make(WS_CHILD | WS_VISIBLE, 50, 50, 100, 100, top);
  // Children join at the bottom of the z-order: the first one stays on top.
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetParent(a), top);
  EXPECT_TRUE(IsChild(top, a));
  EXPECT_EQ(GetAncestor(a, GA_ROOT), top);
  // In top's client area a covers 10 to 110 and b 50 to 150, so 60 lies in both and the z-order
  // decides; 140 lies in b alone and 5 in neither.
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{60, 60}), a);
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{140, 140}), b);
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{5, 5}), top);
  // Screen points add top's position and its one-pixel border to the client point: 100 + 1 + 60 =
  // 161.
  EXPECT_EQ(WindowFromPoint(POINT{100 + 1 + 60, 100 + 1 + 60}), a);
  BringWindowToTop(b);
  EXPECT_EQ(WindowFromPoint(POINT{100 + 1 + 60, 100 + 1 + 60}), b);
  POINT p{0, 0};
  MapWindowPoints(a, top, &p, 1);
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 10);
  // A disabled child hands the point to its parent.
  EnableWindow(b, FALSE);
  EXPECT_EQ(WindowFromPoint(POINT{100 + 1 + 140, 100 + 1 + 140}), top);
  // Reparenting keeps the screen place.
  HWND other = Make(WS_POPUP | WS_VISIBLE, 0, 0, 500, 500);
  RECT before, after;
  GetWindowRect(a, &before);
  // SetParent returns the previous parent. The child stood at 100 + 1 + 10 = 111 on the screen; as
  // the new parent's origin is 0, its relative position has to go from 10 to 111 for the screen
  // place to hold.
  EXPECT_EQ(SetParent(a, other), top);
  GetWindowRect(a, &after);
  EXPECT_EQ(before.left, after.left);
  EXPECT_EQ(before.top, after.top);
  EXPECT_TRUE(IsChild(other, a));
}

LRESULT CALLBACK_Subclass(HWND w, UINT m, WPARAM wp, LPARAM lp);
// A window procedure is a plain function and can capture nothing, so the replaced procedure is
// kept in a global.
WNDPROC gOldProc = nullptr;
// Answers one private message itself and forwards the rest through CallWindowProc. gOldProc has to
// be set before other messages reach the subclassed window.
LRESULT CALLBACK_Subclass(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_USER + 7) return 42;
  return CallWindowProc(gOldProc, w, m, wp, lp);
}

TEST_F(WindowTest, SubclassingTextAndLongs) {
  HWND w = Make(WS_POPUP, 0, 0, 10, 10);
  // SetWindowLongPtr returns the value it replaces, here the logging procedure of the test class.
  gOldProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CALLBACK_Subclass)));
  EXPECT_EQ(SendMessage(w, WM_USER + 7, 0, 0), 42);
  Log().clear();
  SendMessage(w, WM_USER + 8, 0, 0);
  // No filter is given, so this also proves that nothing else was logged.
  EXPECT_EQ(MessagesOf(w), (std::vector<UINT>{WM_USER + 8}));  // passed on to the old procedure
  SetWindowText(w, "Hello");
  char buf[4];
  // Four bytes hold three characters and the terminator, and the count leaves the terminator out.
  // GetWindowTextLength below still reports the full 5.
  EXPECT_EQ(GetWindowText(w, buf, sizeof buf), 3);  // truncated and terminated
  EXPECT_STREQ(buf, "Hel");
  EXPECT_EQ(GetWindowTextLength(w), 5);
  SetWindowLongPtr(w, GWLP_USERDATA, 1234);
  EXPECT_EQ(GetWindowLongPtr(w, GWLP_USERDATA), 1234);
  SetWindowLongPtr(w, GWL_STYLE, WS_POPUP | WS_BORDER | WS_VISIBLE);
  EXPECT_FALSE(IsWindowVisible(w));  // style changes never show a window
  EXPECT_TRUE(GetWindowLongPtr(w, GWL_STYLE) & WS_BORDER);
}

}  // namespace
