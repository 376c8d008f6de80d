#include "FailingAllocations.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VLET_FAILING_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define VLET_FAILING_ALLOCATIONS 0
#endif
#endif
#ifndef VLET_FAILING_ALLOCATIONS
#define VLET_FAILING_ALLOCATIONS 1
#endif

namespace {
std::atomic<bool> gArmed{false};
std::atomic<std::int64_t> gCount{0};
std::atomic<std::int64_t> gFailAt{0};
std::atomic<std::size_t> gMinSize{0};
std::atomic<bool> gFailed{false};
thread_local int gPaused = 0;

// One allocation more; true when it is the one to fail.
bool FailThisAllocation(std::size_t Size) {
  if (!gArmed.load(std::memory_order_relaxed) || gPaused > 0 || Size < gMinSize.load()) return false;
  const std::int64_t n = gCount.fetch_add(1) + 1;
  if (n != gFailAt.load()) return false;
  gFailed.store(true);
  return true;
}
}  // namespace

namespace FailingAllocations {
bool Available() { return VLET_FAILING_ALLOCATIONS != 0; }
void Arm(std::int64_t N, std::size_t MinSize) {
  gCount.store(0);
  gMinSize.store(MinSize);
  gFailed.store(false);
  gFailAt.store(N);
  gArmed.store(true);
}
void Disarm() { gArmed.store(false); }
std::int64_t Counted() { return gCount.load(); }
bool Failed() { return gFailed.load(); }
TPause::TPause() { ++gPaused; }
TPause::~TPause() { --gPaused; }
}  // namespace FailingAllocations

#if VLET_FAILING_ALLOCATIONS
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);

// glibc's own functions stand behind these, and free stays glibc's.
void* malloc(std::size_t Size) noexcept {
  if (FailThisAllocation(Size)) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_malloc(Size);
}
void* calloc(std::size_t Count, std::size_t Size) noexcept {
  if (FailThisAllocation(Count * Size)) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_calloc(Count, Size);
}
void* realloc(void* Block, std::size_t Size) noexcept {
  if (FailThisAllocation(Size)) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_realloc(Block, Size);
}
// Pages asked for without a file (the clipboard's large blocks) are memory too; malloc's own go
// to glibc's inner mmap and are counted as the malloc they serve.
void* mmap(void* Address, std::size_t Length, int Protection, int Flags, int File, off_t Offset) noexcept {
  if ((Flags & MAP_ANONYMOUS) != 0 && FailThisAllocation(Length)) {
    errno = ENOMEM;
    return MAP_FAILED;
  }
  return reinterpret_cast<void*>(syscall(SYS_mmap, Address, Length, Protection, Flags, File, Offset));
}
}

namespace {
void* NewBlock(std::size_t Size, std::size_t Alignment) {
  if (FailThisAllocation(Size)) return nullptr;
  if (Size == 0) Size = 1;
  return Alignment > alignof(std::max_align_t) ? __libc_memalign(Alignment, Size) : __libc_malloc(Size);
}
void* NewOrThrow(std::size_t Size, std::size_t Alignment) {
  void* p = NewBlock(Size, Alignment);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
}  // namespace

void* operator new(std::size_t Size) { return NewOrThrow(Size, 0); }
void* operator new[](std::size_t Size) { return NewOrThrow(Size, 0); }
void* operator new(std::size_t Size, std::align_val_t A) { return NewOrThrow(Size, std::size_t(A)); }
void* operator new[](std::size_t Size, std::align_val_t A) { return NewOrThrow(Size, std::size_t(A)); }
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept { return NewBlock(Size, 0); }
void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept { return NewBlock(Size, 0); }
void* operator new(std::size_t Size, std::align_val_t A, const std::nothrow_t&) noexcept {
  return NewBlock(Size, std::size_t(A));
}
void* operator new[](std::size_t Size, std::align_val_t A, const std::nothrow_t&) noexcept {
  return NewBlock(Size, std::size_t(A));
}
void operator delete(void* P) noexcept { std::free(P); }
void operator delete[](void* P) noexcept { std::free(P); }
void operator delete(void* P, std::size_t) noexcept { std::free(P); }
void operator delete[](void* P, std::size_t) noexcept { std::free(P); }
void operator delete(void* P, std::align_val_t) noexcept { std::free(P); }
void operator delete[](void* P, std::align_val_t) noexcept { std::free(P); }
void operator delete(void* P, std::size_t, std::align_val_t) noexcept { std::free(P); }
void operator delete[](void* P, std::size_t, std::align_val_t) noexcept { std::free(P); }
void operator delete(void* P, const std::nothrow_t&) noexcept { std::free(P); }
void operator delete[](void* P, const std::nothrow_t&) noexcept { std::free(P); }
void operator delete(void* P, std::align_val_t, const std::nothrow_t&) noexcept { std::free(P); }
void operator delete[](void* P, std::align_val_t, const std::nothrow_t&) noexcept { std::free(P); }
#endif
