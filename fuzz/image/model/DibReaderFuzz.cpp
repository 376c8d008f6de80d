// Packed DIBs as the TIFF annotations and the clipboard hand them over: classic depths and the
// YUV video frames. The input is the whole block; its first byte, when odd, also hands the same
// bytes over as separate pixel data.
#include <cstdint>
#include <limits>

#include "image/model/bitmap/IEBitmap.h"
#include "image/model/dib/IEDIBExchange.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TIEBitmap bitmap;
  bitmap.MemoryThreshold = std::numeric_limits<Int64>::max();
  bitmap.SetLocation(ieMemory);
  IEDIBToIEBitmap(Data, Size, bitmap);
  if (Size > 41 && (Data[0] & 1)) IEDIBToIEBitmap(Data, Size, bitmap, Data + 41, Size - 41);
  return 0;
}
