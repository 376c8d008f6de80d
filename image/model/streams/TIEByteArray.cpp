/*
 * Holds bytes in a block with spare room at its end. Changes of length go through SetSize, which
 * decides whether the present block still fits or Reallocate must move the data.
 */
#include "image/model/streams/TIEByteArray.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/rtl/Exceptions.h"

DEFINE_METACLASS(TIEByteArray)

TIEByteArray::TIEByteArray() { Reallocate(FBlockSize); }

void TIEByteArray::Reallocate(Integer NewCapacity) {
  std::unique_ptr<Byte[]> block(new Byte[std::size_t(NewCapacity)]);
  // FSize is still the old length here, so SetSize may update it only after this copy. Bytes
  // beyond the copied part are uninitialised.
  if (FData) std::memcpy(block.get(), FData.get(), std::size_t(std::min(FSize, NewCapacity)));
  FData = std::move(block);
  FCapacity = NewCapacity;
}

void TIEByteArray::SetSize(Integer N) {
  // The upper limit leaves room to add FBlockSize below without overflow.
  if (N < 0 || N > INT_MAX - FBlockSize) throw EOutOfMemory("Invalid byte array size");
  // Shrinking gives memory back only when more than a block would lie idle: at capacity 20000, a
  // size below 11808 reallocates.
  if (N > FCapacity || N < FCapacity - FBlockSize) Reallocate(N + FBlockSize);
  FSize = N;
}

void TIEByteArray::AddByte(Byte B) {
  SetSize(FSize + 1);
  FData[std::size_t(FSize - 1)] = B;
}

Integer TIEByteArray::AppendFromStream(TStream* Stream, Integer Count) {
  if (Count <= 0) return 0;
  const Integer old = FSize;
  // Makes room for the full Count first, then cuts the size back to what the stream delivered.
  SetSize(old + Count);
  const Integer got = std::max(0, Stream->Read(FData.get() + old, Count));
  if (got < Count) SetSize(old + got);
  return got;
}
