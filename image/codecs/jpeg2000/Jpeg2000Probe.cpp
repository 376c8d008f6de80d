/*
 * Tells JP2 files from raw code streams by a few header bytes, decoding no samples.
 * J2kDeclaredTiles chains the steps: J2kCodeStreamStart finds the offset, then the size marker
 * there gives the tile count.
 */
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

namespace {
// The tiles of the image and tile size marker at the position; -1 when it is not there or holds
// sizes OpenJPEG refuses itself.
Int64 J2kTilesOfSiz(TStream& Stream) {
  Byte b[40];
  if (!IEProbeReadExact(Stream, b, 40) || IEProbeBE16(b) != 0xFF4F || IEProbeBE16(b + 2) != 0xFF51) return -1;
  const Int64 x = IEProbeBE32(b + 8), y = IEProbeBE32(b + 12), tw = IEProbeBE32(b + 24), th = IEProbeBE32(b + 28);
  const Int64 tx = IEProbeBE32(b + 32), ty = IEProbeBE32(b + 36);
  // Keeps zero divisors and empty or negative extents out of the division below.
  if (tw == 0 || th == 0 || tx >= x || ty >= y) return -1;
  // Partial tiles count as whole ones: 1000 columns from 0 in tiles of 256 give 1255 / 256 = 4.
  return (x - tx + tw - 1) / tw * ((y - ty + th - 1) / th);
}
}  // namespace

Int64 J2kCodeStreamStart(TStream& Stream, bool Jp2) {
  TIEStreamPositionKeeper keep(Stream);
  if (!Jp2) return Stream.Position();
  // The boxes after the signature up to the code stream's ("jp2c").
  const Int64 end = Stream.Size();
  Int64 at = Stream.Position() + 12;
  while (at + 8 <= end) {
    Stream.SetPosition(at);
    Byte box[16];
    if (!IEProbeReadExact(Stream, box, 8)) return -1;
    Int64 length = IEProbeBE32(box), head = 8;
    // A length of 1 means the real one follows in 64 bits, so the box's head is 16 bytes.
    if (length == 1) {
      if (!IEProbeReadExact(Stream, box + 8, 8)) return -1;
      length = Int64(IEProbeBE32(box + 8)) << 32 | IEProbeBE32(box + 12), head = 16;
    }
    if (IEProbeBE32(box + 4) == 0x6A703263) return at + head;
    // Tested after the type, since a last box may have length 0; a length below its head would
    // stall the walk.
    if (length == 0 || length < head) return -1;
    at += length;
  }
  return -1;
}

Int64 J2kDeclaredTiles(TStream& Stream, bool Jp2) {
  TIEStreamPositionKeeper keep(Stream);
  const Int64 start = J2kCodeStreamStart(Stream, Jp2);
  if (start < 0) return -1;
  Stream.SetPosition(start);
  return J2kTilesOfSiz(Stream);
}
