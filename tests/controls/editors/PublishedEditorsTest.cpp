// Every published editor read from a form text with its drag settings, styles and mouse, drag and
// context events set, written out again and read back into another form: nothing is lost.
#include <gtest/gtest.h>

#include <memory>

#include "EditorsFixture.h"
#include "chart/FormText.h"
#include "controls/editors/EditorResources.h"
#include "controls/editors/checkbox/CheckBox.h"
#include "controls/editors/checkbox/CheckBoxUnit.h"
#include "controls/editors/combo/ComboBox.h"
#include "controls/editors/mask/MaskEdit.h"
#include "controls/editors/popupedit/PopupEdit.h"
#include "controls/editors/text/TextEdit.h"
#include "platform/rtl/PropInfo.h"

namespace {

// A form whose methods the editors' events are bound to by name.
class TEditorsHostForm : public TForm {
  DECLARE_METACLASS(TEditorsHostForm, TForm)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TEditorsHostForm(TComponent* AOwner) : TForm(AOwner) {}
  void EditorContextPopup(TObject*, TPoint, bool&) {}
  void EditorDragDrop(TObject*, TObject*, int, int) {}
  void EditorDragOver(TObject*, TObject*, int, int, TDragState, bool&) {}
  void EditorEndDrag(TObject*, TObject*, int, int) {}
  void EditorStartDrag(TObject*, TDragObject*&) {}
  void EditorMouseEnter(TObject*) {}
  void EditorMouseLeave(TObject*) {}
};
DEFINE_METACLASS(TEditorsHostForm)
BEGIN_PUBLISHED_TABLE(TEditorsHostForm)
PUBLISHED_METHODS
  Method("EditorContextPopup", &TEditorsHostForm::EditorContextPopup),
  Method("EditorDragDrop", &TEditorsHostForm::EditorDragDrop),
  Method("EditorDragOver", &TEditorsHostForm::EditorDragOver),
  Method("EditorEndDrag", &TEditorsHostForm::EditorEndDrag),
  Method("EditorStartDrag", &TEditorsHostForm::EditorStartDrag),
  Method("EditorMouseEnter", &TEditorsHostForm::EditorMouseEnter),
  Method("EditorMouseLeave", &TEditorsHostForm::EditorMouseLeave),
END_PUBLISHED_TABLE

struct TEditorKind {
  const char* Name;  // the component's name in the form text
  TClass Class;
};

const TEditorKind kEditors[] = {
    {"TextEdit1", TuiTextEdit::StaticClass()},   {"MaskEdit1", TuiMaskEdit::StaticClass()},
    {"ComboBox1", TuiComboBox::StaticClass()},   {"PopupEdit1", TuiPopupEdit::StaticClass()},
    {"CheckBox1", TuiCheckBox::StaticClass()},
};

// The events each editor binds, with the form's method each one names.
const std::pair<const char*, const char*> kEvents[] = {
    {"OnContextPopup", "EditorContextPopup"}, {"OnDragDrop", "EditorDragDrop"},
    {"OnDragOver", "EditorDragOver"},         {"OnEndDrag", "EditorEndDrag"},
    {"OnStartDrag", "EditorStartDrag"},       {"OnMouseEnter", "EditorMouseEnter"},
    {"OnMouseLeave", "EditorMouseLeave"},
};

class PublishedEditorsTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    EnsureEditorsResources();
    FUnits->Add(uiCheckBoxUnit);
    FUnits->Initialize();
    RegisterClass(TEditorsHostForm::StaticClass());
    for (const TEditorKind& e : kEditors) RegisterClass(e.Class);
  }
  void TearDown() override {
    for (const TEditorKind& e : kEditors) UnRegisterClass(e.Class);
    UnRegisterClass(TEditorsHostForm::StaticClass());
    EditorsTest::TearDown();
  }

  // A form with every published editor, each with non-default drag settings and styles and its
  // events bound to the form's methods, as a form designer leaves it.
  static std::unique_ptr<TEditorsHostForm> MakeForm() {
    auto form = std::make_unique<TEditorsHostForm>(nullptr);
    form->SetBounds(20, 20, 400, 300);
    int top = 8;
    for (const TEditorKind& e : kEditors) {
      auto* editor = static_cast<TuiCustomEdit*>(e.Class->Create(form.get()));
      static_cast<TComponent*>(editor)->SetName(e.Name);
      editor->SetParent(form.get());
      editor->SetBounds(8, top, 160, 21);
      top += 30;
      editor->DragCursor = crHandPoint;
      editor->SetDragMode(dmAutomatic);
      // A check box draws no border.
      if (e.Class != TuiCheckBox::StaticClass()) static_cast<TuiEditStyle*>(editor->Style())->SetBorderStyle(ebsFlat);
      editor->Style()->WriteColor(clYellow);
      editor->StyleDisabled()->WriteColor(clGray);
      editor->StyleFocused()->WriteColor(clAqua);
      editor->StyleHot()->WriteColor(clLime);
      for (const auto& [event, method] : kEvents) {
        const TPropInfo* prop = GetPropInfo(e.Class, event);
        if (prop == nullptr) {
          ADD_FAILURE() << e.Name << " does not publish " << event;
          continue;
        }
        prop->SetEvent(editor, FindPublishedMethod(form->ClassType(), method), form.get());
      }
    }
    return form;
  }

  // What MakeForm set, on every editor of AForm.
  static void ExpectSettings(TEditorsHostForm* AForm) {
    for (const TEditorKind& e : kEditors) {
      SCOPED_TRACE(e.Name);
      auto* editor = dynamic_cast<TuiCustomEdit*>(AForm->FindComponent(e.Name));
      ASSERT_NE(editor, nullptr);
      EXPECT_EQ(editor->DragCursor, crHandPoint);
      EXPECT_EQ(editor->GetDragMode(), dmAutomatic);
      if (e.Class != TuiCheckBox::StaticClass()) {
        EXPECT_EQ(static_cast<TuiEditStyle*>(editor->Style())->GetBorderStyle(), ebsFlat);
      }
      EXPECT_EQ(editor->Style()->GetColor(), clYellow);
      EXPECT_EQ(editor->StyleDisabled()->GetColor(), clGray);
      EXPECT_EQ(editor->StyleFocused()->GetColor(), clAqua);
      EXPECT_EQ(editor->StyleHot()->GetColor(), clLime);
      for (const auto& [event, method] : kEvents) {
        const TPropInfo* prop = GetPropInfo(e.Class, event);
        ASSERT_NE(prop, nullptr) << event;
        EXPECT_EQ(PublishedMethodName(*prop, editor, AForm), method) << event;
      }
    }
  }
};

TEST_F(PublishedEditorsTest, DragSettingsStylesAndEventsSurviveTheFormText) {
  std::unique_ptr<TEditorsHostForm> form = MakeForm();
  ExpectSettings(form.get());
  auto back = std::make_unique<TEditorsHostForm>(nullptr);
  Read(back.get(), Text(form.get()));
  ExpectSettings(back.get());
}

}  // namespace
