// Copy keys on a real desktop window (the SDL2 host on a private Xvfb server), with the Latin and
// the Russian keyboard layout: the focused memo copies its text to the desktop clipboard, the
// context menu of another control stays out of it, and takes Ctrl+C where its control has the
// focus. The keys go by the physical key, as the desktop's do.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <string>

#include "platform/forms/Forms.h"
#include "platform/forms/Memo.h"
#include "platform/forms/Menus.h"
#include "platform/forms/Panel.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HeadlessHost.h"
#include "support/HeadlessTestHost.h"
#include "support/PumpApplication.h"
#include "support/Tools.h"
#include "support/XInput.h"
#include "support/Xvfb.h"

namespace {

Uint32 FirstSdlWindowId() {
  for (Uint32 id = 1; id < 64; ++id)
    if (SDL_GetWindowFromID(id) != nullptr) return id;
  return 0;
}

void PushKey(Uint32 Window, bool Down, SDL_Keycode Sym, SDL_Scancode Scan, Uint16 Mod) {
  SDL_Event e{};
  e.type = Down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = Window;
  e.key.state = Down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = Sym;
  e.key.keysym.scancode = Scan;
  e.key.keysym.mod = Mod;
  SDL_PushEvent(&e);
}

// Ctrl with a letter key as SDL reports it: `Sym` is what the layout puts on the key (a Latin or
// a Cyrillic letter), `Utf8` the text SDL sends along.
void PushCtrlLetter(Uint32 Window, SDL_Keycode Sym, SDL_Scancode Scan, const char* Utf8) {
  PushKey(Window, true, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL);
  PushKey(Window, true, Sym, Scan, KMOD_LCTRL);
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = Window;
  std::strcpy(e.text.text, Utf8);
  SDL_PushEvent(&e);
  PushKey(Window, false, Sym, Scan, KMOD_LCTRL);
  PushKey(Window, false, SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0);
  // The loop takes the events from SDL's queue at its next look and handles what they make.
  EXPECT_TRUE(PumpApplicationUntil(QueueIdle));
}

// What another program reads from the desktop clipboard. SDL answers it from this thread's event
// loop, so the reader runs aside while the loop goes on.
std::string DesktopText(const std::string& Xclip) {
  auto reader = std::async(std::launch::async, [&] { return XToolOutput(Xclip); });
  // The tool ends within its own time limit.
  EXPECT_TRUE(PumpApplicationUntil([&] { return reader.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; },
                       (InputSeconds + 10) * 1000));
  return reader.get();
}

struct TLayout {
  const char* Name;
  SDL_Keycode A, C;
  const char *TextA, *TextC;
};

TEST(MenuKeysSdl, CopyKeysFollowTheFocusOnBothLayouts) {
  RequireTools({"Xvfb", "xclip"});
  TXvfb server;
  if (server.Display().empty()) SkipOrFailUnderCI("Xvfb could not be started");
  setenv("DISPLAY", server.Display().c_str(), 1);
  auto host = CreateDesktopHost();
  ASSERT_TRUE(host);
  ASSERT_EQ(dynamic_cast<THeadlessHost*>(host.get()), nullptr) << "a display exists: SDL2 is chosen";
  InitFormsUnit();
  {
    auto* form = new TForm(Application);
    form->SetBounds(0, 0, 400, 300);
    auto* memo = new TMemo(form);
    memo->SetBounds(10, 10, 200, 100);
    memo->SetParent(form);
    memo->SetReadOnly(true);
    auto* panel = new TPanel(form);
    panel->SetBounds(10, 150, 200, 100);
    panel->SetParent(form);
    auto* menu = new TPopupMenu(form);
    auto* copy = new TMenuItem(menu);
    copy->SetCaption("Copy");
    copy->SetShortCut(scCtrl | 'C');
    int copied = 0;
    copy->OnClick = [&](TObject*) { ++copied; };
    menu->Items()->Add(copy);
    panel->SetPopupMenu(menu);
    form->Show();
    Uint32 id = 0;
    EXPECT_TRUE(PumpApplicationUntil([&] { return (id = FirstSdlWindowId()) != 0; }, 20000));
    ASSERT_NE(id, 0u);
    const std::string xclip = "xclip -display " + server.Display() + " -selection clipboard -o -t UTF8_STRING";

    const TLayout layouts[] = {{"Latin", SDLK_a, SDLK_c, "a", "c"},
                               {"Russian", 0x444, 0x441, "\xD1\x84", "\xD1\x81"}};  // "ф", "с"
    for (const TLayout& l : layouts) {
      SCOPED_TRACE(l.Name);
      const std::string text = std::string("kernels, ") + l.Name;
      memo->Lines()->SetText(text);
      memo->SetFocus();
      EXPECT_TRUE(PumpApplicationUntil([&] { return memo->Focused(); }));
      ASSERT_TRUE(memo->Focused());
      PushCtrlLetter(id, l.A, SDL_SCANCODE_A, l.TextA);
      PushCtrlLetter(id, l.C, SDL_SCANCODE_C, l.TextC);
      EXPECT_EQ(DesktopText(xclip), text);
      EXPECT_EQ(copied, 0);

      panel->SetFocus();
      EXPECT_TRUE(PumpApplicationUntil([&] { return panel->Focused(); }));
      ASSERT_TRUE(panel->Focused());
      PushCtrlLetter(id, l.C, SDL_SCANCODE_C, l.TextC);
      EXPECT_EQ(copied, 1);
      copied = 0;
      EXPECT_EQ(DesktopText(xclip), text) << "the menu's item ran, not a copy";
    }
  }
  DoneFormsUnit();
  host.reset();
  SetUiHost(&TestHost());  // the other tests of this program run on the headless host
}

}  // namespace
