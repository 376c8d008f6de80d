#include "support/CappedChild.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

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

// Writes Text into the file Name; False when it cannot.
bool WriteText(const char* Name, const std::string& Text) {
  std::FILE* f = std::fopen(Name, "w");
  if (!f) return false;
  const bool written = std::fputs(Text.c_str(), f) >= 0;
  return std::fclose(f) == 0 && written;
}

// A mount namespace of the process's own: as root directly, else inside a user namespace in which
// the process keeps its own user and group.
bool EnterMountNamespace() {
  if (unshare(CLONE_NEWNS) == 0) return true;
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  return unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && WriteText("/proc/self/setgroups", "deny") &&
         WriteText("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
         WriteText("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
}

// Folder becomes a file system of Bytes that this process alone sees. False when that is not
// allowed.
bool MountPrivateFolder(const std::string& Folder, std::int64_t Bytes) {
  if (!EnterMountNamespace()) return false;
  // Nothing mounted here may reach the test's own view of the file systems.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  // tmpfs takes a size of 0 for no limit: the smallest is a page.
  const std::string options = "size=" + std::to_string(Bytes > 4096 ? Bytes : 4096) + ",mode=0700";
  return mount("tmpfs", Folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

// The caps of the child, set in the child. False when one could not be set. FolderCapped tells whether
// the temporary folder became a file system of its own.
bool SetCaps(const TCappedLimits& Limits, const std::string& Folder, bool& FolderCapped) {
  FolderCapped = MountPrivateFolder(Folder, Limits.TemporaryBytes);
  if (setenv("TMPDIR", Folder.c_str(), 1) != 0) return false;
  // A write past the file cap fails with an error instead of a signal.
  std::signal(SIGXFSZ, SIG_IGN);
  const rlim_t files = rlim_t(Limits.TemporaryBytes);
  const rlimit fileCap{files, files};
  const rlim_t space = rlim_t(AddressSpace() + Limits.Headroom);
  const rlimit spaceCap{space, space};
  // SIGXCPU at the limit, SIGKILL a second later should it be caught.
  const rlimit cpuCap{rlim_t(Limits.CpuSeconds), rlim_t(Limits.CpuSeconds) + 1};
  return setrlimit(RLIMIT_FSIZE, &fileCap) == 0 && setrlimit(RLIMIT_CPU, &cpuCap) == 0 &&
         setrlimit(RLIMIT_AS, &spaceCap) == 0;
}

// g++ says AddressSanitizer by a macro, clang by a feature test.
#if defined(__has_feature)
#define VLET_HAS_FEATURE(x) __has_feature(x)
#else
#define VLET_HAS_FEATURE(x) 0
#endif
#if defined(__SANITIZE_ADDRESS__) || VLET_HAS_FEATURE(address_sanitizer)
constexpr bool AddressCapHolds = false;
#else
constexpr bool AddressCapHolds = true;
#endif

// Says once per process that the temporary folder is capped file by file only.
void ReportFolderNotCapped(std::int64_t Bytes) {
  static bool said = false;
  if (said) return;
  said = true;
  std::fprintf(stderr,
               "capped child: no file system of its own could be mounted for the temporary folder here; only "
               "each file written is capped, at %lld bytes\n",
               static_cast<long long>(Bytes));
}

}  // namespace

TCappedRun RunCapped(const TCappedLimits& Limits, const std::function<int()>& Body) {
  if (!AddressCapHolds) {
    const char* why = "under AddressSanitizer the address-space cap does not hold: the plain build runs this test";
    GTEST_MESSAGE_AT_(__FILE__, __LINE__, "", ::testing::TestPartResult::kSkip) << why;
    throw ::testing::AssertionException(
        ::testing::TestPartResult(::testing::TestPartResult::kSkip, __FILE__, __LINE__, why));
  }
  TCappedRun run;
  std::string folder = (std::filesystem::temp_directory_path() / "capped-XXXXXX").string();
  if (!mkdtemp(folder.data())) return run;
  // The child tells through it whether its temporary folder is a file system of its own.
  int told[2];
  if (pipe(told) != 0) return run;
  std::fflush(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(told[0]);
    bool folderCapped = false;
    const bool capped = SetCaps(Limits, folder, folderCapped);
    const char byte = folderCapped ? '1' : '0';
    if (write(told[1], &byte, 1) != 1 || !capped) _exit(126);
    close(told[1]);
    // Nothing may go back into the test's own frames: the child would run on as the test.
    int code = 125;
    try {
      code = Body();
    } catch (...) {
    }
    _exit(code);
  }
  close(told[1]);
  if (pid > 0) {
    char byte = '1';
    if (read(told[0], &byte, 1) == 1 && byte == '0') ReportFolderNotCapped(Limits.TemporaryBytes);
    int status = 0;
    bool stopped = false;
    for (;;) {
      const pid_t done = waitpid(pid, &status, WNOHANG);
      if (done == pid) break;
      if (done < 0) {
        status = -1;
        break;
      }
      const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
      if (!stopped && spent.count() > Limits.WallSeconds) {
        kill(pid, SIGKILL);
        stopped = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (stopped) run.Code = 124;
    else if (status >= 0 && WIFEXITED(status)) run.Code = WEXITSTATUS(status);
    else if (status >= 0 && WIFSIGNALED(status)) run.Code = 128 + WTERMSIG(status);
  }
  close(told[0]);
  // Without a file system of its own the child wrote into the folder itself.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return run;
}
