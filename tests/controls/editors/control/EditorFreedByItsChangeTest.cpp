// A library editor freed by its own OnChange as the user changes it: a character typed into a mask
// edit and a combo box, Delete in a mask edit, a combo box's next item taken from its list by F4,
// Down and Enter, a check box toggled by Space and by a click. The handler runs once and nothing of
// the editor runs after it (the instrumented build reports a read of freed memory); the form goes
// on: a click and keys reach the edit beside it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "../EditorsFixture.h"
#include "controls/editors/checkbox/CheckBox.h"
#include "controls/editors/checkbox/CheckBoxUnit.h"
#include "controls/editors/combo/ComboBox.h"
#include "controls/editors/combo/ComboBoxUnit.h"
#include "controls/editors/mask/MaskEdit.h"
#include "controls/editors/mask/MaskEditUnit.h"
#include "controls/editors/text/TextEdit.h"
#include "controls/editors/text/TextEditUnit.h"
#include "platform/forms/Edit.h"

namespace {

class EditorFreedByItsChange : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    for (const TUnitStep& unit : {uiTextEditUnit, uiMaskEditUnit, uiComboBoxUnit, uiCheckBoxUnit}) FUnits->Add(unit);
    FUnits->Initialize();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(20, 20, 320, 200);
    Rest = new TEdit(Form.get());
    Rest->SetParent(Form.get());
    Rest->SetBounds(10, 120, 120, 21);
    Form->Show();
    Host().ProcessMessages();
  }
  void TearDown() override {
    Form.reset();
    EditorsTest::TearDown();
  }
  static void Press(int AKey) {
    Host().PressKey(AKey);
    Host().ProcessMessages();
  }
  static void ClickAt(TControl* AControl, int X, int Y) {
    const TPoint p = AControl->ClientToScreen(TPoint{X, Y});
    Host().Click(p.x, p.y);
    Host().ProcessMessages();
  }
  static void ClickMiddleOf(TControl* AControl) { ClickAt(AControl, AControl->GetWidth() / 2, AControl->GetHeight() / 2); }

  std::unique_ptr<TForm> Form;
  TEdit* Rest = nullptr;
};

TEST_F(EditorFreedByItsChange, TheFormGoesOnWithoutIt) {
  struct TCase {
    const char* Name;
    std::function<TuiCustomEdit*(TForm*)> Make;
    std::function<void(TuiCustomEdit*)> Change;  // as the user does it, the editor focused
  };
  const auto combo = [](TForm* AForm) {
    auto* c = new TuiComboBox(AForm);
    for (const char* item : {"Durum", "Spelt", "Emmer"}) c->GetProperties()->GetLookupItems()->Add(item);
    return c;
  };
  const TCase cases[] = {
      {"a mask edit, a digit typed",
       [](TForm* AForm) {
         auto* m = new TuiMaskEdit(AForm);
         m->GetProperties()->SetEditMask("000;1;_");
         return m;
       },
       [](TuiCustomEdit*) { Press('5'); }},
      {"a mask edit, Delete",
       [](TForm* AForm) {
         auto* m = new TuiMaskEdit(AForm);
         m->GetProperties()->SetEditMask("000;1;_");
         m->SetText("123");
         return m;
       },
       [](TuiCustomEdit*) { Press(VK_DELETE); }},
      {"a combo box, a letter typed", combo, [](TuiCustomEdit*) { Press('S'); }},
      {"a combo box, F4, Down and Enter", combo,
       [](TuiCustomEdit*) {
         Press(VK_F4);
         Press(VK_DOWN);
         Press(VK_RETURN);
       }},
      {"a check box, Space", [](TForm* AForm) { return new TuiCheckBox(AForm); },
       [](TuiCustomEdit*) { Press(VK_SPACE); }},
      {"a check box, a click", [](TForm* AForm) { return new TuiCheckBox(AForm); },
       [](TuiCustomEdit* AEditor) { ClickMiddleOf(AEditor); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TuiCustomEdit* editor = c.Make(Form.get());
    editor->SetParent(Form.get());
    editor->SetBounds(10, 10, 150, 21);
    int changes = 0;
    bool armed = false, pending = true;
    editor->Properties()->OnChange = [&changes, &armed, &pending, editor](TObject*) {
      if (!armed) return;  // a mask edit entered shows its blanks
      ++changes;
      if (std::exchange(pending, false)) delete editor;
    };
    editor->SetFocus();
    Host().ProcessMessages();
    ASSERT_TRUE(editor->Focused());
    armed = true;
    const int before = Form->ComponentCount();
    c.Change(editor);
    EXPECT_EQ(changes, 1);
    ASSERT_FALSE(pending) << "no change";
    EXPECT_EQ(Form->ComponentCount(), before - 1);
    Host().ProcessMessages();
    // The form goes on: the user clicks the edit left and types there (a click away from the one
    // before, which would make a double click).
    Rest->SetText("");
    ClickAt(Rest, (&c - cases) % 2 != 0 ? 20 : 80, Rest->GetHeight() / 2);
    EXPECT_TRUE(Rest->Focused());
    Press('O');
    Press('K');
    EXPECT_EQ(Rest->GetText(), "ok");
  }
}

}  // namespace
