// The measuring tool's two charts read from the results page's form description, filled as a
// measurement fills them, drawn with the fixed-advance test face (layout) and real fonts (pixels),
// and copied as a bitmap and as an enhanced metafile.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>

#include "ChartFormSupport.h"
#include "ChartTestSupport.h"
#include "chart/chart/ChartPalettes.h"
#include "chart/series/SeriesMarks.h"
#include "platform/forms/Clipbrd.h"
#include "platform/gdi/Text.h"
#include "support/SvgShapes.h"
#include "support/Tools.h"
#include "support/ScratchDir.h"

DEFINE_METACLASS(TColumnStandIn)
DEFINE_METACLASS(TResultsForm)

namespace {

const int kCounts[10] = {0, 1, 3, 7, 12, 9, 6, 4, 2, 1};
double Histogram(int i) {
  return 200 * std::exp(-(i - 90) * (i - 90) / 800.0) + 80 * std::exp(-(i - 180) * (i - 180) / 300.0);
}

// Every font of the chart becomes the test face at height 10 (advance 5, bold 6).
void UseTestFace(TChart* C) {
  auto face = [](TFont* F) {
    F->SetName(kGdiTestFaceName);
    F->SetHeight(-10);
  };
  face(C->Title()->Font());
  for (TChartAxis* a : {C->BottomAxis, C->LeftAxis}) {
    face(a->LabelsFont());
    face(a->Title->Font());
  }
}


// The chart copied to the clipboard as an enhanced metafile, turned into SVG by emf2svg-conv.
std::string MetafileCopyAsSvg(TChart* C, const std::string& Name, const TScratchDir& Dir) {
  C->CopyAsMetafile(true);
  TMetafile m;
  Clipboard()->AssignTo(&m);
  EXPECT_EQ(m.Width(), C->GetWidth());
  const std::string emf = Dir / (Name + ".emf"), svg = Dir / (Name + ".svg");
  {
    std::ofstream out(emf, std::ios::binary);
    const auto bits = m.Bits();
    out.write(reinterpret_cast<const char*>(bits.data()), std::streamsize(bits.size()));
  }
  EXPECT_TRUE(Sh("emf2svg-conv -i " + emf + " -o " + svg));
  std::ifstream in(svg);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::unique_ptr<TBitmap> Picture(TChart* C) {
  TRect r;
  C->GetPanelRect(r);
  return C->RenderBitmap(clWhite, r, pf24bit);
}

}  // namespace

TEST_F(ChartFormTest, TheFormDescriptionHoldsBothChartsWithTheirSettings) {
  MakeForm();
  EXPECT_FALSE(Level->GetView3D());
  EXPECT_FALSE(Level->Legend()->GetVisible());
  EXPECT_EQ(Level->BottomAxis->AxisValuesFormat, "##0");
  EXPECT_EQ(Level->BottomAxis->LabelsSeparation, 5);
  EXPECT_FALSE(Level->LeftAxis->GetLabels());
  EXPECT_TRUE(Level->LeftAxis->Axis->GetVisible());
  EXPECT_EQ(Level->BottomAxis->Title->GetCaption(), "\xD3\xF0\xEE\xE2\xE5\xED\xFC \xFF\xF0\xEA\xEE\xF1\xF2\xE8");
  EXPECT_EQ(Level->LeftAxis->Title->GetAngle(), 90) << "the left title is turned";
  EXPECT_EQ(Level->PanelBackColor(), clWhite) << "an opaque white back wall";
  EXPECT_EQ(Level->BackWall()->Brush()->GetStyle(), bsClear);
  EXPECT_EQ(Korvex->GetColorPaletteIndex(), 11);
  EXPECT_EQ(Korvex->ChartPalette, PaletteColors(11));
  EXPECT_FALSE(Korvex->Zoom()->Allow);
  EXPECT_EQ(Korvex->GetAllowPanning(), pmNone);
  EXPECT_TRUE(Korvex->Title()->Font()->GetStyle().Contains(fsBold));
  EXPECT_EQ(Korvex->Title()->Font()->GetColor(), clBlack);
  EXPECT_FALSE(Korvex->BottomAxis->Axis->GetVisible());
  EXPECT_FALSE(Korvex->LeftAxis->Axis->GetVisible());
  // The bar series as the form describes them.
  ASSERT_TRUE(LevelBar && KorvexBar);
  EXPECT_EQ(LevelBar->ParentChart(), Level);
  EXPECT_EQ(LevelBar->GetMultiBar(), mbStacked);
  EXPECT_EQ(LevelBar->GetBarWidthPercent(), 100);
  EXPECT_FALSE(LevelBar->Pen()->GetVisible());
  EXPECT_FALSE(LevelBar->GetDark3D());
  EXPECT_FALSE(LevelBar->Marks()->GetVisible());
  EXPECT_EQ(KorvexBar->ParentChart(), Korvex);
  EXPECT_EQ(KorvexBar->GetMultiBar(), mbSide);
  EXPECT_EQ(KorvexBar->GetBarWidthPercent(), 90);
  EXPECT_TRUE(KorvexBar->Marks()->GetVisible()) << "bar series show their marks";
  EXPECT_EQ(KorvexBar->Marks()->GetStyle(), smsValue);
  EXPECT_EQ(KorvexBar->Marks()->Font()->GetHeight(), -9);
  EXPECT_EQ(KorvexBar->Marks()->GetArrowLength(), 20);
  EXPECT_FALSE(KorvexBar->Marks()->Callout()->GetVisible());
  EXPECT_TRUE(KorvexBar->Marks()->Arrow()->GetVisible());
  EXPECT_TRUE(KorvexBar->GetAutoMarkPosition());
  ASSERT_EQ(Korvex->Title()->Text()->Count(), 1);
  EXPECT_EQ(Korvex->Title()->Text()->Strings(0), "\xD0\xE0\xF1\xEF\xF0\xE5\xE4\xE5\xEB\xE5\xED\xE8\xE5 "
                                                 "\xE2\xE8\xF0\xE5\xEB\xFC\xED\xEE\xF1\xF2\xE8");
}

TEST_F(ChartFormTest, WithTheTestFaceTheLayoutFollowsTheTextMeasures) {
  MakeForm();
  FillLevel(LevelBar, 97, Histogram);
  Level->Title()->Text()->Clear();
  Level->Title()->Text()->Add(LevelTitle(97));
  UseTestFace(Level);
  auto b = Picture(Level);
  TChartAxis* bottom = Level->BottomAxis;
  // The automatic range is the points' range widened by the bars' side margins: 257 slots of one
  // pixel make 2-pixel bars, and one bar width goes on either side.
  EXPECT_EQ(LevelBar->BarSize, 2);
  EXPECT_DOUBLE_EQ(bottom->RangeMin, -2 * 255.0 / (bottom->PixelSize - 4));
  EXPECT_DOUBLE_EQ(bottom->RangeMax, 255 + 2 * 255.0 / (bottom->PixelSize - 4));
  EXPECT_EQ(Level->LeftAxis->RangeMin, 0);
  EXPECT_NEAR(Level->LeftAxis->RangeMax, 200, 1);
  // Panel 500 x 137, raised bevel 1, margins 3 % and 4 %: 15 and 5 pixels.
  const TRect& title = Level->Title()->ShapeBounds;
  // One title line of the 10-pixel face framed by the title's 1-pixel frame pen, then VertMargin 5.
  EXPECT_EQ(title.top, 6);
  EXPECT_EQ(title.bottom, 6 + 10 + 2);
  // The frame is just wide enough: 25 characters of 5, one "W" and the frame, centred.
  EXPECT_EQ(title.right - title.left, 2 * ((25 * 5 + 5 + 1) / 2));
  EXPECT_EQ(Level->PlotRect.bottom, 137 - 1 - 5 - 2 - 1 - 4 - 10 - 10) << "axis line, tick, labels and title";
  // Labels "##0" with separation 5: the widest is three characters (15 pixels) plus 1, so 451 / 16
  // = 28 labels fit; 255 / 29 grows to 10 (26 labels). Whole numbers from 250 down to 0.
  EXPECT_EQ(Level->PlotWidth, 468 - 10 - 7) << "the left axis keeps its title and decoration";
  ASSERT_EQ(bottom->TickPixels.size(), 26u);
  for (size_t k = 0; k < bottom->TickPixels.size(); ++k)
    EXPECT_EQ(bottom->TickPixels[k], bottom->PixelOf(250 - 10.0 * double(k))) << k;
  ASSERT_EQ(bottom->ItemsList->Count(), 26);
  EXPECT_EQ((*bottom->ItemsList)[0]->GetText(), "250");
  EXPECT_EQ((*bottom->ItemsList)[25]->GetText(), "0");
  // The back wall's frame is one pixel wider and taller than the plot rectangle.
  const TRect& p = Level->PlotRect;
  EXPECT_EQ(At(*b, p.left, (p.top + p.bottom) / 2), RGB(0, 0, 0));
  EXPECT_EQ(At(*b, p.right, p.top), RGB(0, 0, 0));
  EXPECT_EQ(At(*b, (p.left + p.right) / 2, p.top), RGB(0, 0, 0));
}

TEST_F(ChartFormTest, WithRealFontsTheColumnsTitleAndTurnedAxisTitleShow) {
  MakeForm();
  FillLevel(LevelBar, 128, Histogram);
  Level->Title()->Text()->Clear();
  Level->Title()->Text()->Add(LevelTitle(128));
  FillKorvex(KorvexBar, kCounts);
  auto level = Picture(Level);
  TChartAxis* h = Level->BottomAxis;
  TChartAxis* v = Level->LeftAxis;
  // Red below the recognition threshold, yellow from it on.
  EXPECT_EQ(At(*level, h->PixelOf(90), v->PixelOf(100)), RGB(255, 0, 0));
  EXPECT_EQ(At(*level, h->PixelOf(180), v->PixelOf(40)), RGB(255, 255, 0));
  // Full-width bars without a pen: the yellow bar of the threshold starts where the red one ends,
  // and the bars stand on the axis.
  const int edge = LevelBar->ScreenX(128), low = v->PixelOf(5);
  EXPECT_EQ(At(*level, edge - 1, low), RGB(255, 0, 0));
  EXPECT_EQ(At(*level, edge, low), RGB(255, 255, 0));
  for (int i = 100; i < 140; ++i) {
    LevelBar->CalcBarBounds(i);
    EXPECT_EQ(LevelBar->CurrentBarRect.right, LevelBar->ScreenX(i + 1) + 2) << i;
    EXPECT_EQ(At(*level, LevelBar->ScreenX(i), v->EndPixel - 1), i < 128 ? RGB(255, 0, 0) : RGB(255, 255, 0)) << i;
  }
  // Some title text between the title's bounds, black-ish blue, nothing blue elsewhere above the plot.
  int blue = 0;
  const TRect& t = Level->Title()->ShapeBounds;
  for (int y = t.top; y < t.bottom; ++y)
    for (int x = t.left; x < t.right; ++x) blue += At(*level, x, y) != RGB(255, 255, 255);
  EXPECT_GT(blue, 50);
  // The left axis title stands upright: its ink is taller than wide.
  int x0 = 1000, x1 = -1, y0 = 1000, y1 = -1;
  for (int y = Level->PlotRect.top; y < Level->PlotRect.bottom; ++y)
    for (int x = 0; x < v->TitlePixel + 2; ++x)
      if (At(*level, x, y) != RGB(255, 255, 255) && At(*level, x, y) != ColorToRGB(clBtnHighlight) &&
          At(*level, x, y) != ColorToRGB(clBtnShadow)) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  EXPECT_GT(y1 - y0, 2 * (x1 - x0)) << x0 << " " << y0 << " " << x1 << " " << y1;
  // The distribution: grey columns of the counts, labelled by the series' labels.
  auto korvex = Picture(Korvex);
  TChartAxis* kh = Korvex->BottomAxis;
  TChartAxis* kv = Korvex->LeftAxis;
  EXPECT_EQ(kh->EffectiveLabelStyle(), talText);
  EXPECT_EQ(At(*korvex, kh->PixelOf(4), kv->PixelOf(6)), RGB(128, 128, 128));
  EXPECT_EQ(At(*korvex, kh->PixelOf(4), kv->PixelOf(12) - 3), RGB(255, 255, 255));
  // Above the tallest bar the marks keep their room: a text line, the callout and the frame.
  EXPECT_EQ(kv->PixelOf(12) - kv->StartPixel, KorvexBar->MarksMargin() + 1);
}

TEST_F(ChartFormTest, TheBitmapCopyIsTheScreenPictureAndThePaintStaysBuffered) {
  MakeForm();
  FillKorvex(KorvexBar, kCounts);
  Form->Show();
  Application->ProcessMessages();
  HWND wnd = Form->Handle();
  const TPoint origin = Korvex->ClientToScreen(TPoint{0, 0});
  const TPoint formOrigin = Form->ClientToScreen(TPoint{0, 0});
  const int dx = origin.x - formOrigin.x, dy = origin.y - formOrigin.y;
  Korvex->CopyAsBitmap();
  // "Paste is there" as programs ask it: the copy is on offer as a device bitmap too.
  EXPECT_TRUE(Clipboard()->HasFormat(CF_DIB));
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  TBitmap copy;
  Clipboard()->AssignTo(&copy);
  ASSERT_EQ(copy.Width(), Korvex->ClientWidth());
  ASSERT_EQ(copy.Height(), Korvex->ClientHeight());
  // The copy is the screen's picture, the marks' soft shadows included (they are blurred into the
  // copy as into the window's buffer).
  auto inShadow = [&](int X, int Y) {
    for (int i = 0; i < KorvexBar->PointCount(); ++i) {
      TSeriesMarkPosition* p = KorvexBar->Marks()->Positions().Get(i);
      if (!p) continue;
      const TRect box{p->TopLeft.x, p->TopLeft.y, p->TopLeft.x + p->Width, p->TopLeft.y + p->Height};
      const bool inside = X >= box.left && X < box.right && Y >= box.top && Y < box.bottom;
      if (!inside && X >= box.left && X < box.right + 6 && Y >= box.top && Y < box.bottom + 6) return true;
    }
    return false;
  };
  int differ = 0, inShadows = 0;
  std::set<COLORREF> shades;
  for (int y = 0; y < copy.Height(); ++y)
    for (int x = 0; x < copy.Width(); ++x) {
      const COLORREF screen = Host().Pixel(wnd, dx + x, dy + y);
      if (inShadow(x, y)) shades.insert(screen);
      if (screen == At(copy, x, y)) continue;
      if (inShadow(x, y)) ++inShadows;
      else ++differ;
    }
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(inShadows, 0) << "shadow pixels of the copy differ from the screen's";
  EXPECT_GT(shades.size(), 6u) << "soft shadows on the screen";
  // The export keeps the window's off-screen buffer.
  auto* canvas = dynamic_cast<TPlotCanvas3D*>(Korvex->Canvas3D());
  ASSERT_TRUE(canvas);
  EXPECT_TRUE(canvas->Bitmap) << "the buffer survives the unbuffered export";
}

// A chart made smaller or larger draws itself anew for its size, instead of copying the buffered
// picture of the old size (which left it cut off at the window's edge).
TEST_F(ChartFormTest, AResizedChartIsDrawnForItsNewSize) {
  MakeForm();
  FillKorvex(KorvexBar, kCounts);
  Form->Show();
  Application->ProcessMessages();
  const int width = Form->GetWidth(), height = Form->GetHeight();
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{width - 150, height - 60}, {width + 100, height + 40}}) {
    SCOPED_TRACE(w);
    Form->SetBounds(Form->GetLeft(), Form->GetTop(), w, h);
    Form->Update();
    Application->ProcessMessages();
    for (TChart* chart : {Level, Korvex}) {
      SCOPED_TRACE(chart->Name().c_str());
      EXPECT_GT(chart->PlotRect.right, chart->ClientWidth() * 3 / 4);
      EXPECT_LE(chart->PlotRect.right, chart->ClientWidth());
      EXPECT_LE(chart->PlotRect.bottom, chart->ClientHeight());
    }
  }
}

TEST_F(ChartFormTest, TheMetafileCopyHoldsTheShapesAndTheRussianTitles) {
  RequireTools({"emf2svg-conv"});
  MakeForm();
  FillKorvex(KorvexBar, kCounts);
  const TScratchDir dir;
  const std::string text = MetafileCopyAsSvg(Korvex, "korvex", dir);
  // The title and axis titles as text (UTF-16 in the records, UTF-8 in the SVG).
  EXPECT_NE(text.find("\xD0\xA0\xD0\xB0\xD1\x81\xD0\xBF\xD1\x80\xD0\xB5\xD0\xB4"), std::string::npos) << "title";
  EXPECT_NE(text.find("\xD0\xA7\xD0\xB0\xD1\x81\xD1\x82\xD0\xBE\xD1\x82\xD0\xB0"), std::string::npos) << "axis title";
  EXPECT_NE(text.find("50-60%"), std::string::npos);
  // The columns where the bitmap copy has them, within a pixel.
  auto bitmap = Picture(Korvex);
  std::map<std::string, svg_shapes::Shape> clips;
  const auto shapes = svg_shapes::ParseSvg(text, clips);
  int columns = 0;
  for (const svg_shapes::Shape& s : shapes) {
    if (s.tag != "rect" || s.color != RGB(128, 128, 128)) continue;
    ++columns;
    // The recording keeps what the clip cuts off in the bitmap: compare inside the plot.
    if (s.r > Korvex->PlotRect.right) continue;
    // The empty bar is one pixel high: drawn without a pen it fills nothing.
    if (s.b - s.t < 2) continue;
    const int cy = int((s.t + s.b) / 2), l = int(std::lround(s.l)), r = int(std::lround(s.r));
    EXPECT_EQ(At(*bitmap, (l + r) / 2, cy), RGB(128, 128, 128));
    // Without a pen a rectangle fills up to two pixels before its right edge.
    EXPECT_NE(At(*bitmap, l - 1, cy), RGB(128, 128, 128)) << s.l;
    EXPECT_EQ(At(*bitmap, l, cy), RGB(128, 128, 128)) << s.l;
    EXPECT_EQ(At(*bitmap, r - 2, cy), RGB(128, 128, 128)) << s.r;
    EXPECT_NE(At(*bitmap, r - 1, cy), RGB(128, 128, 128)) << s.r;
  }
  EXPECT_EQ(columns, 10) << "one rectangle per bar";
  // Each mark: the white arrow of the invisible callout from the bar's top 20 pixels up, the box in
  // the info colour with its frame, the value in it, and the shadow in three fading bands.
  int boxes = 0, arrows = 0, bands[3] = {0, 0, 0};
  std::vector<std::string> values;
  for (const svg_shapes::Shape& s : shapes) {
    if (s.tag == "rect" && s.color == RGB(255, 255, 225)) ++boxes;
    if (s.tag == "path" && s.color == RGB(255, 255, 255) && s.l == s.r && s.b - s.t == 20) ++arrows;
    if (s.tag == "text" && s.l > Korvex->PlotRect.left && s.t > Korvex->PlotRect.top && s.t < Korvex->PlotRect.bottom)
      values.push_back(s.text);
    if (s.tag == "path")
      for (int k = 0; k < 3; ++k) bands[k] += s.color == RGB(128 + 42 * k, 128 + 42 * k, 128 + 42 * k);
  }
  EXPECT_EQ(boxes, 10);
  EXPECT_EQ(arrows, 10);
  EXPECT_EQ(values, (std::vector<std::string>{"0", "1", "3", "7", "12", "9", "6", "4", "2", "1"}));
  // Below and right of each box; the grid's dotted lines share the darkest grey.
  EXPECT_GE(bands[0], 2 * 10);
  EXPECT_EQ(bands[1], 2 * 10);
  EXPECT_EQ(bands[2], 2 * 10);
}

TEST_F(ChartFormTest, TheHistogramsMetafileCopyHoldsOneBarPerLevelInItsThresholdColour) {
  RequireTools({"emf2svg-conv"});
  MakeForm();
  FillLevel(LevelBar, 97, Histogram);
  const TScratchDir dir;
  const std::string text = MetafileCopyAsSvg(Level, "level", dir);
  auto bitmap = Picture(Level);
  std::map<std::string, svg_shapes::Shape> clips;
  int red = 0, yellow = 0;
  double firstYellow = 1e9, lastRedRight = -1;
  for (const svg_shapes::Shape& s : svg_shapes::ParseSvg(text, clips)) {
    if (s.tag != "rect") continue;
    if (s.color == RGB(255, 0, 0)) ++red, lastRedRight = std::max(lastRedRight, s.r);
    if (s.color == RGB(255, 255, 0)) ++yellow, firstYellow = std::min(firstYellow, s.l);
  }
  EXPECT_EQ(red, 97);
  EXPECT_EQ(yellow, 256 - 97);
  // Where the bitmap copy turns from red to yellow, and the full-width bars overlap by their
  // missing pen: the red bar's rectangle ends two pixels into the yellow one.
  EXPECT_EQ(firstYellow, LevelBar->ScreenX(97));
  EXPECT_EQ(lastRedRight, LevelBar->ScreenX(97) + 2);
  const int y = Level->LeftAxis->EndPixel - 1;
  EXPECT_EQ(At(*bitmap, LevelBar->ScreenX(97) - 1, y), RGB(255, 0, 0));
  EXPECT_EQ(At(*bitmap, LevelBar->ScreenX(97), y), RGB(255, 255, 0));
}

TEST_F(ChartFormTest, AnEmptyPanelGivesAOneByOneMetafile) {
  MakeForm();
  auto m = Korvex->RenderMetafile(true, TRect{0, 0, 0, 0});
  EXPECT_EQ(m->Width(), 1);
  EXPECT_EQ(m->Height(), 1);
  Korvex->CopyRectAsMetafile(true, TRect{5, 5, 5, 5});
  EXPECT_TRUE(Clipboard()->HasFormat(CF_ENHMETAFILE));
}

// The metafile copy rasterised (emf2svg-conv, then rsvg-convert) paints the bars where the bitmap
// copy has them: the plot pixels that the bitmap shows inside a bar have that colour in the raster
// too, but for the odd pixel the rasteriser blends where one bar meets the next.
TEST_F(ChartFormTest, TheRasterisedMetafileCopyShowsTheBitmapsBars) {
  RequireTools({"emf2svg-conv", "rsvg-convert", "convert"});
  MakeForm();
  FillLevel(LevelBar, 97, Histogram);
  FillKorvex(KorvexBar, kCounts);
  struct TCase {
    TChart* Chart;
    const char* Name;
    std::vector<COLORREF> Colours;
  } cases[] = {{Level, "level", {RGB(255, 0, 0), RGB(255, 255, 0)}}, {Korvex, "korvex", {RGB(128, 128, 128)}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TScratchDir dir;
    const std::string svg = MetafileCopyAsSvg(c.Chart, c.Name, dir);
    const std::string base = dir / c.Name;
    // emf2svg-conv sizes the picture by the metafile's bounds and moves the drawing by a translation.
    double sw = 0, sh = 0, tx = 0, ty = 0;
    ASSERT_EQ(std::sscanf(svg.c_str() + svg.find("width=\""), "width=\"%lf\" height=\"%lf\"", &sw, &sh), 2);
    const size_t t = svg.find("translate(");
    if (t != std::string::npos) { ASSERT_EQ(std::sscanf(svg.c_str() + t, "translate(%lf, %lf)", &tx, &ty), 2); }
    ASSERT_TRUE(Sh("rsvg-convert -b white -o " + base + ".png " + base + ".svg && convert " + base +
                   ".png -alpha off -depth 8 rgb:" + base + ".rgb"));
    auto bitmap = Picture(c.Chart);
    std::ifstream in(base + ".rgb", std::ios::binary);
    const std::vector<char> raster((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int RW = int(std::lround(sw)), RH = int(std::lround(sh)), dx = int(std::lround(tx)), dy = int(std::lround(ty));
    ASSERT_EQ(raster.size(), size_t(RW) * RH * 3);
    auto rasterAt = [&](int X, int Y) {
      X += dx, Y += dy;
      if (X < 0 || Y < 0 || X >= RW || Y >= RH) return RGB(1, 2, 3);
      const size_t i = (size_t(Y) * RW + X) * 3;
      return RGB(Byte(raster[i]), Byte(raster[i + 1]), Byte(raster[i + 2]));
    };
    const TRect plot = c.Chart->PlotRect;
    int inBars = 0, same = 0;
    for (int y = plot.top + 1; y < plot.bottom - 1; ++y)
      for (int x = plot.left + 1; x < plot.right - 1; ++x) {
        const COLORREF b = At(*bitmap, x, y);
        if (std::find(c.Colours.begin(), c.Colours.end(), b) == c.Colours.end()) continue;
        // Inside a bar: the pixel and its four neighbours all bar-coloured in the bitmap.
        if (At(*bitmap, x - 1, y) != b || At(*bitmap, x + 1, y) != b || At(*bitmap, x, y - 1) != b ||
            At(*bitmap, x, y + 1) != b)
          continue;
        ++inBars;
        same += rasterAt(x, y) == b;
      }
    EXPECT_GT(inBars, 200);
    // The rasteriser blends a few pixels where a bar's edge meets the next bar drawn over it.
    EXPECT_GE(same * 1000, inBars * 998) << same << " of " << inBars << " bar pixels alike";
  }
}
