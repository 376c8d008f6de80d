/*
 * Takes path names apart as plain text and wraps the POSIX calls that test, create, rename, date
 * and size files. The name functions never touch the disk, and the folder and temporary-file
 * functions build their paths with them. Failures come back as false or -1, except that
 * ForceDirectories throws on an empty name and CreateUniqueFile throws when it cannot make its
 * file.
 */
#include "platform/rtl/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/Exceptions.h"

namespace {
// Index of the last delimiter of the path, or npos.
std::size_t LastDelimiter(const AnsiString& s) { return s.rfind(PathDelim); }

// Index of the extension's dot within the last part of the name, or npos.
std::size_t ExtensionDot(const AnsiString& s) {
  // Searching for both characters at once makes a dot in a folder name harmless: in "/a.b/c" the
  // slash is found last, so there is no extension. A leading dot counts, so ".profile" is all
  // extension.
  std::size_t i = s.find_last_of("./");
  return i != AnsiString::npos && s[i] == '.' ? i : AnsiString::npos;
}
}  // namespace

AnsiString ExtractFileName(const AnsiString& FileName) {
  std::size_t i = LastDelimiter(FileName);
  return i == AnsiString::npos ? FileName : FileName.substr(i + 1);
}

AnsiString ExtractFilePath(const AnsiString& FileName) {
  std::size_t i = LastDelimiter(FileName);
  return i == AnsiString::npos ? AnsiString() : FileName.substr(0, i + 1);
}

AnsiString ExtractFileDir(const AnsiString& FileName) {
  std::size_t i = LastDelimiter(FileName);
  if (i == AnsiString::npos) return AnsiString();
  // Drop the delimiter unless it is the root or follows another delimiter.
  if (i > 0 && FileName[i - 1] != PathDelim) return FileName.substr(0, i);
  // "/a" gives "/" and "a//b" gives "a//", while "/a/b" has already returned "/a".
  return FileName.substr(0, i + 1);
}

AnsiString ExtractFileExt(const AnsiString& FileName) {
  std::size_t i = ExtensionDot(FileName);
  return i == AnsiString::npos ? AnsiString() : FileName.substr(i);
}

AnsiString ChangeFileExt(const AnsiString& FileName, const AnsiString& Extension) {
  std::size_t i = ExtensionDot(FileName);
  return (i == AnsiString::npos ? FileName : FileName.substr(0, i)) + Extension;
}

AnsiString IncludeTrailingPathDelimiter(const AnsiString& S) {
  // An empty S becomes "/", the root, which is why CreateUniqueFile replaces an empty folder
  // before calling this.
  return !S.empty() && S.back() == PathDelim ? S : S + PathDelim;
}

bool FileExists(const AnsiString& FileName) {
  struct stat st;
  return ::stat(FileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const AnsiString& Directory) {
  struct stat st;
  return ::stat(Directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ForceDirectories(const AnsiString& Dir) {
  if (Dir.empty()) throw EInOutError("Unable to create directory");
  AnsiString dir = Dir;
  while (dir.size() > 1 && dir.back() == PathDelim) dir.pop_back();
  if (DirectoryExists(dir)) return true;
  AnsiString parent = ExtractFileDir(dir);
  // The recursion stops at an existing folder, at a relative name without a delimiter (empty
  // parent) or at the root, which is its own parent.
  if (!parent.empty() && parent != dir && !ForceDirectories(parent)) return false;
  // Another process may make the folder after the check above; EEXIST then counts as success, but
  // not when the name belongs to a file.
  return ::mkdir(dir.c_str(), 0777) == 0 || (errno == EEXIST && DirectoryExists(dir));
}

bool DeleteFile(const AnsiString& FileName) { return ::unlink(FileName.c_str()) == 0; }

bool RenameFile(const AnsiString& OldName, const AnsiString& NewName) {
  return std::rename(OldName.c_str(), NewName.c_str()) == 0;
}

bool FileAge(const AnsiString& FileName, TDateTime& FileDateTime) {
  struct stat st;
  if (::stat(FileName.c_str(), &st) != 0) return false;
  std::tm local{};
  time_t t = st.st_mtime;
  localtime_r(&t, &local);
  constexpr double kUnixEpoch = 25569.0;  // 1970-01-01 in days since 1899-12-30
  // tm_gmtoff is the zone's offset in seconds at that moment, daylight saving included. With t =
  // 43200 and an offset of 3600 the sum is 46800 seconds, or 0.5417 days, giving 25569.5417.
  double seconds = static_cast<double>(t + local.tm_gmtoff) + st.st_mtim.tv_nsec / 1e9;
  FileDateTime = kUnixEpoch + seconds / 86400.0;
  return true;
}

Int64 FileSize(const AnsiString& FileName) {
  struct stat st;
  if (::stat(FileName.c_str(), &st) != 0) return -1;
  return static_cast<Int64>(st.st_size);
}

AnsiString TempFolder() {
  const char* dir = std::getenv("TMPDIR");
  return IncludeTrailingPathDelimiter(dir != nullptr && *dir != '\0' ? AnsiString(dir) : AnsiString("/tmp"));
}

AnsiString CreateUniqueFile(const AnsiString& Prefix, const AnsiString& Extension, const AnsiString& Folder) {
  // mkostemps needs the six X directly before the suffix, whose length it is told, and overwrites
  // them in place, so name holds the real file name afterwards.
  AnsiString name = IncludeTrailingPathDelimiter(Folder.empty() ? TempFolder() : Folder) + Prefix + "XXXXXX" + Extension;
  // mkostemps opens with O_CREAT | O_EXCL, so the name cannot be taken by anyone else.
  int fd = ::mkostemps(name.data(), static_cast<int>(Extension.size()), O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    throw EFCreateError("Cannot create file \"" + name + "\". " + SysErrorMessage(error), error);
  }
  ::close(fd);
  return name;
}

AnsiString SysErrorMessage(int ErrorCode) {
  char buffer[256];
  // The GNU strerror_r returns the text, which may not be in the buffer.
  return AnsiString(strerror_r(ErrorCode, buffer, sizeof buffer));
}
