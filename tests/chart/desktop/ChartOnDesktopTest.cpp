// A chart as a user meets it: on a form of its own beside an edit, in a real window of a private X
// server: two cylinder bar series of 12 values with marks, a legend, axis titles and a gradient
// wall. The keyboard and the wheel reach it by Tab and by a click; what X shows of its bars and
// legend is read back; its bitmap copy is on offer to other programs. VLET_CHART_PNG=<dir> keeps
// the screenshot there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "chart/ChartUnits.h"
#include "chart/chart/Chart.h"
#include "chart/legend/ChartLegend.h"
#include "chart/series/BarSeries.h"
#include "chart/series/SeriesMarks.h"
#include "platform/forms/Clipbrd.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Forms.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HeadlessHost.h"
#include "platform/rtl/Resources.h"
#include "platform/ui/WinUser.h"
#include "support/DesktopHostScope.h"
#include "support/DesktopInput.h"
#include "support/PumpApplication.h"
#include "support/Tools.h"
#include "support/Xvfb.h"
#include "support/XInput.h"

namespace {

class TBarsForm : public TForm {
  DECLARE_METACLASS(TBarsForm, TForm)
 public:
  using TForm::TForm;
};

}  // namespace

DEFINE_METACLASS(TBarsForm)

namespace {

const char kFormText[] =
    "object BarsForm: TBarsForm\n"
    "  Left = 40\n"
    "  Top = 40\n"
    "  BorderStyle = bsNone\n"
    "  Caption = 'Bars'\n"
    "  ClientHeight = 440\n"
    "  ClientWidth = 640\n"
    "  object Edit1: TEdit\n"
    "    Left = 8\n"
    "    Top = 8\n"
    "    Width = 120\n"
    "    Height = 21\n"
    "    TabOrder = 0\n"
    "  end\n"
    "  object Chart1: TChart\n"
    "    Left = 8\n"
    "    Top = 40\n"
    "    Width = 620\n"
    "    Height = 390\n"
    "    TabOrder = 1\n"
    "    BackWall.Gradient.Visible = True\n"
    "    BackWall.Gradient.EndColor = clAqua\n"
    "    BackWall.Transparent = False\n"
    "    LeftAxis.Title.Caption = 'Count'\n"
    "    BottomAxis.Title.Caption = 'Month'\n"
    "    Title.Text.Strings = (\n"
    "      'Two bar series')\n"
    "    object Series1: TBarSeries\n"
    "      SeriesColor = clRed\n"
    "      BarStyle = bsCilinder\n"
    "    end\n"
    "    object Series2: TBarSeries\n"
    "      SeriesColor = clGreen\n"
    "      BarStyle = bsCilinder\n"
    "    end\n"
    "  end\n"
    "end\n";

// The desktop host on a private X server with the forms and chart units started, the form read
// from its description and shown; everything taken down in reverse order.
class ChartOnDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    RequireTools({"Xvfb", "xdotool", "import", "xclip"});
    if (FServer.Display().empty()) SkipOrFailUnderCI("Xvfb could not be started");
    FScope = std::make_unique<TDesktopHostScope>(FServer.Display());
    FHost = CreateDesktopHost();
    ASSERT_TRUE(FHost);
    ASSERT_EQ(dynamic_cast<THeadlessHost*>(FHost.get()), nullptr) << "a display exists: the desktop host";
    FUnits.Initialize();
    static const TResourceEntry resources[] = {
        {RT_RCDATA, "TBarsForm", reinterpret_cast<const Byte*>(kFormText), sizeof(kFormText) - 1}};
    RegisterClasses({TBarsForm::StaticClass()});
    RegisterResources(resources, std::size(resources));
    Form = CreateForm<TBarsForm>(Application);
    Edit = static_cast<TEdit*>(Form->FindComponent("Edit1"));
    Chart = static_cast<TChart*>(Form->FindComponent("Chart1"));
    for (int s = 0; s < 2; ++s) {
      auto* bars = static_cast<TBarSeries*>(Form->FindComponent(s == 0 ? "Series1" : "Series2"));
      for (int i = 0; i < 12; ++i) bars->AddPoint(i, 20 + (i * 37 + s * 11) % 60, "M" + std::to_string(i + 1));
    }
    Form->Show();
    ASSERT_TRUE(PumpApplicationUntil([&] { return IsWindowVisible(Form->Handle()) != FALSE; }));
    EXPECT_TRUE(PumpApplicationUntil([&] { return ShownOnDesktop(Form); }));
  }
  void TearDown() override {
    delete Form;
    Form = nullptr;
    if (FHost) FUnits.Finalize();
    FHost.reset();
    FScope.reset();
  }
  bool XClickAt(TPoint Client, int Button = 1) {
    const TPoint p = Chart->ClientToScreen(Client);
    return XDoTool("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click " +
              std::to_string(Button));
  }
  // The chart's client area as X shows it: red, green, blue per pixel.
  struct TShot {
    std::vector<unsigned char> Rgb;
    int Width = 0;
    std::array<int, 3> At(int X, int Y) const {
      const unsigned char* p = &Rgb[(size_t(Y) * size_t(Width) + size_t(X)) * 3];
      return {p[0], p[1], p[2]};
    }
  };
  // Taken once the loop has painted what waited and the picture has settled: painted (not the bare
  // screen's black) and the same as a look 150 ms before, however slow the build draws; after 20 s
  // the last picture is taken as it is.
  TShot Shot(const std::string& Name = "chart-on-desktop") {
    EXPECT_TRUE(PumpApplicationUntil(QueueIdle));
    const TPoint o = Chart->ClientToScreen(TPoint{0, 0});
    auto grab = [&] { return XScreenRGB(FServer.Display(), o.x, o.y, Chart->ClientWidth(), Chart->ClientHeight()); };
    auto painted = [](const std::vector<unsigned char>& Rgb) {
      return std::any_of(Rgb.begin(), Rgb.end(), [](unsigned char c) { return c != 0; });
    };
    std::vector<unsigned char> last = grab();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      PumpApplication(150);
      std::vector<unsigned char> now = grab();
      const bool settled = now == last && painted(now);
      last = std::move(now);
      if (settled) break;
    }
    TShot s{std::move(last), Chart->ClientWidth()};
    if (const char* dir = std::getenv("VLET_CHART_PNG"))
      XScreenToFile(FServer.Display(), std::string(dir) + "/" + Name + ".png", o.x, o.y, Chart->ClientWidth(),
                    Chart->ClientHeight());
    return s;
  }
  TXvfb FServer;
  std::unique_ptr<TDesktopHostScope> FScope;
  std::unique_ptr<TUiHost> FHost;
  TStartupList FUnits{FormsUnit(),   PlotConstUnit,  PlotCanvasUnit,     PlotFiltersUnit, PlotHtmlUnit,
                      PlotUtilsUnit, PlotEngineUnit, ChartRegistriesUnit};
  TBarsForm* Form = nullptr;
  TEdit* Edit = nullptr;
  TChart* Chart = nullptr;
};

TEST_F(ChartOnDesktop, TabAndAClickGiveTheChartTheKeyboardAndTheWheelScrollsIt) {
  // Clicks on the edit at different places, so that the second is no double click.
  auto toEdit = [&](int X) {
    const TPoint p = Edit->ClientToScreen(TPoint{X, 10});
    return "mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1";
  };
  ASSERT_TRUE(XDoTool(toEdit(10)));
  ASSERT_TRUE(PumpApplicationUntil([&] { return GetFocus() == Edit->Handle(); }));
  ASSERT_TRUE(XDoTool("key Tab"));
  EXPECT_TRUE(PumpApplicationUntil([&] { return GetFocus() == Chart->Handle(); })) << "Tab leads to the chart";

  // Back on the edit, then a click in the chart.
  ASSERT_TRUE(XDoTool(toEdit(40)));
  ASSERT_TRUE(PumpApplicationUntil([&] { return GetFocus() == Edit->Handle(); }));
  const TPoint centre{(Chart->PlotRect.left + Chart->PlotRect.right) / 2,
                      (Chart->PlotRect.top + Chart->PlotRect.bottom) / 2};
  ASSERT_TRUE(XClickAt(centre));
  EXPECT_TRUE(PumpApplicationUntil([&] { return GetFocus() == Chart->Handle(); })) << "a click gives the chart the keyboard";

  // X's wheel down (button 5) moves the left axis 3 % of its range up: 0 .. 100 becomes 3 .. 103.
  Chart->LeftAxis->SetRange(0, 100);
  EXPECT_TRUE(PumpApplicationUntil(QueueIdle));
  ASSERT_TRUE(XClickAt(centre, 5));
  EXPECT_TRUE(PumpApplicationUntil([&] { return Chart->LeftAxis->Minimum > 1; }));
  EXPECT_NEAR(Chart->LeftAxis->Minimum, 3, 1e-9);
  EXPECT_NEAR(Chart->LeftAxis->Maximum, 103, 1e-9);
}

// Wheel clicks from X pan the plot up and down, 3 % of the left axis' range a click, each one
// reported by OnScroll; the user's undo gesture, a left drag up and to the left, brings back the
// view from before the first click, as X shows it.
TEST_F(ChartOnDesktop, WheelClicksPanThePlotAndALeftDragUpLeftUndoesThem) {
  const TPoint centre{(Chart->PlotRect.left + Chart->PlotRect.right) / 2,
                      (Chart->PlotRect.top + Chart->PlotRect.bottom) / 2};
  ASSERT_TRUE(XClickAt(centre));  // the wheel goes to the control with the keyboard
  ASSERT_TRUE(PumpApplicationUntil([&] { return GetFocus() == Chart->Handle(); }));
  Chart->LeftAxis->SetRange(0, 100);
  const TShot before = Shot("wheel-before");
  ASSERT_FALSE(before.Rgb.empty());
  std::vector<double> scrolledTo;
  Chart->OnScroll = [&](TObject*) { scrolledTo.push_back(Chart->LeftAxis->Minimum); };
  int undos = 0;
  Chart->OnUndoZoom = [&](TObject*) { ++undos; };

  // Where the red bars stand on the plot's floor, and the highest red pixel above each such column.
  const TRect plot = Chart->PlotRect;
  auto red = [](std::array<int, 3> C) { return C[0] >= 60 && C[1] < 40 && C[2] < 40; };
  std::vector<int> columns;
  for (int x = plot.left; x < plot.right; ++x)
    if (red(before.At(x, plot.bottom - 20)) && red(before.At(x + 4, plot.bottom - 20)) &&
        red(before.At(x - 4, plot.bottom - 20)))
      columns.push_back(x);
  ASSERT_GE(columns.size(), 12u * 2);
  auto barTop = [&](const TShot& S, int X) {
    int y = plot.bottom - 20;
    while (y > plot.top && red(S.At(X, y - 1))) --y;
    return y;
  };

  // Two clicks down: 0 .. 100 becomes 3 .. 103, then 6 .. 106; the bars sink by 6 % of the plot's
  // height.
  ASSERT_TRUE(XClickAt(centre, 5));
  ASSERT_TRUE(PumpApplicationUntil([&] { return scrolledTo.size() == 1; }));
  ASSERT_TRUE(XClickAt(centre, 5));
  ASSERT_TRUE(PumpApplicationUntil([&] { return scrolledTo.size() == 2; }));
  EXPECT_NEAR(scrolledTo[0], 3, 1e-9);
  EXPECT_NEAR(scrolledTo[1], 6, 1e-9);
  EXPECT_NEAR(Chart->LeftAxis->Minimum, 6, 1e-9);
  EXPECT_NEAR(Chart->LeftAxis->Maximum, 106, 1e-9);
  const TShot scrolled = Shot("wheel-scrolled");
  ASSERT_FALSE(scrolled.Rgb.empty());
  const double sink = 0.06 * (plot.bottom - plot.top);
  int measured = 0;
  for (int x : columns) {
    const int top = barTop(before, x);
    if (top <= plot.top + sink + 2) continue;  // a bar reaching up the plot's top has no top to see
    ++measured;
    EXPECT_NEAR(barTop(scrolled, x) - top, sink, 1.0) << "column " << x;
  }
  EXPECT_GE(measured, 12 * 2);

  // One click up: 3 .. 103.
  ASSERT_TRUE(XClickAt(centre, 4));
  ASSERT_TRUE(PumpApplicationUntil([&] { return scrolledTo.size() == 3; }));
  EXPECT_NEAR(Chart->LeftAxis->Minimum, 3, 1e-9);
  EXPECT_NEAR(Chart->LeftAxis->Maximum, 103, 1e-9);

  // A left drag from lower right to upper left undoes: the axis and the picture of before.
  const TPoint a = Chart->ClientToScreen(TPoint{centre.x + 60, centre.y + 40});
  const TPoint b = Chart->ClientToScreen(TPoint{centre.x - 60, centre.y - 40});
  ASSERT_TRUE(XDoTool("mousemove " + std::to_string(a.x) + " " + std::to_string(a.y) + " mousedown 1 mousemove " +
                 std::to_string((a.x + b.x) / 2) + " " + std::to_string((a.y + b.y) / 2) + " mousemove " +
                 std::to_string(b.x) + " " + std::to_string(b.y) + " mouseup 1"));
  ASSERT_TRUE(PumpApplicationUntil([&] { return undos == 1; }));
  EXPECT_NEAR(Chart->LeftAxis->Minimum, 0, 1e-9);
  EXPECT_NEAR(Chart->LeftAxis->Maximum, 100, 1e-9);
  EXPECT_EQ(scrolledTo.size(), 3u);
  const TShot undone = Shot("wheel-undone");
  EXPECT_TRUE(undone.Rgb == before.Rgb) << "the picture from before the wheel";
}

// Tab to the chart: X shows the desktop's dotted focus frame just inside the chart's frame (every
// other pixel of its outline inverted) and nothing else changes; back on the edit it is gone.
TEST_F(ChartOnDesktop, TabShowsWhereTheKeyboardIsAndLeavingTakesTheMarkAway) {
  const TPoint e = Edit->ClientToScreen(TPoint{10, 10});
  const std::string toEdit = "mousemove " + std::to_string(e.x) + " " + std::to_string(e.y) + " click 1";
  ASSERT_TRUE(XDoTool(toEdit));
  ASSERT_TRUE(PumpApplicationUntil([&] { return GetFocus() == Edit->Handle(); }));
  const TShot before = Shot();
  ASSERT_TRUE(XDoTool("key Tab"));
  ASSERT_TRUE(PumpApplicationUntil([&] { return GetFocus() == Chart->Handle(); }));
  const TShot focused = Shot("chart-focused");
  ASSERT_FALSE(before.Rgb.empty());
  ASSERT_FALSE(focused.Rgb.empty());

  const int w = Chart->ClientWidth(), h = Chart->ClientHeight(), f = Chart->FrameWidth();
  const TRect mark{f, f, w - f, h - f};
  auto onOutline = [&](int X, int Y) {
    const bool inside = X >= mark.left && X < mark.right && Y >= mark.top && Y < mark.bottom;
    return inside && (X == mark.left || X == mark.right - 1 || Y == mark.top || Y == mark.bottom - 1);
  };
  int inverted = 0, elsewhere = 0, other = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const auto a = before.At(x, y), b = focused.At(x, y);
      if (a == b) continue;
      if (!onOutline(x, y)) ++elsewhere;
      else if (b == std::array<int, 3>{255 - a[0], 255 - a[1], 255 - a[2]}) ++inverted;
      else ++other;
    }
  const int outline = 2 * (mark.right - mark.left) + 2 * (mark.bottom - mark.top) - 4;
  EXPECT_GE(inverted, outline / 2 - 2) << "a dotted frame of inverted pixels";
  EXPECT_LE(inverted, outline / 2 + 2);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(elsewhere, 0) << "the chart itself unchanged";

  ASSERT_TRUE(XDoTool(toEdit));
  ASSERT_TRUE(PumpApplicationUntil([&] { return GetFocus() == Edit->Handle(); }));
  const TShot left = Shot();
  EXPECT_TRUE(left.Rgb == before.Rgb) << "the focus mark goes with the focus";
}

TEST_F(ChartOnDesktop, CylinderBarsAndLegendSymbolsLookAsTheyShould) {
  const TShot shot = Shot();
  ASSERT_FALSE(shot.Rgb.empty());
  // Bars: shades of the series' red and green. Across each row through the bodies of all bars, below
  // the lowest bar's top (20), no black (the bar pen) lies between two pixels of the same bar: the
  // pen draws only where a side ends.
  auto family = [](std::array<int, 3> C) {
    if (C[0] >= 60 && C[1] < 40 && C[2] < 40) return 1;
    if (C[1] >= 30 && C[0] < 30 && C[2] < 30) return 2;
    return 0;
  };
  const std::array<int, 3> black{0, 0, 0};
  int barPixels = 0, stripes = 0;
  const TRect plot = Chart->PlotRect;
  for (int y = Chart->LeftAxis->PixelOf(20) + 12; y < plot.bottom - 10; ++y) {
    int lastFamily = 0;
    bool penSince = false;
    for (int x = plot.left; x < plot.right; ++x) {
      const auto c = shot.At(x, y);
      if (c == black) {
        penSince = true;
        continue;
      }
      const int f = family(c);
      barPixels += f != 0;
      if (f != 0 && penSince && f == lastFamily) ++stripes;
      lastFamily = f;
      penSince = false;
    }
  }
  EXPECT_GT(barPixels, 24 * 10 * 40) << "the bars are there";
  EXPECT_EQ(stripes, 0) << "pen lines inside a bar";

  // Legend: between each symbol and its text the symbol's shadow is no darker than silver (192 as X
  // shows it) and ends before the text.
  TChartLegend* legend = Chart->Legend();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TLegendItem* item = legend->Items()->Item(i);
    const TRect r = item->SymbolRect;
    int darkest = 255, shaded = 0, beforeText = 0;
    for (int y = r.top; y < r.bottom + 4; ++y) {
      for (int x = r.right; x < item->Left; ++x) {
        const auto c = shot.At(x, y);
        darkest = std::min({darkest, c[0], c[1], c[2]});
        shaded += c != std::array<int, 3>{255, 255, 255};
      }
      beforeText += shot.At(item->Left - 1, y) != std::array<int, 3>{255, 255, 255};
    }
    EXPECT_GT(shaded, 3 * (r.bottom - r.top)) << "the shadow is there";
    EXPECT_GE(darkest, 192);
    EXPECT_EQ(beforeText, 0);
  }
}

TEST_F(ChartOnDesktop, TheBitmapCopyIsOnOfferAsABitmapHereAndAsAnImageToOtherPrograms) {
  Chart->CopyAsBitmap();
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  Clipboard()->Open();
  const auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  BITMAP info{};
  const bool read = bitmap && GetObject(bitmap, sizeof info, &info) == int(sizeof info);
  Clipboard()->Close();
  ASSERT_TRUE(read);
  EXPECT_EQ(info.bmWidth, Chart->ClientWidth());
  EXPECT_EQ(info.bmHeight, Chart->ClientHeight());
  // xclip, another program on the same display, finds an image there.
  const std::string xclip = "xclip -display " + FServer.Display() + " -selection clipboard -o -t TARGETS";
  EXPECT_TRUE(PumpApplicationUntil([&] { return XToolOutput(xclip + " 2>/dev/null || true").find("image/png") != std::string::npos; }));
}

// The bitmap copy, as another program takes it (xclip) and ImageMagick reads it, is the picture X
// shows: the marks' and the legend's soft shadows too, not pale hard-edged bands.
TEST_F(ChartOnDesktop, TheBitmapCopyShowsTheShadowsAsTheScreenDoes) {
  const TShot screen = Shot();
  ASSERT_FALSE(screen.Rgb.empty());
  Chart->CopyAsBitmap();
  const std::string file = "/tmp/vlet-chart-copy-" + std::to_string(getpid());
  const std::string paste = "xclip -display " + FServer.Display() + " -selection clipboard -o -t image/png > " +
                            file + ".png 2>/dev/null && convert " + file + ".png -depth 8 rgb:" + file + ".rgb";
  // xclip asks the program, whose loop must run to answer: the command runs beside it.
  std::thread pasting([&] { XTool(paste); });
  const auto done = [&] { return std::ifstream(file + ".rgb").good(); };
  EXPECT_TRUE(PumpApplicationUntil(done, (InputSeconds + 10) * 1000));  // the command ends within its own limit
  pasting.join();
  std::ifstream in(file + ".rgb", std::ios::binary);
  std::vector<unsigned char> copy((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove((file + ".png").c_str());
  std::remove((file + ".rgb").c_str());
  ASSERT_EQ(copy.size(), screen.Rgb.size());

  // The shadow bands: 8 pixels right of and below the legend and each mark.
  std::vector<TRect> shadows{Chart->Legend()->ShapeBounds};
  for (int s = 0; s < 2; ++s) {
    TChartSeries* series = Chart->SeriesAt(s);
    for (int i = 0; i < series->PointCount(); ++i)
      if (TSeriesMarkPosition* p = series->Marks()->Positions().Get(i))
        shadows.push_back(TRect{p->TopLeft.x, p->TopLeft.y, p->TopLeft.x + p->Width, p->TopLeft.y + p->Height});
  }
  auto inShadow = [&](int X, int Y) {
    for (const TRect& r : shadows) {
      const bool inside = X >= r.left && X < r.right && Y >= r.top && Y < r.bottom;
      if (!inside && X >= r.left && X < r.right + 8 && Y >= r.top && Y < r.bottom + 8) return true;
    }
    return false;
  };
  int shadowPixels = 0, shadowDiffer = 0, elsewhere = 0;
  for (int y = 0; y < Chart->ClientHeight(); ++y)
    for (int x = 0; x < Chart->ClientWidth(); ++x) {
      const size_t i = (size_t(y) * size_t(Chart->ClientWidth()) + size_t(x)) * 3;
      const bool same = std::equal(&copy[i], &copy[i] + 3, &screen.Rgb[i]);
      if (inShadow(x, y)) {
        ++shadowPixels;
        shadowDiffer += !same;
      } else {
        elsewhere += !same;
      }
    }
  EXPECT_GT(shadowPixels, 1000);
  EXPECT_EQ(shadowDiffer, 0) << "shadow pixels of the copy unlike the screen's";
  EXPECT_EQ(elsewhere, 0);
}

}  // namespace
