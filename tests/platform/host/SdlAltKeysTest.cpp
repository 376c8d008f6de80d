// Alt with a letter on a real X keyboard (XTest through xdotool), with the Latin and the Russian
// layout: the window gets the key as a system key and its character once, as a system character in
// the layout's letter, never as a typed character. Without Alt the letter is typed as before. Right
// Alt is Alt or AltGr as the layout says.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/ui/WinUser.h"
#include "SdlTestLoop.h"
#include "support/XInput.h"

namespace {

// "kind code" per key-down and character message, " alt" when the message says Alt is held.
std::vector<std::string> gMessages;
LRESULT AltProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  const char* kind = m == WM_CHAR        ? "char"
                     : m == WM_SYSCHAR   ? "syschar"
                     : m == WM_KEYDOWN   ? "key"
                     : m == WM_SYSKEYDOWN ? "syskey"
                                          : nullptr;
  if (kind != nullptr && wp != VK_MENU && wp != VK_SHIFT) {
    char text[32];
    std::snprintf(text, sizeof text, "%s %02X%s", kind, static_cast<unsigned>(wp), (lp & (1 << 29)) ? " alt" : "");
    gMessages.emplace_back(text);
  }
  // No menu loop: the window has no menu to open.
  if (m == WM_SYSCHAR || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP) return 0;
  return DefWindowProc(w, m, wp, lp);
}

using SdlAltKeys = SdlOnXvfbTest;

TEST_F(SdlAltKeys, AltLettersAreSystemCharactersInTheLayoutsLetter) {
  RequireTools({"xdotool", "setxkbmap"});
  StartHost(AltProc, "SdlAlt");
  HWND w = CreateWindowEx(0, "SdlAlt", "Alt", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr, nullptr, nullptr,
                          nullptr);
  ASSERT_TRUE(w);
  SetFocus(w);
  EXPECT_TRUE(PumpUntil([] { return XFocusName() == "Alt" && QueueIdle(); }));
  struct TCase {
    const char* Layout;
    const char* Keys;
    std::vector<std::string> Expected;
  };
  // The Cyrillic letters in code page 1251 as python3's codec gives them: "у" F3, "Ф" D4.
  const TCase cases[] = {
      {"us", "alt+g", {"syskey 47 alt", "syschar 67 alt"}},
      {"us", "g", {"key 47", "char 67"}},
      {"ru", "alt+Cyrillic_u", {"syskey 45 alt", "syschar F3 alt"}},
      {"ru", "alt+Cyrillic_EF", {"syskey 41 alt", "syschar D4 alt"}},
      {"ru", "Cyrillic_u", {"key 45", "char F3"}},
  };
  std::string layout;
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Layout) + " " + c.Keys);
    if (layout != c.Layout) {
      ASSERT_TRUE(SetXkbMap("-display " + FServer.Display() + " " + c.Layout));
      layout = c.Layout;
      // The X server tells the program of the new keymap before the keys typed after it.
      EXPECT_TRUE(PumpUntil(QueueIdle));
    }
    gMessages.clear();
    ASSERT_TRUE(XDoTool(std::string("key ") + c.Keys));
    EXPECT_TRUE(PumpUntil([&] { return gMessages.size() >= c.Expected.size(); }));
    // All that the keys made is in: xdotool has returned, so their events are on their way.
    EXPECT_TRUE(PumpUntil(QueueIdle));  // nothing more may follow
    EXPECT_EQ(gMessages, c.Expected);
  }
  DestroyWindow(w);
}

// The physical right Alt key (X key code 108) held over a letter key: where the layout makes it Alt
// (the US and the plain Russian layout) the letter is a system character, as with left Alt; where it
// makes it AltGr (German; Russian with the third level on right Alt) the letter is typed in its third
// level, "@" on the Q key in the German layout, for accelerators never see it.
TEST_F(SdlAltKeys, RightAltIsAltOrAltGrAsTheLayoutSays) {
  RequireTools({"xdotool", "setxkbmap"});
  StartHost(AltProc, "SdlRightAlt");
  HWND w = CreateWindowEx(0, "SdlRightAlt", "Right Alt", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr, nullptr,
                          nullptr, nullptr);
  ASSERT_TRUE(w);
  SetFocus(w);
  EXPECT_TRUE(PumpUntil([] { return XFocusName() == "Right Alt" && QueueIdle(); }));
  struct TCase {
    const char* Layout;
    std::vector<std::string> Expected;
  };
  // The Q key (code 24); the key codes and "й" E9 in code page 1251 as python3's codec gives it.
  const TCase cases[] = {
      {"us", {"syskey 51 alt", "syschar 71 alt"}},
      {"ru", {"syskey 51 alt", "syschar E9 alt"}},
      {"de", {"syskey 51 alt", "char 40"}},
      {"ru -option lv3:ralt_switch", {"syskey 51 alt", "char E9"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Layout);
    ASSERT_TRUE(SetXkbMap("-display " + FServer.Display() + " -option"));
    ASSERT_TRUE(SetXkbMap("-display " + FServer.Display() + " " + c.Layout));
    // The X server tells the program of the new keymap before the keys typed after it.
    EXPECT_TRUE(PumpUntil(QueueIdle));
    gMessages.clear();
    ASSERT_TRUE(XDoTool("keydown 108 key 24 keyup 108"));
    EXPECT_TRUE(PumpUntil([&] { return gMessages.size() >= c.Expected.size(); }));
    // All that the keys made is in: xdotool has returned, so their events are on their way.
    EXPECT_TRUE(PumpUntil(QueueIdle));  // nothing more may follow
    EXPECT_EQ(gMessages, c.Expected);
  }
  DestroyWindow(w);
}

}  // namespace
