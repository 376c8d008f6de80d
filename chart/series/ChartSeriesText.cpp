// Texts of a series' points: legend items and percentages.
#include <cmath>

#include "chart/axes/ChartAxis.h"
#include "chart/series/ChartSeries.h"
#include "chart/base/PlotConst.h"
#include "chart/series/SeriesMarks.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Format.h"

namespace {

// Date-time lists ignore ValueFormat. A value above 1 shows as a date and any other as a time of
// day, so 0.5 gives noon and 1.5 gives just its date.
AnsiString FormatValue(TChartValueList* List, double Value, const AnsiString& ValueFormat) {
  if (List->GetDateTime())
    return FormatDateTime(Value > 1 ? FormatSettings().ShortDateFormat : FormatSettings().ShortTimeFormat, Value);
  return FormatFloat(ValueFormat, Value);
}

}  // namespace

AnsiString TChartSeries::PercentString(int ValueIndex, bool WithTotal) {
  const double Total = FMandatory->AbsTotal();
  // Magnitudes on both sides let negative points share the whole: with values -30 and 70 the first
  // gives 30 * 100 / 100 = 30. A zero total gives 100 instead of dividing by zero.
  const double P = Total != 0 ? std::fabs(MandatoryValue(ValueIndex)) * 100 / Total : 100;
  const AnsiString Percent = FormatFloat(FPercentFormat, P);
  if (!WithTotal) return Percent;
  const int Msg = FMarks->GetMultiLine() ? PlotMsg::PercentOfTotalMultiLine : PlotMsg::PercentOfTotal;
  return Format(PlotMessage(Msg), {Percent, FormatFloat(FValueFormat, Total)});
}

AnsiString TChartSeries::LegendText(int LegendIndex, TLegendTextStyle Style) {
  // From here on everything is looked up by point index, which need not equal the row in the
  // legend.
  const int ValueIndex = LegendIndexToPoint(LegendIndex);
  const AnsiString Label = this->Label(ValueIndex);
  const AnsiString Sep(1, LegendColumnSeparator);
  const double Value = MandatoryValue(ValueIndex);
  auto ValueText = [&] { return FormatValue(FMandatory, Value, FValueFormat); };
  auto PercentText = [&] {
    // The value keeps its sign here (the marks' percentage takes the magnitude).
    const double Total = FMandatory->AbsTotal();
    // With values -30 and 70 the first gives -30 here, where PercentString gives 30.
    return FormatFloat(FPercentFormat, Total != 0 ? Value * 100 / Total : 100);
  };
  auto XText = [&] {
    const double X = FXValues->Value(ValueIndex);
    // A horizontal axis words X its own way; without one X is formatted as a plain number, even
    // with the values' format.
    return FHorizAxisObject ? FHorizAxisObject->ValueText(X) : FormatFloat(FValueFormat, X);
  };
  // An empty label takes its separator with it, so the text never begins or ends with a stray
  // column break.
  auto LabelFirst = [&](const AnsiString& Text) { return Label.empty() ? Text : Label + Sep + Text; };
  auto LabelLast = [&](const AnsiString& Text) { return Label.empty() ? Text : Text + Sep + Label; };
  switch (Style) {
    case ltsPlain: return Label;
    case ltsLeftValue: return LabelLast(ValueText());
    case ltsRightValue: return LabelFirst(ValueText());
    case ltsLeftPercent: return LabelLast(PercentText());
    case ltsRightPercent: return LabelFirst(PercentText());
    case ltsXValue: return XText();
    case ltsValue: return ValueText();
    case ltsPercent: return PercentText();
    case ltsXAndValue: return XText() + Sep + ValueText();
    case ltsXAndPercent: return XText() + Sep + PercentText();
  }
  // Reached just for a style outside the cases above.
  return Label;
}
