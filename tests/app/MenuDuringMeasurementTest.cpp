// The image's context menu opened by a right click while a measurement runs, and closed by Esc:
// the Esc belongs to the menu and stops nothing. The measurement ends complete, with the figures of
// the tray; while the menu is open the status line keeps the step's name and the commands that wait
// for the measurement are greyed.
#include <string>
#include <vector>

#include "DesktopMainWindow.h"
#include "KernelTrayFile.h"
#include "image/view/TIEImageVect.h"
#include "platform/forms/BitBtn.h"
#include "platform/forms/Button.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menus.h"
#include "platform/forms/PopupMenuWindow.h"
#include "platform/rtl/CodePage.h"
#include "support/PumpMessages.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {
AnsiString Cp(const char* Utf8) { return Utf8ToAnsi(Utf8); }
std::string Str(int V) { return std::to_string(V); }
}  // namespace

using MenuDuringMeasurement = DesktopMainWindowTest;

TEST_F(MenuDuringMeasurement, EscClosingTheMenuDoesNotStopTheMeasurement) {
  TScratchDir dir;
  const std::string tray = dir / "tray.png";
  ASSERT_TRUE(WriteKernelTray(tray));
  Form->OpenImage(tray);
  ASSERT_EQ(Form->ImageFileName, tray);
  Pump(200);

  enum { Waiting, Clicked, Hovered, Closed } state = Waiting;
  AnsiString statusWithMenu;
  std::vector<std::string> greyed;
  bool applyGreyed = false;
  Application->OnMessage = [&](MSG&, bool&) {
    if (state == Waiting && Form->StatusLabel->Caption() == Cp("Фильтрация фона...")) {
      state = Clicked;
      const POINT p = ScreenPoint(Form->DstImage, Form->DstImage->GetWidth() / 2, Form->DstImage->GetHeight() / 2);
      XDo("mousemove " + Str(p.x) + " " + Str(p.y) + " click 3");
    }
  };
  // The menu is looked at, and answered, when its loop waits for the user; a message box is read
  // and answered; the parameters dialog is answered with its OK button.
  std::vector<AnsiString> messages;
  bool okClicked = false;
  Application->OnIdle = [&](TObject*, bool& Done) {
    Done = false;
    auto* menu = dynamic_cast<TPopupMenuWindow*>(FindControl(GetCapture()));
    if (menu != nullptr && IsWindowVisible(menu->Handle())) {
      if (state == Clicked) {
        state = Hovered;
        XDo("mousemove_relative 40 30");  // over the items, as a hand reading them
      } else if (state == Hovered && menu->Hot() >= 0) {
        state = Closed;
        statusWithMenu = Form->StatusLabel->Caption();
        applyGreyed = !Form->BApply->GetEnabled();
        for (int i = 0; i < menu->Count(); ++i)
          if (!menu->Item(i)->IsLine() && !menu->Item(i)->Enabled()) greyed.push_back(menu->Item(i)->Name());
        Screenshot("menu-during-measurement");
        XDo("key Escape");
      }
    } else if (auto* box = dynamic_cast<TMessageForm*>(Screen->ActiveForm()); box != nullptr && box->ModalResult() == mrNone) {
      messages.push_back(box->Message());
      box->SetModalResult(mrOk);
    } else if (Screen->ActiveForm() == Form8 && Form8->ModalResult() == mrNone && !okClicked) {
      okClicked = true;
      const POINT ok = ScreenPoint(Form8->BOk, Form8->BOk->GetWidth() / 2, Form8->BOk->GetHeight() / 2);
      XDo("mousemove " + Str(ok.x) + " " + Str(ok.y) + " click 1");
    }
  };
  // The loops wait for input; a tick wakes them for the next look.
  const UINT_PTR tick = SetTimer(nullptr, 0, 50, nullptr);
  const POINT start = ScreenPoint(Form->BStart, Form->BStart->GetWidth() / 2, Form->BStart->GetHeight() / 2);
  ASSERT_TRUE(XDo("mousemove " + Str(start.x) + " " + Str(start.y) + " click 1"));
  const bool ended = PumpUntil([&] { return state == Closed && !Form->Busy(); }, 60000);
  Pump(300);
  KillTimer(nullptr, tick);
  ASSERT_TRUE(ended);
  Application->OnIdle = nullptr;
  Application->OnMessage = nullptr;
  Screenshot("after-menu-during-measurement");

  EXPECT_EQ(statusWithMenu, Cp("Фильтрация фона..."));
  EXPECT_EQ(greyed, (std::vector<std::string>{"N3", "N5", "N7"})) << "copy and the objects file wait for the measurement";
  EXPECT_TRUE(applyGreyed) << "\"Применить\" waits for the measurement too";
  EXPECT_TRUE(messages.empty()) << "the measurement was stopped";
  // The figures of the tray: 0, 25, 50, 75 and 100 percent.
  ASSERT_EQ(KernelLists().Count(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(KernelPercent(KernelLists().Squares[i]), 25 * static_cast<int>(i));
  EXPECT_EQ(Form->DstImage->ObjectsCount(), 5);
  EXPECT_TRUE(Form->BApply->GetEnabled());
}
