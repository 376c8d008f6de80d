// Menus of more items than the monitor holds, of the three kinds (a form's popup menu, a main menu's
// drop-down, the window layer's tracked menu): the window fits the monitor, the last item is reached
// by the keys and by the mouse (a press on the lower scroll arrow scrolls a page, the wheel three
// rows a notch, the pointer resting on an arrow a row at a time), and a menu whose window the
// desktop does not show runs no loop: nothing is chosen in it.
#include <functional>
#include <string>
#include <vector>

#include "FormsTestSupport.h"
#include "platform/forms/Menus.h"
#include "platform/forms/PopupMenuWindow.h"
#include "platform/host/HeadlessHost.h"

namespace {

// Run from the menu's loop each time it waits for input; each call queues input of the host's
// (which the loop takes in before it waits again) until the menu closes.
using TInside = std::function<void(HWND Menu)>;
struct TMenuKind {
  const char* Name;
  // Opens a menu of Count items "item 1" ... and runs AInside from its loop; returns the number of the item whose command ran (1 the first), 0 for none.
  std::function<int(TForm* AForm, int Count, const TInside& AInside)> Run;
};

// Runs AInside from the application's idle time while AWindow is there (shown or not: a loop
// that runs on a menu not shown is heard too).
void WhileThere(const std::function<TWinControl*()>& AWindow, const TInside& AInside) {
  Application->OnIdle = [AWindow, AInside](TObject*, bool& Done) {
    Done = false;
    if (TWinControl* w = AWindow()) AInside(w->Handle());
  };
}

void AddItems(TMenuItem* AParent, TComponent* AOwner, int Count, int& AChosen) {
  for (int i = 1; i <= Count; ++i) {
    auto* item = new TMenuItem(AOwner);
    item->SetCaption("item " + std::to_string(i));
    item->OnClick = [&AChosen, i](TObject*) { AChosen = i; };
    AParent->Add(item);
  }
}

int RunPopupMenu(TForm* AForm, int Count, const TInside& AInside) {
  int chosen = 0;
  auto* menu = new TPopupMenu(AForm);
  AddItems(menu->Items(), menu, Count, chosen);
  WhileThere([menu] { return menu->PopupWindow(); }, AInside);
  menu->Popup(300, 400);
  Application->OnIdle = nullptr;
  delete menu;
  return chosen;
}

int RunMainMenu(TForm* AForm, int Count, const TInside& AInside) {
  int chosen = 0;
  auto* menu = new TMainMenu(AForm);
  auto* bar = new TMenuItem(menu);
  bar->SetCaption("&Long");
  menu->Items()->Add(bar);
  AddItems(bar, menu, Count, chosen);
  menu->SetWindowHandle(AForm->Handle());
  Application->ProcessMessages();
  WhileThere([menu] { return menu->DropDownWindow(); }, AInside);
  menu->TrackKey('L');
  Application->OnIdle = nullptr;
  delete menu;
  return chosen;
}

// The owner hears that the tracked menu waits for input.
TInside gTrackedInside;
LRESULT TrackOwnerProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_ENTERIDLE && gTrackedInside) gTrackedInside(reinterpret_cast<HWND>(LParam));
  return DefWindowProc(Wnd, Msg, WParam, LParam);
}

int RunTrackedMenu(TForm*, int Count, const TInside& AInside) {
  WNDCLASSEX wc;
  wc.lpfnWndProc = TrackOwnerProc;
  wc.lpszClassName = "LongMenusOwner";
  RegisterClassEx(&wc);
  HWND owner = CreateWindowEx(0, "LongMenusOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HMENU menu = CreatePopupMenu();
  for (int i = 1; i <= Count; ++i) AppendMenu(menu, MF_STRING, static_cast<UINT_PTR>(i), ("item " + std::to_string(i)).c_str());
  gTrackedInside = AInside;
  const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD, 300, 400, 0, owner, nullptr);
  gTrackedInside = nullptr;
  DestroyMenu(menu);
  DestroyWindow(owner);
  return chosen;
}

const TMenuKind kMenuKinds[] = {
    {"a popup menu", RunPopupMenu},
    {"a main menu's drop-down", RunMainMenu},
    {"a tracked menu", RunTrackedMenu},
};

class LongMenusTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    Form = new TForm(Application);
    Form->SetBounds(100, 100, 400, 300);
    Form->Show();
    Application->ProcessMessages();
  }
  static RECT WindowOf(HWND Wnd) {
    RECT r{};
    GetWindowRect(Wnd, &r);
    return r;
  }
  // The middle of the scroll arrow below (or above) as the screen shows it.
  static POINT Arrow(HWND Menu, int Direction) {
    const RECT r = WindowOf(Menu);
    return POINT{(r.left + r.right) / 2, Direction > 0 ? r.bottom - 3 - 8 : r.top + 3 + 8};
  }
  // Whether the arrow's glyph shows black (it can scroll), not grey: a black pixel about the middle
  // of its strip, where its triangle lies.
  static bool ArrowBlack(HWND Menu, int Direction) {
    const POINT p = Arrow(Menu, Direction);
    for (int y = p.y - 4; y < p.y + 4; ++y)
      for (int x = p.x - 5; x < p.x + 5; ++x)
        if (Host().ScreenPixel(x, y) == RGB(0, 0, 0)) return true;
    return false;
  }
  static void Press(POINT P) {
    Host().MoveMouse(P.x, P.y);
    Host().Click(P.x, P.y);
  }
  TForm* Form = nullptr;
};

}  // namespace

// The window takes at most the monitor; Up from the first item wraps to the last, which scrolls
// into view and Enter chooses it. By the mouse: presses on the lower arrow scroll page by page
// until it greys, the last row then sits on the last item; a wheel notch back up puts the item
// three before it there; the pointer resting on the upper arrow scrolls on by itself.
TEST_F(LongMenusTest, EveryItemIsReachedOnAMenuThatFitsTheMonitor) {
  for (const TMenuKind& kind : kMenuKinds)
    for (const int count : {54, 1000, 10000}) {
      SCOPED_TRACE(std::string(kind.Name) + ", " + std::to_string(count) + " items");
      int turn = 0;
      const int byKeys = kind.Run(Form, count, [&](HWND Menu) {
        const RECT r = WindowOf(Menu);
        if (turn++ == 0) {
          EXPECT_GE(r.top, 0);
          EXPECT_LE(r.bottom, 1024);
          Host().PressKey(VK_UP);
          return;
        }
        // The hot row shows above the lower arrow: highlight in the list's last rows on the screen.
        bool hotShown = false;
        for (int y = r.bottom - 3 - 16 - 19; y < r.bottom - 3 - 16; ++y)
          hotShown = hotShown || Host().ScreenPixel(r.left + 10, y) == GetSysColor(COLOR_HIGHLIGHT);
        EXPECT_TRUE(hotShown);
        Host().PressKey(VK_RETURN);
      });
      EXPECT_EQ(byKeys, count);
      turn = 0;
      POINT last{};
      const int byMouse = kind.Run(Form, count, [&](HWND Menu) {
        const RECT r = WindowOf(Menu);
        if (turn++ == 0) {
          EXPECT_TRUE(ArrowBlack(Menu, 1));
          EXPECT_FALSE(ArrowBlack(Menu, -1));
        }
        if (last.x == 0 && turn < count && ArrowBlack(Menu, 1)) {
          Press(Arrow(Menu, 1));
          return;
        }
        if (last.x == 0) {
          EXPECT_TRUE(ArrowBlack(Menu, -1));
          // Rows of 19 from under the upper arrow; the last one that fits above the lower arrow.
          const int room = r.bottom - r.top - 2 * (3 + 16);
          last = POINT{r.left + 30, r.top + 3 + 16 + (room / 19 - 1) * 19 + 9};
          Host().MoveMouse(last.x, last.y);
          Host().Wheel(last.x, last.y, WHEEL_DELTA);
          return;
        }
        Host().Click(last.x, last.y);
      });
      EXPECT_EQ(byMouse, count - 3);
    }
}

TEST_F(LongMenusTest, ThePointerRestingOnAnArrowScrolls) {
  for (const TMenuKind& kind : kMenuKinds) {
    SCOPED_TRACE(kind.Name);
    const DWORD start = GetTickCount();
    bool moved = false, scrolled = false;
    kind.Run(Form, 200, [&](HWND Menu) {
      if (!moved) {
        moved = true;
        EXPECT_FALSE(ArrowBlack(Menu, -1));
        const POINT below = Arrow(Menu, 1);
        Host().MoveMouse(below.x, below.y);
        return;
      }
      scrolled = ArrowBlack(Menu, -1);
      // Twice: the first leaves a main menu's drop-down for its bar.
      if (scrolled || GetTickCount() - start > 20000) Host().PressKey(VK_ESCAPE), Host().PressKey(VK_ESCAPE);
    });
    EXPECT_TRUE(scrolled);
  }
}

// The desktop refuses the menu's window: the opening call returns without a loop, and the keys and
// the click waiting for it choose nothing.
TEST_F(LongMenusTest, AMenuThatDoesNotShowChoosesNothing) {
  for (const TMenuKind& kind : kMenuKinds) {
    SCOPED_TRACE(kind.Name);
    Host().SetRefusesWindows(true);
    Host().PressKey(VK_UP);
    Host().PressKey(VK_RETURN);
    Host().Click(310, 410);
    bool inside = false;
    const int chosen = kind.Run(Form, 20, [&](HWND) {
      inside = true;
      Host().PressKey(VK_ESCAPE);
    });
    Host().SetRefusesWindows(false);
    Host().ProcessMessages();
    EXPECT_EQ(chosen, 0);
    EXPECT_FALSE(inside);
  }
}
