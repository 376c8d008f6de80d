/*
 * Reads a folder from disk into the sorted entries the file dialogs show, and works out normalised
 * folder names and the chain of parents above a folder. Failures come back as return values and
 * text through error codes. Patterns are tested against the shown name, while the name on disk is
 * kept beside it.
 */
#include "platform/forms/FolderListing.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/forms/FileFilter.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/StrUtils.h"

namespace fs = std::filesystem;

bool TFolderEntry::Exact() const { return AnsiToUtf8(DisplayName) == Name; }

bool ListFolder(const std::string& Folder, const std::vector<AnsiString>& Patterns, bool ShowHidden,
                std::vector<TFolderEntry>& Entries, std::string& Error) {
  Entries.clear();
  std::error_code ec;
  fs::directory_iterator it(fs::path(Folder), ec);
  if (ec) {
    Error = ec.message();
    return false;
  }
  std::vector<TFolderEntry> folders, files;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    TFolderEntry entry;
    entry.Name = it->path().filename().string();
    if (!ShowHidden && !entry.Name.empty() && entry.Name[0] == '.') continue;
    entry.DisplayName = Utf8ToAnsi(entry.Name);
    std::error_code statError;
    // Follows links; an entry whose status cannot be read, such as a broken link, is neither kind
    // and drops out without failing the listing.
    const fs::file_status status = fs::status(it->path(), statError);
    if (fs::is_directory(status)) {
      entry.IsFolder = true;
      folders.push_back(std::move(entry));
    } else if (fs::is_regular_file(status)) {
      if (MatchesAnyFileMask(entry.DisplayName, Patterns)) files.push_back(std::move(entry));
    }
  }
  // A read that fails midway discards what was gathered, so Entries stays empty.
  if (ec) {
    Error = ec.message();
    return false;
  }
  auto byShownName = [](const TFolderEntry& a, const TFolderEntry& b) {
    const Integer c = AnsiCompareText(a.DisplayName, b.DisplayName);
    // Different disk names can look the same once converted, so the disk name settles ties and
    // keeps the order fixed.
    return c != 0 ? c < 0 : a.Name < b.Name;
  };
  std::sort(folders.begin(), folders.end(), byShownName);
  std::sort(files.begin(), files.end(), byShownName);
  Entries = std::move(folders);
  Entries.insert(Entries.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
  return true;
}

std::string NormalFolderName(const std::string& Folder) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(Folder.empty() ? "." : Folder), ec).lexically_normal();
  std::string s = p.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s.empty() ? "/" : s;
}

std::vector<std::string> FolderChain(const std::string& Folder) {
  std::vector<std::string> chain{"/"};
  const std::string normal = NormalFolderName(Folder);
  // For "/home/user" the first pass adds "/home"; then no delimiter is left, so the whole name is
  // added and the loop ends. For "/" the body never runs.
  for (std::size_t pos = normal.find('/', 1); pos != std::string::npos || chain.back() != normal;
       pos = normal.find('/', pos + 1)) {
    chain.push_back(normal.substr(0, pos));
    if (pos == std::string::npos) break;
  }
  return chain;
}
