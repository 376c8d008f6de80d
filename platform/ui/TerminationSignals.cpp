#include "platform/ui/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/ui/HostInput.h"

namespace {
const int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
// The write end the handler wakes the watcher through; the byte 0 tells the watcher to stop.
std::atomic<int> gWakeFd{-1};
int gReadFd = -1;

extern "C" void NoteTerminationSignal(int Signal) {
  const int saved = errno;
  const char note = static_cast<char>(Signal);
  if (const int fd = gWakeFd.load(); fd >= 0) (void)!write(fd, &note, 1);
  errno = saved;
}

void WatchTerminationSignals(int Fd) {
  char note = 0;
  for (;;) {
    const ssize_t got = read(Fd, &note, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || note == 0) return;
    HostQuitRequest();
  }
}
}  // namespace

TTerminationSignals::TTerminationSignals() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  gReadFd = fds[0];
  gWakeFd.store(fds[1]);
  FWatcher = std::thread(WatchTerminationSignals, fds[0]);
  struct sigaction action {};
  action.sa_handler = NoteTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < kCount; ++i) sigaction(kSignals[i], &action, &FPrevious[i]);
}

TTerminationSignals::~TTerminationSignals() {
  if (!FWatcher.joinable()) return;
  for (int i = 0; i < kCount; ++i) sigaction(kSignals[i], &FPrevious[i], nullptr);
  const int fd = gWakeFd.exchange(-1);
  const char stop = 0;
  (void)!write(fd, &stop, 1);
  FWatcher.join();
  close(fd);
  close(gReadFd);
  gReadFd = -1;
}
