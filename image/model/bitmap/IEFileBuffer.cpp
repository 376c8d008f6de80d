#include "image/model/bitmap/IEFileBuffer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>

#include "image/model/core/IETypes.h"
#include "platform/rtl/FileUtils.h"

namespace {
constexpr std::size_t MaxFreeBlocks = 8;
constexpr Int64 CopyChunk = 1048576;
}  // namespace

TIEFileBuffer::~TIEFileBuffer() { DeallocateFile(); }

bool TIEFileBuffer::AllocateFile(const AnsiString& Prefix, Int64 Size) {
  try {
    auto stream = std::make_unique<TIETemporaryFileStream>(IETempFilesFolder());
    // The space is reserved for real, so a full disk shows here and not as a lost row later.
    if (Size < 0 || !stream->Reserve(Size)) return false;
    FFileStream = std::move(stream);
    return true;
  } catch (const std::exception&) {
    // No half-made file is kept: the caller falls back to memory.
    return false;
  }
}

void TIEFileBuffer::DeallocateFile() {
  if (!FFileStream) return;
  // The file is going away: mapped blocks are dropped, not written back.
  DiscardAll();
  FFileStream.reset();
}

void TIEFileBuffer::DiscardAll() {
  while (!FMappings.empty()) {
    GiveBack(FMappings.back().Data);
    FMappings.pop_back();
  }
}

Byte* TIEFileBuffer::TakeBlock(Int64 Size) {
  const Int64 need = std::max<Int64>(Size, 1);
  // Room for the blocks kept for reuse is made here, where memory that runs out can be told: a block
  // given back (a destructor, a bitmap freed on the way out of a failure) takes none.
  FFreeBlocks.reserve(MaxFreeBlocks);
  auto best = FFreeBlocks.end();
  for (auto it = FFreeBlocks.begin(); it != FFreeBlocks.end(); ++it)
    if (it->Capacity >= need && (best == FFreeBlocks.end() || it->Capacity < best->Capacity)) best = it;
  TBlock block;
  if (best != FFreeBlocks.end()) {
    block = std::move(*best);
    FFreeBlocks.erase(best);
  } else {
    block.Data.reset(new Byte[static_cast<std::size_t>(need)]);
    block.Capacity = need;
  }
  Byte* data = block.Data.get();
  FBlocksInUse.push_back(std::move(block));
  return data;
}

void TIEFileBuffer::GiveBack(Byte* Data) {
  auto it = std::find_if(FBlocksInUse.begin(), FBlocksInUse.end(), [&](const TBlock& b) { return b.Data.get() == Data; });
  if (it == FBlocksInUse.end()) return;
  if (FFreeBlocks.size() < std::min<std::size_t>(MaxFreeBlocks, FFreeBlocks.capacity()))
    FFreeBlocks.push_back(std::move(*it));
  FBlocksInUse.erase(it);
}

Byte* TIEFileBuffer::Map(Byte Mode, Int64 Position, Int64 Size) {
  Byte* data = TakeBlock(Size);
  if (FFileStream && (Mode & iebaRead) && Size > 0) {
    try {
      ReadAt(Position, data, Size);
    } catch (...) {
      GiveBack(data);
      throw;
    }
  }
  FMappings.push_back({Position, Size, data, Mode});
  return data;
}

void TIEFileBuffer::Unmap(Byte* Data) {
  auto it = std::find_if(FMappings.begin(), FMappings.end(), [&](const TMapping& m) { return m.Data == Data; });
  if (it == FMappings.end()) return;
  const TMapping m = *it;
  FMappings.erase(it);
  try {
    if (FFileStream && (m.Mode & iebaWrite) && m.Size > 0) WriteAt(m.Position, m.Data, m.Size);
  } catch (...) {
    GiveBack(m.Data);
    throw;
  }
  GiveBack(m.Data);
}

void TIEFileBuffer::UnmapAll() {
  std::exception_ptr first;
  while (!FMappings.empty()) {
    try {
      Unmap(FMappings.back().Data);
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

void TIEFileBuffer::CopyTo(TIEFileBuffer& Dest, Int64 Position, Int64 Size) {
  if (!FFileStream || !Dest.FFileStream) return;
  UnmapAll();
  Dest.UnmapAll();
  const int in = FFileStream->Handle(), out = Dest.FFileStream->Handle();
  Int64 done = 0;
  // In-kernel copy first; a file system that cannot do it falls back to one 1 MB buffer.
  while (done < Size) {
    loff_t inPos = Position + done, outPos = Position + done;
    ssize_t n = ::copy_file_range(in, &inPos, out, &outPos, static_cast<std::size_t>(std::min(Size - done, CopyChunk * 64)), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  if (done < Size) {
    std::unique_ptr<Byte[]> buffer(new Byte[CopyChunk]);
    while (done < Size) {
      const Int64 n = std::min(Size - done, CopyChunk);
      ReadAt(Position + done, buffer.get(), n);
      Dest.WriteAt(Position + done, buffer.get(), n);
      done += n;
    }
  }
}

void TIEFileBuffer::ReadAt(Int64 Position, void* Buffer, Int64 Count) {
  if (!FFileStream) return;
  auto* p = static_cast<char*>(Buffer);
  while (Count > 0) {
    const ssize_t n = ::pread(FFileStream->Handle(), p, static_cast<std::size_t>(Count), Position);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      throw EReadError(n == 0 ? AnsiString("Temporary image file read past its end")
                              : "Temporary image file read failed. " + SysErrorMessage(errno));
    p += n;
    Position += n;
    Count -= n;
  }
}

void TIEFileBuffer::WriteAt(Int64 Position, const void* Buffer, Int64 Count) {
  if (!FFileStream) return;
  auto* p = static_cast<const char*>(Buffer);
  while (Count > 0) {
    const ssize_t n = ::pwrite(FFileStream->Handle(), p, static_cast<std::size_t>(Count), Position);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      throw EWriteError("Temporary image file write failed. " + SysErrorMessage(n < 0 ? errno : ENOSPC));
    p += n;
    Position += n;
    Count -= n;
  }
}
