// The results page at the window's sizes: every value of the report in view, the distribution
// chart's marks counting the kernels, and both charts drawn inside their page whatever the size of
// the window and wherever the splitters stand.
#include "MainWindowFixture.h"

#include <functional>
#include <string>

#include "chart/series/BarSeries.h"
#include "chart/chart/Chart.h"
#include "chart/axes/ChartAxis.h"
#include "chart/series/SeriesMarks.h"
#include "controls/framework/splitter/Splitter.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Memo.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/Panel.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/controls/StandardControls.h"

namespace {
struct TWindowSize {
  const char* Name;
  std::function<void(TForm1*)> Apply;
};

// The sizes the window takes: as it starts (maximized), restored to its own size, the restored size
// an operator met, and the smallest its frame can be dragged to.
const std::vector<TWindowSize>& WindowSizes() {
  static const std::vector<TWindowSize> sizes = {
      {"maximized", [](TForm1* F) { F->SetWindowState(wsMaximized); }},
      {"restored", [](TForm1* F) { F->SetWindowState(wsNormal); }},
      {"700 x 580",
       [](TForm1* F) {
         F->SetWindowState(wsNormal);
         F->SetBounds(F->GetLeft(), F->GetTop(), 700, 580);
       }},
      {"smallest",
       [](TForm1* F) {
         F->SetWindowState(wsNormal);
         F->SetBounds(F->GetLeft(), F->GetTop(), 100, 100);
       }},
  };
  return sizes;
}
}  // namespace

class ResultsLayoutTest : public MainWindowTest {
 protected:
  void ShowResults() {
    Form->Pages->SetActivePageIndex(2);
    Application->ProcessMessages();
  }
  // The window drawn as it is now.
  void Paint() {
    Form->Update();
    Application->ProcessMessages();
  }
  // Lays out, paints and renders the window at a size, the size's name in the file name.
  void Show(const std::string& Prefix, const TWindowSize& Size) {
    Size.Apply(Form);
    Paint();
    std::string name = Prefix + Size.Name;
    for (char& c : name)
      if (c == ' ') c = '_';
    Render(name.c_str());
  }
  // Drags a splitter by its middle by Dx, Dy with the mouse.
  void Drag(TControl* Splitter, int Dx, int Dy) {
    const POINT from = Splitter->ClientToScreen(TPoint{Splitter->GetWidth() / 2, Splitter->GetHeight() / 2});
    Host().MouseDown(from.x, from.y);
    for (int step = 1; step <= 4; ++step) Host().MoveMouse(from.x + Dx * step / 4, from.y + Dy * step / 4);
    Host().MouseUp(from.x + Dx, from.y + Dy);
    Paint();
  }
  // The panes side by side inside their page, every chart inside the panel that holds them, and
  // drawn for its own size.
  void ExpectChartsInside() {
    const TRect page = Form->ResPage->GetClientRect();
    for (TControl* pane : {static_cast<TControl*>(Form->Panel2), static_cast<TControl*>(Form->Panel1)}) {
      SCOPED_TRACE(pane->Name().c_str());
      const TRect r = pane->BoundsRect();
      EXPECT_GE(r.left, page.left);
      EXPECT_LE(r.right, page.right);
      EXPECT_LE(r.bottom, page.bottom);
    }
    const TRect room = Form->Panel1->GetClientRect();
    for (TChart* chart : {Form->LevelChart, Form->KorvexChart}) {
      SCOPED_TRACE(chart->Name().c_str());
      const TRect r = chart->BoundsRect();
      EXPECT_GE(r.left, room.left);
      EXPECT_GE(r.top, room.top);
      EXPECT_LE(r.right, room.right);
      EXPECT_LE(r.bottom, room.bottom);
      EXPECT_GE(chart->GetHeight(), chart->Constraints()->GetMinHeight());
      EXPECT_GT(chart->GetWidth(), 0);
      // A picture kept from an earlier size would still have its plot where that size put it.
      EXPECT_GT(chart->PlotRect.right, chart->PlotRect.left);
      EXPECT_LE(chart->PlotRect.right, chart->ClientWidth());
      EXPECT_LE(chart->PlotRect.bottom, chart->ClientHeight());
    }
    const TRect splitter = Form->uiSplitter2->BoundsRect();
    EXPECT_EQ(splitter.top, Form->LevelChart->BoundsRect().bottom);
    EXPECT_EQ(splitter.bottom, Form->KorvexChart->BoundsRect().top);
    EXPECT_EQ(splitter.right - splitter.left, room.right - room.left);
  }
};

// The report of kernels whose figures take two decimals, with the longest texts of the dialog's
// lists: each line ends inside the memo at every size of the window, the values of the long
// labels in one column and those of the short ones in another.
TEST_F(ResultsLayoutTest, ReportShowsEveryValue) {
  TFormatSettings comma = FormatSettings();
  comma.DecimalSeparator = ',';
  TFormatSettingsGuard separator(comma);
  for (TComboBox* list : {Form8->BackSize, Form8->ObolSize, Form8->MetaSize}) list->SetItemIndex(0);
  Form->ImageFileName = "/data/tray.png";
  // 80 %, 90 % and 20 %: 2 vitreous and 1 floury; the mean 63,33 and the general figure 66,67.
  KernelLists().Squares = {{10, 2}, {10, 1}, {10, 8}};
  ShowResults();
  Form->BApplyClick(nullptr);
  TMemo* memo = Form->Memo1;
  ASSERT_EQ(memo->Lines()->Count(), 14);
  EXPECT_EQ(memo->Lines()->Strings(3), Utf8ToAnsi("Общая вирельность по ГОСТ 10987-76,%\t66,67"));
  EXPECT_EQ(memo->Lines()->Strings(2), Utf8ToAnsi("Вирельность,%\t63,33"));

  const HWND edit = memo->Handle();
  auto xAt = [&](Integer Char) {
    return static_cast<int>(static_cast<SHORT>(LOWORD(static_cast<DWORD>(SendMessage(edit, EM_POSFROMCHAR, Char, 0)))));
  };
  for (const TWindowSize& size : WindowSizes()) {
    SCOPED_TRACE(size.Name);
    Show("Report ", size);
    SendMessage(edit, EM_SETSEL, 0, 0);
    SendMessage(edit, EM_SCROLLCARET, 0, 0);
    RECT client;
    GetClientRect(edit, &client);
    const int right = client.right - HIWORD(static_cast<DWORD>(SendMessage(edit, EM_GETMARGINS, 0, 0)));
    std::vector<int> columns;
    for (Integer i = 0; i < memo->Lines()->Count(); ++i) {
      const AnsiString line = memo->Lines()->Strings(i);
      const Integer start = static_cast<Integer>(SendMessage(edit, EM_LINEINDEX, i, 0));
      if (line.empty()) continue;
      SCOPED_TRACE(line);
      EXPECT_LE(xAt(start + static_cast<Integer>(line.size())), right);
      const int value = xAt(start + static_cast<Integer>(line.find('\t')) + 1);
      if (std::find(columns.begin(), columns.end(), value) == columns.end()) columns.push_back(value);
    }
    EXPECT_EQ(columns.size(), 2u);
  }
}

// The distribution chart marks each bar with its number of kernels; its bars have no frame, as the
// brightness chart's; it neither zooms nor pans, and both charts have an opaque white back wall
// with only its frame drawn; the left axes carry their title and no labels.
TEST_F(ResultsLayoutTest, DistributionMarksCountTheKernels) {
  EXPECT_FALSE(Form->KorvexChart->Zoom()->Allow);
  EXPECT_EQ(Form->KorvexChart->GetAllowPanning(), pmNone);
  for (TChart* chart : {Form->LevelChart, Form->KorvexChart}) {
    EXPECT_EQ(chart->PanelBackColor(), clWhite) << chart->Name();
    EXPECT_EQ(chart->BackWall()->Brush()->GetStyle(), bsClear) << chart->Name();
    EXPECT_FALSE(chart->LeftAxis->GetLabels()) << chart->Name();
    EXPECT_EQ(chart->LeftAxis->Title->GetCaption(), Utf8ToAnsi("Частота")) << chart->Name();
  }
  auto* korvex = dynamic_cast<TBarSeries*>(Form->KorvexBar);
  auto* level = dynamic_cast<TBarSeries*>(Form->LevelBar);
  ASSERT_NE(korvex, nullptr);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(korvex->Marks()->GetStyle(), smsValue);
  for (TBarSeries* bars : {korvex, level}) {
    EXPECT_FALSE(bars->Pen()->GetVisible()) << bars->Name();
    EXPECT_FALSE(bars->GetDark3D()) << bars->Name();
  }
  // The bars as a measurement fills them: X, the count, the range as the label.
  KernelLists().Squares = {{10, 10}, {10, 9}, {10, 3}, {10, 2}, {10, 2}, {20, 0}};
  Form->ImageFileName = "tray.png";
  const TChartData data = DistributionChartData(KernelLists().Squares);
  korvex->ClearPoints();
  for (const TChartPoint& p : data.Points) korvex->AddPoint(p.X, p.Y, p.Label, static_cast<TColor>(p.Color));
  const std::vector<const char*> marks = {"1", "1", "0", "0", "0", "0", "0", "1", "2", "1"};
  for (int m = 0; m < 10; ++m) EXPECT_EQ(korvex->MarkTextOf(m), marks[std::size_t(m)]) << "bar " << m;
  EXPECT_EQ(korvex->Labels().LabelAt(7), "70-80%");  // the range stays on the bottom axis
  ShowResults();
  Paint();
  Render("DistributionMarks");
}

// The charts shrink and grow with the window and with either splitter, down to the smallest
// window, and are drawn for the size they have.
TEST_F(ResultsLayoutTest, ChartsStayInsideTheirPage) {
  ShowResults();
  for (const TWindowSize& size : WindowSizes()) {
    SCOPED_TRACE(size.Name);
    Show("Charts ", size);
    ExpectChartsInside();
  }
  // Maximized, the report widened by its splitter; back at the size an operator met, the
  // brightness chart made taller, and as tall as its splitter lets it.
  WindowSizes()[0].Apply(Form);
  Paint();
  const int panelWidth = Form->Panel2->GetWidth();
  Drag(Form->uiSplitter1, 250, 0);
  EXPECT_EQ(Form->Panel2->GetWidth(), panelWidth + 250);
  Render("ChartsReportWidened");
  ExpectChartsInside();
  WindowSizes()[2].Apply(Form);
  Paint();
  const int levelHeight = Form->LevelChart->GetHeight();
  Drag(Form->uiSplitter2, 0, 60);
  EXPECT_EQ(Form->LevelChart->GetHeight(), levelHeight + 60);
  Render("ChartsLevelTaller");
  ExpectChartsInside();
  // The smallest window takes the height from the brightness chart; it comes back with the room.
  WindowSizes()[3].Apply(Form);
  Paint();
  EXPECT_LT(Form->LevelChart->GetHeight(), levelHeight + 60);
  Render("ChartsLevelTallerSmallest");
  ExpectChartsInside();
  WindowSizes()[2].Apply(Form);
  Paint();
  EXPECT_EQ(Form->LevelChart->GetHeight(), levelHeight + 60);
  // Dragged down as far as it goes, the distribution chart keeps its least height.
  Drag(Form->uiSplitter2, 0, 2000);
  EXPECT_EQ(Form->KorvexChart->GetHeight(), Form->KorvexChart->Constraints()->GetMinHeight());
  ExpectChartsInside();
  // The report as wide as its splitter lets it: the charts keep their least width, room for their
  // ten bars and marks. A smaller window takes that width back from the report and gives it back
  // with the room.
  WindowSizes()[0].Apply(Form);
  Paint();
  Drag(Form->uiSplitter1, 2000, 0);
  Render("ChartsReportWidest");
  EXPECT_EQ(Form->Panel1->GetWidth(), Form->Panel1->Constraints()->GetMinWidth());
  ExpectChartsInside();
  const int widest = Form->Panel2->GetWidth();
  WindowSizes()[2].Apply(Form);
  Paint();
  EXPECT_LT(Form->Panel2->GetWidth(), widest);
  EXPECT_EQ(Form->Panel1->GetWidth(), Form->Panel1->Constraints()->GetMinWidth());
  // The smallest window still holds the report at its described width beside the charts at theirs.
  WindowSizes()[3].Apply(Form);
  Paint();
  EXPECT_GE(Form->Panel2->GetWidth(), panelWidth);
  EXPECT_EQ(Form->Panel1->GetWidth(), Form->Panel1->Constraints()->GetMinWidth());
  ExpectChartsInside();
  WindowSizes()[0].Apply(Form);
  Paint();
  EXPECT_EQ(Form->Panel2->GetWidth(), widest);
}
