#pragma once
// A stream that stores nothing and only counts: writing a whole file into it gives in Size the
// number of bytes the writer would produce.
#include "platform/rtl/Stream.h"

class TNulStream : public TStream {
  DECLARE_METACLASS(TNulStream, TStream)
 public:
  Integer Read(void* Buffer, Integer Count) override;
  Integer Write(const void* Buffer, Integer Count) override;
  // From the end the new position is Size - Offset (the offset is subtracted).
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  Int64 Size() const override { return FSize; }

 private:
  void Advance(Int64 NewPosition);
  Int64 FPosition = 0;
  Int64 FSize = 0;
};
