// A fixed-list combo box whose list changes under the text it shows: a standalone editor drops a
// text that is no longer an item (its value follows at once, or when the user's choice is left),
// and an in-place editor shows its value again.
#include <gtest/gtest.h>

#include "ComboBoxFixture.h"

namespace {

using ComboBoxLookupTextTest = ComboBoxTest;

AnsiString ValueOf(TuiCustomEdit* AEdit) {
  Variant v;
  AEdit->GetEditValue(v);
  return VarToStr(v);
}

TEST_F(ComboBoxLookupTextTest, TheShownItemRemovedEmptiesTheTextAndTheValue) {
  Props()->SetDropDownListStyle(lsFixedList);
  Items(5);
  Combo->SetItemIndex(2);
  Host().ProcessMessages();
  ASSERT_EQ(Combo->GetText(), "Item 2");
  int changes = 0;
  Props()->OnEditValueChanged = [&](TObject*) { ++changes; };
  Props()->GetLookupItems()->Delete(2);
  Host().ProcessMessages();
  EXPECT_EQ(Combo->GetText(), "");
  EXPECT_EQ(ValueOf(Combo), "");
  EXPECT_EQ(changes, 1);
  // A removal that leaves the shown item changes nothing.
  Combo->SetItemIndex(1);
  changes = 0;
  Props()->GetLookupItems()->Delete(3);
  Host().ProcessMessages();
  EXPECT_EQ(Combo->GetText(), "Item 1");
  EXPECT_EQ(changes, 0);
  Props()->OnEditValueChanged = nullptr;
}

// The user's choice is not yet the value: its text goes, and the value follows when the user leaves.
TEST_F(ComboBoxLookupTextTest, AChoiceNotYetTakenKeepsTheValueUntilTheEditorIsLeft) {
  Props()->SetDropDownListStyle(lsFixedList);
  Items(5);
  Combo->SetItemIndex(2);
  Host().ProcessMessages();
  Focus();
  Press(VK_DOWN);
  ASSERT_EQ(Combo->GetText(), "Item 3");
  ASSERT_TRUE(Combo->ValueModified());
  int changes = 0;
  Props()->OnEditValueChanged = [&](TObject*) { ++changes; };
  Props()->GetLookupItems()->Delete(3);
  Host().ProcessMessages();
  EXPECT_EQ(Combo->GetText(), "");
  EXPECT_EQ(ValueOf(Combo), "Item 3");
  EXPECT_EQ(changes, 0);
  Other->SetFocus();
  Host().ProcessMessages();
  EXPECT_EQ(ValueOf(Combo), "");
  EXPECT_EQ(changes, 1);
  Props()->OnEditValueChanged = nullptr;
}

// An in-place editor's value belongs to its host: its text is built again from the value.
TEST_F(ComboBoxLookupTextTest, AnInPlaceEditorShowsItsValueAgainAfterAChange) {
  auto* combo = static_cast<TuiComboBox*>(TuiCustomEdit::CreateInPlace(TuiComboBox::StaticClass(), Form.get()));
  combo->SetParent(Form.get());
  combo->SetBounds(20, 60, 150, 21);
  TuiComboBoxProperties* p = combo->GetProperties();
  p->SetDropDownListStyle(lsFixedList);
  for (int i = 0; i < 5; ++i) p->GetLookupItems()->Add("Item " + std::to_string(i));
  combo->SetItemIndex(2);
  Host().ProcessMessages();
  p->GetLookupItems()->Delete(2);
  Host().ProcessMessages();
  EXPECT_EQ(combo->GetText(), "Item 2");
  EXPECT_EQ(ValueOf(combo), "Item 2");
  p->SetCharCase(ecUpperCase);
  Host().ProcessMessages();
  EXPECT_EQ(combo->GetText(), "ITEM 2");
  EXPECT_EQ(ValueOf(combo), "Item 2");
}

}  // namespace
