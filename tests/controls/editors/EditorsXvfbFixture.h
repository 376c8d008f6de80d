#pragma once
// Editors on a real desktop: the SDL2 host on a private Xvfb server without a window manager, over
// the control library's units up to the editor base, keys and clicks typed through XTest
// (xdotool). The tests run the application's own loop, so keys pass its shortcut, dialog-key and
// accelerator stages as in the program. Afterwards the program has its headless host again.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "EditorsFixture.h"
#include "controls/editors/EditorResources.h"
#include "controls/editors/formats/FormatController.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HeadlessHost.h"
#include "support/DesktopHostScope.h"
#include "support/Tools.h"
#include "support/Xvfb.h"

class EditorsXvfbTest : public testing::Test {
 protected:
  void SetUp() override {
    RequireTools({"Xvfb", "xdotool"});
    FServer = std::make_unique<TXvfb>();
    if (FServer->Display().empty()) SkipOrFailUnderCI("Xvfb could not be started");
    FScope = std::make_unique<TDesktopHostScope>(FServer->Display());
    FHost = CreateDesktopHost();
    ASSERT_TRUE(FHost);
    ASSERT_EQ(dynamic_cast<THeadlessHost*>(FHost.get()), nullptr) << "a display exists: SDL2 is chosen";
    InitFormsUnit();
    FUnits = MakeEditorUnits();
    FUnits->Initialize();
    EnsureEditorsResources();
  }
  void TearDown() override {
    if (FUnits) {
      FUnits->Finalize();
      DoneFormatsUnit();
      DoneFormsUnit();
    }
    FUnits.reset();
    FHost.reset();
    FScope.reset();
    FServer.reset();
  }

  // Runs the application's loop for AMs milliseconds of wall time.
  static void AppPump(int AMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(AMs);
    while (std::chrono::steady_clock::now() < end) {
      Application->ProcessMessages();
      const UINT_PTR t = SetTimer(nullptr, 0, 20, nullptr);
      WaitMessage();
      KillTimer(nullptr, t);
    }
  }
  // Runs the loop until ADone holds, at most AMs milliseconds.
  template <typename F>
  static bool AppPumpUntil(F&& ADone, int AMs = 3000) {
    for (int waited = 0; waited < AMs; waited += 20) {
      if (ADone()) return true;
      AppPump(20);
    }
    return ADone();
  }
  // Shows AForm and waits until the X server has mapped it.
  static void ShowOnDesktop(TForm* AForm) {
    AForm->Show();
    ASSERT_TRUE(AppPumpUntil([&] { return AForm->HandleAllocated() && IsWindowVisible(AForm->Handle()); }));
    AppPump(300);
  }
  // xdotool's keys (key names separated by spaces) on the X server's keyboard, then the loop runs.
  static bool Keys(const std::string& AKeys) {
    const bool done = Sh("xdotool key --delay 20 " + AKeys);
    AppPump(300);
    return done;
  }
  static bool ClickOn(TControl* AControl) {
    const TPoint p = AControl->ClientToScreen(TPoint{AControl->GetWidth() / 2, AControl->GetHeight() / 2});
    return Sh("xdotool mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1");
  }
  // The title of the X window that has the X server's keyboard focus.
  static std::string XFocusName() {
    std::string name = ShOutput("xdotool getwindowfocus getwindowname");
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
  }

  std::unique_ptr<TXvfb> FServer;
  std::unique_ptr<TDesktopHostScope> FScope;
  std::unique_ptr<TUiHost> FHost;
  std::unique_ptr<TStartupList> FUnits;
};
