#include <string>
#include <vector>

#include "FormsTestSupport.h"
#include "platform/forms/StdCtrls.h"

namespace {
class ComboBoxTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    form = new TForm(Application);
    form->SetBorderStyle(bsNone);
    form->SetBounds(100, 100, 300, 250);
    combo = new TComboBox(form);
    combo->SetStyle(csDropDownList);
    combo->SetBounds(10, 10, 150, 21);
    combo->Items()->SetCommaText("red,green,blue,black");
    combo->SetItemIndex(1);
    combo->SetParent(form);
    combo->OnChange = [this](TObject*) { changes.push_back(combo->GetItemIndex()); };
    form->Show();
    Application->ProcessMessages();
  }
  void Press(int key) {
    Host().PressKey(key);
    Application->ProcessMessages();
  }
  TForm* form = nullptr;
  TComboBox* combo = nullptr;
  std::vector<int> changes;
};
}  // namespace

TEST_F(ComboBoxTest, ItemsAndIndexSurviveTheWindow) {
  EXPECT_EQ(combo->GetItemIndex(), 1);
  EXPECT_EQ(combo->GetText(), "green");
  RECT wr{};
  GetWindowRect(combo->Handle(), &wr);
  EXPECT_EQ(combo->GetHeight(), wr.bottom - wr.top);
  EXPECT_LT(combo->GetHeight(), 40);  // the field only, not the list
  combo->Items()->Add("white");
  EXPECT_EQ(combo->Perform(CB_GETCOUNT, 0, 0), 5);
  EXPECT_EQ(combo->GetItemIndex(), 1);
  combo->SetItemIndex(7);  // out of range: nothing chosen
  EXPECT_EQ(combo->GetItemIndex(), -1);
  combo->SetItemIndex(3);
  combo->SetStyle(csDropDown);  // a new window keeps items and choice
  EXPECT_EQ(combo->Perform(CB_GETCOUNT, 0, 0), 5);
  EXPECT_EQ(combo->GetItemIndex(), 3);
  EXPECT_TRUE(changes.empty());  // set by code: no OnChange
}

TEST_F(ComboBoxTest, ChosenWithMouseAndKeys) {
  // A click on the field opens the list; a click on an item chooses it and closes the list.
  POINT p = ScreenOf(combo, combo->GetWidth() - 8, 8);
  Host().Click(p.x, p.y);
  Application->ProcessMessages();
  ASSERT_TRUE(combo->DroppedDown());
  RECT list{};
  combo->Perform(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
  const int itemHeight = static_cast<int>(combo->Perform(CB_GETITEMHEIGHT, 0, 0));
  const int listTop = list.top + combo->GetHeight();  // the rectangle includes the field
  const int y = listTop + 1 + 2 * itemHeight + itemHeight / 2;
  Host().MoveMouse(list.left + 10, y);
  Host().Click(list.left + 10, y);
  Application->ProcessMessages();
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->GetItemIndex(), 2);
  EXPECT_EQ(combo->GetText(), "blue");
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back(), 2);

  // Keys on the focused, closed combo move the choice one by one; Up at the top stays.
  combo->SetFocus();
  changes.clear();
  Press(VK_DOWN);
  Press(VK_HOME);
  Press(VK_UP);
  EXPECT_EQ(changes, (std::vector<int>{3, 0}));
  // F4 opens the list; Escape closes it without a new choice and without reaching the form.
  Press(VK_F1 + 3);
  EXPECT_TRUE(combo->DroppedDown());
  Press(VK_ESCAPE);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->GetItemIndex(), 0);
  EXPECT_EQ(combo->GetText(), "red");
}

// Both styles: with the list open, Down moves the list's highlight in both styles; Enter takes it over, Escape
// puts the old choice back.
TEST_F(ComboBoxTest, DownMovesTheChoiceWhileTheListIsOpen) {
  for (TComboBoxStyle style : {csDropDown, csDropDownList}) {
    SCOPED_TRACE(style == csDropDown ? "drop-down" : "drop-down list");
    combo->SetStyle(style);
    combo->SetItemIndex(1);
    Application->ProcessMessages();
    combo->SetFocus();
    Press(VK_F1 + 3);
    ASSERT_TRUE(combo->DroppedDown());
    changes.clear();
    Press(VK_DOWN);
    Press(VK_DOWN);
    EXPECT_TRUE(combo->DroppedDown());
    EXPECT_EQ(combo->Perform(CB_GETCURSEL, 0, 0), 3);
    Press(VK_RETURN);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->GetItemIndex(), 3);
    EXPECT_EQ(combo->GetText(), "black");
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), 3);

    Press(VK_F1 + 3);
    Press(VK_UP);
    Press(VK_ESCAPE);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->GetItemIndex(), 3);
    EXPECT_EQ(combo->GetText(), "black");

    // Closed, Up moves the choice at once and tells of it.
    changes.clear();
    Press(VK_UP);
    EXPECT_EQ(combo->GetItemIndex(), 2);
    EXPECT_EQ(combo->GetText(), "blue");
    EXPECT_EQ(changes, std::vector<int>{2});
  }
}
