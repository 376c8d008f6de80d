// The legend on a chart: what it lists by style, its rows and columns beside or above the plot, its
// position and room, items, symbols, check boxes, title and dividing lines, the hit test and the
// check-box toggle.
#include <cstdlib>

#include "ChartFormSupport.h"
#include "ChartTestSupport.h"
#include "chart/canvas/PlotHtml.h"
#include "support/Tools.h"

namespace {

class LegendTest : public ChartFormTest {
 protected:
  void SetUp() override {
    ChartFormTest::SetUp();
    PlotHtmlInitialization();
    Form = new TResultsForm(Application);
    Chart = new TChart(Form);
    Chart->SetBounds(0, 0, 400, 260);
    Chart->SetView3D(false);
    Chart->SetColor(clWhite);
    Chart->SetParent(Form);
    Legend = Chart->Legend();
    Legend->Font()->SetName("Arial");
    Legend->Font()->SetHeight(-11);
  }
  void TearDown() override {
    PlotHtmlFinalization();
    ChartFormTest::TearDown();
  }
  // Series "S0" .. with points 3, 5, 2, 6 ... labelled "P0" ..
  TColumnStandIn* AddSeries(int Points, TColor Colour) {
    auto* s = new TColumnStandIn(Form);
    s->SetTitle("S" + std::to_string(Chart->SeriesCount()));
    s->SetSeriesColor(Colour);
    s->HalfWidth = 4;
    for (int i = 0; i < Points; ++i) s->AddPoint(i, 2 + (i * 7) % 5, "P" + std::to_string(i));
    Chart->AddSeries(s);
    return s;
  }
  std::unique_ptr<TBitmap> Draw() {
    TRect r;
    Chart->GetPanelRect(r);
    auto b = Chart->RenderBitmap(clWhite, r, pf24bit);
    if (const char* dir = std::getenv("VLET_LEGEND_PNG")) {
      static int n = 0;
      const std::string base = std::string(dir) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                               "-" + std::to_string(n++);
      b->SaveToFile((base + ".bmp").c_str());
      Sh("convert '" + base + ".bmp' '" + base + ".png'");
    }
    return b;
  }
  TChart* Chart = nullptr;
  TChartLegend* Legend = nullptr;
};

}  // namespace

// The middle of the item row R of the last draw (vertical legends).
TPoint RowPoint(TChartLegend* L, int R) {
  return TPoint{(L->ShapeBounds.left + L->ShapeBounds.right) / 2, L->FirstItemTop + R * L->ItemHeight + L->ItemHeight / 2};
}

TEST_F(LegendTest, WhatIsListedFollowsTheStyleAndTheSeries) {
  TColumnStandIn* a = AddSeries(6, clRed);
  Draw();
  EXPECT_EQ(Legend->EffectiveStyle, lsValues);
  EXPECT_EQ(Legend->ItemCount, 6);
  EXPECT_EQ(Legend->ItemTexts[0].Text, "2");  // the value, then the label
  EXPECT_EQ(Legend->ItemTexts[0].Text2, "P0");
  AddSeries(6, clBlue);
  Draw();
  EXPECT_EQ(Legend->EffectiveStyle, lsSeries);
  ASSERT_EQ(Legend->ItemCount, 2);
  EXPECT_EQ(Legend->ItemTexts[1].Text, "S1");
  Chart->SeriesAt(1)->SetActive(false);
  Legend->SetCheckBoxes(true);
  Draw();
  EXPECT_EQ(Legend->EffectiveStyle, lsSeries);
  EXPECT_EQ(Legend->ItemCount, 2) << "check boxes list inactive series too";
  Legend->SetCheckBoxes(false);
  Legend->SetLegendStyle(lsLastValues);
  Draw();
  ASSERT_EQ(Legend->ItemCount, 1);
  a->AddPoint(6, 9, "P6");
  Draw();
  EXPECT_EQ(Legend->ItemTexts[0].Text, "9");
  Legend->SetLegendStyle(lsValues);
  Legend->SetFirstValue(2);
  Legend->SetTextStyle(ltsPlain);
  Draw();
  EXPECT_EQ(Legend->ItemCount, 5);
  EXPECT_EQ(Legend->ItemTexts[0].Text, "P2");
  EXPECT_THROW(Legend->SetFirstValue(-1), LegendException);
  // The chart's event has the last word on each text.
  Chart->OnGetLegendText = [](TCustomAxisPanel*, TLegendStyle, int Index, AnsiString& Text) {
    Text = "#" + std::to_string(Index);
  };
  Draw();
  EXPECT_EQ(Legend->ItemTexts[0].Text, "#2");
  EXPECT_TRUE(a->GetActive());
}

TEST_F(LegendTest, VerticalLegendsListTheRowsThatFitAndAnswerClicks) {
  AddSeries(60, clRed);
  Legend->SetTextStyle(ltsPlain);
  auto b = Draw();
  const int H = Legend->ItemHeight;
  ASSERT_GT(H, 0);
  EXPECT_LT(Legend->Rows, 60);
  EXPECT_EQ(Legend->LastIndex, Legend->Rows - 1);
  EXPECT_LE(Legend->ShapeBounds.bottom, Chart->GetHeight());
  // The plot gave the legend its room and the margin.
  EXPECT_LT(Chart->PlotRect.right, Legend->ShapeBounds.left);
  for (int r : {0, 3, Legend->Rows - 1}) {
    const TPoint p = RowPoint(Legend, r);
    EXPECT_EQ(Legend->Clicked(p.x, p.y), r);
  }
  EXPECT_EQ(Legend->Clicked(Legend->ShapeBounds.left - 2, RowPoint(Legend, 0).y), -1);
  Legend->SetFirstValue(57);
  Draw();
  ASSERT_EQ(Legend->Rows, 3);
  EXPECT_EQ(Legend->Clicked(RowPoint(Legend, 1).x, RowPoint(Legend, 1).y), 58);
  EXPECT_EQ(Legend->Clicked(RowPoint(Legend, 3).x, RowPoint(Legend, 3).y), -1) << "below the last row";
  Legend->SetInverted(true);
  Draw();
  EXPECT_EQ(Legend->ItemTexts[0].Text, "P59");
  EXPECT_EQ(Legend->Clicked(RowPoint(Legend, 0).x, RowPoint(Legend, 0).y), 59);
}

TEST_F(LegendTest, HorizontalLegendsCentreTheirColumnsAndKeepToTheRowLimit) {
  for (int i = 0; i < 3; ++i) AddSeries(200, clRed);
  Chart->SeriesAt(0)->SetActive(false);
  Chart->SeriesAt(1)->SetActive(false);
  Legend->SetTextStyle(ltsPlain);
  Legend->SetAlignment(laBottom);
  Draw();
  EXPECT_GT(Legend->Columns, 1);
  EXPECT_EQ(Legend->Rows, 10) << "MaxNumRows";
  EXPECT_EQ(Legend->LastIndex, Legend->Columns * 10 - 1);
  EXPECT_LE(Chart->PlotRect.bottom, Legend->ShapeBounds.top);
  // Column c of row r holds item r * columns + c.
  const TRect box = Legend->ShapeBounds;
  const int colWidth = (box.right - box.left) / Legend->Columns;
  const int y = Legend->FirstItemTop + Legend->ItemHeight + Legend->ItemHeight / 2;
  EXPECT_EQ(Legend->Clicked(box.left + colWidth + colWidth / 2, y), Legend->Columns + 1);
  Legend->SetMaxNumRows(2);
  Legend->SetTopPos(0);
  int centre = 0;  // the plot's centre when the legend was laid out
  Chart->OnGetLegendRect = [&](TCustomChart*, TRect&) { centre = Chart->PlotXCenter; };
  Draw();
  EXPECT_EQ(Legend->Rows, 2);
  const int half = (Legend->ShapeBounds.right - Legend->ShapeBounds.left) / 2;
  EXPECT_EQ(Legend->ShapeBounds.left, centre - half);
  Legend->SetTopPos(10);
  Draw();
  const int free = Chart->PanelBounds.right - Chart->PanelBounds.left - 2 * half;
  EXPECT_EQ(Legend->ShapeBounds.left, centre - half + rnd(free * 0.1));
}

TEST_F(LegendTest, AHorizontalLegendWithoutRoomForAColumnHitsNothing) {
  AddSeries(3, clRed);
  Legend->SetAlignment(laTop);
  Draw();
  const TRect box = Legend->ShapeBounds;
  ASSERT_GT(Legend->Columns, 0);
  const TPoint inside{box.left + 8, Legend->FirstItemTop + Legend->ItemHeight / 2 + 1};
  EXPECT_EQ(Legend->Clicked(inside.x, inside.y), 0);
  Chart->OnGetLegendText = [](TCustomAxisPanel*, TLegendStyle, int, AnsiString& Text) { Text = AnsiString(200, 'W'); };
  const TRect plotWithout = [&] {
    Legend->SetVisible(false);
    Draw();
    return Chart->PlotRect;
  }();
  Legend->SetVisible(true);
  Draw();
  EXPECT_EQ(Legend->Columns, 0);
  EXPECT_EQ(Legend->Rows, 0);
  EXPECT_EQ(Chart->PlotRect, plotWithout) << "a legend without items takes no room";
  EXPECT_EQ(Legend->Clicked(inside.x, inside.y), -1);
}

TEST_F(LegendTest, CheckBoxesToggleSeries) {
  for (int i = 0; i < 4; ++i) AddSeries(5, clRed);
  Legend->SetCheckBoxes(true);
  Draw();
  ASSERT_TRUE(Legend->HasCheckBoxes());
  EXPECT_GE(Legend->ItemHeight, 17);
  const TPoint second = RowPoint(Legend, 1);
  EXPECT_TRUE(Legend->ToggleCheckBox(Legend->Clicked(second.x, second.y)));
  EXPECT_FALSE(Chart->SeriesAt(1)->GetActive());
  EXPECT_FALSE(Legend->ToggleCheckBox(-1));
  Legend->SetCheckBoxesStyle(cbsRadio);
  EXPECT_TRUE(Chart->SeriesAt(0)->GetActive());
  EXPECT_FALSE(Chart->SeriesAt(2)->GetActive()) << "radio boxes leave the first active series alone";
  Draw();
  const TPoint third = RowPoint(Legend, 2);
  EXPECT_TRUE(Legend->ToggleCheckBox(Legend->Clicked(third.x, third.y)));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Chart->SeriesAt(i)->GetActive(), i == 2) << i;
  // Without check boxes shown the toggle does nothing.
  Legend->SetCheckBoxes(false);
  Draw();
  EXPECT_FALSE(Legend->ToggleCheckBox(0));
}

TEST_F(LegendTest, SymbolsTitleAndSettings) {
  AddSeries(4, clRed);
  AddSeries(4, clBlue);
  Legend->Symbol()->Squared = true;
  Draw();
  EXPECT_EQ(Legend->SymbolWidth, Legend->ItemHeight - 5);
  Legend->Symbol()->Squared = false;
  Legend->Symbol()->WidthUnits = lcsPixels;
  Legend->SetColorWidth(30);
  auto b = Draw();
  EXPECT_EQ(Legend->SymbolWidth, 30);
  // The first symbol is drawn in the series colour where the item stores its rectangle.
  const TRect r = Legend->Items()->Item(0)->SymbolRect;
  EXPECT_EQ(r.right - r.left, 30);
  EXPECT_EQ(ColorToRGB(b->Canvas()->Pixels((r.left + r.right) / 2, (r.top + r.bottom) / 2)), RGB(255, 0, 0));
  const int top = Legend->FirstItemTop;
  Legend->Title()->Text()->Add("Title");
  Draw();
  EXPECT_TRUE(Legend->TitleDrawn);
  EXPECT_GT(Legend->FirstItemTop, top);
  // A legend whose shadow was taken away draws and lays out as one without a shadow.
  Legend->SetShadow(nullptr);
  Legend->Title()->SetShadow(nullptr);
  Legend->Title()->SetTransparent(false);
  Draw();
  EXPECT_TRUE(Legend->TitleDrawn);
  // Each setting repaints the chart.
  Form->Show();
  Application->ProcessMessages();
  int paints = 0;
  Chart->OnAfterDraw = [&](TObject*) { ++paints; };
  Legend->SetVertSpacing(4);
  Application->ProcessMessages();
  EXPECT_EQ(paints, 1);
  Legend->SetAlignment(laLeft);
  Application->ProcessMessages();
  EXPECT_EQ(paints, 2);
  Legend->SetAlignment(laLeft);
  Application->ProcessMessages();
  EXPECT_EQ(paints, 2) << "an unchanged value does not repaint";
}

// On the screen a symbol's shadow is a light grey blur beside and under it that ends before the
// item's text begins: on the white legend nothing between the two is darker than silver, and the
// column just before the text is white.
TEST_F(LegendTest, SymbolShadowsAreLightAndStopShortOfTheText) {
  AddSeries(4, clRed);
  AddSeries(4, clBlue);
  Form->SetBorderStyle(bsNone);
  Form->SetBounds(0, 0, Chart->GetWidth(), Chart->GetHeight());
  Form->Show();
  Application->ProcessMessages();
  auto at = [&](int X, int Y) { return Host().Pixel(Form->Handle(), X, Y); };
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TLegendItem* item = Legend->Items()->Item(i);
    const TRect r = item->SymbolRect;
    ASSERT_GT(item->Left, r.right);
    int darkest = 255, shaded = 0, beforeText = 0;
    // The last item's shadow reaches down to the legend's frame: its rows are left out.
    for (int y = r.top; y < r.bottom + 4; ++y) {
      for (int x = r.right; x < item->Left; ++x) {
        const COLORREF c = at(x, y);
        darkest = std::min({darkest, int(GetRValue(c)), int(GetGValue(c)), int(GetBValue(c))});
        shaded += c != RGB(255, 255, 255);
      }
      beforeText += at(item->Left - 1, y) != RGB(255, 255, 255);
    }
    EXPECT_GT(shaded, 3 * (r.bottom - r.top)) << "the shadow is there";
    EXPECT_GE(darkest, 0xC0);
    EXPECT_EQ(beforeText, 0);
  }
}

// The check boxes go into the metafile copy as well as the bitmap.
TEST_F(LegendTest, CheckBoxesReachTheMetafileCopy) {
  AddSeries(4, clRed);
  AddSeries(4, clBlue);
  Legend->SetCheckBoxes(true);
  auto b = Draw();
  TRect r;
  Chart->GetPanelRect(r);
  auto m = Chart->RenderMetafile(true, r);
  TBitmap played;
  played.SetPixelFormat(pf24bit);
  played.SetSize(b->Width(), b->Height());
  played.Canvas()->StretchDraw(TRect{0, 0, b->Width(), b->Height()}, m.get());
  // The tick of the first box: dark pixels inside the box in both pictures.
  const TRect box = Legend->ShapeBounds;
  auto darkIn = [&](TBitmap& P) {
    int n = 0;
    for (int y = Legend->FirstItemTop; y < Legend->FirstItemTop + Legend->ItemHeight + 4; ++y)
      for (int x = box.left + 4; x < box.left + 4 + 13; ++x) n += ColorToRGB(P.Canvas()->Pixels(x, y)) == RGB(0, 0, 0);
    return n;
  };
  EXPECT_GT(darkIn(*b), 5);
  EXPECT_EQ(darkIn(played), darkIn(*b));
}

// Each side: the box, its frame and its items lie beside the plot, never over it (the pictures are
// written as PNG files into $VLET_LEGEND_PNG when it is set).
TEST_F(LegendTest, EachSideKeepsTheLegendOffThePlot) {
  for (int i = 0; i < 3; ++i) AddSeries(6, TColor(RGB(200, 40 * i, 0)));
  Legend->Title()->Text()->Add("Legend title");
  Legend->DividingLines()->SetVisible(true);
  for (bool boxes : {false, true}) {
    Legend->SetCheckBoxes(boxes);
    for (TLegendAlignment side : {laRight, laLeft, laTop, laBottom}) {
      Legend->SetAlignment(side);
      auto b = Draw();
      const TRect box = Legend->ShapeBounds, plot = Chart->PlotRect;
      const bool apart = box.right <= plot.left || box.left >= plot.right || box.bottom <= plot.top || box.top >= plot.bottom;
      EXPECT_TRUE(apart) << side << " " << boxes;
      EXPECT_EQ(ColorToRGB(b->Canvas()->Pixels(box.left, (box.top + box.bottom) / 2)), RGB(0, 0, 0)) << side;
      const int width = Legend->ItemsIfAny() ? Legend->Items()->Item(2)->SymbolRect.right : 0;
      EXPECT_GT(width, box.left) << "the third symbol lies in the box";
      EXPECT_LT(width, box.right);
    }
  }
}

// Without the symbol's own shadow or gradient the chart draws a plain box in the pen and the point
// colour; a box in the legend's own colour is outlined again, in white when both are black, so it
// still shows.
TEST_F(LegendTest, ASymbolInTheLegendsOwnColourKeepsItsOutline) {
  const struct {
    TColor Series, Legend;
    COLORREF Outline, Inside;
  } cases[] = {
      {clBlack, clBlack, RGB(255, 255, 255), RGB(0, 0, 0)},
      {clWhite, clWhite, RGB(0, 0, 0), RGB(255, 255, 255)},
      {clRed, clWhite, RGB(0, 0, 0), RGB(255, 0, 0)},
  };
  TColumnStandIn* s = AddSeries(2, clRed);
  Legend->Symbol()->Shadow()->SetVisible(false);
  for (auto& c : cases) {
    s->SetSeriesColor(c.Series);
    Legend->SetColor(c.Legend);
    auto b = Draw();
    const TRect r = Legend->Items()->Item(0)->SymbolRect;
    auto at = [&](int X, int Y) { return ColorToRGB(b->Canvas()->Pixels(X, Y)); };
    const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    EXPECT_EQ(at(r.left, midY), c.Outline);
    EXPECT_EQ(at(r.right - 1, midY), c.Outline);
    EXPECT_EQ(at(midX, r.top), c.Outline);
    EXPECT_EQ(at(midX, r.bottom - 1), c.Outline);
    EXPECT_EQ(at(midX, midY), c.Inside);
  }
}

// A listed item given a text of its own: the item list turns custom, the chart is to be painted
// again, and the legend draws that text where the series' title was (the picture of a series so
// titled) and keeps it when the title changes; the same text again changes nothing. A second
// column given to an item widens the legend for it as a titled second column would.
TEST_F(LegendTest, ItemsGivenTextsOfTheirOwnAreDrawnWithThem) {
  TColumnStandIn* first = AddSeries(3, clRed);
  TColumnStandIn* second = AddSeries(3, clBlue);
  // Reference pictures, drawn from the titles ("S9" is as wide as "S0": the layout stays).
  first->SetTitle("S9");
  const auto titled = Draw();
  second->SetTitle(AnsiString("S1") + '\x06' + "5");
  Draw();
  const TRect twoColumns = Legend->ShapeBounds;
  first->SetTitle("S0");
  second->SetTitle("S1");
  const auto plain = Draw();
  const TRect oneColumn = Legend->ShapeBounds;
  ASSERT_GT(twoColumns.right - twoColumns.left, oneColumn.right - oneColumn.left);

  TLegendItems* items = Legend->Items();
  ASSERT_EQ(items->Item(0)->GetText(), "S0");
  ASSERT_FALSE(items->Custom);
  items->Item(0)->SetText("S0");
  items->Item(1)->SetText2("");
  EXPECT_FALSE(items->Custom) << "the same texts again";

  Form->Show();
  Application->ProcessMessages();
  auto* canvas = dynamic_cast<TPlotCanvas3D*>(Chart->Canvas3D());
  ASSERT_TRUE(canvas);
  ASSERT_FALSE(canvas->Dirty);
  items->Item(0)->SetText("S9");
  EXPECT_TRUE(items->Custom);
  EXPECT_TRUE(canvas->Dirty) << "the chart is to be painted again";
  auto count = [](TBitmap& A, TBitmap& B) {
    int n = 0;
    for (int y = 0; y < A.Height(); ++y)
      for (int x = 0; x < A.Width(); ++x) n += A.Canvas()->Pixels(x, y) != B.Canvas()->Pixels(x, y);
    return n;
  };
  ASSERT_GT(count(*plain, *titled), 0);
  auto custom = Draw();
  EXPECT_EQ(count(*custom, *titled), 0) << "the item's own text where the title was";
  first->SetTitle("Wheat");
  custom = Draw();
  EXPECT_EQ(count(*custom, *titled), 0) << "kept when the title changes";

  items->Item(1)->SetText2("5");
  custom = Draw();
  EXPECT_EQ(items->Item(1)->GetText2(), "5");
  const TRect now = Legend->ShapeBounds;
  EXPECT_NEAR(now.right - now.left, twoColumns.right - twoColumns.left, 1) << "room for the second column";
  EXPECT_GT(count(*custom, *titled), 0);
}
