// A rejected value on a real desktop: the SDL2 host on a private Xvfb server without a window
// manager, keys and clicks through XTest. Leaving a mask editor with an incomplete value shows the
// application's own message box once; a key closes it; the keyboard (the window layer's focus and
// the X server's) is back in the editor, the control the user was heading for saw no entry or exit,
// and the user corrects the value and leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "../EditorsXvfbFixture.h"
#include "controls/editors/mask/MaskEdit.h"
#include "platform/forms/Edit.h"
#include "support/XInput.h"

namespace {

struct TRejectCase {
  const char* Name;
  TuiEditMaskKind Kind;
  const char* Mask;
  const char* Typed;       // leaves the value incomplete
  bool LeaveByClick;       // else by Tab
  const char* CloseKey;    // the key that closes the box
  const char* Correction;  // xdotool keys after the box
  const char* Corrected;   // the editor's text once corrected
};

using EditValidationXvfb = EditorsXvfbTest;

TEST_F(EditValidationXvfb, ARejectedValueShowsOneBoxAndTheUserCorrectsIt) {
  const TRejectCase cases[] = {
      {"date mask, Tab, Enter", emkStandard, "!00/00/0000;1;_", "141", false, "Return", "1 4 1 2 2 0 2 4",
       "14/12/2024"},
      {"phone expression, click, Esc", emkRegExprEx, "'+7 ('\\d\\d\\d') '\\d\\d\\d'-'\\d\\d'-'\\d\\d", "916123", true,
       "Escape", "End 4 5 6 7", "+7 (916) 123-45-67"},
  };
  Application->SetTitle("Box");
  for (const TRejectCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The counters outlive the form: closing it moves the focus, which runs the exit handlers.
    int afterEntries = 0, afterExits = 0;
    auto form = std::make_unique<TForm>(nullptr);
    form->SetCaption("Validation");
    form->SetBounds(100, 100, 360, 200);
    auto* edit = new TuiMaskEdit(form.get());
    edit->SetParent(form.get());
    edit->SetBounds(20, 20, 200, 21);
    edit->GetProperties()->SetMaskKind(c.Kind);
    edit->GetProperties()->SetEditMask(c.Mask);
    auto* after = new TEdit(form.get());
    after->SetParent(form.get());
    after->SetBounds(20, 100, 160, 21);
    after->OnEnter = [&](TObject*) { ++afterEntries; };
    after->OnExit = [&](TObject*) { ++afterExits; };
    // Each box is closed by a key typed on the X server's keyboard; should boxes keep coming, the
    // third one lets the value pass so that the test ends.
    int boxes = 0;
    bool letPass = false;
    AnsiString boxText;
    edit->GetProperties()->OnValidate = [&](TObject*, Variant&, AnsiString&, bool& AError) {
      if (letPass) AError = false;
    };
    Screen->OnActiveFormChange = [&](TObject*) {
      auto* box = dynamic_cast<TMessageForm*>(Screen->ActiveForm());
      if (box == nullptr) return;
      boxText = box->Message();
      letPass = ++boxes >= 3;
      EXPECT_TRUE(PumpApplicationUntil([] { return XFocusName() == "Box"; }));
      EXPECT_EQ(XFocusName(), "Box") << "the box has the keyboard";
      XDoTool(std::string("key ") + c.CloseKey);
    };
    // The handlers go before what they use, also when an assertion ends the case early.
    struct TUnhook {
      TuiMaskEdit* Edit;
      ~TUnhook() {
        Screen->OnActiveFormChange = nullptr;
        Edit->GetProperties()->OnValidate = nullptr;
      }
    } unhook{edit};
    ASSERT_NO_FATAL_FAILURE(ShowOnDesktop(form.get()));
    edit->SetFocus();
    EXPECT_TRUE(PumpApplicationUntil([&] { return edit->Focused(); }));
    ASSERT_TRUE(edit->Focused());
    {
      const TKeyReleases releases;
      ASSERT_TRUE(XDoTool(std::string("type --delay 20 ") + c.Typed));
      EXPECT_TRUE(PumpApplicationUntil([&] { return releases.Count() >= static_cast<int>(std::strlen(c.Typed)); }));
    }

    // Leaving with the incomplete value.
    afterEntries = afterExits = 0;
    if (c.LeaveByClick) ASSERT_TRUE(ClickOn(after));
    else ASSERT_TRUE(XDoTool("key Tab"));
    EXPECT_TRUE(PumpApplicationUntil([&] { return boxes > 0; }));
    PumpApplication(800);  // time for a second box to come
    // The box gone, the X server gives the keyboard back to the form a moment later.
    EXPECT_TRUE(PumpApplicationUntil([] { return XFocusName() == "Validation"; }));
    EXPECT_EQ(boxes, 1);
    // "Редактируемое значение неправильное." in code page 1251, as python3's codec writes it.
    EXPECT_EQ(boxText, "\xD0\xE5\xE4\xE0\xEA\xF2\xE8\xF0\xF3\xE5\xEC\xEE\xE5 \xE7\xED\xE0\xF7\xE5\xED\xE8\xE5 "
                       "\xED\xE5\xEF\xF0\xE0\xE2\xE8\xEB\xFC\xED\xEE\xE5.");
    // The keyboard is back in the editor, in the window layer and on the X server.
    EXPECT_EQ(GetFocus(), edit->InnerControl()->Handle());
    EXPECT_TRUE(edit->Focused());
    EXPECT_TRUE(form->GetActiveControl() == edit || form->GetActiveControl() == edit->InnerControl());
    EXPECT_EQ(XFocusName(), "Validation");
    EXPECT_EQ(afterEntries, 0);
    EXPECT_EQ(afterExits, 0);

    // The user corrects the value and leaves.
    ASSERT_TRUE(Keys(c.Correction));
    // A loaded machine may still be handing on the last keys.
    EXPECT_TRUE(PumpApplicationUntil([&] { return edit->GetText() == c.Corrected; }));
    EXPECT_EQ(edit->GetText(), c.Corrected);
    if (c.LeaveByClick) ASSERT_TRUE(ClickOn(after));
    else ASSERT_TRUE(XDoTool("key Tab"));
    EXPECT_TRUE(PumpApplicationUntil([&] { return after->Focused(); }));
    EXPECT_TRUE(PumpApplicationUntil(QueueIdle));  // no box comes of the input: it is all taken in
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(afterEntries, 1);
    EXPECT_EQ(afterExits, 0);
    EXPECT_EQ(XFocusName(), "Validation");
  }
}

}  // namespace
