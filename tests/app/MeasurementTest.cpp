#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "app/measure/Measurement.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

// The whole measurement on a small tray drawn by the test: five kernels with a translucent part of
// designed share, a kernel cut by the border and a speck, on a flat dark background. The figures
// are computed from the design, not from the routines.
namespace {

constexpr int kWidth = 660, kHeight = 420, kRadius = 55;
constexpr Byte kBack = 20;                         // background, every channel
constexpr Byte kBlueRed = 200;                     // kernels, both parts
constexpr Byte kGreenTranslucent = 120, kGreenMealy = 220;

// A disc of radius kRadius; the columns left of Cx + Cut are translucent.
struct TDisc {
  int Cx, Cy, Cut;
  bool Holds(int x, int y) const {
    const int dx = x - Cx, dy = y - Cy;
    return dx * dx + dy * dy <= kRadius * kRadius;
  }
  bool Translucent(int x, int y) const { return Holds(x, y) && x - Cx < Cut; }
  int Pixels(bool TranslucentOnly) const {
    int n = 0;
    for (int y = Cy - kRadius; y <= Cy + kRadius; ++y)
      for (int x = Cx - kRadius; x <= Cx + kRadius; ++x)
        if (x >= 0 && x < kWidth && (TranslucentOnly ? Translucent(x, y) : Holds(x, y))) ++n;
    return n;
  }
  // The share of translucent pixels in percent.
  double Share() const { return 100.0 * Pixels(true) / Pixels(false); }
};

// The cut that makes a disc's translucent share closest to Percent.
int CutFor(double Percent) {
  int best = -kRadius - 1;
  for (int cut = -kRadius - 1; cut <= kRadius + 1; ++cut)
    if (std::abs(TDisc{kRadius, kRadius, cut}.Share() - Percent) <
        std::abs(TDisc{kRadius, kRadius, best}.Share() - Percent))
      best = cut;
  return best;
}

// The kernels in scan order (by their top row, then from the left), shares away from the classes'
// limits and the bars' edges: 0 and 15 floury, 45 partly vitreous, 85 and 100 vitreous.
std::vector<TDisc> Kernels() {
  return {{110, 110, CutFor(0)}, {330, 110, CutFor(15)}, {550, 110, CutFor(45)},
          {110, 310, CutFor(85)}, {330, 310, CutFor(100)}};
}
const TDisc kBorderDisc{kWidth - 5, 310, 0};  // cut by the right edge
constexpr int kSpeckX = 480, kSpeckY = 300, kSpeck = 4;

std::unique_ptr<TIEBitmap> MakeTray() {
  auto bmp = std::make_unique<TIEBitmap>(kWidth, kHeight, ie24RGB);
  std::vector<TDisc> discs = Kernels();
  discs.push_back(kBorderDisc);
  for (int y = 0; y < kHeight; ++y) {
    Byte* p = bmp->GetScanline(y);
    for (int x = 0; x < kWidth; ++x, p += 3) {
      p[0] = p[1] = p[2] = kBack;
      for (const TDisc& d : discs)
        if (d.Holds(x, y)) {
          p[0] = p[2] = kBlueRed;
          p[1] = d.Translucent(x, y) ? kGreenTranslucent : kGreenMealy;
        }
      if (x >= kSpeckX && x < kSpeckX + kSpeck && y >= kSpeckY && y < kSpeckY + kSpeck) p[0] = p[1] = p[2] = 230;
    }
  }
  return bmp;
}

// Records what the measurement asks of the window, in order.
class TRecordingHost : public TMeasureHost {
 public:
  explicit TRecordingHost(int AbortAtCall = 0) : FAbortAtCall(AbortAtCall) {}
  void Progress(int Percent) override { LastProgress = Percent; }
  void ProcessMessages() override {
    if (++Calls == FAbortAtCall) Abort = true;
  }
  bool AbortFlag() const override { return Abort; }

  void SetStatus(const AnsiString& Text) override { Log.push_back("status " + AnsiToUtf8(Text)); }
  void ClearResults() override { Log.push_back("clear results"); }
  void ShowResultPage() override { Log.push_back("result page"); }
  void Minimum(TIEBitmap&, Integer Size) override {
    Log.push_back("minimum " + std::to_string(Size));
    if (MinimumFails) throw EOutOfMemory("Out of memory");
  }
  void ShowLevelChart(const TChartData& Chart) override {
    Log.push_back("level chart");
    LevelChart = Chart;
  }
  void ReadReportSettings(TReportSettings& Settings) override {
    Log.push_back("report settings");
    if (!MuchText.empty()) Settings.MuchText = MuchText;
  }
  void ShowReport(const std::vector<AnsiString>& Lines) override {
    Log.push_back("report");
    Report = Lines;
  }
  void ShowDistribution(const TChartData& Chart) override {
    Log.push_back("distribution");
    Distribution = Chart;
  }
  void AddKernelOutlines(const TKernels& Kernels) override {
    Log.push_back("outlines " + std::to_string(Kernels.Count()));
  }

  std::vector<std::string> Log;
  TChartData LevelChart, Distribution;
  std::vector<AnsiString> Report;
  AnsiString MuchText;  // typed into the window during the measurement
  bool MinimumFails = false;
  int LastProgress = -1, Calls = 0;
  bool Abort = false;

 private:
  int FAbortAtCall;
};

// The plain result view, its calls written into the host's log.
class TRecordingView : public TBitmapResultView {
 public:
  explicit TRecordingView(std::vector<std::string>& Log) : FLog(Log) {}
  void Clear() override {
    FLog.push_back("view clear");
    TBitmapResultView::Clear();
  }
  void Assign(TIEBitmap& Source) override {
    FLog.push_back("view assign");
    TBitmapResultView::Assign(Source);
  }
  void EndSelect() override { FLog.push_back("end select"); }
  void Deselect() override {
    FLog.push_back("deselect");
    TBitmapResultView::Deselect();
  }
  void SaveSelectionToStream(TStream& Stream) override {
    FLog.push_back("save selection");
    TBitmapResultView::SaveSelectionToStream(Stream);
  }
  void LoadSelectionFromStream(TStream& Stream) override {
    FLog.push_back("load selection");
    TBitmapResultView::LoadSelectionFromStream(Stream);
  }
  void LockUpdate() override {
    FLog.push_back("lock");
    ++Locks;
  }
  void UnlockUpdate() override {
    FLog.push_back("unlock");
    Locks = std::max(0, Locks - 1);
  }
  void Update() override { FLog.push_back("update"); }
  int Locks = 0;

 private:
  std::vector<std::string>& FLog;
};

class TRecordingUndo : public TSnapshotUndo {
 public:
  TRecordingUndo(TResultView& View, std::vector<std::string>& Log) : TSnapshotUndo(View), FLog(Log) {}
  void SaveUndo(const AnsiString& Caption) override {
    FLog.push_back("save undo \"" + std::string(Caption.c_str()) + "\"");
    TSnapshotUndo::SaveUndo(Caption);
  }
  void Undo() override {
    FLog.push_back("undo");
    TSnapshotUndo::Undo();
  }

 private:
  std::vector<std::string>& FLog;
};

struct TRun {
  TRecordingHost Host;
  TRecordingView View{Host.Log};
  TRecordingUndo Undo{View, Host.Log};
  TMeasurement Results;
  explicit TRun(int AbortAtCall = 0) : Host(AbortAtCall) {}
  void Measure(const TMeasureSettings& Settings) {
    auto tray = MakeTray();
    RunMeasurement(*tray, Settings, View, Undo, Host, Results);
  }
};

TMeasureSettings Settings600() {
  TMeasureSettings s;
  s.DpiX = 600;
  s.Report.ImageFileName = "/scans/поднос.png";
  s.Report.BackSize = "Средняя"_cp1251;
  s.Report.ObolSize = "Средний"_cp1251;
  s.Report.MetaSize = "Средний"_cp1251;
  return s;
}

// The least distance from (x, y) to a disc's rim, negative outside.
double Inside(const TDisc& d, int x, int y) { return kRadius - std::hypot(x - d.Cx, y - d.Cy); }

}  // namespace

// Five kernels found in scan order, each with its designed share and class; the report, the two
// charts and the painted result as the design gives them.
TEST(Measurement, TrayOfFiveKernels) {
  TRun run;
  run.Measure(Settings600());
  const TMeasurement& r = run.Results;
  const std::vector<TDisc> discs = Kernels();

  // Thresholds: the valley is the first empty brightness above the background; the other masks lie
  // between the background and the kernels' darker part; the recognition level is the first green
  // above the translucent part's.
  EXPECT_EQ(r.ValleyLevel, kBack + 1);
  const int darker = (2 * kBlueRed + kGreenTranslucent) / 3;
  EXPECT_GT(r.BackgroundLevel, kBack);
  EXPECT_LT(r.BackgroundLevel, darker);
  EXPECT_GT(r.SideSurfacesLevel, 0);
  EXPECT_GT(r.ShellsLevel, 0);
  EXPECT_EQ(r.RecognitionLevel, kGreenTranslucent + 1);

  // Kernels: the counted pixels leave out the contour and what the masks' smoothing takes off the
  // rim, at most three rings of the disc, which moves a chord's share by less than two points.
  ASSERT_EQ(r.Kernels.Count(), discs.size());
  const double ring = 2 * M_PI * kRadius;
  std::vector<int> percents;
  double sum = 0;
  for (std::size_t i = 0; i < discs.size(); ++i) {
    const TDisc& d = discs[i];
    const TSquare& s = r.Kernels.Squares[i];
    EXPECT_LE(s.Total, Cardinal(d.Pixels(false))) << i;
    EXPECT_GE(s.Total, Cardinal(d.Pixels(false) - 3 * ring)) << i;
    const int percent = KernelPercent(s);
    EXPECT_NEAR(percent, d.Share(), 2) << i;
    percents.push_back(percent);
    sum += KernelFraction(s);
    for (const TTracePoint& p : r.Kernels.Traces[i]->Points)
      EXPECT_NEAR(Inside(d, p.X, p.Y), 0, 2) << i << ": " << p.X << "," << p.Y;
  }
  EXPECT_EQ(percents.front(), 0);
  EXPECT_EQ(percents.back(), 100);

  // The report: two floury, one partly vitreous, two vitreous; general vitreousness (1 div 2 + 2)
  // / 5 = 40; the mean within the shares' tolerance.
  ASSERT_EQ(r.Report.size(), 14u);
  EXPECT_EQ(r.Report[0], "Изображение\tподнос.png"_cp1251);
  EXPECT_EQ(r.Report[1], "Всего зерновок\t5"_cp1251);
  double design = 0;
  for (const TDisc& d : discs) design += d.Share();
  const AnsiString mean = "Вирельность,%\t"_cp1251;
  ASSERT_EQ(r.Report[2].substr(0, mean.size()), mean);
  std::string value(r.Report[2].substr(mean.size()).c_str());
  std::replace(value.begin(), value.end(), FormatSettings().DecimalSeparator, '.');
  EXPECT_NEAR(std::stod(value), design / 5, 2);
  EXPECT_NEAR(std::stod(value), sum / 5 * 100, 0.005);
  const std::vector<AnsiString> rest = {
      "Общая вирельность по ГОСТ 10987-76,%\t40"_cp1251,
      "Количество мучнистых зерновок\t2"_cp1251,
      "Количество частично вирельных зерновок\t1"_cp1251,
      "Количество вирельных зерновок\t2"_cp1251,
      "",
      "Схема классификации\t30-70"_cp1251,
      "Фильтрация фона\tДа"_cp1251,
      "Засорённость\tСредняя"_cp1251,
      "Размер оболочек\tСредний"_cp1251,
      "Удаление метадинии\tДа"_cp1251,
      "Уровень метадинии\tСредний"_cp1251,
  };
  EXPECT_EQ(std::vector<AnsiString>(r.Report.begin() + 3, r.Report.end()), rest);
  EXPECT_EQ(run.Host.Report, r.Report);

  // Distribution: bars 0, 1, 4, 8 and 9 hold one kernel each.
  ASSERT_EQ(r.Distribution.Points.size(), 10u);
  for (int m = 0; m < 10; ++m) {
    const TChartPoint& p = r.Distribution.Points[m];
    EXPECT_EQ(p.X, m);
    EXPECT_EQ(p.Y, (m == 0 || m == 1 || m == 4 || m == 8 || m == 9) ? 1 : 0) << m;
    EXPECT_EQ(p.Label, AnsiString((std::to_string(10 * m) + "-" + std::to_string(10 * m + 10) + "%").c_str()));
  }
  EXPECT_EQ(run.Host.Distribution.Points.size(), 10u);

  // The level chart: the green of the kernels inside the shells mask, the translucent level red,
  // the mealy level yellow, nothing else; the kernel cut by the border counts as well.
  ASSERT_EQ(r.LevelChart.Points.size(), 256u);
  EXPECT_EQ(r.LevelChart.Title, "Уровень распознавания: 121"_cp1251);
  int translucent = kBorderDisc.Pixels(true), all = kBorderDisc.Pixels(false);
  for (const TDisc& d : discs) {
    translucent += d.Pixels(true);
    all += d.Pixels(false);
  }
  for (int i = 0; i < 256; ++i) {
    const TChartPoint& p = r.LevelChart.Points[i];
    EXPECT_EQ(p.Color, i < 121 ? clChartRed : clChartYellow) << i;
    if (i != kGreenTranslucent && i != kGreenMealy) {
      EXPECT_EQ(p.Y, 0) << i;
    }
  }
  const double rim = 7 * ring;  // six discs' rims at most
  EXPECT_NEAR(r.LevelChart.Points[kGreenTranslucent].Y, translucent, rim);
  EXPECT_NEAR(r.LevelChart.Points[kGreenMealy].Y, all - translucent, rim);
  EXPECT_EQ(run.Host.LevelChart.Points.size(), 256u);

  // The result image: translucent parts red, the rest of the kernels yellow, black away from them.
  // Only the rims may differ (blue where the background masks reached beyond the shells mask), and
  // the chords where the metadinia median of 5 rounds the corners with the rim.
  TIEBitmap& img = run.View.Image();
  std::vector<TDisc> all6 = discs;
  all6.push_back(kBorderDisc);
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y) {
    const Byte* p = img.GetScanline(y);
    for (int x = 0; x < kWidth; ++x, p += 3) {
      const TDisc* d = nullptr;
      double depth = -1e9;
      for (const TDisc& k : all6)
        if (Inside(k, x, y) > depth) {
          depth = Inside(k, x, y);
          d = &k;
        }
      if (std::abs(depth) <= 3 || (depth > 0 && std::abs(x - d->Cx - d->Cut) <= 3)) continue;
      Byte want[3] = {0, 0, 0};
      if (depth > 0) {
        want[2] = 255;
        want[1] = d->Translucent(x, y) ? 0 : 255;
      }
      if (std::memcmp(p, want, 3) != 0 && ++wrong <= 5) ADD_FAILURE() << "pixel " << x << "," << y;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(run.View.SelectionMask().IsEmpty());
}

// The steps in their order with what they ask of the window, the view and the undo snapshots, for
// the dialog's defaults and with both options off; the resolution picks the minimum filter's size.
TEST(Measurement, StepsInOrder) {
  const std::vector<std::string> copy = {
      "status Копирование исходного изображения в результирующее...",
      "view clear", "clear results", "view assign", "result page", "deselect",
      "status Сохранение данных для отмены преобразования...", "save undo \"start\""};
  const std::vector<std::string> background = {
      "status Фильтрация фона...", "lock", "end select", "save selection", "deselect", "end select",
      "save selection", "undo", "unlock", "update", "deselect"};
  const std::vector<std::string> sides = {
      "status Удаление боковых поверхностей...", "lock", "end select", "undo", "unlock", "update", "deselect",
      "status Сохранение данных для отмены преобразования...", "save undo \"\""};
  auto shells = [](int minimum) {
    return std::vector<std::string>{"status Удаление оболочек и бороздки...", "lock",
                                    "minimum " + std::to_string(minimum), "end select", "undo", "unlock",
                                    "level chart"};
  };
  const std::vector<std::string> meta = {"status Удаление областей метадинии...", "lock"};
  const std::vector<std::string> rest = {
      "status Сeгментация...", "update", "unlock", "deselect", "load selection", "update",
      "status Распознавание и измерение объектов...", "report settings", "report",
      "deselect", "load selection", "update", "update", "distribution", "outlines 5", "deselect"};
  auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  const struct {
    int Dpi;
    bool Options;
    std::vector<std::string> Log;
  } cases[] = {
      {600, true, join({copy, background, sides, shells(3), meta, rest})},
      {650, false, join({copy, background, sides, shells(3), rest})},
      {651, true, join({copy, background, sides, shells(5), meta, rest})},
  };
  for (const auto& c : cases) {
    TRun run;
    TMeasureSettings s = Settings600();
    s.DpiX = c.Dpi;
    s.BackgroundFiltering = s.MetaCorrection = c.Options;
    run.Measure(s);
    EXPECT_EQ(run.Host.Log, c.Log) << c.Dpi;
    EXPECT_EQ(run.View.Locks, 0) << c.Dpi;
    ASSERT_EQ(run.Undo.Count(), 2u);
    EXPECT_EQ(run.Undo.Caption(0), "start");
    EXPECT_EQ(run.Undo.Caption(1), "");
    EXPECT_EQ(run.Results.Kernels.Count(), 5u) << c.Dpi;
    EXPECT_EQ(run.Results.Report[9], c.Options ? "Фильтрация фона\tДа"_cp1251 : "Фильтрация фона\tНет"_cp1251);
    EXPECT_EQ(run.Results.Report.size(), c.Options ? 14u : 12u);
  }
}

// A limit typed wrong into the window while measuring: the report stops after its first lines,
// which the window still shows; the kernels stay; the distribution and outlines never come; the
// view ends unlocked and without a selection.
TEST(Measurement, LimitThatIsNoNumberStopsAtTheReport) {
  TRun run;
  run.Host.MuchText = "3O";
  EXPECT_THROW(run.Measure(Settings600()), EConvertError);
  EXPECT_EQ(run.Results.Kernels.Count(), 5u);
  EXPECT_EQ(run.Results.Report.size(), 2u);
  EXPECT_EQ(run.Host.Report, run.Results.Report);
  EXPECT_TRUE(run.Host.Distribution.Points.empty());
  EXPECT_EQ(std::count(run.Host.Log.begin(), run.Host.Log.end(), "outlines 5"), 0);
  EXPECT_EQ(run.Host.Log.back(), "deselect");
  EXPECT_EQ(run.View.Locks, 0);
  EXPECT_TRUE(run.View.SelectionMask().IsEmpty());
}

// A failure while painting is held (the shells step's minimum filter runs out of memory): the view
// is unlocked and deselected on the way out, and nothing after the failure runs.
TEST(Measurement, FailureInALockedStepReleasesTheView) {
  TRun run;
  run.Host.MinimumFails = true;
  EXPECT_THROW(run.Measure(Settings600()), EOutOfMemory);
  EXPECT_EQ(run.View.Locks, 0);
  EXPECT_TRUE(run.View.SelectionMask().IsEmpty());
  const std::vector<std::string> end = {"minimum 3", "unlock", "deselect"};
  ASSERT_GE(run.Host.Log.size(), end.size());
  EXPECT_EQ(std::vector<std::string>(run.Host.Log.end() - 3, run.Host.Log.end()), end);
  EXPECT_EQ(run.Results.Kernels.Count(), 0u);
}

// Esc during the background median: the routines that test the flag stop at once from then on, the
// thresholds of the histogram passes come out 0, and every step still runs to the end.
TEST(Measurement, EscDuringTheBackgroundMedian) {
  TRun run(5);
  run.Measure(Settings600());
  EXPECT_TRUE(run.Host.Abort);
  EXPECT_EQ(run.Results.ValleyLevel, 0);
  EXPECT_EQ(run.Results.BackgroundLevel, 0);
  EXPECT_EQ(run.Results.SideSurfacesLevel, 0);
  EXPECT_EQ(run.Results.ShellsLevel, 0);
  EXPECT_EQ(run.Host.Log.back(), "deselect");
  EXPECT_EQ(run.Host.Log[run.Host.Log.size() - 2].substr(0, 8), "outlines");
  EXPECT_EQ(run.Results.Distribution.Points.size(), 10u);
}
