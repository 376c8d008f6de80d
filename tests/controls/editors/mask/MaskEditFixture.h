#pragma once
// A mask editor on a shown form with an edit after it, and keys typed at it through the headless
// host's input as a user types them.
#include <memory>
#include <string>

#include "EditorsFixture.h"
#include "controls/editors/EditorResources.h"
#include "controls/editors/formats/FormatController.h"
#include "controls/editors/mask/MaskEdit.h"
#include "controls/editors/mask/MaskRegExprMode.h"
#include "mask/MaskScripts.h"
#include "platform/forms/Edit.h"
#include "platform/ui/VirtualKeys.h"

class MaskEditTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    EnsureEditorsResources();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(20, 20, 320, 200);
    Edit = new TuiMaskEdit(Form.get());
    Edit->SetParent(Form.get());
    Edit->SetBounds(10, 10, 240, 21);
    After = new TEdit(Form.get());
    After->SetParent(Form.get());
    After->SetBounds(10, 100, 80, 20);
    // The form's first control takes the focus when it shows: the editor is entered by the tests.
    After->SetTabOrder(0);
    Edit->SetTabOrder(1);
    Form->Show();
    Host().ProcessMessages();
    // An error in a key's handling would otherwise wait in a message box.
    Application->OnException = [](TObject*, Exception& E) { ADD_FAILURE() << E.Message(); };
  }
  void TearDown() override {
    // A value a test left rejected would report itself as the focus goes with the form.
    Application->OnException = [](TObject*, Exception&) {};
    Form.reset();
    Application->OnException = nullptr;
    DoneFormatsUnit();
    EditorsTest::TearDown();
  }

  TuiMaskEditProperties* Props() { return Edit->GetProperties(); }
  void Focus(TWinControl* C) {
    C->SetFocus();
    Host().ProcessMessages();
  }
  AnsiString Shown() { return VarToStr(Edit->InnerTextEdit()->GetEditValue()); }
  Integer Caret() { return Edit->CaretCharIndex(); }
  TuiMaskEditRegExprMode* RegExprMode() { return dynamic_cast<TuiMaskEditRegExprMode*>(Edit->MaskMode()); }

  // Presses AKey with the modifiers held.
  void Press(int AKey, bool AShift = false, bool ACtrl = false) {
    if (AShift) Host().KeyDown(VK_SHIFT);
    if (ACtrl) Host().KeyDown(VK_CONTROL);
    Host().PressKey(AKey);
    if (ACtrl) Host().KeyUp(VK_CONTROL);
    if (AShift) Host().KeyUp(VK_SHIFT);
    Host().ProcessMessages();
  }
  // A left click on the inner edit at the left edge of the character at APosition.
  void ClickAt(Integer APosition) {
    TWinControl* inner = Edit->InnerTextEdit()->HostedControl();
    const auto at = static_cast<DWORD>(SendMessage(inner->Handle(), EM_POSFROMCHAR, static_cast<WPARAM>(APosition), 0));
    Integer x = static_cast<Integer>(at & 0xFFFF);
    if (at == 0xFFFFFFFF) {
      // Past the last character: just after it.
      x = inner->ClientWidth() - 2;
    }
    const POINT p = ScreenOf(inner, x + 1, inner->ClientHeight() / 2);
    Host().Click(p.x, p.y);
    Host().ProcessMessages();
  }

  // Types a key script (MaskScripts.h) at the focused control.
  void Type(const AnsiString& AScript) {
    for (const TMaskScriptStep& step : ParseMaskScript(AScript)) {
      if (step.Char != 0) {
        Host().TypeText(AnsiString(1, step.Char));
        Host().ProcessMessages();
      } else if (step.Click >= 0) {
        ClickAt(step.Click);
      } else {
        Press(step.Key, step.Shift, step.Ctrl);
      }
    }
  }

  std::unique_ptr<TForm> Form;
  TuiMaskEdit* Edit = nullptr;
  TEdit* After = nullptr;
};
