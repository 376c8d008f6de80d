/*
 * Builds a fresh desktop for each test in layers: X server, optional window manager, host scope,
 * host, units, then the two forms. Teardown removes them in the opposite order, since each layer
 * runs on the one before it. It also has to cope with a set-up that stopped partway, when later
 * layers were never made.
 */
#include "DesktopMainWindow.h"

#include <cstdlib>

#include "app/Units.h"
#include "platform/forms/Forms.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HeadlessHost.h"
#include "support/DesktopInput.h"
#include "support/PumpMessages.h"
#include "support/Tools.h"
#include "support/XInput.h"

void DesktopMainWindowTest::SetUp() {
  RequireTools({"Xvfb", "xdotool", "import"});
  Server = std::make_unique<TXvfb>();
  if (Server->Display().empty()) SkipOrFailUnderCI("Xvfb could not be started");
  if (UnderWindowManager()) {
    RequireTools({"openbox", "xprop", "xmessage"});
    Manager = std::make_unique<TWindowManager>(Server->Display());
    if (!Manager->Running()) SkipOrFailUnderCI("openbox could not be started");
  }
  // CreateDesktopHost is given no display, so the scope must name the server first.
  FScope = std::make_unique<TDesktopHostScope>(Server->Display());
  FHost = CreateDesktopHost();
  ASSERT_TRUE(FHost);
  ASSERT_EQ(dynamic_cast<THeadlessHost*>(FHost.get()), nullptr) << "a display exists: SDL2 is chosen";
  FUnits = std::make_unique<TStartupList>(ProgramUnits());
  FUnits->Initialize();
  Application->CreateForm(Form);
  Application->CreateForm(Form8);
  Form->Show();
  ASSERT_TRUE(PumpUntil([&] { return Form->HandleAllocated() && IsWindowVisible(Form->Handle()); }));
  // Unlike the wait above, a timeout here is recorded without ending the set-up.
  EXPECT_TRUE(PumpUntil([&] { return ShownOnDesktop(Form); }));
}

void DesktopMainWindowTest::TearDown() {
  // A set-up skipped or stopped early made no application.
  if (Application != nullptr) {
    // Handlers set by a test may capture its locals or the form, so they go before the forms do.
    Application->OnIdle = nullptr;
    Application->OnMessage = nullptr;
  }
  delete Form8;
  Form8 = nullptr;
  delete Form;
  Form = nullptr;
  KernelLists().Clear();
  if (FUnits) FUnits->Finalize();
  FUnits.reset();
  // The host goes while its display still exists; only then are the scope and the server released.
  FHost.reset();
  FScope.reset();
  Manager.reset();
  Server.reset();
}

bool DesktopMainWindowTest::XDo(const std::string& Args) { return XDoTool(Args); }

POINT DesktopMainWindowTest::ScreenPoint(TControl* Control, int X, int Y) {
  return Control->ClientToScreen(TPoint{X, Y});
}

void DesktopMainWindowTest::Screenshot(const char* Name) {
  const char* dir = std::getenv("VLET_RENDER_DIR");
  if (dir == nullptr) return;
  XScreenToFile(Server->Display(), std::string(dir) + "/" + Name + ".png");
}
