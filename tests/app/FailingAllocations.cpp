#include "FailingAllocations.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string_view>
#include <vector>

#include <execinfo.h>
#include <link.h>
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
// Every allocation after the one failed fails too, until MemoryBack.
std::atomic<bool> gStaysOut{false};
std::atomic<std::int64_t> gFailedAt{0};
std::atomic<bool> gTrace{false};
thread_local int gPaused = 0;

// A call stack's key: its return addresses (the allocator's callers, a few frames up) as offsets
// in their loaded objects, so that a place has one key in every run of the same build.
constexpr int kStackFrames = 12;
constexpr std::size_t kObjectsKept = 512;
std::uintptr_t gObjectStart[kObjectsKept], gObjectEnd[kObjectsKept];
// What each object is: the program itself, the C or C++ runtime (an allocation's way in), or another
// library.
enum class TObjectKind : unsigned char { Program, Runtime, Library };
TObjectKind gObjectKind[kObjectsKept];
std::size_t gObjects = 0;

int NoteObject(dl_phdr_info* Info, std::size_t, void*) {
  const std::string_view name = Info->dlpi_name != nullptr ? Info->dlpi_name : "";
  const TObjectKind kind = name.empty() ? TObjectKind::Program
                           : name.find("/libc.so") != name.npos || name.find("/libstdc++") != name.npos ||
                                   name.find("/libgcc_s") != name.npos || name.find("/ld-linux") != name.npos
                               ? TObjectKind::Runtime
                               : TObjectKind::Library;
  for (int i = 0; i < Info->dlpi_phnum && gObjects < kObjectsKept; ++i) {
    const ElfW(Phdr)& h = Info->dlpi_phdr[i];
    if (h.p_type != PT_LOAD || (h.p_flags & PF_X) == 0) continue;
    gObjectStart[gObjects] = Info->dlpi_addr;
    gObjectKind[gObjects] = kind;
    gObjectEnd[gObjects++] = Info->dlpi_addr + h.p_vaddr + h.p_memsz;
  }
  return 0;
}
// Whether the last stack keyed was the program's own allocation: its nearest caller past the
// runtimes lies in the program.
thread_local bool gStackOwn = false;

// Called from FailThisAllocation alone, so that the frames above it are the same in every mode.
[[gnu::noinline]] std::uint64_t StackKey() {
  void* frames[kStackFrames];
  ++gPaused;
  const int depth = backtrace(frames, kStackFrames);
  --gPaused;
  std::uint64_t key = 1469598103934665603ull;
  bool owned = false, decided = false;
  // Past this routine and FailThisAllocation, and the allocator's own frame in this program.
  for (int i = 2; i < depth; ++i) {
    auto at = reinterpret_cast<std::uintptr_t>(frames[i]);
    for (std::size_t o = 0; o < gObjects; ++o)
      if (at >= gObjectStart[o] && at < gObjectEnd[o]) {
        if (!decided && i > 2 && gObjectKind[o] != TObjectKind::Runtime) {
          decided = true;
          owned = gObjectKind[o] == TObjectKind::Program;
        }
        at = (at - gObjectStart[o]) ^ (std::uint64_t(o) << 48);
        break;
      }
    key = (key ^ at) * 1099511628211ull;
  }
  gStackOwn = owned;
  return key == 0 ? 1 : key;
}

// Recording: the stacks met, as keys in an open-addressed table (0: free), and the first
// allocation of each in the order met. Fixed arrays: the allocator may not allocate.
constexpr std::size_t kKeySlots = std::size_t(1) << 18;
constexpr std::size_t kStacksKept = std::size_t(1) << 16;
std::atomic<bool> gRecording{false};
std::atomic<std::uint64_t> gKeys[kKeySlots];
FailingAllocations::TStack gStacks[kStacksKept];
std::atomic<std::size_t> gStacksMet{0};

void NoteStack(std::int64_t N, std::size_t Size, std::uint64_t key) {
  for (std::size_t slot = key % kKeySlots;; slot = (slot + 1) % kKeySlots) {
    std::uint64_t there = 0;
    if (gKeys[slot].compare_exchange_strong(there, key)) break;
    if (there == key) return;
  }
  const std::size_t at = gStacksMet.fetch_add(1);
  if (at < kStacksKept) gStacks[at] = {key, Size, N, gStackOwn};
}

// Failing by stack: the first allocation of this size from this stack.
std::atomic<std::uint64_t> gFailKey{0};
std::atomic<std::size_t> gFailSize{0};

void PrepareStacks() {
  // The first backtrace loads the unwinder, which allocates; the objects are those loaded now.
  ++gPaused;
  void* frame[1];
  backtrace(frame, 1);
  gObjects = 0;
  dl_iterate_phdr(NoteObject, nullptr);
  --gPaused;
}

// One allocation more; true when it is the one to fail.
[[gnu::noinline]] bool FailThisAllocation(std::size_t Size) {
  if (!gArmed.load(std::memory_order_relaxed) || gPaused > 0 || Size < gMinSize.load()) return false;
  const std::int64_t n = gCount.fetch_add(1) + 1;
  if (gStaysOut.load(std::memory_order_relaxed) && gFailed.load(std::memory_order_relaxed)) return true;
  const bool recording = gRecording.load(std::memory_order_relaxed);
  const std::uint64_t failKey = gFailKey.load(std::memory_order_relaxed);
  const bool keyed = recording || (failKey != 0 && Size == gFailSize.load() && !gFailed.load());
  const std::uint64_t key = keyed ? StackKey() : 0;
  if (recording) NoteStack(n, Size, key);
  if (failKey != 0) {
    if (!keyed || key != failKey) return false;
  } else if (n != gFailAt.load()) {
    return false;
  }
  gFailed.store(true);
  gFailedAt.store(n);
  if (gTrace.load()) {
    // By hand (VLET_FAIL_TRACE set): where the allocation that fails was made.
    void* frames[48];
    ++gPaused;
    backtrace_symbols_fd(frames, backtrace(frames, 48), 2);
    --gPaused;
  }
  return true;
}
}  // namespace

namespace FailingAllocations {
bool Available() { return VLET_FAILING_ALLOCATIONS != 0; }
void Arm(std::int64_t N, std::size_t MinSize) {
  gRecording.store(false);
  gFailKey.store(0);
  gTrace.store(std::getenv("VLET_FAIL_TRACE") != nullptr);
  gCount.store(0);
  gMinSize.store(MinSize);
  gFailed.store(false);
  gStaysOut.store(false);
  gFailAt.store(N);
  gArmed.store(true);
}
void Disarm() { gArmed.store(false); }
std::int64_t Counted() { return gCount.load(); }
bool Failed() { return gFailed.load(); }
std::int64_t FailedAt() { return gFailedAt.load(); }
void ArmRecordingStacks(std::size_t MinSize) {
  PrepareStacks();
  for (auto& key : gKeys) key.store(0, std::memory_order_relaxed);
  gStacksMet.store(0);
  Arm(0, MinSize);
  gRecording.store(true);
}
std::vector<TStack> Stacks() {
  std::vector<TStack> stacks(gStacks, gStacks + std::min(gStacksMet.load(), kStacksKept));
  std::sort(stacks.begin(), stacks.end(), [](const TStack& A, const TStack& B) { return A.First < B.First; });
  return stacks;
}
void ArmAtStack(const TStack& Stack, std::size_t MinSize, bool StaysOut) {
  PrepareStacks();
  Arm(0, MinSize);
  gFailSize.store(Stack.Size);
  gFailKey.store(Stack.Key);
  gStaysOut.store(StaysOut);
}
void MemoryBack() { gStaysOut.store(false); }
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
