#pragma once
// Editors on a real desktop: the SDL2 host on a private Xvfb server without a window manager, over
// the control library's units up to the editor base, keys and clicks typed through XTest
// (xdotool). The tests run the application's own loop, so keys pass its shortcut, dialog-key and
// accelerator stages as in the program. Afterwards the program has its headless host again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EditorsOnDesktop.h"
#include "support/PumpApplication.h"
#include "support/Tools.h"
#include "support/Xvfb.h"

class EditorsXvfbTest : public testing::Test {
 protected:
  void SetUp() override {
    RequireTools({"Xvfb", "xdotool"});
    FServer = std::make_unique<TXvfb>();
    if (FServer->Display().empty()) SkipOrFailUnderCI("Xvfb could not be started");
    ASSERT_NO_FATAL_FAILURE(FDesktop.Start(FServer->Display()));
  }
  void TearDown() override {
    FDesktop.Stop();
    FServer.reset();
  }

  // Shows AForm and waits until the X server has mapped it.
  static void ShowOnDesktop(TForm* AForm) {
    AForm->Show();
    ASSERT_TRUE(PumpApplicationUntil([&] { return AForm->HandleAllocated() && IsWindowVisible(AForm->Handle()); }));
    PumpApplication(300);
  }
  // xdotool's keys (key names separated by spaces) on the X server's keyboard, then the loop runs.
  static bool Keys(const std::string& AKeys) {
    const bool done = Sh("xdotool key --delay 20 " + AKeys);
    PumpApplication(300);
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
  TEditorsOnDesktop FDesktop;
};
