// The context menu opened from the keyboard on a real desktop (keys typed through XTest): Shift+F10
// and the Menu key open the menu of the control with the focus, at its top-left corner, as a right
// click opens it under the mouse; a control without a menu of its own opens its parent's. The X
// server shows the menu there (its pixels on the screen are the ones it painted); Enter on its
// first item runs that item, and F10 alone still opens the menu bar, not the context menu.
#include <string>
#include <vector>

#include "FormsOnXvfb.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/Menus.h"
#include "platform/forms/Panel.h"
#include "platform/forms/StdCtrls.h"
#include "support/MenuByKey.h"
#include "support/XInput.h"

namespace {

class ContextMenuKeysOnDesktop : public FormsOnXvfbTest, public testing::WithParamInterface<bool> {
 protected:
  bool UnderWindowManager() const override { return GetParam(); }
};

TEST_P(ContextMenuKeysOnDesktop, ShiftF10AndTheMenuKeyOpenTheFocusedControlsMenuAtIt) {
  auto* form = new TForm(Application);
  form->SetCaption("Menus");
  form->SetBounds(100, 100, 420, 260);
  auto* bar = new TMainMenu(form);
  auto* file = new TMenuItem(bar);
  file->SetCaption("&File");
  bar->Items()->Add(file);
  auto* quit = new TMenuItem(bar);
  quit->SetCaption("&Quit");
  file->Add(quit);
  form->SetMenu(bar);
  std::vector<std::string> clicked;
  auto* panel = new TPanel(form);
  panel->SetBounds(10, 10, 390, 190);
  panel->SetParent(form);
  panel->SetPopupMenu(TwoItemMenu(form, "Panel", clicked));
  auto* list = new TListBox(form);
  list->SetBounds(20, 20, 150, 80);
  list->SetParent(panel);
  list->Items()->Add("wheat");
  list->SetPopupMenu(TwoItemMenu(form, "List", clicked));
  auto* edit = new TEdit(form);
  edit->SetBounds(200, 30, 150, 24);
  edit->SetParent(panel);
  edit->SetPopupMenu(TwoItemMenu(form, "Edit", clicked));
  auto* button = new TButton(form);  // no menu of its own: the panel's
  button->SetBounds(200, 120, 100, 25);
  button->SetParent(panel);
  ASSERT_NO_FATAL_FAILURE(ShowOnDesktop(form));

  struct TCase {
    TWinControl* Focus;
    const char* Key;
    const char* Item;
  };
  const TCase cases[] = {
      {list, "shift+F10", "List"}, {list, "Menu", "List"},    {edit, "shift+F10", "Edit"},
      {edit, "Menu", "Edit"},      {button, "Menu", "Panel"}, {button, "shift+F10", "Panel"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Key) + " for " + c.Item);
    c.Focus->SetFocus();
    ASSERT_TRUE(PumpApplicationUntil([&] { return c.Focus->Focused(); }));
    clicked.clear();
    const POINT at = OpenMenuByKey(Display(), c.Key, "Down Return");
    ASSERT_NE(at.x, -1) << "no menu showed on the screen";
    EXPECT_TRUE(PumpApplicationUntil([&] { return !clicked.empty(); }));
    const TPoint corner = c.Focus->ClientToScreen(TPoint{0, 0});
    EXPECT_EQ(at.x, corner.x);
    EXPECT_EQ(at.y, corner.y);
    EXPECT_EQ(clicked, std::vector<std::string>{c.Item});
    EXPECT_FALSE(bar->Tracking());
  }

  // F10 alone is the menu bar's.
  list->SetFocus();
  PumpApplication(100);
  bool tracked = false, popped = false;
  Application->OnIdle = [&](TObject*, bool& Done) {
    Done = false;
    WaitAMoment();
    for (Integer i = 0; i < form->ComponentCount(); ++i)
      if (auto* menu = dynamic_cast<TPopupMenu*>(form->Components(i)); menu != nullptr && menu->PopupWindow() != nullptr)
        popped = true;
    if (bar->Tracking() && !tracked) {
      tracked = true;
      XDoTool("key Escape");
    }
  };
  ASSERT_TRUE(XDoTool("key F10"));
  EXPECT_TRUE(PumpApplicationUntil([&] { return tracked && !bar->Tracking(); }, 10000));
  Application->OnIdle = nullptr;
  EXPECT_TRUE(tracked);
  EXPECT_FALSE(popped);
}

INSTANTIATE_TEST_SUITE_P(Desktops, ContextMenuKeysOnDesktop, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& AInfo) {
                           return AInfo.param ? "UnderAWindowManager" : "Bare";
                         });

}  // namespace
