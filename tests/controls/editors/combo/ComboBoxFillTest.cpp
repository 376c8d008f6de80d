// A shown combo box filled one item at a time ends as one filled in a single update: the same items,
// the same item found for the text it shows (also when that item comes late, sorts in between or
// must match whole), the same text, the same list dropped down and the same pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComboBoxFixture.h"

namespace {

using ComboBoxFillTest = ComboBoxTest;

TEST_F(ComboBoxFillTest, OneAtATimeEndsAsFilledAtOnce) {
  struct TCase {
    const char* Name;
    AnsiString Text;
    std::vector<AnsiString> Items;
    bool Sorted;
    bool Exact;
    Integer Found;  // worked by hand: the first item the text starts (or, when Exact, is)
  };
  std::vector<AnsiString> numbered;
  for (int i = 0; i < 12; ++i) numbered.push_back("Item " + std::to_string(i));
  const TCase cases[] = {
      {"the item comes late", "Item 7", numbered, false, false, 7},
      {"the first of three that start so, in another case", "item 1", numbered, false, false, 1},
      {"the item sorts in between", "Oats", {"Wheat", "Rye", "Oats", "Barley", "Emmer"}, true, false, 2},
      {"a whole match after a longer item", "Rye", {"Ryegrass", "Barley", "Rye"}, false, true, 2},
      {"a longer item matches the start", "Rye", {"Ryegrass", "Barley", "Rye"}, false, false, 0},
      {"no item matches", "Spelt", numbered, false, false, -1},
  };
  auto* twin = new TuiComboBox(Form.get());
  twin->SetParent(Form.get());
  twin->SetBounds(200, 20, 150, 21);
  TuiComboBoxProperties* twinProps = twin->GetProperties();
  // Twins of one size each show the list under themselves, in the form's work area.
  const auto pictureOf = [this](TuiComboBox* ACombo) {
    std::vector<COLORREF> pixels;
    ACombo->SetFocus();
    Host().ProcessMessages();
    Press(VK_F4);
    if (!ACombo->HasOpenPopup()) return pixels;
    TWinControl* list = ACombo->ComboData()->ComboList();
    UpdateWindow(list->Handle());
    Host().ProcessMessages();
    const TRect shown = ACombo->PopupWindow()->BoundsRect();
    const TPoint editor = ACombo->ClientToScreen(TPoint{0, 0});
    for (int y = editor.y; y < shown.bottom; ++y)
      for (int x = shown.left; x < shown.right; ++x) pixels.push_back(Host().ScreenPixel(x, y));
    Press(VK_ESCAPE);
    return pixels;
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    for (TuiComboBoxProperties* p : {Props(), twinProps}) {
      p->GetLookupItems()->Clear();
      p->SetLookupItemsSorted(c.Sorted);
      p->SetExactLookupMatch(c.Exact);
    }
    Combo->SetText(c.Text);
    twin->SetText(c.Text);
    // Each filled with the focus, the user's text in it.
    Focus();
    for (const AnsiString& item : c.Items) Props()->GetLookupItems()->Add(item);
    twin->SetFocus();
    Host().ProcessMessages();
    twinProps->GetLookupItems()->BeginUpdate();
    for (const AnsiString& item : c.Items) twinProps->GetLookupItems()->Add(item);
    twinProps->GetLookupItems()->EndUpdate();
    Host().ProcessMessages();
    EXPECT_EQ(Combo->ItemIndex(), c.Found);
    EXPECT_EQ(twin->ItemIndex(), c.Found);
    EXPECT_EQ(Combo->GetText(), c.Text);
    EXPECT_EQ(Props()->GetLookupItems()->Text(), twinProps->GetLookupItems()->Text());
    const std::vector<COLORREF> filledOneByOne = pictureOf(Combo);
    const std::vector<COLORREF> filledAtOnce = pictureOf(twin);
    ASSERT_FALSE(filledOneByOne.empty()) << "the list did not drop down";
    EXPECT_TRUE(filledOneByOne == filledAtOnce) << "the editor and its list look different";
    EXPECT_EQ(Combo->ComboData()->ComboList()->Items()->Count(), static_cast<Integer>(c.Items.size()));
  }
}

}  // namespace
