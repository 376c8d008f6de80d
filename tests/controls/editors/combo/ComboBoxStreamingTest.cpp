// The published combo box in the form text: its settings and items, and the item shown.
#include <gtest/gtest.h>

#include "ComboBoxFixture.h"
#include "chart/FormText.h"

namespace {

// The items are red, green and blue, so item index 1 is "green". The text is checked for the row
// count and the index before it is read into a fresh combo box on a second form.
TEST_F(ComboBoxTest, ThePublishedComboBoxRoundTripsItsItemsAndItsItem) {
  static_cast<TComponent*>(Combo)->SetName("ComboBox1");
  Props()->SetDropDownListStyle(lsFixedList);
  Props()->SetDropDownRows(5);
  for (const char* t : {"red", "green", "blue"}) Props()->GetLookupItems()->Add(t);
  Combo->SetItemIndex(1);
  const std::string text = Text(Combo);
  EXPECT_NE(text.find("Properties.DropDownRows = 5"), std::string::npos) << text;
  EXPECT_NE(text.find("ItemIndex = 1"), std::string::npos) << text;
  TForm other(nullptr);
  other.SetBounds(100, 400, 300, 100);
  auto* back = new TuiComboBox(&other);
  back->SetParent(&other);
  other.Show();
  // The new combo box has its parent and a visible form before the text is read, and waiting
  // messages are handled before its state is checked.
  Read(back, text);
  Host().ProcessMessages();
  EXPECT_EQ(back->GetProperties()->GetDropDownListStyle(), lsFixedList);
  EXPECT_EQ(back->GetProperties()->GetDropDownRows(), 5);
  ASSERT_EQ(back->GetProperties()->GetLookupItems()->Count(), 3);
  EXPECT_EQ(back->ItemIndex(), 1);
  EXPECT_EQ(back->GetText(), "green");
}

}  // namespace
