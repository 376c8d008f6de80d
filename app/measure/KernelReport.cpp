/*
 * Turns pixel counts into percentages, and those into the text report, the chart and the outline
 * messages. The unrounded fraction feeds the mean, while the rounded percentage decides classes
 * and chart bars. Limits stay text until a comparison needs them, so a bad one raises in the
 * middle of a report or message. No state is kept between calls.
 */
#include "app/measure/KernelReport.h"

#include <algorithm>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/FloatToText.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Numbers.h"

// Needs a Total other than 0. With Total 200 and Bright 50 the result is 0.75.
double KernelFraction(const TSquare& Square) {
  return static_cast<double>(Square.Total - Square.Bright) / Square.Total;
}

// A half goes to the even neighbour: 1 dark pixel of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and
// gives 38.
Integer KernelPercent(const TSquare& Square) { return static_cast<Integer>(Round(KernelFraction(Square) * 100)); }

Integer LimitValue(const AnsiString& Text) {
  Integer value;
  if (!TryStrToInt(Text, value))
    throw EConvertError("Граница классификации \""_cp1251 + Text + "\" должна быть целым числом."_cp1251);
  return value;
}

// With 30 and 70, 30 is floury, 31 to 69 partly vitreous and 70 vitreous. WriteReport and
// KernelMessageText make the same comparisons on the typed limits, so a change of the borders
// belongs there too.
TKernelClass ClassifyKernel(Integer Percent, Integer Much, Integer Stek) {
  if (Percent <= Much) return TKernelClass::Floury;
  return Percent < Stek ? TKernelClass::PartlyVitreous : TKernelClass::Vitreous;
}

void WriteReport(const std::vector<TSquare>& Squares, const TReportSettings& Settings,
                 std::vector<AnsiString>& Lines) {
  // Only the label is converted here; the value must already be in CP1251, which is why the file
  // name is converted by its caller.
  auto line = [&](const char* label, const AnsiString& value) {
    Lines.push_back(Cp1251(label) + "\t" + value);
  };
  const Integer n = static_cast<Integer>(Squares.size());
  line("Изображение", Utf8ToAnsi(ExtractFileName(Settings.ImageFileName)));
  line("Всего зерновок", IntToStr(n));
  double sum = 0;
  Integer floury = 0, partly = 0, vitreous = 0;
  for (const TSquare& s : Squares) {
    // The exact fraction is summed, so the rounding of single kernels does not add up in the mean.
    sum += KernelFraction(s);
    const Integer p = KernelPercent(s);
    // Stek is read only when the kernel is not floury.
    if (p <= LimitValue(Settings.MuchText))
      ++floury;
    else if (p < LimitValue(Settings.StekText))
      ++partly;
    else
      ++vitreous;
  }
  // No kernel: no means to take, both show 0.
  const double mean = n == 0 ? 0 : RoundTo(sum / n * 100, -2);
  // The halving is an integer division: 5 partly vitreous and 4 vitreous kernels of 10 count as 2
  // + 4 and give 60.
  const double general = n == 0 ? 0 : RoundTo(static_cast<double>(partly / 2 + vitreous) / n * 100, -2);
  line("Вирельность,%", FloatToStr(mean));
  line("Общая вирельность по ГОСТ 10987-76,%", FloatToStr(general));
  line("Количество мучнистых зерновок", IntToStr(floury));
  line("Количество частично вирельных зерновок", IntToStr(partly));
  line("Количество вирельных зерновок", IntToStr(vitreous));
  Lines.push_back(AnsiString());
  line("Схема классификации", Settings.MuchText + "-" + Settings.StekText);
  line("Фильтрация фона", Cp1251(Settings.BackgroundFiltering ? "Да" : "Нет"));
  if (Settings.BackgroundFiltering) line("Засорённость", Settings.BackSize);
  line("Размер оболочек", Settings.ObolSize);
  line("Удаление метадинии", Cp1251(Settings.MetaCorrection ? "Да" : "Нет"));
  if (Settings.MetaCorrection) line("Уровень метадинии", Settings.MetaSize);
}

Integer DistributionBar(Integer Percent) { return std::min(Percent / 10, 9); }

TChartData DistributionChartData(const std::vector<TSquare>& Squares) {
  // One counter for each whole percent from 0 to 100. The index is not checked, so it relies on
  // Bright lying between 0 and Total.
  Integer bins[101] = {};
  for (const TSquare& s : Squares) ++bins[KernelPercent(s)];
  Integer bars[10] = {};
  for (Integer p = 0; p <= 100; ++p) bars[DistributionBar(p)] += bins[p];
  TChartData data;
  for (Integer m = 0; m < 10; ++m)
    data.Points.push_back({double(m), double(bars[m]), IntToStr(10 * m) + "-" + IntToStr(10 * m + 10) + "%",
                           clSeriesColor});
  return data;
}

AnsiString KernelOutlineName(Integer Percent) { return IntToStr(Percent) + "%"; }

// Tag is compared as the percentage, while Name is only shown. For a floury kernel StekText is
// never converted, so a bad upper limit does not raise then.
AnsiString KernelMessageText(const AnsiString& Name, Integer Tag, const AnsiString& MuchText,
                             const AnsiString& StekText) {
  AnsiString text = "Вирельность: "_cp1251 + Name + "\n\r";
  if (Tag <= LimitValue(MuchText))
    text += "Группа: мучнистое"_cp1251;
  else if (Tag >= LimitValue(StekText))
    text += "Группа: вирельное"_cp1251;
  else
    text += "Группа: частично вирельное"_cp1251;
  text += "\n\r";
  return text + "Схема классификации: "_cp1251 + MuchText + "-" + StekText;
}

// Handles count from 0 and the caption from 1, so handle 0 is shown as number 1.
AnsiString KernelMessageCaption(Integer Handle) { return "Объект "_cp1251 + IntToStr(Handle + 1); }
