// The combo box's list in its popup: sized by DropDownRows and the widest text, snapped to whole
// rows while the user sizes it, rows measured and drawn by the editor's events, an item taken by a
// click, and no hot tracking for the move that follows a selection made otherwise.
#include <gtest/gtest.h>

#include "ComboListFixture.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/WinUser.h"

namespace {

constexpr int kFrame = 1;  // the single border on every side

TEST_F(ComboListTest, TwentyItemsAtEightRowsScrollAndTakeTheEditorsWidth) {
  Items(20);
  Open();
  EXPECT_EQ(List()->Parent(), Popup.get());
  EXPECT_EQ(List()->GetHeight(), 8 * Row());
  EXPECT_EQ(Popup->GetHeight(), 8 * Row() + 2 * kFrame);
  EXPECT_TRUE(List()->VScrollBar()->GetVisible());
  // The texts are narrow: the editor's width.
  EXPECT_EQ(Popup->GetWidth(), Edit->GetWidth());
  EXPECT_EQ(List()->GetWidth(), Edit->GetWidth() - 2 * kFrame);
  // The preferred width leaves room for the vertical bar beside the widest text.
  TSize size{};
  Edit->Data->GetPreferredSize(0, 0, size);
  EXPECT_EQ(size.cx, List()->GetItemWidth(19) + 4 + GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(size.cy, 8 * Row());
  EXPECT_EQ(List()->Perform(LB_GETHORIZONTALEXTENT, 0, 0), List()->GetItemWidth(19) + 4);
  SavePicture("combo_list_twenty_items");
}

TEST_F(ComboListTest, ThreeItemsAreExactlyThreeRowsHigh) {
  Items(3);
  Open();
  EXPECT_EQ(List()->GetHeight(), 3 * Row());
  EXPECT_EQ(Popup->GetHeight(), 3 * Row() + 2 * kFrame);
  EXPECT_FALSE(List()->VScrollBar()->GetVisible());
  EXPECT_EQ(List()->TopIndex(), 0);
}

TEST_F(ComboListTest, ALongTextWidensThePopup) {
  Items(2);
  Edit->Props.GetLookupItems()->Add("A text much wider than the editor it drops down from");
  Open();
  const Integer text = List()->GetItemWidth(2);
  ASSERT_GT(text, Edit->GetWidth());
  // No vertical bar is needed: the text, its margin and the frame.
  EXPECT_EQ(Popup->GetWidth(), text + 4 + 2 * kFrame);
}

TEST_F(ComboListTest, LimitsAddTheScrollBarsTheyMakeNecessary) {
  Items(5);
  Open();
  const Integer widest = List()->GetItemWidth(4) + 4;
  const struct {
    Integer MaxHeight, MaxWidth;
    Integer Width, Height;
  } cases[] = {
      {0, 0, widest, 5 * Row()},                                                    // no limits
      {5 * Row(), widest, widest, 5 * Row()},                                       // just enough
      {5 * Row() - 1, 0, widest + GetSystemMetrics(SM_CXVSCROLL), 5 * Row()},       // too low
      {0, widest - 1, widest, 5 * Row() + GetSystemMetrics(SM_CYHSCROLL)},          // too narrow
  };
  for (const auto& c : cases) {
    TSize size{};
    Edit->Data->GetPreferredSize(c.MaxHeight, c.MaxWidth, size);
    EXPECT_EQ(size.cx, c.Width) << c.MaxHeight << " " << c.MaxWidth;
    EXPECT_EQ(size.cy, c.Height) << c.MaxHeight << " " << c.MaxWidth;
  }
  // Without a list there is nothing to size.
  TTestComboEdit other(nullptr);
  TSize none{9, 9};
  other.Data->GetPreferredSize(0, 0, none);
  EXPECT_EQ(none.cx, 0);
  EXPECT_EQ(none.cy, 0);
}

TEST_F(ComboListTest, SizingSnapsToWholeRows) {
  Items(20);
  Open();
  const Integer r = Row();
  const Integer w = List()->GetWidth();
  const Integer h = GetSystemMetrics(SM_CYHSCROLL), v = GetSystemMetrics(SM_CXVSCROLL);
  ASSERT_EQ(List()->GetHeight(), 8 * r);
  const struct {
    const char* What;
    Integer Width, Height, MaxHeight, MaxWidth;
    Integer WantWidth, WantHeight;
  } cases[] = {
      {"growing stops at the last row that fits", w, 10 * r + r / 2, 0, 0, w, 10 * r},
      {"a little more than the list is no row", w, 8 * r + r / 2, 0, 0, w, 8 * r},
      {"shrinking keeps the row under the pointer", w, 6 * r + r / 2, 0, 0, w, 7 * r},
      {"whole rows are taken", w, 6 * r, 0, 0, w, 6 * r},
      {"never more than the items", w, 30 * r, 0, 0, w, 20 * r},
      {"nor than the screen", w, 15 * r, 12 * r + r / 5, 0, w, 12 * r},
      {"a row that fits the request but not the screen", w, 9 * r, 9 * r - 1, 0, w, 8 * r},
      {"narrower than the texts: a horizontal bar", 30, 5 * r + h, 0, 0, 2 * v, 5 * r + h},
      {"wider than the screen allows: a horizontal bar", w, 5 * r + h, 0, w - v - 1, w, 5 * r + h},
      {"the same size: nothing changes", w, 8 * r, 0, 0, w, 8 * r},
  };
  for (const auto& c : cases) {
    TSize size{c.Width, c.Height};
    EXPECT_TRUE(Edit->Data->AdjustListSize(size, c.MaxHeight, c.MaxWidth)) << c.What;
    EXPECT_EQ(size.cy, c.WantHeight) << c.What;
    EXPECT_EQ(size.cx, c.WantWidth) << c.What;
  }
  // All rows shown: room for the horizontal bar's corner only, none for a vertical bar.
  TSize all{10, 30 * r};
  Edit->Data->AdjustListSize(all, 0, 0);
  EXPECT_EQ(all.cx, v);
  EXPECT_EQ(all.cy, 20 * r + h);
}

TEST_F(ComboListTest, TheGripSizesTheListInWholeRowsBothWays) {
  Sizeable();
  Items(20);
  Open();
  const Integer r = Row();
  ASSERT_EQ(List()->GetHeight(), 8 * r);
  const TPoint g = GripScreen();
  Drag(g, TPoint{g.x, g.y + 2 * r + r / 2});
  EXPECT_EQ(List()->GetHeight(), 10 * r);
  EXPECT_TRUE(Edit->Resized);
  const TPoint g2 = GripScreen();
  Drag(g2, TPoint{g2.x, g2.y - r - r / 2});
  EXPECT_EQ(List()->GetHeight(), 9 * r);
  const TPoint g3 = GripScreen();
  Drag(g3, TPoint{g3.x, g3.y + 20 * r});
  EXPECT_EQ(List()->GetHeight(), 20 * r);
  EXPECT_FALSE(List()->VScrollBar()->GetVisible());
  SavePicture("combo_list_sized");
}

TEST_F(ComboListTest, ItemHeightAndMeasuredRows) {
  Items(20);
  Edit->ItemHeight = 30;
  Open();
  EXPECT_EQ(List()->GetStyle(), lbOwnerDrawFixed);
  EXPECT_EQ(List()->ItemRect(4).bottom - List()->ItemRect(4).top, 30);
  EXPECT_EQ(List()->GetHeight(), 8 * 30);
  Popup->ClosePopup();
  // Measured rows: each as the event says, the list as high as its first DropDownRows rows.
  auto height = [](Integer AIndex) { return 12 + (AIndex % 3) * 6; };
  TuiCanvas* measuredOn = nullptr;
  Edit->OnMeasureItem = [&](Integer AIndex, TuiCanvas* ACanvas, Integer& AHeight) {
    EXPECT_EQ(AHeight, 30);
    measuredOn = ACanvas;
    AHeight = height(AIndex);
  };
  Open();
  EXPECT_EQ(List()->GetStyle(), lbOwnerDrawVariable);
  EXPECT_EQ(measuredOn, List()->UiCanvas());
  Integer want = 0;
  for (Integer i = 0; i < 8; ++i) want += height(i);
  EXPECT_EQ(List()->GetHeight(), want);
  for (Integer i : {0, 1, 2, 5}) EXPECT_EQ(List()->ItemRect(i).bottom - List()->ItemRect(i).top, height(i)) << i;
  // Changed heights are asked again at the next opening.
  Popup->ClosePopup();
  Edit->OnMeasureItem = [](Integer, TuiCanvas*, Integer& AHeight) { AHeight = 14; };
  Open();
  EXPECT_EQ(List()->ItemRect(2).bottom - List()->ItemRect(2).top, 14);
  EXPECT_EQ(List()->GetHeight(), 8 * 14);
}

TEST_F(ComboListTest, TheEditorDrawsTheItemsWhenItAsks) {
  Items(20);
  std::vector<Integer> drawn;
  Edit->OnDrawItem = [&](TuiCanvas* ACanvas, Integer AIndex, TOwnerDrawState AState, const TRect& R) {
    EXPECT_EQ(ACanvas, List()->UiCanvas());
    drawn.push_back(AIndex);
    ACanvas->FillRect(R, AIndex % 2 ? TColor(0x0000FF) : TColor(0x00FF00));
  };
  Open();
  UpdateWindow(List()->Handle());
  Host().ProcessMessages();
  ASSERT_FALSE(drawn.empty());
  const TPoint p0 = ItemScreen(0), p1 = ItemScreen(1);
  EXPECT_EQ(Host().ScreenPixel(p0.x, p0.y), 0x00FF00u);
  EXPECT_EQ(Host().ScreenPixel(p1.x, p1.y), 0x0000FFu);
  SavePicture("combo_list_owner_drawn");
}

TEST_F(ComboListTest, AClickOnAnItemTakesItAndCloses) {
  Items(20);
  Open();
  // The right button only points.
  const TPoint p = ItemScreen(3);
  Host().MoveMouse(p.x, p.y);
  Host().MouseDown(p.x, p.y, TMouseButton::Right);
  Host().MouseUp(p.x, p.y, TMouseButton::Right);
  Host().ProcessMessages();
  EXPECT_TRUE(PopupIsShown(Popup.get()));
  EXPECT_TRUE(Edit->Reasons.empty());
  Host().MouseDown(p.x, p.y);
  Host().MouseUp(p.x, p.y);
  Host().ProcessMessages();
  ASSERT_EQ(Edit->Reasons.size(), 1u);
  EXPECT_EQ(Edit->Reasons[0], pcrAccept);
  EXPECT_FALSE(PopupIsShown(Popup.get()));
  EXPECT_EQ(Edit->Data->CurrentKey(), 3);
  EXPECT_EQ(GetCaptureControl(), nullptr);
}

TEST_F(ComboListTest, AMoveAfterASelectionMadeOtherwiseDoesNotTrack) {
  Items(20);
  Open();
  Edit->Data->SetCurrentKeyIndex(5);
  EXPECT_TRUE(Edit->IgnoreListMouseMove);
  const TPoint p = ItemScreen(2);
  Host().MoveMouse(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_EQ(List()->GetItemIndex(), 5);
  EXPECT_FALSE(Edit->IgnoreListMouseMove);
  Host().MoveMouse(p.x + 3, p.y);
  Host().ProcessMessages();
  EXPECT_EQ(List()->GetItemIndex(), 2);
}

// The list stays made in the hidden popup: stepping then moves the current item, as without a list;
// only a shown list takes the step as its highlight.
TEST_F(ComboListTest, StepsMoveTheCurrentItemWhileThePopupIsHidden) {
  Items(5);
  Edit->Data->InitList(Popup.get());
  ASSERT_NE(List(), nullptr);
  ASSERT_TRUE(List()->GetVisible());
  Edit->Data->StepCurrentKey(lsNext, false);
  EXPECT_EQ(Edit->Data->CurrentKey(), 0);
  Open();
  const Integer key = Edit->Data->CurrentKey();
  Edit->Data->StepCurrentKey(lsNext, false);
  EXPECT_EQ(Edit->Data->CurrentKey(), key);
  EXPECT_EQ(Edit->Data->ListItemIndex(), key + 1);
}

TEST_F(ComboListTest, TheListFollowsThePopupsLookAndFeel) {
  Items(3);
  Open();
  EXPECT_EQ(List()->LookAndFeel()->GetMasterLookAndFeel(), &Edit->PopupLookAndFeel);
  Edit->PopupLookAndFeel.SetKind(lfFlat);
  EXPECT_EQ(List()->LookAndFeel()->GetKind(), lfFlat);
  // The texts come from the lookup data, not from the list's own strings.
  AnsiString text;
  List()->GetItemText(1, text);
  EXPECT_EQ(text, "Item 1");
  EXPECT_EQ(List()->Items()->Strings(1), "");
}

}  // namespace
