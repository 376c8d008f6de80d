#include <string>
#include <vector>

#include "FormsTestSupport.h"
#include "platform/forms/StdCtrls.h"
#include "platform/rtl/ComponentStreaming.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/StringStream.h"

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

// A description lists the index before the items, as the writer writes it; the list still stands
// on that item once read, and an index the items cannot hold reads as no selection.
TEST_F(ComboBoxTest, IndexReadBeforeItsItems) {
  struct Case {
    const char* Index;
    Integer Expected;
  };
  for (const Case& c : {Case{"2", 2}, Case{"5", -1}}) {
    SCOPED_TRACE(c.Index);
    const std::string text = std::string("object Box: TForm\n  object List: TComboBox\n    Style = csDropDownList\n") +
                             "    ItemIndex = " + c.Index + "\n    Items.Strings = (\n      'a'\n      'b'\n      'c')\n  end\nend\n";
    TStringStream source(text);
    TMemoryStream binary;
    ObjectTextToBinary(&source, &binary);
    binary.SetPosition(0);
    auto* read = new TForm(Application);
    ReadComponent(&binary, read);
    auto* list = static_cast<TComboBox*>(read->FindComponent("List"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItemIndex(), c.Expected);
    read->Show();
    Application->ProcessMessages();
    EXPECT_EQ(list->GetItemIndex(), c.Expected);
    delete read;
  }
  // What the writer writes of a list reads back on the same item.
  combo->SetItemIndex(3);
  TMemoryStream written;
  WriteComponent(&written, form);
  written.SetPosition(0);
  auto* copy = new TForm(Application);
  ReadComponent(&written, copy);
  ASSERT_EQ(copy->ComponentCount(), 1);
  EXPECT_EQ(static_cast<TComboBox*>(copy->Components(0))->GetItemIndex(), 3);
  delete copy;
}

// The open list is DropDownCount items of the list's own height tall (fewer items: as many as there
// are), whatever ItemHeight says for drawn items.
TEST_F(ComboBoxTest, ListOpensDropDownCountItemsTall) {
  const struct {
    int Items, DropDownCount, Shown;
  } kCases[] = {{20, 8, 8}, {20, 3, 3}, {5, 8, 5}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Items * 100 + c.DropDownCount);
    combo->Items()->Clear();
    for (int i = 0; i < c.Items; ++i) combo->Items()->Add("item " + IntToStr(i));
    combo->SetDropDownCount(c.DropDownCount);
    combo->SetDroppedDown(true);
    Application->ProcessMessages();
    ASSERT_TRUE(combo->DroppedDown());
    RECT list{};
    combo->Perform(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
    const int itemHeight = static_cast<int>(combo->Perform(CB_GETITEMHEIGHT, 0, 0));
    ASSERT_NE(itemHeight, combo->GetItemHeight());
    EXPECT_EQ(list.bottom - list.top - combo->GetHeight(), c.Shown * itemHeight + 2);
    combo->SetDroppedDown(false);
    Application->ProcessMessages();
  }
}

// An item added to a shown combo box goes alone into its list: the choice stays with its item, the
// list holds the items in their order, and a drop-down keeps the text typed into its field.
TEST_F(ComboBoxTest, ItemAddedToTheShownListKeepsChoiceAndField) {
  combo->Items()->Insert(0, "aqua");
  EXPECT_EQ(combo->GetItemIndex(), 2);
  EXPECT_EQ(combo->GetText(), "green");
  combo->SetSorted(true);  // aqua, black, blue, green, red
  combo->SetItemIndex(3);
  combo->Items()->Add("brown");
  EXPECT_EQ(combo->GetItemIndex(), 4);
  char text[16] = {};
  for (int i = 0; i < 6; ++i) {
    combo->Perform(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(AnsiString(text), combo->Items()->Strings(i)) << i;
  }
  EXPECT_EQ(combo->Items()->Strings(3), "brown");

  combo->SetStyle(csDropDown);
  combo->SetFocus();
  Host().TypeText("teal");
  Application->ProcessMessages();
  ASSERT_EQ(combo->GetText(), "teal");
  combo->Items()->Add("white");
  EXPECT_EQ(combo->GetText(), "teal");
  EXPECT_EQ(combo->Perform(CB_GETCOUNT, 0, 0), 7);
}
