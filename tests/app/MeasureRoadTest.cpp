// The whole road as an operator takes it: the tray opened through the open dialog, measured with
// the parameters dialog's defaults (Enter), and the report, the charts, the outlines and the
// result image checked against the figures of the tray's design.
#include <cstdlib>

#include "KernelTrayFile.h"
#include "MainWindowFixture.h"
#include "image/view/TIEImageVect.h"
#include "platform/forms/Label.h"
#include "platform/forms/Memo.h"
#include "platform/forms/ProgressBar.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/FormatSettings.h"
#include "support/ScratchDir.h"

namespace {
AnsiString Cp(const char* Utf8) { return Utf8ToAnsi(Utf8); }

struct TRgb {
  int R, G, B;
  bool operator==(const TRgb&) const = default;
};
TRgb PixelOf(TIEImageView* View, int X, int Y) {
  const Byte* row = View->GetIEBitmap()->GetScanline(Y) + 3 * X;
  return {row[2], row[1], row[0]};
}
void PrintTo(const TRgb& C, std::ostream* Os) { *Os << "(" << C.R << "," << C.G << "," << C.B << ")"; }
}  // namespace

class MeasureRoadTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    TFormatSettings comma = FormatSettings();
    comma.DecimalSeparator = ',';
    Separator = std::make_unique<TFormatSettingsGuard>(comma);
  }
  void TearDown() override {
    Separator.reset();
    MainWindowTest::TearDown();
  }
  std::unique_ptr<TFormatSettingsGuard> Separator;
  TScratchDir Dir;
};

TEST_F(MeasureRoadTest, TrayOpenedMeasuredAndReported) {
  const std::string tray = Dir / "tray.png";
  ASSERT_TRUE(WriteKernelTray(tray));
  OpenThroughDialog(tray);
  ASSERT_EQ(Form->ImageFileName, tray);
  ASSERT_TRUE(Form->BStart->GetEnabled());
  Render("MainOpened");

  MeasureWithEnter();
  Render("MainMeasured");

  // The kernels in the order found: the top row left to right, then the bottom row.
  const TKernels& kernels = KernelLists();
  ASSERT_EQ(kernels.Count(), 5u);
  ASSERT_EQ(kernels.Traces.size(), 5u);
  double sum = 0;
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(KernelPercent(kernels.Squares[i]), 25 * static_cast<int>(i));
    sum += KernelFraction(kernels.Squares[i]);
  }

  // The report: every line exact but the mean, whose corners the median filters round off by a
  // few pixels of some 15000 per kernel.
  const std::vector<AnsiString>& report = Form->LastMeasurement().Report;
  ASSERT_EQ(report.size(), 14u);
  const std::vector<const char*> expected = {
      "Изображение\ttray.png", "Всего зерновок\t5", nullptr,
      "Общая вирельность по ГОСТ 10987-76,%\t40", "Количество мучнистых зерновок\t2",
      "Количество частично вирельных зерновок\t1", "Количество вирельных зерновок\t2", "",
      "Схема классификации\t30-70", "Фильтрация фона\tДа", "Засорённость\tСредняя",
      "Размер оболочек\tСредний", "Удаление метадинии\tДа", "Уровень метадинии\tСредний"};
  for (std::size_t i = 0; i < expected.size(); ++i)
    if (expected[i] != nullptr) EXPECT_EQ(report[i], Cp(expected[i])) << "line " << i + 1;
  const AnsiString meanLabel = Cp("Вирельность,%\t");
  ASSERT_EQ(report[2].substr(0, meanLabel.size()), meanLabel);
  AnsiString mean = report[2].substr(meanLabel.size());
  ASSERT_NE(mean.find(','), AnsiString::npos) << mean;  // not a whole number, in the separator set
  mean[mean.find(',')] = '.';
  EXPECT_NEAR(std::strtod(mean.c_str(), nullptr), 50.0, 0.5);
  EXPECT_NEAR(std::strtod(mean.c_str(), nullptr), sum / 5 * 100, 0.006);
  // The memo shows the same lines.
  ASSERT_EQ(Form->Memo1->Lines()->Count(), 14);
  for (Integer i = 0; i < 14; ++i) EXPECT_EQ(Form->Memo1->Lines()->Strings(i), report[std::size_t(i)]);

  // The distribution: one kernel in each of the bars 0-10, 20-30, 50-60, 70-80 and 90-100 %.
  const TChartData& bars = Form->LastMeasurement().Distribution;
  ASSERT_EQ(bars.Points.size(), 10u);
  const double counts[10] = {1, 0, 1, 0, 0, 1, 0, 1, 0, 1};
  for (int m = 0; m < 10; ++m) {
    SCOPED_TRACE(m);
    EXPECT_EQ(bars.Points[m].X, m);
    EXPECT_EQ(bars.Points[m].Y, counts[m]);
    EXPECT_EQ(bars.Points[m].Label, std::to_string(10 * m) + "-" + std::to_string(10 * m + 10) + "%");
  }
  // The brightness chart of the recognition threshold was filled.
  EXPECT_FALSE(Form->LastMeasurement().LevelChart.Points.empty());

  // One outline per kernel, named and tagged with its percentage, blue, closed, selectable and visible.
  TIEImageVect* dst = Form->DstImage;
  ASSERT_EQ(dst->ObjectsCount(), 5);
  for (Integer h = 0; h < 5; ++h) {
    SCOPED_TRACE(h);
    EXPECT_EQ(dst->GetObjName(h), std::to_string(25 * h) + "%");
    EXPECT_EQ(dst->GetObjTag(h), 25 * h);
    EXPECT_EQ(dst->GetObjKind(h), iekPOLYLINE);
    EXPECT_EQ(dst->GetObjStyle(h), 9);
    const TIEVObjRecord& rec = dst->ObjRecord(h);
    EXPECT_EQ(rec.PenColor, TColor(0xFF0000));
    EXPECT_TRUE(rec.PolyClosed);
    EXPECT_LE(rec.PolyCount(), 100);
    EXPECT_GE(rec.PolyCount(), 8);
  }

  // The result image: red in the translucent parts, yellow in the rest, blue on the rims that the
  // shells step removed, black on the ground; the rejected disc on the border and the speck are
  // not kernels.
  const TRgb red{255, 0, 0}, yellow{255, 255, 0}, blue{0, 0, 255}, black{0, 0, 0};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    if (k >= 1) EXPECT_EQ(PixelOf(dst, TrayTranslucentAt[k][0], TrayTranslucentAt[k][1]), red);
    if (k <= 3) EXPECT_EQ(PixelOf(dst, TrayBrightAt[k][0], TrayBrightAt[k][1]), yellow);
    EXPECT_EQ(PixelOf(dst, TrayDiscs[k].X, TrayDiscs[k].Y - TrayRadius + 1), blue);
  }
  EXPECT_EQ(PixelOf(dst, 20, 20), black);
  EXPECT_EQ(PixelOf(dst, 700, 250), black);
  EXPECT_FALSE(dst->Selected());

  // The busy state is over.
  EXPECT_EQ(Form->ProgressBar1->GetPosition(), 0);
  EXPECT_EQ(Form->StatusLabel->Caption(), "");
  EXPECT_FALSE(Form->Busy());
}
