#pragma once
// Forms on a real desktop: the SDL2 host on a private Xvfb server (openbox on it where a test asks), clicks
// and keys typed through XTest (xdotool), the screen read back from the X server. The tests run the
// application's own loop. Afterwards the program has its headless host again.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/forms/Forms.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HeadlessHost.h"
#include "support/DesktopHostScope.h"
#include "support/DesktopInput.h"
#include "support/Tools.h"
#include "support/WindowManager.h"
#include "support/Xvfb.h"

// The X server's rectangle of the top-level window titled ATitle (left, top, width, height), as
// xwininfo reads it; Left -1 when there is no such window.
struct TXRect {
  int Left = -1, Top = -1, Width = 0, Height = 0;
};
inline TXRect XWindowRect(const std::string& ATitle) {
  const std::string info = XToolOutput("xwininfo -name '" + ATitle + "' 2>/dev/null");
  TXRect r;
  auto field = [&](const char* AName, int& AValue) {
    std::smatch m;
    if (std::regex_search(info, m, std::regex(std::string(AName) + ":\\s+(-?\\d+)"))) AValue = std::stoi(m[1]);
  };
  field("Absolute upper-left X", r.Left);
  field("Absolute upper-left Y", r.Top);
  field("Width", r.Width);
  field("Height", r.Height);
  return r;
}

class FormsOnXvfbTest : public testing::Test {
 protected:
  // Whether openbox manages the X server's windows.
  virtual bool UnderWindowManager() const { return false; }

  void SetUp() override {
    RequireTools({"Xvfb", "xdotool", "import"});
    FServer = std::make_unique<TXvfb>();
    if (FServer->Display().empty()) SkipOrFailUnderCI("Xvfb could not be started");
    if (UnderWindowManager()) {
      RequireTools({"openbox", "xprop", "xmessage"});
      FManager = std::make_unique<TWindowManager>(FServer->Display());
      if (!FManager->Running()) SkipOrFailUnderCI("openbox could not be started");
    }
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
    FManager.reset();
    FServer.reset();
  }

  const std::string& Display() const { return FServer->Display(); }

  std::unique_ptr<TXvfb> FServer;
  std::unique_ptr<TWindowManager> FManager;
  std::unique_ptr<TDesktopHostScope> FScope;
  std::unique_ptr<TUiHost> FHost;
  bool FFormsUp = false;
};
