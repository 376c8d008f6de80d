#include "image/codecs/raw/MetafileProbes.h"

#include "image/codecs/IECodecIO.h"

bool IsEmfStream(TStream& Stream) {
  const Int64 pos = Stream.Position();
  Byte b[100] = {};
  const bool ok = IEReadExact(Stream, b, 100) && IEGetLE32(b) == 1 && IEGetLE32(b + 40) == 0x464D4520;
  Stream.Seek(pos, soBeginning);
  return ok;
}

bool IsWmfStream(TStream& Stream) {
  const Int64 pos = Stream.Position();
  bool ok = false;
  Byte b[22] = {};
  if (IEReadExact(Stream, b, 20)) {
    const Byte* h = b;
    Byte std[18] = {};
    if (IEGetLE32(b) == 0x9AC6CDD7) {
      Stream.Seek(pos + 22, soBeginning);
      if (IEReadExact(Stream, std, 18)) h = std;
      else h = nullptr;
    }
    ok = h && IEGetLE16(h) == 1 && IEGetLE16(h + 2) == 9 && IEGetLE16(h + 16) == 0;
  }
  Stream.Seek(pos, soBeginning);
  return ok;
}
