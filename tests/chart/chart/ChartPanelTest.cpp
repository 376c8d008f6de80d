// The chart panel and the chart's drawing: plot rectangle from margins, shadow and border; the
// drawing order with the axis events; a failed draw that must not freeze the chart; the XOR zoom
// rectangle; titles, feet and the legacy stored properties.
#include <string>
#include <vector>

#include "ChartFormSupport.h"
#include "ChartTestSupport.h"
#include "FormText.h"
#include "platform/gdi/Text.h"

namespace {

class ChartPanelTest : public PlainChartTest {};


}  // namespace

TEST_F(ChartPanelTest, MarginsShadowAndBorderMakeThePlotRectangle) {
  TCustomPlotPanel* p = Chart.get();
  Chart->AxisVisible = false;
  const struct {
    TPlotUnits Units;
    int Shadow;
    TRect Expected;
  } cases[] = {
      {muPercent, 0, {12, 10, 388, 240}},  // 3 % of 400 is 12, 4 % of 250 is 10
      {muPixels, 0, {3, 4, 397, 246}},
      {muPixels, 3, {3, 4, 391, 240}},  // a visible shadow of 3 takes 6 from the right and bottom
  };
  for (auto& c : cases) {
    p->SetMarginUnits(c.Units);
    p->Shadow()->SetSize(c.Shadow);
    p->Shadow()->SetVisible(c.Shadow != 0);
    Draw();
    EXPECT_EQ(p->PlotRect, c.Expected) << int(c.Units) << " " << c.Shadow;
    EXPECT_EQ(p->PlotWidth, c.Expected.right - c.Expected.left);
  }
  // A plot rectangle ending left of its start becomes one pixel wide.
  p->Shadow()->SetVisible(false);
  p->SetMarginLeft(300);
  p->SetMarginRight(300);
  Draw();
  EXPECT_EQ(p->PlotWidth, 1);
}

TEST_F(ChartPanelTest, TheBorderPenInsetsTheRestOfTheFrame) {
  Chart->AxisVisible = false;
  Chart->BackWall()->SetVisible(false);
  Chart->SetColor(clWhite);
  Chart->SetBevelOuter(bvLowered);
  Chart->Border()->SetVisible(true);
  Chart->Border()->SetColor(clRed);
  // Width 1: drawn on the rectangle itself, the bevel 1 inside; width 3: drawn 1 inside (pixels
  // 0 .. 2), the bevel from 3 on.
  for (int width : {1, 3}) {
    Chart->Border()->SetWidth(width);
    auto b = Draw(60, 40);
    const int bevel = width == 1 ? 1 : 3;
    EXPECT_EQ(At(*b, 0, 20), RGB(255, 0, 0)) << width;
    EXPECT_EQ(At(*b, bevel - 1, 20), RGB(255, 0, 0)) << width;
    EXPECT_EQ(At(*b, bevel, 20), ColorToRGB(clBtnShadow)) << width;
    EXPECT_EQ(At(*b, bevel + 1, 20), RGB(255, 255, 255)) << width;
  }
}

TEST_F(ChartPanelTest, AxesComeBeforeOrAfterTheSeriesAsAxisBehindSays) {
  auto* s = new TColumnStandIn(nullptr);
  std::unique_ptr<TColumnStandIn> owned(s);
  Chart->AddSeries(s);
  s->AddPoint(1, 5);
  s->AddPoint(2, 7);
  std::vector<std::string> log;
  Chart->OnBeforeDrawChart = [&](TObject*) { log.push_back("chart"); };
  Chart->OnBeforeDrawAxes = [&](TObject*) { log.push_back("axes"); };
  Chart->OnBeforeDrawSeries = [&](TObject*) { log.push_back("series"); };
  s->OnDrawPoint = [&](int i) { log.push_back("point" + std::to_string(i)); };
  Chart->OnAfterDraw = [&](TObject*) { log.push_back("after"); };
  Draw();
  EXPECT_EQ(log, (std::vector<std::string>{"chart", "axes", "series", "point0", "point1", "after"}));
  log.clear();
  Chart->SetAxisBehind(false);
  Draw();
  EXPECT_EQ(log, (std::vector<std::string>{"chart", "series", "point0", "point1", "axes", "after"}));
  Chart->RemoveSeries(s);
}

TEST_F(ChartPanelTest, AFailedDrawDoesNotFreezeTheChart) {
  Chart->OnBeforeDrawAxes = [](TObject*) { throw Exception("drawing failed"); };
  EXPECT_THROW(Draw(), Exception);
  EXPECT_TRUE(Chart->RepaintOnChange) << "a chart that failed once must still repaint";
  // And no setter used while drawing invalidates the window.
  Chart->OnBeforeDrawAxes = [&](TObject*) { EXPECT_FALSE(Chart->RepaintOnChange); };
  Draw();
}

TEST_F(ChartPanelTest, TheZoomRectangleDrawnTwiceLeavesEveryPixel) {
  auto b = Draw();
  TBitmap before;
  before.Assign(b.get());
  TCanvas3D* c = Chart->Canvas3D();
  c->SetBufferedDisplay(false);
  c->BeginDraw(b->Canvas(), nullptr, clWhite, false, TRect{0, 0, 400, 250});
  Chart->Zoom()->StartAt(30, 40);
  Chart->Zoom()->CornerX = 300;
  Chart->Zoom()->CornerY = 200;
  Chart->SetColor(TColor(0xF0F0F0));
  Chart->BackWall()->SetTransparent(true);
  Chart->DrawZoomRectangle();
  bool changed = false;
  for (int x = 30; x < 300; ++x) changed |= At(*b, x, 40) != At(before, x, 40);
  EXPECT_TRUE(changed) << "over 0xF0F0F0 the white outline shows";
  Chart->DrawZoomRectangle();
  for (int y = 0; y < 250; ++y)
    for (int x = 0; x < 400; ++x) ASSERT_EQ(At(*b, x, y), At(before, x, y)) << x << " " << y;
}

TEST_F(ChartPanelTest, TitlesTakeTheirRoomAndFeetStackUpwards) {
  Chart->SetMarginUnits(muPixels);
  for (TChartTitle* t : {Chart->Title(), Chart->Foot()}) {
    t->Font()->SetName(kGdiTestFaceName);
    t->Font()->SetHeight(-10);
    t->Pen()->SetVisible(false);
  }
  Chart->Title()->Text()->Add("ABC");
  Chart->Foot()->Text()->Add("first");
  Chart->Foot()->Text()->Add("second");
  Chart->AxisVisible = false;
  Draw();
  // A one-line title without frame and shadow: the plot starts at its box's bottom + 5.
  EXPECT_EQ(Chart->Title()->ShapeBounds.top, 4);
  EXPECT_EQ(Chart->PlotRect.top, Chart->Title()->ShapeBounds.bottom + 5);
  // AdjustFrame and taCenter: just wide enough for "ABC" and a "W", centred over the plot.
  const TRect& t = Chart->Title()->ShapeBounds;
  EXPECT_EQ(t.right - t.left, 2 * ((3 * 5 + 5) / 2));
  EXPECT_EQ((t.left + t.right) / 2, (3 + 397) / 2);
  // A foot of two lines: box from the plot's bottom up, the first line lowest.
  const TRect& f = Chart->Foot()->ShapeBounds;
  EXPECT_EQ(f.bottom, 246);
  EXPECT_EQ(f.top, 246 - 20);
  EXPECT_EQ(Chart->PlotRect.bottom, f.bottom - 5 - 20);
  // A title whose shadow was taken away counts as having none.
  Chart->Title()->SetTransparent(false);
  Chart->Title()->SetShadow(nullptr);
  Draw();
  EXPECT_EQ(Chart->PlotRect.top, Chart->Title()->ShapeBounds.bottom + 5);
}

TEST_F(ChartPanelTest, ACustomPositionedTitleTakesNoRoomAndIsDrawnWhereItWasPut) {
  Chart->SetMarginUnits(muPixels);
  Chart->AxisVisible = false;
  Chart->BackWall()->SetVisible(false);
  TChartTitle* t = Chart->Title();
  t->Font()->SetName(kGdiTestFaceName);
  t->Font()->SetHeight(-10);
  t->Pen()->SetVisible(false);
  t->Text()->Add("ABCD");
  t->SetLeft(50);
  t->SetTop(20);
  EXPECT_TRUE(t->GetCustomPosition());
  auto b = Draw();
  EXPECT_EQ(Chart->PlotRect.top, 4) << "no room taken";
  // AdjustFrame, centred: M = W + "ABCD" = 25; Right := Left + M, then centred on (50 + 75) div 2.
  EXPECT_EQ(t->ShapeBounds, (TRect{50, 20, 74, 30}));
  // The four boxes of the text from (62 - 20 div 2) on, the title's blue.
  const TRect ink = Ink(*b, RGB(0, 0, 255));
  EXPECT_EQ(ink.left, 52);
  EXPECT_EQ(ink.right, 52 + 3 * 5 + 4);
  EXPECT_GE(ink.top, 20);
  EXPECT_LE(ink.bottom, 30);
  // It is drawn after the series: a column under it does not cover it.
  auto* s = new TColumnStandIn(nullptr);
  std::unique_ptr<TColumnStandIn> owned(s);
  s->SetSeriesColor(clLime);
  s->HalfWidth = 180;
  Chart->AddSeries(s);
  s->AddPoint(1, 10);
  Chart->BottomAxis->SetRange(0, 2);
  Chart->LeftAxis->SetRange(0, 10);
  b = Draw();
  EXPECT_EQ(Ink(*b, RGB(0, 0, 255)), ink);
  EXPECT_EQ(ColorToRGB(b->Canvas()->Pixels(45, 25)), RGB(0, 255, 0)) << "the column lies under the title";
  Chart->RemoveSeries(s);
}

TEST_F(ChartPanelTest, PagesCountClampAndScaleTheLastPage) {
  auto* s = new TColumnStandIn(nullptr);
  std::unique_ptr<TColumnStandIn> owned(s);
  Chart->AddSeries(s);
  for (int i = 0; i < 25; ++i) s->AddPoint(i, 1 + i % 3);
  TChartPage* pages = Chart->Pages();
  std::vector<TObject*> senders;
  Chart->OnPageChange = [&](TObject* Sender) { senders.push_back(Sender); };
  EXPECT_EQ(Chart->PageCount(), 1) << "no paging";
  pages->SetMaxPointsPerPage(10);
  EXPECT_EQ(Chart->PageCount(), 3);
  const struct {
    int Asked, Current;
  } cases[] = {{5, 3}, {0, 1}, {2, 2}, {-4, 1}, {3, 3}};
  for (auto& c : cases) {
    pages->SetCurrent(c.Asked);
    EXPECT_EQ(pages->GetCurrent(), c.Current) << c.Asked;
  }
  ASSERT_FALSE(senders.empty());
  for (TObject* sender : senders) EXPECT_EQ(sender, pages);
  EXPECT_THROW(pages->SetMaxPointsPerPage(-1), ChartException);
  EXPECT_EQ(pages->GetMaxPointsPerPage(), 10);

  // The last page holds X 20 .. 24: scaled as it is, or stretched to a full page's width.
  EXPECT_EQ(Chart->MinXOfAxis(Chart->BottomAxis), 20);
  EXPECT_EQ(Chart->MaxXOfAxis(Chart->BottomAxis), 24);
  pages->SetScaleLastPage(false);
  EXPECT_EQ(Chart->MaxXOfAxis(Chart->BottomAxis), 20 + 10 * 4 / 5.0);
  // Only the page's points are drawn.
  std::vector<int> drawn;
  s->OnDrawPoint = [&](int i) { drawn.push_back(i); };
  pages->SetCurrent(2);
  Draw();
  EXPECT_EQ(drawn, (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
  // A larger page size moves a reader past the end back to the last page.
  pages->SetCurrent(3);
  pages->SetMaxPointsPerPage(20);
  EXPECT_EQ(pages->GetCurrent(), 2);
  Chart->RemoveSeries(s);
}

TEST_F(ChartPanelTest, WhilePrintingThePanelDecorAndClippingFollowTheUnitFlags) {
  // Nothing in the program prints; the flag is what a print path would set.
  Chart->AxisVisible = false;
  Chart->BackWall()->SetVisible(false);
  Chart->Title()->SetVisible(false);
  Chart->Legend()->SetVisible(false);
  Chart->SetColor(clLime);
  Chart->SetBevelOuter(bvRaised);
  auto b = Draw(60, 40);
  EXPECT_EQ(At(*b, 30, 20), RGB(0, 255, 0));
  EXPECT_EQ(At(*b, 0, 20), ColorToRGB(clBtnHighlight));
  Chart->IsPrinting = true;
  b = Draw(60, 40);
  EXPECT_EQ(At(*b, 30, 20), RGB(255, 255, 255)) << "no panel fill";
  EXPECT_EQ(At(*b, 0, 20), RGB(255, 255, 255)) << "no bevel";
  EXPECT_EQ(Chart->ClipAllowed(), ClipWhenPrinting);
  PanelDecorWhenPrinting = true;
  b = Draw(60, 40);
  PanelDecorWhenPrinting = false;
  EXPECT_EQ(At(*b, 30, 20), RGB(0, 255, 0));
  EXPECT_EQ(At(*b, 0, 20), ColorToRGB(clBtnHighlight));
  ClipWhenPrinting = false;
  EXPECT_FALSE(Chart->ClipAllowed());
  ClipWhenPrinting = true;
  Chart->IsPrinting = false;
}

TEST_F(ChartPanelTest, LegacyStoredPropertiesLoad) {
  TChart* c = Chart.get();
  c->SetName("Chart1");
  c->BackWall()->Brush()->SetStyle(bsClear);
  Read(c,
       "object Chart1: TChart\n"
       "  BackColor = clWhite\n"
       "  BorderStyle = bsSingle\n"
       "  PrintMargins = (\n    15\n    15\n    15\n    20)\n"
       "  AllowZoom = False\n"
       "  MaxPointsPerPage = 10\n"
       "end\n");
  EXPECT_EQ(c->BackWall()->GetColor(), clWhite);
  EXPECT_EQ(c->BackWall()->Brush()->GetStyle(), bsClear) << "left alone while loading";
  EXPECT_TRUE(c->Border()->GetVisible());
  EXPECT_EQ(c->PrintMargins.bottom, 20);
  EXPECT_FALSE(c->Zoom()->Allow);
  EXPECT_EQ(c->Pages()->GetMaxPointsPerPage(), 10);
  // Written back: the margins, but none of the read-only legacy names.
  const std::string text = Text(c);
  EXPECT_NE(text.find("PrintMargins"), std::string::npos);
  EXPECT_EQ(text.find("BackColor"), std::string::npos);
  EXPECT_EQ(text.find("AllowZoom"), std::string::npos);
}

TEST_F(ChartPanelTest, BackColoursAndFreeSeriesColours) {
  Chart->SetColor(clYellow);
  EXPECT_EQ(Chart->PanelBackColor(), clYellow) << "a transparent back wall shows the chart's colour";
  Chart->BackWall()->SetTransparent(false);
  Chart->BackWall()->SetColor(clWhite);
  EXPECT_EQ(Chart->PanelBackColor(), clWhite);
  EXPECT_FALSE(Chart->SeriesColorAvailable(clWhite, true, nullptr));
  EXPECT_TRUE(Chart->SeriesColorAvailable(clWhite, false, nullptr));
  TColumnStandIn s(nullptr);
  s.SetSeriesColor(clRed);
  Chart->AddSeries(&s);
  EXPECT_FALSE(Chart->SeriesColorAvailable(clRed, false, nullptr));
  EXPECT_TRUE(Chart->SeriesColorAvailable(clRed, false, &s)) << "a series' own colour is free for it";
  Chart->RemoveSeries(&s);
  // A later "BackColor" on a chart with a parent window makes the wall's brush solid.
  TForm* form = new TForm(Application);
  Chart->SetParent(form);
  Chart->BackWall()->Brush()->SetStyle(bsClear);
  Chart->ApplyBackColor(clAqua);
  EXPECT_EQ(Chart->BackWall()->GetColor(), clAqua);
  EXPECT_EQ(Chart->BackWall()->Brush()->GetStyle(), bsSolid);
  Chart->SetParent(nullptr);
  delete form;
}

TEST_F(ChartPanelTest, DepthFollowsThePercentAndTheSeriesSlots) {
  TColumnStandIn a(nullptr), b(nullptr);
  Chart->AddSeries(&a);
  Chart->AddSeries(&b);
  a.AddPoint(0, 1);
  b.AddPoint(0, 2);
  Chart->SetView3D(true);
  Chart->SetMarginUnits(muPixels);
  Chart->SetMarginLeft(0);
  Chart->SetMarginRight(0);
  Chart->PlotRect = TRect{0, 0, 400, 200};
  Chart->UpdatePlotSize();
  Chart->CalcZOrders();
  Chart->CalcDepthSizes();
  EXPECT_EQ(Chart->SeriesDepth, 6);
  EXPECT_EQ(Chart->ChartDepth, 12);
  Chart->SetView3D(false);
  Chart->CalcZOrders();
  Chart->CalcDepthSizes();
  EXPECT_EQ(Chart->ChartDepth, 0);
  EXPECT_EQ(Chart->SeriesDepth, 0);
  Chart->RemoveSeries(&a);
  Chart->RemoveSeries(&b);
  // Without series every axis is visible and ranges over 0 .. 0.
  Draw();
  for (TChartAxis* axis : {Chart->BottomAxis, Chart->LeftAxis, Chart->TopAxis, Chart->RightAxis}) {
    EXPECT_TRUE(axis->IsVisible);
    EXPECT_EQ(axis->RangeMin, 0);
    EXPECT_EQ(axis->RangeMax, 0);
  }
}

TEST_F(ChartPanelTest, SettersRepaintOnlyWhileRepaintOnChangeIsSet) {
  auto* canvas = dynamic_cast<TPlotCanvas3D*>(Chart->Canvas3D());
  ASSERT_TRUE(canvas);
  Chart->RepaintOnChange = false;
  canvas->Dirty = false;
  Chart->SetMarginLeft(20);
  EXPECT_EQ(Chart->GetMarginLeft(), 20) << "stored";
  EXPECT_FALSE(canvas->Dirty) << "but not invalidated";
  Chart->RepaintOnChange = true;
  Chart->SetMarginLeft(21);
  EXPECT_TRUE(canvas->Dirty);
  // The bitmap copy keeps the initial white under the chart; the bitmap image fills the colour first.
  Chart->SetColor(clNone);
  Chart->BackWall()->SetVisible(false);
  Chart->AxisVisible = false;
  TRect r{0, 0, 40, 30};
  auto copy = Chart->RenderBitmap(clWhite, r, pf24bit);
  EXPECT_EQ(At(*copy, 20, 15), RGB(255, 255, 255));
  auto filled = Chart->RenderBitmap(clRed, r, pf24bit);
  EXPECT_EQ(At(*filled, 20, 15), RGB(255, 0, 0));
}

TEST_F(ChartPanelTest, TheBackWallIsDrawnFlatOnlyWithView3DWalls) {
  Chart->AxisVisible = false;
  Chart->BackWall()->SetTransparent(false);
  Chart->BackWall()->SetColor(clWhite);
  Chart->BackWall()->Brush()->SetStyle(bsClear);
  TColumnStandIn s(nullptr);
  Chart->AddSeries(&s);
  s.AddPoint(0, 1);
  auto b = Draw();
  const TRect p = Chart->PlotRect;
  // One pixel wider and taller than the plot rectangle: the frame's right and bottom are on it.
  EXPECT_EQ(At(*b, p.right, (p.top + p.bottom) / 2), RGB(0, 0, 0));
  EXPECT_EQ(At(*b, (p.left + p.right) / 2, p.bottom), RGB(0, 0, 0));
  Chart->SetView3DWalls(false);
  b = Draw();
  EXPECT_EQ(At(*b, p.right, (p.top + p.bottom) / 2), ColorToRGB(Chart->GetColor())) << "only the panel";
  Chart->RemoveSeries(&s);
}

TEST_F(ChartPanelTest, ARoundedCornerShapesTheWindowUntilItIsZeroAgain) {
  TForm* form = new TForm(Application);
  form->SetBounds(0, 0, 300, 200);
  Chart->SetParent(form);
  Chart->SetBounds(0, 0, 200, 100);
  form->Show();
  Application->ProcessMessages();
  Chart->SetBorderRound(20);
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(GetWindowRgn(Chart->Handle(), r), ERROR);
  Chart->SetBorderRound(0);
  EXPECT_EQ(GetWindowRgn(Chart->Handle(), r), ERROR) << "no region any more";
  DeleteObject(r);
  Chart->SetParent(nullptr);
  delete form;
}
