/*
 * Judges a stream by its first 18 bytes alone, as Targa has no leading signature: type, depth, map
 * type and size must all be plausible, and a shorter stream is refused.
 */
#include "image/codecs/IEProbeRead.h"
#include "image/codecs/tga/TgaCodec.h"

bool IsTgaStream(TStream& Stream) {
  TIEStreamPositionKeeper keep(Stream);
  Byte h[18];
  if (!IEProbeReadExact(Stream, h, 18)) return false;
  const Byte mapType = h[1], imageType = h[2], depth = h[16];
  const bool typeOk = imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 || imageType == 10 ||
                      imageType == 11;
  const bool depthOk = depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
  return typeOk && depthOk && mapType <= 1 && IEProbeLE16(h + 12) != 0 && IEProbeLE16(h + 14) != 0;
}
