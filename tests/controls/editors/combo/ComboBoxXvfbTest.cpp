// Combo boxes on a real desktop, with and without a window manager: the list opened with the mouse
// takes the first click into it, and no way of opening and closing the list takes the keyboard
// from the form.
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
  Pump(200);
  EXPECT_EQ(XFocusName(), kCaption) << "the open list leaves the X input focus with the form";
  // The first click into the first list opened in this program.
  ASSERT_TRUE(ClickAt(Middle(list, list->ItemRect(3))));
  ASSERT_TRUE(PumpUntil([&] { return !Combo->HasOpenPopup(); })) << "the list closes";
  Pump(200);
  EXPECT_EQ(Combo->ItemIndex(), 3);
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
    Pump(100);
    way.Open();
    ASSERT_TRUE(PumpUntil([&] { return Combo->HasOpenPopup(); })) << "the list opens";
    Pump(200);
    EXPECT_EQ(XFocusName(), kCaption) << "while the list is open";
    way.Close();
    ASSERT_TRUE(PumpUntil([&] { return !Combo->HasOpenPopup(); })) << "the list closes";
    EXPECT_TRUE(PumpUntil([&] { return XFocusName() == kCaption; })) << "once the list has closed";
    // The next key reaches the program: Tab moves on to the next editor.
    Key("Tab");
    EXPECT_TRUE(PumpUntil([&] { return Fixed->Focused(); }, 1000)) << "Tab reached the form";
  }
}

INSTANTIATE_TEST_SUITE_P(Desktop, ComboBoxXvfb, ::testing::Bool(), DropDownDesktopTest::ParamName);

}  // namespace
