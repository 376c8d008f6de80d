#include "image/model/core/IESettings.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <limits>
#include <numbers>

#include "image/model/core/IETempFile.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/SystemMetrics.h"

Integer IEGrayWeightRed = 21;
Integer IEGrayWeightGreen = 71;
Integer IEGrayWeightBlue = 8;
Integer IEMemoryThresholdSetting = -1;
Byte IEPreviewBackgroundStyle = 0;
Integer IEBlendRamp[256] = {};

namespace {
constexpr UInt64 AutoAllocLimit = 1048576;
constexpr std::size_t TagSlack = 4;
constexpr std::size_t MappedGlobalSize = 1048576;
constexpr std::size_t HugePage = 2097152;
}  // namespace

// Global memory: a header before each block says where its allocation starts and, for a mapped
// block, its length (0 for a block of the C heap).
struct TGlobalHeader {
  void* Base;
  std::size_t MappedLength;
};
static_assert(sizeof(TGlobalHeader) == 16);

void* IEGlobalAlloc(UInt64 Size) {
  if (Size > std::numeric_limits<std::size_t>::max() - HugePage - sizeof(TGlobalHeader)) throw EOutOfMemory("Out of memory");
  const std::size_t size = static_cast<std::size_t>(std::max<UInt64>(Size, 1));
  TGlobalHeader* header;
  if (size < MappedGlobalSize) {
    header = static_cast<TGlobalHeader*>(std::calloc(size + sizeof(TGlobalHeader), 1));
    if (!header) throw EOutOfMemory("Out of memory");
    header->Base = header;
    header->MappedLength = 0;
  } else {
    // Fresh pages are zero already, so nothing is zeroed twice; on huge pages a 24-megapixel image
    // takes about 36 page faults instead of some 18,000 (each slow under virtualisation).
    const std::size_t length = size + sizeof(TGlobalHeader) + HugePage;
    void* base = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) throw EOutOfMemory("Out of memory");
    // The pixels start on a huge-page boundary; the header sits just before them.
    const auto start = (reinterpret_cast<std::uintptr_t>(base) + sizeof(TGlobalHeader) + HugePage - 1) & ~(HugePage - 1);
    ::madvise(reinterpret_cast<void*>(start), size & ~(HugePage - 1), MADV_HUGEPAGE);
    header = reinterpret_cast<TGlobalHeader*>(start) - 1;
    header->Base = base;
    header->MappedLength = length;
  }
  return header + 1;
}

void IEGlobalFree(void*& Address) {
  if (!Address) return;
  const TGlobalHeader header = static_cast<TGlobalHeader*>(Address)[-1];
  if (header.MappedLength) ::munmap(header.Base, header.MappedLength);
  else std::free(header.Base);
  Address = nullptr;
}

void* IEAutoAlloc(UInt64 Size) {
  Byte* block = nullptr;
  Byte tag = 1;
  if (Size < AutoAllocLimit) {
    block = static_cast<Byte*>(std::malloc(static_cast<std::size_t>(Size) + TagSlack));
    tag = 0;
  }
  if (!block) {
    block = static_cast<Byte*>(IEGlobalAlloc(Size + TagSlack));
    tag = 1;
  }
  block[0] = tag;
  return block + 1;
}

Byte IEAutoAllocTag(const void* Address) { return static_cast<const Byte*>(Address)[-1]; }

void IEAutoFree(void*& Address) {
  if (!Address) return;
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
  if (IEMemoryThresholdSetting != -1) return IEMemoryThresholdSetting;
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

bool IEIsRemoteSession() { return GetSystemMetrics(SM_REMOTESESSION) != 0; }

void IEInitializeSettings() {
  IEGrayWeightRed = 21;
  IEGrayWeightGreen = 71;
  IEGrayWeightBlue = 8;
  IEPreviewBackgroundStyle = 0;
  IEMemoryThresholdSetting = -1;
  IETempFolder.clear();
  for (int i = 0; i < 256; ++i)
    IEBlendRamp[i] = static_cast<Integer>(std::nearbyint(64.0 - 64.0 * std::cos(i * std::numbers::pi / 255.0)));
}

