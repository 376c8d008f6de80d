/*
 * Builds a form whose middle control in the tab order is a drop-down editor, and drives that
 * editor with host mouse and key input. The parts are chosen through metaclasses: the editor names
 * its properties class, the properties name the lookup data class, and that class supplies a list
 * which reads its texts back from the editor's own lookup items. SetUp has to run before the
 * helpers, which use Edit without a null test. The input helpers process messages before they
 * return, so a test sees the settled state.
 */
#pragma once
// A drop-down editor with a list of lookup texts on a shown form, between two plain edits in the
// tab order, with a work area injected; the popup's closings are recorded with their reasons.
#include <memory>
#include <string>
#include <vector>

#include "EditorsFixture.h"
#include "controls/editors/dropdown/DropDownEdit.h"
#include "controls/framework/base/ControlSupport.h"
#include "platform/forms/Edit.h"

// A list that shows its editor's lookup texts.
class TLookupListBox : public TuiCustomEditListBox {
 public:
  using TuiCustomEditListBox::TuiCustomEditListBox;
  void GetItemText(Integer AIndex, AnsiString& AText) override {
    // A list without an editor gives an empty text. Otherwise AIndex goes to Strings unchecked, so
    // it must be a valid index of the lookup items.
    AText = Editor ? Editor->LookupProperties()->GetLookupItems()->Strings(AIndex) : AnsiString();
  }
};

// The text editor's lookup data with the list a drop-down editor shows.
class TListLookupData : public TuiCustomTextEditLookupData {
  DECLARE_METACLASS(TListLookupData, TuiCustomTextEditLookupData)
 public:
  using TuiCustomTextEditLookupData::TuiCustomTextEditLookupData;
  TuiEditListBoxFactory ListClass() override {
    return [](TComponent* AOwner) { return new TLookupListBox(AOwner); };
  }
};

class TListDropDownProperties : public TuiCustomDropDownEditProperties {
  DECLARE_METACLASS(TListDropDownProperties, TuiCustomDropDownEditProperties)
 public:
  using TuiCustomDropDownEditProperties::TuiCustomDropDownEditProperties;
  TClass LookupDataClass() override { return TListLookupData::StaticClass(); }
  TuiTextEditingKind GetEditingStyle() override { return Kind; }
  // Both answers come from Kind: with tekFixedList a click on the text may open the popup, with
  // the default tekEdit it may not.
  bool DropDownOnTextClick() override { return Kind == tekFixedList; }
  TuiTextEditingKind Kind = tekEdit;
};

class TListDropDownEdit : public TuiCustomDropDownEdit {
  DECLARE_METACLASS(TListDropDownEdit, TuiCustomDropDownEdit)
 public:
  explicit TListDropDownEdit(TComponent* AOwner) : TuiCustomDropDownEdit(AOwner, false, Classes()) {}
  TListDropDownEdit(TComponent* AOwner, bool AInplace) : TuiCustomDropDownEdit(AOwner, AInplace, Classes()) {}
  static TuiCustomEditClasses Classes() {
    TuiCustomEditClasses c = DropDownEditClasses();
    // Replaces the properties class alone and keeps the rest of the drop-down set. The unchecked
    // cast in Props() depends on this.
    c.Properties = TListDropDownProperties::StaticClass();
    return c;
  }
  TListDropDownProperties* Props() { return static_cast<TListDropDownProperties*>(Properties()); }
  bool CanDropDown() override { return Allow; }
  void GetPopupContentSize(TSize& ASize) override { ASize = Content; }
  TuiCustomEditListBox* List() {
    return LookupData() ? static_cast<TuiCustomEditListBox*>(LookupData()->ListControl()) : nullptr;
  }
  bool Allow = true;
  TSize Content{140, 96};
};

class DropDownTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    // The lambda reads WorkArea at each call, so a test may change the field after set-up and the
    // next query sees it.
    SetWorkAreaProvider([this](const TPoint&) { return WorkArea; });
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 400, 300);
    Before = new TEdit(Form.get());
    Before->SetParent(Form.get());
    Before->SetBounds(10, 200, 80, 20);
    Edit = MakeEdit(Form.get());
    After = new TEdit(Form.get());
    After->SetParent(Form.get());
    After->SetBounds(10, 240, 80, 20);
    Before->SetTabOrder(0);
    Edit->SetTabOrder(1);
    After->SetTabOrder(2);
    Form->Show();
    Host().ProcessMessages();
  }
  void TearDown() override {
    Application->OnException = [](TObject*, Exception&) {};
    // The form goes here, while Reasons still lives, because OnPopupClosed may write to it. Left
    // to the destructor, Reasons would go first, being declared after Form.
    Form.reset();
    Application->OnException = nullptr;
    // The provider holds this fixture's pointer, so it is taken out before the fixture ends.
    SetWorkAreaProvider(nullptr);
    EditorsTest::TearDown();
  }
  TListDropDownEdit* MakeEdit(TWinControl* AParent) {
    // The form owns the editor whatever AParent is, so the returned pointer is valid until
    // Form.reset().
    auto* edit = new TListDropDownEdit(Form.get());
    edit->SetParent(AParent);
    edit->SetBounds(20, 20, 150, 21);
    TStringList* items = edit->Props()->GetLookupItems();
    for (const char* s : {"one", "two", "three", "four"}) items->Add(s);
    edit->Props()->OnPopupClosed = [this](TObject*, TuiPopupCloseReason AReason) { Reasons.push_back(AReason); };
    return edit;
  }
  void Focus(TWinControl* C) {
    C->SetFocus();
    Host().ProcessMessages();
  }
  void Press(int AKey) {
    Host().PressKey(AKey);
    Host().ProcessMessages();
  }
  void PressWith(int AModifier, int AKey) {
    Host().KeyDown(AModifier);
    Host().PressKey(AKey);
    Host().KeyUp(AModifier);
    Host().ProcessMessages();
  }
  void Open() {
    Edit->ChangeDropDownState(true);
    Host().ProcessMessages();
  }
  bool Shown() { return Edit->HasOpenPopup(); }
  // Drags the size grip of popup P by (DX, DY) as a user does.
  void DragSizeGrip(TuiCustomEditPopupWindow* P, int DX, int DY) {
    // The rectangle is in the popup's client coordinates, so its centre is converted for the host
    // mouse: left 130 and right 140 give x 135 before conversion.
    const TRect grip = P->EditViewInfo()->SizeGripHitRect;
    const TPoint a = P->ClientToScreen(TPoint{(grip.left + grip.right) / 2, (grip.top + grip.bottom) / 2});
    Host().MoveMouse(a.x, a.y);
    Host().MouseDown(a.x, a.y);
    Host().MoveMouse(a.x + DX, a.y + DY);
    Host().MouseUp(a.x + DX, a.y + DY);
    Host().ProcessMessages();
  }
  // Highlights list item AIndex as the mouse moving over it does.
  void Highlight(Integer AIndex) {
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_NE(Edit->List(), nullptr);
    Edit->List()->SetItemIndex(AIndex);
    Host().ProcessMessages();
  }

  TRect WorkArea{0, 0, 1024, 768};
  std::unique_ptr<TForm> Form;
  TEdit* Before = nullptr;
  TListDropDownEdit* Edit = nullptr;
  TEdit* After = nullptr;
  std::vector<TuiPopupCloseReason> Reasons;
};
