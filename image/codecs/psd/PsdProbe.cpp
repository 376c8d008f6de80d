/*
 * Tests the 26-byte header by signature, version and ranges only, so a depth of 5 passes although
 * PsdPixelFormat answers ieNull for it.
 */
#include "image/codecs/IEProbeRead.h"
#include "image/codecs/psd/PsdCodec.h"

bool IsPsdStream(TStream& Stream) {
  TIEStreamPositionKeeper keep(Stream);
  Byte h[26];
  if (!IEProbeReadExact(Stream, h, 26)) return false;
  if (std::memcmp(h, "8BPS", 4) != 0 || IEProbeBE16(h + 4) != 1) return false;
  const Word channels = IEProbeBE16(h + 12), depth = IEProbeBE16(h + 22), mode = IEProbeBE16(h + 24);
  return channels >= 1 && channels <= 24 && depth >= 1 && depth <= 16 && mode <= 9;
}
