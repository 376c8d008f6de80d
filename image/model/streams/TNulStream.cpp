/*
 * Tracks a position and the furthest point reached instead of moving any bytes; Advance keeps both
 * for reads, writes and seeks not taken from the end.
 */
#include "image/model/streams/TNulStream.h"

DEFINE_METACLASS(TNulStream)

void TNulStream::Advance(Int64 NewPosition) {
  FPosition = NewPosition;
  // The size never shrinks, so a writer may go back to patch a header without losing the count.
  if (FPosition > FSize) FSize = FPosition;
}

// Leaves the caller's buffer untouched, yet moves on and can lengthen the stream just as a write
// does.
Integer TNulStream::Read(void*, Integer Count) {
  Advance(FPosition + Count);
  return Count;
}

Integer TNulStream::Write(const void*, Integer Count) {
  Advance(FPosition + Count);
  return Count;
}

Int64 TNulStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  switch (Origin) {
    case soBeginning: Advance(Offset); break;
    case soCurrent: Advance(FPosition + Offset); break;
    case soEnd: FPosition = FSize - Offset; break;
  }
  return FPosition;
}
