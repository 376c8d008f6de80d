// Bar series: slots and widths among the chart's bar series, stacking, the full-width bars of the
// histogram, shapes, shadow, the relative gradient, the hit test against the drawn pixels.
#include <vector>

#include "ChartFormSupport.h"
#include "ChartTestSupport.h"
#include "FormText.h"
#include "chart/series/SeriesMarks.h"

namespace {

using BarSeriesTest = BarChartTest;


}  // namespace

TEST_F(BarSeriesTest, SideBySideBarsShareTheSlotOfEachPoint) {
  std::vector<double> v(10, 5.0);
  TBarSeries* a = Add({});
  TBarSeries* b = Add({}, clBlue);
  for (int i = 0; i < 10; ++i) a->AddValue(v[size_t(i)]), b->AddValue(v[size_t(i)]);
  Draw();
  for (TBarSeries* s : {a, b}) {
    EXPECT_EQ(s->MaxBarPoints, 11) << "ten points and the side margins";
    EXPECT_EQ(s->NumBars, 2);
  }
  EXPECT_EQ(a->OrderPos, 1);
  EXPECT_EQ(b->OrderPos, 2);
  // On 600 pixels: slot 54, rnd(37.8) = 38 over two bars is 19, made even: 20.
  for (TBarSeries* s : {a, b}) {
    Chart->BottomAxis->PixelSize = 600;
    s->CalcBarSize();
    EXPECT_EQ(s->BarSize, 20);
  }
  EXPECT_EQ(a->ScreenX(3), a->XValueToPixel(3) - 20);
  EXPECT_EQ(b->ScreenX(3), b->XValueToPixel(3));
  // The last one set wins for every bar series of the chart.
  b->SetMultiBar(mbStacked);
  EXPECT_EQ(a->GetMultiBar(), mbStacked);
}

TEST_F(BarSeriesTest, FullWidthBarsWithoutPenReachTheNextBar) {
  TBarSeries* s = Add({4, 6, 2, 8, 5});
  s->SetBarWidthPercent(100);
  s->SetMultiBar(mbStacked);
  auto bitmap = Draw();
  for (int i = 0; i < 4; ++i) {
    s->CalcBarBounds(i);
    EXPECT_EQ(s->CurrentBarRect.right, s->ScreenX(i + 1) + 2) << i;
  }
  s->CalcBarBounds(4);
  EXPECT_EQ(s->CurrentBarRect.right, s->ScreenX(4) + s->BarSize + 2);
  // No gap between neighbours in the picture, and the bottom reaches the axis.
  const int y = s->YValueToPixel(1);
  for (int x = s->ScreenX(0); x <= s->ScreenX(4) + s->BarSize; ++x) EXPECT_EQ(At(*bitmap, x, y), RGB(255, 0, 0)) << x;
}

TEST_F(BarSeriesTest, StacksAddUpBySignAndToAHundredPercent) {
  TBarSeries* a = Add({3, 1});
  TBarSeries* b = Add({-2, 3}, clBlue);
  a->SetMultiBar(mbStacked);
  Draw();
  // A negative bar stacks on the negative ones only: it starts at 0, not at 3.
  EXPECT_EQ(b->PointOrigin(0, false), 0);
  EXPECT_EQ(b->BarOriginPos(0, -1), b->YValueToPixel(0));
  EXPECT_EQ(b->ScreenY(1), b->YValueToPixel(4));
  EXPECT_EQ(b->GetMaxY(), 4);
  EXPECT_EQ(b->GetMinY(), -2);
  // 1 and 3 to a hundred: the second bar spans 25 % to 100 %.
  a->SetMultiBar(mbStacked100);
  Draw();
  EXPECT_EQ(b->BarOriginPos(1, -1), b->YValueToPixel(25));
  EXPECT_EQ(b->ScreenY(1), b->YValueToPixel(100));
  EXPECT_EQ(a->GetMaxY(), 100);
  // Within the series: one column at the series' place in the chart's list.
  a->SetMultiBar(mbSelfStack);
  Draw();
  EXPECT_EQ(b->GetMinX(), 1);
  EXPECT_EQ(b->GetMaxX(), 1);
  EXPECT_EQ(b->ScreenX(0), b->ScreenX(1));
  EXPECT_EQ(a->PointOrigin(1, false), 3);
  EXPECT_EQ(a->GetMaxY(), 4);
  EXPECT_EQ(b->FirstVisible, 0);
  EXPECT_EQ(b->LastVisible, 1);
}

namespace {
// Counts the tick lines a bar asks for.
class TTickCountingBars : public TBarSeries {
 public:
  using TBarSeries::TBarSeries;
  void DrawTickLine(int Pos, TBarStyle Style) override {
    ++Ticks;
    TBarSeries::DrawTickLine(Pos, Style);
  }
  int Ticks = 0;
};
}  // namespace

TEST_F(BarSeriesTest, AStyleBeyondTheTableDrawsOnlyTickLines) {
  auto* s = new TTickCountingBars(nullptr);
  Owned.push_back(s);
  s->SetSeriesColor(clRed);
  s->Pen()->SetVisible(false);
  s->Marks()->SetVisible(false);
  Chart->AddSeries(s);
  s->AddValue(10);
  s->AddValue(20);
  s->TickLines()->SetVisible(true);
  s->TickLines()->SetColor(clBlue);
  auto b = Draw();
  s->CalcBarBounds(1);
  const int x = (s->CurrentBarRect.left + s->CurrentBarRect.right) / 2;
  auto count = [&](COLORREF C) {
    int n = 0;
    for (int y = s->CurrentBarRect.top; y < s->CurrentBarRect.bottom; ++y) n += At(*b, x, y) == C;
    return n;
  };
  // Rectangles: one blue line at each axis tick inside the bar.
  const int ticks = s->Ticks;
  EXPECT_GE(ticks, 2);
  int inside = 0;
  for (int p : Chart->LeftAxis->TickPixels) inside += s->CurrentBarRect.top < p && p < s->CurrentBarRect.bottom - 1;
  EXPECT_EQ(count(RGB(0, 0, 255)), inside);
  s->OnGetBarStyle = [](TCustomBarSeries*, int, TBarStyle& Style) { Style = TBarStyle(13); };
  s->Ticks = 0;
  b = Draw();
  EXPECT_EQ(count(RGB(255, 0, 0)), 0) << "no shape";
  EXPECT_EQ(s->Ticks, ticks) << "the tick lines are still asked for";
}

TEST_F(BarSeriesTest, AShadowIsTheBarMovedRightAndDown) {
  TBarSeries* s = Add({10, 20});
  s->Shadow()->SetHorizSize(2);
  s->Shadow()->SetVertSize(3);
  s->Shadow()->SetSmooth(false);
  auto b = Draw();
  s->CalcBarBounds(1);
  const TRect r = s->CurrentBarRect;
  const COLORREF grey = RGB(128, 128, 128);
  // Right of the bar the shadow starts 3 below its top; the bar hides the rest.
  EXPECT_EQ(At(*b, r.right - 2 + 2, r.top + 3), grey);
  EXPECT_EQ(At(*b, r.right - 2 + 2, r.top + 2), RGB(255, 255, 255));
  EXPECT_EQ(At(*b, r.right - 2 + 3, r.top + 3), RGB(255, 255, 255));
  EXPECT_EQ(At(*b, r.right - 2, r.top + 1), RGB(255, 0, 0));
}

TEST_F(BarSeriesTest, DepthPercentNarrowsTheDepthAndZeroKeepsIt) {
  TBarSeries* s = Add({1, 2});
  Chart->SetView3D(true);
  Draw();
  const int full = s->EndZ - s->StartZ;
  s->SetDepthPercent(50);
  Draw();
  EXPECT_EQ(s->EndZ - s->StartZ, full - 2 * rnd(50 * full * 0.005));
  s->SetDepthPercent(0);
  Draw();
  EXPECT_EQ(s->EndZ - s->StartZ, full);
}

TEST_F(BarSeriesTest, TheRelativeGradientStaysWithinEachChannel) {
  TBarSeries* s = Add({-5, 5, 10});
  s->Gradient()->SetRelative(true);
  s->Gradient()->SetStartColor(TColor(RGB(100, 200, 50)));
  s->CurrentBarColor = TColor(RGB(250, 0, 150));
  const struct {
    int Index;
    COLORREF End;
  } cases[] = {
      {2, RGB(250, 0, 150)},   // the largest value takes the bar colour
      {1, RGB(175, 100, 100)},  // half way
      {0, RGB(25, 255, 0)},     // below the origin: -0.5 of the way, each channel clamped
  };
  for (auto& c : cases) {
    s->SetBarGradientColors(c.Index);
    EXPECT_EQ(ColorToRGB(s->Gradient()->GetEndColor()), c.End) << c.Index;
  }
  // The largest value equal to the base leaves no ratio: the bar keeps its colour.
  TBarSeries* flat = Add({0, 0});
  flat->Gradient()->SetRelative(true);
  flat->CurrentBarColor = clBlue;
  flat->SetBarGradientColors(1);
  EXPECT_EQ(flat->Gradient()->GetEndColor(), clBlue);
}

TEST_F(BarSeriesTest, ThePointUnderTheMouseIsTheBarDrawnThere) {
  TBarSeries* s = Add({4, 9, 6, 2, 7});
  // Flat, and in 3-D the front faces (the sides are darkened).
  const std::pair<TBarStyle, bool> cases[] = {
      {bsRectangle, false}, {bsPyramid, false}, {bsInvPyramid, false}, {bsEllipse, false}, {bsRectangle, true}};
  for (auto [style, is3D] : cases) {
    s->SetBarStyle(style);
    Chart->SetView3D(is3D);
    auto b = Draw(300, 200);
    int inked = 0, wrong = 0;
    for (int y = Chart->PlotRect.top + 1; y < Chart->PlotRect.bottom; ++y)
      for (int x = Chart->PlotRect.left + 1; x < Chart->PlotRect.right; ++x) {
        const bool red = At(*b, x, y) == RGB(255, 0, 0);
        inked += red;
        const int hit = s->PointAtPixel(x, y);
        if (red != (hit != -1)) {
          // Slanted and round outlines are drawn a pixel wider than the bar's hit width: only a
          // pixel next to the drawn edge may disagree.
          bool edge = false;
          for (int d = -2; d <= 2; ++d)
            edge |= (At(*b, x + d, y) == RGB(255, 0, 0)) != red || (At(*b, x, y + d) == RGB(255, 0, 0)) != red;
          if (!edge || (style == bsRectangle && !is3D)) ++wrong;
        } else if (red && !is3D) {
          s->CalcBarBounds(hit);
          if (x < s->CurrentBarRect.left || x >= s->CurrentBarRect.right) ++wrong;
        }
      }
    ASSERT_GT(inked, 500) << int(style) << is3D;
    EXPECT_EQ(wrong, 0) << int(style) << is3D;
  }
}

TEST_F(BarSeriesTest, DeletingARunOfPointsTakesTheirMarkItemsAlong) {
  TBarSeries* s = Add({1, 2, 3, 4, 5});
  s->Marks()->SetStyle(smsValue);
  for (int i : {1, 2, 3}) s->Marks()->Items().Item(i)->Text()->Add("item " + std::to_string(i));
  s->DeletePoints(1, 2);
  EXPECT_EQ(s->MarkTextOf(0), "1");
  EXPECT_EQ(s->MarkTextOf(1), "item 3") << "the item stays with its point";
  EXPECT_EQ(s->MarkTextOf(2), "5");
}

TEST_F(BarSeriesTest, GalleryAndSamples) {
  TBarSeries* s = Add({});
  std::vector<AnsiString> names;
  s->ListSubStyles([&](const AnsiString& N) { names.push_back(N); });
  const std::vector<AnsiString> expected{"Normal", "Colors", "Pyramid", "Ellipse", "Inv. Pyramid", "Gradient",
                                         "Stack", "Stack 100%", "Self Stacked", "Sides", "Side All"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(s->DefaultSampleCount(), 6);
  // A stacking sub-style on a lone series brings a partner to stack on.
  s->SelectSubStyle(s, 6);
  ASSERT_EQ(Chart->SeriesCount(), 2);
  auto* partner = dynamic_cast<TBarSeries*>(Chart->SeriesAt(1));
  ASSERT_TRUE(partner);
  Owned.push_back(partner);
  for (TBarSeries* b : {s, partner}) {
    EXPECT_EQ(b->GetMultiBar(), mbStacked);
    EXPECT_EQ(b->PointCount(), 2);
    EXPECT_FALSE(b->Marks()->GetVisible());
  }
  EXPECT_EQ(partner->DefaultSampleCount(), 2) << "as many as the other bars";
  s->SelectSubStyle(s, 10);
  EXPECT_EQ(partner->GetMultiBar(), mbSideAll);
  s->ApplyGalleryLook(true);
  EXPECT_EQ(s->GetBarStyle(), bsRectGradient);
  EXPECT_EQ(s->GetMultiBar(), mbNone);
  EXPECT_EQ(s->GetDarkPen(), 130);
}

TEST_F(BarSeriesTest, SettingsGoToTheFormAndComeBack) {
  TBarSeries* s = Add({1, 2});
  s->SetName("Bars");
  s->SetBarStyle(bsCone);
  s->SetBarWidthPercent(55);
  s->Gradient()->SetRelative(true);
  s->Shadow()->SetSize(2);
  s->TickLines()->SetVisible(true);
  s->SetYOrigin(1.5);
  s->Marks()->SetStyle(smsValue);
  const std::string text = Text(s);
  for (const char* want : {"BarStyle = bsCone", "BarWidthPercent = 55", "Gradient.Relative = True",
                           "Shadow.HorizSize = 2", "TickLines.Visible = True", "YOrigin = 1.5"})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
  EXPECT_EQ(text.find("Shadow.Color"), std::string::npos) << "grey is the bars' default shadow";
  EXPECT_EQ(text.find("ArrowLength"), std::string::npos) << "20 is the bars' default callout length";
  EXPECT_NE(text.find("Marks.Visible = False"), std::string::npos) << "bars show their marks unless told not to";
  TBarSeries back(nullptr);
  Read(&back, text);
  EXPECT_EQ(back.GetBarStyle(), bsCone);
  EXPECT_EQ(back.GetBarWidthPercent(), 55);
  EXPECT_TRUE(back.Gradient()->GetRelative());
  EXPECT_EQ(back.Shadow()->GetVertSize(), 2);
  EXPECT_EQ(back.GetYOrigin(), 1.5);
  EXPECT_FALSE(back.Marks()->GetVisible());
  EXPECT_EQ(Text(&back), text);
}

// A series taken off its chart keeps nothing of it: the chart may go first, and the series freed
// afterwards (its marks included) touches no part of it.
TEST_F(BarSeriesTest, ASeriesTakenOffItsChartOutlivesIt) {
  TBarSeries* s = Add({1, 2, 3});
  s->Marks()->SetVisible(true);
  Draw();
  Chart->RemoveSeries(s);
  EXPECT_EQ(s->ParentChart(), nullptr);
  Chart.reset();
  s->AddValue(4);
  s->ClearPoints();
  Owned.clear();
  delete s;
}
