// The real program on a private X server with its address space held (as `prlimit --as` holds it)
// to what a laboratory's tray needs but a much larger scan does not: the larger scan is refused in
// the program's words, and the tray opened and measured before stays, with its results, for every
// command that follows.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>
#include <utility>

#include "KernelTrayFile.h"
#include "ProgramOnDesktop.h"
#include "ProgramWindows.h"
#include "StartedProgram.h"
#include "support/Instrumented.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"
#include "support/XInput.h"

namespace {

constexpr unsigned long long MemoryLimit = 240ull << 20;

// A visible window of the program other than the main window Main (a box, a dialog, a hint); empty
// when none. By id: a box bears the main window's title.
std::string MemoryOtherWindow(const std::string& Display, const std::string& Main) {
  std::string id = XDoToolOutputOn(Display, "search --onlyvisible --name . 2>/dev/null | grep -vx '" + Main +
                                                "' | head -n 1");
  while (!id.empty() && id.back() == '\n') id.pop_back();
  return id;
}

// The address space the program holds, in bytes (VmSize); 0 when it cannot be read.
unsigned long long MemoryAddressSpace(pid_t Pid) {
  const std::string line = ShOutput("grep '^VmSize:' /proc/" + std::to_string(Pid) + "/status 2>/dev/null");
  const std::size_t digits = line.find_first_of("0123456789");
  return digits == std::string::npos ? 0 : std::stoull(line.substr(digits)) << 10;
}

TEST(MemoryOnDesktop, AScanLargerThanMemoryAllowsKeepsTheMeasuredTrayForEveryCommand) {
#if defined(VLET_INSTRUMENTED_TREE)
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
#endif
  RequireTools({"Xvfb", "xdotool", "convert", "md5sum", "xclip", "identify"});
  TScratchDir dir;
  const std::string tray = dir / "tray.png", large = dir / "large.png", korvex = dir / "tray.korvex";
  // The tray tiled to 2400 x 1600, a laboratory's scan; the large one 6000 x 4000 (72 MB of pixels,
  // twice that while it goes into the view).
  ASSERT_TRUE(WriteKernelTray(dir / "small.png"));
  for (const auto& [file, size] : {std::pair{tray, "2400x1600"}, std::pair{large, "6000x4000"}})
    ASSERT_TRUE(Sh("convert '" + dir / "small.png" + "' -write mpr:tile +delete -size " + size +
                   " tile:mpr:tile -units PixelsPerInch -density 600 PNG24:'" + file + "'"));

  // 240 MB: the tray opens and is measured, the large scan is refused (here it was from 390 MB on
  // that it opened).
  TProgramOnDesktop desktop(MemoryLimit);
  const std::string &display = desktop.Display(), &main = desktop.Main();
  TStartedProgram& program = desktop.Program();

  const auto open = [&](const std::string& File) {
    ASSERT_TRUE(ProgramOpens(display, main, File)) << "no open dialog, or it stayed";
  };
  // The pointer rests on the image, away from the buttons and their hints.
  const auto park = [&] { XDoToolOn(display, "mousemove --window " + main + " 640 600"); };
  const auto measure = [&] {
    ASSERT_TRUE(ProgramMeasures(display, main)) << "no parameters dialog, or it stayed";
    park();
    ASSERT_TRUE(program.Idle(2, 120)) << "the measurement did not end";
  };
  // The Nth item of the image's menu: 3 "Копировать", 4 "Сохранить объекты".
  const auto menu = [&](int Item) {
    XDoToolOn(display, "mousemove --window " + main + " 640 600 click 3");
    ASSERT_TRUE(program.Idle(1, 20));
    std::string keys;
    for (int i = 0; i < Item; ++i) keys += " Down";
    XDoToolOn(display, "key" + keys + " Return");
    ASSERT_TRUE(program.Idle(1, 60));
  };
  // The outlines shown, saved anew beside the tray: what the window holds, read back.
  const auto saved = [&] {
    std::filesystem::remove(korvex);
    menu(4);
    EXPECT_TRUE(ProgramAwait(60, [&] { return std::filesystem::exists(korvex) && program.Idle(1, 20); }))
        << "nothing saved; standard error: " << program.Errors();
    return ShOutput("md5sum < '" + korvex + "' 2>/dev/null");
  };
  // The box the large scan's open brings; its id.
  const auto refused = [&] {
    open(large);
    park();
    std::string box;
    EXPECT_TRUE(ProgramAwait(60, [&] { return !(box = MemoryOtherWindow(display, main)).empty(); }))
        << "the large scan was not refused";
    return box;
  };

  open(tray);
  measure();
  const std::string measured = saved();
  ASSERT_FALSE(HasFailure());

  const std::string box = refused();
  ASSERT_FALSE(box.empty());
  ASSERT_TRUE(ProgramAwait(20, [&] { return ProgramWindowFocused(display, box); }));
  XDoToolOn(display, "key Return");
  ASSERT_TRUE(ProgramAwait(20, [&] { return MemoryOtherWindow(display, main).empty(); })) << "the box stayed";
  EXPECT_EQ(saved(), measured) << "the tray's outlines did not stay";

  // "Копировать": the desktop's clipboard then holds the result page, as another program reads it.
  menu(3);
  ASSERT_FALSE(program.Ended(0)) << "the copy ended the program; standard error: " << program.Errors();
  EXPECT_EQ(XToolOutput("DISPLAY=" + display + " xclip -selection clipboard -t image/png -o 2>/dev/null | "
                        "identify -format %wx%h - 2>/dev/null"),
            "2400x1600")
      << "the copy is not on the clipboard";
  // What the measurement made, saved: a box left by the copy or the measurement would stop the save.
  measure();
  ASSERT_FALSE(program.Ended(0)) << "the measurement ended the program; standard error: " << program.Errors();
  EXPECT_EQ(saved(), measured) << "the tray measured again differs";

  // What the box says, asked of the program as a logout asks it: with the box up, a SIGTERM sends
  // its text to standard error.
  const std::string again = refused();
  ASSERT_FALSE(again.empty());
  ASSERT_EQ(::kill(program.Pid(), SIGTERM), 0);
  ASSERT_TRUE(program.Ended(30)) << program.Errors();
  EXPECT_NE(program.ExitCode(), 0);
  EXPECT_NE(program.Errors().find("памят"), std::string::npos) << program.Errors();
  EXPECT_EQ(program.Errors().find("Resource temporarily"), std::string::npos) << program.Errors();
}

// The copy of a measured scan under a limit its desktop copies do not fit in (the X clipboard's PNG
// beside the DIB): the program's memory box, and a request to end the program (a logout) that closes
// it sends the box's text to standard error and ends the program with a failed status.
TEST(MemoryOnDesktop, AMemoryBoxClosedByARequestToEndIsToldOnStandardError) {
#if defined(VLET_INSTRUMENTED_TREE)
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
#endif
  RequireTools({"Xvfb", "xdotool", "convert"});
  TScratchDir dir;
  const std::string tray = dir / "tray.png";
  ASSERT_TRUE(WriteKernelTray(dir / "small.png"));
  ASSERT_TRUE(Sh("convert '" + dir / "small.png" + "' -write mpr:tile +delete -size 2400x1600 tile:mpr:tile "
                 "-units PixelsPerInch -density 600 PNG24:'" + tray + "'"));
  // 150 MB: the scan opens and is measured, its copy for the desktop does not fit.
  TProgramOnDesktop desktop(150ull << 20);
  const std::string &display = desktop.Display(), &main = desktop.Main();
  TStartedProgram& program = desktop.Program();
  ASSERT_TRUE(ProgramOpens(display, main, tray)) << "no open dialog, or it stayed";
  ASSERT_TRUE(ProgramMeasures(display, main)) << "no parameters dialog, or it stayed";
  XDoToolOn(display, "mousemove --window " + main + " 640 600");
  ASSERT_TRUE(program.Idle(2, 120)) << "the measurement did not end";
  // "Копировать", the third item of the image's menu.
  XDoToolOn(display, "mousemove --window " + main + " 640 600 click 3");
  ASSERT_TRUE(program.Idle(1, 20));
  XDoToolOn(display, "key Down Down Down Return");
  std::string box;
  ASSERT_TRUE(ProgramAwait(60, [&] { return !(box = MemoryOtherWindow(display, main)).empty(); }))
      << "no box; standard error: " << program.Errors();
  ASSERT_FALSE(program.Ended(0)) << "the copy ended the program; standard error: " << program.Errors();
  ASSERT_EQ(::kill(program.Pid(), SIGTERM), 0);
  ASSERT_TRUE(program.Ended(30)) << "the box held the program; standard error: " << program.Errors();
  EXPECT_EQ(program.ExitCode(), 1) << program.Errors();
  EXPECT_EQ(program.Errors(), "vlet: Недостаточно памяти для этой операции.\n");
}

// The measurement's threads keep no address space of their own once it is over (a heap of 64 MB
// each, as glibc gives a thread that allocates while another does): under a limit on it, that was
// what the next open, copy or paint needed. Unlimited here, where glibc makes them.
TEST(MemoryOnDesktop, AMeasurementKeepsNoAddressSpaceForItsThreads) {
#if defined(VLET_INSTRUMENTED_TREE)
  GTEST_SKIP() << "the address sanitizer keeps the allocator for itself";
#endif
  RequireTools({"Xvfb", "xdotool", "convert"});
  TScratchDir dir;
  ASSERT_TRUE(WriteKernelTray(dir / "tray.png"));
  TProgramOnDesktop desktop;
  const std::string &display = desktop.Display(), &main = desktop.Main();
  TStartedProgram& program = desktop.Program();
  ASSERT_TRUE(ProgramOpens(display, main, dir / "tray.png"));
  ASSERT_TRUE(program.Idle(1, 60));
  const unsigned long long before = MemoryAddressSpace(program.Pid());
  ASSERT_TRUE(ProgramMeasures(display, main));
  ASSERT_TRUE(program.Idle(2, 120)) << "the measurement did not end";
  EXPECT_LT(MemoryAddressSpace(program.Pid()), before + (32ull << 20)) << "the measurement kept memory";
}

}  // namespace
