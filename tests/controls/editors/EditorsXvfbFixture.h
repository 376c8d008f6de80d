#pragma once
// Editors on a real desktop: the SDL2 host on a private Xvfb server without a window manager, over
// the control library's units up to the editor base, keys and clicks typed through XTest
// (xdotool). The tests run the application's own loop, so keys pass its shortcut, dialog-key and
// accelerator stages as in the program (support/DesktopInput.h types them). Afterwards the program
// has its headless host again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EditorsOnDesktop.h"
#include "support/DesktopInput.h"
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

  std::unique_ptr<TXvfb> FServer;
  TEditorsOnDesktop FDesktop;
};
