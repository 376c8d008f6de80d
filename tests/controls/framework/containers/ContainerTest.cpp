/*
 * Runs a styled container in a real form and checks the window it produces: where the inner
 * control lies, who holds the focus, what is painted and which regions are set. The fixture shows
 * a form with an edit before the container, one inside it and one after it, and the tests change
 * styles, focus or bounds and compare the result with the container's view info, with Windows
 * itself or with pixels on the screen. Work that travels by posted message is done only after
 * Host().ProcessMessages(), so it comes before the checks that depend on it. Some tests build a
 * further form or container for cases the fixture does not cover.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "controls/framework/containers/Container.h"
#include "controls/framework/containers/ContainerUnit.h"
#include "controls/framework/control/ControlScrollBars.h"
#include "controls/framework/lookandfeel/Office11Colors.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Memo.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiOwner.h"

namespace {

using ContainerS = TuiContainerBorderStyle;

// Gives a rectangle as left,top,right,bottom, so two can be compared as strings and a failure
// prints readable coordinates.
std::string Str(const TRect& R) {
  return std::to_string(R.left) + "," + std::to_string(R.top) + "," + std::to_string(R.right) + "," +
         std::to_string(R.bottom);
}

// Opens up what the tests need from the container: its key handling, a count of the times the
// mouse was found gone, and painting that covers the frame on request.
struct TTestContainer : TuiContainer {
  using TuiContainer::TuiContainer;
  // Key is passed by reference, because a test learns from it whether the key was used up: it is
  // then 0.
  void KeyDownForTest(Word& Key, TShiftState Shift) { KeyDown(Key, Shift); }
  void TrackedMouseLeft(TControl* AControl) override {
    ++TrackedLeaves;
    TuiContainer::TrackedMouseLeft(AControl);
  }
  int TrackedLeaves = 0;
  // Paints over its whole client area after the frame, as a descendant's own drawing may.
  bool Flood = false;

 protected:
  void Paint() override {
    // The frame goes first; the flood then covers it, so only clipping can keep the green out of
    // the cut corners.
    TuiContainer::Paint();
    if (Flood) UiCanvas()->FillRect(GetClientRect(), clLime);
  }
};

// A form with a container that hosts the platform's EDIT window, and a button-like edit after it.
class ContainerTest : public FrameworkTest {
 protected:
  // Builds the form with the container at 10,10 and a client area of 120 by 30, the size behind
  // the coordinates in the tests. The inner edit gets no border of its own, leaving the frame to
  // the container.
  void SetUp() override {
    FrameworkTest::SetUp();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(20, 20, 300, 200);
    Container = new TTestContainer(Form.get());
    Container->SetParent(Form.get());
    Container->SetBounds(10, 10, 120, 30);
    Inner = new TEdit(Form.get());
    Inner->SetParent(Container);
    Inner->SetBorderStyle(bsNone);
    Container->SetInnerControl(Inner);
    Before = new TEdit(Form.get());
    Before->SetParent(Form.get());
    Before->SetBounds(10, 100, 80, 20);
    Before->SetTabOrder(0);
    After = new TEdit(Form.get());
    After->SetParent(Form.get());
    After->SetBounds(10, 130, 80, 20);
    // Set last, once its neighbours exist: the tab order becomes Before, Container, After.
    Container->SetTabOrder(1);
    Form->Show();
    Host().ProcessMessages();
  }
  void TearDown() override {
    // The form owns the controls and frees them with itself. It has to go while the base fixture
    // is still set up.
    Form.reset();
    FrameworkTest::TearDown();
  }
  // Writes a picture of the form's top left 160 by 60 pixels, for looking at by hand. Without
  // UI_TEST_PICTURES in the environment it does nothing, so no test result depends on it.
  void Save(const char* AName) {
    if (const char* dir = std::getenv("UI_TEST_PICTURES")) {
      TBitmap b;
      b.SetPixelFormat(pf24bit);
      b.SetSize(160, 60);
      for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 160; ++x) b.Canvas()->SetPixel(x, y, TColor(Host().Pixel(Form->Handle(), x, y)));
      b.SaveToFile(AnsiString(dir) + "/" + AName + ".bmp");
    }
  }
  std::unique_ptr<TForm> Form;
  // This pointer and the ones below are not owned here; they are valid until the form is reset.
  TTestContainer* Container = nullptr;
  TEdit* Inner = nullptr;
  TEdit* Before = nullptr;
  TEdit* After = nullptr;
};

TEST_F(ContainerTest, InnerControlSitsInsideTheTransparentBandEvenWithoutBorder) {
  // The band takes two pixels on each side: 120 by 30 leaves 2,2 to 118,28.
  EXPECT_EQ(Str(Inner->BoundsRect()), Str(TRect{2, 2, 118, 28}));
  Container->Style()->WriteBorderStyle(ContainerS::cbsNone);
  Host().ProcessMessages();
  EXPECT_EQ(Str(Inner->BoundsRect()), Str(TRect{2, 2, 118, 28}));
  // Without the transparent band the inner control follows the real border width: two pixels for
  // 3-D, one for a single line.
  Container->Style()->WriteTransparentBorder(false);
  Container->Style()->WriteBorderStyle(ContainerS::cbs3D);
  EXPECT_EQ(Str(Inner->BoundsRect()), Str(TRect{2, 2, 118, 28}));
  Container->Style()->WriteBorderStyle(ContainerS::cbsSingle);
  EXPECT_EQ(Str(Inner->BoundsRect()), Str(TRect{1, 1, 119, 29}));
  // With the right and bottom edges gone the inner control reaches the client edge there, at 120
  // and 30, and keeps one pixel at the left and top.
  Container->Style()->WriteEdges({bLeft, bTop});
  EXPECT_EQ(Str(Inner->BoundsRect()), Str(TRect{1, 1, 120, 30}));
}

TEST_F(ContainerTest, FocusGoesToTheInnerControlAndTheFocusedStyleApplies) {
  EXPECT_EQ(Container->ViewInfo()->BorderColor, clBtnShadow);  // ultra-flat, not hot
  Container->SetFocus();
  Host().ProcessMessages();
  // The container was asked for the focus, but the window that holds it is the inner edit. The
  // container still counts as focused.
  EXPECT_EQ(GetFocus(), Inner->Handle());
  EXPECT_TRUE(Container->Focused());
  EXPECT_TRUE(Container->ViewInfo()->StateFlags.Contains(uicsActive));
  EXPECT_EQ(Container->StyleForCurrentState(), Container->StyleFocused());
  EXPECT_EQ(Container->ViewInfo()->BorderColor, clHighlight);
  EXPECT_EQ(Container->ViewInfo()->BorderWidth, 1);
  Save("container-focused");
  // Disabled wins over focused.
  Container->SetEnabled(false);
  // The container had the focus when it was disabled, yet the disabled style is the one chosen for
  // the current state.
  EXPECT_TRUE(Container->ViewInfo()->StateFlags.Contains(uicsDisabled));
  EXPECT_EQ(Container->StyleForCurrentState(), Container->StyleDisabled());
  Container->SetEnabled(true);
  Before->SetFocus();
  Host().ProcessMessages();
  EXPECT_FALSE(Container->Focused());
  EXPECT_EQ(Container->ViewInfo()->BorderColor, clBtnShadow);
}

TEST_F(ContainerTest, Office11BorderHighlightsInTheSchemeColour) {
  Container->Style()->WriteBorderStyle(ContainerS::cbsOffice11);
  Container->SetFocus();
  Host().ProcessMessages();
  // The view info holds the border as it is drawn: the Office 11 style comes down to a single line
  // with a colour from the scheme table.
  EXPECT_EQ(Container->ViewInfo()->BorderStyle, ContainerS::cbsSingle);
  EXPECT_EQ(Container->ViewInfo()->BorderColor, Office11Colors[21]);
}

TEST_F(ContainerTest, TabMovesToTheNextControlOfTheFormAndShiftTabBack) {
  Container->SetFocus();
  Host().ProcessMessages();
  Word key = VK_TAB;
  Container->KeyDownForTest(key, {});
  // A key of 0 tells the caller that Tab has been dealt with and must not be handled again.
  EXPECT_EQ(key, 0);
  EXPECT_EQ(GetFocus(), After->Handle());
  Container->SetFocus();
  key = VK_TAB;
  Container->KeyDownForTest(key, {ssShift});
  EXPECT_EQ(GetFocus(), Before->Handle());
  Container->SetFocus();
  key = VK_TAB;
  Container->KeyDownForTest(key, {ssCtrl});
  // Ctrl+Tab is not the container's business: the key stays as it was and the focus does not move.
  EXPECT_EQ(key, VK_TAB);
  EXPECT_EQ(GetFocus(), Inner->Handle());
}

// The form's own Tab handling (the inner control leaves the key to the form) walks the tab order
// list: while the inner control is active it stands in the container's place there, so Shift+Tab
// from it reaches the control before; otherwise the container keeps its place.
TEST_F(ContainerTest, TheActiveInnerControlTakesTheContainersPlaceInTheTabOrder) {
  Container->SetFocus();
  Host().ProcessMessages();
  // The list below depends on which control is active, so the test stops here if the inner edit is
  // not.
  ASSERT_EQ(Form->GetActiveControl(), Inner);
  EXPECT_EQ(Form->GetTabOrderList(), (std::vector<TWinControl*>{Before, Inner, After}));
  Form->SelectNext(Form->GetActiveControl(), false, true);
  EXPECT_EQ(GetFocus(), Before->Handle());
  EXPECT_EQ(Form->GetTabOrderList(), (std::vector<TWinControl*>{Before, Container, Inner, After}));
  // The next entry after Before is the container itself, which passes the focus on, so the inner
  // edit ends up with it.
  Form->SelectNext(Form->GetActiveControl(), true, true);
  EXPECT_EQ(GetFocus(), Inner->Handle());
  Form->SelectNext(Form->GetActiveControl(), true, true);
  EXPECT_EQ(GetFocus(), After->Handle());
}

TEST_F(ContainerTest, KeysSentToTheContainerReachTheInnerControl) {
  Container->SetFocus();
  // The characters go to the container's own window, not to the one with the focus. The container
  // has to hand them on for the text to appear.
  SendMessage(Container->Handle(), WM_CHAR, 'x', 0);
  SendMessage(Container->Handle(), WM_CHAR, 'y', 0);
  EXPECT_EQ(Inner->GetText(), "xy");
}

TEST_F(ContainerTest, InnerColourAndFontFollowTheStyle) {
  Container->Style()->WriteColor(clYellow);
  Container->Style()->WriteTextColor(clRed);
  Container->Style()->WriteTextStyle({fsBold});
  EXPECT_EQ(Inner->GetColor(), clYellow);
  EXPECT_EQ(Inner->Font()->GetColor(), clRed);
  EXPECT_TRUE(Inner->Font()->GetStyle() == TFontStyles{fsBold});
  // The style's colour also shows as the container's own, so both agree on the background.
  EXPECT_EQ(Container->GetColor(), clYellow);
  // A colour of the disabled style reaches the inner control only while the container is disabled.
  Container->StyleDisabled()->WriteColor(clGray);
  Container->SetEnabled(false);
  EXPECT_EQ(Inner->GetColor(), clGray);
  // The container's own colour goes into its style.
  Container->SetEnabled(true);
  Container->SetColor(clAqua);
  EXPECT_EQ(Container->Style()->ResolveColor(), clAqua);
  EXPECT_EQ(Inner->GetColor(), clAqua);
}

TEST_F(ContainerTest, FontSetOnAParentFontContainerIsFollowedWithoutBeingAssigned) {
  TFont f;
  f.SetSize(15);
  Container->SetFont(&f);
  EXPECT_EQ(Container->Style()->ResolveFont()->GetSize(), 15);
  // The size shows through because the style has no font of its own. Marking it as assigned would
  // tie the style to this font.
  EXPECT_FALSE(Container->Style()->ReadAssignedValues().Contains(csvFont));
}

TEST_F(ContainerTest, ShadowShapesTheWindowRegionAndTheTrackedArea) {
  Container->Style()->WriteShadow(true);
  Host().ProcessMessages();
  EXPECT_TRUE(Container->ViewInfo()->Shadow);
  // GetWindowRgn copies into an existing region, so an empty one is made first. A result of 0
  // means that the window has no region.
  TGdiObject<HRGN> rgn(CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(GetWindowRgn(Container->Handle(), rgn.get()), 0);
  TRect outline;
  Container->VisibleRect(outline);
  // Three points describe the shape: the outline's top left corner is in, the shadow beyond its
  // bottom right corner is in, and the notch beside its top right corner, where the shadow has not
  // begun, is cut out.
  EXPECT_TRUE(PtInRegion(rgn.get(), outline.left, outline.top));
  EXPECT_TRUE(PtInRegion(rgn.get(), outline.right + 2, outline.bottom + 2));
  EXPECT_FALSE(PtInRegion(rgn.get(), outline.right + 1, outline.top + 1));
  TRect tracked;
  Container->TrackedMouseArea(tracked);
  // The mouse counts as over the container only on the body, so the three pixels at the right and
  // bottom are left out: at most 117 and 27.
  EXPECT_LE(tracked.right, 120 - 3);
  EXPECT_LE(tracked.bottom, 30 - 3);
  Save("container-shadow-live");
}

TEST_F(ContainerTest, InnerControlStickingOutIsClippedByARegionUntilItIsBackInside) {
  // Keeps the container from laying out the inner control again, which would undo the bounds set
  // next.
  Container->HoldAlignControls(false);
  // From 80 with a width of 60 it would end at 140. The client area ends at 120, so 40 pixels stay
  // visible, and the region is measured from the inner window's own corner.
  Inner->SetBounds(80, 5, 60, 20);  // past the right edge
  TGdiObject<HRGN> rgn(CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(GetWindowRgn(Inner->Handle(), rgn.get()), 0);
  EXPECT_FALSE(Container->RememberedInnerArea().Whole);
  TRect box{};
  GetRgnBox(rgn.get(), &box);
  EXPECT_EQ(Str(box), Str(TRect{0, 0, 40, 20}));  // cut at the client edge
  Inner->SetBounds(10, 5, 60, 20);
  // Back inside, the region is removed altogether and not merely made large enough, so the call
  // reports 0.
  EXPECT_EQ(GetWindowRgn(Inner->Handle(), rgn.get()), 0);
  EXPECT_TRUE(Container->RememberedInnerArea().Whole);
}

TEST_F(ContainerTest, ARefreshRepaintsTheFrameAlone) {
  Host().ProcessMessages();
  // Empties the update region, so that whatever is found in it below was put there by the refresh.
  ValidateRect(Container->Handle(), nullptr);
  Container->QuickRecalcContainer(false);
  TGdiObject<HRGN> rgn(CreateRectRgn(0, 0, 0, 0));
  GetUpdateRgn(Container->Handle(), rgn.get(), FALSE);
  // The corner and the right edge belong to the frame and are to be repainted. The middle belongs
  // to the inner control and must stay valid, or each refresh would make it flicker.
  EXPECT_TRUE(PtInRegion(rgn.get(), 0, 0));
  EXPECT_TRUE(PtInRegion(rgn.get(), 119, 15));
  EXPECT_FALSE(PtInRegion(rgn.get(), 60, 15));
}

TEST_F(ContainerTest, FirstRefreshArrivesAsAPostedMessage) {
  auto* late = new TuiContainer(Form.get());
  late->SetParent(Form.get());
  late->SetBounds(150, 10, 60, 30);
  // Creates the window at once; the message to look for needs a window to be posted to.
  late->HandleNeeded();
  MSG msg;
  // PM_NOREMOVE leaves the message in the queue, so that ProcessMessages can still deliver it and
  // the view info gets its rectangle.
  EXPECT_TRUE(PeekMessage(&msg, late->Handle(), UIM_CONTAINERFIRSTREFRESH, UIM_CONTAINERFIRSTREFRESH, PM_NOREMOVE));
  Host().ProcessMessages();
  EXPECT_EQ(Str(late->ViewInfo()->OuterRect), Str(TRect{0, 0, 60, 30}));
}

// A container that owns scroll bars, so that it mirrors those of its inner memo.
class TMirroringContainer : public TuiContainer {
 public:
  using TuiContainer::TuiContainer;
  bool HasScrollBars() override { return true; }
};

// An inner control that names itself and its container through the interface. The container is
// handed in by the constructor and is not owned.
struct TInnerMemo : TMemo, IuiContainerInnerControl {
  TInnerMemo(TComponent* AOwner, TuiContainer* AContainer) : TMemo(AOwner), FContainer(AContainer) {}
  TWinControl* HostedControl() override { return this; }
  TuiContainer* OwningContainer() override { return FContainer; }
  TuiContainer* FContainer;
};

TEST_F(ContainerTest, MirroredScrollBarsLieOverTheInnerOnesWithTheGripBetween) {
  auto* c = new TMirroringContainer(Form.get());
  c->SetParent(Form.get());
  c->SetBounds(140, 10, 140, 90);
  auto* memo = new TInnerMemo(Form.get(), c);
  memo->SetParent(c);
  memo->SetScrollBars(ssBoth);
  // Wrapped lines would never need a horizontal bar, and the test needs both bars.
  memo->SetWordWrap(false);
  for (int i = 0; i < 30; ++i) memo->Lines()->Add("a rather long line of text that needs the horizontal bar");
  c->SetInnerControl(memo);
  Host().ProcessMessages();
  // SendMessage returns only after the message has been handled, so the mirrored bars can be
  // checked right away.
  SendMessage(c->Handle(), UIM_MIRRORSCROLLBARS, 0, 0);
  ASSERT_TRUE(uiScrollBarMirroringOn());
  ASSERT_TRUE(c->VScrollBar()->GetVisible());
  ASSERT_TRUE(c->HScrollBar()->GetVisible());
  SCROLLBARINFO info{};
  // Windows reads the size from the structure itself and fails the call if it is not set.
  info.cbSize = sizeof(info);
  ASSERT_TRUE(GetScrollBarInfo(memo->Handle(), OBJID_VSCROLL, &info));
  // The bar's rectangle comes in screen coordinates, while the container's own bar is placed in
  // client coordinates.
  const TPoint tl = c->ScreenToClient(TPoint{info.rcScrollBar.left, info.rcScrollBar.top});
  EXPECT_EQ(c->VScrollBar()->GetLeft(), tl.x);
  EXPECT_EQ(c->VScrollBar()->GetTop(), tl.y);
  EXPECT_EQ(c->VScrollBar()->GetHeight(), info.rcScrollBar.bottom - info.rcScrollBar.top);
  EXPECT_GT(c->VScrollBar()->GetMax(), 0);
  EXPECT_TRUE(c->SizeGripShown());
  // The grip fills the corner between the two bars and so has the width of the vertical one.
  EXPECT_EQ(c->SizeGripRect().right - c->SizeGripRect().left, c->VScrollBar()->GetWidth());
  // Without mirroring nothing changes.
  uiSetScrollBarMirroringOn(false);
  // The inner bars vanish while mirroring is off, and the container's bar stays visible although
  // the message is sent.
  memo->SetScrollBars(ssNone);
  SendMessage(c->Handle(), UIM_MIRRORSCROLLBARS, 0, 0);
  EXPECT_TRUE(c->VScrollBar()->GetVisible());
  // The switch is global and the test began with it on, so this also restores it for later tests.
  // The same message now hides the bar and the grip.
  uiSetScrollBarMirroringOn(true);
  SendMessage(c->Handle(), UIM_MIRRORSCROLLBARS, 0, 0);
  EXPECT_FALSE(c->VScrollBar()->GetVisible());
  EXPECT_FALSE(c->SizeGripShown());
}

}  // namespace

namespace {

// A container that takes its parent's colour shows the parent's, its cursor is the inner control's
// too, and a change of the system colours or of the 3-D look recomputes its frame.
TEST_F(ContainerTest, ParentColourCursorAndSystemColourChangesReachTheFrameAndTheInnerControl) {
  Form->SetColor(clRed);
  // The form is red already, but the container takes no notice until it is told to follow its
  // parent, and lets go of the colour again afterwards.
  EXPECT_NE(Container->Style()->ResolveColor(), clRed);
  Container->SetStyledParentColor(true);
  EXPECT_EQ(Container->Style()->ResolveColor(), clRed);
  Container->SetStyledParentColor(false);
  EXPECT_NE(Container->Style()->ResolveColor(), clRed);

  // Set on the container alone; the inner control has to be given the same cursor.
  Container->SetCursor(crHandPoint);
  EXPECT_EQ(Inner->GetCursor(), crHandPoint);

  // Each message starts from a colour the frame would never choose, so finding the ultra-flat
  // clBtnShadow again proves that the view info was computed anew.
  for (UINT message : {CM_SYSCOLORCHANGE, CM_CTL3DCHANGED}) {
    Container->ViewInfo()->BorderColor = clLime;  // stale
    Container->Perform(message, 0, 0);
    EXPECT_EQ(Container->ViewInfo()->BorderColor, clBtnShadow) << message;
  }
}

}  // namespace

TEST_F(ContainerTest, SetFocusHandsTheFocusOnWhenTheFrameAloneHoldsIt) {
  Container->SetFocus();
  Host().ProcessMessages();
  ASSERT_EQ(GetFocus(), Inner->Handle());
  // Focus coming back from the inner control stays on the frame.
  ::SetFocus(Container->Handle());
  ASSERT_EQ(GetFocus(), Container->Handle());
  // The container's own method differs from the Windows call above: it passes the focus to the
  // inner control even though its frame holds it already.
  Container->SetFocus();
  EXPECT_EQ(GetFocus(), Inner->Handle());
  EXPECT_EQ(Form->GetActiveControl(), Inner);
}

// A form that focuses a container as it shows: the first in tab order or the ActiveControl.
TEST_F(ContainerTest, AContainerFocusedAsItsFormShowsHandsTheFocusToItsInnerControl) {
  // The form and its controls are made afresh in each round, since what counts is the first time a
  // form shows.
  for (const bool asActiveControl : {false, true}) {
    SCOPED_TRACE(asActiveControl ? "ActiveControl" : "first in tab order");
    TForm form(nullptr);
    form.SetBounds(40, 40, 300, 200);
    // Created first, so it leads the tab order unless the container is moved ahead. In the
    // ActiveControl round the container can therefore not get the focus by its place alone.
    auto* other = new TEdit(&form);
    other->SetParent(&form);
    other->SetBounds(10, 100, 80, 20);
    auto* c = new TTestContainer(&form);
    c->SetParent(&form);
    c->SetBounds(10, 10, 120, 30);
    auto* inner = new TEdit(&form);
    inner->SetParent(c);
    inner->SetBorderStyle(bsNone);
    c->SetInnerControl(inner);
    if (asActiveControl) form.SetActiveControl(c);
    else c->SetTabOrder(0);
    form.Show();
    Host().ProcessMessages();
    EXPECT_EQ(GetFocus(), inner->Handle());
    EXPECT_TRUE(c->ViewInfo()->StateFlags.Contains(uicsActive));
    // Typed text goes to the window with the focus, so it tests the keyboard path and not just
    // what GetFocus says.
    Host().TypeText("ab");
    Host().ProcessMessages();
    EXPECT_EQ(inner->GetText(), "ab");
    // The caret stands after what was typed.
    POINT caret{};
    GetCaretPos(&caret);
    // Index 1 is the second letter, and the low word of the answer is its left edge. A caret
    // behind both letters must lie further to the right.
    const auto at = static_cast<DWORD>(SendMessage(inner->Handle(), EM_POSFROMCHAR, 1, 0));
    EXPECT_GT(caret.x, static_cast<LONG>(at & 0xFFFF));
    EXPECT_EQ(inner->SelStart(), 2);
  }
}

// The cursor leaves a hot container for a place where no window hears it: the tracking timer notices
// within its 10 ms, and the frame drops its hot colour on the screen.
TEST_F(ContainerTest, HotTrackingEndsWhenTheTrackingTimerFindsTheMouseGone) {
  Container->Style()->WriteHotTrack(true);
  Host().ProcessMessages();
  RECT wr;
  GetWindowRect(Form->Handle(), &wr);
  TRect outline;
  Container->VisibleRect(outline);
  const TPoint band = Container->ClientToScreen(TPoint{60, outline.top});  // the frame's top edge
  // Host().Pixel counts from the corner of the form's window, so the screen point is moved by the
  // window's origin.
  auto shown = [&] { return TColor(Host().Pixel(Form->Handle(), band.x - wr.left, band.y - wr.top)); };
  // One pixel from the left edge lies in the band beside the inner control, so the mouse is over
  // the container's own window.
  const TPoint over = Container->ClientToScreen(TPoint{1, 15});
  Host().MoveMouse(over.x, over.y);
  Host().ProcessMessages();
  ASSERT_TRUE(Container->ViewInfo()->StateFlags.Contains(uicsHotTrack));
  EXPECT_EQ(shown(), TColor(ColorToRGB(clHighlight)));
  // Fifty pixels past the form's corner, where none of its windows receives a mouse message.
  Host().MoveMouse(wr.right + 50, wr.bottom + 50);
  // Long enough for several ticks of the timer.
  Host().RunFor(60);
  EXPECT_EQ(Container->TrackedLeaves, 1);
  EXPECT_FALSE(Container->ViewInfo()->StateFlags.Contains(uicsHotTrack));
  EXPECT_EQ(shown(), TColor(ColorToRGB(clBtnShadow)));
  // If the timer were still running, these further ticks would raise the count above one.
  Host().RunFor(30);
  EXPECT_EQ(Container->TrackedLeaves, 1);  // tracking ended with it
}

// A container painted as a copy under a control above it (as a transparent editor paints what lies
// under it) is clipped to its drawn outline: the shadow's cut corners show the form, as on the screen.
TEST_F(ContainerTest, ACopyOfTheContainerIsClippedAsTheScreenShowsIt) {
  Container->Style()->WriteShadow(true);
  // Paints the whole client area green, so that a copy made without clipping would show green in
  // the corners too.
  Container->Flood = true;
  Form->SetColor(clFuchsia);
  auto* cover = new TEdit(Form.get());  // after the container in the form's order, over it
  // Hidden before it gets a parent, so it never appears on the screen that the copy is compared
  // with.
  cover->SetVisible(false);
  cover->SetParent(Form.get());
  cover->SetBounds(10, 10, 120, 30);
  Host().ProcessMessages();
  TBitmap copy;
  copy.SetPixelFormat(pf24bit);
  copy.SetSize(120, 30);
  TuiCanvas canvas(copy.Canvas());
  // Paints into the bitmap what lies beneath the cover, here the form and the container, as the
  // cover has the container's bounds.
  uiPaintParentUnderControl(cover, &canvas, TRect{0, 0, 120, 30}, true);
  RECT wr;
  GetWindowRect(Form->Handle(), &wr);
  const TPoint o = Container->ClientToScreen(TPoint{0, 0});
  const TRect inner = Inner->BoundsRect();
  int compared = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 120; ++x) {
      const POINT p{x, y};
      if (PtInRect(&inner, p)) continue;  // the inner window is not part of the copy
      // The origin o is the container's client corner on the screen; taking off the form's corner
      // gives the position within the form's window.
      const COLORREF screen = Host().Pixel(Form->Handle(), o.x - wr.left + x, o.y - wr.top + y);
      // An ASSERT ends the test at the first pixel that differs, instead of reporting thousands of
      // them.
      ASSERT_EQ(COLORREF(ColorToRGB(copy.Canvas()->Pixels(x, y))), screen) << x << "," << y;
      ++compared;
    }
  // Makes sure that the loop did compare something: an inner rectangle covering nearly everything
  // would otherwise let the test pass unnoticed.
  EXPECT_GT(compared, 300);
  EXPECT_EQ(copy.Canvas()->Pixels(119, 0), TColor(ColorToRGB(clFuchsia)));  // a cut corner
  // A point on the frame is green, since the flood is painted after it and lies within the
  // outline.
  EXPECT_EQ(copy.Canvas()->Pixels(1, 1), TColor(ColorToRGB(clLime)));
}

// A message handed to the inner control's window procedure reaches the inner control; without one
// nothing happens.
TEST_F(ContainerTest, MessagesForwardedToTheInnerWindowProcedureReachIt) {
  const char text[] = "forwarded";
  TMessage set{WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), 0};
  Container->ForwardToInnerWndProc(set);
  EXPECT_EQ(Inner->GetText(), "forwarded");
  TMessage length{WM_GETTEXTLENGTH, 0, 0, 0};
  Container->ForwardToInnerWndProc(length);
  // The answer comes back in the same message: forwarded has nine letters.
  EXPECT_EQ(length.Result, 9);
  // From here on there is no window to forward to, and the message must come back with its result
  // still 0.
  Container->SetInnerControl(nullptr);
  TMessage none{WM_GETTEXTLENGTH, 0, 0, 0};
  Container->ForwardToInnerWndProc(none);
  EXPECT_EQ(none.Result, 0);
}
