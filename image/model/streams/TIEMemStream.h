#pragma once
// A read-only view of a block someone else owns: reads and seeks like a memory stream, never writes
// and never changes its size.
#include "platform/rtl/MemoryStream.h"

class TIEMemStream : public TCustomMemoryStream {
  DECLARE_METACLASS(TIEMemStream, TCustomMemoryStream)
 public:
  TIEMemStream(void* Address, Int64 ASize) : TCustomMemoryStream(Address, ASize) {}
  Integer Write(const void*, Integer) override { return 0; }
  void SetSize(Int64) override {}
};
