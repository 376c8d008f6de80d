/*
 * Tests a stream for the PNG signature; fewer than 8 readable bytes give false.
 */
#include "image/codecs/IEProbeRead.h"
#include "image/codecs/png/PngCodec.h"

bool IsPngStream(TStream& Stream) {
  TIEStreamPositionKeeper keep(Stream);
  Byte sig[8];
  if (!IEProbeReadExact(Stream, sig, 8)) return false;
  return sig[0] == 0x89 && sig[1] == 'P' && sig[2] == 'N' && sig[3] == 'G';
}
