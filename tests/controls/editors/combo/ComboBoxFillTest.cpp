// A shown combo box filled one item at a time ends as one filled in a single update: the same items,
// the same item found for the text it shows (also when that item comes late, sorts in between or
// must match whole), the same text, the same list dropped down and the same pixels; and the work of
// such a fill grows with the items, not with their square.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ComboBoxFixture.h"
#include "controls/editors/text/TextEditLookupData.h"
#include "platform/gdi/TextWork.h"
#include "platform/ui/controls/StandardControls.h"

namespace {

// The work of a fill: the lookup texts the combo box's searches read, the items its list's window
// took (each added or inserted there), and the characters the text calls laid out.
struct TFillWork {
  std::uint64_t ItemsRead = 0;
  std::uint64_t ItemsTaken = 0;
  std::uint64_t LaidOut = 0;
};

class ComboBoxFillTest : public ComboBoxTest {
 protected:
  // The shown, focused combo box showing AText filled with ACount items one Add at a time, its list
  // dropped down once before, so that the list's window exists.
  TFillWork FillOneByOne(int ACount, const AnsiString& AText) {
    TStrings* items = Props()->GetLookupItems();
    items->Clear();
    items->Add("Measurement");
    OpenByF4();
    const bool dropped = Shown();
    Press(VK_ESCAPE);
    items->Clear();
    TWinControl* list = List();
    if (!dropped || list == nullptr) {
      ADD_FAILURE() << "the list did not drop down";
      return TFillWork{};
    }
    Combo->SetText(AText);
    Focus();
    TFillWork work;
    const TWndMethod listProc = list->WindowProc;
    list->WindowProc = [&work, listProc](TMessage& M) {
      if (M.Msg == LB_ADDSTRING || M.Msg == LB_INSERTSTRING) ++work.ItemsTaken;
      listProc(M);
    };
    const std::uint64_t read = TuiCustomTextEditLookupData::ItemsRead();
    const std::uint64_t laidOut = GdiTextWork().Characters;
    for (int i = 0; i < ACount; ++i) items->Add("Measurement " + std::to_string(i));
    work.ItemsRead = TuiCustomTextEditLookupData::ItemsRead() - read;
    work.LaidOut = GdiTextWork().Characters - laidOut;
    list->WindowProc = listProc;
    EXPECT_EQ(List()->Items()->Count(), ACount) << "the list's window did not take the items";
    EXPECT_EQ(Combo->GetText(), AText);
    EXPECT_EQ(Combo->ItemIndex(), -1);
    return work;
  }
};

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

// Twice the items, at most 2.2 times the work: a search of the whole list for every item added, or
// the list's window filled again from the first, makes it four times (worked by hand: n(n+1)/2
// items for n added one at a time).
TEST_F(ComboBoxFillTest, OneAtATimeWorkGrowsWithTheItemsNotTheirSquare) {
  // A text no item starts with: every search finds nothing.
  const AnsiString text = "Sample";
  const TFillWork small = FillOneByOne(1000, text);
  const TFillWork large = FillOneByOne(2000, text);
  EXPECT_LE(large.ItemsRead, small.ItemsRead * 22 / 10)
      << "lookup texts read: " << small.ItemsRead << " for 1,000 items, " << large.ItemsRead << " for 2,000";
  EXPECT_LE(large.ItemsTaken, small.ItemsTaken * 22 / 10)
      << "items the list's window took: " << small.ItemsTaken << " for 1,000 items, " << large.ItemsTaken
      << " for 2,000";
  EXPECT_LE(large.LaidOut, small.LaidOut * 22 / 10)
      << "characters laid out: " << small.LaidOut << " for 1,000 items, " << large.LaidOut << " for 2,000";
  // Each item read and taken at least once: the counts count this fill.
  EXPECT_GE(small.ItemsRead, 1000u);
  EXPECT_GE(small.ItemsTaken, 1000u);
}

}  // namespace
