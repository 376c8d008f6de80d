// The right Alt key on a real desktop with an edit focused and a check box "&Quartz" beside it: where
// the layout makes right Alt plain Alt (US), right Alt+Q ticks the box as left Alt+Q does; where it
// makes it AltGr (German), the same keys type "@" into the edit and leave the box alone.
#include <string>

#include "FormsOnXvfb.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/StdCtrls.h"
#include "support/XInput.h"

namespace {

using RightAltOnDesktop = FormsOnXvfbTest;

TEST_F(RightAltOnDesktop, RightAltIsAnAcceleratorKeyOnlyWhereTheLayoutMakesItAlt) {
  RequireTools({"setxkbmap"});
  auto* form = new TForm(Application);
  form->SetCaption("Keys");
  form->SetBounds(100, 100, 360, 100);
  auto* edit = new TEdit(form);
  edit->SetBounds(10, 10, 180, 24);
  edit->SetParent(form);
  auto* quartz = new TCheckBox(form);
  quartz->SetCaption("&Quartz");
  quartz->SetBounds(210, 10, 100, 25);
  quartz->SetParent(form);
  ASSERT_NO_FATAL_FAILURE(ShowOnDesktop(form));
  struct TCase {
    const char* Layout;
    const char* Keys;  // X key codes: 108 the right Alt key, 64 the left one, 24 the Q key
    bool Ticked;
    const char* Typed;
  };
  const TCase cases[] = {
      {"us", "keydown 108 key 24 keyup 108", true, ""},
      {"us", "keydown 64 key 24 keyup 64", true, ""},
      {"de", "keydown 108 key 24 keyup 108", false, "@"},
      {"de", "keydown 64 key 24 keyup 64", true, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Layout) + ": " + c.Keys);
    ASSERT_TRUE(SetXkbMap(c.Layout));
    edit->SetText("");
    edit->SetFocus();
    quartz->SetChecked(false);
    // The X server tells the program of the new keymap before the keys typed after it.
    EXPECT_TRUE(PumpApplicationUntil(QueueIdle));
    ASSERT_TRUE(XDoTool(c.Keys));
    // Each case has an effect to wait for: the box ticked, or the character typed.
    EXPECT_TRUE(PumpApplicationUntil([&] { return quartz->GetChecked() == c.Ticked && edit->GetText() == c.Typed; }));
    EXPECT_EQ(quartz->GetChecked(), c.Ticked);
    EXPECT_EQ(edit->GetText(), c.Typed);
  }
}

}  // namespace
