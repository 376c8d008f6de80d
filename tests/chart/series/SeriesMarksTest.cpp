// Series marks: texts by style, the box size from the text and margins, where a bar's mark goes,
// which points get one, the hit test, overlap avoidance and positions placed by the user.
#include <random>
#include <vector>

#include "ChartFormSupport.h"
#include "ChartTestSupport.h"
#include "chart/canvas/PlotHtml.h"
#include "chart/series/SeriesMarks.h"
#include "platform/gdi/Text.h"

namespace {

class SeriesMarksTest : public PlainChartTest {
 protected:
  void SetUp() override {
    PlainChartTest::SetUp();
    Chart->Legend()->SetVisible(false);
    Series = new TBarSeries(nullptr);
    Series->SetSeriesColor(clGray);
    Series->Pen()->SetVisible(false);
    Chart->AddSeries(Series);
  }
  void TearDown() override {
    delete Series;
    PlainChartTest::TearDown();
  }
  std::unique_ptr<TBitmap> Draw() { return PlainChartTest::Draw(400, 300); }
  TBarSeries* Series = nullptr;
};

}  // namespace

TEST_F(SeriesMarksTest, TextsByStyle) {
  TSeriesMarks* m = Series->Marks();
  Series->AddValue(25, "a");
  Series->AddValue(-25);
  Series->AddValue(50);
  const struct {
    TSeriesMarksStyle Style;
    bool MultiLine;
    int Index;
    AnsiString Text;
  } cases[] = {
      {smsValue, false, 0, "25"},
      {smsPercent, false, 0, "25 %"},  // of the absolute total 100
      {smsPercent, false, 1, "25 %"},
      {smsLabel, false, 0, "a"},
      {smsLabel, false, 2, "50"},  // an unlabelled point shows its value
      {smsLabelValue, false, 0, "a 25"},
      {smsLabelValue, true, 0, "a\r25"},
      {smsPercentTotal, true, 2, "50 %\rof 100"},
      {smsXValue, false, 2, "2"},
      {smsXY, false, 1, "1 -25"},
      {smsPointIndex, false, 2, "2"},
      {smsPercentRelative, false, 0, "100 %"},
      {smsPercentRelative, false, 2, "200 %"},
  };
  for (auto& c : cases) {
    m->SetStyle(c.Style);
    m->SetMultiLine(c.MultiLine);
    EXPECT_EQ(Series->MarkTextOf(c.Index), c.Text) << int(c.Style) << " " << c.Index;
  }
  Series->AddValue(1234.5);
  m->SetStyle(smsValue);
  EXPECT_EQ(Series->MarkTextOf(3), "1,234.5");
  // A point's own item text wins, its lines joined; the event has the last word.
  m->Items().Item(1)->Text()->Add("one");
  m->Items().Item(1)->Text()->Add("two");
  EXPECT_EQ(Series->MarkTextOf(1), "one\r\ntwo");
  Series->OnGetMarkText = [](TChartSeries*, int Index, AnsiString& Text) { Text += "!"; };
  EXPECT_EQ(Series->MarkTextOf(0), "25!");
}

TEST_F(SeriesMarksTest, TheBoxFitsTheTextWithItsMarginsAndFrame) {
  Series->AddValue(12);
  TSeriesMarks* m = Series->Marks();
  m->SetStyle(smsValue);
  m->Font()->SetName(kGdiTestFaceName);
  m->Font()->SetHeight(-13);
  TBitmap measure;
  measure.Canvas()->Font()->SetName(kGdiTestFaceName);
  measure.Canvas()->Font()->SetHeight(-13);
  ASSERT_EQ(measure.Canvas()->TextHeight("W"), 13);
  Draw();
  TSeriesMarkPosition* p = m->Positions().Get(0);
  ASSERT_TRUE(p);
  // Margins 20 and 5 % of 13 pixels: 5 on either side and 1 above and below; a 1-pixel frame.
  EXPECT_EQ(p->Width, measure.Canvas()->TextWidth("12") + 10);
  EXPECT_EQ(p->Height, 13 + 2);
  EXPECT_EQ(p->TopLeft.x, p->ArrowEnd.x - p->Width / 2);
  EXPECT_EQ(p->TopLeft.y, p->ArrowEnd.y - p->Height + 1);
}

TEST_F(SeriesMarksTest, ASymbolWidensTheBoxAndShowsThePointColour) {
  Series->AddValue(12);
  TSeriesMarks* m = Series->Marks();
  m->SetStyle(smsValue);
  m->Font()->SetName(kGdiTestFaceName);
  m->Font()->SetHeight(-13);
  Draw();
  const int plain = m->Positions().Get(0)->Width;
  m->Symbol()->SetVisible(true);
  auto b = Draw();
  TSeriesMarkPosition* p = m->Positions().Get(0);
  EXPECT_EQ(p->Width, plain + 13 - 4);
  // The square sits inside the box from (4, 3) to (13 - 1, 13 - 2), in the point's colour.
  EXPECT_EQ(ColorToRGB(b->Canvas()->Pixels(p->TopLeft.x + 7, p->TopLeft.y + 6)), RGB(128, 128, 128));
  EXPECT_EQ(ColorToRGB(b->Canvas()->Pixels(p->TopLeft.x + 2, p->TopLeft.y + 6)), ColorToRGB(clInfoBk));
}

TEST_F(SeriesMarksTest, ATurnedMarkIsHitWhereItIsTurned) {
  Series->AddValue(5);
  Series->Marks()->SetStyle(smsValue);
  Series->OnGetMarkText = [](TChartSeries*, int, AnsiString& Text) { Text = "wide mark text"; };
  Series->Marks()->SetAngle(90);
  Draw();
  TSeriesMarkPosition* p = Series->Marks()->Positions().Get(0);
  ASSERT_TRUE(p);
  ASSERT_GT(p->Width, 3 * p->Height);
  const int cx = p->TopLeft.x + p->Width / 2, cy = p->TopLeft.y + p->Height / 2;
  EXPECT_EQ(Series->Marks()->MarkAtPixel(cx, cy), 0);
  EXPECT_EQ(Series->Marks()->MarkAtPixel(cx, cy - p->Width / 2 + 3), 0) << "up the turned box";
  EXPECT_EQ(Series->Marks()->MarkAtPixel(p->TopLeft.x + 2, cy), -1) << "the unturned box's end";
}

TEST_F(SeriesMarksTest, AnHtmlMarkIsMeasuredAsItIsDrawn) {
  Series->AddValue(12);
  TSeriesMarks* m = Series->Marks();
  m->SetTextFormat(ttfHtml);
  m->Font()->SetName(kGdiTestFaceName);
  m->Font()->SetHeight(-13);
  Series->OnGetMarkText = [](TChartSeries*, int, AnsiString& Text) { Text = "<b>12</b>34"; };
  Draw();
  BitmapCanvas measure(50, 50);
  measure.canvas.ApplyFont(m->Font());
  const TSize size = PlotHtmlTextSize(&measure.canvas, "<b>12</b>34");
  TSeriesMarkPosition* p = m->Positions().Get(0);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Width, size.cx + 10);
  EXPECT_EQ(p->Height, size.cy + 2);
}

TEST_F(SeriesMarksTest, ABarsMarkStandsTheCalloutAboveItsTopOrBelowADownwardBar) {
  Series->AddValue(5);
  Series->AddValue(-3);
  Series->Marks()->SetStyle(smsValue);
  Draw();
  TSeriesMarksPositions& ps = Series->Marks()->Positions();
  ASSERT_TRUE(ps.Get(0) && ps.Get(1));
  for (int i : {0, 1}) {
    TSeriesMarkPosition* p = ps.Get(i);
    EXPECT_EQ(p->ArrowStart.x, Series->ScreenX(i) + Series->BarSize / 2);
    EXPECT_EQ(p->ArrowStart.y, Series->ScreenY(i));
    EXPECT_EQ(p->ArrowEnd.x, p->ArrowStart.x);
  }
  EXPECT_EQ(ps.Get(0)->ArrowEnd.y, ps.Get(0)->ArrowStart.y - 20) << "callout length 20 upwards";
  EXPECT_EQ(ps.Get(0)->TopLeft.y + ps.Get(0)->Height - 1, ps.Get(0)->ArrowEnd.y);
  // Downwards: the box's top is 20 below the bar's end.
  EXPECT_EQ(ps.Get(1)->TopLeft.y, ps.Get(1)->ArrowStart.y + 20 + 1);
  // Room was made for the marks on both sides of the origin.
  EXPECT_LT(ps.Get(0)->TopLeft.y, Chart->PlotRect.bottom);
  EXPECT_GE(ps.Get(0)->TopLeft.y, Chart->PlotRect.top);
  EXPECT_LE(ps.Get(1)->TopLeft.y + ps.Get(1)->Height, Chart->PlotRect.bottom + 1);
}

TEST_F(SeriesMarksTest, DrawEveryLeavesOutPointsAndTheHitTestNeverFindsThem) {
  for (int i = 0; i < 6; ++i) Series->AddValue(3 + i % 2);
  Series->Marks()->SetDrawEvery(2);
  Series->Marks()->SetStyle(smsValue);
  Draw();
  TSeriesMarksPositions& ps = Series->Marks()->Positions();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ps.Get(i) != nullptr, i % 2 == 0) << i;
  std::vector<int> found;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      const int hit = Series->Marks()->MarkAtPixel(x, y);
      if (hit != -1 && std::find(found.begin(), found.end(), hit) == found.end()) found.push_back(hit);
    }
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<int>{0, 2, 4}));
  // Edges included.
  TSeriesMarkPosition* p = ps.Get(2);
  EXPECT_EQ(Series->Marks()->MarkAtPixel(p->TopLeft.x + p->Width, p->TopLeft.y + p->Height), 2);
  EXPECT_EQ(Series->Marks()->MarkAtPixel(p->TopLeft.x + p->Width + 1, p->TopLeft.y), -1);
}

TEST_F(SeriesMarksTest, OverlappingMarksMoveApartAndUserPlacedOnesStay) {
  Series->Marks()->SetStyle(smsValue);
  for (int i = 0; i < 8; ++i) Series->AddValue(123456789);
  TSeriesMarkPosition a, b;
  Draw();
  a = *Series->Marks()->Positions().Get(0);
  b = *Series->Marks()->Positions().Get(1);
  // Wide texts on neighbouring bars of one height: the later mark, its top not above the first's,
  // went down clear of it, pen and shadow included.
  ASSERT_GT(a.Width, b.ArrowEnd.x - a.ArrowEnd.x);
  EXPECT_EQ(b.TopLeft.y, a.TopLeft.y + a.Height + 1 + 3);
  EXPECT_EQ(b.ArrowEnd.y, b.TopLeft.y + b.Height - 1);
  EXPECT_EQ(b.ArrowStart.y, a.ArrowStart.y) << "the arrow still starts at the bar";
  // A position placed by the user survives the next drawing; the arrow start follows the point when
  // asked to.
  TSeriesMarkPosition* stored = Series->Marks()->Positions().Get(0);
  stored->UserPlaced = true;
  stored->TopLeft = TPoint{10, 10};
  Draw();
  EXPECT_EQ(Series->Marks()->Positions().Get(0)->TopLeft, (TPoint{10, 10}));
  TSeriesMarkPosition p;
  p.ArrowStart = TPoint{77, 88};
  p.KeepArrowStart = true;
  Series->Marks()->Positions().StorePosition(0, p);
  EXPECT_EQ(p.TopLeft, (TPoint{10, 10}));
  EXPECT_EQ(p.ArrowStart, (TPoint{77, 88}));
}

// Thousands of marks, each moved clear of every stored mark before it from the first index asked
// for, as one look at each of them at a time would: new drawings, another first index, a position
// stored or deleted in between, marks too large for the index's cells.
TEST_F(SeriesMarksTest, EveryMarkMovesClearOfEachStoredOneBeforeIt) {
  TSeriesMarks* marks = Series->Marks();
  TSeriesMarksPositions& stored = marks->Positions();
  TPlotCustomShape* item = marks->ItemFor(0);
  const int pen = item->Pen()->GetWidth();
  const int shadowX = item->Shadow()->GetHorizSize(), shadowY = item->Shadow()->GetVertSize();
  // A box with the frame's width on its right and bottom and the shadow on the side it falls.
  auto bounds = [&](const TSeriesMarkPosition& P) {
    TRect r{P.TopLeft.x, P.TopLeft.y, P.TopLeft.x + P.Width + pen, P.TopLeft.y + P.Height + pen};
    (shadowX > 0 ? r.right : r.left) += shadowX;
    (shadowY > 0 ? r.bottom : r.top) += shadowY;
    return r;
  };
  std::mt19937 random(105);
  auto pick = [&](int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(random); };
  auto box = [&](int MaxSide) {
    TSeriesMarkPosition p;
    p.Width = pick(0, MaxSide);
    p.Height = pick(8, std::max(30, MaxSide));
    p.TopLeft = TPoint{pick(-150, 450), pick(-100, 300)};
    return p;
  };
  // Marks First onwards, each asking about the ones from From on.
  auto place = [&](int From, int First, int Marks) {
    for (int k = First; k < First + Marks; ++k) {
      TSeriesMarkPosition p = box(80);
      p.ArrowEnd = TPoint{p.TopLeft.x + p.Width / 2, p.TopLeft.y + p.Height - 1};
      p.HasMidPoint = k % 3 == 0;
      p.MidPoint = TPoint{p.ArrowEnd.x, p.ArrowEnd.y + 5};
      TSeriesMarkPosition expected = p;
      const TRect mine = bounds(p);
      for (int i = std::max(0, From); i < k; ++i) {
        const TSeriesMarkPosition* other = stored.Get(i);
        TRect theirs, both;
        if (!other || !IntersectRect(&both, &mine, &(theirs = bounds(*other)))) continue;
        const int delta = mine.top < theirs.top ? mine.bottom - theirs.top : mine.top - theirs.bottom;
        expected.TopLeft.y -= delta;
        expected.ArrowEnd.y -= delta;
        if (expected.HasMidPoint) expected.MidPoint.y -= delta;
      }
      marks->AvoidOverlap(From, k, p);
      ASSERT_EQ(p.TopLeft, expected.TopLeft) << "mark " << k << " from " << From;
      ASSERT_EQ(p.ArrowEnd, expected.ArrowEnd) << k;
      ASSERT_EQ(p.MidPoint, expected.MidPoint) << k;
      if (k % 7 != 3) stored.StorePosition(k, p);  // some points get no mark
      if (k == First + Marks / 2) {
        TSeriesMarkPosition moved = p;
        moved.TopLeft.y += 40;
        stored.StorePosition(From + 1, moved);  // a mark already asked about changes
      }
    }
  };
  place(0, 0, 1500);
  place(0, 0, 1500);  // the next drawing
  place(200, 200, 800);
  stored.Delete(300);
  place(200, 200, 800);
  for (int i = 0; i < 20; ++i) {
    TSeriesMarkPosition large = box(6000);
    if (i % 5 == 0) large.Width = large.Height = 5000;  // over thousands of cells
    stored.StorePosition(i, large);
  }
  place(0, 20, 300);
}

TEST_F(SeriesMarksTest, ClearingKeepsItemsThatCameWithTheForm) {
  Series->AddValue(1);
  Series->Marks()->Items().Item(0)->Text()->Add("x");
  Series->Marks()->Items().LoadedFromForm = true;
  Series->ClearPoints();
  EXPECT_EQ(Series->Marks()->Items().Count(), 1);
  Series->Marks()->Items().LoadedFromForm = false;
  Series->ClearPoints();
  EXPECT_EQ(Series->Marks()->Items().Count(), 0);
}
