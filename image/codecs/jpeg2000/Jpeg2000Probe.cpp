#include "image/codecs/IEProbeRead.h"
#include "image/codecs/jpeg2000/Jpeg2000Codec.h"

bool IsJp2Stream(TStream& Stream) {
  TIEStreamPositionKeeper keep(Stream);
  Byte b[12];
  if (!IEProbeReadExact(Stream, b, 12)) return false;
  return IEProbeBE32(b) == 12 && IEProbeBE32(b + 4) == 0x6A502020 && IEProbeBE32(b + 8) == 0x0D0A870A;
}

bool IsJ2kStream(TStream& Stream) {
  TIEStreamPositionKeeper keep(Stream);
  Byte b[4];
  if (!IEProbeReadExact(Stream, b, 4)) return false;
  return IEProbeBE16(b) == 0xFF4F && IEProbeBE16(b + 2) == 0xFF51;
}
