// The fax decoders alone: the first byte picks the decoder and the fill order, the second the row
// width; rows are decoded until the data is used up or the rows reach the pixels a reader target
// decodes at most (a row that fails moves on by one bit, so damaged data would otherwise give a
// full row per bit).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "FuzzKit.h"
#include "image/codecs/tiff/TiffCcitt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 2) return 0;
  const Integer mode = Data[0] & 3, fillOrder = (Data[0] & 4) ? 2 : 1;
  const Integer width = 1 + Data[1] * 13;
  const Byte* data = Data + 2;
  const Integer length = Integer(Size - 2);
  std::vector<Byte> row(std::size_t((width + 7) / 8)), reference(row.size(), 0xFF);
  Cardinal pos = 0;
  const Int64 rows = std::min<Int64>(10000, FuzzMaxPixels / width);
  for (Int64 r = 0; r < rows && Int64(pos) < Int64(length) * 8; ++r) {
    const Cardinal before = pos;
    if (mode == 0) {
      pos += Cardinal(CcittDecodeMHRow(row.data(), data + pos / 8, length - Integer(pos / 8), width, fillOrder)) * 8;
    } else if (mode == 1) {
      pos = CcittDecodeRow1D(row.data(), data, length, width, pos, fillOrder);
    } else {
      pos = CcittDecodeRow2D(row.data(), data, length, width, reference.data(), pos, fillOrder, mode == 2);
    }
    if (pos == before) ++pos;
  }
  return 0;
}
