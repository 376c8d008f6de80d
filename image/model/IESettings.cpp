/*
 * Keeps the library-wide tunables, hands out heap blocks and works out the default size limit
 * above which an image is kept in a file. IEInitializeSettings puts the variables back to their
 * defaults and fills the blend ramp, which is all zero until it has run. A block must go back
 * through the function that matches its allocator, because IEAutoAlloc returns a pointer one byte
 * into its block and only IEAutoFree steps back to the real start.
 */
#include "image/model/IESettings.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "image/model/IETempFile.h"
#include "platform/rtl/Exceptions.h"

Integer IEGrayWeightRed = 21;
Integer IEGrayWeightGreen = 71;
Integer IEGrayWeightBlue = 8;
Integer IEMemoryThresholdSetting = -1;
Byte IEPreviewBackgroundStyle = 0;
Integer IEBlendRamp[256] = {};

namespace {
constexpr UInt64 AutoAllocLimit = 1048576;
constexpr std::size_t TagSlack = 4;
}  // namespace

void* IEGlobalAlloc(UInt64 Size) {
  // A request for 0 bytes becomes 1, so a null result can only mean failure.
  void* p = std::calloc(static_cast<std::size_t>(std::max<UInt64>(Size, 1)), 1);
  if (!p) throw EOutOfMemory("Out of memory");
  return p;
}

void IEGlobalFree(void*& Address) {
  std::free(Address);
  Address = nullptr;
}

void* IEAutoAlloc(UInt64 Size) {
  Byte* block = nullptr;
  Byte tag = 1;
  // Below 1 MiB the block comes from malloc and is not zeroed; larger sizes, or a failed malloc,
  // use calloc and tag 1. Callers therefore cannot count on zeroed memory.
  if (Size < AutoAllocLimit) {
    block = static_cast<Byte*>(std::malloc(static_cast<std::size_t>(Size) + TagSlack));
    tag = 0;
  }
  if (!block) {
    block = static_cast<Byte*>(std::calloc(static_cast<std::size_t>(Size) + TagSlack, 1));
    tag = 1;
  }
  if (!block) throw EOutOfMemory("Out of memory");
  block[0] = tag;
  return block + 1;
}

Byte IEAutoAllocTag(const void* Address) { return static_cast<const Byte*>(Address)[-1]; }

void IEAutoFree(void*& Address) {
  // Null must leave before the tag is read, since the tag lies one byte below Address.
  if (!Address) return;
  // Both kinds come from the C heap here; the tag still tells them apart for the callers that ask.
  void* block = static_cast<Byte*>(Address) - 1;
  if (IEAutoAllocTag(Address) == 1) IEGlobalFree(block);
  else std::free(block);
  Address = nullptr;
}

Int64 IEAvailablePhysMemory() {
  // MemAvailable counts the page cache the kernel can give back, as the desktop's figure does.
  if (FILE* f = std::fopen("/proc/meminfo", "r")) {
    char line[256];
    long long kb = -1;
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "MemAvailable: %lld kB", &kb) == 1) break;
    std::fclose(f);
    if (kb >= 0) return static_cast<Int64>(kb) * 1024;
  }
  long pages = ::sysconf(_SC_AVPHYS_PAGES), size = ::sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? static_cast<Int64>(pages) * size : 0;
}

Int64 IEDefaultMemoryThreshold() {
  // Any value but -1 is returned as it stands, 0 included.
  if (IEMemoryThresholdSetting != -1) return IEMemoryThresholdSetting;
  // With 8 GiB available the figure is clamped to 2147483647 and halved to 1073741823; a figure of
  // 0 gives 32 MiB instead.
  const Int64 available = IEAvailablePhysMemory();
  if (available == 0) return 33554432;
  // Clamped first: a 64-bit figure must not wrap into a negative or tiny threshold.
  return std::clamp<Int64>(available, 1, 2147483647) / 2;
}

bool IEIsMMXSupported() {
#if defined(__i386__) || defined(__x86_64__)
  return __builtin_cpu_supports("mmx");
#else
  return false;
#endif
}

void IEInitializeSettings() {
  IEGrayWeightRed = 21;
  IEGrayWeightGreen = 71;
  IEGrayWeightBlue = 8;
  IEPreviewBackgroundStyle = 0;
  IEMemoryThresholdSetting = -1;
  IETempFolder.clear();
  // A half cosine wave: 0 at i = 0, 64 at 127 and 128, and 128 at 255, flat at both ends.
  for (int i = 0; i < 256; ++i)
    IEBlendRamp[i] = static_cast<Integer>(std::nearbyint(64.0 - 64.0 * std::cos(i * std::numbers::pi / 255.0)));
}

