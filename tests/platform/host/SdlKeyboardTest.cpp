// Keys as SDL delivers them on an X server with a Russian layout: letter keys carry Cyrillic key
// codes and the physical scan code, and SDL sends text even while Ctrl is held.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include "platform/ui/WinUser.h"
#include "SdlTestLoop.h"

namespace {

std::vector<WPARAM> gKeys, gChars;
LRESULT KeysProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_KEYDOWN) gKeys.push_back(wp);
  if (m == WM_CHAR) gChars.push_back(wp);
  return DefWindowProc(w, m, wp, lp);
}

struct TKeyboardFeed {
  Uint32 Window;
  void Key(bool down, SDL_Keycode sym, SDL_Scancode scan, Uint16 mod) const {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = Window;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scan;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  void Text(const char* utf8) const {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = Window;
    std::strcpy(e.text.text, utf8);
    SDL_PushEvent(&e);
  }
  // A Cyrillic letter key pressed with `mod` held, and the text SDL makes of it.
  void Letter(SDL_Keycode sym, SDL_Scancode scan, Uint16 mod, const char* utf8) const {
    Key(true, sym, scan, mod);
    Text(utf8);
    Key(false, sym, scan, mod);
  }
};

using SdlKeyboard = SdlOnXvfbTest;

TEST_F(SdlKeyboard, RussianLayoutShortcutsFollowThePhysicalKeyAndTextStaysCp1251) {
  StartHost(KeysProc, "SdlKeys");
  HWND w = CreateWindowEx(0, "SdlKeys", "Keys", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr, nullptr,
                          nullptr, nullptr);
  ASSERT_TRUE(w);
  SetFocus(w);
  EXPECT_TRUE(PumpUntil(QueueIdle));
  const TKeyboardFeed feed{FirstSdlWindowId()};
  ASSERT_NE(feed.Window, 0u);
  gKeys.clear();
  gChars.clear();

  feed.Key(true, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL);
  feed.Letter(0x441, SDL_SCANCODE_C, KMOD_LCTRL, "\xD1\x81");  // Ctrl + "с" key: Ctrl+C
  feed.Letter(0x43C, SDL_SCANCODE_V, KMOD_LCTRL, "\xD0\xBC");  // Ctrl + "м" key: Ctrl+V
  feed.Key(false, SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0);
  feed.Letter(0x441, SDL_SCANCODE_C, 0, "\xD1\x81");                     // "с"
  feed.Letter(0x432, SDL_SCANCODE_D, KMOD_LSHIFT, "\xD0\x92");           // Shift + "в" key: "В"
  feed.Letter(0x431, SDL_SCANCODE_COMMA, 0, "\xD0\xB1");                 // "б" sits on the comma key
  feed.Letter(SDLK_1, SDL_SCANCODE_1, 0, "1");
  feed.Letter(0x20AC, SDL_SCANCODE_E, KMOD_LCTRL | KMOD_MODE, "\xE2\x82\xAC");  // Ctrl+AltGr is text: "€"
  EXPECT_TRUE(PumpUntil([] { return gChars.size() >= 7; }));
  // Every event fed is taken from SDL's queue at the loop's next look.
  EXPECT_TRUE(PumpUntil(QueueIdle));  // nothing more may follow

  EXPECT_EQ(gChars, (std::vector<WPARAM>{3, 22, 0xF1, 0xC2, 0xE1, '1', 0x88}));
  std::vector<WPARAM> keys;
  for (WPARAM k : gKeys)
    if (k != VK_CONTROL && k != VK_SHIFT) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<WPARAM>{'C', 'V', 'C', 'D', VK_OEM_COMMA, '1', 'E'}));
  DestroyWindow(w);
}

}  // namespace
