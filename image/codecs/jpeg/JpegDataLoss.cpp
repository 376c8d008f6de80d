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
