#pragma once
// Big-endian writes to the target stream; the first failed write sets the aborting flag and makes
// every later write do nothing.
#include "image/codecs/IECodecIO.h"

class TPsdOutput {
 public:
  TPsdOutput(TStream& Stream, TIEIOProgressRec& Progress) : FStream(Stream), FProgress(Progress) {}
  bool Ok() const { return FOk; }
  TStream& Stream() { return FStream; }
  Int64 Position() const { return FStream.Position(); }
  void Put(const void* Data, Int64 Count) {
    if (FOk && Count > 0) FOk = SafeStreamWrite(FStream, FProgress, Data, static_cast<Integer>(Count));
  }
  void Put8(Cardinal V) {
    const Byte b = static_cast<Byte>(V);
    Put(&b, 1);
  }
  void Put16(Cardinal V) {
    Byte b[2];
    IEPutBE16(b, V);
    Put(b, 2);
  }
  void Put32(Cardinal V) {
    Byte b[4] = {static_cast<Byte>(V >> 24), static_cast<Byte>(V >> 16), static_cast<Byte>(V >> 8),
                 static_cast<Byte>(V)};
    Put(b, 4);
  }
  // Writes a 32-bit value at Position and comes back to the end.
  void Patch32(Int64 Position, Cardinal V) {
    if (!FOk) return;
    const Int64 end = FStream.Position();
    FStream.SetPosition(Position);
    Put32(V);
    FStream.SetPosition(end);
  }

 private:
  TStream& FStream;
  TIEIOProgressRec& FProgress;
  bool FOk = true;
};
