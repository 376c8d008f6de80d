#include "image/codecs/IEProbeRead.h"
#include "image/codecs/jpeg/JpegCodec.h"

Int64 IsJpegStream(TStream& Stream) {
  TIEStreamPositionKeeper keep(Stream);
  // One read of the whole window; a start marker may begin at any of the first 100 bytes.
  Byte window[102];
  const Integer got = Stream.Read(window, sizeof(window));
  for (Integer q = 0; q + 2 < got && q < 100; ++q)
    if (window[q] == 0xFF && window[q + 1] == 0xD8 && window[q + 2] == 0xFF) return keep.Start() + q;
  return -1;
}
