/*
 * Drives the main window through simulated mouse and keyboard input. The program's units are
 * initialised once for the suite, while the two forms are made and deleted for each test. A modal
 * form blocks the call that opens it, so the answering methods first install an idle handler,
 * which finds the form, acts on it and keeps the message loop awake, and they remove it once the
 * call returns.
 */
#include "MainWindowFixture.h"

#include "support/SurfacePpm.h"

#include <cstdlib>

#include "platform/forms/Controls.h"
#include "platform/ui/VirtualKeys.h"

TStartupList* MainWindowTest::Units = nullptr;

void MainWindowTest::SetUpTestSuite() {
  TestHost();
  Units = new TStartupList(ProgramUnits());
  Units->Initialize();
}

void MainWindowTest::TearDownTestSuite() {
  Units->Finalize();
  delete Units;
  Units = nullptr;
}

void MainWindowTest::SetUp() {
  Application->CreateForm(Form);
  Application->CreateForm(Form8);
  Form->Show();
  Application->ProcessMessages();
}

void MainWindowTest::TearDown() {
  // A handler left by a test that ended early would refer to forms and locals that are gone.
  Application->OnIdle = nullptr;
  delete Form8;
  Form8 = nullptr;
  delete Form;
  Form = nullptr;
  KernelLists().Clear();
  MSG msg;
  // Discards what is still queued, such as the wake-up messages, so that it does not reach the
  // next test.
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

bool MainWindowTest::AnswerModal(const std::function<void()>& Start,
                                 const std::function<void(TCustomForm*)>& Act) {
  bool acted = false;
  Application->OnIdle = [&](TObject*, bool& Done) {
    Done = false;
    TCustomForm* active = Screen->ActiveForm();
    if (!acted && active != nullptr && active != Form && active->Showing()) {
      // Set before messages are processed, so that entering the handler again cannot act twice.
      acted = true;
      Application->ProcessMessages();
      Act(active);
      Application->ProcessMessages();
      PostMessage(Form->Handle(), WM_NULL, 0, 0);
    } else if (!acted) {
      // The window's own idle handler lets the loop wait for input: wake it for the next look.
      PostMessage(Form->Handle(), WM_NULL, 0, 0);
    } else if (active != nullptr && active != Form && active->Showing() && active->ModalResult() == mrNone) {
      // Act has run but gave the form no result; unless it is closed here, Start would stay
      // blocked in the modal loop.
      ADD_FAILURE() << "the modal form was left open";
      active->Close();
      PostMessage(Form->Handle(), WM_NULL, 0, 0);
    }
  };
  Start();
  Application->OnIdle = nullptr;
  Application->ProcessMessages();
  return acted;
}

void MainWindowTest::ClickOn(TControl* Control) {
  const POINT p = Control->ClientToScreen(TPoint{Control->GetWidth() / 2, Control->GetHeight() / 2});
  Host().Click(p.x, p.y);
  Application->ProcessMessages();
}

void MainWindowTest::OpenThroughDialog(const std::string& FileName) {
  EXPECT_TRUE(AnswerModal([&] { ClickOn(Form->BOpen); },
                          [&](TCustomForm*) {
                            Host().TypeText(FileName);
                            Host().PressKey(VK_RETURN);
                          }));
}

void MainWindowTest::MeasureWithEnter() {
  EXPECT_TRUE(AnswerModal([&] { ClickOn(Form->BStart); }, [&](TCustomForm*) { Host().PressKey(VK_RETURN); }));
}

MainWindowTest::TShownMessage MainWindowTest::MeasureWithEnterThenMessage() {
  TShownMessage shown;
  bool dialogAnswered = false, messageAnswered = false;
  Application->OnIdle = [&](TObject*, bool& Done) {
    Done = false;
    TCustomForm* active = Screen->ActiveForm();
    // A form whose ModalResult is set has been answered and is only waiting to close, so it is
    // passed over.
    if (active != nullptr && active != Form && active->Showing() && active->ModalResult() == mrNone) {
      Application->ProcessMessages();
      if (!dialogAnswered && active == Form8) {
        dialogAnswered = true;
      } else if (auto* box = dynamic_cast<TMessageForm*>(active); box != nullptr && !messageAnswered) {
        messageAnswered = true;
        shown.Caption = box->Caption();
        shown.Text = box->Message();
        shown.Icon = box->IconKind();
      } else {
        ADD_FAILURE() << "an unexpected modal form: " << active->Caption();
        active->Close();
        PostMessage(Form->Handle(), WM_NULL, 0, 0);
        return;
      }
      Host().PressKey(VK_RETURN);
      Application->ProcessMessages();
    }
    // Keeps the loop turning after the dialog is answered, because the message box may come much
    // later.
    PostMessage(Form->Handle(), WM_NULL, 0, 0);
  };
  ClickOn(Form->BStart);
  Application->OnIdle = nullptr;
  Application->ProcessMessages();
  // Only the dialog is required: if no message box appears, the returned fields stay as they were
  // constructed.
  EXPECT_TRUE(dialogAnswered);
  return shown;
}

MainWindowTest::TShownMessage MainWindowTest::MessageFrom(const std::function<void()>& Start) {
  TShownMessage shown;
  AnswerModal(Start, [&](TCustomForm* Dialog) {
    shown.Caption = Dialog->Caption();
    if (auto* box = dynamic_cast<TMessageForm*>(Dialog)) {
      shown.Text = box->Message();
      shown.Icon = box->IconKind();
    }
    // Read before Return is pressed, since that key is meant to close the form.
    shown.DialogBorder = Dialog->GetBorderStyle() == bsDialog && Dialog->GetBorderIcons() == TBorderIcons{};
    Host().PressKey(VK_RETURN);
  });
  return shown;
}

void MainWindowTest::Render(const char* Name) {
  const char* dir = std::getenv("VLET_RENDER_DIR");
  // Without the variable no picture is written, so ordinary runs leave no files behind.
  if (dir == nullptr) return;
  Form->Update();
  Application->ProcessMessages();
  TSurfaceView view;
  if (!Host().Surface(Form->Handle(), view)) return;
  SaveSurfacePpm(view, std::string(dir) + "/" + Name + ".ppm");
}
