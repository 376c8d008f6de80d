// Menus of 54, 1,000 and 10,000 items on a real desktop, bare and under openbox, as the user meets
// them: a popup menu opened by a right click and a main menu's drop-down opened by a click on its
// bar item (clicks and keys through XTest). The menu shows on the screen (its pixels there are the
// ones it painted) within the screen; End reaches the last item, and Return runs it;
// presses on the lower scroll arrow bring the last item into view, and a click runs it. Beside
// them, SDL's largest window: a top-level window the window layer is asked to make larger shows on
// the X server at the size the layer gives it, and the host refuses a larger one outright.
#include <chrono>
#include <functional>
#include <string>

#include "FormsOnXvfb.h"
#include "platform/forms/Menus.h"
#include "platform/forms/Panel.h"
#include "platform/forms/PopupMenuWindow.h"
#include "support/WindowOnScreen.h"

namespace {

class LongMenusOnDesktop : public FormsOnXvfbTest, public testing::WithParamInterface<bool> {
 protected:
  bool UnderWindowManager() const override { return GetParam(); }

  void SetUp() override {
    FormsOnXvfbTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    Form = new TForm(Application);
    Form->SetCaption("Long menus");
    Form->SetBounds(100, 100, 400, 250);
    Bar = new TMainMenu(Form);
    auto* long_ = new TMenuItem(Bar);
    long_->SetCaption("&Long");
    Bar->Items()->Add(long_);
    Form->SetMenu(Bar);
    Popup = new TPopupMenu(Form);
    Panel = new TPanel(Form);
    Panel->SetBounds(10, 10, 370, 170);
    Panel->SetParent(Form);
    Panel->SetPopupMenu(Popup);
  }
  // Count items "item 1" ... under AParent, each noting its number in Chosen when it runs. Filled
  // off its menu: a main menu lays out its bar again for every item added.
  void Fill(TMenuItem* AParent, int Count) {
    TMenuItem* holder = AParent->Parent();
    const Integer at = holder != nullptr ? holder->IndexOf(AParent) : -1;
    if (holder != nullptr) holder->Remove(AParent);
    while (AParent->Count() > 0) delete AParent->Items(0);
    for (int i = 1; i <= Count; ++i) {
      auto* item = new TMenuItem(Form);
      item->SetCaption("item " + std::to_string(i));
      item->OnClick = [this, i](TObject*) { Chosen = i; };
      AParent->Add(item);
    }
    if (holder != nullptr) holder->Insert(at, AParent);
  }
  // Opens the menu by AOpen (xdotool's arguments) and drives it from its loop's idle time: AStep
  // runs with the shown menu's window until it answers true (it types or clicks through xdotool in
  // between); past the time a wait may take the menu is closed by Escape. True when every step came.
  bool Drive(const std::string& AOpen, const std::function<TPopupMenuWindow*()>& AMenu,
             const std::function<bool(TPopupMenuWindow*)>& AStep) {
    bool done = false, late = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(EventWaitMs);
    Application->OnIdle = [&](TObject*, bool& Done) {
      Done = false;
      WaitAMoment();
      if (done || late) return;
      if (std::chrono::steady_clock::now() > end) {
        late = true;
        EXPECT_TRUE(XDoTool("key Escape Escape"));
        return;
      }
      TPopupMenuWindow* menu = AMenu();
      if (menu == nullptr || !IsWindowVisible(menu->Handle())) return;
      done = AStep(menu);
    };
    const bool opened = XDoTool(AOpen);
    EXPECT_TRUE(PumpApplicationUntil([&] { return (done || late) && GetCapture() == nullptr; }, 2 * EventWaitMs));
    Application->OnIdle = nullptr;
    return opened && done && !late;
  }
  TForm* Form = nullptr;
  TMainMenu* Bar = nullptr;
  TPopupMenu* Popup = nullptr;
  TPanel* Panel = nullptr;
  int Chosen = 0;
};

std::string ScreenPointText(POINT P) { return std::to_string(P.x) + " " + std::to_string(P.y); }

TEST_P(LongMenusOnDesktop, TheLastItemIsReachedByKeysAndByTheMouse) {
  ASSERT_NO_FATAL_FAILURE(ShowOnDesktop(Form));
  RECT barItem{};
  ASSERT_TRUE(GetMenuItemRect(Form->Handle(), GetMenu(Form->Handle()), 0, &barItem));
  const TPoint inPanel = Panel->ClientToScreen(TPoint{40, 30});
  struct TKind {
    const char* Name;
    TMenuItem* Items;
    std::string Open;
    std::function<TPopupMenuWindow*()> Menu;
  };
  const TKind kinds[] = {
      {"a popup menu", Popup->Items(), "mousemove " + ScreenPointText(POINT{inPanel.x, inPanel.y}) + " click 3",
       [this] { return dynamic_cast<TPopupMenuWindow*>(Popup->PopupWindow()); }},
      {"a main menu's drop-down", Bar->Items()->Items(0),
       "mousemove " + ScreenPointText(POINT{(barItem.left + barItem.right) / 2, (barItem.top + barItem.bottom) / 2}) + " click 1",
       [this] { return dynamic_cast<TPopupMenuWindow*>(Bar->DropDownWindow()); }},
  };
  for (const TKind& kind : kinds)
    for (const int count : {54, 1000, 10000}) {
      const std::string name = std::string(kind.Name) + ", " + std::to_string(count) + " items";
      SCOPED_TRACE(name);
      Fill(kind.Items, count);
      // By the keys: End, wherever the pointer left the hot item, reaches the last, which scrolls
      // into view.
      Chosen = 0;
      int step = 0;
      const bool byKeys = Drive(kind.Open, kind.Menu, [&](TPopupMenuWindow* Menu) {
        if (!WindowShownOnScreen(Display(), Menu->Handle())) return false;
        if (step == 0) {
          const TRect r = Menu->BoundsRect();
          EXPECT_GE(r.top, 0);
          EXPECT_LE(r.bottom, 1024);
          EXPECT_EQ(Menu->Rows().Scrolls(), count > 50);
          step = 1;
          EXPECT_TRUE(XDoTool("key End"));
          return false;
        }
        if (Menu->Hot() != count - 1) return false;
        if (count == 10000) {
          const std::string png = testing::TempDir() + "LongMenu" + (GetParam() ? "Openbox" : "Bare") +
                                  (kind.Items == Popup->Items() ? "Popup" : "Bar") + ".png";
          EXPECT_TRUE(XScreenToFile(Display(), png));
          RecordProperty(name, png);
        }
        EXPECT_TRUE(XDoTool("key Return"));
        return true;
      });
      EXPECT_TRUE(byKeys);
      EXPECT_EQ(Chosen, count);
      // By the mouse: a page a press on the lower arrow, then a click on the last row.
      Chosen = 0;
      step = 0;
      const bool byMouse = Drive(kind.Open, kind.Menu, [&](TPopupMenuWindow* Menu) {
        const TRect r = Menu->BoundsRect();
        const int middle = (r.left + r.right) / 2;
        if (step == 0) {
          if (!WindowShownOnScreen(Display(), Menu->Handle())) return false;
          step = 1;
          const int pages = count / std::max(1, Menu->Rows().Shown()) + 2;
          EXPECT_TRUE(XDoTool("mousemove " + ScreenPointText(POINT{middle, r.bottom - 3 - 8}) + " click --repeat " +
                              std::to_string(pages) + " --delay 2 1"));
          return false;
        }
        if (Menu->Rows().CanScroll(1) || !WindowShownOnScreen(Display(), Menu->Handle())) return false;
        const RECT last = Menu->Rows().RowRect(count - 1, r.right - r.left);
        EXPECT_NE(last.bottom, 0) << "the last item is not shown";
        EXPECT_TRUE(XDoTool("mousemove " + ScreenPointText(POINT{middle, r.top + (last.top + last.bottom) / 2}) + " click 1"));
        return true;
      });
      EXPECT_TRUE(byMouse);
      EXPECT_EQ(Chosen, count);
    }
}

// The X server takes windows up to 32767 pixels, SDL none past 16384: what the layer shows is no
// larger, and the host answers that it cannot show a larger window instead of leaving it unseen.
TEST_P(LongMenusOnDesktop, NoWindowIsLargerThanSdlShows) {
  HWND wide = CreateWindowEx(0, "STATIC", "Wide window", WS_POPUP, 0, 0, 40000, 40, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(wide);
  ShowWindow(wide, SW_SHOWNOACTIVATE);
  EXPECT_TRUE(IsWindowVisible(wide));
  EXPECT_TRUE(PumpApplicationUntil([] { return XWindowRect("Wide window").Width == kLargestTopLevel; }))
      << XWindowRect("Wide window").Width;
  HWND tall = CreateWindowEx(0, "STATIC", "Tall window", WS_POPUP, 0, 0, 40, 100, nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(FHost->TopLevelShown(tall, RECT{0, 0, 40, kLargestTopLevel + 1}));
  EXPECT_EQ(XWindowRect("Tall window").Left, -1);
  DestroyWindow(tall);
  DestroyWindow(wide);
}

INSTANTIATE_TEST_SUITE_P(BareAndUnderOpenbox, LongMenusOnDesktop, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& AInfo) { return AInfo.param ? "Openbox" : "Bare"; });

}  // namespace
