#include "platform/rtl/ReplacingFileStream.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/FileUtils.h"

DEFINE_METACLASS(TReplacingFileStream)

namespace {
// The file a link names, so that the link stays a link; the name itself otherwise.
AnsiString ResolvedTarget(const AnsiString& FileName) {
  struct stat st;
  if (::lstat(FileName.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return FileName;
  char resolved[PATH_MAX];
  return ::realpath(FileName.c_str(), resolved) ? AnsiString(resolved) : FileName;
}

// The process's umask, read without changing it (umask() would change it for every thread).
mode_t CurrentUmask() {
  mode_t mask = 022;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    unsigned value;
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "Umask: %o", &value) == 1) {
        mask = static_cast<mode_t>(value);
        break;
      }
    std::fclose(f);
  }
  return mask;
}

[[noreturn]] void CannotCreate(const AnsiString& FileName, int Error) {
  throw EFCreateError("Cannot create file \"" + FileName + "\". " + SysErrorMessage(Error), Error);
}
}  // namespace

TReplacingFileStream::TReplacingFileStream(const AnsiString& FileName)
    : THandleStream(-1), FFileName(FileName), FTarget(ResolvedTarget(FileName)) {
  struct stat st;
  if (::stat(FTarget.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) CannotCreate(FileName, EISDIR);
  // A dot name beside the target: same file system, so the rename is atomic.
  FTempName = ExtractFilePath(FTarget) + "." + ExtractFileName(FTarget) + ".XXXXXX";
  FHandle = ::mkostemp(FTempName.data(), O_CLOEXEC);
  if (FHandle < 0) CannotCreate(FileName, errno);
  // mkostemp makes the file private; a new file gets the rights an ordinary create gives.
  ::fchmod(FHandle, 0666 & ~CurrentUmask());
}

TReplacingFileStream::~TReplacingFileStream() {
  if (FHandle >= 0) ::close(FHandle);
  if (!FCommitted) ::unlink(FTempName.c_str());
}

int TReplacingFileStream::FlushAndClose(int Handle) {
  int error = ::fsync(Handle) != 0 ? errno : 0;
  if (::close(Handle) != 0 && error == 0) error = errno;
  return error;
}

void TReplacingFileStream::Commit() {
  if (FCommitted) return;
  struct stat st;
  if (::stat(FTarget.c_str(), &st) == 0) ::fchmod(FHandle, st.st_mode & 07777);
  // The descriptor is gone after a close, failed or not.
  const int handle = FHandle;
  FHandle = -1;
  if (const int error = FlushAndClose(handle); error != 0)
    throw EWriteError("Cannot write file \"" + FFileName + "\". " + SysErrorMessage(error), error);
  if (::rename(FTempName.c_str(), FTarget.c_str()) != 0) CannotCreate(FFileName, errno);
  FCommitted = true;
}
