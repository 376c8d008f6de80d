/*
 * Draws random file names until one is free, using a generator per thread so that concurrent
 * callers share no state.
 */
#include "image/model/core/IETempFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/rtl/FileUtils.h"

AnsiString IETempFolder;

AnsiString IETempFilesFolder() { return IncludeTrailingPathDelimiter(IETempFolder.empty() ? TempFolder() : IETempFolder); }

AnsiString IETempFileName(const AnsiString& Prefix, const AnsiString& Folder) {
  thread_local std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<Cardinal> digits(0, 2147483646u);
  // An empty folder stays empty, which makes the name relative to the current directory.
  const AnsiString folder = Folder.empty() ? Folder : IncludeTrailingPathDelimiter(Folder);
  for (;;) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", digits(generator));
    AnsiString name = folder + Prefix + "-" + hex + ".tmp";
    struct stat st;
    // lstat does not follow links, so a dangling link still counts as taken.
    if (::lstat(name.c_str(), &st) != 0 && errno == ENOENT) return name;
  }
}
