// Accelerators on a real desktop, typed on the X server's keyboard with the Latin and the Russian
// layout: Alt with a caption's letter toggles its check box once (the library's and the platform's,
// Latin and Cyrillic letters), and Alt with a letter never types it into the focused editor.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../EditorsXvfbFixture.h"
#include "controls/editors/checkbox/CheckBox.h"
#include "controls/editors/checkbox/CheckBoxUnit.h"
#include "controls/editors/text/TextEdit.h"
#include "platform/forms/CheckBox.h"
#include "support/XInput.h"

namespace {

using CheckBoxAcceleratorXvfb = EditorsXvfbTest;

TEST_F(CheckBoxAcceleratorXvfb, AltWithACaptionsLetterTogglesItsBoxOnceOnEitherLayout) {
  RequireTools({"setxkbmap"});
  FDesktop.StartUnit(uiCheckBoxUnit);
  auto form = std::make_unique<TForm>(nullptr);
  form->SetCaption("Accelerators");
  form->SetBounds(100, 100, 360, 220);
  auto* text = new TuiTextEdit(form.get());
  text->SetParent(form.get());
  text->SetBounds(20, 20, 200, 21);
  auto* grid = new TuiCheckBox(form.get());
  grid->SetParent(form.get());
  grid->SetBounds(20, 60, 200, 21);
  grid->SetCaption("Show &grid");
  // "&Учитывать", three states.
  auto* count = new TuiCheckBox(form.get());
  count->SetParent(form.get());
  count->SetBounds(20, 100, 200, 21);
  count->SetCaption("&\xD3\xF7\xE8\xF2\xFB\xE2\xE0\xF2\xFC");
  count->GetProperties()->SetAllowGrayed(true);
  // "&Флажок"
  auto* plain = new TCheckBox(form.get());
  plain->SetParent(form.get());
  plain->SetBounds(20, 140, 200, 21);
  plain->SetCaption("&\xD4\xEB\xE0\xE6\xEE\xEA");
  grid->SetState(TuiCheckBoxState::cbsUnchecked);
  count->SetState(TuiCheckBoxState::cbsUnchecked);
  int gridClicks = 0, countClicks = 0, plainClicks = 0;
  grid->OnClick = [&](TObject*) { ++gridClicks; };
  count->OnClick = [&](TObject*) { ++countClicks; };
  plain->OnClick = [&](TObject*) { ++plainClicks; };
  ASSERT_NO_FATAL_FAILURE(ShowOnDesktop(form.get()));
  auto typeInText = [&](const char* AKeys) {
    text->SetFocus();
    EXPECT_TRUE(PumpApplicationUntil(QueueIdle));
    EXPECT_TRUE(Keys(AKeys));
  };

  // A letter no caption carries: nothing toggles, and nothing is typed.
  typeInText("alt+x");
  EXPECT_TRUE(text->Focused());
  EXPECT_EQ(text->GetText(), "");
  typeInText("alt+g");
  EXPECT_TRUE(grid->Focused());
  EXPECT_EQ(grid->GetState(), TuiCheckBoxState::cbsChecked);
  EXPECT_EQ(gridClicks, 1);
  EXPECT_EQ(text->GetText(), "");

  // The X server tells the program of the new keymap before any key typed after it.
  ASSERT_TRUE(SetXkbMap("-display " + FServer->Display() + " ru"));
  EXPECT_TRUE(PumpApplicationUntil(QueueIdle));
  typeInText("alt+Cyrillic_u");
  EXPECT_TRUE(count->Focused());
  EXPECT_EQ(count->GetState(), TuiCheckBoxState::cbsGrayed) << "one step from unchecked";
  EXPECT_EQ(countClicks, 1);
  typeInText("alt+Cyrillic_ef");
  EXPECT_TRUE(plain->Focused());
  EXPECT_TRUE(plain->GetChecked());
  EXPECT_EQ(plainClicks, 1);
  EXPECT_EQ(text->GetText(), "");
  // Without Alt the layout's letter is typed.
  typeInText("Cyrillic_u");
  EXPECT_EQ(text->GetText(), "\xF3");
  EXPECT_EQ(count->GetState(), TuiCheckBoxState::cbsGrayed);
  EXPECT_EQ(gridClicks + countClicks + plainClicks, 3);
}

}  // namespace
