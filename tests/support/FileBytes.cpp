#include "support/FileBytes.h"

#include <fstream>
#include <iterator>

std::vector<std::uint8_t> ReadFile(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadText(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& Path, const void* Data, std::size_t Size) {
  std::ofstream out(Path, std::ios::binary);
  out.write(static_cast<const char*>(Data), static_cast<std::streamsize>(Size));
}
