// Accelerators on a real desktop, bare and under openbox, with the Latin and the Russian layout. The
// user holds Alt over two letters: the first presses a button of the form ("&Check"), whose click
// asks in a message box; the second answers the box by its button's letter ("&No", "&Да"). The box
// closes while Alt is still down and the window under it gets the keyboard back; Alt's release
// there is no Alt pressed alone: Tab then moves on and F10 opens the menu bar, as the screen shows.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "FormsOnXvfb.h"
#include "platform/forms/Menus.h"
#include "platform/forms/StdCtrls.h"
#include "platform/rtl/UserLanguage.h"
#include "support/XInput.h"
#include "support/Xvfb.h"

namespace {

class AcceleratorKeysOnDesktop : public FormsOnXvfbTest, public testing::WithParamInterface<bool> {
 protected:
  bool UnderWindowManager() const override { return GetParam(); }

  struct TStep {
    std::function<bool()> Ready;
    std::function<void()> Run;
  };
  // Runs the steps from the application's idle step, in whichever loop runs (a message box's own),
  // each once it is ready; true when all ran within AMs. A modal window still up at the end is
  // cancelled and an open menu left by Escape, so a fault fails the test instead of hanging it.
  bool RunSteps(std::vector<TStep> ASteps, int AMs) {
    std::size_t next = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(AMs);
    bool late = false;
    Application->OnIdle = [&](TObject*, bool& Done) {
      Done = false;
      WaitAMoment();
      if (next < ASteps.size() && std::chrono::steady_clock::now() < end) {
        if (ASteps[next].Ready()) ASteps[next++].Run();
        return;
      }
      if (next >= ASteps.size() || late) return;
      late = true;
      if (auto* modal = dynamic_cast<TCustomForm*>(Screen->ActiveForm()); modal != nullptr && modal->Modal())
        modal->SetModalResult(mrCancel);
      XDoTool("keyup alt key Escape Escape");
    };
    EXPECT_TRUE(PumpApplicationUntil([&] { return next >= ASteps.size() || late; }, AMs + 2000));
    Application->OnIdle = nullptr;
    return next >= ASteps.size() && !late;
  }
};

// The bar item's sunken edge as the X server shows it: the top-left pixel of its rectangle.
std::vector<unsigned char> BarItemCorner(const std::string& ADisplay, TForm* AForm, TMainMenu* AMenu) {
  RECT r{};
  if (!GetMenuItemRect(AForm->Handle(), AMenu->Handle(), 0, &r)) return {};
  return XScreenRGB(ADisplay, r.left, r.top, 1, 1);
}

TEST_P(AcceleratorKeysOnDesktop, AltHeldAcrossAButtonAndItsMessageBoxLeavesNoMenuModeBehind) {
  RequireTools({"setxkbmap", "xwininfo"});
  struct TCase {
    const char* Layout;
    TUserLanguage Language;
    const char *Button, *Press, *Answer;
    int Expected;
  };
  // xdotool's key names: the Russian letters as the layout puts them ("П" on G, "Д" on L).
  const TCase cases[] = {
      {"us", TUserLanguage::English, "&Check", "c", "n", IDNO},
      {"us", TUserLanguage::English, "&Check", "c", "y", IDYES},
      {"ru", TUserLanguage::Russian, "&\xCF\xF0\xEE\xE2\xE5\xF0\xE8\xF2\xFC", "Cyrillic_pe", "Cyrillic_de", IDYES},
  };
  auto* form = new TForm(Application);
  form->SetCaption("Keys");
  form->SetBounds(100, 100, 360, 160);
  auto* menu = new TMainMenu(form);
  auto* file = new TMenuItem(menu);
  file->SetCaption("&File");
  menu->Items()->Add(file);
  auto* open = new TMenuItem(menu);
  open->SetCaption("&Open");
  file->Add(open);
  form->SetMenu(menu);
  auto* first = new TEdit(form);
  first->SetBounds(10, 10, 150, 24);
  first->SetParent(form);
  auto* check = new TButton(form);
  check->SetBounds(180, 10, 120, 25);
  check->SetParent(form);
  auto* last = new TEdit(form);
  last->SetBounds(10, 50, 150, 24);
  last->SetParent(form);
  int answer = 0;
  check->OnClick = [&](TObject*) { answer = MessageBox(form->Handle(), "Apply the limits?", "Question", MB_YESNO); };
  ASSERT_NO_FATAL_FAILURE(ShowOnDesktop(form));
  const std::vector<unsigned char> flat = BarItemCorner(Display(), form, menu);
  ASSERT_EQ(flat.size(), 3u);

  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Layout) + " " + c.Press + " " + c.Answer);
    const TUserLanguageGuard language(c.Language);
    ASSERT_TRUE(SetXkbMap(c.Layout));
    check->SetCaption(c.Button);
    answer = 0;
    first->SetFocus();
    PumpApplication(200);
    ASSERT_TRUE(first->Focused());
    bool boxShown = false;
    const bool ran = RunSteps(
        {{[] { return true; }, [&] { XDoTool(std::string("keydown alt key ") + c.Press); }},
         // The box has the X server's keyboard: Alt, still down, goes with the answer's letter.
         {[&] { return XFocusName() == "Question"; },
          [&] {
            boxShown = true;
            XDoTool(std::string("key ") + c.Answer);
          }},
         {[&] { return answer != 0 && XFocusName() == "Keys"; }, [&] { XDoTool("keyup alt"); }}},
        15000);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(answer, c.Expected);
    // A menu loop that Alt's release started would take the keys that follow: it is left by Escape.
    bool menuMode = false;
    Application->OnIdle = [&](TObject*, bool& Done) {
      Done = false;
      WaitAMoment();
      if (!menu->Tracking() || menuMode) return;
      menuMode = true;
      XDoTool("key Escape");
    };
    PumpApplication(500);
    Application->OnIdle = nullptr;
    EXPECT_FALSE(menuMode) << "Alt's release opened the menu bar";
    EXPECT_TRUE(first->Focused());

    ASSERT_TRUE(Keys("Tab"));
    EXPECT_TRUE(check->Focused()) << "Tab moves on";

    // F10 opens the menu bar: its first item shows pressed on the screen until Escape.
    std::vector<unsigned char> pressed;
    EXPECT_TRUE(RunSteps({{[] { return true; }, [&] { XDoTool("key F10"); }},
                          {[&] { return menu->Tracking() && BarItemCorner(Display(), form, menu) != flat; },
                           [&] {
                             pressed = BarItemCorner(Display(), form, menu);
                             XDoTool("key Escape");
                           }},
                          {[&] { return !menu->Tracking(); }, [] {}}},
                         10000));
    EXPECT_EQ(pressed, (std::vector<unsigned char>{128, 128, 128})) << "the sunken edge's shadow";
    EXPECT_EQ(BarItemCorner(Display(), form, menu), flat);
  }
}

INSTANTIATE_TEST_SUITE_P(Desktops, AcceleratorKeysOnDesktop, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& AInfo) {
                           return AInfo.param ? "UnderAWindowManager" : "Bare";
                         });

}  // namespace
