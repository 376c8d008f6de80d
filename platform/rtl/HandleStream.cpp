/*
 * Carries stream calls straight to read, write, lseek and ftruncate; the position is the
 * descriptor's own offset and nothing is buffered here.
 */
#include "platform/rtl/HandleStream.h"

#include <cerrno>
#include <unistd.h>

#include "platform/rtl/FileUtils.h"

DEFINE_METACLASS(THandleStream)

Integer THandleStream::Read(void* Buffer, Integer Count) {
  if (Count <= 0) return 0;
  auto* p = static_cast<char*>(Buffer);
  Integer done = 0;
  // Pipes and terminals may hand over less than asked before the end of the data.
  while (done < Count) {
    ssize_t n = ::read(FHandle, p + done, static_cast<size_t>(Count - done));
    // A signal arrived before any byte moved, so the same request is repeated.
    if (n < 0 && errno == EINTR) continue;
    // End of data and an error both stop the loop; the caller sees a short count.
    if (n <= 0) break;
    done += static_cast<Integer>(n);
  }
  return done;
}

Integer THandleStream::Write(const void* Buffer, Integer Count) {
  if (Count <= 0) return 0;
  auto* p = static_cast<const char*>(Buffer);
  Integer done = 0;
  while (done < Count) {
    ssize_t n = ::write(FHandle, p + done, static_cast<size_t>(Count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<Integer>(n);
  }
  return done;
}

Int64 THandleStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  int whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : SEEK_END;
  // A failed lseek comes back as -1; nothing is raised here.
  return static_cast<Int64>(::lseek(FHandle, static_cast<off_t>(Offset), whence));
}

void THandleStream::SetSize(Int64 NewSize) {
  Seek(NewSize, soBeginning);
  if (::ftruncate(FHandle, static_cast<off_t>(NewSize)) != 0) {
    // Saved first, because building the message may change errno.
    const int error = errno;
    throw EStreamError(SysErrorMessage(error), error);
  }
}
