/*
 * Finds unused temporary names and wraps an unnamed file in positioned reads and writes. A name
 * from IETempFileName was free only at the moment it was tested; the stream's constructor creates
 * the file exclusively, so a name taken in between raises an error instead of sharing a file.
 * After that the stream works through its descriptor alone, and each transfer carries its own
 * offset, so no shared file position is involved.
 */
#include "image/model/IETempFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

AnsiString IETempFolder;

AnsiString IEGetTempPath() {
  std::error_code ec;
  AnsiString path = std::filesystem::temp_directory_path(ec).string();
  if (ec || path.empty()) path = "/tmp";
  if (path.back() != '/') path += '/';
  return path;
}

AnsiString IETempFileName(const AnsiString& Prefix, const AnsiString& Folder) {
  thread_local std::mt19937 generator{std::random_device{}()};
  // The largest draw is 7FFFFFFE, so eight digits are enough for each value.
  std::uniform_int_distribution<Cardinal> digits(0, 2147483646u);
  AnsiString folder = Folder;
  // An empty folder gets no separator, which makes the name relative to the current directory and
  // not to the root.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  for (;;) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", digits(generator));
    AnsiString name = folder + Prefix + "-" + hex + ".tmp";
    struct stat st;
    // lstat looks at a link itself, so a link whose target is gone still counts as a taken name.
    if (::lstat(name.c_str(), &st) != 0 && errno == ENOENT) return name;
  }
}

TIETemporaryFileStream::TIETemporaryFileStream(const AnsiString& FileName) {
  // Exclusive creation: never truncates a file someone else holds under that name.
  FHandle = ::open(FileName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (FHandle < 0) throw EInOutError("Unable to create " + FileName);
  // Removed from the folder at once: the data lives as long as the handle, and nothing is left
  // behind, even when the process dies.
  ::unlink(FileName.c_str());
}

TIETemporaryFileStream::~TIETemporaryFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

Int64 TIETemporaryFileStream::GetSize() const {
  struct stat st;
  if (::fstat(FHandle, &st) != 0) return 0;
  return st.st_size;
}

void TIETemporaryFileStream::SetSize(Int64 NewSize) {
  if (NewSize < 0 || ::ftruncate(FHandle, NewSize) != 0)
    throw EInOutError("Unable to set the size of a temporary file: " + AnsiString(std::strerror(errno)));
  // Reserve the blocks now, so that a full disk shows here and not as a lost row later.
  if (NewSize > 0) {
    // posix_fallocate returns its error code and does not set errno, hence rc goes into the
    // message.
    int rc = ::posix_fallocate(FHandle, 0, NewSize);
    if (rc != 0) throw EInOutError("Unable to reserve a temporary file: " + AnsiString(std::strerror(rc)));
  }
}

void TIETemporaryFileStream::ReadAt(Int64 Position, void* Buffer, Int64 Count) {
  auto* p = static_cast<char*>(Buffer);
  while (Count > 0) {
    // One call may move fewer bytes than asked, so pointer, offset and remainder advance together
    // until nothing is left.
    ssize_t n = ::pread(FHandle, p, static_cast<std::size_t>(Count), Position);
    if (n < 0 && errno == EINTR) continue;
    // Zero means the end of the file came while bytes were still owed; errno says nothing then.
    if (n <= 0) throw EReadError(n == 0 ? AnsiString("Temporary file read past its end")
                                        : "Temporary file read failed: " + AnsiString(std::strerror(errno)));
    p += n;
    Position += n;
    Count -= n;
  }
}

void TIETemporaryFileStream::WriteAt(Int64 Position, const void* Buffer, Int64 Count) {
  auto* p = static_cast<const char*>(Buffer);
  while (Count > 0) {
    ssize_t n = ::pwrite(FHandle, p, static_cast<std::size_t>(Count), Position);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw EWriteError("Temporary file write failed: " + AnsiString(n < 0 ? std::strerror(errno) : "no space"));
    p += n;
    Position += n;
    Count -= n;
  }
}
