/*
 * Drives the sizing frame, the sizing cursor and the close button of an editor popup with
 * simulated mouse and key input. A test opens the popup through the fixture, takes the grip or
 * button rectangle from its view info in popup-client coordinates, and sends the mouse to the
 * matching screen points. During a drag the popup keeps its bounds while separate frame windows
 * show the coming size; the release applies it. Input is queued, so the tests call ProcessMessages
 * before they check a result. WorkArea and the alignment are set before Open, because they decide
 * where the popup lands and which corner holds the grip.
 */
#include "PopupFixture.h"

#include "controls/editors/popup/SizingFrame.h"

namespace {

class EditPopupMouseTest : public EditPopupTest {
 protected:
  // With the default work area this opens a 200 x 120 popup without a shadow below the editor, so
  // the grip is at the bottom right and the right and bottom edges size.
  TuiCustomEditPopupWindow* OpenSizeable(TuiEditPopupBorderStyle AStyle = epbsSingle) {
    auto* p = Make();
    SetUpPanel(p, AStyle, false, 200, 120);
    Open();
    return p;
  }
  // The screen rectangle the shown sides of the sizing frame cover; empty when none shows.
  TRect ShownFrame() {
    TRect frame{};
    // EnumWindows runs the callback before it returns, so passing the address of the local
    // rectangle is sound. The callback returns TRUE for unrelated windows too, since FALSE would
    // end the search before the other sides are found.
    EnumWindows(
        [](HWND W, LPARAM L) {
          RECT r;
          if (dynamic_cast<TuiSizingFrameSide*>(FindControl(W)) != nullptr && IsWindowVisible(W) && GetWindowRect(W, &r)) {
            auto& f = *reinterpret_cast<TRect*>(L);
            // The first side found replaces the empty start value; later sides widen it, so the
            // result is the outer rectangle of the frame.
            if (f.right <= f.left) f = r;
            else UnionRect(&f, &f, &r);
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&frame));
    return frame;
  }
  bool NoFrameShown() { return ShownFrame() == TRect{}; }
};

TEST_F(EditPopupMouseTest, DraggingTheGripSizesThePopupOnRelease) {
  auto* p = OpenSizeable();
  const TRect before = PopupBounds();
  const TRect grip = VI()->SizeGripHitRect;
  const int gx = grip.left + 8, gy = grip.top + 8;
  // The last argument leaves the button down, so the checks up to MouseUp see the popup in the
  // middle of sizing.
  Drag(gx, gy, gx + 30, gy + 40, false);
  // While the button is down only the frame moves.
  EXPECT_EQ(PopupBounds(), before);
  EXPECT_EQ(ShownFrame(), (TRect{before.left, before.top, before.right + 30, before.bottom + 40}));
  // The editor is told of the sizing while the button is still down, before the new bounds are
  // applied.
  EXPECT_TRUE(Edit->SizeStored);
  EXPECT_TRUE(Edit->Resized);
  // The popup has not moved yet, so this client point still gives the screen point where the drag
  // stopped.
  const TPoint end = p->ClientToScreen(TPoint{gx + 30, gy + 40});
  Host().MouseUp(end.x, end.y);
  Host().ProcessMessages();
  EXPECT_EQ(PopupBounds(), (TRect{before.left, before.top, before.right + 30, before.bottom + 40}));
  EXPECT_TRUE(NoFrameShown());
  EXPECT_EQ(Edit->PositionedContent, VI()->InnerArea);
  EXPECT_EQ(VI()->SizeGripHitRect.right, 230 - 1);
}

TEST_F(EditPopupMouseTest, TheRightFrameGrowsOnlyOnceTheMousePassesTheEdge) {
  auto* p = OpenSizeable();
  const TRect before = PopupBounds();
  const int y = 30;  // on the right frame, above the grip
  // Start and end are the same point: this only presses on the last pixel column, 199, and holds
  // the button.
  Drag(p->GetWidth() - 1, y, p->GetWidth() - 1 + 0, y, false);
  TPoint inside = p->ClientToScreen(TPoint{p->GetWidth() - 1, y});
  Host().MoveMouse(inside.x, inside.y);  // still inside: nothing
  Host().ProcessMessages();
  // The mouse goes from column 199 to column 220, which is 21 pixels, hence the 21 expected below.
  const TPoint past = p->ClientToScreen(TPoint{p->GetWidth() + 20, y});
  Host().MoveMouse(past.x, past.y);
  Host().MouseUp(past.x, past.y);
  Host().ProcessMessages();
  EXPECT_EQ(PopupBounds().right, before.right + 21);
  EXPECT_EQ(PopupBounds().bottom, before.bottom);

  // A press on the frame that moves right inside the window changes nothing.
  const TRect now = PopupBounds();
  // The popup is now 221 wide, so this goes from column 218 to 220, the last one still inside.
  Drag(p->GetWidth() - 3, y, p->GetWidth() - 1, y);
  EXPECT_EQ(PopupBounds(), now);
}

TEST_F(EditPopupMouseTest, SizingStopsAtTheMinimumWidth) {
  auto* p = OpenSizeable();
  const TRect grip = VI()->SizeGripHitRect;
  Drag(grip.left + 8, grip.top + 8, grip.left + 8 - 500, grip.top + 8);
  // The frame at the left, the sizing border (SM_CXFRAME) at the right, the close button, the grip.
  EXPECT_EQ(p->GetWidth(), 1 + 4 + 14 + 16 + 10);
  // The popup is first widened by 200, from 45 to 245, so that the second drag comes down to the
  // new minimum from above. The grip moves with each sizing, so its rectangle is read again for
  // each drag.
  p->PopupMinWidth = 150;
  Drag(VI()->SizeGripHitRect.left + 8, VI()->SizeGripHitRect.top + 8, VI()->SizeGripHitRect.left + 208,
       VI()->SizeGripHitRect.top + 8);
  Drag(VI()->SizeGripHitRect.left + 8, VI()->SizeGripHitRect.top + 8, VI()->SizeGripHitRect.left + 8 - 500,
       VI()->SizeGripHitRect.top + 8);
  EXPECT_EQ(p->GetWidth(), 150);
}

// Right-aligned to the editor, the grip is at the left: the right edge does not size, the left does.
TEST_F(EditPopupMouseTest, ARightAlignedPopupSizesFromTheLeft) {
  auto* p = Make();
  SetUpPanel(p, epbsSingle, false, 200, 120, false);
  p->HorzAlignment = 2;
  Open();
  ASSERT_EQ(VI()->SizeGripCorner, gcBottomLeft);
  const TRect before = PopupBounds();
  // If the right edge did size, this would widen the popup by 41.
  Drag(p->GetWidth() - 1, 30, p->GetWidth() + 40, 30);
  EXPECT_EQ(PopupBounds(), before);
  Drag(0, 30, -25, 30);
  EXPECT_EQ(PopupBounds(), (TRect{before.left - 25, before.top, before.right, before.bottom}));
}

// Above the editor the grip is at the top right: the popup grows upwards and keeps its bottom.
TEST_F(EditPopupMouseTest, AbovetheEditorThePopupGrowsUpwards) {
  // The editor ends at 141 on the screen, which leaves 29 rows below it, too few for a popup 60
  // high, so it opens above.
  WorkArea = TRect{0, 0, 1024, 170};
  auto* p = Make();
  SetUpPanel(p, epbsSingle, false, 200, 60, false);
  Open();
  ASSERT_EQ(VI()->SizeGripCorner, gcTopRight);
  const TRect before = PopupBounds();
  const TRect grip = VI()->SizeGripHitRect;
  Drag(grip.left + 8, grip.top + 8, grip.left + 18, grip.top + 8 - 30);
  EXPECT_EQ(PopupBounds(), (TRect{before.left, before.top - 30, before.right + 10, before.bottom}));
}

TEST_F(EditPopupMouseTest, TheFrameStaysInsideTheWorkArea) {
  WorkArea = TRect{0, 0, 500, 768};
  auto* p = OpenSizeable();
  const TRect grip = VI()->SizeGripHitRect;
  // The popup starts at 120 and ends at 320; 400 more would reach 720, so the work area stops it
  // at 500.
  Drag(grip.left + 8, grip.top + 8, grip.left + 8 + 400, grip.top + 8);
  EXPECT_EQ(PopupBounds().right, 500);
  (void)p;
}

TEST_F(EditPopupMouseTest, ClosingThePopupWhileSizingLeavesNoFrame) {
  auto* p = OpenSizeable();
  const TRect grip = VI()->SizeGripHitRect;
  Drag(grip.left + 8, grip.top + 8, grip.left + 40, grip.top + 40, false);
  ASSERT_FALSE(NoFrameShown());
  // The button is still down here, so closing itself has to hide the frame and clear the sizing
  // state, which belongs to the class and not to one popup.
  p->ClosePopup();
  EXPECT_TRUE(NoFrameShown());
  EXPECT_FALSE(TuiCustomEditPopupWindow::Sizing());
  EXPECT_FALSE(TuiCustomEditPopupWindow::SizingFrameShown());
  Host().MouseUp(0, 0);
  Host().ProcessMessages();
}

TEST_F(EditPopupMouseTest, EscapeEndsASizingAndDropsItsSize) {
  auto* p = OpenSizeable();
  p->SetTakesFocus(true);
  Open();
  // Taken after the second Open, so it holds the bounds of the popup as shown with focus.
  const TRect before = PopupBounds();
  const TRect grip = VI()->SizeGripHitRect;
  Drag(grip.left + 8, grip.top + 8, grip.left + 40, grip.top + 40, false);
  ASSERT_FALSE(NoFrameShown());
  Host().PressKey(VK_ESCAPE);
  Host().ProcessMessages();
  EXPECT_TRUE(NoFrameShown());
  EXPECT_FALSE(TuiCustomEditPopupWindow::Sizing());
  // The release comes 32 pixels right of and below the press; after Escape it must not apply that
  // size.
  const TPoint end = p->ClientToScreen(TPoint{grip.left + 40, grip.top + 40});
  Host().MouseUp(end.x, end.y);
  Host().ProcessMessages();
  EXPECT_EQ(PopupBounds(), before);
}

TEST_F(EditPopupMouseTest, TheSizingCursorFollowsTheHitTest) {
  auto* p = OpenSizeable();
  const TRect grip = VI()->SizeGripHitRect;
  // The return value tells whether the point is on the frame or the grip, and d carries the sizing
  // direction. At x = 0 the result is true and the cursor is still the default, so true alone does
  // not mean that a drag would size.
  TPoint d;
  EXPECT_TRUE(VI()->GetSizingHitTest(grip.left + 2, grip.top + 2, d));
  EXPECT_EQ(SizingCursor(d), crSizeNWSE);
  EXPECT_TRUE(VI()->GetSizingHitTest(p->GetWidth() - 1, 10, d));
  EXPECT_EQ(SizingCursor(d), crSizeWE);
  EXPECT_TRUE(VI()->GetSizingHitTest(0, 10, d));  // the frame away from the grip: no sizing
  EXPECT_EQ(SizingCursor(d), crDefault);
  EXPECT_FALSE(VI()->GetSizingHitTest(40, 40, d));
  const TPoint over = p->ClientToScreen(TPoint{grip.left + 2, grip.top + 2});
  Host().MoveMouse(over.x, over.y);
  Host().ProcessMessages();
  EXPECT_EQ(p->GetCursor(), crSizeNWSE);
  const TPoint content = p->ClientToScreen(TPoint{40, 40});
  Host().MoveMouse(content.x, content.y);
  Host().ProcessMessages();
  EXPECT_EQ(p->GetCursor(), crDefault);
}

TEST_F(EditPopupMouseTest, TheCloseButtonClosesOnlyWhenReleasedOnItAndAllowed) {
  auto* p = OpenSizeable();
  const TRect b = VI()->CloseButtonRect;
  const TPoint on = p->ClientToScreen(TPoint{b.left + 3, b.top + 3});
  const TPoint off = p->ClientToScreen(TPoint{60, 40});
  // The pointer starts away from the button, so the hot state comes from moving onto it.
  Host().MoveMouse(off.x, off.y);
  Host().MoveMouse(on.x, on.y);
  Host().ProcessMessages();
  EXPECT_EQ(VI()->CloseButtonState, uiCloseButtonHot);
  Host().MouseDown(on.x, on.y);
  Host().ProcessMessages();
  EXPECT_EQ(VI()->CloseButtonState, uiCloseButtonPressed);
  Host().MoveMouse(off.x, off.y);
  Host().MouseUp(off.x, off.y);
  Host().ProcessMessages();
  EXPECT_TRUE(PopupIsShown(p));
  EXPECT_TRUE(Edit->Reasons.empty());
  EXPECT_EQ(VI()->CloseButtonState, uiCloseButtonNormal);

  // The refused close leaves the popup open and the button hot, because the pointer is still over
  // it.
  p->OnCloseQuery = [](TObject*, bool& CanClose) { CanClose = false; };
  Host().MoveMouse(on.x, on.y);
  Host().ProcessMessages();
  Host().MouseDown(on.x, on.y);
  Host().ProcessMessages();
  Host().MouseUp(on.x, on.y);
  Host().ProcessMessages();
  EXPECT_TRUE(PopupIsShown(p));
  EXPECT_EQ(VI()->CloseButtonState, uiCloseButtonHot);

  p->OnCloseQuery = nullptr;
  Host().Click(on.x, on.y);
  Host().ProcessMessages();
  EXPECT_FALSE(PopupIsShown(p));
  // Reasons is not cleared in between, so a single entry also shows that the refused close
  // reported none.
  EXPECT_EQ(Edit->Reasons, std::vector<TuiPopupCloseReason>{pcrOther});
  EXPECT_EQ(VI()->CloseButtonState, uiCloseButtonNormal) << "the next opening shows it at rest";
}

}  // namespace
