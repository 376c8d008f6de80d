// A measurement on a real desktop, started with the mouse: "Измерить", then OK in the parameters
// dialog. Esc that nothing else takes stops it, and the report says so; the image's context menu
// opened by a right click while it runs, and closed by Esc, stops nothing: the measurement ends
// complete, with the figures of the tray. While the menu is open the status line keeps the step's
// name and the commands that wait for the measurement are greyed.
#include <functional>
#include <string>
#include <vector>

#include "DesktopMainWindow.h"
#include "KernelTrayFile.h"
#include "image/view/TIEImageVect.h"
#include "platform/forms/BitBtn.h"
#include "platform/forms/Button.h"
#include "platform/forms/Label.h"
#include "platform/forms/Memo.h"
#include "platform/forms/Menus.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/PopupMenuWindow.h"
#include "platform/rtl/CodePage.h"
#include "support/PumpMessages.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {
AnsiString Cp(const char* Utf8) { return Utf8ToAnsi(Utf8); }
std::string Str(int V) { return std::to_string(V); }
}  // namespace

class MeasureOnDesktop : public DesktopMainWindowTest {
 protected:
  void SetUp() override {
    DesktopMainWindowTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(WriteKernelTray(Dir / "tray.png"));
    Form->OpenImage(Dir / "tray.png");
    ASSERT_EQ(Form->ImageFileName, Dir / "tray.png");
    PumpFor(200);
  }
  // Clicks "Измерить" and OK, and pumps until the measurement has ended. AtBackground runs once,
  // inside the measurement, when the background step has begun; WhileMenu runs whenever the
  // measurement waits in an open popup menu. The message boxes that come are answered with OK;
  // their texts are given back.
  std::vector<AnsiString> Measure(const std::function<void()>& AtBackground,
                                  const std::function<void(TPopupMenuWindow*)>& WhileMenu) {
    bool atBackground = false, okClicked = false, ended = false;
    std::vector<AnsiString> messages;
    Application->OnMessage = [&](MSG&, bool&) {
      if (!atBackground && Form->StatusLabel->Caption() == Cp("Фильтрация фона...")) {
        atBackground = true;
        AtBackground();
      }
    };
    Application->OnIdle = [&](TObject*, bool& Done) {
      Done = false;
      auto* menu = dynamic_cast<TPopupMenuWindow*>(FindControl(GetCapture()));
      if (menu != nullptr && IsWindowVisible(menu->Handle())) {
        WhileMenu(menu);
      } else if (auto* box = dynamic_cast<TMessageForm*>(Screen->ActiveForm());
                 box != nullptr && box->ModalResult() == mrNone) {
        messages.push_back(box->Message());
        Screenshot("message-after-measurement");
        box->SetModalResult(mrOk);
      } else if (Screen->ActiveForm() == Form8 && Form8->ModalResult() == mrNone && !okClicked) {
        okClicked = true;
        ClickAt(Form8->BOk);
      }
    };
    // The loops wait for input; a tick wakes them for the next look.
    const UINT_PTR tick = SetTimer(nullptr, 0, 50, nullptr);
    ClickAt(Form->BStart);
    ended = PumpUntil([&] { return atBackground && !Form->Busy() && Screen->ActiveForm() == Form; }, 60000);
    PumpFor(300);
    KillTimer(nullptr, tick);
    Application->OnIdle = nullptr;
    Application->OnMessage = nullptr;
    EXPECT_TRUE(ended) << "the measurement ran and ended";
    return messages;
  }
  void ClickAt(TControl* Control, int Button = 1) {
    const POINT p = ScreenPoint(Control, Control->GetWidth() / 2, Control->GetHeight() / 2);
    XDo("mousemove " + Str(p.x) + " " + Str(p.y) + " click " + Str(Button));
  }
  void ExpectTheTraysFigures() {
    ASSERT_EQ(KernelLists().Count(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(KernelPercent(KernelLists().Squares[i]), 25 * static_cast<int>(i));
    EXPECT_EQ(Form->DstImage->ObjectsCount(), 5);
  }
  TScratchDir Dir;
};

TEST_F(MeasureOnDesktop, EscClosingTheMenuDoesNotStopTheMeasurement) {
  enum { Clicked, Hovered, Closed } state = Clicked;
  AnsiString statusWithMenu;
  std::vector<std::string> greyed;
  bool applyGreyed = false;
  const std::vector<AnsiString> messages = Measure([&] { ClickAt(Form->DstImage, 3); },
                                                   [&](TPopupMenuWindow* Menu) {
                                                     if (state == Clicked) {
                                                       state = Hovered;
                                                       XDo("mousemove_relative 40 30");  // over the items
                                                     } else if (state == Hovered && Menu->Hot() >= 0) {
                                                       state = Closed;
                                                       statusWithMenu = Form->StatusLabel->Caption();
                                                       applyGreyed = !Form->BApply->GetEnabled();
                                                       for (int i = 0; i < Menu->Count(); ++i)
                                                         if (!Menu->Item(i)->IsLine() && !Menu->Item(i)->Enabled())
                                                           greyed.push_back(Menu->Item(i)->Name());
                                                       Screenshot("menu-during-measurement");
                                                       XDo("key Escape");
                                                     }
                                                   });
  Screenshot("after-menu-during-measurement");
  EXPECT_EQ(state, Closed) << "the menu opened and closed";
  EXPECT_EQ(statusWithMenu, Cp("Фильтрация фона..."));
  EXPECT_EQ(greyed, (std::vector<std::string>{"N3", "N5", "N7"})) << "copy and the objects file wait for the measurement";
  EXPECT_TRUE(applyGreyed) << "\"Применить\" waits for the measurement too";
  EXPECT_TRUE(messages.empty()) << "the measurement was stopped";
  // The figures of the tray: 0, 25, 50, 75 and 100 percent.
  ExpectTheTraysFigures();
  EXPECT_TRUE(Form->BApply->GetEnabled());
}

TEST_F(MeasureOnDesktop, EscStopsTheMeasurementAndTheReportSaysSo) {
  const std::vector<AnsiString> messages = Measure([&] { XDo("key Escape"); }, [](TPopupMenuWindow*) {});
  EXPECT_EQ(messages, std::vector<AnsiString>{Cp("Измерение остановлено клавишей Esc: результаты неполные.")});
  Form->Pages->SetActivePageIndex(2);
  PumpFor(500);
  Screenshot("report-after-esc");
  ASSERT_GT(Form->Memo1->Lines()->Count(), 2);
  EXPECT_EQ(Form->Memo1->Lines()->Strings(0), Cp("Измерение остановлено клавишей Esc:"));
  EXPECT_EQ(Form->Memo1->Lines()->Strings(1), Cp("результаты неполные."));
}
