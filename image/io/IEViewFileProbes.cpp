/*
 * Recognises the views' own files by their first bytes. IsAllStream combines the other two probes:
 * a 4-byte offset, the layers block right behind it, and the objects block at that offset.
 */
#include "image/io/IEViewFileProbes.h"

#include "image/codecs/IEProbeRead.h"

bool IsObjectsStream(TStream& Stream) {
  TIEStreamPositionKeeper keep(Stream);
  Byte h[4];
  if (!IEProbeReadExact(Stream, h, 4)) return false;
  return h[0] == 'I' && h[1] == 'E' && h[2] == 'V' && h[3] >= '1' && h[3] <= 'N';
}

bool IsLayersStream(TStream& Stream) {
  TIEStreamPositionKeeper keep(Stream);
  Byte h[25];
  if (!IEProbeReadExact(Stream, h, 25)) return false;
  return std::memcmp(h, "IEIMAGELAYERS", 13) == 0 && static_cast<Integer>(IEProbeLE32(h + 13)) > 0;
}

bool IsAllStream(TStream& Stream) {
  const Int64 size = Stream.Size();
  TIEStreamPositionKeeper keep(Stream);
  Byte b[4];
  if (!IEProbeReadExact(Stream, b, 4)) return false;
  const Integer offset = static_cast<Integer>(IEProbeLE32(b));
  // An offset equal to the size passes here, but IsObjectsStream then finds no 4 bytes to read and
  // answers False.
  if (offset < 0 || offset > size) return false;
  if (!IsLayersStream(Stream)) return false;
  Stream.SetPosition(offset);
  return IsObjectsStream(Stream);
}
