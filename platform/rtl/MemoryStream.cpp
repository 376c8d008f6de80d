/*
 * Both streams work on the same block, size and position. The base class transfers only what lies
 * inside the size, while TMemoryStream overrides writing and resizing so that the block grows
 * through SetCapacity. Its size may be smaller than its capacity, and loading and saving move the
 * whole content in chunks regardless of the position.
 */
#include "platform/rtl/MemoryStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/rtl/FileStream.h"

DEFINE_METACLASS(TCustomMemoryStream)
DEFINE_METACLASS(TMemoryStream)

Integer TCustomMemoryStream::Read(void* Buffer, Integer Count) {
  // Seek does not clamp, so the position may be negative or beyond the end; either way nothing is
  // transferred.
  if (FPosition < 0 || Count <= 0 || FPosition >= FSize) return 0;
  Integer n = static_cast<Integer>(std::min<Int64>(Count, FSize - FPosition));
  std::memcpy(Buffer, FMemory + FPosition, static_cast<std::size_t>(n));
  FPosition += n;
  return n;
}

Integer TCustomMemoryStream::Write(const void* Buffer, Integer Count) {
  if (FPosition < 0 || Count <= 0 || FPosition >= FSize) return 0;
  Integer n = static_cast<Integer>(std::min<Int64>(Count, FSize - FPosition));
  std::memcpy(FMemory + FPosition, Buffer, static_cast<std::size_t>(n));
  FPosition += n;
  return n;
}

Int64 TCustomMemoryStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  switch (Origin) {
    case soBeginning: FPosition = Offset; break;
    case soCurrent: FPosition += Offset; break;
    // Offset is added to the size, so -4 lands four bytes before the end.
    case soEnd: FPosition = FSize + Offset; break;
  }
  return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) {
  // Chunks keep each transfer within the 32-bit count of Write.
  constexpr Int64 kChunk = 1 << 30;
  for (Int64 done = 0; done < FSize;) {
    Integer n = static_cast<Integer>(std::min(FSize - done, kChunk));
    Stream->WriteBuffer(FMemory + done, n);
    done += n;
  }
}

void TCustomMemoryStream::SaveToFile(const AnsiString& FileName) {
  TFileStream file(FileName, fmCreate);
  SaveToStream(&file);
}

// The base class does not own its block, so it is freed here.
TMemoryStream::~TMemoryStream() { std::free(FMemory); }

void TMemoryStream::SetCapacity(Int64 NewCapacity) {
  if (NewCapacity == FCapacity) return;
  // Drops the block and the content but leaves the position, which Clear resets itself.
  if (NewCapacity <= 0) {
    std::free(FMemory);
    FMemory = nullptr;
    FCapacity = 0;
    FSize = 0;
    return;
  }
  // The result goes into a separate pointer because a failed realloc leaves the old block valid,
  // and FMemory must still own it.
  void* p = std::realloc(FMemory, static_cast<std::size_t>(NewCapacity));
  if (p == nullptr) throw EOutOfMemory("Out of memory while expanding memory stream");
  FMemory = static_cast<Byte*>(p);
  // realloc leaves the added bytes undefined.
  if (NewCapacity > FCapacity) std::memset(FMemory + FCapacity, 0, static_cast<std::size_t>(NewCapacity - FCapacity));
  FCapacity = NewCapacity;
  // Shrinking below the size cuts the content.
  FSize = std::min(FSize, FCapacity);
}

namespace {
// Capacity grows in steps of 8 KiB so that many small writes do not reallocate each time.
Int64 RoundedCapacity(Int64 n) {
  constexpr Int64 kDelta = 0x2000;
  // Rounds up to a multiple of 8192 by masking the low bits: 1 and 8192 give 8192, 8193 gives
  // 16384.
  return n > 0 ? (n + kDelta - 1) & ~(kDelta - 1) : 0;
}
}  // namespace

Integer TMemoryStream::Write(const void* Buffer, Integer Count) {
  if (FPosition < 0 || Count <= 0) return 0;
  Int64 end = FPosition + Count;
  if (end > FSize) {
    // Must precede the copy, since the block may move. Writing 100 bytes to an empty stream gives
    // capacity 8192 and size 100.
    if (end > FCapacity) SetCapacity(RoundedCapacity(end));
    FSize = end;
  }
  std::memcpy(FMemory + FPosition, Buffer, static_cast<std::size_t>(Count));
  FPosition = end;
  return Count;
}

void TMemoryStream::SetSize(Int64 NewSize) {
  if (NewSize < 0) NewSize = 0;
  Int64 oldPosition = FPosition;
  if (NewSize > FCapacity) SetCapacity(RoundedCapacity(NewSize));
  // Bytes between the old and new end may hold earlier data after a shrink: clear them.
  if (NewSize > FSize) std::memset(FMemory + FSize, 0, static_cast<std::size_t>(NewSize - FSize));
  FSize = NewSize;
  if (oldPosition > NewSize) FPosition = NewSize;
}

void TMemoryStream::Clear() {
  SetCapacity(0);
  FSize = 0;
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
  Stream->SetPosition(0);
  Int64 count = Stream->Size();
  // Sizing first makes room for the direct reads into the block below.
  SetSize(count);
  constexpr Int64 kChunk = 1 << 30;
  for (Int64 done = 0; done < count;) {
    Integer n = static_cast<Integer>(std::min(count - done, kChunk));
    Stream->ReadBuffer(FMemory + done, n);
    done += n;
  }
}

void TMemoryStream::LoadFromFile(const AnsiString& FileName) {
  TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&file);
}
