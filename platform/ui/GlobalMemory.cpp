// Movable global memory: handles name blocks that move only while unlocked.
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <vector>

#include "platform/ui/GlobalMemory.h"

namespace {

struct TBlock {
  std::vector<Byte> Data;
  UINT LockCount = 0;
  UINT Flags = 0;
};

std::mutex gLock;  // clipboard data may be made on a worker thread
std::map<HGLOBAL, TBlock> gBlocks;
std::uintptr_t gNext = 0x20000;

TBlock* Find(HGLOBAL mem) {
  auto it = gBlocks.find(mem);
  return it == gBlocks.end() ? nullptr : &it->second;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
  if (bytes > (std::size_t(1) << 31)) return nullptr;
  std::lock_guard lock(gLock);
  TBlock b;
  try {
    b.Data.assign(bytes, 0);  // zeroed even without GMEM_ZEROINIT: no stale bytes leak out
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
  TBlock* b = Find(mem);
  if (!b) return nullptr;
  ++b->LockCount;
  // A zero-size block still hands out a usable (empty) address.
  static Byte empty;
  return b->Data.empty() ? &empty : b->Data.data();
}

BOOL GlobalUnlock(HGLOBAL mem) {
  std::lock_guard lock(gLock);
  TBlock* b = Find(mem);
  if (!b || b->LockCount == 0) return FALSE;
  --b->LockCount;
  return b->LockCount > 0 ? TRUE : FALSE;
}

std::size_t GlobalSize(HGLOBAL mem) {
  std::lock_guard lock(gLock);
  TBlock* b = Find(mem);
  return b ? b->Data.size() : 0;
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, std::size_t bytes, UINT) {
  std::lock_guard lock(gLock);
  TBlock* b = Find(mem);
  if (!b || b->LockCount > 0 || bytes > (std::size_t(1) << 31)) return nullptr;
  try {
    b->Data.resize(bytes, 0);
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
  TBlock* b = Find(mem);
  return b ? (b->LockCount & 0xFF) : 0x8000;  // GMEM_INVALID_HANDLE
}
