// The main window's context menus from the keyboard on a real desktop under a window manager: with
// the image view focused Shift+F10 opens the image's menu at the view's corner, and with a chart
// focused (a click gives it the keyboard) the Menu key or Shift+F10 opens its copy menu; the arrows
// and Enter then run an item. What the user gets is read from outside: the menu on the screen where
// the control is, the zoom the item set, the copied chart offered on the X clipboard.
#include <chrono>
#include <future>
#include <string>

#include "DesktopMainWindow.h"
#include "KernelTrayFile.h"
#include "chart/chart/Chart.h"
#include "image/view/TIEImageView.h"
#include "platform/forms/Menus.h"
#include "platform/forms/PageControl.h"
#include "support/MenuByKey.h"
#include "support/PumpApplication.h"
#include "support/PumpMessages.h"
#include "support/ScratchDir.h"
#include "support/XInput.h"

class ContextMenuKeysOnDesktop : public DesktopMainWindowTest {
 protected:
  bool UnderWindowManager() const override { return true; }

  // Types AKey with AControl focused and, once the menu that opened shows on the screen, AThen;
  // the menu's top-left corner on the screen (left -1 when no menu showed within the time).
  POINT OpenAndChoose(TWinControl* AControl, const std::string& AKey, const std::string& AThen) {
    EXPECT_TRUE(AControl->Focused());
    return OpenMenuByKey(Server->Display(), AKey, AThen, [&] { Screenshot(("menu-by-" + AKey).c_str()); });
  }
  // The targets the X clipboard offers, as another program reads them.
  std::string ClipboardTargets() {
    auto reader = std::async(std::launch::async, [] {
      return XToolOutput("xclip -selection clipboard -o -t TARGETS 2>/dev/null");
    });
    while (reader.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) PumpApplication(20);
    return reader.get();
  }
  void ClickOn(TControl* AControl) {
    const POINT p = ScreenPoint(AControl, AControl->GetWidth() / 2, AControl->GetHeight() / 2);
    XDo("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1");
    PumpApplication(300);
  }
  TScratchDir Dir;
};

TEST_F(ContextMenuKeysOnDesktop, TheImagesMenuAndTheChartsCopyMenusOpenFromTheKeyboard) {
  RequireTools({"xclip"});
  ASSERT_TRUE(WriteKernelTray(Dir / "tray.png"));
  Form->OpenImage(Dir / "tray.png");
  ASSERT_EQ(Form->ImageFileName, Dir / "tray.png");
  PumpApplication(300);
  Form->SrcImage->SetZoom(300);
  Form->SrcImage->SetFocus();
  PumpApplication(200);

  // The image's menu at the view's corner; its first item shows the image at 100 %.
  const TPoint view = Form->SrcImage->ClientToScreen(TPoint{0, 0});
  const POINT imageMenu = OpenAndChoose(Form->SrcImage, "shift+F10", "Down Return");
  EXPECT_EQ(imageMenu.x, view.x);
  EXPECT_EQ(imageMenu.y, view.y);
  EXPECT_TRUE(PumpApplicationUntil([&] { return Form->SrcImage->GetZoom() == 100; }, 3000)) << "the item ran";

  // The charts' copy menus: the first item copies a bitmap, the second a metafile.
  Form->Pages->SetActivePageIndex(2);
  PumpApplication(300);
  struct TCase {
    TChart* Chart;
    const char* Key;
    const char* Then;
    const char* Target;
  };
  const TCase cases[] = {
      {Form->LevelChart, "Menu", "Down Return", "image/png"},
      {Form->KorvexChart, "shift+F10", "Down Down Return", "image/emf"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Key);
    ClickOn(c.Chart);
    ASSERT_TRUE(c.Chart->Focused()) << "a click gives the chart the keyboard";
    const TPoint chart = c.Chart->ClientToScreen(TPoint{0, 0});
    const POINT menu = OpenAndChoose(c.Chart, c.Key, c.Then);
    EXPECT_EQ(menu.x, chart.x);
    EXPECT_EQ(menu.y, chart.y);
    EXPECT_NE(ClipboardTargets().find(c.Target), std::string::npos) << "the chart was copied";
  }
}
