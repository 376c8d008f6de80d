#pragma once
// A read-only stream that reads its source in blocks of BufferSize bytes, turning many small reads
// into few large ones. The source's size is taken once, at construction; the source is left wherever
// the last block read left it.
#include <vector>

#include "platform/rtl/Stream.h"

class TIEBufferedReadStream : public TStream {
  DECLARE_METACLASS(TIEBufferedReadStream, TStream)
 public:
  TIEBufferedReadStream(TStream* Source, Integer BufferSize);

  // A Count above the buffer size first enlarges the buffer to Count.
  Integer Read(void* Buffer, Integer Count) override;
  // Raises: the stream only reads.
  Integer Write(const void* Buffer, Integer Count) override;
  // From the end the new position is the source's size minus Offset (the offset is subtracted).
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  Int64 Size() const override { return FSourceSize; }

  void SetBufferSize(Integer N);
  Integer BufferSize() const { return Integer(FBuffer.size()); }

 private:
  void Fill();

  TStream* FSource;  // borrowed
  std::vector<Byte> FBuffer;
  Integer FBufferFilled = 0;  // bytes the last block read really delivered
  Integer FBufferIndex = 0;
  Int64 FPosition;
  Int64 FSourceSize;
};
