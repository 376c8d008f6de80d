#pragma once
// Input of a desktop test running the application's own loop on a private X server (DISPLAY names
// it): forms shown until X gives them the keys, keys typed through XTest (xdotool) until the program
// has taken them in, and clicks. Only for test programs that link the forms library.
#include <gtest/gtest.h>

#include <string>

#include "platform/forms/Forms.h"
#include "platform/rtl/CodePage.h"
#include "platform/ui/WinUser.h"
#include "support/PumpApplication.h"
#include "support/Tools.h"
#include "support/XInput.h"

// Whether the X server has given AForm's window the keyboard focus (the form's caption names it)
// and shows it where the window layer has it: a window manager is done placing it, and what is
// typed next reaches it.
inline bool XShowsFocused(TCustomForm* AForm) {
  const TXFocus f = XFocusWindow();
  return f.Name == AnsiToUtf8(AForm->Caption()) && f.Left == AForm->GetLeft() && f.Top == AForm->GetTop() &&
         f.Width == AForm->GetWidth() && f.Height == AForm->GetHeight();
}

// Whether a form just shown is on the desktop as its user meets it: painted (its controls have
// laid out what their painting lays out), and XShowsFocused.
inline bool ShownOnDesktop(TCustomForm* AForm) { return QueueIdle() && XShowsFocused(AForm); }

// Shows AForm and waits until the X server has mapped it and ShownOnDesktop holds.
inline void ShowOnDesktop(TForm* AForm) {
  AForm->Show();
  ASSERT_TRUE(PumpApplicationUntil([&] { return AForm->HandleAllocated() && IsWindowVisible(AForm->Handle()); }));
  EXPECT_TRUE(PumpApplicationUntil([&] { return ShownOnDesktop(AForm); }));
}

// The number of keys that xdotool's key command AKeys presses: key names separated by spaces, each
// pressed with the modifiers joined to it by '+'.
inline int KeysPressed(const std::string& AKeys) {
  int keys = 0;
  bool inName = false;
  for (const char c : AKeys) {
    const bool separator = c == ' ' || c == '+';
    if (!separator && !inName) ++keys;
    inName = !separator;
  }
  return keys;
}

// Counts the key releases the program's loops take out of the queue while it lives: the release of
// the last key typed comes after everything the keys before it made.
class TKeyReleases {
 public:
  TKeyReleases() : FHook(SetWindowsHookEx(WH_KEYBOARD, &TKeyReleases::Seen, nullptr, 0)) { gReleases = 0; }
  ~TKeyReleases() { UnhookWindowsHookEx(FHook); }
  TKeyReleases(const TKeyReleases&) = delete;
  TKeyReleases& operator=(const TKeyReleases&) = delete;
  int Count() const { return gReleases; }

 private:
  static LRESULT Seen(int ACode, WPARAM AKey, LPARAM AFlags) {
    if (ACode == HC_ACTION && (static_cast<unsigned long>(AFlags) & (1ul << 31)) != 0) ++gReleases;
    return CallNextHookEx(nullptr, ACode, AKey, AFlags);
  }
  static inline int gReleases = 0;
  HHOOK FHook;
};

// xdotool's keys (key names separated by spaces) on the X server's keyboard; the loop runs until
// the program has taken in the release of each of them. True when xdotool typed them and the program
// took in every release.
inline bool Keys(const std::string& AKeys) {
  const TKeyReleases releases;
  return XDoTool("key --delay 20 " + AKeys) &&
         PumpApplicationUntil([&] { return releases.Count() >= KeysPressed(AKeys); });
}

// A click of the X server's pointer in the middle of AControl. The loop does not run: what the
// click opens (a modal box) is the caller's to wait for.
inline bool ClickOn(TControl* AControl) {
  const TPoint p = AControl->ClientToScreen(TPoint{AControl->GetWidth() / 2, AControl->GetHeight() / 2});
  return XDoTool("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1");
}
