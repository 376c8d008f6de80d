#pragma once
// A growable byte array that grows BlockSize bytes beyond what is asked, so that appending byte by
// byte reallocates once per block. Users read Data() and Size() directly.
#include <memory>

#include "platform/rtl/Object.h"
#include "platform/rtl/Stream.h"

class TIEByteArray : public TObject {
  DECLARE_METACLASS(TIEByteArray, TObject)
 public:
  TIEByteArray();

  Byte* Data() { return FData.get(); }
  const Byte* Data() const { return FData.get(); }
  Integer Size() const { return FSize; }
  Integer Capacity() const { return FCapacity; }
  Integer BlockSize() const { return FBlockSize; }

  void SetSize(Integer N);
  void AddByte(Byte B);
  // Appends up to Count bytes read from Stream; returns the number read.
  Integer AppendFromStream(TStream* Stream, Integer Count);

 private:
  void Reallocate(Integer NewCapacity);

  Integer FSize = 0;
  Integer FCapacity = 0;
  Integer FBlockSize = 8192;
  std::unique_ptr<Byte[]> FData;
};
