#pragma once
// An editor kind for the tests: Properties whose four answers the tests switch, and an editor that
// keeps its "typed" text in a string and records its buttons, all on a shown form with an edit
// before and after it in the tab order.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "EditorsFixture.h"
#include "controls/editors/EditErrors.h"
#include "controls/editors/control/CustomEdit.h"
#include "platform/forms/Edit.h"

class TSwitchEditProperties : public TuiCustomEditProperties {
  DECLARE_METACLASS(TSwitchEditProperties, TuiCustomEditProperties)
 public:
  using TuiCustomEditProperties::TuiCustomEditProperties;
  bool CanValidate() override { return true; }
  bool SupportsValueCompare() override { return Compare; }
  bool UsesInnerEditChange() override { return InnerChange; }
  bool CanRestoreValue() override { return Restore; }
  bool KeepsTabKey() override { return KeepTab; }
  bool Compare = true, InnerChange = false, Restore = true, KeepTab = false;
};

// A binding whose store step can fail, as a data source refusing a value does, and that takes the
// actions it is asked about when told to, as a source's own actions would.
class TFailingBinding : public TuiEditDataBinding {
  DECLARE_METACLASS(TFailingBinding, TuiEditDataBinding)
 public:
  using TuiEditDataBinding::TuiEditDataBinding;
  void PutValue(const Variant& V) override {
    ++Puts;
    if (Fail) throw EuiEditError("refused");
  }
  bool ExecuteAction(TBasicAction* AAction) override {
    Asked.push_back("execute");
    return TakesActions;
  }
  bool UpdateAction(TBasicAction* AAction) override {
    Asked.push_back("update");
    return TakesActions;
  }
  bool Fail = false;
  int Puts = 0;
  bool TakesActions = false;
  std::vector<std::string> Asked;
};

class TTestEdit : public TuiCustomEdit {
  DECLARE_METACLASS(TTestEdit, TuiCustomEdit)
 public:
  explicit TTestEdit(TComponent* AOwner) : TuiCustomEdit(AOwner, false, Classes()) {}
  TTestEdit(TComponent* AOwner, const TuiCustomEditClasses& AClasses) : TuiCustomEdit(AOwner, false, AClasses) {}
  static TuiCustomEditClasses Classes() {
    TuiCustomEditClasses c;
    c.Properties = TSwitchEditProperties::StaticClass();
    c.DataBinding = TFailingBinding::StaticClass();
    return c;
  }
  TSwitchEditProperties* Props() { return static_cast<TSwitchEditProperties*>(Properties()); }
  TFailingBinding* Binding() { return static_cast<TFailingBinding*>(DataBinding()); }

  void ReadInnerEditText(AnsiString& S) override { S = Text; }
  void PushValueToInnerEdit(const Variant& V) override { Text = VarToStr(V); }
  void RebuildDisplayValue() override { Text = VarToStr(EditValueForTest()); }
  void SelectWholeValue() override { Log.push_back("select"); }
  void ButtonDown(Integer I) override { Log.push_back("down " + std::to_string(I)); }
  void ButtonUp(Integer I) override { Log.push_back("up " + std::to_string(I)); }
  void ButtonClick(Integer I) override {
    Log.push_back("click " + std::to_string(I));
    TuiCustomEdit::ButtonClick(I);
  }
  // Typing: the text changes and the value follows it as the user's change.
  void Type(const AnsiString& S) {
    SetUserValueChange(true);
    ChangeEditValue(Variant(S));
    SetUserValueChange(false);
  }
  Variant EditValueForTest() {
    Variant v;
    GetEditValue(v);
    return v;
  }
  void KeyDownForTest(Word& Key, TShiftState Shift) { KeyDown(Key, Shift); }

  AnsiString Text;
  std::vector<std::string> Log;
};

class EditControlTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(20, 20, 320, 200);
    Before = new TEdit(Form.get());
    Before->SetParent(Form.get());
    Before->SetBounds(10, 100, 80, 20);
    Edit = new TTestEdit(Form.get());
    Edit->SetParent(Form.get());
    // The base editor measures no text, so auto height would leave it only its frame.
    Edit->SetAutoSize(false);
    Edit->SetBounds(10, 10, 160, 21);
    After = new TEdit(Form.get());
    After->SetParent(Form.get());
    After->SetBounds(10, 130, 80, 20);
    Before->SetTabOrder(0);
    Edit->SetTabOrder(1);
    After->SetTabOrder(2);
    Edit->Properties()->OnChange = [this](TObject*) { ++Changes; };
    Edit->Properties()->OnEditValueChanged = [this](TObject*) { ++ValueChanges; };
    Form->Show();
    Host().ProcessMessages();
  }
  void TearDown() override {
    // Handlers a test set may hold its locals, and the focus moving as the form goes still fires them.
    Edit->OnEnter = nullptr;
    Edit->Properties()->OnValidate = nullptr;
    Edit->Properties()->OnChange = nullptr;
    // A value a test left rejected would report itself as the focus goes with the form.
    Application->OnException = [](TObject*, Exception&) {};
    Form.reset();
    Application->OnException = nullptr;
    EditorsTest::TearDown();
  }
  void Focus(TWinControl* C) {
    C->SetFocus();
    Host().ProcessMessages();
  }
  // The screen point of a client point of the editor.
  POINT At(int X, int Y) { return ScreenOf(Edit, X, Y); }

  std::unique_ptr<TForm> Form;
  TTestEdit* Edit = nullptr;
  TEdit* Before = nullptr;
  TEdit* After = nullptr;
  int Changes = 0, ValueChanges = 0;
};
