// A bar-chart scene as the application draws it (background, grid, 2-pixel axes, bars, mark boxes with
// smooth shadows, texts and a vertical axis title), drawn into the buffer and into a metafile. The
// metafile goes through emf2svg-conv: every coloured shape lies within a pixel of where the buffer
// has it. VLET_CHART_SCENE=<file.png> keeps the buffer as a picture (through ImageMagick).
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ChartTestSupport.h"
#include "chart/canvas/PlotPens.h"
#include "chart/canvas/PlotShadow.h"
#include "support/ScratchDir.h"
#include "support/SvgShapes.h"
#include "support/Tools.h"

namespace {

constexpr int kW = 240, kH = 160;
const TColor kBar1 = TColor(RGB(220, 40, 40)), kBar2 = TColor(RGB(40, 160, 40)), kBar3 = TColor(RGB(40, 40, 220));
const TColor kBox = TColor(RGB(255, 255, 180)), kAxis = TColor(RGB(90, 0, 90));

void Scene(TPlotCanvas3D& C, const TRect& R) {
  C.ResetState();
  C.Brush->SetColor(clWhite);
  C.Pen->SetStyle(psClear);
  C.FillRect(TRect{R.left, R.top, R.right + 1, R.bottom + 1});
  TDottedGrayPen grid;
  C.ApplyPen(&grid);
  for (int y = 30; y <= 110; y += 40) C.HorizLine(40, 220, y);
  const TColor bars[3] = {kBar1, kBar2, kBar3};
  const int tops[3] = {70, 40, 95};
  TChartPen outline;
  TChartBrush fill;
  for (int i = 0; i < 3; ++i) {
    C.ApplyPen(&outline);
    C.ApplyBrush(&fill, bars[i], clNone);
    C.Rectangle(60 + 55 * i, tops[i], 95 + 55 * i, 127);
  }
  TChartPen axis;
  axis.SetWidth(2);
  axis.SetColor(kAxis);
  C.ApplyPen(&axis);
  C.Line(40, 20, 40, 130);
  C.Line(40, 130, 225, 130);
  // Mark boxes with their shadows, then their texts.
  TPlotShadow shadow;
  shadow.InitDefaults(clGray, 3);
  TPlotFont font;
  for (int i = 0; i < 3; ++i) {
    const TRect box{64 + 55 * i, tops[i] - 22, 92 + 55 * i, tops[i] - 6};
    shadow.Draw(&C, box);
    C.ApplyPen(&outline);
    C.ApplyBrush(&fill, kBox, clNone);
    C.Rectangle(box.left, box.top, box.right, box.bottom);
    C.ApplyFont(&font);
    C.SetTextAlign(TA_CENTER);
    C.TextOut((box.left + box.right) / 2, box.top + 2, std::to_string(12 * (i + 1)));
    C.SetTextAlign(0);
  }
  C.ApplyFont(&font);
  C.RotateLabel(12, 110, "Count", 90);
}

TBitmap* DrawBuffered(TPlotCanvas3D& C, TBitmap& Window) {
  Window.SetPixelFormat(pf24bit);
  Window.SetSize(kW, kH);
  const TRect r = C.BeginDraw(Window.Canvas(), nullptr, clWhite, false, TRect{0, 0, kW, kH});
  Scene(C, r);
  C.EndDraw(Window.Canvas(), Window.Canvas(), TRect{0, 0, kW, kH});
  return &Window;
}

// Bounds of the pixels of one colour.
svg_shapes::Shape InkShape(TBitmap& B, COLORREF Colour) {
  svg_shapes::Shape s;
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x)
      if (ColorToRGB(B.Canvas()->Pixels(x, y)) == Colour) s.Add(x, y), s.Add(x + 1, y + 1);
  return s;
}

}  // namespace

TEST_F(ChartCanvasTest, TheSceneInAMetafileLiesWhereTheBufferDrawsIt) {
  TPlotCanvas3D buffered;
  TBitmap window;
  DrawBuffered(buffered, window);
  if (const char* png = std::getenv("VLET_CHART_SCENE")) {
    window.SaveToFile(std::string(png) + ".bmp");
    Sh("convert '" + std::string(png) + ".bmp' '" + png + "'");
  }
  // The smooth shadows darkened the white beside the boxes, and the boxes' own colour is intact.
  const COLORREF beside = ColorToRGB(window.Canvas()->Pixels(93, 62));
  EXPECT_LT(GetRValue(beside), 255);
  EXPECT_EQ(GetRValue(beside), GetBValue(beside)) << "grey, multiplied onto white";
  EXPECT_EQ(ColorToRGB(window.Canvas()->Pixels(70, 55)), COLORREF(kBox));

  MetafileCanvas m(kW, kH);
  Scene(m.canvas, TRect{0, 0, kW, kH});
  m.Records();
  RequireTools({"emf2svg-conv"});
  TScratchDir dir;
  const std::string emf = dir / "scene.emf", svg = dir / "scene.svg";
  m.metafile.SaveToFile(emf.c_str());
  ASSERT_TRUE(Sh("emf2svg-conv -i '" + emf + "' -o '" + svg + "' 2>/dev/null"));
  std::stringstream text;
  text << std::ifstream(svg).rdbuf();
  std::map<std::string, svg_shapes::Shape> clips;
  std::vector<svg_shapes::Shape> shapes = svg_shapes::ParseSvg(text.str(), clips);
  for (COLORREF colour : {COLORREF(kBar1), COLORREF(kBar2), COLORREF(kBar3), COLORREF(kAxis), COLORREF(kBox)}) {
    svg_shapes::Shape svgBounds;
    for (auto& s : shapes)
      if (s.color == colour) svgBounds.Add(s.l, s.t), svgBounds.Add(s.r, s.b);
    const svg_shapes::Shape pixels = InkShape(window, colour);
    ASSERT_LT(pixels.l, pixels.r) << std::hex << colour;
    EXPECT_NEAR(svgBounds.l, pixels.l, 1.01) << std::hex << colour;
    EXPECT_NEAR(svgBounds.t, pixels.t, 1.01) << std::hex << colour;
    EXPECT_NEAR(svgBounds.r, pixels.r, 1.01) << std::hex << colour;
    EXPECT_NEAR(svgBounds.b, pixels.b, 1.01) << std::hex << colour;
  }
  // The metafile carries the fallbacks: lines for the shadows, a rotated font for the title.
  EXPECT_NE(text.str().find("Count"), std::string::npos);
}
