/*
 * Checks how measured kernels, each a count of pixels and of the bright ones among them, become
 * rounded percentages, classes, report lines, chart bars and message texts. The helpers at the top
 * build kernels of a known whole percentage and collect a report into a fresh list, so the tests
 * can look lines up by index. Limits are passed as text, so their conversion errors are tested
 * too.
 */
#include <gtest/gtest.h>

#include "app/measure/KernelReport.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace {

// A kernel of p percent: 100 counted pixels, 100 - p of them bright.
TSquare Percent(int p) { return TSquare{100, Cardinal(100 - p)}; }

// Puts the process-wide decimal separator in place of the dot, so the expected numbers match the
// report whatever the format settings are.
AnsiString Decimal(const char* text) {
  AnsiString s = text;
  for (char& c : s)
    if (c == '.') c = FormatSettings().DecimalSeparator;
  return s;
}

std::vector<AnsiString> Report(const std::vector<TSquare>& squares, const TReportSettings& settings = {}) {
  std::vector<AnsiString> lines;
  WriteReport(squares, settings, lines);
  return lines;
}

}  // namespace

TEST(KernelReport, PercentRoundsHalvesToEven) {
  // The exact halves show the rule: 8 with 7 bright is 12.5 and gives 12, 8 with 5 bright is 37.5
  // and gives 38, and 200 with 199 bright is 0.5 and gives 0.
  const struct {
    Cardinal Total, Bright;
    int Percent;
  } cases[] = {{8, 7, 12}, {8, 5, 38}, {40, 39, 2}, {3, 1, 67}, {3, 3, 0}, {5, 0, 100}, {200, 199, 0}};
  for (auto& c : cases) EXPECT_EQ(KernelPercent({c.Total, c.Bright}), c.Percent) << c.Total << "/" << c.Bright;
  EXPECT_DOUBLE_EQ(KernelFraction({3, 1}), 2.0 / 3);
}

TEST(KernelReport, ClassesAtTheLimits) {
  // Both limits are inclusive: a percentage equal to the first is floury, one equal to the second
  // is vitreous, and only what lies strictly between is partly vitreous.
  EXPECT_EQ(ClassifyKernel(30, 30, 70), TKernelClass::Floury);
  EXPECT_EQ(ClassifyKernel(31, 30, 70), TKernelClass::PartlyVitreous);
  EXPECT_EQ(ClassifyKernel(69, 30, 70), TKernelClass::PartlyVitreous);
  EXPECT_EQ(ClassifyKernel(70, 30, 70), TKernelClass::Vitreous);
  EXPECT_EQ(ClassifyKernel(50, 60, 40), TKernelClass::Floury);  // limits crossed: floury wins
  // Above 60 the second limit of 40 is already passed, so crossed limits leave no partly vitreous
  // class.
  EXPECT_EQ(ClassifyKernel(61, 60, 40), TKernelClass::Vitreous);
}

TEST(KernelReport, ReportOfFiveKernels) {
  TReportSettings settings;
  // Given with its directory; the report is expected to hold the bare name in code page 1251.
  settings.ImageFileName = "/data/scans/поднос 7.tif";
  settings.BackSize = "1";
  settings.ObolSize = "2";
  settings.MetaSize = "3";
  const std::vector<AnsiString> expected = {
      "Изображение\tподнос 7.tif"_cp1251,
      "Всего зерновок\t5"_cp1251,
      "Вирельность,%\t"_cp1251 + Decimal("46.8"),
      "Общая вирельность по ГОСТ 10987-76,%\t40"_cp1251,
      "Количество мучнистых зерновок\t1"_cp1251,
      "Количество частично вирельных зерновок\t3"_cp1251,
      "Количество вирельных зерновок\t1"_cp1251,
      "",
      "Схема классификации\t30-70"_cp1251,
      "Фильтрация фона\tДа"_cp1251,
      "Засорённость\t1"_cp1251,
      "Размер оболочек\t2"_cp1251,
      "Удаление метадинии\tДа"_cp1251,
      "Уровень метадинии\t3"_cp1251,
  };
  // The mean is 234 / 5 = 46.8. With limits 30 and 70 one kernel is floury, three are partly
  // vitreous and one is vitreous, and the partly vitreous count is halved: (3 div 2 + 1) / 5 =
  // 40%.
  const std::vector<TSquare> kernels = {Percent(10), Percent(35), Percent(50), Percent(69), Percent(70)};
  EXPECT_EQ(Report(kernels, settings), expected);

  // Other limits rewrite the counts; both options off drop their size lines.
  settings.MuchText = "20";
  settings.StekText = "60";
  settings.BackgroundFiltering = false;
  settings.MetaCorrection = false;
  const auto lines = Report(kernels, settings);
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[3], "Общая вирельность по ГОСТ 10987-76,%\t60"_cp1251);  // (2 div 2 + 2) / 5
  EXPECT_EQ(lines[4], "Количество мучнистых зерновок\t1"_cp1251);
  EXPECT_EQ(lines[5], "Количество частично вирельных зерновок\t2"_cp1251);
  EXPECT_EQ(lines[6], "Количество вирельных зерновок\t2"_cp1251);
  EXPECT_EQ(lines[9], "Фильтрация фона\tНет"_cp1251);
  // This size line depends on neither option; it moves up from index 11 because the filter's size
  // line is gone.
  EXPECT_EQ(lines[10], "Размер оболочек\t2"_cp1251);
  EXPECT_EQ(lines[11], "Удаление метадинии\tНет"_cp1251);
}

TEST(KernelReport, MeansRoundToTwoDecimals) {
  // The mean uses the exact fraction; averaging the rounded percentage would give 67.
  const auto lines = Report({TSquare{3, 1}});  // 2 of 3 red: 66.666...
  EXPECT_EQ(lines[2], "Вирельность,%\t"_cp1251 + Decimal("66.67"));
  EXPECT_EQ(lines[3], "Общая вирельность по ГОСТ 10987-76,%\t0"_cp1251);  // one partly: 1 div 2 = 0
}

TEST(KernelReport, NoKernelReportsZeroMeans) {
  TReportSettings settings;
  settings.MuchText = "abc";  // never read without kernels
  const auto lines = Report({}, settings);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[1], "Всего зерновок\t0"_cp1251);
  EXPECT_EQ(lines[2], "Вирельность,%\t0"_cp1251);
  EXPECT_EQ(lines[3], "Общая вирельность по ГОСТ 10987-76,%\t0"_cp1251);
  // The scheme line copies the limits as typed, so text that is no number passes here.
  EXPECT_EQ(lines[8], "Схема классификации\tabc-70"_cp1251);
}

TEST(KernelReport, BadLimitStopsAfterTheFirstLines) {
  TReportSettings settings;
  // The last character is the letter O, not a zero, so the conversion fails.
  settings.MuchText = "3O";
  std::vector<AnsiString> lines;
  EXPECT_THROW(WriteReport({Percent(10)}, settings, lines), EConvertError);
  EXPECT_EQ(lines.size(), 2u);
  // Stek is read only for kernels above Much.
  settings.MuchText = "30";
  settings.StekText = "x";
  lines.clear();
  EXPECT_NO_THROW(WriteReport({Percent(10)}, settings, lines));
  // 40 is above 30, so now the second limit has to be converted and throws.
  EXPECT_THROW(WriteReport({Percent(40)}, settings, lines), EConvertError);
}

TEST(KernelReport, DistributionBars) {
  EXPECT_EQ(DistributionBar(0), 0);
  EXPECT_EQ(DistributionBar(9), 0);
  EXPECT_EQ(DistributionBar(10), 1);
  EXPECT_EQ(DistributionBar(90), 9);
  // 100 div 10 would be 10, past the last of the ten bars, so 100 joins bar 9.
  EXPECT_EQ(DistributionBar(100), 9);
  const std::vector<TSquare> kernels = {Percent(0), Percent(9), Percent(10), Percent(30), Percent(35),
                                        Percent(99), Percent(100), TSquare{8, 5}};  // 37.5 -> 38
  const TChartData chart = DistributionChartData(kernels);
  ASSERT_EQ(chart.Points.size(), 10u);
  const double counts[10] = {2, 1, 0, 3, 0, 0, 0, 0, 0, 2};
  double sum = 0;
  for (int m = 0; m < 10; ++m) {
    EXPECT_EQ(chart.Points[m].X, m);
    EXPECT_EQ(chart.Points[m].Y, counts[m]) << m;
    EXPECT_EQ(chart.Points[m].Color, clSeriesColor);
    sum += chart.Points[m].Y;
  }
  // No kernel is lost or counted twice, the one at 100% included.
  EXPECT_EQ(sum, kernels.size());
  EXPECT_EQ(chart.Points[0].Label, "0-10%");
  EXPECT_EQ(chart.Points[3].Label, "30-40%");
  EXPECT_EQ(chart.Points[9].Label, "90-100%");
}

TEST(KernelReport, OutlineMessage) {
  const TSquare k{3, 1};
  EXPECT_EQ(KernelOutlineName(KernelPercent(k)), "67%");
  EXPECT_EQ(KernelMessageText("67%", 67, "30", "70"),
            "Вирельность: 67%\n\rГруппа: частично вирельное\n\rСхема классификации: 30-70"_cp1251);
  EXPECT_EQ(KernelMessageText("30%", 30, "30", "70"),
            "Вирельность: 30%\n\rГруппа: мучнистое\n\rСхема классификации: 30-70"_cp1251);
  EXPECT_EQ(KernelMessageText("70%", 70, "30", "70"),
            "Вирельность: 70%\n\rГруппа: вирельное\n\rСхема классификации: 30-70"_cp1251);
  EXPECT_EQ(KernelMessageCaption(0), "Объект 1"_cp1251);
  EXPECT_THROW(KernelMessageText("70%", 70, "", "70"), EConvertError);
}
