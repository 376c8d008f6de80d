#include "support/FileBytes.h"

#include <cstring>
#include <fstream>
#include <sstream>

// Read through the stream buffer in blocks: the tests' own code is unoptimised, and a character at
// a time took seconds for the files of tens of megabytes that clipboard and codec tests compare.
std::vector<std::uint8_t> ReadFile(const std::string& Path) {
  const std::string text = ReadText(Path);
  std::vector<std::uint8_t> bytes(text.size());
  if (!text.empty()) std::memcpy(bytes.data(), text.data(), text.size());
  return bytes;
}

std::string ReadText(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::ostringstream out;
  if (in) out << in.rdbuf();
  return std::move(out).str();
}

void WriteFile(const std::string& Path, const void* Data, std::size_t Size) {
  std::ofstream out(Path, std::ios::binary);
  out.write(static_cast<const char*>(Data), static_cast<std::streamsize>(Size));
}
