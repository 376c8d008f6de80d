// The wheel scrolls a focused list box or memo (the control's own window procedure handles it).
#include <string>

#include "FormsTestSupport.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/Memo.h"

namespace {

using MouseWheelTest = FormsTest;

TEST_F(MouseWheelTest, ListBoxAndMemoScroll) {
  auto* form = new TForm(Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(50, 50, 400, 200);
  auto* list = new TListBox(form);
  list->SetBounds(10, 10, 150, 100);
  list->SetParent(form);
  auto* memo = new TMemo(form);
  memo->SetBounds(200, 10, 150, 100);
  memo->SetParent(form);
  for (int i = 0; i < 50; ++i) {
    list->Items()->Add("item " + std::to_string(i));
    memo->Lines()->Add("line " + std::to_string(i));
  }
  form->Show();
  Application->ProcessMessages();

  const POINT inList = ScreenOf(list, 20, 20), inMemo = ScreenOf(memo, 20, 20);
  list->SetFocus();  // the wheel goes to the focus window
  Host().Wheel(inList.x, inList.y, -WHEEL_DELTA);
  Application->ProcessMessages();
  EXPECT_EQ(list->TopIndex(), 3);
  memo->SetFocus();
  Host().Wheel(inMemo.x, inMemo.y, -WHEEL_DELTA);
  Application->ProcessMessages();
  EXPECT_GT(memo->Perform(EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

}  // namespace
