/*
 * Recognises a multipage PCX without decoding a page: IsDcxStream checks the magic, lets
 * ReadDcxPageTable collect the offsets from right behind it, and compares each with the stream's
 * size. It restores the position; ReadDcxPageTable alone moves it on.
 */
#include "image/codecs/IEProbeRead.h"
#include "image/codecs/pcx/PcxCodec.h"

bool ReadDcxPageTable(TStream& Stream, std::vector<Cardinal>& Offsets) {
  Offsets.clear();
  while (static_cast<Integer>(Offsets.size()) < DcxMaxPages) {
    Byte b[4];
    if (!IEProbeReadExact(Stream, b, 4)) return false;
    const Cardinal offset = IEProbeLE32(b);
    if (offset == 0) break;
    Offsets.push_back(offset);
  }
  return true;
}

bool IsDcxStream(TStream& Stream) {
  const Int64 size = Stream.Size();
  TIEStreamPositionKeeper keep(Stream);
  Byte b[4];
  if (!IEProbeReadExact(Stream, b, 4) || IEProbeLE32(b) != DcxMagic) return false;
  std::vector<Cardinal> offsets;
  if (!ReadDcxPageTable(Stream, offsets)) return false;
  for (Cardinal offset : offsets)
    if (Int64(offset) >= size) return false;
  return true;
}
