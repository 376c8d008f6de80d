// A series fed by a series source: loading when activated, clearing when deactivated (or keeping the
// points when asked), reloading, moving over to another series, and the links dropped when either
// side goes away.
#include "ChartFormSupport.h"
#include "chart/series/SeriesSupport.h"

namespace {

// Feeds its series the points 10, 20, 30 each time it loads.
class TListSource : public TPlotSeriesSource {
 public:
  TListSource(TComponent* AOwner, bool* AFreed = nullptr) : TPlotSeriesSource(AOwner), Freed(AFreed) {}
  ~TListSource() override {
    if (Freed) *Freed = true;
  }
  void LoadPoints() override {
    ++Loads;
    Series()->ClearPoints();
    for (double v : {10.0, 20.0, 30.0}) Series()->AddValue(v);
  }
  void FinishLoading() { Loaded(); }
  int Loads = 0;
  bool* Freed;
};

class SeriesSourceTest : public PlainChartTest {
 protected:
  TBarSeries* Add() {
    auto* s = new TBarSeries(nullptr);
    Chart->AddSeries(s);
    return s;
  }
};

}  // namespace

TEST_F(SeriesSourceTest, ActivatingLoadsAndDeactivatingClearsUnlessKept) {
  TBarSeries* s = Add();
  TListSource source(nullptr);
  source.SetSeries(s);
  EXPECT_EQ(s->DataSource(), &source);
  EXPECT_TRUE(source.FeedsSeries(s));
  TListSource other(nullptr);
  EXPECT_TRUE(other.FeedsSeries(s)) << "a source of the same class";
  EXPECT_FALSE(source.FeedsSeries(nullptr));
  EXPECT_EQ(s->PointCount(), 0) << "nothing before it is active";
  source.Reload();
  EXPECT_EQ(source.Loads, 0) << "an inactive source does not load";
  source.Activate();
  EXPECT_TRUE(source.GetActive());
  EXPECT_EQ(s->PointCount(), 3);
  source.Activate();
  EXPECT_EQ(source.Loads, 1) << "no change, no load";
  source.Reload();
  source.FinishLoading();
  EXPECT_EQ(source.Loads, 3);
  EXPECT_EQ(s->PointCount(), 3);
  source.Deactivate();
  EXPECT_FALSE(source.GetActive());
  EXPECT_EQ(s->PointCount(), 0);
  source.KeepPoints = true;
  source.Activate();
  source.Deactivate();
  EXPECT_EQ(s->PointCount(), 3) << "kept";
  // Letting go of the series takes the source off it.
  source.SetSeries(nullptr);
  EXPECT_EQ(s->DataSource(), nullptr);
  Chart->RemoveSeries(s);
  delete s;
}

TEST_F(SeriesSourceTest, ASourceMovesOverToTheSeriesThatTakesIt) {
  TBarSeries* first = Add();
  TBarSeries* second = Add();
  auto* source = new TListSource(first);  // owned by the series it feeds
  source->SetSeries(first);
  source->Activate();
  ASSERT_EQ(first->PointCount(), 3);
  second->SetDataSource(source);
  EXPECT_EQ(source->Series(), second);
  EXPECT_EQ(source->Owner(), second) << "the owner goes along";
  EXPECT_TRUE(source->GetActive()) << "active again on the new series";
  EXPECT_EQ(second->PointCount(), 3);
  EXPECT_EQ(first->PointCount(), 0) << "deactivated on the old one first";
  // The series that owns it frees it.
  bool freed = false;
  source->Freed = &freed;
  Chart->RemoveSeries(second);
  delete second;
  EXPECT_TRUE(freed);
  Chart->RemoveSeries(first);
  delete first;
}

TEST_F(SeriesSourceTest, ASeriesGoingAwayLeavesTheSourceWithoutOne) {
  TBarSeries* s = Add();
  bool freed = false;
  auto source = std::make_unique<TListSource>(nullptr, &freed);
  source->SetSeries(s);
  source->Activate();
  Chart->RemoveSeries(s);
  delete s;
  EXPECT_FALSE(freed) << "a source the series does not own stays";
  EXPECT_EQ(source->Series(), nullptr);
  source->Deactivate();  // nothing left to clear
  EXPECT_FALSE(source->GetActive());
}
