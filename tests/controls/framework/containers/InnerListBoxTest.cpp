/*
 * Checks the list box that lives inside a container: searching by typed characters, the library
 * scroll bars laid over the system ones, and the mouse, wheel, menu and drag events it hands to
 * its container. The fixture puts a TTestListBox with five items in a container on a form, and the
 * tests send it window messages or simulate input through Host(). The search clock is the test's
 * own, so delays are exact. Simulated input is followed by ProcessMessages before its effect is
 * checked.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "FrameworkFixture.h"
#include "controls/framework/base/ControlSupport.h"
#include "controls/framework/containers/ContainerUnit.h"
#include "controls/framework/painters/CustomPainter.h"
#include "controls/framework/containers/InnerListBox.h"
#include "platform/forms/DragDrop.h"
#include "platform/forms/Panel.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/NumberText.h"

namespace {

// A list box with a clock the test sets, and both system scroll bars when asked.
class TTestListBox : public TuiCustomInnerListBox {
 public:
  using TuiCustomInnerListBox::TuiCustomInnerListBox;
  // The clock stands still unless a test moves it, as Type does, because TickCount answers with
  // this value.
  DWORD Now = 10000;
  // Read when the window is created, so a change needs RecreateWnd to take effect.
  bool BothBars = false;
  bool FocusRect = true;
  bool DrawsFocusRect() override { return FocusRect; }

 protected:
  DWORD TickCount() override { return Now; }
  void CreateParams(TCreateParams& Params) override {
    TuiCustomInnerListBox::CreateParams(Params);
    if (BothBars) Params.Style |= WS_HSCROLL;
  }
};

class InnerListBoxTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 300, 240);
    Container = new TuiContainer(Form.get());
    Container->SetParent(Form.get());
    Container->SetBounds(10, 10, 200, 120);
    List = new TTestListBox(Form.get());
    // The container link is separate from the parent: tests below clear one and leave the other to
    // see what depends on it.
    List->Container = Container;
    List->SetParent(Container);
    Container->SetInnerControl(List);
    // The tests count on these positions: apple 0, abacus 1, banana 2, abc 3, cherry 4.
    for (const char* s : {"apple", "abacus", "banana", "abc", "cherry"}) List->Items()->Add(s);
    Form->Show();
    Host().ProcessMessages();
  }
  void TearDown() override {
    // The form owns the container and the list, so this frees both before the framework shuts
    // down.
    Form.reset();
    FrameworkTest::TearDown();
  }
  // Both system bars showing, so that both library bars are mirrored with the size grip between.
  void ShowBothBars() {
    List->BothBars = true;
    List->RecreateWnd();
    // Together with the extent of 400 below, 45 items are more than the 200 x 120 container can
    // show, so both directions need a bar.
    for (int i = 0; i < 40; ++i) List->Items()->Add("item number " + IntToStr(i));
    List->Perform(LB_SETHORIZONTALEXTENT, 400, 0);
    Host().ProcessMessages();
    List->SyncScrollBars();
  }
  // The clock moves before the key is sent, so AAfterMs is the pause the list sees. The default of
  // 100 stays within the search delay of 500.
  void Type(char C, DWORD AAfterMs = 100) {
    List->Now += AAfterMs;
    // The cast to Byte keeps a character above 127 from being sign-extended in wParam.
    SendMessage(List->Handle(), WM_CHAR, static_cast<Byte>(C), 0);
  }
  std::unique_ptr<TForm> Form;
  TuiContainer* Container = nullptr;
  TTestListBox* List = nullptr;
};

TEST_F(InnerListBoxTest, TypingQuicklySearchesThePrefixAndAPauseStartsOver) {
  Type('a');
  Type('b');
  EXPECT_EQ(List->SearchText(), "ab");
  EXPECT_EQ(List->GetItemIndex(), 1);  // "abacus", the first starting with "ab"
  // 600 ms is past the delay, so "c" begins a new search instead of completing "abc", which would
  // have found item 3.
  Type('c', 600);
  EXPECT_EQ(List->SearchText(), "c");
  EXPECT_EQ(List->GetItemIndex(), 4);
  // Exactly the delay also starts over.
  Type('b', 500);
  EXPECT_EQ(List->SearchText(), "b");
  EXPECT_EQ(List->GetItemIndex(), 2);
}

TEST_F(InnerListBoxTest, BackspaceToEmptySelectsTheFirstItemAndAMissKeepsTheSelection) {
  Type('b');
  Type('a');
  EXPECT_EQ(List->GetItemIndex(), 2);
  // Nothing starts with "baz": the text grows all the same, and the selection stays on banana.
  Type('z');
  EXPECT_EQ(List->SearchText(), "baz");
  EXPECT_EQ(List->GetItemIndex(), 2);
  Type('\b');
  EXPECT_EQ(List->SearchText(), "ba");
  // The first of these two leaves "b", the second empties the text, and that selects item 0.
  Type('\b');
  Type('\b');
  EXPECT_EQ(List->SearchText(), "");
  EXPECT_EQ(List->GetItemIndex(), 0);
  List->AutoComplete = false;
  Type('c');
  EXPECT_EQ(List->SearchText(), "");
}

TEST_F(InnerListBoxTest, EnterAndTabNeverReachOnKeyPress) {
  std::string seen;
  List->OnKeyPress = [&](TObject*, char& Key) { seen += Key; };
  Type('\r');
  Type('\t');
  Type('x');
  EXPECT_EQ(seen, "x");
}

TEST_F(InnerListBoxTest, LibraryBarsLieOverTheSystemBarsWithTheGripBetween) {
  ShowBothBars();
  TuiScrollBar* v = List->VScrollBar();
  ASSERT_TRUE(v->GetVisible());
  EXPECT_EQ(v->Parent(), Container);
  SCROLLBARINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(GetScrollBarInfo(List->Handle(), OBJID_VSCROLL, &info));
  // The system bar is reported in screen coordinates, while the library bar is placed in its
  // parent, the container.
  const TPoint tl = Container->ScreenToClient(TPoint{info.rcScrollBar.left, info.rcScrollBar.top});
  EXPECT_EQ(v->GetLeft(), tl.x);
  EXPECT_EQ(v->GetTop(), tl.y);
  EXPECT_GT(v->GetMax(), 0);
  // Scrolling through the library bar moves the list.
  int pos = 5;
  // The handler is called directly, as if the thumb had been released at 5.
  v->OnScroll(v, scPosition, pos);
  EXPECT_EQ(List->TopIndex(), 5);
  ASSERT_TRUE(List->HScrollBar()->GetVisible());
  {
    const TRect grip = List->SizeGripRect();
    EXPECT_GT(grip.right - grip.left, 0);
    // A wParam of 1 asks for the whole frame to be redrawn, the grip with it.
    SendMessage(List->Handle(), WM_NCPAINT, 1, 0);
    Host().ProcessMessages();
    RECT window{};
    GetWindowRect(List->Handle(), &window);
    // The grip rectangle counts from the corner of the list's window; 1 is added to probe inside
    // it.
    const TPoint inForm = Form->ScreenToClient(TPoint{window.left + grip.left + 1, window.top + grip.top + 1});
    const TColor expected = TColor(ColorToRGB(Container->Style()->ResolveLookAndFeel()->GetPainter()->SizeGripCornerColor()));
    const TPoint formOrigin = Form->ClientToScreen(TPoint{0, 0});
    RECT formWindow{};
    GetWindowRect(Form->Handle(), &formWindow);
    // Pixel counts from the corner of the form's window, not of its client area, so the width of
    // border and caption is added to the client position.
    EXPECT_EQ(TColor(Host().Pixel(Form->Handle(), inForm.x + formOrigin.x - formWindow.left,
                                  inForm.y + formOrigin.y - formWindow.top)),
              expected);
  }
  if (const char* dir = std::getenv("UI_TEST_PICTURES")) {
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(240, 160);
    for (int y = 0; y < 160; ++y)
      for (int x = 0; x < 240; ++x) b.Canvas()->SetPixel(x, y, TColor(Host().Pixel(Form->Handle(), x, y)));
    b.SaveToFile(AnsiString(dir) + "/inner-list-box.bmp");
  }
  // Without a parent both bars hide.
  List->SetParent(nullptr);
  List->SyncScrollBars();
  EXPECT_FALSE(v->GetVisible());
}

TEST_F(InnerListBoxTest, WhileRedrawIsLockedNothingIsMirroredAndTurningItOnCatchesUp) {
  SendMessage(List->Handle(), WM_SETREDRAW, FALSE, 0);
  for (int i = 0; i < 40; ++i) List->Items()->Add("more " + IntToStr(i));
  // With 45 items a bar is needed by now, so it stays hidden because of the lock alone.
  EXPECT_FALSE(List->VScrollBar()->GetVisible());
  SendMessage(List->Handle(), WM_SETREDRAW, TRUE, 0);
  EXPECT_TRUE(List->VScrollBar()->GetVisible());
}

}  // namespace

namespace {

TEST_F(InnerListBoxTest, ARightClickOnTheListAsksTheContainerForItsMenuAndTheWheelGoesToTheContainerFirst) {
  int asked = 0;
  Container->OnContextPopup = [&](TObject*, TPoint, bool& Handled) {
    ++asked;
    Handled = true;
  };
  const TPoint p = List->ClientToScreen(TPoint{5, 5});
  SendMessage(List->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(List->Handle()), MAKELPARAM(p.x, p.y));
  EXPECT_EQ(asked, 1);
  int wheels = 0;
  Container->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool& Handled) {
    ++wheels;
    Handled = true;
  };
  // Without enough items the list could not scroll, and the unchanged TopIndex below would prove
  // nothing.
  for (int i = 0; i < 40; ++i) List->Items()->Add("x");
  const Integer top = List->TopIndex();
  const TPoint c = List->ClientToScreen(TPoint{5, 5});
  Host().Wheel(c.x, c.y, -120);
  Host().ProcessMessages();
  EXPECT_EQ(wheels, 1);
  EXPECT_EQ(List->TopIndex(), top);
}

}  // namespace

namespace {

TEST_F(InnerListBoxTest, SearchingAMultiSelectListSelectsJustTheFoundItem) {
  List->SetMultiSelect(true);
  for (Integer i : {0, 2, 3}) List->SetSelected(i, true);
  Type('c');
  EXPECT_EQ(List->SelCount(), 1);
  EXPECT_TRUE(List->Selected(4));  // "cherry"
  EXPECT_EQ(List->GetItemIndex(), 4);
}

TEST_F(InnerListBoxTest, AVirtualListIsSearchedThroughItsDataFindEvent) {
  List->SetStyle(lbVirtual);
  List->SetCount(100);
  std::vector<AnsiString> asked;
  // A virtual list holds a count but no strings, so the search has to ask. The answer -1 means no
  // match: "r" leaves the index at -1, and "r7" moves it to 77.
  List->OnDataFind = [&](TWinControl*, const AnsiString& Find) -> Integer {
    asked.push_back(Find);
    return Find == "r7" ? 77 : -1;
  };
  Type('r');
  EXPECT_EQ(List->GetItemIndex(), -1);
  Type('7');
  EXPECT_EQ(asked, (std::vector<AnsiString>{"r", "r7"}));
  EXPECT_EQ(List->GetItemIndex(), 77);
  EXPECT_GE(List->TopIndex(), 70);  // scrolled to it
}

TEST_F(InnerListBoxTest, DraggingFromASelectedItemOfAMultiSelectListKeepsTheSelection) {
  List->SetMultiSelect(true);
  List->SetDragMode(dmAutomatic);
  for (Integer i : {1, 2, 3}) List->SetSelected(i, true);
  int x = 10;
  // Presses on the middle of an item and releases again. The result tells whether a drag was on in
  // between, and it asks the container, since that is what gets dragged, not the list.
  auto press = [&](Integer Item, int Modifier = 0) {
    x += 10;  // never a double click
    const int h = static_cast<int>(List->Perform(LB_GETITEMHEIGHT, 0, 0));
    const TPoint p = List->ClientToScreen(TPoint{x, Item * h + h / 2});
    if (Modifier) Host().KeyDown(Modifier);
    Host().MouseDown(p.x, p.y);
    Host().ProcessMessages();
    const bool dragging = Container->Dragging();
    Host().MouseUp(p.x, p.y);
    if (Modifier) Host().KeyUp(Modifier);
    Host().ProcessMessages();
    // Whatever the press did to the drag mode, it must be automatic again afterwards.
    EXPECT_EQ(List->GetDragMode(), dmAutomatic);
    return dragging;
  };
  EXPECT_TRUE(press(2));
  EXPECT_EQ(List->SelCount(), 3);  // the list never heard the press
  EXPECT_TRUE(press(2, VK_CONTROL));  // Ctrl on a selected item drags too
  EXPECT_EQ(List->SelCount(), 3);
  EXPECT_FALSE(press(4, VK_CONTROL));  // Ctrl on another item adds it, no drag
  EXPECT_EQ(List->SelCount(), 4);
  EXPECT_FALSE(press(2, VK_SHIFT));  // Shift on a selected item: a range from the anchor
  // The last Ctrl click put the anchor on 4, so Shift on 2 selects 2 to 4 and item 1 drops out.
  EXPECT_EQ(List->SelCount(), 3);
  EXPECT_TRUE(List->Selected(2) && List->Selected(3) && List->Selected(4));
  EXPECT_TRUE(press(0));  // an unselected item is selected alone, then dragged
  EXPECT_EQ(List->SelCount(), 1);
  EXPECT_TRUE(List->Selected(0));
  // A single-selection list always selects and drags.
  List->SetMultiSelect(false);
  EXPECT_TRUE(press(3));
  EXPECT_EQ(List->GetItemIndex(), 3);
}

TEST_F(InnerListBoxTest, OwnerDrawnItemsGetAFocusRectangleOnlyWhenTheListDrawsOne) {
  List->SetStyle(lbOwnerDrawFixed);
  List->SetItemHeight(16);
  // The handler fills the item and nothing more, so a differing pixel on the edge comes from the
  // focus rectangle the list draws.
  List->OnDrawItem = [&](TWinControl*, Integer, const TRect& Rect, TOwnerDrawState) { List->Canvas()->FillRect(Rect); };
  List->SetItemIndex(1);
  List->SetFocus();
  auto border = [&] {  // the left edge of item 1 where a focus rectangle would be
    Host().ProcessMessages();
    UpdateWindow(List->Handle());
    const TPoint s = List->ClientToScreen(TPoint{0, 16 + 5});
    return Host().ScreenPixel(s.x, s.y);
  };
  EXPECT_NE(border(), ColorToRGB(clHighlight));
  List->FocusRect = false;
  List->Invalidate();
  EXPECT_EQ(border(), ColorToRGB(clHighlight));
}

TEST_F(InnerListBoxTest, HorizontalExtentAndSettingChangesMirrorTheBars) {
  List->BothBars = true;
  List->RecreateWnd();
  Host().ProcessMessages();
  List->SyncScrollBars();
  EXPECT_FALSE(List->HScrollBar()->GetVisible());
  List->Perform(LB_SETHORIZONTALEXTENT, 1000, 0);
  // No call to SyncScrollBars this time: the extent message itself has to bring the bar up.
  EXPECT_TRUE(List->HScrollBar()->GetVisible());
  // An extent of 1000 covers positions 0 to 999.
  EXPECT_EQ(List->HScrollBar()->GetMax(), 999);
  // Scrolling through the library bar moves the items.
  int pos = 0;
  List->HScrollBar()->OnScroll(List->HScrollBar(), scPageDown, pos);
  EXPECT_GT(GetScrollPos(List->Handle(), SB_HORZ), 0);
  EXPECT_EQ(List->HScrollBar()->GetPosition(), GetScrollPos(List->Handle(), SB_HORZ));
  // A settings change reaches the list through its form and brings the bars up to date.
  List->HScrollBar()->SetVisible(false);
  SendMessage(Form->Handle(), WM_SETTINGCHANGE, 0, 0);
  EXPECT_TRUE(List->HScrollBar()->GetVisible());
}

}  // namespace

namespace {

// The wheel over the focused list goes to the container first; what the container leaves, the list
// scrolls itself.
TEST_F(InnerListBoxTest, TheWheelOverTheFocusedListAsksTheContainerFirst) {
  for (int i = 0; i < 40; ++i) List->Items()->Add("x");
  List->SetFocus();
  Host().ProcessMessages();
  // The handler reads this variable through its capture, so one handler first keeps the wheel and
  // later leaves it to the list.
  bool handle = true;
  int wheels = 0;
  Container->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool& Handled) {
    ++wheels;
    Handled = handle;
  };
  const TPoint c = List->ClientToScreen(TPoint{5, 5});
  Host().Wheel(c.x, c.y, -120);
  Host().ProcessMessages();
  EXPECT_EQ(wheels, 1);
  EXPECT_EQ(List->TopIndex(), 0);
  handle = false;
  Host().Wheel(c.x, c.y, -120);
  Host().ProcessMessages();
  EXPECT_EQ(wheels, 2);
  EXPECT_GT(List->TopIndex(), 0);
}

TEST_F(InnerListBoxTest, ADoubleClickOnTheListReachesTheContainer) {
  int doubles = 0;
  Container->OnDblClick = [&](TObject*) { ++doubles; };
  const TPoint p = List->ClientToScreen(TPoint{10, 5});
  Host().Click(p.x, p.y);
  Host().Click(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_EQ(doubles, 1);
}

// A drag from another control over the list is offered to the container in its own coordinates,
// and the drop lands there too.
TEST_F(InnerListBoxTest, DraggingOverAndDroppingOnTheListReachesTheContainerInItsCoordinates) {
  auto* source = new TPanel(Form.get());
  source->SetParent(Form.get());
  // Clear of the container, which ends at 210,130, so the drag begins outside it.
  source->SetBounds(220, 150, 60, 40);
  source->SetDragMode(dmAutomatic);
  std::vector<TPoint> overs;
  TPoint dropped{-1, -1};
  TObject* droppedSource = nullptr;
  Container->OnDragOver = [&](TObject*, TObject*, int X, int Y, TDragState, bool& Accept) {
    overs.push_back(TPoint{X, Y});
    Accept = true;
  };
  Container->OnDragDrop = [&](TObject*, TObject* Source, int X, int Y) {
    dropped = TPoint{X, Y};
    // The drag object stands for the control that started the drag (and goes with the drag).
    if (auto* object = dynamic_cast<TDragControlObject*>(Source)) Source = object->Control();
    droppedSource = Source;
  };
  const POINT from = ScreenOf(source, 10, 10);
  const TPoint to = List->ClientToScreen(TPoint{30, 20});
  Host().MouseDown(from.x, from.y);
  Host().ProcessMessages();
  // Moves in quarter steps with messages handled after each, so the drag is under way and over the
  // list before the release; step 4 lands exactly on the target.
  for (int k = 1; k <= 4; ++k) {
    Host().MoveMouse(from.x + (to.x - from.x) * k / 4, from.y + (to.y - from.y) * k / 4);
    Host().ProcessMessages();
  }
  Host().MouseUp(to.x, to.y);
  Host().ProcessMessages();
  ASSERT_FALSE(overs.empty());
  // The point 30,20 in the list, shifted by the list's own place in the container.
  const TPoint inContainer{30 + List->GetLeft(), 20 + List->GetTop()};
  EXPECT_EQ(overs.back().x, inContainer.x);
  EXPECT_EQ(overs.back().y, inContainer.y);
  EXPECT_EQ(dropped.x, inContainer.x);
  EXPECT_EQ(dropped.y, inContainer.y);
  EXPECT_EQ(droppedSource, source);
}

// The mouse leaving the list and the container ends the container's hot state, through the list's
// leave message and through the container's own tracking.
TEST_F(InnerListBoxTest, TheMouseLeavingTheListEndsTheContainersHotState) {
  Container->Style()->WriteHotTrack(true);
  const TPoint in = List->ClientToScreen(TPoint{20, 20});
  Host().MoveMouse(in.x, in.y);
  Host().ProcessMessages();
  Host().RunFor(30);
  EXPECT_TRUE(Container->ViewInfo()->StateFlags.Contains(uicsHotTrack));
  // Still on the form, but to the right of and below the container.
  const POINT out = ScreenOf(Form.get(), 280, 200);
  Host().MoveMouse(out.x, out.y);
  // Polls in steps of 10 up to 5000 and stops as soon as the flag is gone, so the test does not
  // depend on how quickly the leave is noticed.
  for (int waited = 0; Container->ViewInfo()->StateFlags.Contains(uicsHotTrack) && waited < 5000; waited += 10)
    Host().RunFor(10);
  EXPECT_FALSE(Container->ViewInfo()->StateFlags.Contains(uicsHotTrack));
  EXPECT_EQ(MouseTrackingTimerCount(), 0);  // tracking ended with the leave
}

TEST_F(InnerListBoxTest, InsideAContainerTheListWantsCharactersAndTabUnlessCtrlIsDown) {
  const LRESULT plain = SendMessage(List->Handle(), WM_GETDLGCODE, 0, 0);
  EXPECT_NE(plain & DLGC_WANTCHARS, 0);
  EXPECT_NE(plain & DLGC_WANTTAB, 0);
  Host().KeyDown(VK_CONTROL);
  Host().ProcessMessages();
  const LRESULT ctrl = SendMessage(List->Handle(), WM_GETDLGCODE, 0, 0);
  Host().KeyUp(VK_CONTROL);
  Host().ProcessMessages();
  EXPECT_NE(ctrl & DLGC_WANTCHARS, 0);
  EXPECT_EQ(ctrl & DLGC_WANTTAB, 0);
  // With the container link gone Tab is no longer wanted, though the parent is unchanged. The link
  // is put back right after the question.
  List->Container = nullptr;
  const LRESULT alone = SendMessage(List->Handle(), WM_GETDLGCODE, 0, 0);
  List->Container = Container;
  EXPECT_EQ(alone & DLGC_WANTTAB, 0);
}

// Printed with its frame, the list draws the size grip between the mirrored bars itself.
TEST_F(InnerListBoxTest, PrintingTheFrameDrawsTheSizeGripBetweenTheMirroredBars) {
  ShowBothBars();
  const TRect grip = List->SizeGripRect();
  ASSERT_GT(grip.right - grip.left, 0);
  RECT window{};
  GetWindowRect(List->Handle(), &window);
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  b.SetSize(window.right - window.left, window.bottom - window.top);
  // A filler colour unlike the grip's corner colour shows whether the grip has been drawn.
  b.Canvas()->Brush()->SetColor(TColor(0xFF00FF));
  b.Canvas()->FillRect(TRect{0, 0, b.Width(), b.Height()});
  constexpr LPARAM kClient = 0x0004, kNonClient = 0x0002;
  HDC dc = b.Canvas()->Handle();
  SendMessage(List->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(dc), kClient);
  EXPECT_EQ(GetPixel(dc, grip.left + 1, grip.top + 1), COLORREF(0xFF00FF));  // the frame was not asked for
  SendMessage(List->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(dc), kNonClient | kClient);
  const TColor corner = TColor(ColorToRGB(Container->Style()->ResolveLookAndFeel()->GetPainter()->SizeGripCornerColor()));
  EXPECT_EQ(TColor(GetPixel(dc, grip.left + 1, grip.top + 1)), corner);
}

TEST_F(InnerListBoxTest, ALookAndFeelChangeRepaintsTheList) {
  Host().ProcessMessages();
  RECT update{};
  // Nothing may be waiting to be painted here, or the check after the change would pass without
  // it.
  ASSERT_FALSE(GetUpdateRect(List->Handle(), &update, FALSE));
  List->LookAndFeel()->SetKind(lfStandard);
  EXPECT_TRUE(GetUpdateRect(List->Handle(), &update, FALSE));
}

}  // namespace
