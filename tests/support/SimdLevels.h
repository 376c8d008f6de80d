#pragma once
// What the vector kernels' tests share: each kernel run at every level this processor has (through
// the one level limit), the levels it lacks printed, and memory whose end is followed by an
// unreadable page, so that a read past the end faults.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "image/simd/IESimd.h"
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

// Every level the test runs the kernels at, after printing the levels it cannot run here.
inline std::vector<TIESimdLevel> Levels() {
  for (TIESimdLevel missing : IESimdLevelsMissing())
    std::printf("[ NOT RUN  ] %s: level %s, which this processor lacks\n",
                ::testing::UnitTest::GetInstance()->current_test_info()->name(), IESimdLevelName(missing));
  return IESimdLevelsRun();
}

inline const char* LevelName(TIESimdLevel Level) { return IESimdLevelName(Level); }

// Runs Body(level) with every kernel held at each level in turn; the plain loops first.
template <class F>
void AtEveryLevel(F&& Body) {
  for (TIESimdLevel level : Levels()) {
    SCOPED_TRACE(IESimdLevelName(level));
    TIESimdLevelLimit limit(level);
    Body(level);
  }
}
