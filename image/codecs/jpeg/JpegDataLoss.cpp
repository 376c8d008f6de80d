#include "image/codecs/jpeg/JpegDataLoss.h"

#include <jerror.h>

#include <vector>

#include "platform/rtl/Stream.h"

namespace {
// 2048 zero bits: Huffman data that blank blocks fill with their all-zero codes come close to it
// only over a blank area, and then end in an end marker; this is the tail the read met instead.
constexpr Integer ZeroTailBytes = 256;
// Bytes after a scan's data that a coder's padding explains.
constexpr int ScanPaddingBytes = 64;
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
    // Encoders pad a scan with a byte or two, and a Huffman decoder reads a few ahead.
    case JWRN_EXTRANEOUS_DATA:
      return cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > 0 &&
             cinfo->err->msg_parm.i[0] > ScanPaddingBytes;
    default:
      return false;
  }
}

bool JpegProgressionIncomplete(const jpeg_decompress_struct& Info) {
  if (!Info.progressive_mode || !Info.coef_bits) return false;
  // Per component and coefficient: -1 before any scan sent it, else the bits still to come.
  for (int ci = 0; ci < Info.num_components; ++ci)
    for (int k = 0; k < DCTSIZE2; ++k)
      if (Info.coef_bits[ci][k] != 0) return true;
  return false;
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
