// The context menu of a library editor opened from the keyboard on a real desktop (XTest): the
// editor's inner edit holds the keyboard, yet Shift+F10 and the Menu key open the editor's own
// popup menu at the editor's top-left corner, as the X server shows it, and Down with Enter runs
// its first item.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../EditorsXvfbFixture.h"
#include "controls/editors/mask/MaskEdit.h"
#include "controls/editors/text/TextEdit.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Menus.h"
#include "support/MenuByKey.h"

namespace {

using EditorContextMenuKeysXvfb = EditorsXvfbTest;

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
  text->SetPopupMenu(TwoItemMenu(form.get(), "Text", clicked));
  auto* mask = new TuiMaskEdit(form.get());
  mask->SetParent(form.get());
  mask->SetBounds(60, 90, 200, 21);
  mask->SetPopupMenu(TwoItemMenu(form.get(), "Mask", clicked));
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
    ASSERT_TRUE(PumpApplicationUntil([&] { return c.Editor->ContainsControl(form->GetActiveControl()); }))
        << "the editor holds the keyboard";
    clicked.clear();
    const POINT at = OpenMenuByKey(FServer->Display(), c.Key, "Down Return", [&] {
      if (const char* dir = std::getenv("VLET_RENDER_DIR"))
        XScreenToFile(FServer->Display(), std::string(dir) + "/editor-menu-" + c.Item + ".png");
    });
    ASSERT_NE(at.x, -1) << "no menu showed on the screen";
    EXPECT_TRUE(PumpApplicationUntil([&] { return !clicked.empty(); }));
    const TPoint corner = c.Editor->ClientToScreen(TPoint{0, 0});
    EXPECT_EQ(at.x, corner.x);
    EXPECT_EQ(at.y, corner.y);
    EXPECT_EQ(clicked, std::vector<std::string>{c.Item});
  }
}

}  // namespace
