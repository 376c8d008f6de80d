#include "FormsTestSupport.h"

using FormPopupParentTest = FormsTest;

// The popup parent owns the form's window; pmAuto takes the active form; pmNone leaves it unowned.
TEST_F(FormPopupParentTest, PopupModeChoosesTheOwnerWindow) {
  TForm* main = new TForm(Application);
  main->SetBounds(10, 10, 200, 150);
  main->Show();
  Application->ProcessMessages();
  TForm* popup = new TForm(Application);
  popup->SetBorderStyle(bsNone);
  popup->SetBounds(20, 20, 50, 50);
  popup->Show();
  EXPECT_EQ(GetParent(popup->Handle()), nullptr);
  popup->SetPopupParent(main);
  EXPECT_EQ(popup->GetPopupMode(), TPopupMode::pmExplicit);
  EXPECT_EQ(GetParent(popup->Handle()), main->Handle());
  EXPECT_TRUE(popup->GetVisible());
  popup->SetPopupMode(TPopupMode::pmNone);
  EXPECT_EQ(GetParent(popup->Handle()), nullptr);
  main->SetFocus();
  Application->ProcessMessages();
  ASSERT_EQ(Screen->ActiveForm(), main);
  popup->SetPopupMode(TPopupMode::pmAuto);
  EXPECT_EQ(GetParent(popup->Handle()), main->Handle());
  // A freed parent is forgotten.
  popup->SetPopupMode(TPopupMode::pmExplicit);
  popup->SetPopupParent(main);
  delete main;
  EXPECT_EQ(popup->GetPopupParent(), nullptr);
}
