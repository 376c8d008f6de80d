// The combo box as a user drives it: its list sized by DropDownRows and the editor, sized by the
// grip in whole rows, opened by a click on a fixed list's text, never opened empty, an item taken
// by a click or by a press dragged from the button, a double click stepping round the items, and
// no click from a mouse-up.
#include <gtest/gtest.h>

#include "ComboBoxFixture.h"
#include "controls/editors/text/TextEdit.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/WinStyles.h"
#include "platform/ui/WinUser.h"

namespace {

TEST_F(ComboBoxTest, F4OpensTwentyItemsAtEightRowsAtLeastAsWideAsTheEditor) {
  Items(20);
  OpenByF4();
  ASSERT_TRUE(Shown());
  ASSERT_NE(List(), nullptr);
  EXPECT_EQ(List()->Parent(), Popup());
  EXPECT_EQ(List()->GetHeight(), 8 * Row());
  EXPECT_TRUE(List()->VScrollBar()->GetVisible());
  // As wide as the editor's frame (its bounds less a transparent border), and under it.
  TRect owner;
  Combo->GetPopupOwnerBounds(owner);
  EXPECT_EQ(Popup()->GetWidth(), owner.right - owner.left);
  EXPECT_EQ(Popup()->BoundsRect().left, Form->ClientToScreen(TPoint{owner.left, 0}).x);
  EXPECT_EQ(Popup()->BoundsRect().top, Form->ClientToScreen(TPoint{0, owner.bottom}).y);
  SavePicture("combo_box_open");
}

// The widest text is measured once an opening; a text added since widens the next one.
TEST_F(ComboBoxTest, ALongerTextAddedSinceTheLastOpeningWidensTheList) {
  Items(3);
  OpenByF4();
  ASSERT_TRUE(Shown());
  const Integer narrow = Popup()->GetWidth();
  Press(VK_ESCAPE);
  const AnsiString wide = "A text far wider than the editor it drops down from";
  Props()->GetLookupItems()->Add(wide);
  Press(VK_F4);
  ASSERT_TRUE(Shown());
  EXPECT_GT(Popup()->GetWidth(), narrow);
  EXPECT_EQ(List()->GetWidth(), List()->GetItemWidth(3) + 4);
}

// The text goes between the buttons: the drop-down button stays uncovered and shows its arrow.
TEST_F(ComboBoxTest, TheInnerEditLeavesTheButtonUncovered) {
  Focus();
  const TRect client = Combo->EditViewInfo()->ClientRect;
  const TRect button = Combo->EditViewInfo()->ButtonInfos.at(0)->Bounds;
  const TRect inner = Combo->InnerEdit()->Control()->BoundsRect();
  EXPECT_EQ(inner.left, client.left);
  EXPECT_EQ(inner.right, client.right);
  EXPECT_LE(inner.right, button.left);
  // Some ink of the arrow in the button.
  UpdateWindow(Combo->Handle());
  Host().ProcessMessages();
  int ink = 0;
  for (int y = button.top; y < button.bottom; ++y)
    for (int x = button.left; x < button.right; ++x) {
      const TPoint p = ComboScreen(x, y);
      ink += Host().ScreenPixel(p.x, p.y) == 0;
    }
  EXPECT_GT(ink, 0);
}

TEST_F(ComboBoxTest, ThreeItemsAreThreeRowsAndAnEmptyListNeverOpens) {
  Focus();
  SavePicture("combo_box_closed");
  Press(VK_F4);
  EXPECT_FALSE(Shown()) << "no items";
  ClickAt(ButtonScreen());
  EXPECT_FALSE(Shown()) << "no items";
  Items(3);
  Press(VK_F4);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(List()->GetHeight(), 3 * Row());
  EXPECT_FALSE(List()->VScrollBar()->GetVisible());
}

TEST_F(ComboBoxTest, TheGripSizesInWholeRowsAndTheSizeIsKept) {
  Items(20);
  Props()->SetDropDownSizeable(true);
  OpenByF4();
  ASSERT_TRUE(Shown());
  ASSERT_TRUE(Popup()->GetPopupSysPanelStyle()) << "a sizeable list has its grip";
  const Integer r = Row();
  ASSERT_EQ(List()->GetHeight(), 8 * r);
  auto drag = [&](Integer ADy) {
    const TRect g = Popup()->EditViewInfo()->SizeGripHitRect;
    const TPoint a = Popup()->ClientToScreen(TPoint{(g.left + g.right) / 2, (g.top + g.bottom) / 2});
    Host().MoveMouse(a.x, a.y);
    Host().MouseDown(a.x, a.y);
    Host().MoveMouse(a.x, a.y + ADy);
    Host().MouseUp(a.x, a.y + ADy);
    Host().ProcessMessages();
  };
  drag(2 * r + r / 2);
  EXPECT_EQ(List()->GetHeight(), 10 * r) << "growing stops at the last row that fits";
  drag(-(r + r / 2));
  EXPECT_EQ(List()->GetHeight(), 9 * r) << "shrinking keeps the row under the pointer";
  const Integer height = Popup()->GetHeight();
  Press(VK_ESCAPE);
  EXPECT_EQ(Props()->GetPopupHeight(), height) << "the user's size outlives the list";
  Press(VK_F4);
  EXPECT_EQ(List()->GetHeight(), 9 * r);
}

TEST_F(ComboBoxTest, AFixedListOpensOnATextClickAndTypingKeepsToItsItems) {
  Items(5);
  Props()->SetDropDownListStyle(lsFixedList);
  Focus();
  ClickAt(ComboScreen(20, 10));
  EXPECT_TRUE(Shown()) << "a click on the text opens a fixed list";
  Press(VK_ESCAPE);
  ASSERT_FALSE(Shown());
  Props()->SetDropDownListStyle(lsEditList);
  ClickAt(ComboScreen(20, 10));
  EXPECT_FALSE(Shown()) << "an editable list stays closed";
  Props()->SetDropDownListStyle(lsFixedList);
  Props()->SetImmediateDropDown(false);
  Combo->SetItemIndex(1);
  Host().TypeText("x");
  Host().ProcessMessages();
  EXPECT_EQ(Combo->GetText(), "Item 1") << "no item starts with x";
  EXPECT_EQ(Combo->ItemIndex(), 1);
}

TEST_F(ComboBoxTest, AClickOnAnItemAcceptsItAndTheMouseUpMakesNoClick) {
  Items(20);
  int clicks = 0;
  Combo->OnClick = [&](TObject*) { ++clicks; };
  Focus();
  // A click on the text of a closed editable list: no click event.
  ClickAt(ComboScreen(20, 10));
  EXPECT_EQ(clicks, 0);
  Press(VK_F4);
  ASSERT_TRUE(Shown());
  ClickAt(ItemScreen(4));
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Reasons, std::vector<TuiPopupCloseReason>{pcrAccept});
  EXPECT_EQ(Combo->ItemIndex(), 4);
  EXPECT_EQ(Combo->GetText(), "Item 4");
  EXPECT_EQ(clicks, 1) << "the changed value clicks once; the mouse-up does not";
  EXPECT_EQ(GetFocus(), Combo->InnerEdit()->Control()->Handle());
  EXPECT_TRUE(Combo->Focused()) << "the keyboard stays with the editor";
  // A plain text editor clicks on its mouse-up.
  auto* text = new TuiTextEdit(Form.get());
  text->SetParent(Form.get());
  text->SetBounds(200, 20, 100, 21);
  int textClicks = 0;
  text->OnClick = [&](TObject*) { ++textClicks; };
  Host().ProcessMessages();
  ClickAt(text->ClientToScreen(TPoint{20, 10}));
  EXPECT_EQ(textClicks, 1);
  Combo->OnClick = nullptr;
  text->OnClick = nullptr;
}

TEST_F(ComboBoxTest, APressOnTheButtonDraggedOntoTheListTakesTheItem) {
  Items(20);
  Focus();
  const TPoint b = ButtonScreen();
  Host().MoveMouse(b.x, b.y);
  Host().MouseDown(b.x, b.y);
  Host().ProcessMessages();
  ASSERT_TRUE(Shown());
  const TPoint p = ItemScreen(2);
  Host().MoveMouse(p.x, p.y - 1);
  Host().MoveMouse(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_EQ(List()->GetItemIndex(), 2) << "the list follows the dragged press";
  Host().MouseUp(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Combo->ItemIndex(), 2);
  EXPECT_EQ(Reasons, std::vector<TuiPopupCloseReason>{pcrAccept});
}

TEST_F(ComboBoxTest, AListOpenedUnderARestingMouseIgnoresItsFirstMove) {
  Items(20);
  Focus();
  Combo->SetItemIndex(5);
  // The mouse rests where the list will open.
  const TPoint rest = ComboScreen(20, Combo->GetHeight() + 30);
  Host().MoveMouse(rest.x, rest.y);
  Host().ProcessMessages();
  Press(VK_F4);
  ASSERT_TRUE(Shown());
  EXPECT_TRUE(Combo->GetIgnoreListMouseMove());
  Host().MoveMouse(rest.x, rest.y);
  Host().ProcessMessages();
  EXPECT_EQ(List()->GetItemIndex(), 5) << "the list did not move under the mouse";
  Host().MoveMouse(rest.x + 2, rest.y);
  Host().ProcessMessages();
  EXPECT_NE(List()->GetItemIndex(), 5) << "a real move tracks";
}

// On a translucent, colour-keyed form the list is translucent and keyed as its form is.
TEST_F(ComboBoxTest, TheListIsAsTranslucentAsItsForm) {
  Items(5);
  Form->SetAlphaBlendValue(180);
  Form->SetAlphaBlend(true);
  Form->SetTransparentColorValue(TColor(RGB(255, 0, 255)));
  Form->SetTransparentColor(true);
  Host().ProcessMessages();
  OpenByF4();
  ASSERT_TRUE(Shown());
  COLORREF key = 0;
  Byte alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(Popup()->Handle(), &key, &alpha, &flags));
  EXPECT_EQ(flags, DWORD(LWA_COLORKEY | LWA_ALPHA));
  EXPECT_EQ(alpha, 180);
  EXPECT_EQ(key, RGB(255, 0, 255));
  Press(VK_ESCAPE);
  Form->SetAlphaBlend(false);
  Form->SetTransparentColor(false);
  Press(VK_F4);
  ASSERT_TRUE(Shown());
  EXPECT_FALSE(GetWindowLong(Popup()->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED) << "opaque again with its form";
}

// A list given a width narrower than its texts scrolls them across: a horizontal scroll bar under
// eight whole rows.
TEST_F(ComboBoxTest, ANarrowListScrollsItsLongTextsAcross) {
  for (Integer i = 0; i < 20; ++i) Props()->GetLookupItems()->Add("A rather long text of item " + std::to_string(i));
  Props()->SetDropDownAutoWidth(false);
  Props()->SetDropDownWidth(100);
  OpenByF4();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Popup()->GetWidth(), 100);
  EXPECT_LT(List()->GetWidth(), List()->GetItemWidth(0));
  EXPECT_TRUE(List()->HScrollBar()->GetVisible());
  EXPECT_EQ(List()->GetHeight(), 8 * Row() + GetSystemMetrics(SM_CYHSCROLL));
  EXPECT_EQ(List()->GetClientRect().bottom, 8 * Row()) << "eight whole rows above the bar";
  SavePicture("combo_box_narrow");
}

// Rows measured by an event given after the list was first shown: each row, the first as well,
// is as high as the event says, and the list is as high as its rows.
TEST_F(ComboBoxTest, RowsMeasuredLaterKeepTheirHeightsFromTheFirst) {
  Items(20);
  OpenByF4();
  ASSERT_TRUE(Shown());
  Press(VK_ESCAPE);
  auto height = [](Integer AIndex) { return AIndex % 2 ? 40 : 20; };
  Props()->OnMeasureItem = [&](TuiCustomComboBox*, Integer AIndex, TuiCanvas*, Integer& AHeight) {
    AHeight = height(AIndex);
  };
  Press(VK_F4);
  ASSERT_TRUE(Shown());
  Integer top = 0;
  for (Integer i = 0; i < 8; ++i) {
    const TRect r = List()->ItemRect(i);
    EXPECT_EQ(r.top, top) << i;
    EXPECT_EQ(r.bottom - r.top, height(i)) << i;
    top = r.bottom;
  }
  EXPECT_EQ(List()->GetHeight(), top) << "the eight rows fill the list";
}

TEST_F(ComboBoxTest, ADoubleClickStepsRoundTheItemsWhenRevertable) {
  for (const char* t : {"red", "green", "blue"}) Props()->GetLookupItems()->Add(t);
  Focus();
  Combo->SetItemIndex(1);
  auto doubleClick = [&] {
    const TPoint p = ComboScreen(20, 10);
    Host().MoveMouse(p.x, p.y);
    Host().Click(p.x, p.y);
    Host().Click(p.x, p.y);
    Host().ProcessMessages();
  };
  doubleClick();
  EXPECT_EQ(Combo->ItemIndex(), 1) << "not revertable";
  Props()->SetRevertable(true);
  doubleClick();
  EXPECT_EQ(Combo->ItemIndex(), 2);
  EXPECT_EQ(Combo->GetText(), "blue");
  doubleClick();
  EXPECT_EQ(Combo->ItemIndex(), 0) << "the first follows the last";
  EXPECT_EQ(Combo->GetText(), "red");
  EXPECT_FALSE(Shown());
}

// The list is made with the editor's window and stays in the hidden popup: keys on a closed
// editor move its text, keys on an open list only the list's highlight.
TEST_F(ComboBoxTest, KeysMoveTheTextWhileTheListIsClosed) {
  Items(5);
  Focus();
  ASSERT_NE(List(), nullptr);
  Press(VK_DOWN);
  EXPECT_EQ(Combo->ItemIndex(), 0);
  EXPECT_EQ(Combo->GetText(), "Item 0");
  Press(VK_DOWN);
  EXPECT_EQ(Combo->GetText(), "Item 1");
  Press(VK_F4);
  ASSERT_TRUE(Shown());
  Press(VK_DOWN);
  EXPECT_EQ(List()->GetItemIndex(), 2);
  EXPECT_EQ(Combo->GetText(), "Item 1");
  Press(VK_RETURN);
  EXPECT_EQ(Combo->GetText(), "Item 2");
}

// Typing opens the list, which follows the text; Enter takes the item the text found.
TEST_F(ComboBoxTest, TypingOpensTheListAndTheListFollowsTheText) {
  Items(20);
  Focus();
  Host().TypeText("Item 1");
  Host().ProcessMessages();
  ASSERT_TRUE(Shown()) << "the first character opens the list";
  EXPECT_EQ(List()->GetItemIndex(), 1);
  Host().TypeText("5");
  Host().ProcessMessages();
  EXPECT_EQ(List()->GetItemIndex(), 15);
  Press(VK_RETURN);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Combo->GetText(), "Item 15");
  EXPECT_EQ(Combo->ItemIndex(), 15);
}

// An auto-selected text that hides its selection is left unselected when the focus goes.
TEST_F(ComboBoxTest, LeavingTheEditorDropsItsAutoSelection) {
  Items(5);
  Combo->SetItemIndex(3);
  Focus();
  EXPECT_EQ(Combo->SelLength(), 6) << "AutoSelect selects the whole text";
  Other->SetFocus();
  Host().ProcessMessages();
  EXPECT_EQ(Combo->SelStart(), 0);
  EXPECT_EQ(Combo->SelLength(), 0);
}

TEST_F(ComboBoxTest, AFixedListDrawsItsTextAreaThroughTheItemDrawing) {
  Items(3);
  std::vector<std::pair<TuiCustomComboBox*, Integer>> drawn;
  Props()->SetDropDownListStyle(lsFixedList);
  Props()->OnDrawItem = [&](TuiCustomComboBox* AControl, TuiCanvas* ACanvas, Integer AIndex, const TRect& R,
                            TOwnerDrawState AState) {
    drawn.emplace_back(AControl, AIndex);
    if (AState.Contains(odComboBoxEdit)) ACanvas->FillRect(R, clRed);
  };
  Combo->SetItemIndex(2);
  Combo->Invalidate();
  UpdateWindow(Combo->Handle());
  Host().ProcessMessages();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back(), std::make_pair(static_cast<TuiCustomComboBox*>(Combo), Integer{2}));
  const TPoint p = ComboScreen(20, 10);
  EXPECT_EQ(Host().ScreenPixel(p.x, p.y), 0x0000FFu);
  Props()->OnDrawItem = nullptr;
}

}  // namespace
