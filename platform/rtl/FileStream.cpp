/*
 * Opens or creates a named file, keeps the descriptor in the handle it inherits and closes it on
 * destruction. Each path through the main constructor ends with an open descriptor or an exception
 * carrying the system's reason.
 */
#include "platform/rtl/FileStream.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/FileUtils.h"

DEFINE_METACLASS(TFileStream)

TFileStream::TFileStream(const AnsiString& AFileName, Word Mode) : TFileStream(AFileName, Mode, 0666) {}

TFileStream::TFileStream(const AnsiString& AFileName, Word Mode, Cardinal Rights)
    : THandleStream(-1), FFileName(AFileName) {
  if ((Mode & fmCreate) == fmCreate) {
    FHandle = ::open(AFileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(Rights));
    if (FHandle < 0) {
      // Saved first, because building the message may change errno.
      const int error = errno;
      throw EFCreateError("Cannot create file \"" + AFileName + "\". " + SysErrorMessage(error), error);
    }
  } else {
    int access = (Mode & 3) == fmOpenWrite ? O_WRONLY : (Mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY;
    FHandle = ::open(AFileName.c_str(), access | O_CLOEXEC);
    int error = FHandle < 0 ? errno : 0;
    // A directory opens for reading here but is no file to read.
    struct stat st;
    if (error == 0 && ::fstat(FHandle, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(FHandle);
      // A throwing constructor never runs this class's destructor, so the directory is closed
      // here; -1 then leads to the throw below.
      FHandle = -1;
      error = EISDIR;
    }
    if (FHandle < 0) throw EFOpenError("Cannot open file \"" + AFileName + "\". " + SysErrorMessage(error), error);
  }
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}
