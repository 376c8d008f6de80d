// The TIFF LZW decoder alone: the first two bytes give the row length, the rest is the code stream;
// rows are taken until the decoder refuses.
#include <cstdint>

#include "image/codecs/tiff/TiffLzw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 2) return 0;
  const Integer row = 1 + ((Data[0] << 8) | Data[1]) % 5000;
  TTiffLzwDecoder* state = nullptr;
  for (Integer i = 0; i < 100000; ++i)
    if (!TiffLzwDecode(Data + 2, Integer(Size - 2), row, state)) break;
  TiffLzwDecode(nullptr, 0, 0, state);
  return 0;
}
