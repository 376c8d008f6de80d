#include "platform/rtl/TempFileStream.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/rtl/FileUtils.h"

DEFINE_METACLASS(TTempFileStream)

TTempFileStream::TTempFileStream(const AnsiString& Folder) : THandleStream(-1) {
  AnsiString pattern = IncludeTrailingPathDelimiter(Folder.empty() ? TempFolder() : Folder) + "vlet-XXXXXX";
  // mkostemp opens with O_CREAT | O_EXCL: the name is ours alone between open and unlink.
  FHandle = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (FHandle < 0) {
    const int error = errno;
    throw EFCreateError("Cannot create file \"" + pattern + "\". " + SysErrorMessage(error), error);
  }
  ::unlink(pattern.c_str());
}

TTempFileStream::~TTempFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

bool TTempFileStream::Reserve(Int64 Bytes) {
  if (Bytes <= 0) return true;
  // Where the file system cannot allocate, posix_fallocate writes the blocks one by one: refuse
  // what cannot fit before it would fill the disk.
  struct stat st;
  struct statvfs vfs;
  if (::fstat(FHandle, &st) == 0 && ::fstatvfs(FHandle, &vfs) == 0) {
    Int64 allocated = static_cast<Int64>(st.st_blocks) * 512;
    Int64 available = static_cast<Int64>(vfs.f_bavail) * static_cast<Int64>(vfs.f_frsize);
    if (Bytes - allocated > available) {
      FReserveError = SysErrorMessage(ENOSPC);
      return false;
    }
  }
  int error = ::posix_fallocate(FHandle, 0, static_cast<off_t>(Bytes));
  if (error == 0) return true;
  FReserveError = SysErrorMessage(error);
  return false;
}
