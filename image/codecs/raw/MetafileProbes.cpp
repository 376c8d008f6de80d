/*
 * Recognises the two metafile kinds by fixed header fields and, after a refusal, weighs the length
 * the header declares against the bytes left. The refusal path reads right after a probe, so it
 * relies on the probes seeking back whether they match or not.
 */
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
    // The placeable header takes 22 bytes, so the standard one is read from behind it.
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

TIEAbortReason MetafileRefusal(TStream& Stream) {
  const Int64 pos = Stream.Position(), size = Stream.Size();
  Int64 promised = -1;  // the bytes the header says the metafile takes from pos
  Byte b[52] = {};
  if (IsEmfStream(Stream)) {
    if (IEReadExact(Stream, b, 52)) promised = IEGetLE32(b + 48);
  } else if (IsWmfStream(Stream)) {
    // The standard header, after the placeable one when there is one, counts 16-bit words.
    const Int64 start = IEReadExact(Stream, b, 4) && IEGetLE32(b) == 0x9AC6CDD7 ? 22 : 0;
    Stream.Seek(pos + start, soBeginning);
    // Widened before doubling, so a large count cannot wrap: 500 words after a placeable header
    // promise 22 + 1000 = 1022 bytes.
    if (IEReadExact(Stream, b, 10)) promised = start + Int64(IEGetLE32(b + 6)) * 2;
  }
  Stream.Seek(pos, soBeginning);
  if (promised < 0) return {TIEAbortKind::BadHeader};
  if (promised > size - pos) return {TIEAbortKind::CutShort, size};
  return {TIEAbortKind::BadData};
}
