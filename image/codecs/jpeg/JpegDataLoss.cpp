#include "image/codecs/jpeg/JpegDataLoss.h"

#include <jerror.h>

#include <vector>

#include "platform/rtl/Stream.h"

namespace {
// 2048 zero bits: Huffman data that blank blocks fill with their all-zero codes come close to it
// only over a blank area, and then end in an end marker; this is the tail the read met instead.
constexpr Integer ZeroTailBytes = 256;
}  // namespace

bool JpegWarningLosesPixels(j_common_ptr cinfo) {
  switch (cinfo->err->msg_code) {
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_JPEG_EOF:
      return true;
    default:
      return false;
  }
}

bool JpegStrayAfterTables(TStream& Stream, Int64 Start) {
  const Int64 at = Stream.Position();
  bool stray = false;
  try {
    Stream.SetPosition(Start + 2);
    // The segment before the bytes read next: none after the start of image.
    Integer last = 0;
    Byte b = 0;
    while (!stray && Stream.Read(&b, 1) == 1) {
      if (b != 0xFF) {
        stray = last != 0 && last != 0xFE && !(last >= 0xE0 && last <= 0xEF && last != 0xEE);
        continue;
      }
      while (b == 0xFF && Stream.Read(&b, 1) == 1) {
      }
      if (b == 0xDA || b == 0xD9) break;  // the first scan, or the end
      if (b == 0 || b == 0x01 || (b >= 0xD0 && b <= 0xD8)) continue;  // no segment of its own
      Byte length[2];
      if (Stream.Read(length, 2) != 2) break;
      Stream.Seek(((length[0] << 8) | length[1]) - 2, soCurrent);
      last = b;
    }
  } catch (...) {
    stray = false;  // a stream that cannot tell leaves it to the library
  }
  Stream.SetPosition(at);
  return stray;
}

bool JpegEndsInZeros(TStream& Stream) {
  const Int64 at = Stream.Position();
  bool zeros = false;
  try {
    const Int64 size = Stream.Size();
    if (size >= ZeroTailBytes) {
      std::vector<Byte> tail(ZeroTailBytes);
      Stream.SetPosition(size - ZeroTailBytes);
      zeros = Stream.Read(tail.data(), ZeroTailBytes) == ZeroTailBytes;
      for (Byte b : tail) zeros = zeros && b == 0;
    }
    Stream.SetPosition(at);
  } catch (...) {
    zeros = false;  // a stream that cannot tell keeps its reason: cut short
  }
  return zeros;
}
