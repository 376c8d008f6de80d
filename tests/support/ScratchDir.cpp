/*
 * Makes a uniquely named folder and removes the whole tree on destruction.
 */
#include "support/ScratchDir.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

TScratchDir::TScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vlet-test-XXXXXX").string();
  // mkdtemp writes the real name over the X's in place.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder");
  FPath = pattern + "/";
}

TScratchDir::~TScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(FPath, ignored);
}

bool TScratchDir::Empty() const { return std::filesystem::is_empty(FPath); }
