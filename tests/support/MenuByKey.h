#pragma once
// A context menu opened from the keyboard on a private X server, as the user meets it: the key typed
// through XTest, the menu taken as open once the X server shows it as it painted itself, and the
// keys that choose in it typed only then. For test programs that link platform/forms.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/Menus.h"
#include "platform/forms/PopupMenuWindow.h"
#include "support/PumpApplication.h"
#include "support/PumpMessages.h"
#include "support/WindowOnScreen.h"
#include "support/XInput.h"

// A test's own popup menu: AItem first, "Other" second; a click on either is noted in AClicked.
inline TPopupMenu* TwoItemMenu(TComponent* AOwner, const char* AItem, std::vector<std::string>& AClicked) {
  auto* menu = new TPopupMenu(AOwner);
  for (const char* caption : {AItem, "Other"}) {
    auto* item = new TMenuItem(menu);
    item->SetCaption(caption);
    item->OnClick = [&AClicked, caption](TObject*) { AClicked.emplace_back(caption); };
    menu->Items()->Add(item);
  }
  return menu;
}

// Types AKey and, once the menu that opened (it holds the mouse) shows on ADisplay's screen, runs
// AOnShown and types AThen; a menu that does not show within EventWaitMs is closed with Escape.
// Returns once the menu is gone: its top-left corner on the screen, left -1 when none showed.
inline POINT OpenMenuByKey(const std::string& ADisplay, const std::string& AKey, const std::string& AThen,
                           const std::function<void()>& AOnShown = {}) {
  POINT corner{-1, -1};
  bool typed = false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(EventWaitMs);
  Application->OnIdle = [&](TObject*, bool& Done) {
    Done = false;
    WaitAMoment();
    if (typed) return;
    if (std::chrono::steady_clock::now() > end) {
      typed = true;
      XDoTool("key Escape");
      return;
    }
    auto* menu = dynamic_cast<TPopupMenuWindow*>(FindControl(GetCapture()));
    if (menu == nullptr || !IsWindowVisible(menu->Handle())) return;
    if (!WindowShownOnScreen(ADisplay, menu->Handle())) return;  // not on the screen yet
    RECT r{};
    GetWindowRect(menu->Handle(), &r);
    corner = POINT{r.left, r.top};
    if (AOnShown) AOnShown();
    typed = true;
    XDoTool("key " + AThen);
  };
  XDoTool("key " + AKey);
  EXPECT_TRUE(PumpApplicationUntil([&] { return typed && GetCapture() == nullptr; }, 2 * EventWaitMs));
  Application->OnIdle = nullptr;
  return corner;
}
