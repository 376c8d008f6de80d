// Charts off the measuring tool's road: a logarithmic left axis, a date bottom axis, and 3-D walls
// seen from the front and from behind (a plane "faces the viewer" when its corners turn the back
// way round, so from the front the back wall goes behind the series, from behind over them). VLET_CHART_PNG=<dir> keeps each picture there as a PNG
// (through ImageMagick) for a look by eye.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ChartFormSupport.h"
#include "ChartTestSupport.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatDateTime.h"
#include "support/Tools.h"

namespace {

class ChartLooksTest : public PlainChartTest {
 protected:
  void SetUp() override {
    PlainChartTest::SetUp();
    Series = new TColumnStandIn(nullptr);
    Series->HalfWidth = 3;
    Series->SetSeriesColor(clRed);
    Chart->AddSeries(Series);
    Chart->Title()->SetVisible(false);
  }
  void TearDown() override {
    Chart->RemoveSeries(Series);
    delete Series;
    PlainChartTest::TearDown();
  }
  std::unique_ptr<TBitmap> Render(const std::string& Name, int W = 400, int H = 250) {
    auto b = Draw(W, H);
    if (const char* dir = std::getenv("VLET_CHART_PNG")) {
      const std::string base = std::string(dir) + "/" + Name;
      b->SaveToFile((base + ".bmp").c_str());
      Sh("convert '" + base + ".bmp' '" + base + ".png'");
    }
    return b;
  }
  static std::vector<std::pair<double, std::string>> Labels(TChartAxis* A) {
    std::vector<std::pair<double, std::string>> v;
    for (int i = 0; i < A->ItemsList->Count(); ++i)
      v.push_back({(*A->ItemsList)[i]->GetValue(), (*A->ItemsList)[i]->GetText()});
    return v;
  }
  TColumnStandIn* Series = nullptr;
};

}  // namespace

TEST_F(ChartLooksTest, ALogarithmicAxisLabelsThePowersOfItsBase) {
  for (int i = 0; i < 4; ++i) Series->AddPoint(i, std::pow(10.0, i) * 3);
  TChartAxis* a = Chart->LeftAxis;
  a->SetLogarithmic(true);
  a->SetRange(1, 10000);
  Render("log-axis");
  // Labels from the top down, at 10^4 .. 10^0, evenly spaced.
  const auto labels = Labels(a);
  ASSERT_EQ(labels.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    EXPECT_DOUBLE_EQ(labels[size_t(k)].first, std::pow(10.0, k)) << k;
    EXPECT_EQ(labels[size_t(k)].second, a->ValueText(std::pow(10.0, k)));
  }
  const int step = a->PixelOf(1) - a->PixelOf(10);
  for (int k = 1; k < 4; ++k) EXPECT_NEAR(a->PixelOf(std::pow(10.0, k)) - a->PixelOf(std::pow(10.0, k + 1)), step, 1);
  // Base 2 over 1 .. 64: seven labels.
  a->SetLogarithmicBase(2);
  a->SetRange(1, 64);
  Render("log2-axis");
  EXPECT_EQ(Labels(a).size(), 7u);
  // A minimum of 0 starts the labels at 0.1 and multiplies on from there.
  a->SetLogarithmicBase(10);
  a->SetRange(0, 1000);
  Render("log-axis-from-0");
  const auto from0 = Labels(a);
  ASSERT_FALSE(from0.empty());
  EXPECT_DOUBLE_EQ(from0.front().first, 0.1);
}

TEST_F(ChartLooksTest, ADateAxisLabelsWholeDaysInItsFormat) {
  Series->XValues()->SetDateTime(true);
  const TDateTime first = EncodeDate(2026, 3, 1);
  for (int i = 0; i < 12; ++i) Series->AddPoint(first + i, 5 + (i * 7) % 6);
  TChartAxis* a = Chart->BottomAxis;
  a->SetDateTimeFormat("dd.mm");
  Render("date-axis");
  const auto labels = Labels(a);
  ASSERT_GE(labels.size(), 3u);
  const double step = labels[0].first - labels[1].first;
  EXPECT_GE(step, 1);
  for (size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(labels[i].first, std::floor(labels[i].first)) << "whole days";
    EXPECT_EQ(labels[i].second, FormatDateTime("dd.mm", labels[i].first));
    if (i > 0) { EXPECT_DOUBLE_EQ(labels[i - 1].first - labels[i].first, step); }
  }
  // Without a format, the short date for ranges over a day.
  a->SetDateTimeFormat("");
  Render("date-axis-short");
  EXPECT_EQ(Labels(a).front().second, FormatDateTime(FormatSettings().ShortDateFormat, Labels(a).front().first));
  // A negative value has no date label.
  EXPECT_EQ(a->ValueText(-1), "");
}

TEST_F(ChartLooksTest, ThreeDWallsShowFromTheFrontAndTheBackWallHidesFromBehind) {
  for (int i = 0; i < 6; ++i) Series->AddPoint(i, 1 + i % 4);
  Chart->SetView3D(true);
  Chart->BackWall()->SetTransparent(false);
  Chart->BackWall()->SetColor(TColor(0xC0C0C0));
  Chart->LeftWall()->SetColor(TColor(0x80FFFF));
  Chart->BottomWall()->SetColor(clWhite);
  Chart->View3DOptions()->SetOrthogonal(true);
  auto b = Render("walls-3d-orthogonal");
  // Orthogonal at 45 degrees: the plot rectangle gives the depth to the right and the top.
  EXPECT_GT(Chart->ChartDepth, 0);
  EXPECT_FALSE(Chart->PlaneFacesViewer(0));
  EXPECT_FALSE(Chart->PlaneFacesViewer(Chart->ChartDepth));
  const TRect back = Ink(*b, RGB(0xC0, 0xC0, 0xC0));
  const TRect left = Ink(*b, RGB(0xFF, 0xFF, 0x80));
  ASSERT_LT(back.left, back.right) << "the back wall shows";
  ASSERT_LT(left.left, left.right) << "the left wall shows";
  EXPECT_LT(left.left, back.left) << "the left wall reaches out in front of the back one";
  EXPECT_GT(back.right, Chart->PlotRect.right) << "the back wall lies at the depth, right of the front";

  // Perspective, then turned to see the chart from behind: the planes turn round, and the back wall
  // is drawn after the series, over them.
  Chart->View3DOptions()->SetOrthogonal(false);
  Chart->View3DOptions()->SetRotation(345);
  Chart->View3DOptions()->SetElevation(345);
  b = Render("walls-3d-perspective");
  EXPECT_FALSE(Chart->PlaneFacesViewer(Chart->ChartDepth));
  EXPECT_LT(Ink(*b, RGB(0xC0, 0xC0, 0xC0)).left, Ink(*b, RGB(0xC0, 0xC0, 0xC0)).right);
  Chart->View3DOptions()->SetRotation(180);
  b = Render("walls-3d-from-behind");
  EXPECT_TRUE(Chart->PlaneFacesViewer(Chart->ChartDepth));
  EXPECT_TRUE(Chart->PlaneFacesViewer(0));
  const TRect wall = Ink(*b, RGB(0xC0, 0xC0, 0xC0));
  ASSERT_LT(wall.left, wall.right);
  // The series lies behind the wall now: none of its red shows inside the wall's middle.
  int red = 0;
  for (int y = wall.top + 10; y < wall.bottom - 10; ++y)
    for (int x = wall.left + 10; x < wall.right - 10; ++x) red += ColorToRGB(b->Canvas()->Pixels(x, y)) == RGB(255, 0, 0);
  EXPECT_EQ(red, 0);
}
