/*
 * Puts a check box on a live form so that tests can drive it with real window messages. SetUp
 * builds the controls, hooks the counters up through Watch and drains the message queue, so the
 * windows are up before a test acts. A test then sends input through the host, processes messages
 * and reads the counters. TearDown undoes this in reverse: handlers first, then the form, then the
 * base.
 */
#pragma once
// A check box editor "&Mark" on a shown form between two edits, with the check box unit started
// after the editor base, counting its clicks and change events.
#include <memory>

#include "EditorsFixture.h"
#include "controls/editors/checkbox/CheckBox.h"
#include "controls/editors/checkbox/CheckBoxUnit.h"
#include "platform/forms/Edit.h"

class CheckBoxControlTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    FUnits->Add(uiCheckBoxUnit);
    FUnits->Initialize();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(20, 20, 320, 200);
    Before = new TEdit(Form.get());
    Before->SetParent(Form.get());
    Before->SetBounds(10, 100, 80, 20);
    Box = new TuiCheckBox(Form.get());
    Box->SetParent(Form.get());
    Box->SetLeft(10);
    Box->SetTop(10);
    Box->SetCaption("&Mark");
    After = new TEdit(Form.get());
    After->SetParent(Form.get());
    After->SetBounds(10, 130, 80, 20);
    Before->SetTabOrder(0);
    Box->SetTabOrder(1);
    After->SetTabOrder(2);
    Watch(Box);
    Form->Show();
    Host().ProcessMessages();
  }
  void TearDown() override {
    // Box is still null if SetUp stopped before creating it. The handlers capture this fixture, so
    // they are dropped before the form goes.
    if (Box != nullptr) {
      Box->OnClick = nullptr;
      Box->Properties()->OnChange = nullptr;
      Box->Properties()->OnEditValueChanged = nullptr;
    }
    Form.reset();
    EditorsTest::TearDown();
  }
  void Watch(TuiCustomCheckBox* ABox) {
    ABox->OnClick = [this](TObject*) { ++Clicks; };
    ABox->Properties()->OnChange = [this](TObject*) { ++Changes; };
    ABox->Properties()->OnEditValueChanged = [this](TObject*) { ++ValueChanges; };
  }
  void ResetCounts() { Clicks = Changes = ValueChanges = 0; }
  void Focus(TWinControl* C) {
    C->SetFocus();
    Host().ProcessMessages();
  }
  Variant ValueOf(TuiCustomEdit* E) {
    Variant v;
    E->GetEditValue(v);
    return v;
  }
  // The screen point at the middle of the box.
  POINT BoxCentre(TuiCustomCheckBox* ABox) {
    // Halving the sums gives the middle: edges 4 and 17 give 10.
    const TRect& b = ABox->CheckViewInfo()->BoxBounds;
    return ScreenOf(ABox, (b.left + b.right) / 2, (b.top + b.bottom) / 2);
  }

  std::unique_ptr<TForm> Form;
  TuiCheckBox* Box = nullptr;
  TEdit* Before = nullptr;
  TEdit* After = nullptr;
  int Clicks = 0, Changes = 0, ValueChanges = 0;
};
