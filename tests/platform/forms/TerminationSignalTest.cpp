// A program asked to end by a signal (a logout's SIGTERM, a terminal's SIGHUP, Ctrl+C) closes as
// its user would close it, also while a message box or a modal form waits for an answer: the box
// answers Cancel, then the main form's close handlers run, and the program ends with status 0. The
// program runs in a child process, on a private X server and on the headless host, and the test
// sends the signal from outside, as `kill` does.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "platform/forms/Dialogs.h"
#include "platform/forms/Forms.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HeadlessHost.h"
#include "support/Tools.h"
#include "support/Xvfb.h"

namespace {

// What the program shows when the signal comes. PaintFails: the main form's every paint runs out
// of memory, and the box that tells it is up.
enum class TUp { MainFormOnly, MessageBox, ModalForm, BoxOverModalForm, PaintFails };

void Note(int Fd, const std::string& Line) {
  const std::string text = Line + "\n";
  (void)!write(Fd, text.data(), text.size());
}

// The program: a main form whose close handlers report, and what Up asks for shown from the loop.
int SamplerProgram(int Fd, TUp Up) {
  // The desktop host where a display is named; the headless one, which the desktop host never falls
  // back to, where none is.
  const std::unique_ptr<TUiHost> host =
      std::getenv("DISPLAY") != nullptr ? CreateDesktopHost() : std::make_unique<THeadlessHost>();
  TStartupList units{FormsUnit()};
  return ProgramMain(units, [&] {
    TForm* main = nullptr;
    Application->CreateForm(main);
    main->SetCaption("Sampler");
    main->SetBounds(100, 100, 400, 300);
    main->OnCloseQuery = [&](TObject*, bool&) { Note(Fd, "query"); };
    main->OnClose = [&](TObject*, TCloseAction&) { Note(Fd, "close"); };
    if (Up == TUp::PaintFails) {
      // Memory that stays out: every paint of the window fails, the box's loop's own among them.
      main->OnPaint = [](TObject*) { throw std::bad_alloc(); };
      Application->OnException = [&](TObject*, Exception& E) {
        Note(Fd, "told");
        Application->ShowException(E);
      };
    }
    // The first idle step of the main loop shows the box or the modal form; the first of the modal
    // form's loop the box over it.
    int idles = 0;
    // The window is exposed while the box is up, as a desktop does when the box moves; once it was
    // painted again under the box, the box is up.
    TForm* exposedUnder = nullptr;
    bool noted = false;
    auto box = [&] {
      std::unique_ptr<TForm> dialog(CreateMessageDialog("Discard the sample?", mtConfirmation, mbYesNoCancel));
      dialog->OnShow = [&](TObject*) { Note(Fd, "up"); };
      Note(Fd, "box " + std::to_string(dialog->ShowModal()));
    };
    Application->OnIdle = [&](TObject*, bool&) {
      const int idle = ++idles;
      if (idle == 1 && Up == TUp::MainFormOnly) Note(Fd, "up");
      if (idle == 1 && Up == TUp::MessageBox) box();
      if (idle == 1 && (Up == TUp::ModalForm || Up == TUp::BoxOverModalForm)) {
        std::unique_ptr<TForm> modal(new TForm(Application));
        modal->SetCaption("Parameters");
        modal->OnCloseQuery = [&](TObject*, bool&) { Note(Fd, "modal query"); };
        if (Up == TUp::ModalForm) modal->OnShow = [&](TObject*) { Note(Fd, "up"); };
        Note(Fd, "modal " + std::to_string(modal->ShowModal()));
      }
      if (idle == 2 && Up == TUp::BoxOverModalForm) box();
      auto* failure = dynamic_cast<TMessageForm*>(Screen->ActiveForm());
      if (Up != TUp::PaintFails || failure == nullptr || noted) return;
      if (failure != exposedUnder) {
        exposedUnder = failure;
        InvalidateRect(main->Handle(), nullptr, TRUE);
      } else {
        noted = true;
        Note(Fd, "up");
      }
    };
    Application->Run();
    Note(Fd, "end");
  });
}

struct TEnding {
  std::vector<std::string> Lines;  // what the program reported, after "up"
  std::string All;                 // everything it reported
  int Status = -1;                 // its exit status; 128 + the signal's number when one killed it
  bool InTime = false;
};

// Runs the program in a child, sends Signal once it reported "up", and waits for its end.
TEnding SignalProgram(TUp Up, int Signal, int BoundMs) {
  TEnding ending;
  int fds[2];
  if (pipe(fds) != 0) return ending;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    int rc = 120;
    try {
      rc = SamplerProgram(fds[1], Up);
    } catch (...) {
    }
    _exit(rc);
  }
  close(fds[1]);
  std::string pending;
  bool sent = false;
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  };
  // Reads until the pipe closes (the program ended) or the time is up.
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 50) == 1) {
      char buffer[256];
      const ssize_t got = read(fds[0], buffer, sizeof buffer);
      if (got <= 0) break;
      pending.append(buffer, static_cast<std::size_t>(got));
      for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
        const std::string line = pending.substr(0, end);
        ending.All += line + "; ";
        if (line == "up" && !sent) {
          sent = true;
          kill(pid, Signal);
          ending.InTime = true;
        } else if (sent) {
          ending.Lines.push_back(line);
        }
      }
    }
    if (elapsed() > 15000 || (sent && elapsed() > BoundMs + 15000)) break;
  }
  close(fds[0]);
  // The pipe closed: the program ends; give it the bound to be gone.
  int status = 0;
  pid_t done = 0;
  const auto sentAt = std::chrono::steady_clock::now();
  while ((done = waitpid(pid, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() - sentAt < std::chrono::milliseconds(BoundMs))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (done == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ending.InTime = false;
  }
  ending.Status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
  return ending;
}

void ExpectClosedAsByItsUser(TUp Up, int Signal) {
  const TEnding ending = SignalProgram(Up, Signal, 5000);
  ASSERT_TRUE(ending.InTime) << "the program never showed its window, or did not end: " << ending.All;
  EXPECT_EQ(ending.Status, 0);
  std::vector<std::string> expected;
  const std::string cancel = std::to_string(mrCancel);
  if (Up == TUp::MessageBox) expected = {"box " + cancel};
  if (Up == TUp::ModalForm) expected = {"modal query", "modal " + cancel};
  if (Up == TUp::BoxOverModalForm) expected = {"box " + cancel, "modal query", "modal " + cancel};
  // One box, told once the paint was over and never again while its own loop painted.
  if (Up == TUp::PaintFails) {
    EXPECT_EQ(ending.All.find("told; up; "), 0u) << ending.All;
    EXPECT_EQ(ending.All.find("told", 1), std::string::npos) << ending.All;
  }
  // The main form closes after the boxes are gone, outside the routine that asked.
  for (const char* line : {"query", "close", "end"}) expected.push_back(line);
  EXPECT_EQ(ending.Lines, expected);
}

struct TSignalCase {
  TUp Up;
  int Signal;
  const char* Name;
};
const TSignalCase kCases[] = {
    {TUp::MainFormOnly, SIGTERM, "no box, SIGTERM"},
    {TUp::MessageBox, SIGTERM, "a message box, SIGTERM"},
    {TUp::MessageBox, SIGHUP, "a message box, SIGHUP"},
    {TUp::MessageBox, SIGINT, "a message box, SIGINT"},
    {TUp::ModalForm, SIGTERM, "a modal form, SIGTERM"},
    {TUp::BoxOverModalForm, SIGTERM, "a box over a modal form, SIGTERM"},
    {TUp::PaintFails, SIGTERM, "every paint failing, its box up, SIGTERM"},
};

TEST(TerminationSignal, EndsTheProgramOnTheDesktopAsItsUserWould) {
  RequireTools({"Xvfb"});
  TXvfb server;
  if (server.Display().empty()) SkipOrFailUnderCI("Xvfb could not be started");
  const char* before = std::getenv("DISPLAY");
  const std::string saved = before != nullptr ? before : "";
  setenv("DISPLAY", server.Display().c_str(), 1);
  for (const TSignalCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    ExpectClosedAsByItsUser(c.Up, c.Signal);
  }
  if (before != nullptr) setenv("DISPLAY", saved.c_str(), 1);
  else unsetenv("DISPLAY");
}

TEST(TerminationSignal, EndsTheProgramOnTheHeadlessHostAsItsUserWould) {
  const char* before = std::getenv("DISPLAY");
  const std::string saved = before != nullptr ? before : "";
  unsetenv("DISPLAY");
  for (const TSignalCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    ExpectClosedAsByItsUser(c.Up, c.Signal);
  }
  if (before != nullptr) setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
