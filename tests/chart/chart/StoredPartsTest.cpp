// Chart parts that only some forms hold, read from a form text and written back: a series'
// function, the chart's series groups, a series on custom axes, the marks' symbol, an axis item, and
// the names older forms kept the zoom, the shapes' shadows and the paging under.
#include <functional>
#include <string>

#include "ChartFormSupport.h"
#include "FormText.h"
#include "PartsHolder.h"
#include "chart/series/SeriesSupport.h"

namespace {

// A chart, and a holder for an item of its left axis (no form of a chart keeps axis items).
struct StoredPartsScene {
  StoredPartsScene() {
    Chart = std::make_unique<TChart>(nullptr);
    Chart->SetName("Chart1");
    // The holder works on the very item AddItem returns, so what is read into the holder can be
    // found again in the left axis' list.
    Holder = std::make_unique<TPartsHolder>(Chart->LeftAxis->ItemsList->AddItem(0));
    Holder->SetName("Holder1");
  }
  // Declared before Holder and so destroyed after it, as members go in reverse order: the holder
  // is built on an item of this chart's axis.
  std::unique_ptr<TChart> Chart;
  std::unique_ptr<TPartsHolder> Holder;
};

TChartSeries* SeriesOf(TChart* C, int I) { return C->SeriesAt(I); }

// One row of the table. Check runs twice, once on the scene read from Text and once on a scene
// read from what the first one wrote, so it has to hold for both and must leave the scene as it
// found it.
struct StoredCase {
  const char* Name;
  bool InHolder;  // read into the holder, else into the chart
  std::string Text;
  std::function<void(StoredPartsScene&)> Check;
  // What the form then writes for it (the text read, for all but the older names).
  std::vector<std::string> Writes;
};

using StoredPartsTest = ChartFormTest;

}  // namespace

TEST_F(StoredPartsTest, PartsComeBackFromTheirFormsAndOlderNamesAreReadIntoTheirNewPlaces) {
  // The reader makes the nested function from the class name in the text, so the class must be
  // registered before the first read.
  RegisterClasses({TPlotFunction::StaticClass()});
  const StoredCase cases[] = {
      {"a series' function",
       false,
       "object Chart1: TChart\n"
       "  object Bar1: TBarSeries\n"
       "    object Function1: TPlotFunction\n"
       "      Period = 2.5\n"
       "      PeriodAlign = paFirst\n"
       "      PeriodStyle = psRange\n"
       "    end\n"
       "  end\n"
       "end\n",
       [](StoredPartsScene& S) {
         TPlotFunction* f = SeriesOf(S.Chart.get(), 0)->PlotFunction();
         // A failed ASSERT returns from this lambda only. That keeps the null pointer from being
         // used below, while the test itself goes on to the writing.
         ASSERT_NE(f, nullptr);
         EXPECT_EQ(f->GetPeriod(), 2.5);
         EXPECT_EQ(f->GetPeriodAlign(), TFunctionPeriodAlign::paFirst);
         EXPECT_EQ(f->GetPeriodStyle(), psRange);
       },
       {"    object Function1: TPlotFunction\n      Period = 2.5\n      PeriodAlign = paFirst\n"
        "      PeriodStyle = psRange\n    end\n"}},
      {"the chart's series groups",
       false,
       "object Chart1: TChart\n"
       "  SeriesGroups = <\n"
       "    item\n"
       "      Name = 'Pair'\n"
       "      Series = (\n"
       "        'Bar1'\n"
       "        'Bar2')\n"
       "    end>\n"
       "  object Bar1: TBarSeries\n"
       "  end\n"
       "  object Bar2: TBarSeries\n"
       "  end\n"
       "end\n",
       [](StoredPartsScene& S) {
         ASSERT_EQ(S.Chart->SeriesGroups()->Count(), 1);
         TSeriesGroup* g = S.Chart->SeriesGroups()->Group(0);
         EXPECT_EQ(g->GetName(), "Pair");
         ASSERT_EQ(g->Series()->Count(), 2);
         // The text names Bar1 and Bar2 in the group before it reaches the objects themselves, so
         // the names can be turned into series only once those have been read.
         EXPECT_EQ(g->Series()->Series(0), SeriesOf(S.Chart.get(), 0));
         EXPECT_EQ(g->Series()->Series(1), SeriesOf(S.Chart.get(), 1));
         // One series of two switched off makes the group partly active. It is switched on again
         // below because the scene is written out after the check and should go out as it was
         // read.
         SeriesOf(S.Chart.get(), 1)->SetActive(false);
         EXPECT_EQ(g->GetActive(), gaSome);
         SeriesOf(S.Chart.get(), 1)->SetActive(true);
       },
       {"  SeriesGroups = <\n    item\n      Name = 'Pair'\n      Series = (\n        'Bar1'\n        'Bar2')\n    end>\n"}},
      {"a series on custom axes, kept by their places in the chart's list",
       false,
       "object Chart1: TChart\n"
       "  CustomAxes = <\n"
       "    item\n"
       "      Horizontal = True\n"
       "      OtherSide = False\n"
       "    end\n"
       "    item\n"
       "      Horizontal = False\n"
       "      OtherSide = True\n"
       "    end>\n"
       "  object Bar1: TBarSeries\n"
       "    HorizAxis = aCustomHorizAxis\n"
       "    VertAxis = aCustomVertAxis\n"
       "    CustomHorizAxis = 0\n"
       "    CustomVertAxis = 1\n"
       "  end\n"
       "end\n",
       [](StoredPartsScene& S) {
         TChartSeries* s = SeriesOf(S.Chart.get(), 0);
         ASSERT_EQ(S.Chart->CustomAxes()->Count(), 2);
         // The 0 and 1 in the text are indexes into CustomAxes; the series hands back the axis
         // objects found there.
         EXPECT_EQ(s->CustomHorizAxis(), S.Chart->CustomAxes()->Axis(0));
         EXPECT_EQ(s->CustomVertAxis(), S.Chart->CustomAxes()->Axis(1));
         EXPECT_EQ(s->GetHorizAxisObject(), S.Chart->CustomAxes()->Axis(0)) << "the points go by the custom axes";
         EXPECT_EQ(s->GetVertAxisObject(), S.Chart->CustomAxes()->Axis(1));
       },
       {"    HorizAxis = aCustomHorizAxis\n", "    VertAxis = aCustomVertAxis\n",
        "    CustomHorizAxis = 0\n    CustomVertAxis = 1\n"}},
      {"the marks' symbol",
       false,
       "object Chart1: TChart\n"
       "  object Bar1: TBarSeries\n"
       "    Marks.Symbol.Brush.Color = clRed\n"
       "    Marks.Symbol.Frame.Color = clBlue\n"
       "    Marks.Symbol.Shadow.HorizSize = 4\n"
       "    Marks.Symbol.Visible = True\n"
       "  end\n"
       "end\n",
       [](StoredPartsScene& S) {
         TSeriesMarksSymbol* s = SeriesOf(S.Chart.get(), 0)->Marks()->Symbol();
         EXPECT_EQ(s->Brush()->GetColor(), clRed);
         // The symbol's pen is stored under the name Frame, so Frame.Color has to arrive here.
         EXPECT_EQ(s->Pen()->GetColor(), clBlue);
         EXPECT_EQ(s->Shadow()->GetHorizSize(), 4);
         // The text sets only HorizSize; the vertical size stays 1 and does not follow the 4.
         EXPECT_EQ(s->Shadow()->GetVertSize(), 1);
         EXPECT_TRUE(s->GetVisible());
       },
       {"    Marks.Symbol.Brush.Color = clRed\n    Marks.Symbol.Frame.Color = clBlue\n"
        "    Marks.Symbol.Shadow.HorizSize = 4\n    Marks.Symbol.Visible = True\n"}},
      {"an axis item",
       true,
       "object Holder1: TPartsHolder\n"
       "  A.Text = 'ten'\n"
       "  A.Value = 10.0\n"
       "end\n",
       [](StoredPartsScene& S) {
         // Looks in the axis and not in the holder, to show that A.Text and A.Value reached the
         // real item.
         TAxisItem* i = (*S.Chart->LeftAxis->ItemsList)[0];
         EXPECT_EQ(i->GetText(), "ten");
         EXPECT_EQ(i->GetValue(), 10);
       },
       {"  A.Text = 'ten'\n  A.Value = 10.0\n"}},
      {"the zoom's animation under its older names",
       false,
       "object Chart1: TChart\n"
       "  AnimatedZoom = True\n"
       "  AnimatedZoomSteps = 5\n"
       "end\n",
       [](StoredPartsScene& S) {
         // The older flat names fill the zoom object's fields. The written text has the Zoom.
         // names, so the second run of this check goes by those.
         EXPECT_TRUE(S.Chart->Zoom()->Animated);
         EXPECT_EQ(S.Chart->Zoom()->AnimatedSteps, 5);
       },
       {"  Zoom.Animated = True\n", "  Zoom.AnimatedSteps = 5\n"}},
      {"shape shadows as older forms kept them, by colour name or number",
       false,
       "object Chart1: TChart\n"
       "  Foot.ShadowColor = 8421504\n"
       "  Foot.ShadowSize = 2\n"
       "  Title.ShadowColor = clGray\n"
       "end\n",
       [](StoredPartsScene& S) {
         // The title gives its colour by name and the foot by number; 8421504 is 0x808080, which
         // is clGray, so both must end up equal.
         EXPECT_EQ(S.Chart->Title()->Shadow()->GetColor(), TColor(0x808080));
         EXPECT_EQ(S.Chart->Foot()->Shadow()->GetColor(), TColor(0x808080));
         // The older form had one size for both directions: ShadowSize = 2 becomes HorizSize 2 and
         // VertSize 2.
         EXPECT_EQ(S.Chart->Foot()->Shadow()->GetHorizSize(), 2);
         EXPECT_EQ(S.Chart->Foot()->Shadow()->GetVertSize(), 2);
       },
       {"  Foot.Shadow.Color = clGray\n  Foot.Shadow.HorizSize = 2\n", "  Foot.Shadow.VertSize = 2\n",
        "  Title.Shadow.Color = clGray\n"}},
      {"the paging under the chart's older names",
       false,
       "object Chart1: TChart\n"
       "  Page = 2\n"
       "  MaxPointsPerPage = 10\n"
       "  ScaleLastPage = False\n"
       "end\n",
       [](StoredPartsScene& S) {
         // Page comes before MaxPointsPerPage in the text, and the chart has no series at all, so
         // the number must not be cut down to the pages that exist.
         EXPECT_EQ(S.Chart->Pages()->GetCurrent(), 2) << "kept while the chart has no points yet";
         EXPECT_EQ(S.Chart->Pages()->GetMaxPointsPerPage(), 10);
         EXPECT_FALSE(S.Chart->Pages()->GetScaleLastPage());
       },
       {"  Pages.Current = 2\n  Pages.MaxPointsPerPage = 10\n  Pages.ScaleLastPage = False\n"}},
  };
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Fresh scenes for each case. The second is given only what the first wrote, so a checked
    // value that the writer drops fails in the second check.
    StoredPartsScene first, second;
    // Picks the object the text describes. The cast gives both branches one type, since the
    // chart's pointer converts to TComponent* as well.
    auto root = [&](StoredPartsScene& S) -> TComponent* { return c.InHolder ? static_cast<TComponent*>(S.Holder.get()) : S.Chart.get(); };
    Read(root(first), c.Text);
    c.Check(first);
    const std::string written = Text(root(first));
    // Each fragment is looked for on its own, because other properties may be written between
    // them; the foot's shadow, for one, is split before VertSize.
    for (const std::string& part : c.Writes) EXPECT_NE(written.find(part), std::string::npos) << part << "\n" << written;
    Read(root(second), written);
    c.Check(second);
    // Compared with the first written text and not with c.Text, as older names go out under new
    // ones. From the first writing on, reading and writing must change nothing more.
    EXPECT_EQ(Text(root(second)), written);
  }
}
