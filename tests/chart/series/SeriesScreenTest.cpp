// Where a series' points land on its chart and what it answers about them: screen positions and
// value pixels, blank points, value lists by name, and the gallery's 3-D switch.
#include <functional>

#include "ChartFormSupport.h"
#include "ChartTestSupport.h"
#include "chart/series/ChartValueList.h"

namespace {

// A flat white chart on the pixel plot (10, 20, 370, 210), without walls.
class SeriesScreenTest : public PlainChartTest {
 protected:
  void SetUp() override {
    PlainChartTest::SetUp();
    Chart->Legend()->SetVisible(false);
    Chart->SetColor(clWhite);
    Chart->View3DWalls = false;
    UsePixelPlot(Chart.get());
  }
};

}  // namespace

// The point (30, 5) sits at (130, 160). A bar's screen point is the middle of its top: a single
// side-by-side bar at 70 % of the slot (360 div 2 for one point and the side margin) is rnd(126)
// wide and starts 63 pixels left of its position.
TEST_F(SeriesScreenTest, APointsScreenPositionIsWhereItIsDrawn) {
  const struct {
    const char* Name;
    std::function<TChartSeries*()> Make;
  } cases[] = {
      {"column", [] { return new TColumnStandIn(nullptr); }},
      {"bar", [] {
         auto* b = new TBarSeries(nullptr);
         b->Marks()->SetVisible(false);
         return b;
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TChartSeries> s(c.Make());
    s->SetSeriesColor(clRed);
    Chart->AddSeries(s.get());
    s->AddPoint(30, 5);
    auto picture = Draw();
    int x = 0, y = 0;
    s->GetPointScreenXY(0, x, y);
    EXPECT_EQ((TPoint{x, y}), (TPoint{130, 160}));
    EXPECT_EQ(s->ValueToPixel(5), 160) << "a vertical series' values go up its vertical axis";
    EXPECT_EQ(s->GetXValue(0), 30);
    const TRect ink = Ink(*picture);
    EXPECT_EQ((ink.left + ink.right - 1) / 2, x);
    EXPECT_EQ(ink.top, y);
    EXPECT_EQ(ink.bottom, 210) << "down to the value 0 at the plot's bottom";
    Chart->RemoveSeries(s.get());
  }
}

// A blank point keeps its place in the lists but draws neither bar nor mark.
TEST_F(SeriesScreenTest, ABlankPointTakesItsPlaceButDrawsNothing) {
  TBarSeries s(nullptr);
  s.SetSeriesColor(clRed);
  Chart->AddSeries(&s);
  s.AddPoint(10, 5, "a");
  EXPECT_EQ(s.AddBlankXY(30, 8, "b"), 1);
  s.AddPoint(50, 5, "c");
  auto picture = Draw();
  EXPECT_EQ(s.PointCount(), 3);
  EXPECT_TRUE(s.IsNullPoint(1));
  EXPECT_EQ(s.YValues()->Value(1), 8);
  auto red = [&](int X) {
    for (int y = 20; y < 210; ++y)
      if (ColorToRGB(picture->Canvas()->Pixels(X, y)) == RGB(255, 0, 0)) return true;
    return false;
  };
  EXPECT_TRUE(red(50));
  EXPECT_FALSE(red(130)) << "no bar at 30";
  EXPECT_TRUE(red(210));
  EXPECT_NE(s.Marks()->Positions().Get(0), nullptr);
  EXPECT_EQ(s.Marks()->Positions().Get(1), nullptr) << "no mark for the blank point";
  EXPECT_NE(s.Marks()->Positions().Get(2), nullptr);
  Chart->RemoveSeries(&s);
}

// Names are looked up among the lists a series kind adds beyond X and Y, in any case; anything else
// answers the Y list, even the Y list's own name.
TEST_F(SeriesScreenTest, ValueListsByNameAndTheGallerysThreeDSwitch) {
  TBarSeries s(nullptr);
  auto* low = new TChartValueList(&s, &s.ValuesLists(), "Low");
  const struct {
    const char* Name;
    TChartValueList* Expected;
  } cases[] = {{"Low", low}, {"LOW", low}, {"Bar", s.YValues()}, {"X", s.YValues()}, {"High", s.YValues()}};
  for (auto& c : cases) EXPECT_EQ(s.ValueListByName(c.Name), c.Expected) << c.Name;
  s.SetGallery3D(true);  // without a chart nothing to switch
  Chart->AddSeries(&s);
  s.SetGallery3D(true);
  EXPECT_TRUE(Chart->GetView3D());
  s.SetGallery3D(false);
  EXPECT_FALSE(Chart->GetView3D());
  Chart->RemoveSeries(&s);
}
