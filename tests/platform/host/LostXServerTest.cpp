// The program's X server goes away under it: whether the loss is met reading what the server sends
// or writing a request to it, the program says so on standard error and ends with status 1; a write
// to the dropped connection does not end it silently by SIGPIPE. Each case runs in a child process,
// which starts the desktop host as the program does (the test programs' main catches broken pipes as
// the program's entry does).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>

#include "SdlTestLoop.h"

namespace {

enum class TLostOn { Read, Write };

LRESULT LostProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }

// The child: shows a window on ADisplay, says so on AReady, waits for the word on AGo, then meets the
// loss. It ends with 0 only when the program went on for 20 s as if nothing had happened.
[[noreturn]] void MeetTheLoss(const std::string& ADisplay, TLostOn AOn, int AReady, int AGo) {
  setenv("DISPLAY", ADisplay.c_str(), 1);
  std::unique_ptr<TUiHost> host = CreateDesktopHost();
  WNDCLASSEX wc;
  wc.lpfnWndProc = LostProc;
  wc.lpszClassName = "LostXServer";
  RegisterClassEx(&wc);
  HWND w = CreateWindowEx(0, "LostXServer", "lost", WS_POPUP | WS_VISIBLE, 100, 100, 120, 80, nullptr, nullptr,
                          nullptr, nullptr);
  EXPECT_TRUE(PumpUntil([] { return FirstSdlWindowId() != 0; }, 20000));
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (w == nullptr || !SDL_GetWindowWMInfo(SDL_GetWindowFromID(FirstSdlWindowId()), &info)) _exit(3);
  Display* display = info.info.x11.display;
  PumpFor(200);
  char c = 'r';
  if (write(AReady, &c, 1) != 1 || read(AGo, &c, 1) != 1) _exit(4);
  if (AOn == TLostOn::Write) {
    // The connection can no longer be written while the server, stopped, cannot close it: the next
    // request meets the loss on its write.
    shutdown(ConnectionNumber(display), SHUT_WR);
    XNoOp(display);
    XFlush(display);
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end) {
    InvalidateRect(w, nullptr, TRUE);
    PumpFor(50);
  }
  _exit(0);
}

struct TEnding {
  int WaitStatus = -1;
  std::string Errors;
};

// Runs the child for AOn, with broken pipes caught (as the program runs) or not, and takes the loss
// to it: the server stopped while it writes, or gone while it reads.
TEnding LoseTheServer(TLostOn AOn, bool ACaught) {
  TXvfb server;
  if (server.Display().empty()) SkipOrFailUnderCI("Xvfb could not be started");
  int ready[2], go[2], errors[2];
  if (pipe(ready) != 0 || pipe(go) != 0 || pipe(errors) != 0) return {};
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (!ACaught) std::signal(SIGPIPE, SIG_DFL);
    dup2(errors[1], 2);
    close(ready[0]);
    close(go[1]);
    close(errors[0]);
    MeetTheLoss(server.Display(), AOn, ready[1], go[0]);
  }
  close(ready[1]);
  close(go[0]);
  close(errors[1]);
  TEnding ending;
  pollfd p{ready[0], POLLIN, 0};
  char c = 0;
  const bool shown = poll(&p, 1, 60000) == 1 && read(ready[0], &c, 1) == 1;
  EXPECT_TRUE(shown) << "the child's window never showed";
  if (AOn == TLostOn::Write) kill(server.Pid(), SIGSTOP);
  else kill(server.Pid(), SIGKILL);
  (void)!write(go[1], &c, 1);
  // The child's standard error to its end, then its status.
  for (char buf[512];;) {
    const ssize_t n = read(errors[0], buf, sizeof buf);
    if (n <= 0) break;
    ending.Errors.append(buf, std::size_t(n));
  }
  waitpid(child, &ending.WaitStatus, 0);
  if (AOn == TLostOn::Write) kill(server.Pid(), SIGCONT);
  close(ready[0]);
  close(go[1]);
  close(errors[0]);
  return ending;
}

TEST(LostXServer, TheProgramSaysSoAndEndsWithOneWhetherItReadsOrWrites) {
  RequireTools({"Xvfb"});
  for (TLostOn on : {TLostOn::Read, TLostOn::Write}) {
    SCOPED_TRACE(on == TLostOn::Read ? "met on a read" : "met on a write");
    const TEnding ending = LoseTheServer(on, true);
    ASSERT_TRUE(WIFEXITED(ending.WaitStatus)) << "ended by signal " << WTERMSIG(ending.WaitStatus) << "; " << ending.Errors;
    EXPECT_EQ(WEXITSTATUS(ending.WaitStatus), 1) << ending.Errors;
    EXPECT_NE(ending.Errors.find("test-platform-host: the connection to the X server \":"), std::string::npos)
        << ending.Errors;
    EXPECT_NE(ending.Errors.find("\" was lost; the program ends\n"), std::string::npos) << ending.Errors;
  }
}

// The case above is a write indeed: left to its default, SIGPIPE ends the child there.
TEST(LostXServer, AWriteToTheLostServerRaisesSigpipeUncaught) {
  RequireTools({"Xvfb"});
  const TEnding ending = LoseTheServer(TLostOn::Write, false);
  ASSERT_TRUE(WIFSIGNALED(ending.WaitStatus)) << "status " << ending.WaitStatus << "; " << ending.Errors;
  EXPECT_EQ(WTERMSIG(ending.WaitStatus), SIGPIPE);
}

}  // namespace
