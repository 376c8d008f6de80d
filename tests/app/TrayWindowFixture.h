#pragma once
// The main window with the kernel tray (KernelTrayFile.h), drawn once for the suite, and the steps
// the road tests share: open it, measure it, save its outlines. Numbers show with a decimal comma.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "platform/rtl/FormatSettings.h"
#include "support/ScratchDir.h"



// The two ways a close reaches the window: a quit request (what a logout's SIGTERM, a lost
// terminal's SIGHUP or Ctrl+C become) and the window's close box.
struct TCloseRoad {
  const char* What;
  std::function<void(TForm1&)> Ask;
};
const std::vector<TCloseRoad>& CloseRoads();

class TrayWindowTest : public MainWindowTest {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;
  // Opens the tray and measures it with the dialog as it stands.
  void OpenAndMeasure();
  // Opens and measures the tray and saves its outlines afresh as Korvex ("Сохранить объекты").
  void MeasureAndSaveOutlines(const std::string& Korvex);
  // The same for a copy of the tray in Dir, its outlines saved beside it as tray.korvex, then
  // changed (the first outline renamed "changed"), so that a save that gets through shows; the md5
  // of the saved file as md5sum prints it.
  std::string SaveOutlinesInThenChange(const TScratchDir& Dir) { return SaveOutlinesInThenChange(Dir.Path()); }
  // The same in a folder given by its path, with its trailing delimiter.
  std::string SaveOutlinesInThenChange(const std::string& Folder);
  std::vector<AnsiString> MemoLines() const;

  // A full disk holding the measured tray's outlines: a 1 MB memory disk mounted in a folder, a copy
  // of the tray on it opened and measured, its outlines saved as tray.korvex (their md5 as md5sum
  // prints it), then the rest of the disk taken by dd up to the system's "No space left on device".
  // The disk is unmounted with the object; a test where no disk can be mounted is skipped.
  struct TFullDisk {
    std::string Path, Korvex, SavedMd5;
    ~TFullDisk();
  };
  void MeasureSaveAndFill(const TScratchDir& ADir, std::unique_ptr<TFullDisk>& ADisk);

  std::unique_ptr<TFormatSettingsGuard> Separator;
  static TScratchDir* TrayDir;
  static std::string Tray;
  static bool TrayMade;
};
