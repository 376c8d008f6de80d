// Typing into a combo box's text with its list closed: the selected item follows the text the
// user typed, the first item it begins, whatever its letter case, and no item is selected once
// the text begins none.
#include <gtest/gtest.h>

#include <string>

#include "ComboBoxFixture.h"

namespace {

struct TTypedTextCase {
  const char* Name;
  bool IncrementalSearch;
  const char* Keys;  // characters, with '\b' for Backspace
  const char* Text;
  Integer ItemIndex;
};

// Worked by hand over the items Barley, Oats, Rye, Wheat; the editor starts on Barley, all of it
// selected.
const TTypedTextCase kCases[] = {
    {"a whole item", false, "Rye", "Rye", 2},
    {"in other letter case", false, "oATS", "oATS", 1},
    {"the beginning of an item", false, "Whe", "Whe", 3},
    {"past an item", false, "Ryes", "Ryes", -1},
    {"back to an item", false, "Ryes\b", "Rye", 2},
    {"still the beginning of an item", false, "Rye\b", "Ry", 2},
    {"emptied", false, "\b", "", -1},
    {"completed by the search", true, "w", "Wheat", 3},
};

TEST_F(ComboBoxTest, TheSelectedItemFollowsTheTypedText) {
  for (const char* item : {"Barley", "Oats", "Rye", "Wheat"}) Props()->GetLookupItems()->Add(item);
  Props()->SetImmediateDropDown(false);
  for (const TTypedTextCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    Props()->SetIncrementalSearch(c.IncrementalSearch);
    Other->SetFocus();
    Combo->SetItemIndex(0);
    Focus();
    ASSERT_EQ(Combo->SelLength(), 6);
    int changes = 0;
    Props()->OnChange = [&](TObject*) { ++changes; };
    for (const char* k = c.Keys; *k != '\0'; ++k) {
      if (*k == '\b') Press(VK_BACK);
      else Host().TypeText(AnsiString(1, *k));
      Host().ProcessMessages();
    }
    Props()->OnChange = nullptr;
    EXPECT_EQ(Combo->GetText(), c.Text);
    EXPECT_EQ(Combo->ItemIndex(), c.ItemIndex);
    EXPECT_FALSE(Shown());
    EXPECT_GT(changes, 0);
    EXPECT_TRUE(Combo->ValueModified()) << "the user changed the value";
  }
}

}  // namespace
