// An editor that its form focuses as it shows (the first in tab order or the ActiveControl) takes
// what the user types in its inner edit, at the caret.
#include <gtest/gtest.h>

#include <memory>

#include "mask/MaskEditFixture.h"

namespace {

// The mask fixture's set-up and tear-down, with a form of the test's own in place of its form.
class EditorFirstOnFormTest : public MaskEditTest {
 protected:
  // A form with a platform edit and an editor; the form focuses the editor as it shows, either as
  // its first control in tab order or as its ActiveControl with the platform edit first.
  template <class T>
  T* MakeForm(bool AsActiveControl) {
    Edit = nullptr;
    After = nullptr;
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(20, 20, 320, 200);
    auto* other = new TEdit(Form.get());
    other->SetParent(Form.get());
    other->SetBounds(10, 100, 80, 20);
    auto* edit = new T(Form.get());
    edit->SetParent(Form.get());
    edit->SetBounds(10, 10, 240, 21);
    if (AsActiveControl) Form->SetActiveControl(edit);
    else edit->SetTabOrder(0);
    return edit;
  }
  void Show() {
    Form->Show();
    Host().ProcessMessages();
  }
  static AnsiString Shown(TuiCustomTextEdit* AEdit) { return VarToStr(AEdit->InnerTextEdit()->GetEditValue()); }
};

TEST_F(EditorFirstOnFormTest, ATextEditorTakesTheTypingAtItsCaret) {
  for (const bool asActiveControl : {false, true}) {
    SCOPED_TRACE(asActiveControl ? "ActiveControl" : "first in tab order");
    auto* edit = MakeForm<TuiTextEdit>(asActiveControl);
    Show();
    EXPECT_EQ(GetFocus(), edit->InnerTextEdit()->HostedControl()->Handle());
    EXPECT_TRUE(edit->Focused());
    Type("abc");
    EXPECT_EQ(edit->CaretCharIndex(), 3);
    Press(VK_LEFT);
    EXPECT_EQ(edit->CaretCharIndex(), 2);
    Type("X");
    EXPECT_EQ(Shown(edit), "abXc");
    EXPECT_EQ(edit->CaretCharIndex(), 3);
    if (!asActiveControl) SaveFormPicture(Form.get(), "text-editor-first-on-form");
  }
}

TEST_F(EditorFirstOnFormTest, AMaskEditorTypesAtItsCaret) {
  for (const bool asActiveControl : {false, true}) {
    SCOPED_TRACE(asActiveControl ? "ActiveControl" : "first in tab order");
    auto* edit = MakeForm<TuiMaskEdit>(asActiveControl);
    edit->GetProperties()->SetMaskKind(emkRegExpr);
    edit->GetProperties()->SetEditMask("\\d+");
    Show();
    EXPECT_EQ(GetFocus(), edit->InnerTextEdit()->HostedControl()->Handle());
    Type("12");
    Press(VK_LEFT);
    EXPECT_EQ(edit->CaretCharIndex(), 1);
    Type("3");
    EXPECT_EQ(Shown(edit), "132");
    EXPECT_EQ(edit->SelStart(), 2);
  }
}

}  // namespace
