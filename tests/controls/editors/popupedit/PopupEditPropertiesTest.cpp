// The popup edit's settings: its popup defaults, the hosted control watched for being freed, and
// copies.
#include <gtest/gtest.h>

#include "EditorsFixture.h"
#include "controls/editors/popupedit/PopupEditProperties.h"
#include "platform/forms/Panel.h"
#include "platform/rtl/PropInfo.h"

namespace {

// The properties are made with a null owner, so these tests run without an editor or an open
// popup. Panels belong to Form, and a test may delete one early to see how the properties react.
class PopupEditPropertiesTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    Form = std::make_unique<TForm>(nullptr);
    Props = std::make_unique<TuiPopupEditProperties>(nullptr);
  }
  void TearDown() override {
    // The properties go first, so panels still owned by the form are freed when no properties
    // object is left to refer to them.
    Props.reset();
    Form.reset();
    EditorsTest::TearDown();
  }
  TPanel* NewPanel() { return new TPanel(Form.get()); }
  std::unique_ptr<TForm> Form;
  std::unique_ptr<TuiPopupEditProperties> Props;
};

TEST_F(PopupEditPropertiesTest, ANewPopupEditHostsAControlInASizeablePopup) {
  EXPECT_EQ(Props->GetPopupWidth(), 250);
  EXPECT_EQ(Props->GetPopupHeight(), 200);
  EXPECT_EQ(Props->GetPopupMinWidth(), 100);
  EXPECT_EQ(Props->GetPopupMinHeight(), 100);
  EXPECT_TRUE(Props->GetPopupSizeable());
  EXPECT_TRUE(Props->GetPopupAutoSize());
  EXPECT_TRUE(Props->GetImmediateDropDown());
  EXPECT_TRUE(Props->GetImmediatePopup());
  EXPECT_TRUE(Props->PopupTakesFocus());
  EXPECT_FALSE(Props->IsDropDownCapable()) << "no lookup list in the popup";
  EXPECT_EQ(Props->GetPopupControl(), nullptr);
  // The published defaults are the constructor's: a new object writes none of them.
  for (const char* name : {"PopupWidth", "PopupHeight", "PopupMinWidth", "PopupMinHeight", "PopupSizeable",
                           "PopupAutoSize", "ImmediateDropDown", "ImmediatePopup", "ValidateOnEnter"}) {
    const TPropInfo* info = GetPropInfo(Props->ClassType(), name);
    ASSERT_NE(info, nullptr) << name;
    // For PopupWidth the declared default must exist and equal the 250 read from the new object; a
    // constructor value changed without its declaration fails here under the property's name.
    EXPECT_TRUE(info->HasDefault && info->GetOrd(Props.get()) == info->DefaultValue) << name;
  }
  TuiCustomPopupEditProperties custom(nullptr);
  EXPECT_FALSE(custom.GetImmediatePopup()) << "only the published kind opens at once";
}

TEST_F(PopupEditPropertiesTest, AFreedControlIsForgotten) {
  TPanel* panel = NewPanel();
  Props->SetPopupControl(panel);
  EXPECT_EQ(Props->GetPopupControl(), panel);
  delete panel;
  EXPECT_EQ(Props->GetPopupControl(), nullptr);
}

TEST_F(PopupEditPropertiesTest, FreeingAReplacedControlLeavesTheNewOne) {
  TPanel* first = NewPanel();
  TPanel* second = NewPanel();
  int changes = 0;
  Props->OnPropertiesChanged = [&](TObject*) { ++changes; };
  Props->SetPopupControl(first);
  Props->SetPopupControl(second);
  // The first panel is no longer the current control, so its end must not clear the pointer to the
  // second.
  delete first;
  EXPECT_EQ(Props->GetPopupControl(), second);
  // The count covers both assignments and the freeing of the first panel.
  EXPECT_EQ(changes, 0) << "the control is read at the next opening";
  delete second;
  EXPECT_EQ(Props->GetPopupControl(), nullptr);
}

TEST_F(PopupEditPropertiesTest, ACopyWatchesItsControlToo) {
  TPanel* panel = NewPanel();
  Props->SetPopupControl(panel);
  Props->SetPopupWidth(300);
  TuiPopupEditProperties copy(nullptr);
  // Assign hands over the pointer, not a new panel: both objects now refer to the same one, so the
  // single delete below has to clear both.
  copy.Assign(Props.get());
  EXPECT_EQ(copy.GetPopupControl(), panel);
  EXPECT_EQ(copy.GetPopupWidth(), 300);
  delete panel;
  EXPECT_EQ(copy.GetPopupControl(), nullptr);
  EXPECT_EQ(Props->GetPopupControl(), nullptr);
}

}  // namespace
