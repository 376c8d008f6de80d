// The panel background: the rectangles that the panel shadow leaves to the background, and the back
// picture stretched, tiled, centred and placed by hand; what a zoom assignment copies; a chart
// assigned to a picture.
#include <cstdlib>
#include <string>

#include "ChartFormSupport.h"
#include "ChartTestSupport.h"
#include "support/Tools.h"

namespace {

class PanelBackgroundTest : public PlainChartTest {
 protected:
  void SetUp() override {
    PlainChartTest::SetUp();
    Chart->AxisVisible = false;
    Chart->BackWall()->SetVisible(false);
    Chart->Title()->SetVisible(false);
    Chart->SetColor(clWhite);
    Chart->Legend()->SetVisible(false);
  }
  // A red picture of W x H with a blue pixel at its top-left corner.
  void Picture(int W, int H, TPlotBackImageMode Mode) {
    TBitmap p;
    p.SetPixelFormat(pf24bit);
    p.SetSize(W, H);
    p.Canvas()->Brush()->SetColor(clRed);
    p.Canvas()->FillRect(TRect{0, 0, W, H});
    p.Canvas()->SetPixel(0, 0, clBlue);
    Chart->BackImage()->Assign(&p);
    Chart->SetBackImageMode(Mode);
  }
  std::unique_ptr<TBitmap> Render(int W, int H) {
    auto b = Draw(W, H);
    if (const char* dir = std::getenv("VLET_CHART_PNG")) {
      static int n = 0;
      const std::string base = std::string(dir) + "/" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                               std::to_string(n++);
      b->SaveToFile((base + ".bmp").c_str());
      Sh("convert '" + base + ".bmp' '" + base + ".png'");
    }
    return b;
  }
  // Where the blue markers are, as "x,y " texts.
  static std::string Markers(TBitmap& B) {
    std::string s;
    for (int y = 0; y < B.Height(); ++y)
      for (int x = 0; x < B.Width(); ++x)
        if (ColorToRGB(B.Canvas()->Pixels(x, y)) == RGB(0, 0, 255)) s += std::to_string(x) + "," + std::to_string(y) + " ";
    return s;
  }
};

}  // namespace

TEST_F(PanelBackgroundTest, ThePanelShadowLeavesTheBackgroundItsRectangle) {
  // A stretched back picture shows the rectangle that background, picture and frame get.
  Picture(4, 4, pbmStretch);
  const struct {
    int H, V;
    TRect Expected;
  } cases[] = {{3, 3, {0, 0, 394, 244}}, {-2, -2, {3, 3, 400, 250}}, {3, -2, {0, 3, 394, 250}}};
  for (auto& c : cases) {
    Chart->Shadow()->SetVisible(true);
    Chart->Shadow()->SetHorizSize(c.H);
    Chart->Shadow()->SetVertSize(c.V);
    Chart->Shadow()->SetColor(clLime);
    Chart->Shadow()->SetSmooth(false);  // sharp edges to probe
    auto b = Render(400, 250);
    EXPECT_EQ(Ink(*b, RGB(255, 0, 0)), c.Expected) << c.H << " " << c.V;
    // The shadow itself lies past the background on the shadow's sides.
    if (c.H > 0) { EXPECT_EQ(ColorToRGB(b->Canvas()->Pixels(395, 125)), RGB(0, 255, 0)) << c.H; }
    if (c.H > 0) { EXPECT_EQ(ColorToRGB(b->Canvas()->Pixels(396, 125)), RGB(255, 255, 255)) << c.H; }
    if (c.V < 0) { EXPECT_EQ(ColorToRGB(b->Canvas()->Pixels(200, 2)), RGB(0, 255, 0)) << c.V; }
  }
}

TEST_F(PanelBackgroundTest, TiledCentredAndCustomPicturesSitWhereTheirModeSays) {
  // Tiles of 30 x 30 over 100 x 70: 3 rows of 4, the last ones cut by the panel.
  Picture(30, 30, pbmTile);
  auto b = Render(100, 70);
  EXPECT_EQ(Markers(*b), "0,0 30,0 60,0 90,0 0,30 30,30 60,30 90,30 0,60 30,60 60,60 90,60 ");
  EXPECT_EQ(Ink(*b, RGB(255, 0, 0)), (TRect{0, 0, 100, 70}));

  // Centred: a smaller picture unscaled in the middle over the panel colour, a larger one cut.
  Picture(100, 50, pbmCenter);
  b = Render(200, 100);
  EXPECT_EQ(Markers(*b), "50,25 ");
  EXPECT_EQ(Ink(*b, RGB(255, 0, 0)), (TRect{50, 25, 150, 75}));
  Picture(300, 150, pbmCenter);
  b = Render(200, 100);
  EXPECT_EQ(Markers(*b), "") << "the corner lies at -50, -25";
  EXPECT_EQ(Ink(*b, RGB(255, 0, 0)), (TRect{0, 0, 200, 100}));

  // Custom: unscaled at the rectangle's corner plus (Left, Top).
  Picture(20, 20, pbmCustom);
  Chart->BackImage()->SetLeft(10);
  Chart->BackImage()->SetTop(5);
  b = Render(200, 100);
  EXPECT_EQ(Markers(*b), "10,5 ");
  EXPECT_EQ(Ink(*b, RGB(255, 0, 0)), (TRect{10, 5, 30, 25}));

  // Stretched: over the whole panel.
  Picture(20, 20, pbmStretch);
  b = Render(200, 100);
  EXPECT_EQ(Ink(*b, RGB(255, 0, 0)), (TRect{0, 0, 200, 100}));
}

TEST_F(PanelBackgroundTest, AZoomAssignmentKeepsTheTargetsMinimumAndDirectionOfUndo) {
  TPlotZoom from, to;
  from.Allow = false;
  from.Animated = true;
  from.AnimatedSteps = 3;
  from.Direction = tzdVertical;
  from.MouseButton = mbRight;
  from.MinimumPixels = 40;
  from.UpLeftZooms = true;
  from.Pen()->SetColor(clRed);
  to.Assign(&from);
  EXPECT_FALSE(to.Allow);
  EXPECT_TRUE(to.Animated);
  EXPECT_EQ(to.AnimatedSteps, 3);
  EXPECT_EQ(to.Direction, tzdVertical);
  EXPECT_EQ(to.MouseButton, mbRight);
  EXPECT_EQ(to.Pen()->GetColor(), clRed);
  EXPECT_EQ(to.MinimumPixels, 16);
  EXPECT_FALSE(to.UpLeftZooms);
}

// A chart assigned to a picture or a bitmap draws itself into it at its own size, over its own
// colour; anything else refuses it as the platform does.
TEST_F(PanelBackgroundTest, AChartAssignedToAPictureDrawsItselfAtItsSize) {
  Chart->SetBounds(0, 0, 120, 80);
  Chart->SetColor(clYellow);
  Chart->SetMarginUnits(muPixels);
  Chart->SetMarginLeft(20);
  Chart->SetMarginTop(20);
  Chart->SetMarginRight(20);
  Chart->SetMarginBottom(20);
  Chart->BackWall()->SetVisible(true);
  Chart->BackWall()->SetTransparent(false);
  Chart->BackWall()->SetColor(clRed);
  TBitmap bitmap;
  TPicture picture;
  bitmap.Assign(Chart.get());
  picture.Assign(Chart.get());
  for (TGraphic* g : {static_cast<TGraphic*>(&bitmap), picture.Graphic()}) {
    auto* b = dynamic_cast<TBitmap*>(g);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Width(), 120);
    EXPECT_EQ(b->Height(), 80);
    EXPECT_EQ(ColorToRGB(b->Canvas()->Pixels(2, 2)), RGB(255, 255, 0));
    EXPECT_EQ(ColorToRGB(b->Canvas()->Pixels(60, 40)), RGB(255, 0, 0));
  }
  TChartPen pen;
  EXPECT_THROW(pen.Assign(Chart.get()), EConvertError);
}
