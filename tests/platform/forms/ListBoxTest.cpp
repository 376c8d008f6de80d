#include "FormsTestSupport.h"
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

  const POINT p = ScreenOf(list, 10, 2 * 16 + 8);
  Host().Click(p.x, p.y);
  Application->ProcessMessages();
  EXPECT_EQ(list->GetItemIndex(), 2);
  EXPECT_EQ(clicks, 1);
  Host().PressKey(VK_DOWN);
  Application->ProcessMessages();
  EXPECT_EQ(list->GetItemIndex(), 3);
  EXPECT_EQ(clicks, 2);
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
