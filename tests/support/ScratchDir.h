#pragma once
// A private folder under the temporary folder for one test, removed with everything in it at the end.
#include <string>

class TScratchDir {
 public:
  TScratchDir();
  ~TScratchDir();
  TScratchDir(const TScratchDir&) = delete;
  TScratchDir& operator=(const TScratchDir&) = delete;
  // The folder with its trailing delimiter.
  const std::string& Path() const { return FPath; }
  std::string operator/(const std::string& Name) const { return FPath + Name; }
  bool Empty() const;

 private:
  std::string FPath;
};
