/*
 * Drives the main window through open, measure and save on a tray picture that is drawn once per
 * suite and shared by its tests. The helpers build on one another's results: an image is opened
 * through the dialog, measured into five kernels, and its outlines are then saved by a click on
 * N5. Those that work on a copy of the tray expect the outlines beside that copy, and return or
 * store a checksum by which a later overwrite can be told.
 */
#include "TrayWindowFixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "KernelTrayFile.h"
#include "image/view/TIEImageVect.h"
#include "platform/forms/Memo.h"
#include "platform/forms/Menus.h"
#include "platform/rtl/FileUtils.h"
#include "platform/ui/HostInput.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

const std::vector<TCloseRoad>& CloseRoads() {
  static const std::vector<TCloseRoad> roads = {
      {"a quit request", [](TForm1&) { HostQuitRequest(); }},
      {"the close box", [](TForm1& F) { HostCloseRequest(F.Handle()); }},
  };
  return roads;
}

TScratchDir* TrayWindowTest::TrayDir = nullptr;
std::string TrayWindowTest::Tray;
bool TrayWindowTest::TrayMade = false;

void TrayWindowTest::SetUpTestSuite() {
  MainWindowTest::SetUpTestSuite();
  TrayDir = new TScratchDir;
  Tray = *TrayDir / "tray.png";
  TrayMade = WriteKernelTray(Tray);
}

void TrayWindowTest::TearDownTestSuite() {
  delete TrayDir;
  TrayDir = nullptr;
  MainWindowTest::TearDownTestSuite();
}

void TrayWindowTest::SetUp() {
  if (!TrayMade) GTEST_SKIP() << "no tray";
  MainWindowTest::SetUp();
  // Starts from the settings in force, so only the decimal separator differs while the guard
  // lives.
  TFormatSettings comma = FormatSettings();
  comma.DecimalSeparator = ',';
  Separator = std::make_unique<TFormatSettingsGuard>(comma);
}

void TrayWindowTest::TearDown() {
  // The guard goes before the window is torn down, the reverse of the order in SetUp.
  Separator.reset();
  MainWindowTest::TearDown();
}

void TrayWindowTest::OpenAndMeasure() {
  OpenThroughDialog(Tray);
  ASSERT_EQ(Form->ImageFileName, Tray);
  MeasureWithEnter();
  ASSERT_EQ(KernelLists().Count(), 5u);
}

void TrayWindowTest::MeasureAndSaveOutlines(const std::string& Korvex) {
  OpenAndMeasure();
  // A file left from an earlier save would satisfy the check below even if this save wrote
  // nothing.
  std::remove(Korvex.c_str());
  Form->N5->Click();
  ASSERT_TRUE(FileExists(Korvex));
}

std::string TrayWindowTest::SaveOutlinesInThenChange(const std::string& Folder) {
  const std::string image = Folder + "tray.png", korvex = Folder + "tray.korvex";
  std::filesystem::copy_file(Tray, image);
  OpenThroughDialog(image);
  // EXPECT is used because the ASSERT macros return without a value and cannot stand in a function
  // that returns a string.
  EXPECT_EQ(Form->ImageFileName, image);
  MeasureWithEnter();
  EXPECT_EQ(KernelLists().Count(), 5u);
  Form->N5->Click();
  EXPECT_TRUE(FileExists(korvex));
  Form->DstImage->SetObjName(0, "changed");
  // Read from standard input, md5sum prints no file name, so sums of files at different paths can
  // be compared as text.
  return ShOutput("md5sum < '" + korvex + "'");
}

// The lazy unmount detaches the folder even while something on it is still open.
TrayWindowTest::TFullDisk::~TFullDisk() { std::system(("umount -l '" + Path + "'").c_str()); }

void TrayWindowTest::MeasureSaveAndFill(const TScratchDir& ADir, std::unique_ptr<TFullDisk>& ADisk) {
  RequireTools({"mount", "umount", "dd", "md5sum"});
  const std::string disk = ADir / "disk";
  std::filesystem::create_directory(disk);
  if (ShStatus("mount -t tmpfs -o size=1m tmpfs '" + disk + "' 2>/dev/null") != 0)
    SkipOrFailUnderCI("a memory disk cannot be mounted here");
  // The disk is handed over right after mounting, so a failed ASSERT below still leaves an owner
  // that unmounts it.
  ADisk.reset(new TFullDisk{disk, disk + "/tray.korvex", ""});
  std::filesystem::copy_file(Tray, disk + "/tray.png");
  OpenThroughDialog(disk + "/tray.png");
  ASSERT_EQ(Form->ImageFileName, disk + "/tray.png");
  MeasureWithEnter();
  ASSERT_EQ(KernelLists().Count(), 5u);
  Form->N5->Click();
  ASSERT_TRUE(FileExists(ADisk->Korvex));
  // The sum is taken before the disk fills, as the reference for what the file held.
  ADisk->SavedMd5 = ShOutput("md5sum < '" + ADisk->Korvex + "'");
  // dd ends with an error once the disk is full, hence "|| true"; its message comes on standard
  // error, hence the redirection.
  const std::string dd = ShOutput("dd if=/dev/zero of='" + disk + "/filler' bs=4k 2>&1 || true");
  ASSERT_NE(dd.find("No space left on device"), std::string::npos) << dd;
}

std::vector<AnsiString> TrayWindowTest::MemoLines() const {
  std::vector<AnsiString> lines;
  for (Integer i = 0; i < Form->Memo1->Lines()->Count(); ++i) lines.push_back(Form->Memo1->Lines()->Strings(i));
  return lines;
}
