#include "platform/ui/TerminationSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/ui/HostInput.h"

namespace {
const int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
// The write end the handler wakes the watcher through; -1 once it is being closed.
std::atomic<int> gWakeFd{-1};
// Handlers between their look at gWakeFd and the end of their write: the write end is closed only
// when none is.
std::atomic<int> gNoting{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler needs a lock-free counter");

extern "C" void NoteTerminationSignal(int Signal) {
  const int saved = errno;
  gNoting.fetch_add(1);
  const char note = static_cast<char>(Signal);
  // The end is non-blocking: a full pipe already holds notes enough to wake the watcher.
  if (const int fd = gWakeFd.load(); fd >= 0) (void)!write(fd, &note, 1);
  gNoting.fetch_sub(1);
  errno = saved;
}

// Reads notes until the write end is closed; each is a quit request.
void WatchTerminationSignals(int Fd) {
  char notes[64];
  for (;;) {
    pollfd p{Fd, POLLIN, 0};
    if (poll(&p, 1, -1) < 0 && errno != EINTR) return;
    const ssize_t got = read(Fd, notes, sizeof notes);
    if (got == 0) return;
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return;
    }
    // Several signals before the watcher woke ask for the same end.
    HostQuitRequest();
  }
}
}  // namespace

TTerminationSignals::TTerminationSignals() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  FReadFd = fds[0];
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
  // A handler that began before the handlers were put back may still be writing: no handler takes
  // the end once it is -1, and it is closed when the last that took it is done.
  const int fd = gWakeFd.exchange(-1);
  while (gNoting.load() != 0) std::this_thread::yield();
  close(fd);
  // The closed write end ends the watcher.
  FWatcher.join();
  close(FReadFd);
}
