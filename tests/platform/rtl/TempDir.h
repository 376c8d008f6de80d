#pragma once
// A private folder under the temporary folder for one test, removed with its files afterwards.
#include <filesystem>

#include "platform/rtl/FileUtils.h"

class TTestDir {
 public:
  TTestDir() {
    AnsiString pattern = TempFolder() + "vlet-test-XXXXXX";
    FPath = mkdtemp(pattern.data()) != nullptr ? pattern + "/" : AnsiString();
  }
  ~TTestDir() {
    std::error_code ec;
    if (!FPath.empty()) std::filesystem::remove_all(FPath, ec);
  }
  // The folder with its trailing delimiter.
  const AnsiString& Path() const { return FPath; }
  AnsiString operator/(const AnsiString& name) const { return FPath + name; }
  bool Empty() const { return std::filesystem::is_empty(FPath); }

 private:
  AnsiString FPath;
};
