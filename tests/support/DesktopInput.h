#pragma once
// Input of a desktop test running the application's own loop on a private X server (DISPLAY names
// it): forms shown until X maps them, keys and clicks typed through XTest (xdotool), and the X
// input focus read back. Only for test programs that link the forms library.
#include <gtest/gtest.h>

#include <string>

#include "platform/forms/Forms.h"
#include "support/PumpApplication.h"
#include "support/Tools.h"
#include "support/XInput.h"

// Shows AForm and waits until the X server has mapped it.
inline void ShowOnDesktop(TForm* AForm) {
  AForm->Show();
  ASSERT_TRUE(PumpApplicationUntil([&] { return AForm->HandleAllocated() && IsWindowVisible(AForm->Handle()); }));
  PumpApplication(300);
}

// xdotool's keys (key names separated by spaces) on the X server's keyboard, then the loop runs.
inline bool Keys(const std::string& AKeys) {
  const bool done = XDoTool("key --delay 20 " + AKeys);
  PumpApplication(300);
  return done;
}

// A click of the X server's pointer in the middle of AControl. The loop does not run: what the
// click opens (a modal box) is the caller's to wait for.
inline bool ClickOn(TControl* AControl) {
  const TPoint p = AControl->ClientToScreen(TPoint{AControl->GetWidth() / 2, AControl->GetHeight() / 2});
  return XDoTool("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1");
}

// The title of the X window that has the X server's keyboard focus.
inline std::string XFocusName() {
  std::string name = XDoToolOutput("getwindowfocus getwindowname");
  while (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}
