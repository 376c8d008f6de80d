#pragma once
// Whole files as bytes or text, for tests that hand files to tools or read what the tools wrote.
#include <cstdint>
#include <string>
#include <vector>

// Empty when the file cannot be read.
std::vector<std::uint8_t> ReadFile(const std::string& Path);
std::string ReadText(const std::string& Path);
void WriteFile(const std::string& Path, const void* Data, std::size_t Size);
inline void WriteFile(const std::string& Path, const std::vector<std::uint8_t>& Data) {
  WriteFile(Path, Data.data(), Data.size());
}
