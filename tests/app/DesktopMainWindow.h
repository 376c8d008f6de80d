#pragma once
// The program on a real desktop: the SDL2 host on a private Xvfb server (openbox on it when a test
// asks for a window manager), every unit started as the program entry starts them, the main window and the parameters dialog made and
// the main window shown. Input comes through XTest (xdotool), as a user's would. Everything is taken
// down again, the headless host and DISPLAY put back, for the tests that follow in this program.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Form8.h"
#include "app/MainForm.h"
#include "platform/rtl/Startup.h"
#include "platform/ui/Host.h"
#include "support/DesktopHostScope.h"
#include "support/WindowManager.h"
#include "support/Xvfb.h"

class DesktopMainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // True for a desktop with a window manager, whose frame and size limits the window meets.
  virtual bool UnderWindowManager() const { return false; }

  // xdotool with these arguments on the test's display (DISPLAY names it); true when it succeeded.
  bool XDo(const std::string& Args);
  // The screen point of a control's client point.
  POINT ScreenPoint(TControl* Control, int X, int Y);
  // The screen saved as a PNG file under VLET_RENDER_DIR, when it is set.
  void Screenshot(const char* Name);

  std::unique_ptr<TXvfb> Server;
  std::unique_ptr<TWindowManager> Manager;
  TForm1* Form = nullptr;

 private:
  std::unique_ptr<TDesktopHostScope> FScope;
  std::unique_ptr<TUiHost> FHost;
  std::unique_ptr<TStartupList> FUnits;
};
