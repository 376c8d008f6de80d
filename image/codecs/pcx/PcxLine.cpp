// The PCX run-length code.
#include <algorithm>
#include <cstring>

#include "image/codecs/pcx/PcxCodec.h"

bool DecodePcxLine(Byte* Dest, Integer Count, const Byte* Data, Integer Size, Integer& Pos, bool Rle,
                   TPcxRunState& State) {
  Integer i = 0;
  if (!Rle) {
    const Integer n = std::clamp(Size - Pos, 0, Count);
    std::memcpy(Dest, Data + Pos, static_cast<size_t>(n));
    Pos += n;
    i = n;
  } else {
    while (i < Count) {
      if (State.Count > 0) {
        // A run may pass the line's end: a count of 10 with 4 bytes to fill leaves 6 in State for
        // the next call.
        const Integer n = std::min(State.Count, Count - i);
        std::memset(Dest + i, State.Value, static_cast<size_t>(n));
        i += n;
        State.Count -= n;
        continue;
      }
      // Data bytes one after another, without the run bookkeeping.
      const Integer end = Pos + std::min(Count - i, Size - Pos);
      while (Pos < end && Data[Pos] < 0xC0) Dest[i++] = Data[Pos++];
      // Otherwise the byte at Pos is 0xC0 or above and starts a run.
      if (i == Count || Pos >= Size) break;
      const Byte b = Data[Pos++];
      // A run byte that ends the data has no value and yields nothing.
      if (Pos >= Size) break;
      // 0xC5 0x07 gives five bytes of 7; a count of 0 gives none and the loop goes on.
      State.Count = b & 0x3F;
      State.Value = Data[Pos++];
    }
  }
  if (i == Count) return true;
  std::memset(Dest + i, 0, static_cast<size_t>(Count - i));
  return false;
}

Integer EncodePcxLine(Byte* Dest, const Byte* Source, Integer Count, Integer Stride, Integer Offset) {
  Integer out = 0;
  auto at = [&](Integer i) { return Source[Offset + static_cast<ptrdiff_t>(Stride) * i]; };
  for (Integer i = 0; i < Count;) {
    const Byte b = at(i);
    Integer run = 1;
    while (run < 63 && i + run < Count && at(i + run) == b) ++run;
    // A single byte from 0xC0 up needs a run of one, or the decoder would take it for a count:
    // 0xC8 becomes 0xC1 0xC8.
    if (run > 1 || b >= 0xC0) Dest[out++] = static_cast<Byte>(0xC0 + run);
    Dest[out++] = b;
    i += run;
  }
  if (Count & 1) Dest[out++] = 0;
  return out;
}
