#include "platform/rtl/TempFileStream.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/rtl/FileUtils.h"

TTempFileStream::TTempFileStream(const AnsiString& Folder) : THandleStream(-1) {
  AnsiString pattern = IncludeTrailingPathDelimiter(Folder.empty() ? TempFolder() : Folder) + "vlet-XXXXXX";
  // mkostemp opens with O_CREAT | O_EXCL: the name is ours alone between open and unlink.
  FHandle = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (FHandle < 0) throw EFCreateError("Cannot create file \"" + pattern + "\". " + SysErrorMessage(errno));
  ::unlink(pattern.c_str());
}

TTempFileStream::~TTempFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

bool TTempFileStream::Reserve(Int64 Bytes) {
  if (Bytes <= 0) return true;
  int error = ::posix_fallocate(FHandle, 0, static_cast<off_t>(Bytes));
  if (error == 0) return true;
  FReserveError = SysErrorMessage(error);
  return false;
}
