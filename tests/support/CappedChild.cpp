#include "support/CappedChild.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

bool CappedChildrenWork() {
#if defined(__SANITIZE_ADDRESS__)
  return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return false;
#else
  return true;
#endif
#else
  return true;
#endif
}

namespace {
// The address space the process holds now.
std::int64_t AddressSpace() {
  long pages = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  return std::int64_t(pages) * sysconf(_SC_PAGESIZE);
}
}  // namespace

int RunCapped(std::int64_t Headroom, const std::function<int()>& Body) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // A write past the cap fails with an error instead of a signal.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit noFiles{0, 0};
    const rlim_t space = rlim_t(AddressSpace() + Headroom);
    const rlimit capped{space, space};
    if (setrlimit(RLIMIT_FSIZE, &noFiles) != 0 || setrlimit(RLIMIT_AS, &capped) != 0) _exit(126);
    // Nothing may go back into the test's own frames: the child would run on as the test.
    int code = 125;
    try {
      code = Body();
    } catch (...) {
    }
    _exit(code);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}
