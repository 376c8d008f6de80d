// The context menu of a library editor opened from the keyboard on a real desktop (XTest): the
// editor's inner edit holds the keyboard, yet Shift+F10 and the Menu key open the editor's own
// popup menu at the editor's top-left corner, as the X server shows it, and Down with Enter runs
// its first item.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../EditorsXvfbFixture.h"
#include "controls/editors/mask/MaskEdit.h"
#include "controls/editors/text/TextEdit.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Menus.h"
#include "support/WindowOnScreen.h"

namespace {

using EditorContextMenuKeysXvfb = EditorsXvfbTest;

TPopupMenu* ItemsMenu(TForm* AForm, const char* AItem, std::vector<std::string>& AClicked) {
  auto* menu = new TPopupMenu(AForm);
  for (const char* caption : {AItem, "Other"}) {
    auto* item = new TMenuItem(menu);
    item->SetCaption(caption);
    item->OnClick = [&AClicked, caption](TObject*) { AClicked.emplace_back(caption); };
    menu->Items()->Add(item);
  }
  return menu;
}

TEST_F(EditorContextMenuKeysXvfb, ShiftF10AndTheMenuKeyOpenTheEditorsMenuAtIt) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetCaption("Editor menus");
  form->SetBounds(100, 100, 320, 200);
  std::vector<std::string> clicked;
  auto* first = new TEdit(form.get());
  first->SetParent(form.get());
  first->SetBounds(20, 10, 200, 21);
  auto* text = new TuiTextEdit(form.get());
  text->SetParent(form.get());
  text->SetBounds(40, 50, 200, 21);
  text->SetPopupMenu(ItemsMenu(form.get(), "Text", clicked));
  auto* mask = new TuiMaskEdit(form.get());
  mask->SetParent(form.get());
  mask->SetBounds(60, 90, 200, 21);
  mask->SetPopupMenu(ItemsMenu(form.get(), "Mask", clicked));
  ASSERT_NO_FATAL_FAILURE(ShowOnDesktop(form.get()));

  struct TCase {
    TWinControl* Editor;
    const char* Key;
    const char* Item;
  };
  const TCase cases[] = {
      {text, "shift+F10", "Text"},
      {text, "Menu", "Text"},
      {mask, "Menu", "Mask"},
      {mask, "shift+F10", "Mask"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Key) + " in the " + c.Item + " editor");
    c.Editor->SetFocus();
    PumpApplication(100);
    ASSERT_TRUE(c.Editor->ContainsControl(form->GetActiveControl())) << "the editor holds the keyboard";
    clicked.clear();
    TPopupMenu* shown = nullptr;
    RECT at{};
    bool gaveUp = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    Application->OnIdle = [&](TObject*, bool& Done) {
      Done = false;
      WaitAMoment();
      if (shown != nullptr || gaveUp) return;
      if (std::chrono::steady_clock::now() > end) {
        gaveUp = true;
        XDoTool("key Escape");  // a menu that never showed where it should is closed
        return;
      }
      for (Integer i = 0; i < form->ComponentCount(); ++i) {
        auto* menu = dynamic_cast<TPopupMenu*>(form->Components(i));
        if (menu == nullptr || menu->PopupWindow() == nullptr || !IsWindowVisible(menu->PopupWindow()->Handle())) continue;
        if (!WindowShownOnScreen(FServer->Display(), menu->PopupWindow()->Handle())) return;  // not there yet
        shown = menu;
        GetWindowRect(menu->PopupWindow()->Handle(), &at);
        if (const char* dir = std::getenv("VLET_RENDER_DIR"))
          XScreenToFile(FServer->Display(), std::string(dir) + "/editor-menu-" + c.Item + ".png");
        XDoTool("key Down Return");
      }
    };
    ASSERT_TRUE(XDoTool("key " + std::string(c.Key)));
    PumpApplicationUntil([&] { return !clicked.empty() || gaveUp; }, 12000);
    PumpApplication(200);
    Application->OnIdle = nullptr;
    ASSERT_NE(shown, nullptr) << "no menu showed on the screen";
    const TPoint corner = c.Editor->ClientToScreen(TPoint{0, 0});
    EXPECT_EQ(at.left, corner.x);
    EXPECT_EQ(at.top, corner.y);
    EXPECT_EQ(clicked, std::vector<std::string>{c.Item});
  }
}

}  // namespace
