// A message box on a bare X server (no window manager to place windows): the X server shows it
// centred on the window it belongs to (the one it was opened over, or the main form where the
// program asks for that), as xwininfo reads the two windows' places.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "FormsOnXvfb.h"
#include "platform/forms/Dialogs.h"

namespace {

using MessageBoxOnDesktop = FormsOnXvfbTest;

TEST_F(MessageBoxOnDesktop, TheBoxOpensCentredOnItsWindow) {
  RequireTools({"xwininfo"});
  TForm* form = nullptr;
  Application->CreateForm(form);  // the main form
  form->SetCaption("Tray");
  form->SetBounds(60, 80, 700, 500);  // its middle is well away from the screen's
  ASSERT_NO_FATAL_FAILURE(ShowOnDesktop(form));
  const TXRect owner = XWindowRect("Tray");
  ASSERT_EQ(owner.Left, 60);
  ASSERT_EQ(owner.Width, 700);

  struct TCase {
    const char* Name;
    std::function<void()> Open;
  };
  const TCase cases[] = {
      {"the window's message box", [&] { MessageBox(form->Handle(), "Retry the scan?", "Scanner", MB_RETRYCANCEL | MB_ICONWARNING); }},
      {"the application's message box", [] { Application->MessageBox("Retry the scan?", "Scanner", MB_RETRYCANCEL); }},
      {"a message dialog", [] {
         std::unique_ptr<TForm> dialog(CreateMessageDialog("Retry the scan?", mtWarning, TMsgDlgButtons{mbRetry, mbCancel}));
         dialog->SetCaption("Scanner");
         dialog->ShowModal();
       }},
      {"a message dialog on the main form", [] {
         std::unique_ptr<TForm> dialog(CreateMessageDialog("Retry the scan?", mtWarning, TMsgDlgButtons{mbRetry, mbCancel}));
         dialog->SetPosition(poMainFormCenter);
         dialog->SetCaption("Scanner");
         dialog->SetBorderStyle(bsDialog);
         dialog->SetBorderIcons(TBorderIcons{});
         dialog->ShowModal();
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TXRect box;
    bool looked = false;
    Application->OnIdle = [&](TObject*, bool& Done) {
      Done = false;
      auto* shown = dynamic_cast<TCustomForm*>(Screen->ActiveForm());
      if (looked || shown == nullptr || !shown->Modal()) return;
      looked = true;
      // Read from the X server until it is where expected, or the time is up.
      EXPECT_TRUE(PumpApplicationUntil([&] {
        box = XWindowRect("Scanner");
        return box.Width > 0 && std::abs(box.Left + box.Width / 2 - (owner.Left + owner.Width / 2)) <= 1 &&
               std::abs(box.Top + box.Height / 2 - (owner.Top + owner.Height / 2)) <= 1;
      }));
      shown->SetModalResult(mrCancel);
    };
    c.Open();
    Application->OnIdle = nullptr;
    ASSERT_TRUE(looked);
    ASSERT_GT(box.Width, 0) << "the box never reached the X server";
    EXPECT_NEAR(box.Left + box.Width / 2, owner.Left + owner.Width / 2, 1);
    EXPECT_NEAR(box.Top + box.Height / 2, owner.Top + owner.Height / 2, 1);
  }
}

}  // namespace
