// The main menu in the form's menu bar, driven with the mouse and the keys.
#include <functional>
#include <string>
#include <vector>

#include "FormsTestSupport.h"
#include "platform/forms/Menus.h"
#include "platform/forms/StdCtrls.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/Resources.h"

namespace {
// Shared by the form's handlers and the tests. Because it is a function-local static it outlives
// every form, so entries stay until someone clears it: SetUp does so for each test, and a test
// with several parts must clear it again between them.
std::vector<std::string>& MainMenuLog() {
  static std::vector<std::string> log;
  return log;
}

// Each handler only appends its own word, so the log shows which items ran, how often and in what
// order. The form text names the handlers as strings ("OnClick = OpenClick"), which is why they
// must also stand in the published table below under exactly those names.
class TMainMenuForm : public TForm {
  DECLARE_METACLASS(TMainMenuForm, TForm)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TMainMenuForm(TComponent* AOwner) : TForm(AOwner) {}
  void OpenClick(TObject*) { MainMenuLog().push_back("open"); }
  void ExitClick(TObject*) { MainMenuLog().push_back("exit"); }
  void CopyClick(TObject*) { MainMenuLog().push_back("copy"); }
  void PasteClick(TObject*) { MainMenuLog().push_back("paste"); }
  void HelpClick(TObject*) { MainMenuLog().push_back("help"); }
};

DEFINE_METACLASS(TMainMenuForm)

BEGIN_PUBLISHED_TABLE(TMainMenuForm)
PUBLISHED_METHODS
  Method("OpenClick", &Self::OpenClick),
  Method("ExitClick", &Self::ExitClick),
  Method("CopyClick", &Self::CopyClick),
  Method("PasteClick", &Self::PasteClick),
  Method("HelpClick", &Self::HelpClick),
END_PUBLISHED_TABLE

const char kFormText[] =
    "object MainMenuForm: TMainMenuForm\n"
    "  Left = 100\n"
    "  Top = 100\n"
    "  Caption = 'Grain'\n"
    "  ClientHeight = 200\n"
    "  ClientWidth = 400\n"
    "  Menu = MainMenu1\n"
    "  PixelsPerInch = 96\n"
    "  TextHeight = 13\n"
    "  object MainMenu1: TMainMenu\n"
    "    object FileItem: TMenuItem\n"
    "      Caption = '&File'\n"
    "      object OpenItem: TMenuItem\n"
    "        Caption = '&Open'\n"
    "        ShortCut = 16463\n"
    "        OnClick = OpenClick\n"
    "      end\n"
    "      object N1: TMenuItem\n"
    "        Caption = '-'\n"
    "      end\n"
    "      object ExitItem: TMenuItem\n"
    "        Caption = 'E&xit'\n"
    "        OnClick = ExitClick\n"
    "      end\n"
    "    end\n"
    "    object EditItem: TMenuItem\n"
    "      Caption = '&Edit'\n"
    "      object CopyItem: TMenuItem\n"
    "        Caption = '&Copy'\n"
    "        Checked = True\n"
    "        OnClick = CopyClick\n"
    "      end\n"
    "      object PasteItem: TMenuItem\n"
    "        Caption = '&Paste'\n"
    "        Enabled = False\n"
    "        OnClick = PasteClick\n"
    "      end\n"
    "    end\n"
    "    object HelpItem: TMenuItem\n"
    "      Caption = '&Help'\n"
    "      OnClick = HelpClick\n"
    "    end\n"
    "  end\n"
    "end\n";
// The entry carries the form's class name, under which the form's text is looked up when it is
// created. The size leaves out the literal's closing zero byte, which is not part of the text.
const TResourceEntry kMainMenuResources[] = {
    {RT_RCDATA, "TMainMenuForm", reinterpret_cast<const Byte*>(kFormText), sizeof(kFormText) - 1}};

// DropDownItem counts rows by this height, so it holds only while the rows above the wanted one
// are ordinary items. The tests ask for row 0 of File and row 1 of Edit, neither of which has the
// separator above it.
constexpr int kDropDownItemHeight = 19;

class MainMenuTest : public FormsTest {
 protected:
  // The class and the resource must be registered before CreateForm, which builds the menu from
  // them. Messages are pumped after Show so that a test starts with no start-up messages left in
  // the queue.
  void SetUp() override {
    FormsTest::SetUp();
    RegisterClasses({TMainMenuForm::StaticClass()});
    RegisterResources(kMainMenuResources, std::size(kMainMenuResources));
    MainMenuLog().clear();
    form = CreateForm<TMainMenuForm>(Application);
    menu = static_cast<TMainMenu*>(form->FindComponent("MainMenu1"));
    form->Show();
    Application->ProcessMessages();
  }
  void TearDown() override {
    // Run's idle handler holds references to Run's locals, so it must not outlive the call; this
    // also covers a Run that was left by an exception.
    Application->OnIdle = nullptr;
    UnregisterResources(kMainMenuResources, std::size(kMainMenuResources));
    FormsTest::TearDown();
  }
  // The cast is not checked: Name has to be that of a TMenuItem in kFormText.
  TMenuItem* Item(const char* Name) { return static_cast<TMenuItem*>(form->FindComponent(Name)); }
  // Answers in screen coordinates, which Host().Click takes as they are. Index is the position in
  // the bar as it stands, so hiding an item moves those after it down by one.
  RECT BarItem(int Index) {
    RECT r{};
    EXPECT_TRUE(GetMenuItemRect(form->WindowHandle(), GetMenu(form->WindowHandle()), Index, &r));
    return r;
  }
  void ClickBar(int Index) {
    const RECT r = BarItem(Index);
    Host().Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // The screen point in the middle of the open drop-down's item at Index.
  POINT DropDownItem(int Index) {
    TWinControl* dropDown = menu->DropDownWindow();
    EXPECT_NE(dropDown, nullptr);
    // EXPECT_NE records the failure but goes on, so the null window has to be caught here before
    // it is used.
    if (dropDown == nullptr) return POINT{};
    // 2 pixels of border, the rows above, then half a row: for Index 1 that is 2 + 19 + 9 = 30
    // below the window's top, inside the second row (21 to 39).
    const TPoint p = dropDown->ClientToScreen(TPoint{20, 2 + Index * kDropDownItemHeight + kDropDownItemHeight / 2});
    return POINT{p.x, p.y};
  }
  // Queues Start's input, then runs the application; while the menu loop runs, each idle turn
  // takes the next step. A loop still running when the steps are spent is cancelled (and fails).
  void Run(const std::function<void()>& Start, std::vector<std::function<void()>> Steps) {
    std::size_t next = 0;
    int spare = 0;
    bool cancelled = false;
    Application->OnIdle = [&](TObject*, bool& Done) {
      // Leaving Done false keeps the application from going to sleep for a message, so idle turns
      // keep coming even when a step queues no input.
      Done = false;
      // Idle turns before the menu opens or after it has closed use up no step.
      if (!menu->Tracking()) return;
      if (next < Steps.size()) {
        Steps[next++]();
      } else if (++spare > 20 && !cancelled) {
        // Turns 1 to 20 after the last step give the menu time to close; turn 21 cancels it. The
        // flag makes sure the cancel is sent once.
        cancelled = true;
        SendMessage(GetCapture(), WM_CANCELMODE, 0, 0);
      }
    };
    // Start queues input, and the menu's loop then runs inside ProcessMessages. That call returns
    // once the menu has closed, so the handler's references to these locals hold all the while.
    Start();
    Application->ProcessMessages();
    Application->OnIdle = nullptr;
    EXPECT_FALSE(cancelled) << "the menu stayed open";
    // A menu that closes too early leaves steps unspent and fails here, so the number of steps is
    // itself part of what a test checks.
    EXPECT_EQ(next, Steps.size());
    EXPECT_FALSE(menu->Tracking());
  }
  static void Press(std::initializer_list<int> Keys) {
    for (int k : Keys) Host().PressKey(k);
  }
  TMainMenuForm* form = nullptr;
  TMainMenu* menu = nullptr;
};
}  // namespace

TEST_F(MainMenuTest, FormShowsTheBarAboveItsDesignedClientArea) {
  HWND wnd = form->WindowHandle();
  HMENU bar = GetMenu(wnd);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetMenuItemCount(bar), 3);
  EXPECT_EQ(form->ClientHeight(), 200);
  EXPECT_EQ(form->ClientWidth(), 400);
  RECT wr, first = BarItem(0), second = BarItem(1);
  GetWindowRect(wnd, &wr);
  const TPoint client = form->ClientToScreen(TPoint{0, 0});
  // Under the caption, above the client area, items left to right.
  EXPECT_GT(first.top, wr.top + GetSystemMetrics(SM_CYCAPTION));
  EXPECT_EQ(first.bottom, client.y);
  EXPECT_EQ(second.left, first.right);
  EXPECT_EQ(SendMessage(wnd, WM_NCHITTEST, 0, MAKELPARAM(first.left + 3, first.top + 3)), HTMENU);
  // Painted in the menu colour with the item texts on it.
  auto pixel = [&](int x, int y) { return Host().Pixel(wnd, x - wr.left, y - wr.top); };
  // 20 pixels in from the right edge lies past the last item, where there is only the bar's
  // background.
  EXPECT_EQ(pixel(wr.right - 20, first.top + 3), GetSysColor(COLOR_MENU));
  int text = 0;
  for (int y = first.top; y < first.bottom; ++y)
    for (int x = first.left; x < first.right; ++x)
      if (GetGValue(pixel(x, y)) < 100) ++text;
  EXPECT_GT(text, 10);
  // Greyed, hidden and renamed items show at once; without a menu the bar goes.
  Item("HelpItem")->SetEnabled(false);
  // Position 2 is Help, after File and Edit.
  EXPECT_TRUE(GetMenuState(GetMenu(wnd), 2, MF_BYPOSITION) & MF_GRAYED);
  Item("EditItem")->SetVisible(false);
  EXPECT_EQ(GetMenuItemCount(GetMenu(wnd)), 2);
  form->SetMenu(nullptr);
  EXPECT_EQ(GetMenu(wnd), nullptr);
  // The window keeps its outer size, so the strip the bar took goes back to the client area.
  EXPECT_EQ(form->ClientHeight(), 200 + GetSystemMetrics(SM_CYMENU));
}

TEST_F(MainMenuTest, ClickOpensTheDropDownAndAClickChoosesAnItem) {
  Run([&] { ClickBar(0); },
      {[&] {
         EXPECT_EQ(menu->SelectedIndex(), 0);
         // Inside a step ASSERT leaves only the lambda, not the test. No click is queued then, and
         // Run's cancel closes the menu.
         ASSERT_NE(menu->DropDownWindow(), nullptr);
         EXPECT_TRUE(GetMenuState(GetMenu(form->WindowHandle()), 0, MF_BYPOSITION) & MF_HILITE);
         // The drop-down hangs under the item.
         RECT item = BarItem(0), drop;
         GetWindowRect(menu->DropDownWindow()->WindowHandle(), &drop);
         EXPECT_EQ(drop.left, item.left);
         EXPECT_EQ(drop.top, item.bottom);
         EXPECT_TRUE(MainMenuLog().empty());
         const POINT open = DropDownItem(0);
         Host().Click(open.x, open.y);
       }});
  EXPECT_EQ(MainMenuLog(), (std::vector<std::string>{"open"}));
  EXPECT_EQ(menu->SelectedIndex(), -1);
  EXPECT_EQ(menu->DropDownWindow(), nullptr);
  EXPECT_FALSE(GetMenuState(GetMenu(form->WindowHandle()), 0, MF_BYPOSITION) & MF_HILITE);

  // The open drop-down follows the mouse along the bar; a disabled item takes no click; a click
  // outside closes everything.
  MainMenuLog().clear();
  // Each step checks what the input queued by the step before it did. SelectedIndex still being 1
  // in the last step shows that the click on the disabled Paste neither ran it nor closed the
  // menu.
  Run([&] { ClickBar(0); },
      {[&] {
         const RECT edit = BarItem(1);
         Host().MoveMouse(edit.left + 3, edit.top + 3);
       },
       [&] {
         EXPECT_EQ(menu->SelectedIndex(), 1);
         const POINT paste = DropDownItem(1);
         Host().Click(paste.x, paste.y);
       },
       [&] {
         EXPECT_EQ(menu->SelectedIndex(), 1);
         const TPoint outside = form->ClientToScreen(TPoint{300, 150});
         Host().Click(outside.x, outside.y);
       }});
  EXPECT_TRUE(MainMenuLog().empty());

  // A bar item without sub-items runs on the click itself; a second click on an open item closes it.
  Run([&] { ClickBar(2); }, {});
  // The first click's drop-down is open when the step clicks the same bar item again. The log
  // below then holds the single "help" of the Run before, so this one chose nothing.
  Run([&] { ClickBar(0); }, {[&] { ClickBar(0); }});
  EXPECT_EQ(MainMenuLog(), (std::vector<std::string>{"help"}));
}

TEST_F(MainMenuTest, KeysOpenMoveAndChoose) {
  struct Case {
    const char* Name;
    std::function<void()> Start;
    std::vector<int> Keys;  // one per idle turn while the menu is open
    std::vector<std::string> Expected;
  };
  auto altAlone = [] { Press({VK_MENU}); };
  // F10, counted on from F1 as the function keys' codes follow one another.
  auto f10 = [] { Press({VK_F1 + 9}); };
  auto altLetter = [](int Letter) {
    return [Letter] {
      Host().KeyDown(VK_MENU);
      Host().PressKey(Letter);
      Host().KeyUp(VK_MENU);
    };
  };
  // Run wants every key used up, so the lists also fix when the menu closes. For Alt+E, Down goes
  // from Copy to Paste, Enter does nothing and leaves the drop-down open, and it then takes one
  // Escape for the drop-down and another for the bar.
  const Case cases[] = {
      {"Alt, Enter opens File at Open", altAlone, {VK_RETURN, VK_RETURN}, {"open"}},
      {"F10, Right, Down, Enter", f10, {VK_RIGHT, VK_DOWN, VK_RETURN}, {"copy"}},
      {"Alt+F, Up wraps to Exit", altLetter('F'), {VK_UP, VK_RETURN}, {"exit"}},
      {"Alt+F, letter of an item", altLetter('F'), {'X'}, {"exit"}},
      {"Alt+E, disabled Paste", altLetter('E'), {VK_DOWN, VK_RETURN, VK_ESCAPE, VK_ESCAPE}, {}},
      {"Alt+F, Right moves the open drop-down", altLetter('F'), {VK_RIGHT, VK_RETURN}, {"copy"}},
      {"Alt+F, Left wraps to Help", altLetter('F'), {VK_LEFT, VK_RETURN}, {"help"}},
      {"Alt+F, Escape twice", altLetter('F'), {VK_ESCAPE, VK_ESCAPE}, {}},
      {"Alt, Alt closes", altAlone, {VK_MENU}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MainMenuLog().clear();
    std::vector<std::function<void()>> steps;
    // The key is captured by value, because the step runs after this loop has ended.
    for (int key : c.Keys) steps.push_back([key] { Host().PressKey(key); });
    Run(c.Start, steps);
    EXPECT_EQ(MainMenuLog(), c.Expected);
  }
  // Alt+H runs the bar item without sub-items at once.
  MainMenuLog().clear();
  // Help has no drop-down to step through, so the input is pumped directly instead of through Run.
  altLetter('H')();
  Application->ProcessMessages();
  EXPECT_EQ(MainMenuLog(), (std::vector<std::string>{"help"}));
  EXPECT_FALSE(menu->Tracking());
}

TEST_F(MainMenuTest, EscapeStepsBackFromTheDropDownToTheBar) {
  Run([&] { Host().KeyDown(VK_MENU); Host().PressKey('E'); Host().KeyUp(VK_MENU); },
      {[&] {
         ASSERT_NE(menu->DropDownWindow(), nullptr);
         Host().PressKey(VK_ESCAPE);
       },
       [&] {
         EXPECT_EQ(menu->DropDownWindow(), nullptr);
         // The bar keeps Edit selected and the menu still tracks; only the second Escape ends it.
         EXPECT_EQ(menu->SelectedIndex(), 1);
         Host().PressKey(VK_ESCAPE);
       }});
  EXPECT_TRUE(MainMenuLog().empty());
}

TEST_F(MainMenuTest, ShortcutsAndKeysOutsideTheMenuStillReachTheForm) {
  // OpenItem's ShortCut of 16463 is 16384 for Ctrl plus 79, the code of O. It runs without the
  // menu opening.
  Host().KeyDown(VK_CONTROL);
  Host().PressKey('O');
  Host().KeyUp(VK_CONTROL);
  Application->ProcessMessages();
  EXPECT_EQ(MainMenuLog(), (std::vector<std::string>{"open"}));
  // Alt used with another key opens nothing.
  Host().KeyDown(VK_MENU);
  // No bar item has Q as its letter. Having been used with a key, Alt must not count as pressed
  // alone when it is released, which would activate the bar.
  Host().PressKey('Q');
  Host().KeyUp(VK_MENU);
  Application->ProcessMessages();
  EXPECT_FALSE(menu->Tracking());
  // The log was not cleared, so the one entry is still the "open" from above.
  EXPECT_EQ(MainMenuLog().size(), 1u);
}

TEST_F(MainMenuTest, MenuKeysWorkWhileAnEditHasTheFocus) {
  auto* edit = new TEdit(form);
  edit->SetBounds(10, 10, 120, 21);
  edit->SetParent(form);
  edit->SetFocus();
  Application->ProcessMessages();
  ASSERT_TRUE(edit->Focused());
  // Alt+E opens Edit and the plain C then chooses Copy, though the edit has the focus throughout.
  Run([] {
        Host().KeyDown(VK_MENU);
        Host().PressKey('E');
        Host().KeyUp(VK_MENU);
      },
      {[] { Host().PressKey('C'); }});
  EXPECT_EQ(MainMenuLog(), (std::vector<std::string>{"copy"}));
  // The letters went to the menu, not into the edit; the edit keeps the focus.
  EXPECT_EQ(edit->GetText(), "");
  EXPECT_TRUE(edit->Focused());
  // Typing again shows that the keyboard goes back to the edit once the menu's loop has ended.
  Host().TypeText("ok");
  Application->ProcessMessages();
  EXPECT_EQ(edit->GetText(), "ok");
}
