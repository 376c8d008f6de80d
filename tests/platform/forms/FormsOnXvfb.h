#pragma once
// Forms on a real desktop: the SDL2 host on a private Xvfb server without a window manager, clicks
// and keys typed through XTest (xdotool), the screen read back from the X server. The tests run the
// application's own loop. Afterwards the program has its headless host again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Forms.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HeadlessHost.h"
#include "support/DesktopHostScope.h"
#include "support/DesktopInput.h"
#include "support/Tools.h"
#include "support/Xvfb.h"

class FormsOnXvfbTest : public testing::Test {
 protected:
  void SetUp() override {
    RequireTools({"Xvfb", "xdotool", "import"});
    FServer = std::make_unique<TXvfb>();
    if (FServer->Display().empty()) SkipOrFailUnderCI("Xvfb could not be started");
    FScope = std::make_unique<TDesktopHostScope>(FServer->Display());
    FHost = CreateDesktopHost();
    ASSERT_TRUE(FHost);
    ASSERT_EQ(dynamic_cast<THeadlessHost*>(FHost.get()), nullptr) << "a display exists: SDL2 is chosen";
    InitFormsUnit();
    FFormsUp = true;
  }
  void TearDown() override {
    if (FFormsUp) DoneFormsUnit();
    FHost.reset();
    FScope.reset();
    FServer.reset();
  }

  const std::string& Display() const { return FServer->Display(); }

  std::unique_ptr<TXvfb> FServer;
  std::unique_ptr<TDesktopHostScope> FScope;
  std::unique_ptr<TUiHost> FHost;
  bool FFormsUp = false;
};
