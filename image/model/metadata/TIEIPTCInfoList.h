#pragma once
// The IPTC-IIM datasets that travel with the I/O parameters: per dataset its record number, dataset
// number and a copy of its bytes, and their exchange with file blocks (bare datasets, or a Photoshop
// image-resource block as in JPEG APP13 markers). The datasets' contents are not interpreted.
#include <vector>

#include "platform/rtl/Object.h"

class TIEIPTCInfoList : public TObject {
  DECLARE_METACLASS(TIEIPTCInfoList, TObject)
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

  // The datasets as a block: behind a "Photoshop 3.0" resource header (resource 0x0404) or behind a
  // record-version dataset 2:0. A 2:0 dataset of the list and empty datasets are left out; an odd
  // block gets a zero byte. An empty list gives an empty block.
  void SaveToBuffer(std::vector<Byte>& Buffer, bool PhotoshopHeader) const;
  // Replaces the list by the datasets of a block (after the resource header when there is one).
  // Reading stops at the first dataset that the block cannot hold; UserChanged becomes False.
  void LoadFromBuffer(const void* Data, Integer Length);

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
