/*
 * Stores datasets in the order they were added, each owning its bytes. The getters share the range
 * check in Item, and Assign fills the list through AddBufferItem, so indexes and the change flag
 * are handled in one place.
 */
#include "image/model/TIEIPTCInfoList.h"

#include "platform/rtl/Exceptions.h"

const TIEIPTCInfoList::TRecord& TIEIPTCInfoList::Item(Integer Index) const {
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (%d)", {Index});
  return FRecords[Index];
}

Integer TIEIPTCInfoList::GetRecordNumber(Integer Index) const { return Item(Index).RecordNumber; }
Integer TIEIPTCInfoList::GetDataSet(Integer Index) const { return Item(Index).DataSet; }
const std::vector<Byte>& TIEIPTCInfoList::GetBuffer(Integer Index) const { return Item(Index).Data; }

Integer TIEIPTCInfoList::AddBufferItem(Integer RecordNumber, Integer DataSet, const void* Buffer, Integer Length) {
  const Byte* bytes = static_cast<const Byte*>(Buffer);
  TRecord record{RecordNumber, DataSet, {}};
  // A null buffer or a length of 0 or less still adds an entry, with empty data.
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
  // A null source leaves the list as it is; the self test keeps Clear from wiping the records
  // about to be copied.
  if (!Source || Source == this) return;
  Clear();
  for (const TRecord& r : Source->FRecords)
    AddBufferItem(r.RecordNumber, r.DataSet, r.Data.data(), Integer(r.Data.size()));
  UserChanged = true;
}
