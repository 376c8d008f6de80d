/*
 * Keeps JPEG markers in two parallel vectors, one of type codes and one of streams holding the
 * bytes. An index means the same marker in both, so adding, deleting and sorting must change them
 * together. Bytes passed in are copied, so the caller keeps its own buffer, while the pointers
 * handed out belong to the list and end with their marker.
 */
#include "image/model/metadata/TIEMarkerList.h"

#include <cstring>
#include <string>
#include <utility>

#include "image/model/metadata/IEExifBlock.h"
#include "image/model/core/IEQuickSort.h"
#include "platform/rtl/Exceptions.h"

DEFINE_METACLASS(TIEMarkerList)

namespace {

constexpr Byte APP1 = 0xE1;

}  // namespace

// Guards the methods that take an index, since the vectors are then accessed without a check of
// their own.
void TIEMarkerList::CheckIndex(Integer Index) const {
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

// With a length of 0 Data is not read and the stream stays empty.
std::unique_ptr<TMemoryStream> TIEMarkerList::CopyOf(const void* Data, Word Length) {
  auto s = std::make_unique<TMemoryStream>();
  if (Length) s->WriteBuffer(Data, Length);
  s->SetPosition(0);
  return s;
}

Byte* TIEMarkerList::GetMarkerData(Integer Index) {
  CheckIndex(Index);
  return static_cast<Byte*>(FMarkerData[std::size_t(Index)]->Memory());
}

Byte TIEMarkerList::GetMarkerType(Integer Index) const {
  CheckIndex(Index);
  return FMarkerTypes[std::size_t(Index)];
}

Integer TIEMarkerList::GetMarkerLength(Integer Index) const {
  CheckIndex(Index);
  return Integer(FMarkerData[std::size_t(Index)]->Size());
}

TMemoryStream* TIEMarkerList::MarkerData(Integer Index) {
  CheckIndex(Index);
  return FMarkerData[std::size_t(Index)].get();
}

Integer TIEMarkerList::IndexOf(Byte Type) const {
  for (std::size_t i = 0; i < FMarkerTypes.size(); ++i)
    if (FMarkerTypes[i] == Type) return Integer(i);
  return -1;
}

void TIEMarkerList::AddMarker(Byte Type, const void* Data, Word Length) {
  FMarkerData.push_back(CopyOf(Data, Length));
  FMarkerTypes.push_back(Type);
}

void TIEMarkerList::SetMarker(Integer Index, Byte Type, const void* Data, Word Length) {
  CheckIndex(Index);
  // The copy is complete before the old stream is freed, so Data may point into the marker being
  // replaced.
  FMarkerData[std::size_t(Index)] = CopyOf(Data, Length);
  FMarkerTypes[std::size_t(Index)] = Type;
}

void TIEMarkerList::DeleteMarker(Integer Index) {
  CheckIndex(Index);
  FMarkerData.erase(FMarkerData.begin() + Index);
  FMarkerTypes.erase(FMarkerTypes.begin() + Index);
}

void TIEMarkerList::Clear() {
  FMarkerData.clear();
  FMarkerTypes.clear();
}

void TIEMarkerList::Assign(const TIEMarkerList* Source) {
  // Assigning the list to itself must stop here, because Clear would destroy the source.
  if (!Source || Source == this) return;
  Clear();
  for (std::size_t i = 0; i < Source->FMarkerTypes.size(); ++i) {
    TMemoryStream& s = *Source->FMarkerData[i];
    AddMarker(Source->FMarkerTypes[i], s.Memory(), Word(s.Size()));
  }
}

// Types compare as plain numbers: 0xE1 against 0xFE gives 225 - 254 = -29, so 0xE1 comes first.
void TIEMarkerList::SortMarkers() {
  IEQuickSort(
      Count(),
      [this](Integer I, Integer J) {
        std::swap(FMarkerTypes[std::size_t(I)], FMarkerTypes[std::size_t(J)]);
        std::swap(FMarkerData[std::size_t(I)], FMarkerData[std::size_t(J)]);
      },
      [this](Integer I, Integer J) { return Integer(FMarkerTypes[std::size_t(I)]) - FMarkerTypes[std::size_t(J)]; });
  const Integer first = IndexOf(APP1);
  if (first < 0) return;
  for (Integer i = first + 1; i < Count(); ++i) {
    if (FMarkerTypes[std::size_t(i)] != APP1) continue;
    // Both entries are APP1, so swapping the data alone is enough.
    if (IEIsExifBlock(GetMarkerData(i), GetMarkerLength(i))) std::swap(FMarkerData[std::size_t(first)], FMarkerData[std::size_t(i)]);
  }
}
