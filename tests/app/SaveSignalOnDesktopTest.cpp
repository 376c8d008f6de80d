// The real program on a private X server, ended by one SIGTERM (a logout) while it saves the
// outlines onto a disk without room for them: the save fails, nobody is there to read a box, so the
// program ends by itself with the failure on standard error and a failed status, the outlines saved
// before kept whole.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>
#include <sys/statvfs.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <string>
#include <thread>

#include "KernelTrayFile.h"
#include "ProgramOnDesktop.h"
#include "ProgramWindows.h"
#include "StartedProgram.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"
#include "support/XInput.h"

namespace {

// Whether the process holds a file open in Folder other than Except: the outlines being written
// beside their file (unnamed until whole).
bool SaveSignalWritesInto(pid_t Pid, const std::string& Folder, const std::string& Except) {
  std::error_code error;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(Pid) + "/fd", error)) {
    std::error_code unreadable;
    const std::string target = std::filesystem::read_symlink(fd.path(), unreadable).string();
    if (!unreadable && target.rfind(Folder + "/", 0) == 0 && target != Except) return true;
  }
  return false;
}

// The bytes free on the file system that holds Path.
unsigned long long SaveSignalFreeBytes(const std::string& Path) {
  struct statvfs s {};
  return statvfs(Path.c_str(), &s) == 0 ? static_cast<unsigned long long>(s.f_bavail) * s.f_frsize : 0;
}

TEST(SaveSignalOnDesktop, OneSigtermDuringAFailingSaveEndsTheProgramWithTheFailureOnStandardError) {
  RequireTools({"Xvfb", "xdotool", "convert", "mount", "umount", "dd", "md5sum"});
  TScratchDir dir;
  const std::string disk = dir / "disk", tray = disk + "/tray.png", korvex = disk + "/tray.korvex";
  std::filesystem::create_directory(disk);
  if (ShStatus("mount -t tmpfs -o size=64m tmpfs '" + disk + "' 2>/dev/null") != 0)
    SkipOrFailUnderCI("a memory disk cannot be mounted here");
  struct TUnmount {
    std::string Path;
    ~TUnmount() { std::system(("umount -l '" + Path + "'").c_str()); }
  } unmount{disk};
  // The tray tiled to 4800 x 3200, as large as a laboratory's scan: its outlines take a while to
  // write, and the signal comes while they are written.
  ASSERT_TRUE(WriteKernelTray(dir / "small.png"));
  ASSERT_TRUE(Sh("convert '" + dir / "small.png" + "' -write mpr:tile +delete -size 4800x3200 tile:mpr:tile "
                 "-units PixelsPerInch -density 600 PNG24:'" + tray + "'"));

  TProgramOnDesktop desktop;
  const std::string &display = desktop.Display(), &main = desktop.Main();
  TStartedProgram& program = desktop.Program();

  // "Открыть", the tray's name typed into the dialog; "Измерить", Enter on its dialog.
  ASSERT_TRUE(ProgramOpens(display, main, tray)) << "no open dialog, or it stayed";
  ASSERT_TRUE(ProgramMeasures(display, main)) << "no parameters dialog, or it stayed";
  ASSERT_TRUE(program.Idle(2, 300)) << "the measurement did not end";

  // "Сохранить объекты" from the image's menu: the fourth item, under the zooms and "Копировать".
  const auto save = [&] {
    XDoToolOn(display, "mousemove --window " + main + " 640 600 click 3");
    ASSERT_TRUE(program.Idle(1, 20));
    XDoToolOn(display, "key Down Down Down Down Return");
  };
  save();
  ASSERT_TRUE(ProgramAwait(60, [&] { return std::filesystem::exists(korvex); }));
  ASSERT_TRUE(program.Idle(2, 120)) << "the first save did not end";
  const std::string saved = ShOutput("md5sum < '" + korvex + "'");
  const auto size = std::filesystem::file_size(korvex);
  // The room left is half of what the outlines take.
  const unsigned long long fill = (SaveSignalFreeBytes(disk) - size / 2) / 4096;
  ASSERT_TRUE(Sh("dd if=/dev/zero of='" + disk + "/filler' bs=4096 count=" + std::to_string(fill) + " 2>/dev/null"));

  // The signal as soon as the new outlines are being written: while the save runs.
  save();
  bool writing = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!(writing = SaveSignalWritesInto(program.Pid(), disk, tray)) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  ASSERT_EQ(::kill(program.Pid(), SIGTERM), 0);
  EXPECT_TRUE(writing) << "the save was not seen writing: the signal came after it";
  ASSERT_TRUE(program.Ended(60)) << "the program still runs 60 s after one SIGTERM (a box waits?); standard error: "
                                 << program.Errors();
  EXPECT_EQ(program.ExitCode(), 1) << program.Errors();
  EXPECT_NE(program.Errors().find("vlet: Не удалось сохранить объекты в файл \"" + korvex +
                                  "\": на диске недостаточно места.\n"),
            std::string::npos)
      << program.Errors();
  EXPECT_EQ(ShOutput("md5sum < '" + korvex + "'"), saved);
  EXPECT_EQ(ShOutput("ls -A '" + disk + "' | tr '\\n' ' '"), "filler tray.korvex tray.png ");
}

}  // namespace
