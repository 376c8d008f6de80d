/*
 * Serves reads by copying from a block held in memory and loads the next block when that one is
 * used up. FPosition is the position the caller sees and FBufferIndex the matching place in the
 * block, so the two must advance together. Fill positions the source before it reads, so other
 * code may move the source between calls.
 */
#include "image/model/streams/TIEBufferedReadStream.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/Exceptions.h"

DEFINE_METACLASS(TIEBufferedReadStream)

TIEBufferedReadStream::TIEBufferedReadStream(TStream* Source, Integer BufferSize)
    : FSource(Source), FPosition(Source->Position()), FSourceSize(Source->Size()) {
  SetBufferSize(BufferSize);
}

void TIEBufferedReadStream::SetBufferSize(Integer N) {
  // At least one byte is kept so that Fill can make progress. The old block is lost, but it is
  // loaded again at FPosition, so the caller's position does not change.
  FBuffer.assign(std::size_t(std::max(N, 1)), 0);
  Fill();
}

void TIEBufferedReadStream::Fill() {
  FSource->SetPosition(FPosition);
  // A negative result from the source counts as an empty block.
  FBufferFilled = std::max(0, FSource->Read(FBuffer.data(), Integer(FBuffer.size())));
  FBufferIndex = 0;
}

Integer TIEBufferedReadStream::Read(void* Buffer, Integer Count) {
  if (Count <= 0) return 0;
  if (Count > Integer(FBuffer.size())) SetBufferSize(Count);
  Byte* out = static_cast<Byte*>(Buffer);
  Integer done = 0;
  while (done < Count && FPosition < FSourceSize) {
    if (FBufferIndex == FBufferFilled) {
      Fill();
      // A source that delivers less than its size said: stop instead of handing out stale bytes.
      if (FBufferFilled == 0) break;
    }
    // The copy stops at the request, the end of the block or the source's recorded size, whichever
    // comes first. With 4 bytes left in a 10-byte block, a read of 8 copies 4, refills and copies
    // 4 more.
    const Integer n = Integer(std::min<Int64>({Int64(Count - done), Int64(FBufferFilled - FBufferIndex),
                                               FSourceSize - FPosition}));
    std::memcpy(out + done, FBuffer.data() + FBufferIndex, std::size_t(n));
    done += n;
    FBufferIndex += n;
    FPosition += n;
  }
  return done;
}

Integer TIEBufferedReadStream::Write(const void*, Integer) {
  throw Exception("TIEBufferedReadStream cannot write!");
}

Int64 TIEBufferedReadStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  Int64 target = FPosition;
  switch (Origin) {
    case soBeginning: target = Offset; break;
    case soCurrent: target = FPosition + Offset; break;
    case soEnd: target = FSourceSize - Offset; break;
  }
  // Seeking to the current position keeps the block; any other target reloads it, even one that
  // lies inside the block.
  if (target != FPosition) {
    FPosition = target;
    Fill();
  }
  return FPosition;
}
