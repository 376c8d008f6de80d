/*
 * Keeps items as raw bytes in one buffer and finds them by multiplying the index by the item size.
 * The descendants differ mainly in that size, which has to be set before items are added. Add
 * grows the list through the virtual SetCount and then copies the item in.
 */
#include "image/model/core/TIEList.h"

#include <cstring>

#include "platform/rtl/Exceptions.h"

DEFINE_METACLASS(TIEList)
DEFINE_METACLASS(TIEDoubleList)
DEFINE_METACLASS(TIEIntegerList)
DEFINE_METACLASS(TIERecordList)

void TIEList::SetCount(Integer N) {
  if (N < 0) throw EListError("List count out of bounds (" + std::to_string(N) + ")");
  FData.resize(std::size_t(N) * std::size_t(FItemSize));
  FCount = N;
  Changed = true;
}

Integer TIEList::Add(const void* Item) {
  SetCount(FCount + 1);
  // Item must not point into this list, since SetCount may have moved the buffer.
  if (FItemSize > 0) std::memcpy(GetItemAddress(FCount - 1), Item, std::size_t(FItemSize));
  Changed = true;
  return FCount - 1;
}

void TIEList::Delete(Integer Index) {
  if (Index < 0 || Index >= FCount) return;
  const auto at = FData.begin() + std::ptrdiff_t(Index) * FItemSize;
  FData.erase(at, at + FItemSize);
  --FCount;
  Changed = true;
}

void TIEList::Clear() {
  std::vector<Byte>().swap(FData);
  FCount = 0;
  Changed = false;
}

void TIEList::Assign(const TIEList* Source) {
  if (!Source) return;
  FCount = Source->FCount;
  FItemSize = Source->FItemSize;
  Changed = Source->Changed;
  FData = Source->FData;
}

void TIEDoubleList::Clear() {
  TIEList::Clear();
  // Assign takes over the source's item size, so clearing restores this type's own.
  FItemSize = 8;
}

void TIEIntegerList::Clear() {
  TIEList::Clear();
  FItemSize = 4;
}
