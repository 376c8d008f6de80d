/*
 * Checks owner-drawn list boxes and combo boxes by what their handlers are told and by the pixels
 * that reach the window. A test puts its control on the fixture's form, sets style, heights and
 * any handlers, then calls Show, which pumps the messages that paint it. PaintInColours fills each
 * item with a colour picked by index and records its state and rectangle in maps that the test
 * reads afterwards. The maps hold just the latest paint of an index, so the combo box test clears
 * them wherever older entries could mislead.
 */
#include <map>
#include <vector>

#include "FormsTestSupport.h"
#include "PixelScan.h"
#include "platform/forms/StdCtrls.h"

namespace {
const TColor kItemColors[] = {clRed, clLime, clBlue, clYellow};

class OwnerDrawTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    form = new TForm(Application);
    // Without a frame the client area starts at the window's corner, so positions on the form
    // serve directly as pixel positions.
    form->SetBorderStyle(bsNone);
    form->SetBounds(100, 100, 300, 250);
  }
  void Show() {
    form->Show();
    Application->ProcessMessages();
  }
  // Each item painted in its own colour; the last state seen for each index kept (a combo box's
  // field apart).
  template <class C>
  void PaintInColours(C* control) {
    control->OnDrawItem = [this, control](TWinControl* sender, Integer index, const TRect& rect, TOwnerDrawState state) {
      EXPECT_EQ(sender, control);
      control->Canvas()->Brush()->SetColor(kItemColors[index % 4]);
      control->Canvas()->FillRect(rect);
      (state.Contains(odComboBoxEdit) ? fieldStates : states)[index] = state;
      // The field is left out, or painting it would replace the rectangle of the same item in the
      // dropped list.
      if (!state.Contains(odComboBoxEdit)) rects[index] = rect;
    };
  }
  TForm* form = nullptr;
  std::map<int, TOwnerDrawState> states, fieldStates;
  std::map<int, TRect> rects;
};
}  // namespace

TEST_F(OwnerDrawTest, FixedListBoxDrawsEveryItemInItemHeight) {
  auto* list = new TListBox(form);
  list->SetBounds(10, 10, 120, 150);
  list->SetStyle(lbOwnerDrawFixed);
  list->SetItemHeight(20);
  list->Items()->SetCommaText("a,b,c,d");
  list->SetParent(form);
  PaintInColours(list);
  Show();
  // Four items of 20 pixels take 80 of the list's 150, so all are in view and get painted.
  ASSERT_EQ(rects.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rects[i].bottom - rects[i].top, 20);
    EXPECT_EQ(rects[i].top, 20 * i);
    EXPECT_EQ(list->ItemRect(i).top, 20 * i);
    // The colour shows in the window: list at (10, 10) inside a 2-pixel sunken edge.
    EXPECT_EQ(Host().Pixel(form->Handle(), 10 + 2 + 50, 10 + 2 + 20 * i + 10), ColorToRGB(kItemColors[i]));
  }
  EXPECT_FALSE(states[1].Contains(odSelected));

  // A click chooses an item; it is drawn selected and focused.
  const POINT p = ScreenOf(list, 30, 20 * 2 + 5);
  // The click is at 20 * 2 + 5 = 45, inside the band 40..60 of the third item, index 2.
  Host().Click(p.x, p.y);
  Application->ProcessMessages();
  EXPECT_EQ(list->GetItemIndex(), 2);
  EXPECT_TRUE(states[2].Contains(odSelected));
  EXPECT_TRUE(states[2].Contains(odFocused));
  EXPECT_FALSE(states[1].Contains(odSelected));

  // Without a border the items start at the window's edge.
  list->SetBorderStyle(bsNone);
  Application->ProcessMessages();
  EXPECT_EQ(Host().Pixel(form->Handle(), 10, 10), ColorToRGB(kItemColors[0]));
  // The choice has to survive the change of border.
  EXPECT_EQ(list->GetItemIndex(), 2);
}

TEST_F(OwnerDrawTest, VariableListBoxMeasuresEachItem) {
  auto* list = new TListBox(form);
  list->SetBounds(10, 10, 120, 150);
  list->SetStyle(lbOwnerDrawVariable);
  std::vector<int> measured;
  // Set before the items and the parent, so the handler is there whenever the list asks for
  // heights; each index must be asked for once, in order.
  list->OnMeasureItem = [&](TWinControl*, Integer index, Integer& height) {
    measured.push_back(index);
    height = 10 + 5 * index;
  };
  list->Items()->SetCommaText("a,b,c,d");
  list->SetParent(form);
  PaintInColours(list);
  Show();
  EXPECT_EQ(measured, (std::vector<int>{0, 1, 2, 3}));
  // Running sums of the heights 10, 15, 20 and 25 that the handler gives.
  const int tops[] = {0, 10, 25, 45};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list->ItemRect(i).top, tops[i]);
    EXPECT_EQ(rects[i].bottom - rects[i].top, 10 + 5 * i);
  }
  // 30 lies between the tops 25 and 45, so it belongs to item 2; the pixel below is taken at the
  // same height.
  EXPECT_EQ(list->ItemAtPos(TPoint{5, 30}, true), 2);
  EXPECT_EQ(Host().Pixel(form->Handle(), 10 + 2 + 50, 10 + 2 + 30), ColorToRGB(kItemColors[2]));
}

TEST_F(OwnerDrawTest, OwnerDrawnListBoxWithoutHandlerDrawsTheText) {
  auto* list = new TListBox(form);
  list->SetBounds(10, 10, 120, 150);
  list->SetStyle(lbOwnerDrawFixed);
  list->SetItemHeight(18);
  list->Items()->SetCommaText("Wheat,Rye");
  list->SetParent(form);
  Show();
  // The area is the list's inside, 10 + 2 to 130 - 2 across, and the height of two 18-pixel items;
  // below them no ink may appear.
  const TPixelBox ink = FindPixels(Host(), form->Handle(), RECT{12, 12, 128, 12 + 36}, IsInk);
  ASSERT_FALSE(ink.Empty());
  EXPECT_LT(ink.Left, 12 + 10);  // at the left of the item
  EXPECT_TRUE(FindPixels(Host(), form->Handle(), RECT{12, 12 + 36, 128, 150}, IsInk).Empty());
}

TEST_F(OwnerDrawTest, ComboBoxDrawsFieldAndListItems) {
  for (TComboBoxStyle style : {csOwnerDrawFixed, csOwnerDrawVariable}) {
    SCOPED_TRACE(static_cast<int>(style));
    states.clear();
    fieldStates.clear();
    rects.clear();
    auto* combo = new TComboBox(form);
    combo->SetBounds(10, 10, 150, 21);
    combo->SetStyle(style);
    combo->SetItemHeight(18);
    std::vector<int> measured;
    combo->OnMeasureItem = [&](TWinControl*, Integer index, Integer& height) {
      measured.push_back(index);
      height = 14 + index;
    };
    combo->Items()->SetCommaText("a,b,c");
    combo->SetParent(form);
    // Chosen before the first paint, so the field must come out in the second colour.
    combo->SetItemIndex(1);
    PaintInColours(combo);
    Show();
    // The field shows the chosen item, drawn by the handler as the field.
    EXPECT_TRUE(states.empty());
    ASSERT_EQ(fieldStates.count(1), 1u);
    EXPECT_EQ(Host().Pixel(form->Handle(), 10 + 20, 10 + 10), ColorToRGB(kItemColors[1]));
    // Only the variable style asks for heights. With the fixed style the handler is set as well
    // but must stay uncalled, and ItemHeight decides.
    if (style == csOwnerDrawVariable)
      EXPECT_EQ(measured, (std::vector<int>{0, 1, 2}));
    else
      EXPECT_TRUE(measured.empty());

    // Emptied so that the entries found below can only come from painting the dropped list.
    states.clear();
    combo->SetFocus();
    combo->SetDroppedDown(true);
    Application->ProcessMessages();
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      ASSERT_EQ(states.count(i), 1u);
      EXPECT_EQ(rects[i].bottom - rects[i].top, style == csOwnerDrawVariable ? 14 + i : 18);
    }
    EXPECT_TRUE(states[1].Contains(odSelected));
    combo->SetDroppedDown(false);
    // Deleted inside the loop because its measuring handler refers to this turn's vector, and the
    // next combo box takes the same place on the form.
    delete combo;
  }
}
