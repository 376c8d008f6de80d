#pragma once
// The median filters window by window, as the measurement first defined them: a 256-bin histogram
// (TMedian) or an insertion-sorted window (TOrderArray) is filled afresh for every window. Slow, and
// kept as the reference that the fast filters must match byte for byte (tests, benchmarks).
#include <vector>

#include "app/measure/MeasureHost.h"
#include "app/measure/MedianPlane.h"
#include "app/measure/RgbRows.h"
#include "platform/rtl/Types.h"

class TMedian {
 public:
  void Clear();
  void Add(Byte Value) { ++Bins[Value]; }
  // The smallest value whose cumulative count reaches N div 2 + 1.
  Byte Median(Cardinal N) const;

  Cardinal Bins[256] = {};
};

// Values kept in descending order. The count and the middle are 16-bit: a window of 17 x 17 holds
// 289 values, which a byte count would wrap.
class TOrderArray {
 public:
  void SetSize(Word N);
  void Clear() { Count = 0; }
  void Insert(Byte Value);
  Byte Middle() const { return Items[MiddleIndex]; }

  std::vector<Byte> Items;
  Word Count = 0;
  Word MiddleIndex = 0;
};

// Row must give pointers that stay valid for the whole call (the filter holds N rows at once).
void ReferenceMedian(int N, const TRgbRowSource& Row, int Width, int Height, TMedianVisit Visit,
                     TMeasureHost& Host);

// The reference on a TIEBitmap, every row mapped for the whole call.
void ReferenceMedian(int N, TIEBitmap& Bitmap, TMedianVisit Visit, TMeasureHost& Host);
