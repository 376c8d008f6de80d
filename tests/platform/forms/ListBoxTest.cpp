/*
 * Drives TListBox from both sides, through its properties and through clicks, keys and LB_
 * messages to its window, and checks that the two agree. Items, choice, selection and scroll
 * position have to survive changes to the list and the making of a new window. Most checks need
 * the form shown and the messages processed first, because painting and input go through the host.
 * Row positions are worked out from the row height, and painted rows are compared pixel by pixel.
 */
#include <string>
#include <vector>

#include "FormsTestSupport.h"
#include "PixelScan.h"
#include "platform/forms/StdCtrls.h"

using ListBoxTest = FormsTest;

TEST_F(ListBoxTest, ClickAndKeysChooseItemsThatFollowTheList) {
  auto* form = new TForm(Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(50, 50, 200, 200);
  auto* list = new TListBox(form);
  list->SetBounds(10, 10, 120, 100);
  list->SetParent(form);
  for (int i = 0; i < 20; ++i) list->Items()->Add("item " + std::to_string(i));
  int clicks = 0;
  list->OnClick = [&](TObject*) { ++clicks; };
  form->Show();
  Application->ProcessMessages();

  // Rows are 16 pixels high here, so 2 * 16 + 8 is the middle of row 2.
  const POINT p = ScreenOf(list, 10, 2 * 16 + 8);
  Host().Click(p.x, p.y);
  Application->ProcessMessages();
  EXPECT_EQ(list->GetItemIndex(), 2);
  EXPECT_EQ(clicks, 1);
  Host().PressKey(VK_DOWN);
  Application->ProcessMessages();
  EXPECT_EQ(list->GetItemIndex(), 3);
  EXPECT_EQ(clicks, 2);
  // 16 + 3 = 19 lies in the second row, index 1, as the list is not scrolled yet.
  EXPECT_EQ(list->ItemAtPos(TPoint{10, 16 + 3}, true), 1);

  list->SetTopIndex(5);
  list->Items()->Add("last");  // the window follows, keeping choice and scroll
  EXPECT_EQ(list->Perform(LB_GETCOUNT, 0, 0), 21);
  EXPECT_EQ(list->GetItemIndex(), 3);
  EXPECT_EQ(list->TopIndex(), 5);
  list->Items()->Delete(0);
  list->Clear();
  EXPECT_EQ(list->GetItemIndex(), -1);
}

namespace {

// Gives back a list whose window already exists, with its form in Form. The form owns the list and
// Application owns the form, so callers delete neither.
TListBox* ShownList(TForm*& Form, int Items) {
  Form = new TForm(Application);
  Form->SetBorderStyle(bsNone);
  Form->SetBounds(50, 50, 200, 200);
  auto* list = new TListBox(Form);
  list->SetBounds(10, 10, 120, 100);
  list->SetParent(Form);
  for (int i = 0; i < Items; ++i) list->Items()->Add("item " + std::to_string(i));
  Form->Show();
  Application->ProcessMessages();
  return list;
}

}  // namespace

TEST_F(ListBoxTest, MultiSelectKeepsItsSelectionAcrossANewWindow) {
  TForm* form;
  TListBox* list = ShownList(form, 10);
  // A single-select list has no selection count and answers -1; in it SetSelected moves the choice
  // instead, as the next lines show.
  EXPECT_EQ(list->SelCount(), -1);
  list->SetSelected(3, true);
  EXPECT_EQ(list->GetItemIndex(), 3);
  list->SetSelected(3, false);
  EXPECT_EQ(list->GetItemIndex(), -1);

  list->SetMultiSelect(true);
  // LB_SETSEL fails with LB_ERR on a single-select window, so 0 proves the new kind. The message
  // also selects item 0, which is the third one counted below.
  EXPECT_EQ(list->Perform(LB_SETSEL, TRUE, 0), 0);  // the window is a multi-select one now
  list->SetSelected(2, true);
  list->SetSelected(5, true);
  list->SetItemIndex(7);  // the caret moves, the selection stays
  EXPECT_EQ(list->SelCount(), 3);
  EXPECT_TRUE(list->Selected(5));
  EXPECT_FALSE(list->Selected(7));
  // The window's own state is lost with it, so the list has to carry the selection {0, 2, 5} and
  // the caret at 7 over to the new one.
  list->SetExtendedSelect(false);  // a new window
  EXPECT_EQ(list->SelCount(), 3);
  EXPECT_TRUE(list->Selected(0) && list->Selected(2) && list->Selected(5));
  EXPECT_EQ(list->GetItemIndex(), 7);
  // Without ExtendedSelect a click toggles one item among the others.
  int clicks = 0;
  list->OnClick = [&](TObject*) { ++clicks; };
  // 16 + 8 falls in row 1, which is not selected yet, so the click raises the count from 3 to 4.
  const POINT p = ScreenOf(list, 10, 16 + 8);
  Host().Click(p.x, p.y);
  Application->ProcessMessages();
  EXPECT_EQ(list->SelCount(), 4);
  EXPECT_EQ(clicks, 1);
  list->SelectAll();
  EXPECT_EQ(list->SelCount(), 10);
  list->ClearSelection();
  EXPECT_EQ(list->SelCount(), 0);
  EXPECT_THROW(list->Selected(10), EListError);
  EXPECT_THROW(list->SetSelected(-1, true), EListError);
}

TEST_F(ListBoxTest, VirtualItemsComeFromTheDataEvents) {
  TForm* form;
  TListBox* list = ShownList(form, 3);
  // A count can be set in a virtual style only; otherwise it comes from Items.
  EXPECT_THROW(list->SetCount(5), EInvalidOperation);
  list->SetStyle(lbVirtual);
  list->SetItemHeight(14);
  std::vector<Integer> asked;
  list->OnData = [&](TWinControl*, Integer Index, AnsiString& Data) {
    asked.push_back(Index);
    Data = Index == 1 ? "WWWWWWWW" : "";
  };
  list->OnDataFind = [](TWinControl*, const AnsiString& Find) -> Integer { return Find == "row 7" ? 7 : -1; };
  list->SetCount(50000);
  Application->ProcessMessages();
  EXPECT_EQ(list->Count(), 50000);
  EXPECT_EQ(list->Perform(LB_GETCOUNT, 0, 0), 50000);
  // About 100 / 14, so seven or eight rows, fit in the list. The limit of 20 leaves room for
  // asking twice, yet fails at once if the list walks through its 50000 items.
  EXPECT_LT(asked.size(), 20u);  // only the shown rows are asked for
  // Row 1 shows its text, row 0 none.
  auto inked = [&](int Row) {
    int n = 0;
    for (int x = 3; x < 80; ++x)
      for (int y = Row * 14 + 1; y < Row * 14 + 13; ++y) {  // inside a focus rectangle
        const TPoint s = list->ClientToScreen(TPoint{x, y});
        n += Host().ScreenPixel(s.x, s.y) != ColorToRGB(clWindow);
      }
    return n;
  };
  EXPECT_EQ(inked(0), 0);
  EXPECT_GT(inked(1), 40);
  EXPECT_EQ(list->DoFindData("row 7"), 7);
  EXPECT_EQ(list->DoFindData("row 8"), -1);
  list->Items()->Add("ignored");  // the string list plays no part
  EXPECT_EQ(list->Count(), 50000);
}

// A shown list filled one Add at a time takes each item into its window alone: sorted items go to
// their places, what shows equals a list filled at once, and the choice and the selection stay
// with their items when one is inserted before them.
TEST_F(ListBoxTest, ItemsAddedOneByOneShowAsAListFilledAtOnce) {
  auto* form = ShownBareForm(300, 160);
  auto makeList = [&](int Left) {
    auto* list = new TListBox(form);
    list->SetBounds(Left, 10, 130, 140);
    list->SetSorted(true);
    list->SetParent(form);
    return list;
  };
  TListBox* atOnce = makeList(10);
  TListBox* oneByOne = makeList(150);
  Application->ProcessMessages();
  std::vector<AnsiString> texts;
  // 17 and 40 share no factor, so i * 17 % 40 gives each number from 0 to 39 once: 0, 17, 34, 11
  // and so on.
  for (int i = 0; i < 40; ++i) texts.push_back("item " + std::to_string(i * 17 % 40));  // out of order
  atOnce->Items()->BeginUpdate();
  for (const AnsiString& t : texts) atOnce->Items()->Add(t);
  atOnce->Items()->EndUpdate();
  for (const AnsiString& t : texts) oneByOne->Items()->Add(t);
  Application->ProcessMessages();

  char text[32] = {};
  ASSERT_EQ(oneByOne->Perform(LB_GETCOUNT, 0, 0), 40);
  // Asks the window itself, not Items, so the order checked is the one on the screen.
  oneByOne->Perform(LB_GETTEXT, 2, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "item 10");  // item 0, item 1, item 10 ...
  int differing = 0, inked = 0;
  for (int y = 0; y < 140; ++y)
    for (int x = 0; x < 130; ++x) {
      const COLORREF a = Host().Pixel(form->Handle(), 10 + x, 10 + y), b = Host().Pixel(form->Handle(), 150 + x, 10 + y);
      differing += a != b;
      inked += IsInk(b);
    }
  EXPECT_EQ(differing, 0);
  // Two blank lists would be equal as well; this makes sure that text was drawn.
  EXPECT_GT(inked, 200);

  // In text order index 3 is "item 11", after item 0, item 1 and item 10. "a first" sorts before
  // them all and pushes it to 4.
  oneByOne->SetItemIndex(3);
  oneByOne->Items()->Add("a first");
  EXPECT_EQ(oneByOne->GetItemIndex(), 4);
  EXPECT_EQ(oneByOne->ItemText(4), "item 11");

  // Sorting goes off first, so that Insert below can put its item at a chosen place.
  oneByOne->SetSorted(false);
  oneByOne->SetMultiSelect(true);
  oneByOne->ClearSelection();
  oneByOne->SetSelected(2, true);
  oneByOne->SetSelected(5, true);
  // Inserting at 3 leaves item 2 where it is and moves the selected item 5 to 6.
  oneByOne->Items()->Insert(3, "between");
  EXPECT_EQ(oneByOne->SelCount(), 2);
  EXPECT_TRUE(oneByOne->Selected(2));
  EXPECT_TRUE(oneByOne->Selected(6));
}
