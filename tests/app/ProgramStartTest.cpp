// The program as it is started from outside: on the desktop it was started on it shows its window;
// where it cannot show one it says why on standard error and ends with a failed status at once,
// never running on without a window. When its X server goes, it ends saying so.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "StartedProgram.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"
#include "support/XInput.h"
#include "support/Xvfb.h"

namespace {

// An X display number that no server has taken.
std::string DisplayWithoutServer() {
  for (int n = 400;; ++n) {
    struct stat st;
    if (stat(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), &st) != 0 &&
        stat(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), &st) != 0)
      return ":" + std::to_string(n);
  }
}

struct TStartCase {
  const char* What;
  std::map<std::string, std::string> Desktop;
  std::string Says;  // a part of what standard error must hold
};

TEST(ProgramStart, WithoutADesktopToShowItsWindowItSaysWhyAndFails) {
  const std::string noServer = DisplayWithoutServer();
  TScratchDir runtime;  // a Wayland client's own folder, holding no compositor's socket
  chmod(runtime.Path().c_str(), 0700);
  const TStartCase cases[] = {
      {"a DISPLAY that names no X server", {{"DISPLAY", noServer}}, "cannot open the X display \"" + noServer + "\""},
      {"no desktop named at all", {}, "no desktop to show the window on: neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {"a driver that shows nothing asked for",
       {{"DISPLAY", noServer}, {"SDL_VIDEODRIVER", "offscreen"}},
       "cannot open the X display \"" + noServer + "\""},
      {"a driver that shows nothing asked for, no desktop named", {{"SDL_VIDEODRIVER", "dummy"}},
       "no desktop to show the window on: neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {"a WAYLAND_DISPLAY that names no compositor",
       {{"WAYLAND_DISPLAY", "wayland-none"}, {"XDG_RUNTIME_DIR", runtime.Path()}},
       "cannot open the Wayland display \"wayland-none\""},
  };
  for (const TStartCase& c : cases) {
    TStartedProgram program(c.Desktop);
    ASSERT_TRUE(program.Started()) << c.What;
    if (!program.Ended(10)) {
      ADD_FAILURE() << c.What << ": still running 10 s after its start; standard error: " << program.Errors();
      continue;
    }
    // A failed status of its own, not a signal (a sanitizer's run may change which).
    EXPECT_GT(program.ExitCode(), 0) << c.What << "; standard error: " << program.Errors();
    EXPECT_NE(program.Errors().find("vlet: " + c.Says), std::string::npos)
        << c.What << "; standard error: " << program.Errors();
  }
}

// Its standard error a pipe nobody reads (a launcher that went): the word why it cannot start fails to
// be written, and it still ends with its own failed status, not silently by SIGPIPE.
TEST(ProgramStart, AStartFailureToldToAPipeNobodyReadsStillFails) {
  TStartedProgram program({}, true);
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(program.Ended(10)) << "still running 10 s after its start";
  EXPECT_EQ(program.Signal(), 0) << "ended by signal " << program.Signal();
  EXPECT_GT(program.ExitCode(), 0);
}

// The titles of the windows the X server shows (viewable ones), one a line.
std::string ShownTitles(const std::string& Display) {
  return XDoToolOutputOn(Display, "search --onlyvisible --name . 2>/dev/null | while read id; do DISPLAY=" + Display +
                                      " xdotool getwindowname $id 2>/dev/null; done");
}

// Waits up to a minute for the program's main window on the display; true when the X server shows it.
bool MainWindowShown(TStartedProgram& AProgram, const std::string& ADisplay) {
  const std::string title = "ВЕЛТ: Вирельность";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool shown = false;
  while (!shown && std::chrono::steady_clock::now() < deadline && !AProgram.Ended(0.2))
    shown = ("\n" + ShownTitles(ADisplay)).find("\n" + title + "\n") != std::string::npos;
  EXPECT_TRUE(shown) << "no window named " << title << " shown; the program "
                     << (AProgram.Ended(0) ? "ended with status " + std::to_string(AProgram.ExitCode()) : "runs on")
                     << "; standard error: " << AProgram.Errors();
  return shown;
}

TEST(ProgramStart, OnAnXServerItShowsItsMainWindow) {
  RequireTools({"Xvfb", "xdotool"});
  TXvfb server;
  if (server.Display().empty()) SkipOrFailUnderCI("Xvfb could not be started");
  // Beside the X server a compositor is named too, and a driver that shows nothing is asked for:
  // the window still comes on the X server.
  TStartedProgram program({{"DISPLAY", server.Display()}, {"WAYLAND_DISPLAY", "wayland-none"},
                           {"SDL_VIDEODRIVER", "offscreen"}});
  ASSERT_TRUE(program.Started());
  MainWindowShown(program, server.Display());
  // The test's fonts are there: nothing to say about them.
  EXPECT_EQ(program.Errors().find("font"), std::string::npos) << program.Errors();
}

// The share of the W x H area at the screen's top left that is neither black nor white: the
// window's grey faces, its caption's colour, its pictures.
double ColouredShare(const std::string& Display, int W, int H) {
  const std::vector<unsigned char> rgb = XScreenRGB(Display, 0, 0, W, H);
  if (rgb.empty()) return 0;
  std::size_t coloured = 0;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    const int sum = rgb[i] + rgb[i + 1] + rgb[i + 2];
    if (sum != 0 && sum != 3 * 255) ++coloured;
  }
  return static_cast<double>(coloured) / (rgb.size() / 3);
}

// A screen the program can draw on shows the window drawn (grey faces, not black); on a colour-
// mapped 8-bit screen, where every pixel would be black, it says why and ends at once with a failed
// status, as where no display opens.
TEST(ProgramStart, ItDrawsOnTrueColourScreensAndRefusesAColourMappedOne) {
  RequireTools({"Xvfb", "xdotool", "import"});
  for (const char* depth : {"8", "16", "24"}) {
    SCOPED_TRACE(std::string("a screen of ") + depth + " bits");
    TXvfb server(std::vector<std::string>{std::string("1280x1024x") + depth});
    if (server.Display().empty()) SkipOrFailUnderCI("Xvfb could not be started");
    TStartedProgram program({{"DISPLAY", server.Display()}});
    ASSERT_TRUE(program.Started());
    if (std::string(depth) == "8") {
      ASSERT_TRUE(program.Ended(10)) << "still running 10 s after its start; standard error: " << program.Errors();
      EXPECT_EQ(program.ExitCode(), 1) << program.Errors();
      EXPECT_NE(program.Errors().find("vlet: the X display \"" + server.Display() +
                                      "\" has a screen of 8 bits per pixel in a colour map: the program draws only "
                                      "on a true-colour screen of 15 bits per pixel or more\n"),
                std::string::npos)
          << program.Errors();
      continue;
    }
    ASSERT_TRUE(MainWindowShown(program, server.Display()));
    // The maximised window's top: caption, menu and buttons are drawn within seconds of showing.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    double share = 0;
    while ((share = ColouredShare(server.Display(), 400, 120)) < 0.5 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_GE(share, 0.5) << "the window's top is black or white";
  }
}

// Without any font (a fontconfig configuration that names no font folder) every letter is a box:
// the program says so on standard error, and runs on.
TEST(ProgramStart, WithoutAnyFontItSaysSo) {
  RequireTools({"Xvfb", "xdotool"});
  TScratchDir dir;
  const std::string conf = dir / "fonts.conf";
  std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                         "<fontconfig><cachedir>" << dir.Path() << "cache</cachedir></fontconfig>\n";
  TXvfb server;
  if (server.Display().empty()) SkipOrFailUnderCI("Xvfb could not be started");
  TStartedProgram program({{"DISPLAY", server.Display()}, {"FONTCONFIG_FILE", conf}});
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(MainWindowShown(program, server.Display()));
  EXPECT_NE(program.Errors().find("vlet: no font can be found (fontconfig names no font file that can be read): "
                                  "every letter shows as a box\n"),
            std::string::npos)
      << program.Errors();
}

// The X server stops under the running program (a session that ends, a forwarded connection that
// drops): the program says so and ends with a failed status of its own, not a crash in its exit.
TEST(ProgramStart, WhenItsXServerGoesItSaysSoAndEnds) {
  RequireTools({"Xvfb", "xdotool"});
  auto server = std::make_unique<TXvfb>();
  if (server->Display().empty()) SkipOrFailUnderCI("Xvfb could not be started");
  const std::string display = server->Display();
  TStartedProgram program({{"DISPLAY", display}});
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(MainWindowShown(program, display));
  server.reset();
  ASSERT_TRUE(program.Ended(10)) << "still running 10 s after its X server stopped; standard error: "
                                 << program.Errors();
  EXPECT_EQ(program.ExitCode(), 1) << "standard error: " << program.Errors();
  const std::string errors = program.Errors();
  EXPECT_NE(errors.find("vlet: the connection to the X server \"" + display + "\" was lost; the program ends\n"),
            std::string::npos)
      << errors;
  EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
}

}  // namespace
