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

// A form shown modally without an owner is owned by the window that was active for as long as it
// is up: a click on that window's caption brings the dialog forward instead of covering it.
TEST_F(FormPopupParentTest, ModalFormStaysAboveTheWindowItCameFrom) {
  TForm* main = new TForm(Application);
  main->SetBounds(10, 10, 400, 300);
  main->Show();
  main->SetFocus();
  Application->ProcessMessages();
  ASSERT_EQ(Screen->ActiveForm(), main);
  TForm* dialog = new TForm(Application);
  dialog->SetBorderStyle(bsDialog);
  dialog->SetBounds(100, 100, 200, 150);
  dialog->SetColor(clRed);
  HWND owner = reinterpret_cast<HWND>(1);
  bool aboveAfterClick = false, activeAfterClick = false;
  Application->OnIdle = [&](TObject*, bool& Done) {
    Done = false;
    if (!dialog->Modal() || owner != reinterpret_cast<HWND>(1)) return;
    owner = GetWindow(dialog->Handle(), GW_OWNER);
    TestHost().Click(60, 20);  // the main window's caption
    Application->ProcessMessages();
    aboveAfterClick = GetTopWindow(nullptr) == dialog->Handle() && TestHost().ScreenPixel(200, 200) == RGB(255, 0, 0);
    activeAfterClick = Screen->ActiveForm() == dialog;
    dialog->SetModalResult(mrOk);
  };
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  Application->OnIdle = nullptr;
  EXPECT_EQ(owner, main->Handle());
  EXPECT_TRUE(aboveAfterClick);
  EXPECT_TRUE(activeAfterClick);
  EXPECT_EQ(GetWindow(dialog->Handle(), GW_OWNER), nullptr);  // unowned again once closed
  EXPECT_EQ(Screen->ActiveForm(), main);
}
