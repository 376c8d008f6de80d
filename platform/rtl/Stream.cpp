/*
 * Builds the size query, all-or-nothing transfers and copying between streams on a stream's own
 * Read, Write and Seek.
 */
#include "platform/rtl/Stream.h"

#include <algorithm>
#include <vector>

DEFINE_METACLASS(TStream)

Int64 TStream::Size() const {
  TStream& self = Mutable();
  // Measuring moves the real position to the end, so it is remembered here and put back
  // afterwards.
  Int64 pos = self.Seek(0, soCurrent);
  Int64 size = self.Seek(0, soEnd);
  self.Seek(pos, soBeginning);
  return size;
}

void TStream::ReadBuffer(void* Buffer, Integer Count) {
  if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, Integer Count) {
  if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError("Stream write error");
}

Int64 TStream::CopyFrom(TStream* Source, Int64 Count) {
  // A count of 0 means the whole source from its start; any other count copies from its current
  // position.
  if (Count == 0) {
    Source->SetPosition(0);
    Count = Source->Size();
  }
  const Int64 total = Count;
  constexpr Int64 kChunk = 0xF000;
  std::vector<Byte> buffer(static_cast<std::size_t>(std::min(Count, kChunk)));
  while (Count > 0) {
    Integer n = static_cast<Integer>(std::min(Count, kChunk));
    // A source that ends early raises here, after the earlier chunks have already been written.
    Source->ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    Count -= n;
  }
  return total;
}
