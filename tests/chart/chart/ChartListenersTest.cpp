// Listeners of a chart: what they hear of the mouse (through the host's input), of the 3-D switch,
// the series and the pages; a cancelling listener; listeners that come and go during a broadcast.
#include <string>
#include <vector>

#include "ChartFormSupport.h"

namespace {

// Writes each event it hears as text; OnEvent runs after the note is taken.
struct Recorder : IPlotListener {
  std::string Name;
  std::vector<std::string>* Log;
  std::function<void(TPlotEvent*)> OnEvent;
  Recorder(std::string N, std::vector<std::string>* L) : Name(std::move(N)), Log(L) {}
  void ReceiveEvent(TPlotEvent* E) override {
    std::string s = Name + ":";
    if (auto* m = dynamic_cast<TPlotMouseEvent*>(E))
      s += "mouse" + std::to_string(int(m->Event)) + "," + std::to_string(int(m->Button)) + "," +
           std::to_string(m->X) + "," + std::to_string(m->Y);
    else if (auto* se = dynamic_cast<TPlotSeriesEvent*>(E))
      s += "series" + std::to_string(int(se->Event)) + (se->Series ? "," + std::string(se->Series->Name().c_str()) : "");
    else if (dynamic_cast<TPlotView3DEvent*>(E))
      s += "view3d";
    else if (dynamic_cast<TChartChangePage*>(E))
      s += "page";
    else
      s += "?";
    if (E->Sender == nullptr) s += "(no sender)";
    Log->push_back(s);
    if (OnEvent) OnEvent(E);
  }
};

class ChartListenersTest : public ChartFormTest {
 protected:
  void SetUp() override {
    ChartFormTest::SetUp();
    MakeForm();
    Form->Show();
    Application->ProcessMessages();
  }
  void Click(TChart* C, int X, int Y) {
    const POINT p = ScreenOf(C, X, Y);
    Host().MoveMouse(p.x, p.y);
    Application->ProcessMessages();
    Host().MouseDown(p.x, p.y, mbRight);
    Application->ProcessMessages();
    Host().MouseUp(p.x, p.y, mbRight);
    Application->ProcessMessages();
  }
  // The log without the moves.
  std::vector<std::string> Presses() const {
    std::vector<std::string> v;
    for (const std::string& line : Log)
      if (line.find(":mouse2") == std::string::npos) v.push_back(line);
    return v;
  }
  std::vector<std::string> Log;
};

}  // namespace

TEST_F(ChartListenersTest, ListenersHearTheMouseInOrderUntilOneCancels) {
  Recorder a("a", &Log), b("b", &Log);
  Korvex->AddListener(&a);
  Korvex->AddListener(&b);
  Korvex->AddListener(&a);  // listed once
  Korvex->AddListener(nullptr);
  ASSERT_EQ(Korvex->Listeners().size(), 2u);

  Click(Korvex, 50, 60);
  // Moves (the host sends them with the presses too) report the left button whatever is pressed.
  EXPECT_EQ(Presses(), (std::vector<std::string>{"a:mouse0,1,50,60", "b:mouse0,1,50,60", "a:mouse1,1,50,60",
                                                 "b:mouse1,1,50,60"}));
  ASSERT_GE(Log.size(), 6u);
  EXPECT_EQ(Log[0], "a:mouse2,0,50,60");
  EXPECT_EQ(Log[1], "b:mouse2,0,50,60");

  // A listener that cancels the mouse action keeps it from the ones after it, but not the other
  // events.
  Log.clear();
  a.OnEvent = [](TPlotEvent* E) {
    if (dynamic_cast<TPlotMouseEvent*>(E)) E->Sender->MouseCancelled = true;
  };
  Click(Korvex, 70, 80);
  EXPECT_EQ(Presses(), (std::vector<std::string>{"a:mouse0,1,70,80", "a:mouse1,1,70,80"}));
  for (const std::string& line : Log) EXPECT_EQ(line[0], 'a') << line;
  Log.clear();
  Korvex->SetView3D(true);
  Korvex->SetView3D(true);  // no change, no event
  EXPECT_EQ(Log, (std::vector<std::string>{"a:view3d", "b:view3d"}));

  Korvex->RemoveListener(&a);
  Korvex->RemoveListener(&b);
  Log.clear();
  Click(Korvex, 70, 80);
  Korvex->SetView3D(false);
  EXPECT_TRUE(Log.empty());
}

TEST_F(ChartListenersTest, ListenersHearTheSeriesAndThePages) {
  Recorder a("a", &Log);
  Level->AddListener(&a);
  auto* s = new TColumnStandIn(Form);
  s->SetName("Extra");
  Level->AddSeries(s);
  s->SetTitle("more");
  s->SetSeriesColor(TColor(0x123456));
  s->SetActive(false);
  s->BeginUpdate();
  s->AddPoint(1, 2);
  s->AddPoint(2, 3);
  s->EndUpdate();  // one data event for the lot
  Level->MuteSeriesEvents = true;
  s->SetTitle("muted");
  Level->MuteSeriesEvents = false;
  Level->RemoveSeries(s);
  // Joining the chart gives it a free colour first.
  EXPECT_EQ(Log, (std::vector<std::string>{"a:series3,Extra", "a:series0,Extra", "a:series2,Extra", "a:series3,Extra",
                                           "a:series5,Extra", "a:series6,Extra", "a:series1,Extra"}));

  Log.clear();
  for (int i = 0; i < 25; ++i) LevelBar->AddPoint(i, i);
  Level->Pages()->SetMaxPointsPerPage(10);
  Level->Pages()->SetCurrent(3);
  Level->Pages()->SetCurrent(3);  // unchanged: nothing
  Level->Pages()->SetMaxPointsPerPage(20);  // page 3 of 2 becomes page 2: two events
  EXPECT_EQ(Log, (std::vector<std::string>{"a:page", "a:page", "a:page", "a:page"}));
  EXPECT_EQ(Level->Pages()->GetCurrent(), 2);
  Level->RemoveListener(&a);
}

TEST_F(ChartListenersTest, ListenersMayComeAndGoDuringABroadcast) {
  Recorder a("a", &Log), b("b", &Log), c("c", &Log), d("d", &Log);
  for (Recorder* r : {&a, &b, &c}) Korvex->AddListener(r);
  // b leaves while it is told: c still hears; a new listener d is told in the same round.
  b.OnEvent = [&](TPlotEvent*) {
    Korvex->RemoveListener(&b);
    Korvex->AddListener(&d);
  };
  Korvex->SetView3D(true);
  EXPECT_EQ(Log, (std::vector<std::string>{"a:view3d", "b:view3d", "c:view3d", "d:view3d"}));
  // c takes a out (before it) while it is told: d is not skipped.
  Log.clear();
  c.OnEvent = [&](TPlotEvent*) { Korvex->RemoveListener(&a); };
  Korvex->SetView3D(false);
  EXPECT_EQ(Log, (std::vector<std::string>{"a:view3d", "c:view3d", "d:view3d"}));
  for (Recorder* r : {&c, &d}) Korvex->RemoveListener(r);
  EXPECT_TRUE(Korvex->Listeners().empty());
}

TEST_F(ChartListenersTest, AChartBeingDestroyedTellsNobody) {
  auto chart = std::make_unique<TChart>(nullptr);
  auto* s = new TColumnStandIn(nullptr);
  chart->AddSeries(s);
  Recorder a("a", &Log);
  chart->AddListener(&a);
  chart.reset();  // frees its series, which leave it
  EXPECT_TRUE(Log.empty());
}
