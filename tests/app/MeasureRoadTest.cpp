// The whole road as an operator takes it: the tray opened through the open dialog, measured with
// the parameters dialog's defaults (Enter), and the report, the charts, the outlines and the
// result image checked against the figures of the tray's design.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>
#include <set>

#include "KernelTrayFile.h"
#include "app/SaveFileStream.h"
#include "FailingCloseStream.h"
#include "TrayWindowFixture.h"
#include "chart/chart/Chart.h"
#include "chart/series/ChartSeries.h"
#include "image/io/TIEImageIO.h"
#include "image/view/TIEImageVect.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Clipbrd.h"
#include "platform/forms/Label.h"
#include "platform/forms/Memo.h"
#include "platform/forms/ProgressBar.h"
#include "platform/gdi/BitmapWork.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/VirtualKeys.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {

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

// The tray's road: opened, measured, reported, its outlines saved and loaded.
class MeasureRoadTest : public TrayWindowTest {};

TEST_F(MeasureRoadTest, TrayOpenedMeasuredAndReported) {
  OpenThroughDialog(Tray);
  ASSERT_EQ(Form->ImageFileName, Tray);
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
    if (expected[i] != nullptr) { EXPECT_EQ(report[i], Utf8ToAnsi(expected[i])) << "line " << i + 1; }
  const AnsiString meanLabel = Utf8ToAnsi("Вирельность,%\t");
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
  // The chart's series holds the same bars.
  ASSERT_EQ(Form->KorvexBar->PointCount(), 10);
  for (int m = 0; m < 10; ++m) {
    EXPECT_EQ(Form->KorvexBar->GetYValue(m), counts[m]);
    EXPECT_EQ(Form->KorvexBar->Labels().LabelAt(m), bars.Points[m].Label);
  }
  // The brightness histogram of the recognition threshold, with its one title line.
  const TChartData& level = Form->LastMeasurement().LevelChart;
  ASSERT_FALSE(level.Points.empty());
  EXPECT_EQ(Form->LevelBar->PointCount(), static_cast<int>(level.Points.size()));
  EXPECT_EQ(Form->LevelChart->Title()->Text()->Text(), level.Title + "\r\n");
  Form->Pages->SetActivePageIndex(2);
  Render("MainResults");
  Form->Pages->SetActivePageIndex(1);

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
    if (k >= 1) { EXPECT_EQ(PixelOf(dst, TrayTranslucentAt[k][0], TrayTranslucentAt[k][1]), red); }
    if (k <= 3) { EXPECT_EQ(PixelOf(dst, TrayBrightAt[k][0], TrayBrightAt[k][1]), yellow); }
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

// The measurement takes the resolution from the header read at the open: a file gone from the
// disk since is measured all the same, and the I/O component still describes the opened image.
TEST_F(MeasureRoadTest, TheMeasurementKeepsTheHeaderReadAtTheOpen) {
  const std::string copy = TrayDir->Path() + "gone.png";
  std::filesystem::copy_file(Tray, copy, std::filesystem::copy_options::overwrite_existing);
  OpenThroughDialog(copy);
  ASSERT_EQ(Form->ImageFileName, copy);
  ASSERT_EQ(Form->IO1->IOParams().DpiX, 600);
  std::filesystem::remove(copy);
  MeasureWithEnter();
  EXPECT_EQ(KernelLists().Count(), 5u);
  EXPECT_EQ(Form->IO1->IOParams().FileType, ioPNG);
  EXPECT_EQ(Form->IO1->IOParams().DpiX, 600);
}

// Cancelling the parameters dialog starts nothing and changes nothing.
// A second measurement of the same tray refills the result image where it is, with the same result.
TEST_F(MeasureRoadTest, MeasuringAgainKeepsTheResultStorageAndTheResult) {
  OpenAndMeasure();
  TIEBitmap& result = *Form->DstImage->GetIEBitmap();
  const Byte* storage = result.GetScanline(0);
  std::vector<Byte> first(result.GetScanline(result.GetHeight() / 2),
                          result.GetScanline(result.GetHeight() / 2) + result.GetRowLen());
  const std::vector<AnsiString> report = Form->LastMeasurement().Report;
  MeasureWithEnter();
  ASSERT_EQ(KernelLists().Count(), 5u);
  EXPECT_EQ(result.GetScanline(0), storage);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), result.GetScanline(result.GetHeight() / 2)));
  EXPECT_EQ(Form->LastMeasurement().Report, report);
  EXPECT_EQ(Form->DstImage->ObjectsCount(), 5);
}

// The result view, as large as the screen the window is maximised on, is drawn once for the whole
// measurement, when it ends: its steps cost what the image costs, whatever the screen.
TEST_F(MeasureRoadTest, TheResultViewIsDrawnOnceAMeasurement) {
  OpenThroughDialog(Tray);
  ASSERT_EQ(Form->ImageFileName, Tray);
  int drawn = 0;
  Form->DstImage->OnDrawBackBuffer = [&](TObject*) { ++drawn; };
  MeasureWithEnter();
  // The view painted as the queue comes to rest.
  Application->ProcessMessages();
  Form->DstImage->OnDrawBackBuffer = nullptr;
  EXPECT_EQ(KernelLists().Count(), 5u);
  EXPECT_EQ(drawn, 1);
}

// The bitmaps a measurement makes (the views' back buffers, the buffers of double-buffered controls
// such as the progress bar) are the image's, not the window's: the same measurement in a window of
// a 4K screen makes at most a tenth more than in one of a 1280 x 1024 screen. The result view comes
// up in the place of the source view, of its size.
TEST_F(MeasureRoadTest, AMeasurementMakesNoLargerBitmapsInALargerWindow) {
  OpenThroughDialog(Tray);
  ASSERT_EQ(Form->ImageFileName, Tray);
  // A hint comes up wherever the pointer happens to rest over the dialog, which moves with the window:
  // its window is the pointer's, not the measurement's.
  Application->ShowHint = false;
  struct THintsBack {
    ~THintsBack() { Application->ShowHint = true; }
  } hintsBack;
  auto measureAt = [&](int Width, int Height) {
    Form->SetWindowState(wsNormal);
    Form->SetBounds(0, 0, Width, Height);
    // The source page shown at this size, as the open leaves it.
    Form->Pages->SetActivePageIndex(0);
    Application->ProcessMessages();
    const std::uint64_t before = GdiBitmapWork().Bytes;
    MeasureWithEnter();
    Application->ProcessMessages();
    EXPECT_EQ(KernelLists().Count(), 5u);
    EXPECT_GE(Form->DstImage->BackBuffer()->GetWidth(), Form->DstImage->ClientWidth());
    return GdiBitmapWork().Bytes - before;
  };
  // The first measurement makes what every later one reuses (the charts' bitmaps, the result's storage).
  measureAt(1280, 1024);
  const std::uint64_t small = measureAt(1280, 1024), large = measureAt(3840, 2160);
  EXPECT_LE(large, small + small / 10) << small << " bytes of bitmaps made at 1280 x 1024, " << large
                                       << " at 3840 x 2160";
}

TEST_F(MeasureRoadTest, CancelledDialogChangesNothing) {
  OpenAndMeasure();
  const std::vector<AnsiString> before = MemoLines();
  Form->Pages->SetActivePageIndex(2);
  EXPECT_TRUE(AnswerModal([&] { ClickOn(Form->BStart); }, [&](TCustomForm*) {
    Form8->BNo->SetFocus();
    Host().PressKey(VK_SPACE);
  }));
  EXPECT_EQ(MemoLines(), before);
  EXPECT_EQ(KernelLists().Count(), 5u);
  EXPECT_EQ(Form->DstImage->ObjectsCount(), 5);
  EXPECT_EQ(Form->Pages->ActivePageIndex(), 2);
}

// Both options off: no background median, no metadinia step; the report says so and omits their
// levels, and the kernels come out the same on this clean tray.
TEST_F(MeasureRoadTest, OptionsOffInTheReport) {
  OpenThroughDialog(Tray);
  EXPECT_TRUE(AnswerModal([&] { ClickOn(Form->BStart); },
                          [&](TCustomForm*) {
                            for (TCheckBox* box : {Form8->BackgroundFiltering, Form8->MetaCorrection}) {
                              box->SetFocus();
                              Host().PressKey(VK_SPACE);
                              Application->ProcessMessages();
                            }
                            Host().PressKey(VK_RETURN);
                          }));
  ASSERT_EQ(KernelLists().Count(), 5u);
  const std::vector<AnsiString> lines = MemoLines();
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[9], Utf8ToAnsi("Фильтрация фона\tНет"));
  EXPECT_EQ(lines[10], Utf8ToAnsi("Размер оболочек\tСредний"));
  EXPECT_EQ(lines[11], Utf8ToAnsi("Удаление метадинии\tНет"));
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(KernelPercent(KernelLists().Squares[i]), 25 * int(i));
}

// New limits and "Применить": the counts follow, the outlines and the distribution stay; a limit
// that is not a number stops the report after the lines before it.
TEST_F(MeasureRoadTest, LimitsChangedThenApplied) {
  OpenAndMeasure();
  const TChartData bars = Form->LastMeasurement().Distribution;
  Form->Pages->SetActivePageIndex(2);
  Form->MuchValue->SetText("20");
  Form->StekValue->SetText("60");
  ClickOn(Form->BApply);
  std::vector<AnsiString> lines = MemoLines();
  ASSERT_EQ(lines.size(), 14u);
  // 0 floury, 25 and 50 partly, 75 and 100 vitreous: (2 div 2 + 2) / 5
  EXPECT_EQ(lines[3], Utf8ToAnsi("Общая вирельность по ГОСТ 10987-76,%\t60"));
  EXPECT_EQ(lines[4], Utf8ToAnsi("Количество мучнистых зерновок\t1"));
  EXPECT_EQ(lines[5], Utf8ToAnsi("Количество частично вирельных зерновок\t2"));
  EXPECT_EQ(lines[6], Utf8ToAnsi("Количество вирельных зерновок\t2"));
  EXPECT_EQ(lines[8], Utf8ToAnsi("Схема классификации\t20-60"));
  EXPECT_EQ(Form->DstImage->GetObjName(1), "25%");
  EXPECT_EQ(Form->LastMeasurement().Distribution.Points.size(), bars.Points.size());

  Form->StekValue->SetText("7o");
  EXPECT_ANY_THROW(Form->BApplyClick(Form->BApply));
  // The upper limit is read first for the 25 % kernel: the name and the count stand.
  lines = MemoLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], Utf8ToAnsi("Всего зерновок\t5"));
}

// The outlines saved beside the image, loaded back after a new open, and double-clicked.
TEST_F(MeasureRoadTest, OutlinesSavedLoadedAndDoubleClicked) {
  const std::string korvex = TrayDir->Path() + "tray.korvex";
  ASSERT_NO_FATAL_FAILURE(MeasureAndSaveOutlines(korvex));

  // A new open clears the result view; the objects file brings the outlines back.
  OpenThroughDialog(Tray);
  EXPECT_EQ(Form->DstImage->ObjectsCount(), 0);
  EXPECT_EQ(KernelLists().Count(), 0u);
  Form->N7->Click();
  EXPECT_EQ(Form->Pages->ActivePageIndex(), 1);
  ASSERT_EQ(Form->DstImage->ObjectsCount(), 5);
  EXPECT_EQ(Form->DstImage->GetObjName(3), "75%");
  EXPECT_EQ(PixelOf(Form->DstImage, TrayTranslucentAt[3][0], TrayTranslucentAt[3][1]), (TRgb{255, 0, 0}));

  // A double click on the outline of the 75 % kernel (handle 3) reports it.
  Form->DstImage->SetZoom(100);
  Form->DstImage->SetViewXY(0, 0);
  Application->ProcessMessages();
  const TIEVObjRecord& rec = Form->DstImage->ObjRecord(3);
  const TPoint onOutline = rec.PolyPoints.at(0);
  const POINT at = Form->DstImage->ClientToScreen(
      TPoint{Form->DstImage->XBmp2Scr(onOutline.x), Form->DstImage->YBmp2Scr(onOutline.y)});
  const TShownMessage shown = MessageFrom([&] {
    Host().Click(at.x, at.y);
    Host().Click(at.x, at.y);
    Application->ProcessMessages();
  });
  EXPECT_EQ(shown.Caption, Utf8ToAnsi("Объект 4"));
  EXPECT_EQ(shown.Text, Utf8ToAnsi("Вирельность: 75%\n\rГруппа: вирельное\n\rСхема классификации: 30-70"));
  EXPECT_EQ(shown.Icon, UINT(MB_ICONASTERISK));
}

// An objects file that cannot be read (foreign, cut short) is named in an error message instead
// of being passed over in silence; the result view stays without outlines.
TEST_F(MeasureRoadTest, UnreadableObjectsFileIsReported) {
  const std::string korvex = TrayDir->Path() + "tray.korvex";
  ASSERT_NO_FATAL_FAILURE(MeasureAndSaveOutlines(korvex));
  const std::string saved = TrayDir->Path() + "saved.korvex";
  ASSERT_TRUE(Sh("cp '" + korvex + "' '" + saved + "'"));
  struct TCase {
    const char* What;
    std::string Shell;
  };
  const TCase cases[] = {
      {"foreign text", "echo 'this is not an objects file' > '" + korvex + "'"},
      {"cut inside its layers", "head -c 200 '" + saved + "' > '" + korvex + "'"},
      {"empty", ": > '" + korvex + "'"},
  };
  for (const TCase& c : cases) {
    ASSERT_TRUE(Sh(c.Shell)) << c.What;
    OpenThroughDialog(Tray);
    ASSERT_EQ(Form->DstImage->ObjectsCount(), 0) << c.What;
    const TShownMessage shown = MessageFrom([&] { Form->N7->Click(); });
    EXPECT_EQ(Form->Pages->ActivePageIndex(), 1) << c.What;
    EXPECT_EQ(Form->DstImage->ObjectsCount(), 0) << c.What;
    EXPECT_EQ(shown.Icon, UINT(MB_ICONHAND)) << c.What;
    EXPECT_NE(shown.Text.find(Utf8ToAnsi("Не удалось загрузить объекты из файла")), AnsiString::npos) << c.What;
    EXPECT_NE(shown.Text.find("tray.korvex"), AnsiString::npos) << c.What;
  }
}

// Esc during the background median stops the median; the later steps still run to the end, the
// operator is told the measurement was stopped, and the idle step clears the flag afterwards.
TEST_F(MeasureRoadTest, EscDuringTheBackgroundMedian) {
  OpenThroughDialog(Tray);
  bool pressed = false;
  // The bar paints itself at once; each screen update posts a tick so that the hook below sees
  // the progress as the operator sees it.
  Host().OnPresent = [] { PostMessage(nullptr, WM_NULL, 0, 0); };
  Application->OnMessage = [&](MSG&, bool&) {
    if (!pressed && Form->StatusLabel->Caption() == Utf8ToAnsi("Фильтрация фона...") && Form->ProgressBar1->GetPosition() > 0) {
      pressed = true;
      Host().PressKey(VK_ESCAPE);
    }
  };
  const TShownMessage stopped = MeasureWithEnterThenMessage();
  Host().OnPresent = nullptr;
  Application->OnMessage = nullptr;
  EXPECT_TRUE(pressed);
  EXPECT_FALSE(Form->Busy());
  // The operator is told that the page shows a stopped measurement.
  EXPECT_EQ(stopped.Text, Utf8ToAnsi("Измерение остановлено клавишей Esc: результаты неполные."));
  EXPECT_EQ(stopped.Caption, Form->Caption());
  EXPECT_EQ(stopped.Icon, UINT(MB_ICONEXCLAMATION));
  EXPECT_EQ(Form->LastMeasurement().ValleyLevel, 0);  // the thresholds after the abort give 0
  EXPECT_EQ(Form->LastMeasurement().BackgroundLevel, 0);
  // The flag held to the end of the measurement; the message's wait for the operator was the idle
  // step that cleared it.
  EXPECT_FALSE(Form->AbortFlag);

  // The report says so above its lines, also when "Применить" writes it again, and so does its
  // text copied from the memo.
  const AnsiString mark = Utf8ToAnsi("Измерение остановлено клавишей Esc:\r\nрезультаты неполные.\r\n");
  ASSERT_EQ(MemoLines().size(), 16u);
  EXPECT_EQ(Form->Memo1->Lines()->Text().substr(0, mark.size() + 12), mark + Utf8ToAnsi("Изображение\t"));
  Form->Pages->SetActivePageIndex(2);
  ClickOn(Form->BApply);
  ASSERT_EQ(MemoLines().size(), 16u);
  EXPECT_EQ(Form->Memo1->Lines()->Text().substr(0, mark.size()), mark);
  Form->Memo1->SelectAll();
  Form->Memo1->CopyToClipboard();
  EXPECT_EQ(Clipboard()->AsText().substr(0, mark.size()), mark);

  // A complete measurement drops the mark.
  MeasureWithEnter();
  const std::vector<AnsiString> lines = MemoLines();
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0], Utf8ToAnsi("Изображение\ttray.png"));
}

// "Сохранить объекты" after a stopped measurement asks before its outlines replace a saved file,
// No being the answer Enter gives; where no file is saved yet, or after a complete measurement, it
// saves without a question.
TEST_F(MeasureRoadTest, OutlinesOfAStoppedMeasurementReplaceASavedFileOnlyWhenAllowed) {
  const std::string korvex = TrayDir->Path() + "tray.korvex";
  ASSERT_NO_FATAL_FAILURE(MeasureAndSaveOutlines(korvex));
  const std::string complete = ShOutput("md5sum < '" + korvex + "'");
  // A measurement stopped at its first step.
  Host().OnPresent = [] { PostMessage(nullptr, WM_NULL, 0, 0); };
  bool pressed = false;
  Application->OnMessage = [&](MSG&, bool&) {
    if (!pressed && Form->StatusLabel->Caption() == Utf8ToAnsi("Фильтрация фона...")) {
      pressed = true;
      Host().PressKey(VK_ESCAPE);
    }
  };
  MeasureWithEnterThenMessage();
  Host().OnPresent = nullptr;
  Application->OnMessage = nullptr;
  ASSERT_TRUE(Form->LastMeasurement().Stopped);

  TShownMessage asked = MessageFrom([&] { Form->N5->Click(); });
  EXPECT_EQ(asked.Icon, UINT(MB_ICONQUESTION));
  EXPECT_NE(asked.Text.find(Utf8ToAnsi("контуры объектов неполные")), AnsiString::npos) << asked.Text;
  EXPECT_NE(asked.Text.find("tray.korvex"), AnsiString::npos) << asked.Text;
  EXPECT_EQ(ShOutput("md5sum < '" + korvex + "'"), complete) << "Enter answered No";

  EXPECT_TRUE(AnswerModal([&] { Form->N5->Click(); }, [&](TCustomForm* Box) {
    for (Integer i = 0; i < Box->ControlCount(); ++i)
      if (auto* yes = dynamic_cast<TButton*>(Box->Controls(i)); yes != nullptr && yes->GetModalResult() == mrYes)
        ClickOn(yes);
  }));
  EXPECT_NE(ShOutput("md5sum < '" + korvex + "'"), complete) << "Yes replaced the file";

  std::remove(korvex.c_str());
  EXPECT_FALSE(AnswerModal([&] { Form->N5->Click(); }, [](TCustomForm*) {}));
  EXPECT_TRUE(FileExists(korvex));
  MeasureWithEnter();
  EXPECT_FALSE(AnswerModal([&] { Form->N5->Click(); }, [](TCustomForm*) {}));
}

// Commands given while the measurement runs do nothing, and closing waits for it.
TEST_F(MeasureRoadTest, CommandsWhileMeasuring) {
  OpenThroughDialog(Tray);
  const std::string korvex = TrayDir->Path() + "tray.korvex";
  std::remove(korvex.c_str());
  bool tried = false, closedAfterwards = false;
  // The close is kept from ending the test program's application; that it comes is what counts.
  Form->OnClose = [&](TObject*, TCloseAction& Action) {
    closedAfterwards = !Form->Busy() && Form->SrcImage->IsEmpty();
    Action = caNone;
  };
  Application->OnMessage = [&](MSG&, bool&) {
    if (tried || Form->StatusLabel->Caption() != Utf8ToAnsi("Удаление боковых поверхностей...")) return;
    tried = true;
    Form->BOpenImageClick(nullptr);  // would show the open dialog
    Form->OpenImage(Tray);
    Form->BApplyClick(nullptr);
    Form->N5Click(nullptr);
    Form->N7Click(nullptr);
    Form->Close();
    EXPECT_FALSE(closedAfterwards);
    EXPECT_FALSE(Form->SrcImage->IsEmpty());
    EXPECT_TRUE(Form->AbortFlag);
  };
  MeasureWithEnter();
  Application->OnMessage = nullptr;
  EXPECT_TRUE(tried);
  EXPECT_FALSE(FileExists(korvex));
  EXPECT_TRUE(Form->LastMeasurement().Stopped);
  Application->ProcessMessages();
  EXPECT_TRUE(closedAfterwards);
}

// A close during a step (a logout's quit request, the close box) stops the routine that runs and
// skips the steps left, unlike Esc: no later step is named, nothing is reported or outlined, and the
// window closes once the measurement has returned. Steps of each kind: one whose routine tests the
// flag (the background median), one whose routine does not (the shells' minimum), the last ones.
TEST_F(MeasureRoadTest, ACloseSkipsTheStepsLeft) {
  const char* const steps[] = {"Фильтрация фона...", "Удаление оболочек и бороздки...", "Сeгментация...",
                               "Распознавание и измерение объектов..."};
  // What the close itself names, once the measurement has returned, is no step.
  const std::set<AnsiString> closing = {"", Utf8ToAnsi("Удаление данных операций отмены преобразований..."),
                                        Utf8ToAnsi("Закрытие изображение и освобождение памяти...")};
  for (const TCloseRoad& road : CloseRoads())
    for (const char* step : steps) {
      SCOPED_TRACE(std::string(road.What) + ", " + step);
      OpenThroughDialog(Tray);
      ASSERT_EQ(Form->ImageFileName, Tray);
      const AnsiString asked = Utf8ToAnsi(step);
      bool closeAsked = false, closedWhileBusy = false, closed = false;
      std::set<AnsiString> namedAfter;
      Form->OnClose = [&](TObject*, TCloseAction& Action) {
        closed = true;
        closedWhileBusy = closedWhileBusy || Form->Busy();
        Action = caNone;
      };
      // Each screen update posts a tick, so that the hook below sees every step's name.
      Host().OnPresent = [] { PostMessage(nullptr, WM_NULL, 0, 0); };
      Application->OnMessage = [&](MSG&, bool&) {
        const AnsiString status = Form->StatusLabel->Caption();
        if (closeAsked && status != asked && closing.count(status) == 0) namedAfter.insert(status);
        if (!closeAsked && status == asked) {
          closeAsked = true;
          road.Ask(*Form);
        }
      };
      MeasureWithEnter();
      Host().OnPresent = nullptr;
      Application->OnMessage = nullptr;
      Application->ProcessMessages();
      Form->OnClose = nullptr;
      ASSERT_TRUE(closeAsked);
      EXPECT_TRUE(namedAfter.empty()) << "a later step ran: " << AnsiToUtf8(*namedAfter.begin());
      EXPECT_TRUE(MemoLines().empty());
      EXPECT_EQ(KernelLists().Count(), 0u);
      EXPECT_EQ(Form->DstImage->ObjectsCount(), 0);
      EXPECT_TRUE(closed);
      EXPECT_FALSE(closedWhileBusy);
    }
}

// The failures an operator can meet speak Russian like the rest of the program: a limit typed with
// a decimal comma, and an objects file that cannot be written (a folder in its place, the image's
// folder gone), each through the message the operator sees; memory that runs out in a command.
TEST_F(MeasureRoadTest, FailuresAnOperatorMeetsAreToldInRussian) {
  const std::string folder = TrayDir->Path() + "moved/";
  std::filesystem::create_directory(folder);
  std::filesystem::copy_file(Tray, folder + "tray.png", std::filesystem::copy_options::overwrite_existing);
  OpenThroughDialog(folder + "tray.png");
  MeasureWithEnter();
  ASSERT_EQ(KernelLists().Count(), 5u);
  // What escapes a command reaches the operator through the message loop's display.
  const auto shownFrom = [&](const std::function<void()>& Command) {
    return MessageFrom([&] {
      try {
        Command();
      } catch (...) {
        Application->HandleException(Form);
      }
    });
  };

  Form->MuchValue->SetText("30,5");
  TShownMessage shown = shownFrom([&] { Form->BApplyClick(nullptr); });
  EXPECT_EQ(shown.Text, Utf8ToAnsi("Граница классификации \"30,5\" должна быть целым числом."));
  Form->MuchValue->SetText("30");

  std::filesystem::create_directory(folder + "tray.korvex");
  shown = MessageFrom([&] { Form->N5Click(nullptr); });
  EXPECT_EQ(shown.Text, Utf8ToAnsi(("Не удалось сохранить объекты в файл \"" + folder +
                            "tray.korvex\": под этим именем находится папка.").c_str()));
  EXPECT_EQ(shown.Icon, UINT(MB_ICONHAND));
  std::filesystem::remove_all(folder);
  shown = MessageFrom([&] { Form->N5Click(nullptr); });
  EXPECT_EQ(shown.Text,
            Utf8ToAnsi(("Не удалось сохранить объекты в файл \"" + folder + "tray.korvex\": папка или файл не найдены.").c_str()));

  shown = shownFrom([] { throw std::bad_alloc(); });
  EXPECT_EQ(shown.Text, Utf8ToAnsi("Недостаточно памяти для этой операции."));
  EXPECT_EQ(shown.Caption, Application->Title());
}

// The outlines saved onto a disk that fills up on the way (a small memory disk, filled by dd up to
// the system's "No space left on device"): the operator reads that the disk is full, and the
// outlines saved there before are still whole, with nothing left beside them.
TEST_F(MeasureRoadTest, AFullDiskIsToldAndKeepsTheSavedOutlines) {
  TScratchDir dir;
  std::unique_ptr<TFullDisk> full;
  ASSERT_NO_FATAL_FAILURE(MeasureSaveAndFill(dir, full));
  const std::string &disk = full->Path, &korvex = full->Korvex, &saved = full->SavedMd5;
  const TShownMessage shown = MessageFrom([&] { Form->N5->Click(); });
  EXPECT_EQ(shown.Text, Utf8ToAnsi(("Не удалось сохранить объекты в файл \"" + korvex +
                            "\": на диске недостаточно места.").c_str()));
  EXPECT_EQ(shown.Icon, UINT(MB_ICONHAND));
  EXPECT_EQ(ShOutput("md5sum < '" + korvex + "'"), saved);
  EXPECT_EQ(ShOutput("ls -A '" + disk + "' | tr '\\n' ' '"), "filler tray.korvex tray.png ");

  // A writer that takes the refused write for an abort and goes on: the stream still refuses to
  // put its file in place, and tells why.
  {
    TSaveFileStream file(korvex);
    const std::vector<char> block(64 * 1024, 'x');
    EXPECT_LT(file.Write(block.data(), Integer(block.size())), Integer(block.size()));
    try {
      file.CommitWhole();
      ADD_FAILURE() << "committed after a refused write";
    } catch (const EWriteError& E) {
      EXPECT_EQ(E.ErrorCode(), ENOSPC);
    }
  }
  EXPECT_EQ(ShOutput("md5sum < '" + korvex + "'"), saved);
  EXPECT_EQ(ShOutput("ls -A '" + disk + "' | tr '\\n' ' '"), "filler tray.korvex tray.png ");
}

// A file system that reports a failed write only when the file is closed (some network and
// user-space ones do; the save stream's close stands for it here, closing the file and answering
// EIO): the outlines saved before stay byte for byte, the same file, with nothing left beside it,
// and the operator reads the save's failure.
TEST_F(MeasureRoadTest, AFailedCloseIsToldAndKeepsTheSavedOutlines) {
  TScratchDir dir;
  const std::string korvex = dir / "tray.korvex";
  const std::string saved = SaveOutlinesInThenChange(dir), inode = ShOutput("stat -c %i '" + korvex + "'");
  ASSERT_FALSE(HasFailure());
  TFailingCloseStream::Into(*Form);
  const TShownMessage shown = MessageFrom([&] { Form->N5->Click(); });
  EXPECT_EQ(shown.Text, Utf8ToAnsi(("Не удалось сохранить объекты в файл \"" + korvex +
                                    "\": ошибка ввода-вывода на диске.").c_str()));
  EXPECT_EQ(shown.Caption, Form->Caption());
  EXPECT_EQ(shown.Icon, UINT(MB_ICONHAND));
  EXPECT_EQ(ShOutput("md5sum < '" + korvex + "'"), saved);
  EXPECT_EQ(ShOutput("stat -c %i '" + korvex + "'"), inode);
  EXPECT_EQ(ShOutput("ls -A '" + dir.Path() + "' | tr '\\n' ' '"), "tray.korvex tray.png ");
}
