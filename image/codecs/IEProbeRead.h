#pragma once
// What the content probes share: a look at the bytes at the stream's position that always puts the
// position back, and byte-order helpers. A probe never raises for a stream that is too short; it
// answers False.
#include <cstring>

#include "platform/rtl/Stream.h"

// Puts the stream back where it was, whatever way the probe leaves.
class TIEStreamPositionKeeper {
 public:
  explicit TIEStreamPositionKeeper(TStream& Stream) : FStream(Stream), FPosition(Stream.Position()) {}
  // A stream that cannot seek back must not end the program while a failure unwinds.
  ~TIEStreamPositionKeeper() {
    try {
      FStream.SetPosition(FPosition);
    } catch (...) {
    }
  }
  TIEStreamPositionKeeper(const TIEStreamPositionKeeper&) = delete;
  TIEStreamPositionKeeper& operator=(const TIEStreamPositionKeeper&) = delete;
  Int64 Start() const { return FPosition; }

 private:
  TStream& FStream;
  Int64 FPosition;
};

// Reads exactly Count bytes; False when the stream holds fewer.
inline bool IEProbeReadExact(TStream& Stream, void* Buffer, Integer Count) {
  return Stream.Read(Buffer, Count) == Count;
}

inline Word IEProbeLE16(const Byte* p) { return Word(p[0] | (p[1] << 8)); }
inline Word IEProbeBE16(const Byte* p) { return Word((p[0] << 8) | p[1]); }
inline Cardinal IEProbeLE32(const Byte* p) {
  return Cardinal(p[0]) | (Cardinal(p[1]) << 8) | (Cardinal(p[2]) << 16) | (Cardinal(p[3]) << 24);
}
inline Cardinal IEProbeBE32(const Byte* p) {
  return (Cardinal(p[0]) << 24) | (Cardinal(p[1]) << 16) | (Cardinal(p[2]) << 8) | Cardinal(p[3]);
}
