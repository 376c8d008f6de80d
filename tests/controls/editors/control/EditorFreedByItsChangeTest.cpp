// A library editor freed by its own event as the user works it: by OnChange a character typed into
// a mask edit and a combo box, a letter choosing an item of a combo box of a fixed list, Delete in a
// mask edit, a combo box's next item taken from its list by F4, Down and Enter, a check box toggled
// by Space and by a click; a text editor by its OnDblClick, by its OnMouseDown and by its OnEnter as
// a click brings the focus. The handler runs once and nothing of the editor runs after it (the
// instrumented build reports a read of freed memory); the form goes on: a click and keys reach the
// edit beside it.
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
  using TFired = std::function<void()>;
  struct TCase {
    const char* Name;
    std::function<TuiCustomEdit*(TForm*)> Make;
    std::function<void(TuiCustomEdit*)> Change;  // as the user does it, the editor focused
    // The event that frees the editor: OnChange when not set.
    std::function<void(TuiCustomEdit*, const TFired&)> Event;
    bool StartsInTheEditBeside = false;
  };
  const auto textEdit = [](TForm* AForm) -> TuiCustomEdit* {
    auto* e = new TuiTextEdit(AForm);
    e->SetText("durum wheat");
    return e;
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
      {"a combo box of a fixed list, a letter that chooses",
       [combo](TForm* AForm) {
         TuiComboBox* c = combo(AForm);
         c->GetProperties()->SetDropDownListStyle(lsFixedList);
         return c;
       },
       [](TuiCustomEdit*) { Press('S'); }},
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
      {"a text editor, a double click", textEdit,
       [](TuiCustomEdit* AEditor) {
         ClickAt(AEditor, 30, AEditor->GetHeight() / 2);
         ClickAt(AEditor, 30, AEditor->GetHeight() / 2);
       },
       [](TuiCustomEdit* AEditor, const TFired& AFired) { AEditor->OnDblClick = [AFired](TObject*) { AFired(); }; }},
      {"a text editor, a press", textEdit, [](TuiCustomEdit* AEditor) { ClickAt(AEditor, 30, AEditor->GetHeight() / 2); },
       [](TuiCustomEdit* AEditor, const TFired& AFired) {
         AEditor->OnMouseDown = [AFired](TObject*, TMouseButton, TShiftState, int, int) { AFired(); };
       }},
      {"a text editor, entered by a click", textEdit,
       [](TuiCustomEdit* AEditor) { ClickAt(AEditor, 30, AEditor->GetHeight() / 2); },
       [](TuiCustomEdit* AEditor, const TFired& AFired) { AEditor->OnEnter = [AFired](TObject*) { AFired(); }; },
       true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TuiCustomEdit* editor = c.Make(Form.get());
    editor->SetParent(Form.get());
    editor->SetBounds(10, 10, 150, 21);
    int changes = 0;
    bool armed = false, pending = true;
    const TFired fired = [&changes, &armed, &pending, editor] {
      if (!armed) return;  // a mask edit entered shows its blanks
      ++changes;
      if (std::exchange(pending, false)) delete editor;
    };
    if (c.Event) c.Event(editor, fired);
    else editor->Properties()->OnChange = [fired](TObject*) { fired(); };
    TWinControl* start = c.StartsInTheEditBeside ? static_cast<TWinControl*>(Rest) : editor;
    start->SetFocus();
    Host().ProcessMessages();
    ASSERT_TRUE(start->Focused());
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
