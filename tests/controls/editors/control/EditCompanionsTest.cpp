// The data binding, edit data and change events catcher reached through a real editor, and an
// editor hosting a platform edit as its inner edit.
#include <gtest/gtest.h>

#include "EditControlFixture.h"
#include "controls/editors/styles/EditStyle.h"

namespace {

// The platform's edit as an inner edit: it types, and tells the editor of changes.
class TTestInnerEdit : public TEdit, public IuiCustomInnerEdit {
  DECLARE_METACLASS(TTestInnerEdit, TEdit)
 public:
  explicit TTestInnerEdit(TComponent* AOwner) : TEdit(AOwner) {}
  TWinControl* Control() override { return this; }
  void SafeSetFocus() override {
    if (CanFocus()) SetFocus();
  }
  void SetEditor(TuiCustomEdit* AEditor) override { Editor = AEditor; }
  void SetOnChange(const TuiInnerEditChangeEvent& AEvent) override { OnInnerChange = AEvent; }
  void SetReadOnly(bool Value) override { ReadOnlySet = Value; }
  TuiCustomEdit* Editor = nullptr;
  TuiInnerEditChangeEvent OnInnerChange;
  bool ReadOnlySet = false;
};

DEFINE_METACLASS(TTestInnerEdit)

class TInnerEditEdit : public TTestEdit {
 public:
  explicit TInnerEditEdit(TComponent* AOwner) : TTestEdit(AOwner, Classes()) {}
  static TuiCustomEditClasses Classes() {
    TuiCustomEditClasses c = TTestEdit::Classes();
    c.InnerEdit = TTestInnerEdit::StaticClass();
    return c;
  }
  // The base's construction has run its own setup by now; the inner edit joins the editor here.
  void PlaceInside() { InnerEdit()->Control()->SetParent(this); }
  TTestInnerEdit* Inner() { return static_cast<TTestInnerEdit*>(InnerEdit()->Control()); }
  void ReadInnerEditText(AnsiString& S) override { S = Inner()->GetText(); }
};

TEST_F(EditControlTest, TheBindingsStepsReachTheEditor) {
  TuiEditDataBinding* b = Edit->DataBinding();
  Edit->ChangeEditValue(Variant(AnsiString("v")));
  Variant stored;
  b->GetStoredValue(stored);
  EXPECT_EQ(VarToStr(stored), "v");
  b->ShowDisplayValue(Variant(AnsiString("shown")));
  EXPECT_EQ(Edit->Text, "shown");
  b->SynchronizeEditor();
  EXPECT_EQ(Edit->Text, "v");
  EXPECT_FALSE(b->IsModified());
  // Unfocused, an edit outside the editor does not mark it modified; focused it does.
  b->EditWhileUnfocused();
  EXPECT_FALSE(Edit->ValueModified());
  Focus(Edit);
  b->EditWhileUnfocused();
  EXPECT_TRUE(b->IsModified());
  EXPECT_TRUE(b->CanPostValue());
  EXPECT_TRUE(b->HasData());
  // The reset step restores the value remembered on entering.
  Edit->Type("typed");
  b->ResetValue();
  EXPECT_EQ(VarToStr(Edit->EditValueForTest()), "v");
  EXPECT_FALSE(Edit->ValueModified());
}

TEST_F(EditControlTest, EditDataForgetsAFreedEditorAndAClearedOneReachesTheEditorOnce) {
  auto* e = static_cast<TTestEdit*>(TuiCustomEdit::CreateInPlace(TTestEdit::StaticClass(), Form.get()));
  e->SetParent(Form.get());
  e->SetBounds(10, 50, 100, 20);
  auto data = std::make_unique<TuiCustomEditData>(e);
  data->SetCleared(true);
  TuiCustomEditData* given = data.get();
  e->StartInplaceEditing(given);
  EXPECT_EQ(e->CurrentEditData(), data.get());
  EXPECT_FALSE(data->Cleared());
  delete e;
  EXPECT_EQ(data->EditComponent(), nullptr);
}

TEST_F(EditControlTest, AnInPlaceEditorNeverUsesTheDefaultStyleController) {
  ASSERT_NE(GetDefaultEditStyleController(), nullptr);
  EXPECT_EQ(Edit->Style()->StyleControllerInUse(), GetDefaultEditStyleController());
  auto* e = TuiCustomEdit::CreateInPlace(TTestEdit::StaticClass(), Form.get());
  EXPECT_EQ(e->Style()->StyleControllerInUse(), nullptr);
}

TEST_F(EditControlTest, TheCatcherHoldsWhatTheInnerEditReports) {
  auto* e = new TInnerEditEdit(Form.get());
  e->SetParent(Form.get());
  e->SetBounds(10, 50, 120, 22);
  e->Props()->InnerChange = true;
  e->PlaceInside();
  e->SetupInnerEdit();
  int changes = 0;
  e->Properties()->OnChange = [&](TObject*) { ++changes; };
  e->HoldChangeEvents(true);
  e->InnerEditChanged();
  e->InnerEditChanged();
  EXPECT_EQ(changes, 0);
  e->HoldChangeEvents(false);
  EXPECT_EQ(changes, 1);
}

TEST_F(EditControlTest, TheHookedInnerEditStillTypesTheActivatingKey) {
  auto* e = new TInnerEditEdit(Form.get());
  e->SetParent(Form.get());
  e->SetBounds(10, 50, 120, 22);
  e->PlaceInside();
  Host().ProcessMessages();
  EXPECT_EQ(e->Inner()->Editor, e);
  EXPECT_EQ(e->InnerControl(), e->Inner());
  // Read-only follows the Properties.
  e->Properties()->SetReadOnly(true);
  EXPECT_TRUE(e->Inner()->ReadOnlySet);
  e->Properties()->SetReadOnly(false);
  EXPECT_FALSE(e->Inner()->ReadOnlySet);

  TuiCustomEditData* data = nullptr;
  e->StartInplaceEditingByKey('q', data);
  Host().ProcessMessages();
  EXPECT_EQ(e->Inner()->GetText(), "q");
  // The hook is gone again: the inner edit's own procedure answers.
  e->Inner()->SetText("");
  SendMessage(e->Inner()->Handle(), WM_CHAR, 'r', 0);
  EXPECT_EQ(e->Inner()->GetText(), "r");
}

}  // namespace
