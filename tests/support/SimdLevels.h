#pragma once
// What the vector kernels' tests share: every vector level this processor has, and memory whose
// end is followed by an unreadable page, so that a read past the end faults.
#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

#include "image/model/core/IESimdLevel.h"
#include "platform/rtl/Types.h"

class TEdgePages {
 public:
  explicit TEdgePages(std::size_t Capacity) {
    FPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    FLength = ((Capacity + FPage - 1) / FPage + 1) * FPage;
    FBase = static_cast<Byte*>(mmap(nullptr, FLength, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (FBase == MAP_FAILED) throw std::runtime_error("mmap failed");
    mprotect(FBase + FLength - FPage, FPage, PROT_NONE);
  }
  ~TEdgePages() { munmap(FBase, FLength); }
  TEdgePages(const TEdgePages&) = delete;
  TEdgePages& operator=(const TEdgePages&) = delete;
  // Size bytes that end at the unreadable page.
  Byte* AtEnd(std::size_t Size) { return FBase + FLength - FPage - Size; }

 private:
  std::size_t FPage = 0, FLength = 0;
  Byte* FBase = nullptr;
};

inline std::vector<TIESimdLevel> Levels() {
  std::vector<TIESimdLevel> levels{TIESimdLevel::Plain};
  if (IESimdLevel() >= TIESimdLevel::Ssse3) levels.push_back(TIESimdLevel::Ssse3);
  if (IESimdLevel() >= TIESimdLevel::Avx2) levels.push_back(TIESimdLevel::Avx2);
  if (IESimdLevel() >= TIESimdLevel::Avx512) levels.push_back(TIESimdLevel::Avx512);
  return levels;
}

inline const char* LevelName(TIESimdLevel l) {
  return l == TIESimdLevel::Plain   ? "plain"
         : l == TIESimdLevel::Ssse3 ? "ssse3"
         : l == TIESimdLevel::Avx2  ? "avx2"
                                    : "avx512";
}
