#include "app/SaveFileStream.h"

#include <cerrno>

#include "platform/rtl/FileUtils.h"

Integer TSaveFileStream::Write(const void* Buffer, Integer Count) {
  errno = 0;
  const Integer done = TReplacingFileStream::Write(Buffer, Count);
  // A short write without an error number is still a failure of the device.
  if (done < Count && FWriteError == 0) FWriteError = errno != 0 ? errno : EIO;
  return done;
}

void TSaveFileStream::CommitWhole() {
  if (FWriteError != 0)
    throw EWriteError("Cannot write file \"" + FileName() + "\". " + SysErrorMessage(FWriteError), FWriteError);
  Commit();
}
