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

#include "support/ScratchDir.h"
#include "support/Tools.h"
#include "support/XInput.h"
#include "support/Xvfb.h"

extern char** environ;

namespace {

// The built program, started with this test's environment less every word on a desktop, plus
// `Desktop`; its standard error goes to a file, or with `ErrorsUnread` to a pipe whose reader is gone.
class TStartedProgram {
 public:
  explicit TStartedProgram(const std::map<std::string, std::string>& Desktop, bool ErrorsUnread = false) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string var(*e);
      const std::string name = var.substr(0, var.find('='));
      if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "SDL_VIDEODRIVER" && name != "XDG_RUNTIME_DIR")
        env.push_back(var);
    }
    for (const auto& [name, value] : Desktop) env.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    FErrors = FScratch / "stderr";
    int err = open(FErrors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int unread[2];
    if (ErrorsUnread && pipe(unread) == 0) {
      close(unread[0]);
      close(err);
      err = unread[1];
    }
    const int none = open("/dev/null", O_RDWR);
    char program[] = VLET_PROGRAM;
    char* argv[] = {program, nullptr};
    FPid = fork();
    if (FPid == 0) {
      dup2(none, 0);
      dup2(none, 1);
      dup2(err, 2);
      execve(program, argv, envp.data());
      _exit(127);
    }
    close(err);
    close(none);
  }
  ~TStartedProgram() {
    if (FPid > 0 && !FEnded) {
      kill(FPid, SIGKILL);
      waitpid(FPid, nullptr, 0);
    }
  }
  TStartedProgram(const TStartedProgram&) = delete;
  TStartedProgram& operator=(const TStartedProgram&) = delete;

  bool Started() const { return FPid > 0; }
  // Waits at most `Seconds` for the program to end; true when it has.
  bool Ended(double Seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
    while (!FEnded) {
      if (waitpid(FPid, &FStatus, WNOHANG) == FPid) FEnded = true;
      else if (std::chrono::steady_clock::now() >= deadline) break;
      else std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return FEnded;
  }
  int ExitCode() const { return FEnded && WIFEXITED(FStatus) ? WEXITSTATUS(FStatus) : -1; }
  int Signal() const { return FEnded && WIFSIGNALED(FStatus) ? WTERMSIG(FStatus) : 0; }
  std::string Errors() const {
    std::ifstream in(FErrors);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  TScratchDir FScratch;
  std::string FErrors;
  pid_t FPid = -1;
  bool FEnded = false;
  int FStatus = 0;
};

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
