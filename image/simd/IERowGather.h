#pragma once
// A row copied byte by byte through a fixed map (destination byte j takes source byte Map[j]), planned
// once for all rows: blocks of 16 destination bytes that read one 32-byte window of the source are
// picked with two byte shuffles where the processor has them. Scalers whose map shrinks at most 2 to 1
// get nearly the whole row from the shuffles; the remaining bytes are copied one by one.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/rtl/Types.h"

class TIERowGather {
 public:
  // Map: the source byte of every destination byte; SourceLen: the bytes that may be
  // read from a source row (no window reaches past them).
  TIERowGather(std::vector<std::size_t> Map, std::size_t SourceLen);
  // Next: the source row of the following call, fetched early; nullptr when there is none.
  void Copy(const Byte* Source, const Byte* Next, Byte* Dest) const;
  // The destination bytes the shuffles write (a multiple of 16); 0 without them.
  std::size_t ShuffledBytes() const { return FShuffled; }

 private:
  struct alignas(16) TMasks {
    Byte Low[16], High[16];  // positions in the window's two halves; 0x80 gives 0
  };
  std::vector<std::size_t> FMap;
  std::vector<std::uint32_t> FOffsets;  // each block's window
  std::vector<TMasks> FMasks;
  std::size_t FShuffled = 0;
};
