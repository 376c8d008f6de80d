// Movable global memory: handles name blocks that move only while unlocked.
#include "platform/ui/GlobalMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>

namespace {

// The bytes of a block, always zero when made. Blocks from 1 MB on (a copied scan goes to the
// clipboard as two of them) are pages of their own, asked for as huge pages: fresh pages are zero
// without a pass over them, and the first touch costs a few dozen page faults instead of
// thousands.
class TBlockData {
 public:
  static constexpr std::size_t MappedSize = 1048576;
  TBlockData() = default;
  explicit TBlockData(std::size_t Size) : FSize(Size) {
    if (Size == 0) return;
    if (Size < MappedSize) {
      FData = static_cast<Byte*>(std::calloc(Size, 1));
      if (!FData) throw std::bad_alloc();
      return;
    }
    void* p = ::mmap(nullptr, Size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    ::madvise(p, Size, MADV_HUGEPAGE);
    FData = static_cast<Byte*>(p);
    FMapped = true;
  }
  TBlockData(TBlockData&& O) noexcept : FData(O.FData), FSize(O.FSize), FMapped(O.FMapped) { O.FData = nullptr; }
  TBlockData& operator=(TBlockData&& O) noexcept {
    std::swap(FData, O.FData);
    std::swap(FSize, O.FSize);
    std::swap(FMapped, O.FMapped);
    return *this;
  }
  ~TBlockData() {
    if (!FData) return;
    if (FMapped)
      ::munmap(FData, FSize);
    else
      std::free(FData);
  }
  Byte* data() const { return FData; }
  std::size_t size() const { return FSize; }
  bool empty() const { return FSize == 0; }

 private:
  Byte* FData = nullptr;
  std::size_t FSize = 0;
  bool FMapped = false;
};

struct TBlock {
  TBlockData Data;
  UINT LockCount = 0;
  UINT Flags = 0;
};

std::mutex gLock;  // clipboard data may be made on a worker thread
std::map<HGLOBAL, TBlock> gBlocks;
std::uintptr_t gNext = 0x20000;

TBlock* GlobalMemoryFind(HGLOBAL mem) {
  auto it = gBlocks.find(mem);
  return it == gBlocks.end() ? nullptr : &it->second;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
  if (bytes > (std::size_t(1) << 31)) return nullptr;
  std::lock_guard lock(gLock);
  TBlock b;
  try {
    b.Data = TBlockData(bytes);  // zeroed even without GMEM_ZEROINIT: no stale bytes leak out
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  b.Flags = flags;
  auto h = reinterpret_cast<HGLOBAL>(gNext);
  gNext += 8;
  gBlocks.emplace(h, std::move(b));
  return h;
}

void* GlobalLock(HGLOBAL mem) {
  std::lock_guard lock(gLock);
  TBlock* b = GlobalMemoryFind(mem);
  if (!b) return nullptr;
  ++b->LockCount;
  // A zero-size block still hands out a usable (empty) address.
  static Byte empty;
  return b->Data.empty() ? &empty : b->Data.data();
}

BOOL GlobalUnlock(HGLOBAL mem) {
  std::lock_guard lock(gLock);
  TBlock* b = GlobalMemoryFind(mem);
  if (!b || b->LockCount == 0) return FALSE;
  --b->LockCount;
  return b->LockCount > 0 ? TRUE : FALSE;
}

std::size_t GlobalSize(HGLOBAL mem) {
  std::lock_guard lock(gLock);
  TBlock* b = GlobalMemoryFind(mem);
  return b ? b->Data.size() : 0;
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, std::size_t bytes, UINT) {
  std::lock_guard lock(gLock);
  TBlock* b = GlobalMemoryFind(mem);
  if (!b || b->LockCount > 0 || bytes > (std::size_t(1) << 31)) return nullptr;
  try {
    TBlockData grown(bytes);
    if (!b->Data.empty() && bytes > 0) std::memcpy(grown.data(), b->Data.data(), std::min(bytes, b->Data.size()));
    b->Data = std::move(grown);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return mem;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
  std::lock_guard lock(gLock);
  if (!gBlocks.erase(mem)) return mem;
  return nullptr;
}

UINT GlobalFlags(HGLOBAL mem) {
  std::lock_guard lock(gLock);
  TBlock* b = GlobalMemoryFind(mem);
  return b ? (b->LockCount & 0xFF) : 0x8000;  // GMEM_INVALID_HANDLE
}
