// The looks of a chart's parts off the measuring tool's road, each drawn in a small chart and checked
// for where its pixels land: rounded frames and bevels of the panel, ellipse and round-rectangle
// boxes, the right wall with shaded sides, a cylinder for an axis line, the depth axis listing the
// series, labels asked from the chart's event, a custom axis, the marks' gradient, the legend of
// series groups and the bar symbol in the legend. VLET_CHART_PNG=<dir> keeps a montage.
#include <functional>
#include <string>
#include <vector>

#include "ChartFormSupport.h"
#include "ChartTestSupport.h"
#include "Montage.h"
#include "chart/series/SeriesMarks.h"
#include "chart/series/SeriesSupport.h"

namespace {

// Runs a table of setup and check pairs over one fixture, whose chart starts with a single red bar
// series of 4, 9 and 6. For each entry the setup changes the chart, the chart is drawn into a
// bitmap, and the check reads pixels or the layout objects of that same chart, so drawing has to
// stand between the two. Entries after the first get a rebuilt chart, which keeps one entry's
// settings out of the next. A separate test at the end draws nothing and follows a series being
// removed.
constexpr int kChartPartsW = 240, kChartPartsH = 180;

// Both sides of a comparison must be plain RGB values, so the canvas colour goes through
// ColorToRGB before it meets an RGB(...) constant.
COLORREF ChartPartsPx(TBitmap& B, int X, int Y) { return ColorToRGB(B.Canvas()->Pixels(X, Y)); }

// Shades of a pure colour darkened or not: the named channel leads and the other two are equal.
bool Greenish(COLORREF C) { return GetGValue(C) > GetRValue(C) && GetRValue(C) == GetBValue(C); }
// Pure blue (0, 0, 255) and its darker shade (0, 0, 128) pass; white, black and greys fail because
// no channel leads. A blend whose red and green differ, such as (10, 12, 200), fails too, so this
// suits unblended shades only.
bool Bluish(COLORREF C) { return GetBValue(C) > GetRValue(C) && GetRValue(C) == GetGValue(C); }

// Right and bottom are exclusive, and the rectangle is cut to the bitmap, so callers may pass one
// that reaches past the edge. An empty or inverted rectangle counts 0.
int CountWhere(TBitmap& B, const TRect& R, const std::function<bool(COLORREF)>& Test) {
  int n = 0;
  // The explicit int lets max and min take operands of different integer types, which deduction
  // would reject.
  for (int y = std::max<int>(0, R.top); y < std::min<int>(B.Height(), R.bottom); ++y)
    for (int x = std::max<int>(0, R.left); x < std::min<int>(B.Width(), R.right); ++x) n += Test(ChartPartsPx(B, x, y));
  // Each test result was added as 0 or 1, so the sum is the number of matching pixels.
  return n;
}

class ChartPartsTest : public BarChartTest {
 protected:
  // Besides the framework, the table loop calls this by hand for every entry but the first, so it
  // must leave a complete starting chart each time. The base part goes first because the lines
  // after it use Chart.
  void SetUp() override {
    BarChartTest::SetUp();
    Chart->Title()->SetVisible(false);
    // Point 1, the 9, is the tallest bar, and most checks that measure a bar use that point.
    Bars = Add({4, 9, 6}, clRed, "Wheat");
  }

 public:
  // Public because the table's lambdas reach it through a ChartPartsTest reference from inside the
  // class TEST_F derives, where a protected member would not be accessible. SetUp assigns it anew
  // for each chart.
  TBarSeries* Bars = nullptr;
};

}  // namespace

// The cases are data: a name for the trace, a setup run before drawing and a check run after it.
// The loop at the end does the drawing, so a new part needs only a new entry.
TEST_F(ChartPartsTest, EachPartLandsWhereItBelongs) {
  using Setup = std::function<void(ChartPartsTest&)>;
  using Check = std::function<void(ChartPartsTest&, TBitmap&)>;
  // These are system colours that depend on the desktop's settings, so they are looked up at run
  // time rather than written as constants.
  const COLORREF highlight = ColorToRGB(clBtnHighlight), shadow = ColorToRGB(clBtnShadow);
  // Makes a small bitmap of one solid colour, so that a part showing it has the same colour at
  // each covered pixel whether the picture is stretched or tiled.
  auto picture = [](TColor Colour) {
    auto p = std::make_unique<TBitmap>();
    p->SetPixelFormat(pf24bit);
    p->SetSize(4, 4);
    p->Canvas()->Brush()->SetColor(Colour);
    // FillRect leaves out the right and bottom edges, so 0, 0, 4, 4 covers all sixteen pixels.
    p->Canvas()->FillRect(TRect{0, 0, 4, 4});
    return p;
  };
  // Setups pass these as raw pointers, and the bitmaps outlive the whole loop. Magenta is used
  // where the red bars are also in view, so a picture pixel cannot be taken for a bar pixel.
  auto red = picture(clRed), magenta = picture(clFuchsia);
  // Shared by the two box shapes below: an opaque yellow title whose colour differs from the bars,
  // so yellow pixels show how far the box's fill reaches.
  auto boxTitle = [](ChartPartsTest& T, TChartObjectShapeStyle Style) {
    TChartTitle* t = T.Chart->Title();
    t->SetVisible(true);
    t->Text()->Clear();
    t->Text()->Add("Vitreous grains");
    // A negative height asks for the character height in pixels, which makes the text, and with it
    // the box, wide enough for the width checks.
    t->Font()->SetHeight(-20);
    t->SetTransparent(false);
    t->SetColor(clYellow);
    t->SetShapeStyle(Style);
    t->SetRoundSize(30);
  };
  const struct {
    const char* Name;
    Setup Set;
    Check Test;
  } cases[] = {
      {"rounded frame",
       [](ChartPartsTest& T) {
         T.Chart->Border()->SetVisible(true);
         T.Chart->Border()->SetColor(clBlue);
         T.Chart->SetBorderRound(30);
       },
       [](ChartPartsTest&, TBitmap& B) {
         EXPECT_EQ(ChartPartsPx(B, kChartPartsW / 2, 0), RGB(0, 0, 255)) << "the top edge";
         EXPECT_EQ(ChartPartsPx(B, 0, kChartPartsH / 2), RGB(0, 0, 255)) << "the left edge";
         EXPECT_EQ(ChartPartsPx(B, kChartPartsW - 2, kChartPartsH / 2), RGB(0, 0, 255)) << "the right edge";
         EXPECT_NE(ChartPartsPx(B, 1, 1), RGB(0, 0, 255)) << "no corner";
         EXPECT_NE(ChartPartsPx(B, kChartPartsW - 3, kChartPartsH - 3), RGB(0, 0, 255)) << "no corner";
         // The corner square is 15 pixels wide, half the rounding of 30, and pixels on the curve
         // must be found inside it.
         EXPECT_GT(CountWhere(B, TRect{0, 0, 15, 15}, [](COLORREF C) { return C == RGB(0, 0, 255); }), 3) << "the arc";
       }},
      {"rounded bevel",
       [](ChartPartsTest& T) {
         // A silver panel stands apart from the white that must show outside its rounded corner.
         T.Chart->SetColor(clSilver);
         T.Chart->SetBorderRound(30);
         T.Chart->SetBevelOuter(bvLowered);
       },
       [&](ChartPartsTest&, TBitmap& B) {
         // One rounded outline in the lowered bevel's colour, inside the panel by one pixel.
         EXPECT_EQ(ChartPartsPx(B, kChartPartsW / 2, 1), shadow) << "the top edge";
         EXPECT_EQ(ChartPartsPx(B, 1, kChartPartsH / 2), shadow) << "the left edge";
         EXPECT_EQ(ChartPartsPx(B, kChartPartsW / 2, kChartPartsH - 2), shadow) << "the bottom edge";
         EXPECT_EQ(ChartPartsPx(B, kChartPartsW - 2, kChartPartsH / 2), shadow) << "the right edge";
         EXPECT_NE(ChartPartsPx(B, 3, 3), shadow) << "no corner";
         EXPECT_NE(ChartPartsPx(B, kChartPartsW - 4, kChartPartsH - 4), shadow) << "no corner";
         EXPECT_EQ(ChartPartsPx(B, 2, 2), RGB(255, 255, 255)) << "the panel itself is rounded off";
       }},
      {"lowered bevel of width 3",
       [](ChartPartsTest& T) {
         T.Chart->SetColor(clSilver);
         T.Chart->SetBevelOuter(bvLowered);
         T.Chart->SetBevelWidth(3);
       },
       [&](ChartPartsTest&, TBitmap& B) {
         // Walks inwards one pixel ring at a time. A lowered bevel is dark at the top and left and
         // light at the bottom and right: for i = 2 the rows are 2 and 177, the columns 2 and 237.
         for (int i = 0; i < 3; ++i) {
           EXPECT_EQ(ChartPartsPx(B, kChartPartsW / 2, i), shadow) << i;
           EXPECT_EQ(ChartPartsPx(B, i, kChartPartsH / 2), shadow) << i;
           EXPECT_EQ(ChartPartsPx(B, kChartPartsW / 2, kChartPartsH - 1 - i), highlight) << i;
           EXPECT_EQ(ChartPartsPx(B, kChartPartsW - 1 - i, kChartPartsH / 2), highlight) << i;
         }
         EXPECT_NE(ChartPartsPx(B, kChartPartsW / 2, 3), shadow) << "three pixels, no more";
       }},
      {"ellipse box with shadow",
       [&](ChartPartsTest& T) {
         boxTitle(T, fosEllipse);
         T.Chart->Title()->Shadow()->SetVisible(true);
         T.Chart->Title()->Shadow()->SetSize(5);
         T.Chart->Title()->Shadow()->SetColor(clBlack);
       },
       [](ChartPartsTest& T, TBitmap& B) {
         const TRect r = T.Chart->Title()->ShapeBounds;
         // A failed ASSERT returns only from this lambda, so the remaining pixel checks of the
         // entry are skipped while the loop carries on with the next entry.
         ASSERT_GT(r.right - r.left, 40);
         EXPECT_EQ(ChartPartsPx(B, r.left + 3, (r.top + r.bottom) / 2), RGB(255, 255, 0)) << "the left end";
         // The corners of the bounding rectangle lie outside the ellipse, so the yellow of the
         // fill must not appear there.
         EXPECT_NE(ChartPartsPx(B, r.left + 1, r.top + 1), RGB(255, 255, 0)) << "no corner";
         EXPECT_NE(ChartPartsPx(B, r.right - 2, r.bottom - 2), RGB(255, 255, 0)) << "no corner";
         // Two pixels right of the box its own fill cannot reach, so anything darker than
         // near-white there comes from the shadow. The limit of 250 also accepts a soft edge.
         const COLORREF beside = ChartPartsPx(B, r.right + 2, (r.top + r.bottom) / 2 + 3);
         EXPECT_LT(GetRValue(beside), 250) << "the shadow's ellipse beside the box";
       }},
      {"round-rectangle box with a picture",
       [&](ChartPartsTest& T) {
         boxTitle(T, fosRoundRectangle);
         T.Chart->Title()->Picture()->Assign(red.get());
       },
       [](ChartPartsTest& T, TBitmap& B) {
         const TRect r = T.Chart->Title()->ShapeBounds;
         ASSERT_GT(r.right - r.left, 40);
         // At mid height the rounded box is at its full width, so the picture must already show
         // two pixels in from the left.
         EXPECT_EQ(ChartPartsPx(B, r.left + 2, (r.top + r.bottom) / 2), RGB(255, 0, 0)) << "the picture, clipped to the box";
         EXPECT_EQ(ChartPartsPx(B, (r.left + r.right) / 2, r.top + 1), RGB(255, 0, 0));
         EXPECT_NE(ChartPartsPx(B, r.left + 1, r.top + 1), RGB(255, 0, 0)) << "rounded off";
         EXPECT_NE(ChartPartsPx(B, r.left - 1, (r.top + r.bottom) / 2), RGB(255, 0, 0)) << "nothing outside";
       }},
      {"right wall with shaded sides",
       [](ChartPartsTest& T) {
         T.Chart->SetView3D(true);
         T.Chart->RightWall()->SetVisible(true);
         T.Chart->RightWall()->SetSize(8);
         T.Chart->RightWall()->SetColor(clLime);
       },
       [](ChartPartsTest& T, TBitmap& B) {
         const TRect plot = T.Chart->PlotRect;
         // The title is hidden and the only series is red, so green pixels can be put down to the
         // wall.
         EXPECT_EQ(CountWhere(B, TRect{0, 0, plot.right - 1, kChartPartsH}, Greenish), 0) << "nothing of it over the plot";
         const int plain = CountWhere(B, TRect{plot.right, 0, kChartPartsW, kChartPartsH}, [](COLORREF C) { return C == RGB(0, 255, 0); });
         // Pure lime is the face; any other shade with green leading and red equal to blue is a
         // darkened side. Counting them apart proves both were drawn.
         const int shaded =
             CountWhere(B, TRect{plot.right, 0, kChartPartsW, kChartPartsH}, [](COLORREF C) { return Greenish(C) && C != RGB(0, 255, 0); });
         EXPECT_GT(plain, 100) << "the wall's face";
         EXPECT_GT(shaded, 50) << "its darkened sides";
       }},
      {"cylinder axis line",
       [](ChartPartsTest& T) {
         T.Chart->SetView3D(true);
         T.Chart->BottomAxis->Axis->SetColor(clBlue);
         T.Chart->BottomAxis->Axis->SetWidth(4);
         T.Chart->BottomAxis->Axis->SetLineMode(lmCylinder);
       },
       [](ChartPartsTest& T, TBitmap& B) {
         const TRect plot = T.Chart->PlotRect;
         // A band of 14 rows around the bottom of the plot. The count above it must be zero, so
         // the line may not stray upwards.
         const TRect below{0, plot.bottom - 6, kChartPartsW, plot.bottom + 8};
         EXPECT_EQ(CountWhere(B, TRect{0, 0, kChartPartsW, below.top}, Bluish), 0);
         const int blue = CountWhere(B, below, Bluish);
         // The line is 4 pixels wide, so it must cover more than four rows' worth of the plot:
         // with a plot 180 pixels wide, more than 720 blue pixels.
         EXPECT_GT(blue, (plot.right - plot.left) * 4) << "a thick line along the axis";
         // The axis colour is pure blue, so a blue below 255 can only come from the shading of the
         // cylinder.
         EXPECT_GT(CountWhere(B, below, [](COLORREF C) { return Bluish(C) && GetBValue(C) < 255; }), 20) << "shaded";
         EXPECT_GT(CountWhere(B, TRect{plot.left, below.top, plot.left + 5, below.bottom}, Bluish), 0)
             << "from the left";
         EXPECT_GT(CountWhere(B, TRect{plot.right - 5, below.top, plot.right, below.bottom}, Bluish), 0)
             << "to the right";
       }},
      {"depth axis listing the series",
       [](ChartPartsTest& T) {
         T.Chart->SetView3D(true);
         T.Add({3, 5, 2}, clBlue, "Rye");
         T.Bars->SetMultiBar(mbNone);  // one series behind the other
         T.Chart->DepthAxis->SetVisible(true);
         T.Chart->DepthAxis->SetLabelStyle(talText);
       },
       [](ChartPartsTest& T, TBitmap&) {
         TChartAxis* a = T.Chart->DepthAxis;
         ASSERT_EQ(a->ItemsList->Count(), 2);
         std::vector<std::string> texts{(*a->ItemsList)[0]->GetText(), (*a->ItemsList)[1]->GetText()};
         // Sorted so that the check depends on which series are listed and not on their order
         // along the axis.
         std::sort(texts.begin(), texts.end());
         EXPECT_EQ(texts, (std::vector<std::string>{"Rye", "Wheat"}));
       }},
      {"labels from the chart's event",
       [](ChartPartsTest& T) {
         // Supplies 2.5 and 7.5 for a vertical axis and clears Stop to ask for the next label. For
         // a horizontal axis or an index above 1 it returns with Stop as it was passed in, which
         // the check expects to end the left axis after two labels.
         T.Chart->OnGetNextAxisLabel = [](TChartAxis* Axis, int Index, double& Value, bool& Stop) {
           if (Axis->Horizontal || Index > 1) return;
           Value = Index == 0 ? 2.5 : 7.5;
           Stop = false;
         };
       },
       [](ChartPartsTest& T, TBitmap&) {
         TAxisItems* items = T.Chart->LeftAxis->ItemsList.get();
         ASSERT_EQ(items->Count(), 2);
         EXPECT_EQ((*items)[0]->GetValue(), 2.5);
         EXPECT_EQ((*items)[1]->GetValue(), 7.5);
       }},
      {"custom axis",
       [](ChartPartsTest& T) {
         auto* axis = static_cast<TChartAxis*>(T.Chart->CustomAxes()->Add());
         axis->Axis->SetColor(clLime);
         axis->Axis->SetWidth(3);
         axis->SetPositionPercent(50);
         // With the range fixed at 0 to 20 the bar of 9 ends at 45 percent of the height, unlike
         // on an axis fitted to the data.
         axis->SetRange(0, 20);
         T.Bars->SetCustomVertAxis(axis);
       },
       [](ChartPartsTest& T, TBitmap& B) {
         TChartAxis* axis = T.Chart->CustomAxes()->Axis(0);
         EXPECT_EQ(T.Bars->GetVertAxisObject(), axis);
         // CurrentBarRect holds one bar at a time, so the bounds of the wanted point must be
         // calculated right before it is read.
         T.Bars->CalcBarBounds(1);
         EXPECT_EQ(T.Bars->CurrentBarRect.top, axis->PixelOf(9)) << "the bar measured on the custom axis";
         const TRect plot = T.Chart->PlotRect;
         const int x = plot.left + (plot.right - plot.left) / 2, half = (plot.bottom - plot.top) / 2;
         // Pixel rows grow downwards, so a bar top below the middle has the larger value.
         EXPECT_GT(T.Bars->CurrentBarRect.top, plot.bottom - half) << "9 of 20 is below half way";
         // The axes lie behind the bars: the line shows above them.
         EXPECT_GT(CountWhere(B, TRect{x - 3, plot.top, x + 4, plot.top + half}, Greenish), 2 * half)
             << "its line half way across";
       }},
      {"marks with a gradient",
       [](ChartPartsTest& T) {
         TSeriesMarks* m = T.Bars->Marks();
         m->SetVisible(true);
         m->Gradient()->SetVisible(true);
         m->Gradient()->SetStartColor(clBlue);
         m->Gradient()->SetEndColor(clLime);
         m->Font()->SetHeight(-14);
       },
       [](ChartPartsTest& T, TBitmap& B) {
         TSeriesMarkPosition* p = T.Bars->Marks()->Positions().Get(1);
         ASSERT_TRUE(p);
         const TRect r = p->Bounds();
         // The marks' gradient runs from its start colour on the left to its end colour on the right.
         const int y = r.top + 3;
         // Sampled a few pixels inside the edges, where the gradient has already moved a little
         // off its end colours, hence limits of 200 and 60 instead of exact values.
         const COLORREF left = ChartPartsPx(B, r.left + 2, y), right = ChartPartsPx(B, r.right - 3, y);
         EXPECT_GT(GetBValue(left), 200);
         EXPECT_LT(GetGValue(left), 60);
         EXPECT_GT(GetGValue(right), 200);
         EXPECT_LT(GetBValue(right), 60);
       }},
      {"legend of series groups",
       [](ChartPartsTest& T) {
         TBarSeries* rye = T.Add({3, 5, 2}, clBlue, "Rye");
         auto* hard = static_cast<TSeriesGroup*>(T.Chart->SeriesGroups()->Add());
         hard->SetName("Hard");
         hard->Series()->Add(T.Bars);
         auto* soft = static_cast<TSeriesGroup*>(T.Chart->SeriesGroups()->Add());
         soft->SetName("Soft");
         soft->Series()->Add(rye);
         // The inactive series is the only one in its group, so the second check box must come out
         // without a tick.
         rye->SetActive(false);
         TChartLegend* l = T.Chart->Legend();
         l->SetVisible(true);
         l->SetLegendStyle(lsSeriesGroups);
         l->SetCheckBoxes(true);
       },
       [](ChartPartsTest& T, TBitmap& B) {
         TChartLegend* l = T.Chart->Legend();
         ASSERT_TRUE(l->ItemsIfAny());
         ASSERT_EQ(l->Items()->Count(), 2);
         EXPECT_EQ(l->Items()->Item(0)->GetText(), "Hard");
         EXPECT_EQ(l->Items()->Item(1)->GetText(), "Soft");
         // No symbols: nothing of the series' colours in the legend box; a tick in the first box only.
         const TRect box = l->ShapeBounds;
         // Only the exact series colours are counted, since a symbol would bring in pure red or
         // pure blue.
         EXPECT_EQ(CountWhere(B, box, [](COLORREF C) { return C == RGB(255, 0, 0) || C == RGB(0, 0, 255); }), 0);
         // Counts black pixels in an area 11 wide and 13 high around the item's check box.
         auto ticks = [&](int Item) {
           const TLegendItem* i = l->Items()->Item(Item);
           return CountWhere(B, TRect{box.left + 4, i->Top - 2, box.left + 15, i->Top + 11},
                             [](COLORREF C) { return C == RGB(0, 0, 0); });
         };
         // Comparing the two boxes cancels out whatever black they have in common, leaving the
         // tick as the difference.
         EXPECT_GT(ticks(0), ticks(1) + 3);
       }},
      {"side by side in 3-D",
       [](ChartPartsTest& T) {
         T.Chart->SetView3D(true);
         T.Add({3, 5, 2}, clBlue, "Rye");
       },
       [](ChartPartsTest& T, TBitmap& B) {
         // Both series share one depth: drawn point by point, the second beside the first.
         TBarSeries* rye = T.Owned.back();
         T.Bars->CalcBarBounds(1);
         const TRect wheat = T.Bars->CurrentBarRect;
         rye->CalcBarBounds(1);
         EXPECT_GE(rye->CurrentBarRect.left, wheat.right - 2) << "a hidden pen widens a bar by one";
         EXPECT_EQ(rye->StartZ, T.Bars->StartZ);
         // Three pixels above the base is inside the front face, where the series colour must
         // appear undarkened.
         EXPECT_EQ(ChartPartsPx(B, (wheat.left + wheat.right) / 2, wheat.bottom - 3), RGB(255, 0, 0));
         EXPECT_EQ(ChartPartsPx(B, (rye->CurrentBarRect.left + rye->CurrentBarRect.right) / 2, rye->CurrentBarRect.bottom - 3),
                   RGB(0, 0, 255));
       }},
      {"stacked in 3-D",
       [](ChartPartsTest& T) {
         T.Chart->SetView3D(true);
         T.Add({3, 5, 2}, clBlue, "Rye");
         // Set on one series only; the check expects Rye to stack on it as well.
         T.Bars->SetMultiBar(mbStacked);
       },
       [](ChartPartsTest& T, TBitmap& B) {
         TBarSeries* rye = T.Owned.back();
         T.Bars->CalcBarBounds(1);
         const TRect wheat = T.Bars->CurrentBarRect;
         rye->CalcBarBounds(1);
         const TRect top = rye->CurrentBarRect;
         // Wheat's 9 is the base and Rye's 5 starts where it ends, give or take one pixel of
         // rounding.
         EXPECT_NEAR(top.bottom, wheat.top, 1) << "the second on top of the first";
         // One column serves both series, because stacked bars share their horizontal place.
         const int x = (wheat.left + wheat.right) / 2;
         EXPECT_EQ(ChartPartsPx(B, x, wheat.bottom - 3), RGB(255, 0, 0));
         EXPECT_EQ(ChartPartsPx(B, x, wheat.top + 3), RGB(255, 0, 0));
         EXPECT_EQ(ChartPartsPx(B, x, top.top + 3), RGB(0, 0, 255));
       }},
      {"walls with gradients, depth, shadow and see-through in 3-D",
       [](ChartPartsTest& T) {
         T.Chart->SetView3D(true);
         TChartBackWall* back = T.Chart->BackWall();
         back->SetTransparent(false);
         back->SetSize(6);
         back->Gradient()->SetVisible(true);
         back->Gradient()->SetStartColor(clLime);
         // Both ends of the gradient are green, so any step between them still has green leading.
         back->Gradient()->SetEndColor(TColor(RGB(0, 128, 0)));
         back->Shadow()->SetVisible(true);
         back->Shadow()->SetSize(4);
         back->SetTransparency(20);
         // The casts give the braced list a single element type, which the loop needs.
         for (TChartWall* w :
              {static_cast<TChartWall*>(T.Chart->LeftWall()), static_cast<TChartWall*>(T.Chart->BottomWall())}) {
           w->Gradient()->SetVisible(true);
           w->Gradient()->SetStartColor(clBlue);
           w->Gradient()->SetEndColor(TColor(RGB(0, 0, 128)));
           w->SetTransparency(30);
         }
       },
       [](ChartPartsTest& T, TBitmap& B) {
         const TRect plot = T.Chart->PlotRect;
         // The back wall shows above and right of the bars; the side and bottom walls beside and below.
         EXPECT_GT(CountWhere(
                       B, TRect{plot.left, 0, kChartPartsW, plot.bottom},
                       [](COLORREF C) { return GetGValue(C) > GetRValue(C) + 40 && GetGValue(C) > GetBValue(C) + 40; }),
                   500);
         // Asks for a lead of 40 levels instead of the equal channels Bluish wants, because
         // see-through walls mix with what lies behind them.
         auto bluish = [](COLORREF C) { return GetBValue(C) > GetRValue(C) + 40 && GetBValue(C) > GetGValue(C) + 40; };
         EXPECT_GT(CountWhere(B, TRect{0, 0, plot.left + 3, kChartPartsH}, bluish), 30) << "the left wall";
         EXPECT_GT(CountWhere(B, TRect{0, plot.bottom - 2, kChartPartsW, kChartPartsH}, bluish), 30) << "the bottom wall";
       }},
      {"bar shadows in 3-D",
       [](ChartPartsTest& T) {
         T.Chart->SetView3D(true);
         T.Chart->View3DOptions()->SetOrthogonal(false);
         T.Bars->Shadow()->SetVisible(true);
         T.Bars->Shadow()->SetSize(6);
         T.Bars->Shadow()->SetColor(clBlack);
         TBarSeries* rye = T.Add({3, 5, 2}, clBlue, "Rye");
         rye->SetBarStyle(bsPyramid);
         rye->Shadow()->SetVisible(true);
         rye->Shadow()->SetSize(6);
         rye->Shadow()->SetColor(clBlack);
         rye->Shadow()->SetTransparency(50);
       },
       [](ChartPartsTest& T, TBitmap& B) {
         // Grey beside and below each bar: the smooth shadow of a box, the see-through copy of a pyramid.
         for (TBarSeries* s : {T.Bars, T.Owned.back()}) {
           s->CalcBarBounds(1);
           const TRect r = s->CurrentBarRect;
           // The area reaches 20 pixels past the bar, well beyond the shadow size of 6. The limits
           // of 40 and 230 leave out black lines and the white background.
           const int grey = CountWhere(B, TRect{r.left, r.top, r.right + 20, r.bottom + 20}, [](COLORREF C) {
             return GetRValue(C) == GetGValue(C) && GetGValue(C) == GetBValue(C) && GetRValue(C) > 40 &&
                    GetRValue(C) < 230;
           });
           EXPECT_GT(grey, 20) << s->GetTitle();
         }
       }},
      {"pictures on the walls in the rotated view",
       [&](ChartPartsTest& T) {
         T.Chart->SetView3D(true);
         T.Chart->View3DOptions()->SetOrthogonal(false);
         T.Chart->View3DOptions()->SetRotation(325);  // the left wall turned towards the viewer
         // A deeper chart gives the left and bottom walls enough visible area for their pictures
         // to be counted.
         T.Chart->SetChart3DPercent(40);
         T.Chart->BackWall()->SetTransparent(false);
         for (TChartWall* w :
              {static_cast<TChartWall*>(T.Chart->BackWall()), static_cast<TChartWall*>(T.Chart->LeftWall()),
               static_cast<TChartWall*>(T.Chart->BottomWall())})
           w->Picture()->Assign(magenta.get());
       },
       [](ChartPartsTest& T, TBitmap& B) {
         // Each wall's plane is covered with the picture's pixels: above the bars at the back, between the
         // plot's left edge and the back wall on the left wall, and below the bars on the bottom wall.
         const TRect plot = T.Chart->PlotRect;
         auto magentaIn = [&](const TRect& R) {
           return CountWhere(B, R, [](COLORREF C) { return C == RGB(255, 0, 255); });
         };
         // Uses just the top 20 rows of the plot and stays 5 pixels clear of either side.
         EXPECT_GT(magentaIn(TRect{plot.left + 5, plot.top, plot.right - 5, plot.top + 20}), 200) << "the back wall";
         // The left wall runs from the plot's left edge back to where the back wall begins.
         const int back =
             T.Chart->Canvas3D()->ProjectPoint(plot.left, (plot.top + plot.bottom) / 2, T.Chart->ChartDepth).x;
         // Guarantees that the rectangle measured next, from plot.left + 1 to back - 1, has at
         // least three columns. Without that, a hidden left wall would look like a missing
         // picture.
         ASSERT_GT(back, plot.left + 4);
         EXPECT_GT(magentaIn(TRect{plot.left + 1, plot.top + 10, back - 1, plot.bottom - 10}), 50) << "the left wall";
         EXPECT_GT(magentaIn(TRect{plot.left, plot.bottom - 2, plot.right, kChartPartsH}), 50) << "the bottom wall";
       }},
      {"bar symbol in the legend",
       [](ChartPartsTest& T) {
         T.Chart->Legend()->SetVisible(true);
         T.Chart->Legend()->SetLegendStyle(lsSeries);
       },
       [](ChartPartsTest& T, TBitmap& B) {
         TChartLegend* l = T.Chart->Legend();
         ASSERT_TRUE(l->ItemsIfAny());
         const TRect s = l->Items()->Item(0)->SymbolRect;
         ASSERT_GT(s.right - s.left, 4);
         EXPECT_EQ(ChartPartsPx(B, (s.left + s.right) / 2, (s.top + s.bottom) / 2), RGB(255, 0, 0));
         // More than half of the symbol must be pure red, which leaves room for an outline: a
         // symbol of 10 by 10 needs over 50 red pixels.
         EXPECT_GT(CountWhere(B, s, [](COLORREF C) { return C == RGB(255, 0, 0); }),
                   (s.right - s.left) * (s.bottom - s.top) / 2);
       }},
  };
  Montage montage(5);
  // Must stay a reference: the test for the first entry compares addresses, and a copy would never
  // match.
  for (auto& k : cases) {
    // Adds the entry's name to any failure reported during this pass, since all entries share one
    // test.
    SCOPED_TRACE(k.Name);
    // The framework has already set up the first chart and will tear down the last one after the
    // body, so the calls made here stay in matching pairs.
    if (&k != &cases[0]) {  // a fresh chart for each part
      TearDown();
      SetUp();
    }
    k.Set(*this);
    auto b = Draw(kChartPartsW, kChartPartsH);
    // Added before the check runs, so the picture is in the montage even when the check fails.
    montage.Add(*b);
    k.Test(*this, *b);
  }
  montage.Save("chart-parts");
}

// Taking a series off by its place in the list is taking that series off; -1 takes nothing.
TEST_F(ChartPartsTest, RemoveSeriesByIndexTakesThatSeries) {
  // Bars is at index 0 from SetUp and Rye follows at index 1, so removing index 0 must leave Rye
  // as the first.
  TBarSeries* rye = Add({1, 2}, clBlue, "Rye");
  std::vector<TCustomChartSeries*> removed;
  // The handler holds a reference to the local list, so it must not remain on the chart after this
  // body ends.
  Chart->OnRemoveSeries = [&](TCustomChartSeries* S) { removed.push_back(S); };
  Chart->RemoveSeries(-1);
  EXPECT_EQ(Chart->SeriesCount(), 2);
  EXPECT_TRUE(removed.empty());
  Chart->RemoveSeries(0);
  ASSERT_EQ(Chart->SeriesCount(), 1);
  EXPECT_EQ(Chart->SeriesAt(0), rye);
  // The series object is still readable after its removal; it has only lost its chart.
  EXPECT_EQ(Bars->ParentChart(), nullptr);
  // Comparing the whole list shows that the event came exactly once and named the series that was
  // removed.
  EXPECT_EQ(removed, (std::vector<TCustomChartSeries*>{Bars}));
  // Teardown runs after the locals are gone, so the handler is taken off before a later removal
  // could write to the dead list.
  Chart->OnRemoveSeries = nullptr;
}
