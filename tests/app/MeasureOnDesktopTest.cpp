// A measurement on a real desktop, started with the mouse: "Измерить", then OK in the parameters
// dialog. Esc that nothing else takes stops it, and the report says so; the image's context menu
// opened by a right click while it runs, and closed by Esc, stops nothing: the measurement ends
// complete, with the figures of the tray. While the menu is open the status line keeps the step's
// name and the commands that wait for the measurement are greyed.
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DesktopMainWindow.h"
#include "KernelTrayFile.h"
#include "chart/chart/Chart.h"
#include "image/view/TIEImageVect.h"
#include "platform/forms/BitBtn.h"
#include "platform/forms/Button.h"
#include "platform/forms/Label.h"
#include "platform/forms/Memo.h"
#include "platform/forms/Menus.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/PopupMenuWindow.h"
#include "platform/rtl/CodePage.h"
#include "platform/ui/controls/StandardControls.h"
#include "support/DesktopInput.h"
#include "support/PumpMessages.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"
#include "support/XInput.h"

namespace {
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
    EXPECT_TRUE(PumpUntil(QueueIdle));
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
      if (!atBackground && Form->StatusLabel->Caption() == Utf8ToAnsi("Фильтрация фона...")) {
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
    EXPECT_TRUE(PumpUntil(QueueIdle));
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
  EXPECT_EQ(statusWithMenu, Utf8ToAnsi("Фильтрация фона..."));
  EXPECT_EQ(greyed, (std::vector<std::string>{"N3", "N5", "N7"})) << "copy and the objects file wait for the measurement";
  EXPECT_TRUE(applyGreyed) << "\"Применить\" waits for the measurement too";
  EXPECT_TRUE(messages.empty()) << "the measurement was stopped";
  // The figures of the tray: 0, 25, 50, 75 and 100 percent.
  ExpectTheTraysFigures();
  EXPECT_TRUE(Form->BApply->GetEnabled());
}

TEST_F(MeasureOnDesktop, EscStopsTheMeasurementAndTheReportSaysSo) {
  const std::vector<AnsiString> messages = Measure([&] { XDo("key Escape"); }, [](TPopupMenuWindow*) {});
  EXPECT_EQ(messages, std::vector<AnsiString>{Utf8ToAnsi("Измерение остановлено клавишей Esc: результаты неполные.")});
  Form->Pages->SetActivePageIndex(2);
  EXPECT_TRUE(PumpUntil(QueueIdle));
  Screenshot("report-after-esc");
  ASSERT_GT(Form->Memo1->Lines()->Count(), 2);
  EXPECT_EQ(Form->Memo1->Lines()->Strings(0), Utf8ToAnsi("Измерение остановлено клавишей Esc:"));
  EXPECT_EQ(Form->Memo1->Lines()->Strings(1), Utf8ToAnsi("результаты неполные."));
}

// The smallest window an operator can drag the frame to, under a window manager, after a
// measurement: both charts whole on the screen. The brightness axis runs to 255: the tray's two
// green levels, 70 and 170, stand at the middle of the red and the yellow bars, and from their
// distance the ends of the plot's frame are read as levels. The distribution shows its ten marks,
// and the tray's five kernels (0, 25, 50, 75 and 100 %) stand in the first, third, sixth, eighth
// and tenth place.
class SmallWindowOnDesktop : public MeasureOnDesktop {
 protected:
  bool UnderWindowManager() const override { return true; }
};

namespace {
// The screen as X shows it, for looking at pixels by screen point.
struct TScreenGrab {
  int X = 0, Y = 0, W = 0, H = 0;
  std::vector<unsigned char> Rgb;
  bool Has(int Px, int Py) const { return Px >= X && Py >= Y && Px < X + W && Py < Y + H; }
  bool Is(int Px, int Py, unsigned char R, unsigned char G, unsigned char B) const {
    if (!Has(Px, Py)) return false;
    const unsigned char* p = &Rgb[(std::size_t(Py - Y) * W + (Px - X)) * 3];
    return p[0] == R && p[1] == G && p[2] == B;
  }
};
// The runs of columns [First, Last] of a screen rectangle in which Hit holds for some row.
std::vector<std::pair<int, int>> ColumnRuns(const TRect& R, const std::function<bool(int, int)>& Hit) {
  std::vector<std::pair<int, int>> runs;
  for (int x = R.left; x < R.right; ++x) {
    bool hit = false;
    for (int y = R.top; y < R.bottom && !hit; ++y) hit = Hit(x, y);
    if (!hit) continue;
    if (!runs.empty() && runs.back().second == x - 1) runs.back().second = x;
    else runs.emplace_back(x, x);
  }
  return runs;
}
double Middle(const std::pair<int, int>& Run) { return (Run.first + Run.second) / 2.0; }
TRect ScreenRect(TControl* C) {
  const POINT p = C->ClientToScreen(TPoint{0, 0});
  return TRect{p.x, p.y, p.x + C->GetWidth(), p.y + C->GetHeight()};
}
}  // namespace

TEST_F(SmallWindowOnDesktop, ChartsWholeAfterAMeasurement) {
  RequireTools({"xdotool"});
  Form->SetWindowState(wsNormal);
  EXPECT_TRUE(PumpUntil([&] { return ShownOnDesktop(Form); }));
  // The frame's lower right corner dragged far up and left: the window stops at its least size.
  // Each step waits until the window layer has taken it in.
  const int cornerX = Form->GetLeft() + Form->GetWidth() - 3, cornerY = Form->GetTop() + Form->GetHeight() - 3;
  const auto pointerAt = [](int X, int Y) {
    POINT c;
    return GetCursorPos(&c) && c.x == X && c.y == Y;
  };
  const auto held = [] { return GetKeyState(VK_LBUTTON) < 0; };
  ASSERT_TRUE(XDo("mousemove " + Str(cornerX) + " " + Str(cornerY) + " mousedown 1"));
  EXPECT_TRUE(PumpUntil([&] { return pointerAt(cornerX, cornerY) && held(); }));
  for (int step = 1; step <= 3; ++step) {
    XDo("mousemove " + Str(cornerX - 150 * step) + " " + Str(cornerY - 120 * step));
    EXPECT_TRUE(PumpUntil([&] { return pointerAt(cornerX - 150 * step, cornerY - 120 * step); }));
  }
  ASSERT_TRUE(XDo("mouseup 1"));
  EXPECT_TRUE(PumpUntil([&] { return !held(); }));
  // The size is read from the X server once it shows the window as the window layer has it (a
  // window manager applies a size some time after it is asked).
  const std::string id = XDoToolOutput("search --onlyvisible --pid " + Str(getpid()) + " | head -n 1");
  ASSERT_FALSE(id.empty());
  TScreenGrab screen;
  const auto readGeometry = [&] {
    for (const std::string& line : {std::string("X"), std::string("Y"), std::string("WIDTH"), std::string("HEIGHT")}) {
      const std::string value =
          XDoToolOutput("getwindowgeometry --shell " + id.substr(0, id.find('\n')) + " | sed -n 's/^" + line + "=//p'");
      if (value.empty()) return false;
      (line == "X" ? screen.X : line == "Y" ? screen.Y : line == "WIDTH" ? screen.W : screen.H) = std::stoi(value);
    }
    return true;
  };
  EXPECT_TRUE(PumpUntil([&] { return readGeometry() && screen.W == Form->GetWidth() && screen.H == Form->GetHeight(); }));
  ASSERT_TRUE(readGeometry());
  ASSERT_EQ(screen.W, 600);
  ASSERT_EQ(screen.H, 450);

  EXPECT_TRUE(Measure([] {}, [](TPopupMenuWindow*) {}).empty());
  RECT tab{};
  SendMessage(Form->Pages->Handle(), TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&tab));
  const POINT at = ScreenPoint(Form->Pages, (tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
  ASSERT_TRUE(XDo("mousemove " + Str(at.x) + " " + Str(at.y) + " click 1"));
  ASSERT_TRUE(PumpUntil([&] { return Form->Pages->ActivePageIndex() == 2; }));
  EXPECT_TRUE(PumpUntil(QueueIdle));
  Screenshot("charts-in-the-smallest-window");
  screen.Rgb = XScreenRGB(Server->Display(), screen.X, screen.Y, screen.W, screen.H);
  ASSERT_EQ(screen.Rgb.size(), std::size_t(screen.W) * screen.H * 3);

  // The brightness chart: the level of a screen column from the bars of levels 70 and 170.
  const TRect level = ScreenRect(Form->LevelChart);
  const auto red = ColumnRuns(level, [&](int x, int y) { return screen.Is(x, y, 255, 0, 0); });
  const auto yellow = ColumnRuns(level, [&](int x, int y) { return screen.Is(x, y, 255, 255, 0); });
  ASSERT_EQ(red.size(), 1u);
  ASSERT_EQ(yellow.size(), 1u);
  const double perLevel = (Middle(yellow[0]) - Middle(red[0])) / 100.0;
  ASSERT_GT(perLevel, 0.5);
  const auto levelAt = [&](int X) { return 70 + (X - Middle(red[0])) / perLevel; };
  // The frame's sides: the black columns nearest the bars that stay black all the red bar's height.
  int barTop = level.bottom, barBottom = level.top;
  for (int y = level.top; y < level.bottom; ++y)
    if (screen.Is(red[0].first, y, 255, 0, 0)) barTop = std::min(barTop, y), barBottom = std::max(barBottom, y);
  const auto side = [&](int x) {
    for (int y = barTop; y <= barBottom; ++y)
      if (!screen.Is(x, y, 0, 0, 0)) return false;
    return true;
  };
  int left = red[0].first, right = yellow[0].second;
  while (left >= level.left && !side(left)) --left;
  while (right < level.right && !side(right)) ++right;
  ASSERT_GE(left, level.left) << "the frame's left side is on the screen";
  ASSERT_LT(right, level.right) << "the frame's right side is on the screen";
  // Each bar's middle is read to half a pixel: the levels to about two.
  EXPECT_NEAR(levelAt(left), 0, 2) << "the axis starts at " << levelAt(left);
  EXPECT_NEAR(levelAt(right), 255, 2) << "the axis ends at " << levelAt(right);

  // The distribution chart: a mark above each of the ten bars, and the five kernels' grey bars
  // (wider than the dashed grid lines of the same grey) under the marks of their intervals.
  const TRect korvex = ScreenRect(Form->KorvexChart);
  const auto marks = ColumnRuns(korvex, [&](int x, int y) { return screen.Is(x, y, 255, 255, 225); });
  ASSERT_EQ(marks.size(), 10u);
  // The bars stand on the plot's floor, below the marks and their shadows: the lowest row of grey.
  std::vector<std::pair<int, int>> bars;
  for (int y = korvex.bottom - 1; y >= korvex.top && bars.empty(); --y)
    for (const auto& run : ColumnRuns(TRect{korvex.left, y, korvex.right, y + 1},
                                      [&](int x, int yy) { return screen.Is(x, yy, 128, 128, 128); }))
      if (run.second - run.first >= 3) bars.push_back(run);
  ASSERT_EQ(bars.size(), 5u);
  const std::size_t places[] = {0, 2, 5, 7, 9};
  for (std::size_t i = 0; i < 5; ++i)
    EXPECT_NEAR(Middle(bars[i]), Middle(marks[places[i]]), 2.0) << "bar " << i;
}
