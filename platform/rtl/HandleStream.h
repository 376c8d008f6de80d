#pragma once
// A stream over a POSIX file descriptor that it does not own.
#include "platform/rtl/Stream.h"

class THandleStream : public TStream {
  DECLARE_METACLASS(THandleStream, TStream)
 public:
  explicit THandleStream(int AHandle) : FHandle(AHandle) {}

  Integer Read(void* Buffer, Integer Count) override;
  Integer Write(const void* Buffer, Integer Count) override;
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  // Moves the position to NewSize and cuts or extends the file there; raises EStreamError on failure.
  void SetSize(Int64 NewSize) override;
  int Handle() const { return FHandle; }

 protected:
  int FHandle;
};
