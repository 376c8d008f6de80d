#pragma once
// The IPTC-IIM datasets that travel with the I/O parameters: per dataset its record number, dataset
// number and a copy of its bytes. This holds, copies and clears them; reading them from and writing
// them to file blocks comes with the codecs that need it.
#include <vector>

#include "platform/rtl/Object.h"

class TIEIPTCInfoList : public TObject {
  DECLARE_CLASS(TIEIPTCInfoList, TObject)
 public:
  TIEIPTCInfoList() = default;

  Integer Count() const { return Integer(FRecords.size()); }
  // Index out of range raises EListError.
  Integer GetRecordNumber(Integer Index) const;
  Integer GetDataSet(Integer Index) const;
  const std::vector<Byte>& GetBuffer(Integer Index) const;

  // Appends a dataset with a copy of Length bytes; returns its index.
  Integer AddBufferItem(Integer RecordNumber, Integer DataSet, const void* Buffer, Integer Length);
  void Clear();
  // Nothing with nil; else a copy of every dataset of Source in order.
  void Assign(const TIEIPTCInfoList* Source);

  // False after creation (and after reading from a file); True after any change through the list.
  bool UserChanged = false;

 private:
  struct TRecord {
    Integer RecordNumber = 0;
    Integer DataSet = 0;
    std::vector<Byte> Data;
  };
  const TRecord& Item(Integer Index) const;
  std::vector<TRecord> FRecords;
};
