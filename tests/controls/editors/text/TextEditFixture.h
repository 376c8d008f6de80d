#pragma once
// A text editor on a shown form with a platform edit before it, typed into through the host's
// input as a user would.
#include <memory>

#include "EditorsFixture.h"
#include "controls/editors/text/TextEdit.h"
#include "platform/forms/Edit.h"

class TextEditTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(20, 20, 320, 200);
    Before = new TEdit(Form.get());
    Before->SetParent(Form.get());
    Before->SetBounds(10, 130, 80, 20);
    Edit = new TuiTextEdit(Form.get());
    Edit->SetParent(Form.get());
    Edit->SetLeft(10);
    Edit->SetTop(10);
    Before->SetTabOrder(0);
    Edit->SetTabOrder(1);
    Form->Show();
    Host().ProcessMessages();
  }
  void TearDown() override {
    Edit->GetProperties()->OnChange = nullptr;
    Edit->GetProperties()->OnNewLookupDisplayText = nullptr;
    Edit->OnClick = nullptr;
    Application->OnException = [](TObject*, Exception&) {};
    Form.reset();
    Application->OnException = nullptr;
    EditorsTest::TearDown();
  }
  void Focus(TWinControl* C) {
    C->SetFocus();
    Host().ProcessMessages();
  }
  void FocusEdit() { Focus(Edit); }
  void Type(const AnsiString& S) {
    Host().TypeText(S);
    Host().ProcessMessages();
  }
  void Press(int VK) {
    Host().PressKey(VK);
    Host().ProcessMessages();
  }
  TCustomEdit* Inner() { return static_cast<TCustomEdit*>(Edit->InnerTextEdit()->Control()); }
  TuiTextEditProperties* Props() { return Edit->GetProperties(); }
  // The selected part of the inner edit's text.
  AnsiString Selected() { return Inner()->SelText(); }

  std::unique_ptr<TForm> Form;
  TEdit* Before = nullptr;
  TuiTextEdit* Edit = nullptr;
};
