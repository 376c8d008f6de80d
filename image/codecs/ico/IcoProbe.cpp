/*
 * Tells icons from cursors by walking the whole directory; both probes share one check and differ
 * only in the type word they expect.
 */
#include "image/codecs/IEProbeRead.h"
#include "image/codecs/ico/IcoCodec.h"

namespace {

bool IsIconDirectory(TStream& Stream, Word Type) {
  if (Stream.Size() <= 22) return false;
  TIEStreamPositionKeeper keep(Stream);
  Byte h[6];
  if (!IEProbeReadExact(Stream, h, 6)) return false;
  const Word count = IEProbeLE16(h + 4);
  if (IEProbeLE16(h) != 0 || IEProbeLE16(h + 2) != Type || count == 0) return false;
  Int64 position = keep.Start() + 6;
  for (Word i = 0; i < count; ++i) {
    Byte e[16];
    if (!IEProbeReadExact(Stream, e, 16)) return false;
    position += 16;
    // For a single entry at the start of the stream, position is now 22: offset 22 passes, 21
    // fails.
    if (e[3] != 0 || IEProbeLE32(e + 8) == 0 || Int64(IEProbeLE32(e + 12)) < position) return false;
  }
  return true;
}

}  // namespace

bool IsIcoStream(TStream& Stream) { return IsIconDirectory(Stream, 1); }
bool IsCurStream(TStream& Stream) { return IsIconDirectory(Stream, 2); }
