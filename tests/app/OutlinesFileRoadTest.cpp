// The outlines file as the operator meets it: "Сохранить объекты" and "Загрузить объекы" are long
// routines like an open, so a close asked for while one runs (a logout's quit request, the window's
// close box) waits for it; the file on the disk is then the old one or the new one, whole, as a
// reader of its own (korvex_file.py) finds it. A file the operator may not write is kept; a file
// that cannot be loaded whole changes nothing on the screen; a failure nobody was there to read
// goes to standard error and fails the program's status.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "FailingCloseStream.h"
#include "TrayWindowFixture.h"
#include "image/view/TIEImageVect.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Menus.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/FileUtils.h"
#include "platform/forms/Dialogs.h"
#include "platform/ui/TerminationSignals.h"
#include "platform/ui/WinUser.h"
#include "support/OrdinaryUserScope.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {

// What the independent reader makes of a saved outlines file.
std::string ReadOutlinesFile(const std::string& FileName) {
  return ShOutput("python3 '" + SourcePath("tests/app/korvex_file.py") + "' '" + FileName + "' 2>&1 || true");
}

// The md5 of a view's image as RGB rows, top row first, as the reader above reports a layer.
std::string ImageRgbMd5(TIEImageView& View, const std::string& Scratch) {
  TIEBitmap& image = *View.GetIEBitmap();
  {
    std::ofstream out(Scratch, std::ios::binary);
    std::string row(static_cast<std::size_t>(image.GetWidth()) * 3, '\0');
    for (Integer y = 0; y < image.GetHeight(); ++y) {
      const Byte* bgr = image.GetScanline(y);
      for (Integer x = 0; x < image.GetWidth(); ++x)
        for (int c = 0; c < 3; ++c) row[std::size_t(3 * x + c)] = static_cast<char>(bgr[3 * x + 2 - c]);
      out.write(row.data(), std::streamsize(row.size()));
    }
  }
  return ShOutput("md5sum < '" + Scratch + "' | cut -c1-32 | tr -d '\\n'");
}

}  // namespace

class OutlinesFileRoadTest : public TrayWindowTest {
 protected:
  // Runs Command with a close asked for through Road at the first progress report of the result
  // view (the outlines file's images go through it); true when the window closed, and only after
  // Command had returned. The close is kept from ending the test program's application.
  bool CloseWaitsFor(const TCloseRoad& Road, const std::function<void()>& Command) {
    bool running = false, asked = false, closed = false, closedWhileRunning = false;
    Form->OnClose = [&](TObject*, TCloseAction& Action) {
      closed = true;
      closedWhileRunning = closedWhileRunning || running;
      Action = caNone;
    };
    const TIEProgressEvent progress = Form->DstImage->OnProgress;
    Form->DstImage->SetOnProgress([&](TObject* Sender, Integer Percent) {
      if (!asked) {
        asked = true;
        Road.Ask(*Form);
      }
      progress(Sender, Percent);
    });
    running = true;
    Command();
    running = false;
    Form->DstImage->SetOnProgress(progress);
    Application->ProcessMessages();
    Form->OnClose = nullptr;
    EXPECT_TRUE(asked) << "no progress report came";
    EXPECT_FALSE(closedWhileRunning) << "the window closed under the running command";
    return closed && !closedWhileRunning;
  }
};

// A close during the save: the save completes, the new file is whole, nothing is left beside it,
// and the window closes afterwards.
TEST_F(OutlinesFileRoadTest, ACloseDuringTheSaveWaitsForAWholeFile) {
  RequireTools({"python3", "md5sum"});
  for (const TCloseRoad& road : CloseRoads()) {
    SCOPED_TRACE(road.What);
    TScratchDir dir;
    const std::string korvex = dir / "tray.korvex";
    const std::string old = SaveOutlinesInThenChange(dir);
    ASSERT_FALSE(HasFailure());
    const std::string rgb = ImageRgbMd5(*Form->DstImage, dir / "result.rgb");
    std::filesystem::remove(dir / "result.rgb");

    EXPECT_TRUE(CloseWaitsFor(road, [&] { Form->N5->Click(); }));
    EXPECT_NE(ShOutput("md5sum < '" + korvex + "'"), old);
    const std::string read = ReadOutlinesFile(korvex);
    EXPECT_NE(read.find("layer 0 800x500 rgb " + rgb + "\n"), std::string::npos) << read;
    EXPECT_NE(read.find("object 0 kind 8 name changed tag 0 pen FF0000 style 9 "), std::string::npos) << read;
    EXPECT_NE(read.find("object 4 kind 8 name 100% tag 100 pen FF0000 style 9 "), std::string::npos) << read;
    EXPECT_EQ(read.substr(read.size() - 6), "whole\n") << read;
    EXPECT_EQ(ShOutput("ls -A '" + dir.Path() + "' | tr '\\n' ' '"), "tray.korvex tray.png ");
    EXPECT_EQ(Form->ExitStatus(), 0);
  }
}

// A save that fails while a close waits for it (the disk reports a failed write at the file's
// close): no box waits for an answer nobody is there to give, the failure goes to standard error,
// the old file stays, and the window closes.
TEST_F(OutlinesFileRoadTest, ASaveThatFailsWhileTheWindowClosesIsToldOnStandardError) {
  TScratchDir dir;
  const std::string korvex = dir / "tray.korvex";
  const std::string old = SaveOutlinesInThenChange(dir);
  ASSERT_FALSE(HasFailure());
  TFailingCloseStream::Into(*Form);
  bool boxShown = false;
  Application->OnIdle = [&](TObject*, bool& Done) {
    Done = false;
    if (auto* box = dynamic_cast<TMessageForm*>(Screen->ActiveForm()); box != nullptr && !boxShown) {
      boxShown = true;
      box->SetModalResult(mrOk);
    }
    PostMessage(Form->Handle(), WM_NULL, 0, 0);
  };
  testing::internal::CaptureStderr();
  const bool closed = CloseWaitsFor(CloseRoads()[0], [&] { Form->N5->Click(); });
  const std::string errors = testing::internal::GetCapturedStderr();
  Application->OnIdle = nullptr;
  EXPECT_TRUE(closed);
  EXPECT_FALSE(boxShown);
  EXPECT_EQ(Form->ExitStatus(), 1);
  EXPECT_NE(errors.find("vlet: Не удалось сохранить объекты в файл \"" + korvex + "\": ошибка ввода-вывода на диске.\n"),
            std::string::npos)
      << errors;
  EXPECT_EQ(ShOutput("md5sum < '" + korvex + "'"), old);
  EXPECT_EQ(ShOutput("ls -A '" + dir.Path() + "' | tr '\\n' ' '"), "tray.korvex tray.png ");
}

// A close during the load: the outlines are all in the view before the window closes.
TEST_F(OutlinesFileRoadTest, ACloseDuringTheLoadWaitsForIt) {
  const std::string korvex = TrayDir->Path() + "tray.korvex";
  for (const TCloseRoad& road : CloseRoads()) {
    SCOPED_TRACE(road.What);
    ASSERT_NO_FATAL_FAILURE(MeasureAndSaveOutlines(korvex));
    OpenThroughDialog(Tray);
    ASSERT_EQ(Form->DstImage->ObjectsCount(), 0);
    Integer loaded = -1;
    EXPECT_TRUE(CloseWaitsFor(road, [&] {
      Form->N7->Click();
      loaded = Form->DstImage->ObjectsCount();
    }));
    EXPECT_EQ(loaded, 5);
  }
}

// As an ordinary user: outlines saved, then the file marked read-only (chmod 444), or its folder
// closed to writing (chmod 555). A second save is refused with the same box either way, naming the
// file and the missing right, and the saved file stays as it was, with nothing beside it.
TEST_F(OutlinesFileRoadTest, AReadOnlyOutlinesFileIsKept) {
  RequireTools({"md5sum", "stat"});
  struct TCase {
    const char* What;
    bool LockFolder;  // else the file
  };
  for (const TCase& c : {TCase{"a read-only file", false}, TCase{"a folder without the right to write", true}}) {
    SCOPED_TRACE(c.What);
    TScratchDir dir;
    const std::string korvex = dir / "tray.korvex";
    const std::string saved = SaveOutlinesInThenChange(dir);
    ASSERT_FALSE(HasFailure());
    const std::string locked = c.LockFolder ? dir.Path() : korvex;
    ASSERT_EQ(::chmod(locked.c_str(), c.LockFolder ? 0555 : 0444), 0);
    const std::string mode = ShOutput("stat -c %a '" + korvex + "'");
    TShownMessage shown;
    {
      TOrdinaryUserScope user;
      ASSERT_EQ(TOrdinaryUserScope::OpenError(c.LockFolder ? dir / "probe" : korvex, O_WRONLY | O_CREAT), EACCES)
          << "this user writes past permissions";
      shown = MessageFrom([&] { Form->N5->Click(); });
    }
    ::chmod(dir.Path().c_str(), 0755);
    EXPECT_EQ(shown.Text, Utf8ToAnsi(("Не удалось сохранить объекты в файл \"" + korvex +
                                      "\": нет прав доступа к файлу или папке.").c_str()));
    EXPECT_EQ(shown.Caption, Form->Caption());
    EXPECT_EQ(shown.Icon, UINT(MB_ICONHAND));
    EXPECT_EQ(Form->ExitStatus(), 0) << "the operator read the box";
    EXPECT_EQ(ShOutput("md5sum < '" + korvex + "'"), saved);
    EXPECT_EQ(ShOutput("stat -c %a '" + korvex + "'"), mode);
    EXPECT_EQ(ShOutput("ls -A '" + dir.Path() + "' | tr '\\n' ' '"), "tray.korvex tray.png ");
  }
}

// An outlines file that holds other objects besides the kernels' outlines (a text "Надпись" and a
// box, as another program may add them): a double click describes a kernel's outline, and nothing
// else as a kernel.
TEST_F(OutlinesFileRoadTest, ADoubleClickDescribesKernelsOnly) {
  const std::string korvex = TrayDir->Path() + "tray.korvex";
  OpenAndMeasure();
  TIEImageVect& view = *Form->DstImage;
  const auto added = [&](TIEVObjectKind Kind, const TRect& Box) {
    const hobj h = view.AddNewObject();
    view.SetObjKind(h, Kind);
    TIEVObjRecord& rec = *view.GetObjRecord(h);
    rec.X1 = Box.left, rec.Y1 = Box.top, rec.X2 = Box.right, rec.Y2 = Box.bottom;
    rec.BrushStyle = bsSolid;
    if (Kind == iekTEXT) rec.Text = Utf8ToAnsi("Надпись");
    view.SetObjName(h, Utf8ToAnsi("Надпись"));
    view.SetObjTag(h, 50);
  };
  added(iekTEXT, TRect{20, 20, 120, 60});
  added(iekBOX, TRect{20, 420, 120, 480});
  std::remove(korvex.c_str());
  Form->N5->Click();
  OpenThroughDialog(Tray);
  Form->N7->Click();
  ASSERT_EQ(view.ObjectsCount(), 7);
  view.SetZoom(100);
  view.SetViewXY(0, 0);
  Application->ProcessMessages();
  const auto doubleClicked = [&](int X, int Y) {
    const POINT at = view.ClientToScreen(TPoint{view.XBmp2Scr(X), view.YBmp2Scr(Y)});
    return MessageFrom([&] {
      Host().Click(at.x, at.y);
      Host().Click(at.x, at.y);
      Application->ProcessMessages();
    });
  };
  EXPECT_EQ(doubleClicked(70, 40).Text, "") << "the text";
  EXPECT_EQ(doubleClicked(70, 450).Text, "") << "the box";
  const TPoint onOutline = view.ObjRecord(2).PolyPoints.at(0);
  EXPECT_EQ(doubleClicked(onOutline.x, onOutline.y).Text,
            Utf8ToAnsi("Вирельность: 50%\n\rГруппа: частично вирельное\n\rСхема классификации: 30-70"));
}

// "Загрузить объекты" over outlines just measured, from a file another program still copies (cut
// at 3,000 bytes, in its image; at its half, at 90 %, one byte short) or with 4 KB zeroed at its half: the box
// names the cause (where the file ends, as stat gives its size; damaged data), and the view keeps
// the outlines it showed, none of the file's, so that "Сохранить объекты" afterwards writes them
// whole, as korvex_file.py reads the file.
TEST_F(OutlinesFileRoadTest, AFailedLoadKeepsTheOutlinesShownAndSaysWhy) {
  RequireTools({"python3", "md5sum", "stat", "head", "dd", "cp"});
  TScratchDir dir;
  const std::string korvex = dir / "tray.korvex", whole = dir / "whole.korvex";
  SaveOutlinesInThenChange(dir);
  ASSERT_FALSE(HasFailure());
  std::filesystem::copy_file(korvex, whole);
  const long long size = std::stoll(ShOutput("stat -c %s '" + whole + "'"));
  ASSERT_GE(size, 2 * 4096) << "the tray's outlines file is smaller than the 4 KB zeroed at its half need";
  const std::string rgb = ImageRgbMd5(*Form->DstImage, dir / "result.rgb");
  std::filesystem::remove(dir / "result.rgb");
  struct TCase {
    std::string What, Make, Cause;
  };
  const auto cut = [&](long long At) {
    return TCase{"cut at " + std::to_string(At) + " of " + std::to_string(size),
                 "head -c " + std::to_string(At) + " '" + whole + "' > '" + korvex + "'",
                 "файл обрывается на байте " + std::to_string(At)};
  };
  const std::vector<TCase> cases{
      cut(3000), cut(size / 2), cut(size * 9 / 10), cut(size - 1),
      {"4 KB zeroed at the half",
       "cp '" + whole + "' '" + korvex + "' && dd if=/dev/zero of='" + korvex + "' bs=1 seek=" +
           std::to_string(size / 2) + " count=4096 conv=notrunc 2>/dev/null",
       "данные файла повреждены"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    ASSERT_TRUE(Sh(c.Make));
    const TShownMessage shown = MessageFrom([&] { Form->N7->Click(); });
    EXPECT_EQ(shown.Text, Utf8ToAnsi(("Не удалось загрузить объекты из файла \"" + korvex + "\": " + c.Cause + ".").c_str()));
    EXPECT_EQ(shown.Icon, UINT(MB_ICONHAND));
    ASSERT_EQ(Form->DstImage->ObjectsCount(), 5);
    EXPECT_EQ(Form->DstImage->GetObjName(0), "changed");
    EXPECT_EQ(ImageRgbMd5(*Form->DstImage, dir / "result.rgb"), rgb);
    std::filesystem::remove(dir / "result.rgb");

    Form->N5->Click();
    const std::string read = ReadOutlinesFile(korvex);
    EXPECT_NE(read.find("layer 0 800x500 rgb " + rgb + "\n"), std::string::npos) << read;
    EXPECT_NE(read.find("object 0 kind 8 name changed tag 0 pen FF0000 style 9 "), std::string::npos) << read;
    EXPECT_NE(read.find("object 4 kind 8 name 100% tag 100 pen FF0000 style 9 "), std::string::npos) << read;
    EXPECT_EQ(read.find("object 5 "), std::string::npos) << read;
    EXPECT_EQ(read.substr(read.size() - 6), "whole\n") << read;
  }
  // The whole file loads.
  std::filesystem::copy_file(whole, korvex, std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(MessageFrom([&] { Form->N7->Click(); }).Text, "");
  ASSERT_EQ(Form->DstImage->ObjectsCount(), 5);
  EXPECT_EQ(Form->DstImage->GetObjName(0), "0%");
}

// On a full disk the save fails, and a request to end the program (a logout's SIGTERM) comes while
// its box tells so: nobody reads the box, which closes for the request; the failure goes to
// standard error, the window closes, and the program's status is a failure. The outlines saved
// before stay whole, with nothing beside them.
TEST_F(OutlinesFileRoadTest, ASigtermOverAFailedSaveIsToldOnStandardErrorAndFailsTheStatus) {
  TScratchDir dir;
  std::unique_ptr<TFullDisk> full;
  ASSERT_NO_FATAL_FAILURE(MeasureSaveAndFill(dir, full));
  const std::string &disk = full->Path, &korvex = full->Korvex, &saved = full->SavedMd5;

  // The program's own handlers, as its entry holds them.
  TTerminationSignals signals;
  AnsiString boxText;
  bool closed = false;
  auto signalled = std::chrono::steady_clock::time_point{};
  Application->OnIdle = [&](TObject*, bool& Done) {
    Done = false;
    if (auto* box = dynamic_cast<TMessageForm*>(Screen->ActiveForm()); box != nullptr) {
      if (boxText.empty()) {
        boxText = box->Message();
        signalled = std::chrono::steady_clock::now();
        ::kill(::getpid(), SIGTERM);
      } else if (std::chrono::steady_clock::now() - signalled > std::chrono::seconds(20)) {
        box->SetModalResult(mrOk);  // the signal never came through: the test fails below
      }
    }
    PostMessage(Form->Handle(), WM_NULL, 0, 0);
  };
  Form->OnClose = [&](TObject*, TCloseAction& Action) {
    closed = true;
    Action = caNone;
  };
  testing::internal::CaptureStderr();
  Form->N5->Click();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!closed && std::chrono::steady_clock::now() < deadline) {
    Application->ProcessMessages();
    ::usleep(10000);
  }
  const std::string errors = testing::internal::GetCapturedStderr();
  Application->OnIdle = nullptr;
  Form->OnClose = nullptr;
  const std::string failure = "Не удалось сохранить объекты в файл \"" + korvex + "\": на диске недостаточно места.";
  EXPECT_EQ(boxText, Utf8ToAnsi(failure.c_str())) << "the box the signal came over";
  EXPECT_TRUE(closed) << "the window did not close for the signal";
  EXPECT_NE(errors.find("vlet: " + failure + "\n"), std::string::npos) << errors;
  EXPECT_EQ(Form->ExitStatus(), 1);
  EXPECT_EQ(ShOutput("md5sum < '" + korvex + "'"), saved);
  EXPECT_EQ(ShOutput("ls -A '" + disk + "' | tr '\\n' ' '"), "filler tray.korvex tray.png ");
}
