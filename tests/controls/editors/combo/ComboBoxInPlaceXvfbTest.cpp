// A combo box started in place by a click, on a real desktop (the SDL2 host on a private Xvfb
// server, the mouse through XTest). The form stands in for a grid: a press on its cell starts the
// editor there with the press. The press that started the editor opens the list only on the
// drop-down button or with ImmediatePopup; a later click on a fixed list's text opens it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../EditorsXvfbFixture.h"
#include "controls/editors/combo/ComboBox.h"
#include "support/XInput.h"

namespace {

struct TInPlaceCase {
  const char* Name;
  TuiEditDropDownListStyle ListStyle;
  bool ImmediatePopup;
  bool OnButton;      // the starting press on the drop-down button, else on the text
  bool OpenAtStart;   // the list open after the starting click
  bool OpenByNextClick;  // ... after a later click on the text
};

using ComboBoxInPlaceXvfb = EditorsXvfbTest;

TEST_F(ComboBoxInPlaceXvfb, TheClickThatStartsTheEditorOpensTheListOnlyWhereItShould) {
  const TInPlaceCase cases[] = {
      {"fixed list, text", lsFixedList, false, false, false, true},
      {"fixed list, button", lsFixedList, false, true, true, true},
      {"edit list, text", lsEditList, false, false, false, false},
      {"edit list, text, immediate popup", lsEditList, true, false, true, false},
  };
  const TRect cell{20, 20, 180, 41};
  for (const TInPlaceCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto form = std::make_unique<TForm>(nullptr);
    form->SetCaption("Grid");
    form->SetBounds(100, 100, 360, 300);
    auto* combo = static_cast<TuiComboBox*>(TuiCustomEdit::CreateInPlace(TuiComboBox::StaticClass(), form.get()));
    combo->SetVisible(false);
    combo->SetParent(form.get());
    combo->SetBounds(cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top);
    for (const char* item : {"Barley", "Oats", "Rye", "Wheat"}) combo->GetProperties()->GetLookupItems()->Add(item);
    combo->GetProperties()->SetDropDownListStyle(c.ListStyle);
    combo->GetProperties()->SetImmediatePopup(c.ImmediatePopup);
    TuiCustomEditData* data = nullptr;
    // The editor's in-place data belongs to the caller that starts it, the grid this form stands for.
    const std::unique_ptr<TuiCustomEditData*, void (*)(TuiCustomEditData**)> ownData(
        &data, [](TuiCustomEditData** AData) { delete *AData; });
    int starts = 0;
    form->OnMouseDown = [&](TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
      if (Button != mbLeft || !PtInRect(&cell, TPoint{X, Y}) || combo->GetVisible()) return;
      ++starts;
      combo->StartInplaceEditingByMouse(Shift, X, Y, data);
    };
    ASSERT_NO_FATAL_FAILURE(ShowOnDesktop(form.get()));

    // The cell's text at its left, the drop-down button at its right edge.
    const TPoint press = form->ClientToScreen(TPoint{c.OnButton ? cell.right - 6 : cell.left + 30, cell.top + 10});
    ASSERT_TRUE(XDoTool("mousemove " + std::to_string(press.x) + " " + std::to_string(press.y) + " click 1"));
    // The click's release taken in, and what the click made done: a list that opens has opened.
    EXPECT_TRUE(PumpApplicationUntil([&] {
      return starts == 1 && (combo->HasOpenPopup() || !c.OpenAtStart) && GetKeyState(VK_LBUTTON) >= 0 && QueueIdle();
    }));
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(combo->GetVisible());
    EXPECT_TRUE(combo->Focused());
    EXPECT_EQ(combo->HasOpenPopup(), c.OpenAtStart);
    if (!combo->HasOpenPopup()) {
      EXPECT_EQ(XFocusName(), "Grid") << "the keyboard is in the form";
    }
    EXPECT_FALSE(combo->HoldsMouseCapture()) << "the button is up: no capture is left behind";

    // A later click on the text, well after the double-click time.
    if (combo->HasOpenPopup()) {
      ASSERT_TRUE(Keys("Escape"));
      ASSERT_FALSE(combo->HasOpenPopup());
    }
    PumpApplication(static_cast<int>(GetDoubleClickTime()) + 50);
    const TPoint text = form->ClientToScreen(TPoint{cell.left + 30, cell.top + 10});
    ASSERT_TRUE(XDoTool("mousemove " + std::to_string(text.x) + " " + std::to_string(text.y) + " click 1"));
    // Where the list is not to open, time for it to open all the same.
    EXPECT_EQ(PumpApplicationUntil([&] { return combo->HasOpenPopup(); }, c.OpenByNextClick ? EventWaitMs : 600),
              c.OpenByNextClick);
    EXPECT_EQ(combo->HasOpenPopup(), c.OpenByNextClick);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(combo->EndInplaceEditing());
    EXPECT_FALSE(combo->HasOpenPopup());
    form->OnMouseDown = nullptr;
  }
}

}  // namespace
