// Buttons and statics: clicks by mouse and keys, check and radio states, drawing.
#include "ControlTestSupport.h"

namespace {

// Sends mouse and key input to buttons and statics through the headless host, then checks the
// notifications the parent received, the state the control reports and the pixels it painted. The
// last argument of Child is the control id by which CountCommand finds the notifications, and its
// counts add up over a test. ClickAt and PixelOf take points relative to the control, while the
// host takes screen points, hence ScreenOf. Direct host input is followed by ProcessMessages so
// that it is handled before the state is read.
class ButtonTest : public ControlTest {};

TEST_F(ButtonTest, PushButtonClicksOnlyWhenReleasedInside) {
  HWND b = Child(WC_BUTTON, "OK", BS_DEFPUSHBUTTON, 10, 10, 75, 23, 1);
  ClickAt(b, 30, 10);
  EXPECT_EQ(CountCommand(1, BN_CLICKED), 1);
  EXPECT_EQ(GetFocus(), b);
  // Pressed inside, released outside: no click, and the button comes back up.
  POINT in = ScreenOf(b, 30, 10), out = ScreenOf(b, 200, 100);
  Host().MouseDown(in.x, in.y);
  Host().ProcessMessages();
  EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  Host().MoveMouse(out.x, out.y);
  Host().MouseUp(out.x, out.y);
  Host().ProcessMessages();
  // Still the one click from the start of the test; the abandoned press added none.
  EXPECT_EQ(CountCommand(1, BN_CLICKED), 1);
  EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  // The key reaches the button because the first click gave it the focus.
  Press(VK_SPACE);
  EXPECT_EQ(CountCommand(1, BN_CLICKED), 2);
  EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  // The default button's black outer frame, the face inside.
  EXPECT_EQ(PixelOf(b, 0, 10), RGB(0, 0, 0));
  EXPECT_EQ(PixelOf(b, 5, 5), GetSysColor(COLOR_BTNFACE));
}

TEST_F(ButtonTest, CheckBoxesCycleTheirStates) {
  HWND two = Child(WC_BUTTON, "Two", BS_AUTOCHECKBOX, 10, 10, 100, 17, 1);
  HWND three = Child(WC_BUTTON, "Three", BS_AUTO3STATE, 10, 30, 100, 17, 2);
  HWND manual = Child(WC_BUTTON, "Manual", BS_CHECKBOX, 10, 50, 100, 17, 3);
  // Each click moves the three-state box one step, and the third brings it back to unchecked,
  // where it began.
  std::vector<LRESULT> seen;
  for (int i = 0; i < 3; ++i) {
    ClickAt(three, 5, 8);
    seen.push_back(SendMessage(three, BM_GETCHECK, 0, 0));
  }
  EXPECT_EQ(seen, (std::vector<LRESULT>{BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}));
  ClickAt(two, 40, 8);  // the caption counts too
  EXPECT_EQ(SendMessage(two, BM_GETCHECK, 0, 0), BST_CHECKED);
  // Space goes to the box that was clicked last and so has the focus, and it toggles the state
  // just as a click does.
  Press(VK_SPACE);
  EXPECT_EQ(SendMessage(two, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  ClickAt(manual, 5, 8);  // reports the click but leaves the state to its parent
  EXPECT_EQ(SendMessage(manual, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(CountCommand(3, BN_CLICKED), 1);
  // The tick drawn in the box.
  SendMessage(manual, BM_SETCHECK, BST_CHECKED, 0);
  int dark = 0;
  // The 13-pixel box is centred in the 17-pixel control, so it starts at row 2. The scan covers
  // rows 5 to 11 and columns 3 to 9, staying clear of the box's edges so that only the tick is
  // counted.
  int top = (17 - 13) / 2;
  for (int y = top + 3; y < top + 10; ++y)
    for (int x = 3; x < 10; ++x) dark += PixelOf(manual, x, y) == GetSysColor(COLOR_WINDOWTEXT);
  EXPECT_GT(dark, 5);
}

TEST_F(ButtonTest, AutoRadioButtonsClearTheirGroupOnly) {
  // WS_GROUP starts a group that runs until the next control with that style: A and B form one,
  // and C begins another.
  HWND a = Child(WC_BUTTON, "A", BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 80, 17, 1);
  HWND b = Child(WC_BUTTON, "B", BS_AUTORADIOBUTTON, 10, 30, 80, 17, 2);
  HWND c = Child(WC_BUTTON, "C", BS_AUTORADIOBUTTON | WS_GROUP, 10, 50, 80, 17, 3);
  ClickAt(a, 5, 8);
  ClickAt(c, 5, 8);
  EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), BST_CHECKED);
  ClickAt(b, 5, 8);
  EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), BST_CHECKED);  // another group
  EXPECT_EQ(CountCommand(2, BN_CLICKED), 1);
}

TEST_F(ButtonTest, OwnerDrawButtonAsksItsParent) {
  std::vector<UINT> states;
  // The handler is in place before the button is created, so even its first drawing request is
  // answered. Each request's state is recorded, and the last entry shows how the button was most
  // recently drawn.
  ParentHandler = [&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT& r) {
    if (m != WM_DRAWITEM) return false;
    auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
    EXPECT_EQ(di->CtlType, ODT_BUTTON);
    states.push_back(di->itemState);
    FillRect(di->hDC, &di->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    r = TRUE;
    return true;
  };
  HWND b = Child(WC_BUTTON, "", BS_OWNERDRAW, 10, 10, 40, 20, 7);
  // The black comes from the parent's FillRect, which shows that the DC and rectangle handed over
  // belong to the button.
  EXPECT_EQ(PixelOf(b, 20, 10), RGB(0, 0, 0));
  POINT p = ScreenOf(b, 5, 5);
  Host().MouseDown(p.x, p.y);
  Host().ProcessMessages();
  // back() on an empty vector is undefined, so the test stops here if no request arrived.
  ASSERT_FALSE(states.empty());
  EXPECT_TRUE(states.back() & ODS_SELECTED);
  Host().MouseUp(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_FALSE(states.back() & ODS_SELECTED);
  EXPECT_EQ(CountCommand(7, BN_CLICKED), 1);
}

TEST_F(ButtonTest, GroupBoxAndStaticsDrawAndPassClicksThrough) {
  HWND g = Child(WC_BUTTON, "Group", BS_GROUPBOX, 10, 10, 200, 100, 1);
  HWND s = Child(WC_STATIC, "Label", SS_LEFT, 220, 10, 100, 20, 2);
  HWND n = Child(WC_STATIC, "Notify", SS_NOTIFY, 220, 40, 100, 20, 3);
  HWND black = Child(WC_STATIC, "", SS_BLACKRECT, 220, 70, 20, 20, 4);
  EXPECT_EQ(PixelOf(g, 0, 60), GetSysColor(COLOR_BTNSHADOW));   // etched frame: shadow line
  EXPECT_EQ(PixelOf(g, 1, 60), GetSysColor(COLOR_BTNHIGHLIGHT));  // then light line
  EXPECT_EQ(PixelOf(black, 10, 10), GetSysColor(COLOR_3DDKSHADOW));
  int ink = 0;
  // Counts dark pixels in the label's top left 30 x 14 corner; a red value under 100 sets the text
  // apart from a lighter background.
  for (int x = 0; x < 30; ++x)
    for (int y = 0; y < 14; ++y) ink += GetRValue(PixelOf(s, x, y)) < 100;
  EXPECT_GT(ink, 10);
  ClickAt(n, 5, 5);
  EXPECT_EQ(CountCommand(3, STN_CLICKED), 1);
  // Without SS_NOTIFY a static reports itself as transparent to the mouse, so the hit passes to
  // the window beneath; the SS_NOTIFY one above takes the click and tells its parent.
  EXPECT_EQ(SendMessage(s, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
}

}  // namespace
