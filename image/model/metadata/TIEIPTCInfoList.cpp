/*
 * Holds an ordered list of datasets and converts it to and from a byte block. Reading empties the
 * list and then appends through AddBufferItem, the same path that callers use, so the change flag
 * is cleared only at the end. Writing leaves the list alone and builds the block from front to
 * back, filling in the resource size last.
 */
#include "image/model/metadata/TIEIPTCInfoList.h"

#include <cstring>
#include <iterator>

#include "platform/rtl/Exceptions.h"

DEFINE_METACLASS(TIEIPTCInfoList)

const TIEIPTCInfoList::TRecord& TIEIPTCInfoList::Item(Integer Index) const {
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (%d)", {Index});
  return FRecords[Index];
}

Integer TIEIPTCInfoList::GetRecordNumber(Integer Index) const { return Item(Index).RecordNumber; }
Integer TIEIPTCInfoList::GetDataSet(Integer Index) const { return Item(Index).DataSet; }
// The reference points into the list, so it must not be kept across a call that adds or clears
// datasets.
const std::vector<Byte>& TIEIPTCInfoList::GetBuffer(Integer Index) const { return Item(Index).Data; }

Integer TIEIPTCInfoList::AddBufferItem(Integer RecordNumber, Integer DataSet, const void* Buffer, Integer Length) {
  const Byte* bytes = static_cast<const Byte*>(Buffer);
  TRecord record{RecordNumber, DataSet, {}};
  // Null or empty input still adds a record, with no bytes; SaveToBuffer later leaves it out.
  if (bytes && Length > 0) record.Data.assign(bytes, bytes + Length);
  FRecords.push_back(std::move(record));
  UserChanged = true;
  return Count() - 1;
}

void TIEIPTCInfoList::Clear() {
  FRecords.clear();
  UserChanged = true;
}

void TIEIPTCInfoList::Assign(const TIEIPTCInfoList* Source) {
  if (!Source || Source == this) return;
  Clear();
  for (const TRecord& r : Source->FRecords)
    AddBufferItem(r.RecordNumber, r.DataSet, r.Data.data(), Integer(r.Data.size()));
  UserChanged = true;
}

namespace {

constexpr Byte TagMarker = 0x1C;
constexpr char PhotoshopSignature[] = "Photoshop 3.0";  // 13 characters and a zero
constexpr Integer PhotoshopHeaderSize = 26;             // signature, "8BIM", id, empty name, size
// 14 bytes of signature with its zero, 6 of resource type and id, and 2 of empty name put the size
// at 22; its four bytes end the header at 26.
constexpr Integer PhotoshopSizeField = 22;
constexpr Byte RecordVersion[] = {TagMarker, 0x02, 0x00, 0x00, 0x02, 0x00, 0x02};
constexpr Byte IptcResource[] = {'8', 'B', 'I', 'M', 0x04, 0x04};

void PutBE32(Byte* P, Cardinal V) {
  P[0] = Byte(V >> 24);
  P[1] = Byte(V >> 16);
  P[2] = Byte(V >> 8);
  P[3] = Byte(V);
}

Cardinal BE32(const Byte* P) { return (Cardinal(P[0]) << 24) | (Cardinal(P[1]) << 16) | (Cardinal(P[2]) << 8) | P[3]; }

}  // namespace

void TIEIPTCInfoList::SaveToBuffer(std::vector<Byte>& Buffer, bool PhotoshopHeader) const {
  Buffer.clear();
  if (FRecords.empty()) return;
  if (PhotoshopHeader) {
    Buffer.resize(PhotoshopHeaderSize, 0);
    std::memcpy(Buffer.data(), PhotoshopSignature, sizeof(PhotoshopSignature));
    std::memcpy(Buffer.data() + sizeof(PhotoshopSignature), IptcResource, sizeof(IptcResource));
  } else {
    Buffer.assign(std::begin(RecordVersion), std::end(RecordVersion));
  }
  Cardinal total = 0;
  for (const TRecord& r : FRecords) {
    // A bare block already begins with its own 2:0 dataset.
    if ((r.RecordNumber == 2 && r.DataSet == 0) || r.Data.empty()) continue;
    const std::size_t length = r.Data.size();
    Buffer.push_back(TagMarker);
    Buffer.push_back(Byte(r.RecordNumber));
    Buffer.push_back(Byte(r.DataSet));
    // The top bit of the length field marks the extended form, so short lengths end at 0x7FFF. A
    // length of 300 is written as 01 2C, and 40000 as 80 04 00 00 9C 40.
    if (length < 0x8000) {
      Buffer.push_back(Byte(length >> 8));
      Buffer.push_back(Byte(length));
      total += 5;
    } else {
      Byte ext[6] = {0x80, 0x04};
      PutBE32(ext + 2, Cardinal(length));
      Buffer.insert(Buffer.end(), ext, ext + 6);
      total += 9;
    }
    Buffer.insert(Buffer.end(), r.Data.begin(), r.Data.end());
    total += Cardinal(length);
  }
  // The padding byte is not counted in total, so the size field gives the datasets alone.
  if (Buffer.size() % 2) Buffer.push_back(0);
  if (PhotoshopHeader) PutBE32(Buffer.data() + PhotoshopSizeField, total);
}

void TIEIPTCInfoList::LoadFromBuffer(const void* Data, Integer Length) {
  Clear();
  const Byte* p = static_cast<const Byte*>(Data);
  if (p && Length > 0) {
    Integer pos = 0;
    const Integer signature = Integer(sizeof(PhotoshopSignature)) - 1;
    if (Length >= signature && std::memcmp(p, PhotoshopSignature, std::size_t(signature)) == 0) {
      // If the signature is there but the resource is not, pos stays -1 and the list remains
      // empty.
      pos = -1;
      for (Integer i = 0; i + Integer(sizeof(IptcResource)) <= Length; ++i)
        if (std::memcmp(p + i, IptcResource, sizeof(IptcResource)) == 0) {
          pos = i + Integer(sizeof(IptcResource));
          break;
        }
    }
    if (pos >= 0) {
      while (pos < Length && p[pos] != TagMarker) ++pos;
      while (pos + 1 < Length && p[pos + 1] == TagMarker) ++pos;
      // Every length comes from the block: a dataset that does not fit ends the reading.
      while (pos + 5 < Length && p[pos] == TagMarker) {
        const Integer record = p[pos + 1];
        const Integer dataset = p[pos + 2];
        Int64 length;
        Integer start;
        if (p[pos + 3] & 0x80) {
          // The extended header takes nine bytes, more than the loop condition guarantees, so its
          // room is checked before the length is read.
          if (Int64(pos) + 9 > Length) break;
          length = Integer(BE32(p + pos + 5));
          start = pos + 9;
        } else {
          length = (p[pos + 3] << 8) | p[pos + 4];
          start = pos + 5;
        }
        // Lengths from 0x80000000 up arrive negative and are read by magnitude: FF FF FF FC counts
        // as 4. This keeps pos moving forward, and Int64 holds even the largest magnitude.
        if (length < 0) length = -length;
        if (start + length > Length) break;
        AddBufferItem(record, dataset, p + start, Integer(length));
        pos = start + Integer(length);
      }
    }
  }
  // Clear and AddBufferItem have both set the flag, so this must come last.
  UserChanged = false;
}
