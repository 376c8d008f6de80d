// Opening images: the three refusals keep what was there, a load stopped by Esc, and the faults
// of the open road mended (measuring an empty source, kernels of the previous image, the objects
// file before any open), the views in step, copying per page, the image menu's shortcut keys and
// the level chart's right button.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "KernelTrayFile.h"
#include "app/measure/KernelReport.h"
#include "chart/chart/Chart.h"
#include "chart/axes/ChartAxis.h"
#include "chart/series/ChartSeries.h"
#include "MainWindowFixture.h"
#include "image/io/TIEImageIO.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/view/TIEImageVect.h"
#include "platform/forms/Clipbrd.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Label.h"
#include "platform/forms/Memo.h"
#include "platform/forms/BitBtn.h"
#include "platform/forms/Menus.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/ProgressBar.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/FileUtils.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/VirtualKeys.h"
#include "support/ImagePixels.h"
#include "support/OrdinaryUserScope.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {
}  // namespace

class OpenRoadTest : public MainWindowTest {
 protected:
  static void SetUpTestSuite() {
    MainWindowTest::SetUpTestSuite();
    Dir = new TScratchDir;
    TrayMade = WriteKernelTray(*Dir / "tray.png");
  }
  static void TearDownTestSuite() {
    delete Dir;
    Dir = nullptr;
    MainWindowTest::TearDownTestSuite();
  }
  void SetUp() override {
    if (!TrayMade) GTEST_SKIP() << "no tray";
    MainWindowTest::SetUp();
  }
  void OpenAndMeasure() {
    OpenThroughDialog(*Dir / "tray.png");
    MeasureWithEnter();
    ASSERT_EQ(KernelLists().Count(), 5u);
  }
  // Opens File, which is refused with Message in the open's box; the tray measured before stays:
  // its name, image, outlines, report (as Report) and kernels, and "Измерить" is offered.
  void ExpectRefusedKeepingTheTray(const std::string& File, const std::string& Message, const AnsiString& Report) {
    const TShownMessage shown = MessageFrom([&] { Form->OpenImage(*Dir / File); });
    EXPECT_EQ(shown.Caption, Utf8ToAnsi("Фальтера"));
    EXPECT_EQ(shown.Text, Utf8ToAnsi(Message.c_str()));
    EXPECT_EQ(shown.Icon, UINT(MB_ICONHAND));
    EXPECT_EQ(Form->ImageFileName, *Dir / "tray.png");
    EXPECT_EQ(Form->SrcImage->GetIEBitmap()->GetWidth(), 800);
    EXPECT_EQ(Form->DstImage->ObjectsCount(), 5);
    EXPECT_EQ(Form->Memo1->Lines()->Text(), Report);
    EXPECT_EQ(KernelLists().Count(), 5u);
    EXPECT_TRUE(Form->BStart->GetEnabled());
    EXPECT_FALSE(Form->Busy());
  }
  static TScratchDir* Dir;
  static bool TrayMade;
};
TScratchDir* OpenRoadTest::Dir = nullptr;
bool OpenRoadTest::TrayMade = false;

// Each refusal shows its message under "Фальтера" with the error beep and leaves the image, the
// name, the report, the outlines and the kernels as they were.
TEST_F(OpenRoadTest, RefusalsKeepThePreviousImageAndResults) {
  RequireTools({"convert"});
  const std::string tray = *Dir / "tray.png";
  const auto made = [&](const std::string& As, const std::string& Name) {
    return Sh("convert '" + tray + "' " + As + ":'" + *Dir / Name + "'");
  };
  ASSERT_TRUE(made("-depth 16 PNG48", "deep.png"));
  ASSERT_TRUE(made("-colorspace gray -depth 16 PNG", "grey16.png"));
  ASSERT_TRUE(made("-depth 16 TIFF", "deep.tif"));
  ASSERT_TRUE(made("-define bmp:subtype=RGB565 BMP", "deep.bmp"));
  ASSERT_TRUE(made("TIFF64", "big.tif"));
  ASSERT_TRUE(made("PPM", "tray.ppm"));
  ASSERT_TRUE(made("PCX", "pcx.png"));
  ASSERT_TRUE(Sh("head -c 4000 /dev/urandom > '" + *Dir / "noise.png" + "'"));
  ASSERT_TRUE(Sh("printf 'tray 4, sample 17: 312 kernels\n' > '" + *Dir / "text.png" + "'"));
  ASSERT_TRUE(Sh("printf 'tray 4, sample 17: 312 kernels\n' > '" + *Dir / "notes.xyz" + "'"));
  OpenAndMeasure();
  const AnsiString report = Form->Memo1->Lines()->Text();
  struct TCase {
    const char* File;
    const char* Message;
  };
  const char* const depth = "Неверный формат файла: программа измеряет изображения с 8 битами на канал.";
  // The contents decide where they are of a format the library knows (a PCX named .png is a PCX);
  // contents of none (noise, a line of text) hold no image the program knows, whatever the name.
  const TCase cases[] = {
      {"deep.png", depth}, {"grey16.png", depth}, {"deep.tif", depth}, {"deep.bmp", depth},
      {"big.tif", "Данный формат не поддерживается: файл записан как BigTIFF. Программа измеряет изображения TIFF, "
                  "GIF, JPEG, BMP и PNG с 8 битами на канал."},
      {"tray.ppm", "Данный формат не поддерживается."}, {"pcx.png", "Данный формат не поддерживается."},
      {"noise.png", "Неизвестный формат файла."}, {"text.png", "Неизвестный формат файла."},
      {"notes.xyz", "Неизвестный формат файла."}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File);
    const int beeps = Host().Beeps();
    const TShownMessage shown = MessageFrom([&] { Form->OpenImage(*Dir / c.File); });
    EXPECT_EQ(shown.Caption, Utf8ToAnsi("Фальтера"));
    EXPECT_EQ(shown.Text, Utf8ToAnsi(c.Message));
    EXPECT_EQ(shown.Icon, UINT(MB_ICONHAND));
    EXPECT_TRUE(shown.DialogBorder);
    EXPECT_EQ(Host().Beeps(), beeps + 1);
    EXPECT_EQ(Form->ImageFileName, tray);
    EXPECT_EQ(Form->SrcImage->GetIEBitmap()->GetWidth(), 800);
    EXPECT_EQ(Form->DstImage->ObjectsCount(), 5);
    EXPECT_EQ(Form->Memo1->Lines()->Text(), report);
    EXPECT_EQ(KernelLists().Count(), 5u);
    EXPECT_FALSE(Form->Busy());
  }
}

// A scan whose name's extension does not say what it holds (a PNG saved as .jpg or .txt, a JPEG as
// .png, a BMP as .tif or under an extension no format has, a TIFF as .bmp) opens by its contents,
// without a word: the image shown is the one ImageMagick reads from the file, and it is measured.
TEST_F(OpenRoadTest, AFileOpensByItsContentsWhateverItsExtension) {
  RequireTools({"convert"});
  const std::pair<const char*, const char*> cases[] = {{"PNG24", "png.jpg"}, {"PNG24", "png.txt"}, {"JPEG", "jpg.png"},
                                                       {"BMP3", "bmp.tif"}, {"BMP3", "bmp.xyz"}, {"TIFF", "tif.bmp"}};
  for (const auto& [format, name] : cases) {
    const std::string file = *Dir / name;
    SCOPED_TRACE(name);
    ASSERT_TRUE(Sh("convert '" + *Dir / "tray.png" + "' " + format + ":'" + file + "'"));
    const TShownMessage shown = MessageFrom([&] { Form->OpenImage(file); });
    EXPECT_EQ(shown.Text, "");
    ASSERT_EQ(Form->ImageFileName, file);
    EXPECT_TRUE(SameRGB(MagickRGB(file), ImageRGB(*Form->SrcImage->GetIEBitmap()), 800));
    MeasureWithEnter();
    EXPECT_EQ(KernelLists().Count(), 5u);
  }
}

// An open past the refusals empties the previous results, the kernel lists with them, so that
// "Применить" cannot report the old kernels under the new name.
TEST_F(OpenRoadTest, AnOpenEmptiesTheKernelLists) {
  OpenAndMeasure();
  const std::string other = *Dir / "other.png";
  ASSERT_TRUE(Sh("cp '" + *Dir / "tray.png" + "' '" + other + "'"));
  OpenThroughDialog(other);
  EXPECT_EQ(Form->ImageFileName, other);
  EXPECT_EQ(KernelLists().Count(), 0u);
  EXPECT_EQ(Form->DstImage->ObjectsCount(), 0);
  EXPECT_TRUE(Form->DstImage->IsEmpty());
  EXPECT_EQ(Form->Memo1->Lines()->Count(), 0);
  Form->BApplyClick(nullptr);
  ASSERT_GE(Form->Memo1->Lines()->Count(), 2);
  EXPECT_EQ(Form->Memo1->Lines()->Strings(0), Utf8ToAnsi("Изображение\tother.png"));
  EXPECT_EQ(Form->Memo1->Lines()->Strings(1), Utf8ToAnsi("Всего зерновок\t0"));
}

// Esc while a file loads cancels the open, as the status line offers: the I/O component stops and
// the image, the name and the results shown before stay; the rows read so far never pass for an
// opened image.
TEST_F(OpenRoadTest, EscDuringALoad) {
  OpenAndMeasure();
  const AnsiString report = Form->Memo1->Lines()->Text();
  const std::string big = *Dir / "big.png";
  ASSERT_TRUE(Sh("convert -size 3000x2000 gradient:black-gray40 -type TrueColor PNG24:'" + big + "'"));
  bool pressed = false, commandsGreyed = false, dialogDuringLoad = false;
  // The bar paints itself at once; each screen update posts a tick so that the hook below sees
  // the progress as the operator sees it.
  Host().OnPresent = [] { PostMessage(nullptr, WM_NULL, 0, 0); };
  Application->OnMessage = [&](MSG&, bool&) {
    if (!pressed && Form->ProgressBar1 != nullptr && Form->StatusLabel->Caption().rfind(Utf8ToAnsi("Открытие"), 0) == 0 &&
        Form->ProgressBar1->GetPosition() > 0) {
      pressed = true;
      // The two commands say by their look that they do nothing now; a click on one does nothing.
      commandsGreyed = !Form->BStart->GetEnabled() && !Form->BOpen->GetEnabled();
      const bool wasFocused = Form->BOpen->Focused();
      dialogDuringLoad = AnswerModal([&] { ClickOn(Form->BStart); }, [](TCustomForm*) { Host().PressKey(VK_ESCAPE); });
      EXPECT_FALSE(wasFocused);
      Host().PressKey(VK_ESCAPE);
    }
  };
  Form->OpenImage(big);
  Host().OnPresent = nullptr;
  Application->OnMessage = nullptr;
  ASSERT_TRUE(pressed);
  EXPECT_TRUE(commandsGreyed);
  EXPECT_FALSE(dialogDuringLoad);
  EXPECT_TRUE(Form->BStart->GetEnabled());
  EXPECT_TRUE(Form->BOpen->GetEnabled());
  EXPECT_TRUE(Form->IO1->Aborting);
  EXPECT_EQ(Form->SrcImage->GetIEBitmap()->GetWidth(), 800);
  EXPECT_EQ(Form->ImageFileName, *Dir / "tray.png");
  EXPECT_EQ(KernelLists().Count(), 5u);
  EXPECT_EQ(Form->DstImage->ObjectsCount(), 5);
  EXPECT_EQ(Form->Memo1->Lines()->Text(), report);
}

// A file cut while it loads (its writer not yet done, a disk that let go of it), to half its size
// or to a tenth, below the bytes already read: the refusal names the byte where its data ended, the
// file's size once cut as stat reports it, not the size it had when the load began nor where the
// reader had come to; the image and results shown before stay.
TEST_F(OpenRoadTest, AFileCutWhileItLoadsIsToldWhereItsDataEnd) {
  RequireTools({"convert", "stat"});
  OpenAndMeasure();
  const AnsiString report = Form->Memo1->Lines()->Text();
  for (const char* name : {"loading.png", "loading.jpg", "loading.bmp", "loading.tif"})
    for (const int part : {2, 10}) {
      SCOPED_TRACE(std::string(name) + " cut to 1/" + std::to_string(part));
      const std::string file = *Dir / name;
      ASSERT_TRUE(Sh("convert -size 1500x1000 -seed 7 plasma:fractal -depth 8 '" + file + "'"));
      const auto whole = std::filesystem::file_size(file);
      bool cut = false;
      const TIEProgressEvent progress = Form->IO1->OnProgress;
      Form->IO1->OnProgress = [&](TObject* Sender, Integer Percent) {
        if (!cut && Percent > 30 && Percent < 100) {
          cut = true;
          std::filesystem::resize_file(file, whole / part);
        }
        progress(Sender, Percent);
      };
      const TShownMessage shown = MessageFrom([&] { Form->OpenImage(file); });
      Form->IO1->OnProgress = progress;
      ASSERT_TRUE(cut);
      const std::string size = ShOutput("stat -c %s '" + file + "' | tr -d '\\n'");
      EXPECT_EQ(shown.Text, Utf8ToAnsi(("Не удалось прочитать изображение из файла: файл повреждён или слишком велик. "
                                        "Причина: файл обрывается на байте " + size + ".").c_str()));
      EXPECT_EQ(Form->ImageFileName, *Dir / "tray.png");
      EXPECT_EQ(Form->Memo1->Lines()->Text(), report);
    }
}

// While the image read goes into the view, which takes a while for a large one, the status line
// names the open, not the clearing of the results before it.
TEST_F(OpenRoadTest, TheStatusLineNamesTheOpenUntilTheImageIsIn) {
  RequireTools({"convert"});
  OpenAndMeasure();
  const std::string big = *Dir / "status.png";
  ASSERT_TRUE(Sh("convert -size 3000x2000 gradient:black-gray40 -type TrueColor PNG24:'" + big + "'"));
  std::vector<AnsiString> named;
  // Each screen update posts a tick so that the hook below sees the status line as it is shown.
  Host().OnPresent = [] { PostMessage(nullptr, WM_NULL, 0, 0); };
  Application->OnMessage = [&](MSG&, bool&) {
    const AnsiString status = Form->StatusLabel->Caption();
    if (Form->Busy() && !status.empty() && (named.empty() || named.back() != status)) named.push_back(status);
  };
  Form->OpenImage(big);
  Host().OnPresent = nullptr;
  Application->OnMessage = nullptr;
  ASSERT_EQ(Form->ImageFileName, big);
  ASSERT_FALSE(named.empty());
  EXPECT_EQ(AnsiToUtf8(named.back()), "Открытие изображения из файла \"" + big + "\"...");
}

// Measuring does nothing while the source view is empty (before any open). A file of one pixel
// passes the refusals of the header but holds nothing to measure: it is refused once read, and the
// image, name, report and kernels shown before stay, with "Измерить" still measuring them.
TEST_F(OpenRoadTest, NothingToMeasureWithAnEmptySource) {
  bool dialogShown = AnswerModal([&] { Form->Button2Click(nullptr); }, [](TCustomForm*) { Host().PressKey(VK_RETURN); });
  EXPECT_FALSE(dialogShown);
  OpenAndMeasure();
  const AnsiString report = Form->Memo1->Lines()->Text();
  const std::string dot = *Dir / "dot.png";
  ASSERT_TRUE(Sh("convert -size 1x1 xc:red PNG24:'" + dot + "'"));
  const int beeps = Host().Beeps();
  const TShownMessage shown = MessageFrom([&] { Form->OpenImage(dot); });
  EXPECT_EQ(shown.Caption, Utf8ToAnsi("Фальтера"));
  EXPECT_EQ(shown.Text, Utf8ToAnsi("Изображение слишком мало: в нём меньше двух точек."));
  EXPECT_EQ(shown.Icon, UINT(MB_ICONHAND));
  EXPECT_EQ(Host().Beeps(), beeps + 1);
  EXPECT_EQ(Form->ImageFileName, *Dir / "tray.png");
  EXPECT_EQ(Form->SrcImage->GetIEBitmap()->GetWidth(), 800);
  EXPECT_EQ(Form->DstImage->ObjectsCount(), 5);
  EXPECT_EQ(Form->Memo1->Lines()->Text(), report);
  EXPECT_EQ(KernelLists().Count(), 5u);
  EXPECT_FALSE(Form->Busy());
  dialogShown = AnswerModal([&] { ClickOn(Form->BStart); }, [](TCustomForm*) { Host().PressKey(VK_RETURN); });
  EXPECT_TRUE(dialogShown);
  EXPECT_EQ(KernelLists().Count(), 5u);
}

// "Сохранить объекты" before any open writes nothing (no ".korvex" in the current folder), and
// before measuring it does not replace a saved file with a blank result; "Загрузить объекы"
// without a file only shows the page.
TEST_F(OpenRoadTest, ObjectsFileCommandsWithoutAResult) {
  const std::string cwdFile = ".korvex";
  std::remove(cwdFile.c_str());
  Form->N5Click(nullptr);
  EXPECT_FALSE(FileExists(cwdFile));

  OpenAndMeasure();
  Form->N5Click(nullptr);
  const std::string korvex = *Dir / "tray.korvex";
  ASSERT_TRUE(FileExists(korvex));
  const std::string saved = ShOutput("md5sum < '" + korvex + "'");
  OpenThroughDialog(*Dir / "tray.png");
  Form->N5Click(nullptr);
  EXPECT_EQ(ShOutput("md5sum < '" + korvex + "'"), saved);
  std::remove(korvex.c_str());

  Form->Pages->SetActivePageIndex(0);
  Form->N7Click(nullptr);
  EXPECT_EQ(Form->Pages->ActivePageIndex(), 1);
  EXPECT_EQ(Form->DstImage->ObjectsCount(), 0);
}

// Zoom and scroll of either view follow in the other; the zoom commands act on the source view.
TEST_F(OpenRoadTest, ViewsInStep) {
  OpenThroughDialog(*Dir / "tray.png");
  MeasureWithEnter();
  Form->DstImage->SetZoom(200);
  EXPECT_EQ(Form->SrcImage->GetZoom(), 200);
  Form->SrcImage->SetViewXY(150, 90);
  EXPECT_EQ(Form->DstImage->GetViewX(), Form->SrcImage->GetViewX());
  EXPECT_EQ(Form->DstImage->GetViewY(), Form->SrcImage->GetViewY());
  EXPECT_GT(Form->DstImage->GetViewX(), 0);
  Form->N1001->Click();
  EXPECT_EQ(Form->SrcImage->GetZoom(), 100);
  EXPECT_EQ(Form->DstImage->GetZoom(), 100);
  Form->N1->Click();
  EXPECT_EQ(Form->DstImage->GetZoom(), Form->SrcImage->GetZoom());
  EXPECT_NE(Form->SrcImage->GetZoom(), 100);  // the 800 x 500 tray fits the maximized window otherwise
}

// "Копировать" copies the page's image; on the results page nothing.
TEST_F(OpenRoadTest, CopyPerPage) {
  OpenAndMeasure();
  const UINT dib = 8;  // CF_DIB
  for (int page : {2, 1}) {
    SCOPED_TRACE(page);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    Form->Pages->SetActivePageIndex(page);
    Form->N3->Click();
    EXPECT_EQ(IsClipboardFormatAvailable(dib) != FALSE, page == 1);
  }
}

// The image menu's shortcuts pressed on the keyboard: F3 fits the image, F4 shows it at 100%,
// Ctrl+C copies the page's image.
TEST_F(OpenRoadTest, ShortcutKeysPressed) {
  OpenThroughDialog(*Dir / "tray.png");
  ClickOn(Form->SrcImage);
  Form->SrcImage->SetZoom(300);
  Host().PressKey(VK_F1 + 2);  // F3
  Application->ProcessMessages();
  const double fitted = Form->SrcImage->GetZoom();
  EXPECT_NE(fitted, 300);
  EXPECT_NE(fitted, 100);
  EXPECT_EQ(Form->DstImage->GetZoom(), fitted);
  Host().PressKey(VK_F1 + 3);  // F4
  Application->ProcessMessages();
  EXPECT_EQ(Form->SrcImage->GetZoom(), 100);
  EXPECT_EQ(Form->DstImage->GetZoom(), 100);
  Host().PressKey(VK_F1 + 2);
  Application->ProcessMessages();
  EXPECT_EQ(Form->SrcImage->GetZoom(), fitted);

  const UINT dib = 8;  // CF_DIB
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  Host().KeyDown(VK_CONTROL);
  Host().PressKey('C');
  Host().KeyUp(VK_CONTROL);
  Application->ProcessMessages();
  ASSERT_TRUE(IsClipboardFormatAvailable(dib));
  ASSERT_TRUE(OpenClipboard(nullptr));
  auto data = static_cast<HGLOBAL>(GetClipboardData(dib));
  const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(data));
  EXPECT_NE(header, nullptr);
  if (header != nullptr) {
    EXPECT_EQ(header->biWidth, 800);
    EXPECT_EQ(std::abs(header->biHeight), 500);
    GlobalUnlock(data);
  }
  CloseClipboard();
}

// The report and the limit edits copy and paste with the desktop's keys; the image menu's Ctrl+C
// copies the image only where a view has the focus.
TEST_F(OpenRoadTest, CopyKeysActOnTheFocusedControl) {
  OpenAndMeasure();
  Form->Pages->SetActivePageIndex(2);
  Application->ProcessMessages();
  auto ctrl = [&](Word key) {
    Host().KeyDown(VK_CONTROL);
    Host().PressKey(key);
    Host().KeyUp(VK_CONTROL);
    Application->ProcessMessages();
  };
  auto clipboardHas = [](UINT format) {
    if (!OpenClipboard(nullptr)) return false;
    const bool has = GetClipboardData(format) != nullptr;
    CloseClipboard();
    return has;
  };
  const UINT dib = 8;  // CF_DIB

  Form->Memo1->SetFocus();
  Application->ProcessMessages();
  ASSERT_TRUE(Form->Memo1->Focused());
  ctrl('A');
  ctrl('C');
  const AnsiString report = Form->Memo1->Lines()->Text();
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(Clipboard()->AsText(), report);
  EXPECT_FALSE(clipboardHas(dib));

  const AnsiString much = Form->MuchValue->GetText();
  Form->MuchValue->SetFocus();
  Application->ProcessMessages();
  ctrl('A');
  ctrl('C');
  EXPECT_EQ(Clipboard()->AsText(), much);
  const AnsiString stek = Form->StekValue->GetText();
  Form->StekValue->SetFocus();
  Application->ProcessMessages();
  ctrl('A');
  ctrl('X');
  EXPECT_EQ(Form->StekValue->GetText(), "");
  EXPECT_EQ(Clipboard()->AsText(), stek);
  ctrl('V');
  ctrl('V');
  EXPECT_EQ(Form->StekValue->GetText(), stek + stek);

  Form->Pages->SetActivePageIndex(0);
  Application->ProcessMessages();
  ClickOn(Form->SrcImage);
  ctrl('C');
  EXPECT_TRUE(clipboardHas(dib));
}

// "Масштаб по размеру окна" (F3) shows the whole image in either view, from any zoom and window
// size: no scroll bar is left (one would cover the image's last rows or columns) and the zoomed
// image fits the view's client area.
TEST_F(OpenRoadTest, FitLeavesNoScrollBars) {
  OpenAndMeasure();
  struct TStart {
    const char* Name;
    int Page;
    double Zoom;
    bool Restored;
  };
  const std::vector<TStart> starts = {{"source page from 300 %", 0, 300, false},
                                      {"source page from 100 %, window restored", 0, 100, true},
                                      {"result page from 300 %", 1, 300, false},
                                      {"source page from 40 %", 0, 40, false}};
  for (const TStart& s : starts) {
    SCOPED_TRACE(s.Name);
    if (s.Restored) {
      Form->SetWindowState(wsNormal);
      Form->SetBounds(Form->GetLeft(), Form->GetTop(), 700, 580);
    }
    Form->Pages->SetActivePageIndex(s.Page);
    TIEImageView* view = s.Page == 0 ? Form->SrcImage : static_cast<TIEImageView*>(Form->DstImage);
    Application->ProcessMessages();
    ClickOn(view);  // the image menu's keys work where the focus is on a view
    Form->SrcImage->SetZoom(s.Zoom);
    Application->ProcessMessages();
    Host().PressKey(VK_F1 + 2);  // F3
    Application->ProcessMessages();
    Form->Update();
    const DWORD style = static_cast<DWORD>(GetWindowLongPtr(view->Handle(), GWL_STYLE));
    EXPECT_EQ(style & (WS_HSCROLL | WS_VSCROLL), 0u);
    const double zoom = view->GetZoom();
    EXPECT_LE(800 * zoom / 100, view->ClientWidth() + 0.5);
    EXPECT_LE(500 * zoom / 100, view->ClientHeight() + 0.5);
    EXPECT_EQ(view->GetViewX(), 0);
    EXPECT_EQ(view->GetViewY(), 0);
  }
}

// The wheel over a view scrolls it and, with Ctrl, zooms it, wherever the focus is; the other view
// follows. Under a modal dialog the views are left alone.
TEST_F(OpenRoadTest, WheelOverAViewScrollsItCtrlZooms) {
  OpenThroughDialog(*Dir / "tray.png");
  Form->SrcImage->SetZoom(300);
  Form->SrcImage->SetViewXY(0, 0);
  Form->BitBtn1->SetFocus();  // a button has the focus, not the view
  Application->ProcessMessages();
  const POINT over = Form->SrcImage->ClientToScreen(TPoint{200, 200});
  Host().MoveMouse(over.x, over.y);
  Host().Wheel(over.x, over.y, -120);  // a notch towards the operator
  Application->ProcessMessages();
  EXPECT_EQ(Form->SrcImage->GetZoom(), 300);
  EXPECT_GT(Form->SrcImage->GetViewY(), 0);
  EXPECT_EQ(Form->SrcImage->GetViewX(), 0);
  EXPECT_EQ(Form->DstImage->GetViewY(), Form->SrcImage->GetViewY());
  const Integer down = Form->SrcImage->GetViewY();
  Host().Wheel(over.x, over.y, 120);
  Application->ProcessMessages();
  EXPECT_LT(Form->SrcImage->GetViewY(), down);

  Host().KeyDown(VK_CONTROL);
  Host().Wheel(over.x, over.y, 120);
  Application->ProcessMessages();
  EXPECT_LT(Form->SrcImage->GetZoom(), 300);
  const double out = Form->SrcImage->GetZoom();
  Host().Wheel(over.x, over.y, -120);
  Application->ProcessMessages();
  Host().KeyUp(VK_CONTROL);
  Application->ProcessMessages();
  EXPECT_GT(Form->SrcImage->GetZoom(), out);
  EXPECT_EQ(Form->DstImage->GetZoom(), Form->SrcImage->GetZoom());
  EXPECT_TRUE(Form->BitBtn1->Focused());

  // Away from the views the wheel does nothing to them.
  const double zoom = Form->SrcImage->GetZoom();
  const Integer y = Form->SrcImage->GetViewY();
  const POINT toolbar = Form->BitBtn1->ClientToScreen(TPoint{10, 10});
  Host().Wheel(toolbar.x, toolbar.y, -120);
  Application->ProcessMessages();
  EXPECT_EQ(Form->SrcImage->GetViewY(), y);
  // The parameters dialog up: the wheel over the window behind it changes nothing.
  EXPECT_TRUE(AnswerModal([&] { ClickOn(Form->BStart); },
                          [&](TCustomForm*) {
                            Host().Wheel(over.x, over.y, -120);
                            Application->ProcessMessages();
                            Host().PressKey(VK_ESCAPE);
                          }));
  EXPECT_EQ(Form->SrcImage->GetViewY(), y);
  EXPECT_EQ(Form->SrcImage->GetZoom(), zoom);
}

// On the level chart a right click opens its menu (whose item copies the chart), while a right
// drag pans the chart.
TEST_F(OpenRoadTest, LevelChartRightClickAndDrag) {
  OpenAndMeasure();
  Form->Pages->SetActivePageIndex(2);
  Application->ProcessMessages();
  TChart* chart = Form->LevelChart;
  TPopupMenu* menu = Form->PopupMenu2;
  const POINT centre = chart->ClientToScreen(TPoint{chart->GetWidth() / 2, chart->GetHeight() / 2});
  // Runs the mouse actions; returns whether the chart's menu came up (then closed with Esc, or
  // with Enter on its first item when `choose`).
  auto menuAfter = [&](const std::function<void()>& Mouse, bool choose) {
    bool shown = false;
    Application->OnIdle = [&](TObject*, bool& Done) {
      Done = false;
      if (!shown && menu->PopupWindow() != nullptr && IsWindowVisible(menu->PopupWindow()->WindowHandle())) {
        shown = true;
        if (choose) Host().PressKey(VK_DOWN);
        Host().PressKey(choose ? VK_RETURN : VK_ESCAPE);
      }
    };
    Mouse();
    Application->ProcessMessages();
    Application->OnIdle = nullptr;
    EXPECT_EQ(menu->PopupWindow(), nullptr);
    return shown;
  };

  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_TRUE(menuAfter([&] { Host().Click(centre.x, centre.y, TMouseButton::Right); }, true));
  EXPECT_EQ(menu->PopupComponent, chart);
  EXPECT_TRUE(IsClipboardFormatAvailable(8));  // "Копировать как BMP", CF_DIB

  TChartAxis* bottom = chart->GetBottomAxis();
  const double min = bottom->Minimum, max = bottom->Maximum;
  // The release of the drag brings the menu up as well (the desktop sends the context menu on
  // any right-button release); it is closed unchosen.
  menuAfter(
      [&] {
        Host().MouseDown(centre.x, centre.y, TMouseButton::Right);
        for (int dx = 10; dx <= 60; dx += 10) Host().MoveMouse(centre.x - dx, centre.y);
        Host().MouseUp(centre.x - 60, centre.y, TMouseButton::Right);
      },
      false);
  // Dragged leftwards, the chart shows higher levels: both ends move up by the same amount.
  EXPECT_GT(bottom->Minimum, min);
  EXPECT_NEAR(bottom->Maximum - bottom->Minimum, max - min, 1e-9 * (max - min));
}

// A file that cannot be read whole, cut short or declaring a size its data (or memory) cannot
// hold, is refused with a message; the previous image, name, report, outlines and kernels stay.
TEST_F(OpenRoadTest, DamagedFilesAreRefusedAndKeepThePreviousImageAndResults) {
  RequireTools({"convert", "python3", "cjpeg"});
  const std::string tray = *Dir / "tray.png";
  const auto cut = [&](const char* Format, const std::string& Name) {
    const std::string whole = *Dir / ("whole." + Name.substr(Name.rfind('.') + 1));
    ASSERT_TRUE(Sh("convert '" + tray + "' " + Format + ":'" + whole + "'"));
    ASSERT_TRUE(Sh("head -c $(( $(stat -c %s '" + whole + "') * 2 / 3 )) '" + whole + "' > '" + *Dir / Name + "'"));
  };
  cut("PNG24", "cut.png");
  cut("BMP3", "cut.bmp");
  cut("JPEG", "cut.jpg");
  cut("GIF", "cut.gif");
  // A TIFF whose directory comes first and whose one strip is cut to a third.
  ASSERT_TRUE(Sh("python3 - '" + *Dir / "cut.tif" + "' <<'EOF'\n"
                 "import struct, sys\n"
                 "w, h = 800, 500\n"
                 "tags = [(256, 3, w), (257, 3, h), (258, 3, 8), (259, 3, 1), (262, 3, 1), (273, 4, 0), (277, 3, 1),\n"
                 "        (278, 3, h), (279, 4, w * h)]\n"
                 "start = 8 + 2 + 12 * len(tags) + 4\n"
                 "ifd = struct.pack('<H', len(tags))\n"
                 "for tag, kind, value in tags:\n"
                 "    ifd += struct.pack('<HHI', tag, kind, 1) + struct.pack('<I' if kind == 4 else '<HH', *((start if tag == 273 else value,) if kind == 4 else (value, 0)))\n"
                 "open(sys.argv[1], 'wb').write(b'II*\\0' + struct.pack('<I', 8) + ifd + b'\\0' * 4 + b'\\x80' * (w * h // 3))\n"
                 "EOF\n"));
  // An LZW TIFF as ImageMagick writes it, its directory after the strips, cut to two thirds: the
  // directory's offset (read by python from the header) lies past the cut.
  cut("-compress lzw TIFF", "cutlast.tif");
  std::filesystem::create_directory(*Dir / "folder.tif");
  ASSERT_TRUE(Sh(": > '" + *Dir / "empty.png" + "' && : > '" + *Dir / "empty.tif" + "'"));
  ASSERT_EQ(ShOutput("python3 -c \"import struct, sys; d = open(sys.argv[1], 'rb').read(); "
                     "print(d[:4] == b'II*\\0' and struct.unpack('<I', d[4:8])[0] >= len(d))\" '" +
                     *Dir / "cutlast.tif" + "'"),
            "True\n");
  ASSERT_TRUE(Sh("convert '" + tray + "' -compress none TIFF:'" + *Dir / "whole.tif" + "'"));
  // Declared sizes far beyond the data, yet below the largest image the views take: a PNG of
  // 26000 x 26000, a BMP of 25000 x 25000, a JPEG of 24000 x 24000.
  ASSERT_TRUE(Sh("python3 - '" + *Dir / "huge.png" + "' <<'EOF'\n"
                 "import struct, sys, zlib\n"
                 "def chunk(kind, data):\n"
                 "    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))\n"
                 "w = h = 26000\n"
                 "rows = (b'\\0' + b'\\x80' * 3 * w) * 4\n"
                 "open(sys.argv[1], 'wb').write(b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))\n"
                 "    + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))\n"
                 "EOF\n"));
  ASSERT_TRUE(Sh("python3 - '" + *Dir / "huge.bmp" + "' <<'EOF'\n"
                 "import struct, sys\n"
                 "w = h = 25000\n"
                 "data = b'\\x80' * 3 * w * 2\n"
                 "info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)\n"
                 "open(sys.argv[1], 'wb').write(b'BM' + struct.pack('<IHHI', 54 + len(data), 0, 0, 54) + info + data)\n"
                 "EOF\n"));
  // A small JPEG whose frame header (the marker given) is made to declare Size x Size.
  const auto jpegOfSize = [&](const std::string& encode, const char* marker, int size, const std::string& name) {
    const std::string small = *Dir / ("small-" + name);
    ASSERT_TRUE(Sh("convert -size 64x48 xc:gray40 " + encode + "'" + small + "'"));
    ASSERT_TRUE(Sh("python3 - '" + small + "' '" + *Dir / name + "' " + marker + " " + std::to_string(size) + " <<'EOF'\n"
                   "import struct, sys\n"
                   "data = bytearray(open(sys.argv[1], 'rb').read())\n"
                   "sof = data.index(bytes.fromhex(sys.argv[3]))\n"
                   "data[sof + 5:sof + 9] = struct.pack('>HH', int(sys.argv[4]), int(sys.argv[4]))\n"
                   "open(sys.argv[2], 'wb').write(data)\n"
                   "EOF\n"));
  };
  jpegOfSize("JPEG:", "ffc0", 24000, "huge.jpg");
  // Arithmetic-coded (its frame marker SOF9) under a header of 20000 x 20000, above the size where no
  // length of data bounds what that coding describes.
  jpegOfSize("ppm:- | cjpeg -arithmetic -outfile ", "ffc9", 20000, "huge-arith.jpg");
  OpenAndMeasure();
  const AnsiString report = Form->Memo1->Lines()->Text();
  const Byte* before = Form->SrcImage->GetIEBitmap()->GetScanline(250);
  const std::vector<Byte> row(before, before + 800 * 3);
  const std::string unreadable = "Не удалось прочитать изображение из файла: файл повреждён или слишком велик.";
  const std::string cutAt = unreadable + " Причина: файл обрывается на байте ";
  const std::string beyond = unreadable + " Причина: размер изображения в заголовке больше, чем могут описать данные файла.";
  // The cut GIF's header and colour table are whole: its table of 32 colours is not 8 bits a sample,
  // which is refused before anything is read past them. The huge
  // PNG and JPEG are whole by their own account, their data far too few for their headers' sizes;
  // the huge BMP's raw rows, whose length its header fixes, run to the end of the file and are cut
  // there. The cut PNG's and JPEG's data end with their files.
  const auto endOf = [&](const char* Name) { return std::to_string(std::filesystem::file_size(*Dir / Name)) + "."; };
  const std::pair<const char*, std::string> cases[] = {
      {"cut.png", cutAt + endOf("cut.png")}, {"cut.bmp", cutAt + "800036."}, {"cut.jpg", cutAt + endOf("cut.jpg")},
      {"cut.gif", "Неверный формат файла: программа измеряет изображения с 8 битами на канал."},
      {"cut.tif", cutAt + "133455."},
      {"cutlast.tif", cutAt + endOf("cutlast.tif")},
      // A folder under an image's name, and empty files: what they are, not a format without a
      // reader (nor the reason of the cut file before).
      {"folder.tif", "Не удалось открыть файл. Причина: под этим именем находится папка."},
      {"empty.png", "Не удалось прочитать изображение из файла: файл пуст."},
      {"empty.tif", "Не удалось прочитать изображение из файла: файл пуст."}, {"huge.png", beyond},
      {"huge.bmp", cutAt + endOf("huge.bmp")}, {"huge.jpg", beyond},
      {"huge-arith.jpg", unreadable + " Причина: изображения JPEG с арифметическим кодированием от 268 435 456 точек не читаются."}};
  for (const auto& [name, message] : cases) {
    const char* file = name;  // a copy the open's lambda captures: clang 14 captures no structured binding
    SCOPED_TRACE(file);
    const int beeps = Host().Beeps();
    const TShownMessage shown = MessageFrom([&] { Form->OpenImage(*Dir / file); });
    EXPECT_EQ(shown.Caption, Utf8ToAnsi("Фальтера"));
    EXPECT_EQ(shown.Text, Utf8ToAnsi(message.c_str()));
    EXPECT_EQ(shown.Icon, UINT(MB_ICONHAND));
    EXPECT_EQ(Host().Beeps(), beeps + 1);
    EXPECT_EQ(Form->ImageFileName, tray);
    TIEBitmap* shownImage = Form->SrcImage->GetIEBitmap();
    ASSERT_EQ(shownImage->GetWidth(), 800);
    ASSERT_EQ(shownImage->GetHeight(), 500);
    const Byte* after = shownImage->GetScanline(250);
    EXPECT_EQ(std::vector<Byte>(after, after + 800 * 3), row);
    EXPECT_EQ(Form->DstImage->ObjectsCount(), 5);
    EXPECT_EQ(Form->Memo1->Lines()->Text(), report);
    EXPECT_EQ(KernelLists().Count(), 5u);
    EXPECT_TRUE(Form->BStart->GetEnabled());
    EXPECT_FALSE(Form->Busy());
  }
  // The whole files open, and the open clears the previous results.
  OpenThroughDialog(*Dir / "whole.tif");
  EXPECT_EQ(Form->ImageFileName, *Dir / "whole.tif");
  EXPECT_EQ(Form->SrcImage->GetIEBitmap()->GetWidth(), 800);
  EXPECT_EQ(KernelLists().Count(), 0u);
  EXPECT_EQ(Form->Memo1->Lines()->Count(), 0);
}

// An image larger than the views can take is refused by its header, before it is read and before
// anything is cleared, in the open's own box naming its size: a valid grey PNG of 27000 x 27000
// (700 KB of zeros), a run-length BMP of 4 KB whose header says 30000 x 30000, and the squares on
// either side of the edge. Python finds the edge from the views' storage: a 24-bit bitmap, its rows
// padded to 4 bytes, of at most 2^31 bytes. Below it the size is no reason: the small data is.
TEST_F(OpenRoadTest, ImagesLargerThanTheViewsTakeAreRefusedBeforeAnythingIsCleared) {
  RequireTools({"python3"});
  const std::string side = ShOutput(
      "python3 -c \"print(max(n for n in range(26000, 27000) if (n * 3 + 3) // 4 * 4 * n <= 2 ** 31))\"");
  ASSERT_FALSE(side.empty());
  const int fits = std::stoi(side);
  // A grey PNG of W x H: its rows of zeros whole (Whole) or four of them only.
  const auto png = [&](const std::string& Name, int W, int H, bool Whole) {
    ASSERT_TRUE(Sh("python3 - '" + *Dir / Name + "' " + std::to_string(W) + " " + std::to_string(H) + " " +
                   (Whole ? "1" : "0") + " <<'EOF'\n"
                   "import struct, sys, zlib\n"
                   "def chunk(kind, data):\n"
                   "    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))\n"
                   "w, h, whole = int(sys.argv[2]), int(sys.argv[3]), sys.argv[4] == '1'\n"
                   "z = zlib.compressobj(9)\n"
                   "rows = b'\\0' * (w + 1) * 1000\n"
                   "data = b''.join(z.compress(rows) for _ in range(h // 1000)) if whole else z.compress(rows[:4 * (w + 1)])\n"
                   "data += z.compress(b'\\0' * (w + 1) * (h % 1000 if whole else 0)) + z.flush()\n"
                   "open(sys.argv[1], 'wb').write(b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 0, 0, 0, 0))\n"
                   "    + chunk(b'IDAT', data) + chunk(b'IEND', b''))\n"
                   "EOF\n"));
  };
  png("grey27000.png", 27000, 27000, true);
  png("fits.png", fits, fits, false);
  png("over.png", fits + 1, fits + 1, false);
  // 8-bit run-length coded: a few rows of runs, then the end of the bitmap.
  ASSERT_TRUE(Sh("python3 - '" + *Dir / "rle.bmp" + "' <<'EOF'\n"
                 "import struct, sys\n"
                 "w = h = 30000\n"
                 "data = (b'\\xff\\x80' * 100 + b'\\0\\0') * 15 + b'\\0\\1'\n"
                 "palette = b''.join(struct.pack('<BBBB', i, i, i, 0) for i in range(256))\n"
                 "info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 8, 1, len(data), 2835, 2835, 256, 0)\n"
                 "off = 14 + 40 + len(palette)\n"
                 "open(sys.argv[1], 'wb').write(b'BM' + struct.pack('<IHHI', off + len(data), 0, 0, off) + info + palette + data)\n"
                 "EOF\n"));
  OpenAndMeasure();
  const AnsiString report = Form->Memo1->Lines()->Text();
  const auto tooLarge = [](int W, int H) {
    return "Изображение " + std::to_string(W) + " x " + std::to_string(H) +
           " точек слишком велико: программа принимает изображения, которые в цвете занимают не более 2 Гбайт.";
  };
  const std::string beyond =
      "Не удалось прочитать изображение из файла: файл повреждён или слишком велик. Причина: размер изображения в "
      "заголовке больше, чем могут описать данные файла.";
  const std::pair<const char*, std::string> cases[] = {{"grey27000.png", tooLarge(27000, 27000)},
                                                       {"rle.bmp", tooLarge(30000, 30000)},
                                                       {"over.png", tooLarge(fits + 1, fits + 1)},
                                                       {"fits.png", beyond}};
  for (const auto& [name, message] : cases) {
    const char* file = name;  // a copy the open's lambda captures: clang 14 captures no structured binding
    SCOPED_TRACE(file);
    ExpectRefusedKeepingTheTray(file, message, report);
  }
}


// A file inside a folder the user may not enter, typed into the open dialog: the dialog cannot
// tell whether it exists and does not call it missing; the open says that there is no right to
// read it, as for a file the user may not read, and the image and results shown before stay. The
// system's own answer (EACCES to open(2)) shows the user's rights are in force.
TEST_F(OpenRoadTest, AFileInAFolderTheUserMayNotEnterIsToldAsNotReadable) {
  OpenAndMeasure();
  const AnsiString report = Form->Memo1->Lines()->Text();
  const std::string locked = *Dir / "locked", inside = locked + "/tray.png";
  std::filesystem::create_directory(locked);
  std::filesystem::copy_file(*Dir / "tray.png", inside);
  ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  struct TUnlock {
    std::string Path;
    ~TUnlock() { ::chmod(Path.c_str(), 0755); }
  } unlock{locked};
  std::vector<TShownMessage> boxes;
  {
    TOrdinaryUserScope user;
    ASSERT_EQ(TOrdinaryUserScope::OpenError(inside, O_RDONLY), EACCES) << "this user reads past permissions";
    // The dialog gets the name and Enter; each box that comes is read and closed with Enter, and
    // the dialog, should it stay, is left with Esc.
    bool typed = false;
    Application->OnIdle = [&](TObject*, bool& Done) {
      Done = false;
      TCustomForm* active = Screen->ActiveForm();
      if (active != nullptr && active != Form && active->Showing() && active->ModalResult() == mrNone) {
        Application->ProcessMessages();
        if (auto* box = dynamic_cast<TMessageForm*>(active)) {
          boxes.push_back({box->Caption(), box->Message(), box->IconKind()});
          Host().PressKey(VK_RETURN);
        } else if (!typed) {
          typed = true;
          Host().TypeText(inside);
          Host().PressKey(VK_RETURN);
        } else {
          Host().PressKey(VK_ESCAPE);
        }
        Application->ProcessMessages();
      }
      PostMessage(Form->Handle(), WM_NULL, 0, 0);
    };
    ClickOn(Form->BOpen);
    Application->OnIdle = nullptr;
    Application->ProcessMessages();
  }
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Caption, Utf8ToAnsi("Фальтера"));
  EXPECT_EQ(boxes[0].Text, Utf8ToAnsi("Не удалось открыть файл. Причина: нет прав доступа к файлу или папке."));
  EXPECT_EQ(boxes[0].Icon, UINT(MB_ICONHAND));
  EXPECT_EQ(Form->ImageFileName, *Dir / "tray.png");
  EXPECT_EQ(Form->Memo1->Lines()->Text(), report);
  EXPECT_EQ(KernelLists().Count(), 5u);
}

// A damaged JPEG of the measured tray, made by cjpeg: its data stopped short by an end marker
// half-way (the file whole by its own account, so damaged rather than cut), 4 KB of its data
// zeroed at 40 % of the file, or one byte of its data replaced where djpeg finds only codes that
// decode to nothing (the scan finding its way back after them; djpeg on its careful path, which a
// restart interval longer than the picture sets). Its pixels would not all come from its data:
// the open's box names the reason, and the tray, its report, both charts and the kernels with
// their figures (0, 25, 50, 75 and 100 percent) stay as measured. (A JPEG cut short is in the test
// of damaged files above.)
TEST_F(OpenRoadTest, ADamagedJpegIsRefusedAndTheMeasuredTrayStays) {
  RequireTools({"convert", "cjpeg", "djpeg", "python3"});
  const std::string tray = *Dir / "tray.png";
  ASSERT_TRUE(Sh("convert '" + tray + "' PPM:- | cjpeg -quality 90 > '" + *Dir / "good.jpg" + "'"));
  // Python finds the scan's data after the start-of-scan header and damages them.
  const std::string made = ShOutput("python3 - '" + *Dir / "good.jpg" + "' '" + *Dir / "stopped.jpg" + "' '" +
                                  *Dir / "zeroed.jpg" + "' <<'EOF'\n"
                                  "import struct, sys\n"
                                  "data = open(sys.argv[1], 'rb').read()\n"
                                  "sos = data.index(b'\\xff\\xda')\n"
                                  "start = sos + 2 + struct.unpack('>H', data[sos + 2:sos + 4])[0]\n"
                                  "end = data.rindex(b'\\xff\\xd9')\n"
                                  "cut = (start + end) // 2\n"
                                  "while data[cut - 1] == 0xff: cut -= 1\n"
                                  "open(sys.argv[2], 'wb').write(data[:cut] + b'\\xff\\xd9')\n"
                                  "z = len(data) * 40 // 100\n"
                                  "assert start < z and z + 4096 < end\n"
                                  "open(sys.argv[3], 'wb').write(data[:z] + b'\\0' * 4096 + data[z + 4096:])\n"
                                  "print('made')\n"
                                  "EOF\n");
  ASSERT_EQ(made, "made\n");
  const std::string found = ShOutput("python3 - '" + *Dir / "good.jpg" + "' '" + *Dir / "badcode.jpg" + "' <<'EOF'\n"
                                   "import random, struct, subprocess, sys\n"
                                   "data = open(sys.argv[1], 'rb').read()\n"
                                   "sos = data.index(b'\\xff\\xda')\n"
                                   "start = sos + 2 + struct.unpack('>H', data[sos + 2:sos + 4])[0]\n"
                                   "end = data.rindex(b'\\xff\\xd9')\n"
                                   "rnd = random.Random(7)\n"
                                   "for _ in range(400):\n"
                                   "    at, by = rnd.randrange(start, end), rnd.randrange(256)\n"
                                   "    copy = data[:at] + bytes([by]) + data[at + 1:]\n"
                                   "    open(sys.argv[2], 'wb').write(copy[:2] + b'\\xff\\xdd\\0\\4\\xff\\xff' + copy[2:])\n"
                                   "    said = subprocess.run(['djpeg', '-verbose', '-verbose', '-verbose', '-outfile', '/dev/null',\n"
                                   "                          sys.argv[2]], capture_output=True, text=True).stderr.splitlines()\n"
                                   "    said = [l for l in said if 'Corrupt' in l or 'Unsupported' in l or 'Bogus' in l]\n"
                                   "    if said and all(l.endswith('bad Huffman code') for l in said):\n"
                                   "        open(sys.argv[2], 'wb').write(copy)\n"
                                   "        print('found')\n"
                                   "        break\n"
                                   "EOF\n");
  ASSERT_EQ(found, "found\n");
  OpenAndMeasure();
  const AnsiString report = Form->Memo1->Lines()->Text();
  const auto points = [](TChartSeries* Series) {
    std::vector<double> values;
    for (int i = 0; i < Series->PointCount(); ++i) values.push_back(Series->GetYValue(i));
    return values;
  };
  const std::vector<double> levels = points(Form->LevelBar), classes = points(Form->KorvexBar);
  ASSERT_FALSE(levels.empty());
  ASSERT_FALSE(classes.empty());
  const std::string unreadable = "Не удалось прочитать изображение из файла: файл повреждён или слишком велик. Причина: ";
  const std::pair<const char*, std::string> cases[] = {
      {"stopped.jpg", unreadable + "данные изображения повреждены."},
      {"zeroed.jpg", unreadable + "данные изображения повреждены."},
      {"badcode.jpg", unreadable + "данные изображения повреждены."}};
  for (const auto& [name, message] : cases) {
    const char* file = name;  // a copy the open's lambda captures: clang 14 captures no structured binding
    SCOPED_TRACE(file);
    ExpectRefusedKeepingTheTray(file, message, report);
    EXPECT_EQ(points(Form->LevelBar), levels);
    EXPECT_EQ(points(Form->KorvexBar), classes);
    ASSERT_EQ(KernelLists().Count(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(KernelPercent(KernelLists().Squares[i]), 25 * static_cast<int>(i));
  }
  // The whole JPEG opens.
  OpenThroughDialog(*Dir / "good.jpg");
  EXPECT_EQ(Form->ImageFileName, *Dir / "good.jpg");
}
