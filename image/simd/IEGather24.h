#pragma once
// Nearest 24-bit pixels of a source row picked through a column map: the row kernel of scaled
// drawing. The shuffle plan is made once per drawing from the map and serves every row.
#include <vector>

#include "image/simd/IESimd.h"
#include "platform/rtl/Types.h"

class TIEGather24 {
 public:
  // Cols: N source columns, each in 0 .. SourceWidth - 1; kept by pointer, so it must outlive the plan.
  TIEGather24(const Integer* Cols, Integer N, Integer SourceWidth);
  // Writes exactly the 3 N bytes at Out, reading only the 3 x SourceWidth bytes at Src. Next: the
  // source row drawn after this one (or null), fetched into the cache meanwhile.
  void operator()(Byte* Out, const Byte* Src, const Byte* Next = nullptr) const;

 private:
  // Five pixels (15 bytes, stored as 16) shuffled out of a 16- or 32-byte window of the source row.
  struct alignas(16) TBlock {
    Byte Low[16], High[16];
  };
  const Integer* FCols;
  Integer FN;
  Integer FQuick = 0;    // leading pixels the plain kernel may move as four bytes
  Integer FBlocks = 0;   // blocks in the vector kernel's part of the row
  bool FTwoLoads = false;
  std::vector<TBlock> FMasks;
  std::vector<Integer> FOffsets;  // each block's window start in the source row; -1: drawn plainly

  void Plain(Byte* Out, const Byte* Src, const Byte* Next) const;
  void Shuffled(Byte* Out, const Byte* Src, const Byte* Next) const;
};
