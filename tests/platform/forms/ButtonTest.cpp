#include <string>
#include <vector>

#include "FormsTestSupport.h"
#include "platform/forms/StdCtrls.h"
#include "platform/rtl/Resources.h"

namespace {
class TAskForm : public TForm {
  DECLARE_METACLASS(TAskForm, TForm)
 public:
  explicit TAskForm(TComponent* AOwner) : TForm(AOwner) {}
};

DEFINE_METACLASS(TAskForm)

const char kAskFormText[] =
    "object AskForm: TAskForm\n"
    "  BorderStyle = bsDialog\n"
    "  Caption = 'Ask'\n"
    "  ClientHeight = 90\n"
    "  ClientWidth = 220\n"
    "  Position = poScreenCenter\n"
    "  PixelsPerInch = 96\n"
    "  TextHeight = 13\n"
    "  object Edit1: TEdit\n"
    "    Left = 8\n"
    "    Top = 8\n"
    "    Width = 200\n"
    "    Height = 21\n"
    "    MaxLength = 5\n"
    "    TabOrder = 0\n"
    "    Text = 'abc'\n"
    "  end\n"
    "  object OkButton: TButton\n"
    "    Left = 8\n"
    "    Top = 50\n"
    "    Caption = 'OK'\n"
    "    Default = True\n"
    "    ModalResult = 1\n"
    "    TabOrder = 1\n"
    "  end\n"
    "  object CancelButton: TButton\n"
    "    Left = 100\n"
    "    Top = 50\n"
    "    Caption = 'Cancel'\n"
    "    Cancel = True\n"
    "    ModalResult = 2\n"
    "    TabOrder = 2\n"
    "  end\n"
    "end\n";
const TResourceEntry kButtonResources[] = {
    {RT_RCDATA, "TAskForm", reinterpret_cast<const Byte*>(kAskFormText), sizeof(kAskFormText) - 1}};

class ButtonTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    RegisterClasses({TAskForm::StaticClass()});
    RegisterResources(kButtonResources, std::size(kButtonResources));
  }
  void TearDown() override {
    UnregisterResources(kButtonResources, std::size(kButtonResources));
    FormsTest::TearDown();
  }
  // Shows the form modally and runs Act once the form is up.
  TModalResult RunModal(TForm* form, const std::function<void()>& Act) {
    bool done = false;
    Application->OnIdle = [&](TObject*, bool& Done) {
      Done = false;
      if (!done && form->Showing()) {
        done = true;
        if (auto* edit = static_cast<TWinControl*>(form->FindComponent("Edit1"))) edit->SetFocus();
        Application->ProcessMessages();
        Act();
      } else if (done && form->ModalResult() == mrNone) {
        form->Close();  // the action did nothing: end the loop
      }
    };
    const TModalResult result = form->ShowModal();
    Application->OnIdle = nullptr;
    return result;
  }
};
}  // namespace

TEST_F(ButtonTest, DescriptionGivesDefaultCancelAndModalResult) {
  auto* form = CreateForm<TAskForm>(Application);
  auto* ok = static_cast<TButton*>(form->FindComponent("OkButton"));
  auto* cancel = static_cast<TButton*>(form->FindComponent("CancelButton"));
  auto* edit = static_cast<TEdit*>(form->FindComponent("Edit1"));
  ASSERT_NE(ok, nullptr);
  ASSERT_NE(cancel, nullptr);
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(ok->GetDefault());
  EXPECT_TRUE(cancel->GetCancel());
  EXPECT_EQ(ok->GetModalResult(), mrOk);
  EXPECT_EQ(ok->Caption(), "OK");
  EXPECT_EQ(ok->GetWidth(), 75);
  EXPECT_EQ(edit->GetMaxLength(), 5);
  EXPECT_EQ(edit->GetText(), "abc");

  struct Case {
    const char* Name;
    std::function<void()> Act;
    TModalResult Expected;
  };
  const std::vector<Case> cases = {
      {"Enter in the edit presses the default button", [] { Host().PressKey(VK_RETURN); }, mrOk},
      {"Escape presses the cancel button", [] { Host().PressKey(VK_ESCAPE); }, mrCancel},
      {"a click on Cancel", [&] {
         const POINT p = ScreenOf(cancel, 10, 10);
         Host().Click(p.x, p.y);
       }, mrCancel},
      {"Space on the focused OK button", [&] {
         ok->SetFocus();
         Host().PressKey(VK_SPACE);
       }, mrOk},
      // Enter on a focused non-default button presses that button, not the default one.
      {"Enter on the focused Cancel button", [&] {
         cancel->SetFocus();
         Host().PressKey(VK_RETURN);
       }, mrCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(RunModal(form, c.Act), c.Expected);
  }
}

TEST_F(ButtonTest, ButtonWithoutModalResultOnlyClicks) {
  auto* form = CreateForm<TAskForm>(Application);
  auto* ok = static_cast<TButton*>(form->FindComponent("OkButton"));
  ok->SetModalResult(mrNone);
  int clicks = 0;
  ok->OnClick = [&](TObject*) { ++clicks; };
  // The loop ends by Close (mrCancel) because the click set no result.
  EXPECT_EQ(RunModal(form, [] { Host().PressKey(VK_RETURN); }), mrCancel);
  EXPECT_EQ(clicks, 1);
}
