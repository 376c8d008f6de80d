// Combo boxes on a real desktop, with and without a window manager: the list opened with the mouse
// takes the first click into it, no way of opening and closing the list takes the keyboard from
// the form, and a sizeable list is sized by its grip, beyond the form, and keeps its size.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../DropDownDesktopFixture.h"

namespace {

using ComboBoxXvfb = DropDownDesktopTest;

TEST_P(ComboBoxXvfb, AMouseOpensTheListAClickTakesAnItemAndTheEditorKeepsTheKeyboard) {
  int closes = 0;
  Combo->GetProperties()->OnCloseUp = [&](TObject*) { ++closes; };
  ASSERT_TRUE(ClickAt(DropDownButton(Combo)));
  ASSERT_TRUE(PumpUntil([&] { return Combo->HasOpenPopup(); })) << "the list opens";
  auto* list = static_cast<TListBox*>(Combo->LookupData()->ListControl());
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(list->Handle()); }));
  // Once the list is painted the X server has done what showing it asked: where the focus went is
  // settled.
  EXPECT_TRUE(PumpUntil(QueueIdle));
  EXPECT_EQ(XFocusName(), kCaption) << "the open list leaves the X input focus with the form";
  // The first click into the first list opened in this program.
  ASSERT_TRUE(ClickAt(Middle(list, list->ItemRect(3))));
  ASSERT_TRUE(PumpUntil([&] { return !Combo->HasOpenPopup(); })) << "the list closes";
  EXPECT_TRUE(PumpUntil([&] { return Combo->ItemIndex() == 3; })) << "the clicked item is taken";
  EXPECT_EQ(Combo->GetText(), "Item 3");
  EXPECT_EQ(closes, 1);
  // The keyboard stays with the editor: its inner edit holds the focus, and its form the X focus.
  HWND focus = GetFocus();
  EXPECT_TRUE(focus == Combo->Handle() || IsChild(Combo->Handle(), focus));
  EXPECT_TRUE(Combo->Focused());
  EXPECT_TRUE(PumpUntil([&] { return XFocusName() == kCaption; }));
}

TEST_P(ComboBoxXvfb, NoWayOfClosingTheListTakesTheKeyboardFromTheForm) {
  auto key = [this](const char* AKeys) { return [this, AKeys] { Key(AKeys); }; };
  auto button = [this] { ClickAt(DropDownButton(Combo)); };
  auto item = [this] {
    auto* list = static_cast<TListBox*>(Combo->LookupData()->ListControl());
    ClickAt(Middle(list, list->ItemRect(5)));
  };
  struct TWay {
    const char* Name;
    std::function<void()> Open, Close;
  };
  const std::vector<TWay> ways{{"F4, Esc", key("F4"), key("Escape")},
                               {"Alt+Down, Alt+Up", key("alt+Down"), key("alt+Up")},
                               {"F4, Enter", key("F4"), key("Return")},
                               {"the button twice", button, button},
                               {"the button, an item", button, item}};
  for (const TWay& way : ways) {
    SCOPED_TRACE(way.Name);
    Combo->SetFocus();
    EXPECT_TRUE(PumpUntil(QueueIdle));
    way.Open();
    ASSERT_TRUE(PumpUntil([&] { return Combo->HasOpenPopup(); })) << "the list opens";
    EXPECT_TRUE(PumpUntil(QueueIdle));
    EXPECT_EQ(XFocusName(), kCaption) << "while the list is open";
    way.Close();
    ASSERT_TRUE(PumpUntil([&] { return !Combo->HasOpenPopup(); })) << "the list closes";
    EXPECT_TRUE(PumpUntil([&] { return XFocusName() == kCaption; })) << "once the list has closed";
    // The next key reaches the program: Tab moves on to the next editor.
    Key("Tab");
    EXPECT_TRUE(PumpUntil([&] { return Fixed->Focused(); })) << "Tab reached the form";
  }
}

TEST_P(ComboBoxXvfb, TheGripSizesTheListBeyondTheFormAndTheListKeepsItsSize) {
  Fixed->SetFocus();
  EXPECT_TRUE(PumpUntil(QueueIdle));
  Key("F4");
  ASSERT_TRUE(PumpUntil([&] { return Fixed->HasOpenPopup(); }));
  TuiCustomEditPopupWindow* popup = Fixed->PopupWindow();
  auto* list = static_cast<TListBox*>(Fixed->LookupData()->ListControl());
  const TRect before = popup->BoundsRect();
  // The list box's background, white in the classic colours, right of its third item's text.
  const TPoint inList = list->ClientToScreen(TPoint{list->ClientWidth() - 5, (list->ItemRect(2).top + list->ItemRect(2).bottom) / 2});
  ASSERT_TRUE(PumpUntil([&] { return ScreenColor(inList) == 0xFFFFFF; })) << "the list shows";
  // 240 pixels right and 300 down from the middle of the grip: past the form's right and bottom.
  const TPoint grip = Middle(popup, popup->EditViewInfo()->SizeGripHitRect);
  const int dx = 240, dy = 300;
  ASSERT_GT(grip.x + dx, Form->BoundsRect().right);
  ASSERT_GT(grip.y + dy, Form->BoundsRect().bottom);
  X("mousemove " + At(grip) + " mousedown 1");
  EXPECT_TRUE(PumpUntil([&] { return TuiCustomEditPopupWindow::Sizing(); }));
  for (int i = 1; i <= 4; ++i) {
    const TPoint p{grip.x + dx * i / 4, grip.y + dy * i / 4};
    X("mousemove " + At(p));
    EXPECT_TRUE(PumpUntil([&] { return CursorAt(p); })) << "the move to " << At(p) << " reached the program";
  }
  // What the moves made is done and on the screen.
  EXPECT_TRUE(PumpUntil(QueueIdle));
  EXPECT_TRUE(Fixed->HasOpenPopup()) << "sizing leaves the list open";
  EXPECT_EQ(ScreenColor(inList), 0xFFFFFF) << "the list stays on the screen while it is sized";
  X("mouseup 1");
  EXPECT_TRUE(PumpUntil([&] { return !TuiCustomEditPopupWindow::Sizing(); }));
  ASSERT_TRUE(Fixed->HasOpenPopup()) << "the release leaves the list open";
  const TRect after = popup->BoundsRect();
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(after.right, before.right + dx) << "the width follows the mouse";
  // The height goes to whole rows: all twelve fit in the room asked for.
  EXPECT_EQ(list->ClientHeight(), 12 * (list->ItemRect(0).bottom - list->ItemRect(0).top));
  EXPECT_GT(after.bottom, before.bottom);
  // The X server shows the popup's frame (a black line) at its new right edge.
  const TPoint edge{after.right - 1, (after.top + after.bottom) / 2};
  EXPECT_TRUE(PumpUntil([&] { return ScreenColor(edge) == 0x000000; }));

  Key("Escape");
  ASSERT_TRUE(PumpUntil([&] { return !Fixed->HasOpenPopup(); }));
  Key("F4");
  ASSERT_TRUE(PumpUntil([&] { return Fixed->HasOpenPopup(); }));
  EXPECT_EQ(popup->BoundsRect(), after) << "opened again at the user's size";
  Key("Escape");
  EXPECT_TRUE(PumpUntil([&] { return !Fixed->HasOpenPopup(); }));
}

INSTANTIATE_TEST_SUITE_P(Desktop, ComboBoxXvfb, ::testing::Bool(), DropDownDesktopTest::ParamName);

}  // namespace
