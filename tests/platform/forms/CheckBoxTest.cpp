/*
 * Drives a check box and a group of radio buttons by real clicks and keys, following the box
 * through its states and the buttons as they exclude each other. The state is read from the
 * property and also through BM_GETCHECK, so both views have to agree.
 */
#include <vector>

#include "FormsTestSupport.h"
#include "platform/forms/StdCtrls.h"

using CheckBoxTest = FormsTest;

TEST_F(CheckBoxTest, ClicksCycleCheckBoxAndRadioButtonsExcludeEachOther) {
  auto* form = new TForm(Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 300, 200);
  auto* check = new TCheckBox(form);
  check->SetBounds(10, 10, 120, 17);
  check->SetParent(form);
  auto* group = new TGroupBox(form);
  group->SetBounds(10, 40, 200, 100);
  group->SetParent(form);
  std::vector<TRadioButton*> radios;
  for (int i = 0; i < 3; ++i) {
    auto* r = new TRadioButton(form);
    r->SetParent(group);
    r->SetBounds(8, 4 + 20 * i, 100, 17);
    radios.push_back(r);
  }
  int clicks = 0;
  check->OnClick = [&](TObject*) { ++clicks; };
  form->Show();
  Application->ProcessMessages();

  auto click = [&](TControl* c) {
    const POINT p = ScreenOf(c, 5, 8);
    Host().Click(p.x, p.y);
    Application->ProcessMessages();
  };
  click(check);
  EXPECT_EQ(check->GetState(), cbChecked);
  EXPECT_EQ(check->Perform(BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  // Allowing gray keeps the present state, checked. From there the steps are unchecked, grayed
  // and, by Space, checked again.
  check->SetAllowGrayed(true);
  click(check);
  EXPECT_EQ(check->GetState(), cbUnchecked);
  click(check);
  EXPECT_EQ(check->GetState(), cbGrayed);
  EXPECT_EQ(clicks, 3);
  Host().PressKey(VK_SPACE);  // the focused box toggles by Space too
  Application->ProcessMessages();
  EXPECT_EQ(check->GetState(), cbChecked);

  click(radios[1]);
  click(radios[2]);
  EXPECT_FALSE(radios[0]->GetChecked());
  EXPECT_FALSE(radios[1]->GetChecked());
  EXPECT_TRUE(radios[2]->GetChecked());
  EXPECT_EQ(radios[1]->Perform(BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
  // Checking a button from code clears its neighbours in the group just as a click does.
  radios[0]->SetChecked(true);
  EXPECT_FALSE(radios[2]->GetChecked());
}
