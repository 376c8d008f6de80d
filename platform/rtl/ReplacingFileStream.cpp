#include "platform/rtl/ReplacingFileStream.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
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

// The new file takes the replaced one's owner and group where the saver may give them (root), else
// at least its group (the saver a member of it), so that a shared file stays its owner's and its
// group's; then its permission bits, which a change of owner may have cleared of the set-id ones.
void KeepOwnerAndRights(int Handle, const struct stat& Target) {
  if (::fchown(Handle, Target.st_uid, Target.st_gid) != 0) (void)!::fchown(Handle, static_cast<uid_t>(-1), Target.st_gid);
  ::fchmod(Handle, Target.st_mode & 07777);
}

[[noreturn]] void CannotCreate(const AnsiString& FileName, int Error) {
  throw EFCreateError("Cannot create file \"" + FileName + "\". " + SysErrorMessage(Error), Error);
}
}  // namespace

TReplacingFileStream::TReplacingFileStream(const AnsiString& FileName)
    : THandleStream(-1), FFileName(FileName), FTarget(ResolvedTarget(FileName)) {
  struct stat st;
  if (::stat(FTarget.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) CannotCreate(FileName, EISDIR);
    // The rights of the caller's effective ids, as an ordinary open for writing would meet them;
    // and a file marked read-only for everyone is kept from root too, whom the system lets write
    // anything: its owner marked it so that nobody replaces it.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
        (::faccessat(AT_FDCWD, FTarget.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES))
      CannotCreate(FileName, EACCES);
  }
  const AnsiString folder = ExtractFilePath(FTarget);
  // Beside the target: same file system, so the rename is atomic.
  FTempName = folder + "." + ExtractFileName(FTarget) + ".XXXXXX";
  FHandle = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (FHandle >= 0) return;
  // File systems without unnamed files (and kernels that take the flag for a folder's) get a named one.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) CannotCreate(FileName, errno);
  FHandle = ::mkostemp(FTempName.data(), O_CLOEXEC);
  if (FHandle < 0) CannotCreate(FileName, errno);
  FNamed = true;
  // mkostemp makes the file private; a new file gets the rights an ordinary create gives.
  ::fchmod(FHandle, 0666 & ~CurrentUmask());
}

TReplacingFileStream::~TReplacingFileStream() {
  if (FHandle >= 0) ::close(FHandle);
  if (FNamed && !FCommitted) ::unlink(FTempName.c_str());
}

int TReplacingFileStream::NameNewFile(int Handle) {
  const AnsiString open = "/proc/self/fd/" + std::to_string(Handle);
  const AnsiString pattern = FTempName.substr(0, FTempName.size() - 6);
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    FTempName = pattern + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    if (::linkat(AT_FDCWD, open.c_str(), AT_FDCWD, FTempName.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      FNamed = true;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int TReplacingFileStream::FlushNewFile(int Handle) { return ::fsync(Handle) != 0 ? errno : 0; }

int TReplacingFileStream::CloseNewFile(int Handle) { return ::close(Handle) != 0 ? errno : 0; }

int TReplacingFileStream::FlushFolder(int Folder) { return ::fsync(Folder) != 0 ? errno : 0; }

void TReplacingFileStream::Commit() {
  if (FCommitted) return;
  struct stat st;
  if (::stat(FTarget.c_str(), &st) == 0) KeepOwnerAndRights(FHandle, st);
  // The descriptor is gone after a close, failed or not.
  const int handle = FHandle;
  FHandle = -1;
  // The data are on the disk before the new file gets a name: a program stopped while a slow disk
  // flushes leaves nothing beside the target.
  if (const int error = FlushNewFile(handle); error != 0) {
    ::close(handle);
    throw EWriteError("Cannot write file \"" + FFileName + "\". " + SysErrorMessage(error), error);
  }
  // Named, closed and renamed in one step: no message is handled between them. A failure leaves the
  // name to the destructor.
  if (const int named = FNamed ? 0 : NameNewFile(handle); named != 0) {
    ::close(handle);
    CannotCreate(FFileName, named);
  }
  if (const int error = CloseNewFile(handle); error != 0)
    throw EWriteError("Cannot write file \"" + FFileName + "\". " + SysErrorMessage(error), error);
  if (::rename(FTempName.c_str(), FTarget.c_str()) != 0) CannotCreate(FFileName, errno);
  FCommitted = true;
  // The rename itself reaches the disk with its folder. The new contents are in place by now: a
  // folder that cannot be flushed fails nothing.
  const AnsiString folder = ExtractFilePath(FTarget);
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)FlushFolder(dir);
    ::close(dir);
  }
}
