#pragma once
// What the open and save dialogs list of a folder: its sub-folders, then its files that match
// the current file type. Names on disk are host (UTF-8) strings; the dialog shows them in the
// system's code page, where a character that code page lacks becomes '?'. Such a name is still
// chosen by its real spelling when picked from the list.
#include <string>
#include <vector>

#include "platform/rtl/Types.h"

struct TFolderEntry {
  std::string Name;        // as on disk
  AnsiString DisplayName;  // as shown
  bool IsFolder = false;
  // The shown name converts back to the same name on disk.
  bool Exact() const;
};

// Sub-folders first, then files matching Patterns (every file when Patterns is empty), each
// group sorted by shown name without regard to case. Names starting with '.' are left out unless
// ShowHidden. Entries that are neither folders nor regular files (after following links) are
// left out. Returns false, with the system's reason in Error, when the folder cannot be read.
bool ListFolder(const std::string& Folder, const std::vector<AnsiString>& Patterns, bool ShowHidden,
                std::vector<TFolderEntry>& Entries, std::string& Error);

// The folder made absolute and lexically normal, without a trailing delimiter except for "/".
std::string NormalFolderName(const std::string& Folder);
// The folders from the root down to Folder ("/", "/home", "/home/user").
std::vector<std::string> FolderChain(const std::string& Folder);
