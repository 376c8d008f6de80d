#pragma once
// A write-only stream that appends to a byte vector, so that coded data lands where it is kept
// (a memory stream would grow in small steps and then be copied out).
#include <vector>

#include "platform/rtl/Stream.h"

class TIEVectorStream : public TStream {
 public:
  explicit TIEVectorStream(std::vector<Byte>& Data) : FData(Data) {}
  Integer Read(void*, Integer) override { return 0; }
  Integer Write(const void* Buffer, Integer Count) override {
    if (Count <= 0) return 0;
    const Byte* p = static_cast<const Byte*>(Buffer);
    FData.insert(FData.end(), p, p + Count);
    return Count;
  }
  // Always at the end: only the position can be asked for.
  Int64 Seek(Int64, TSeekOrigin) override { return Int64(FData.size()); }

 private:
  std::vector<Byte>& FData;
};
