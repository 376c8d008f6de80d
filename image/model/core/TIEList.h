#pragma once
// A growable array of fixed-size items with typed descendants. It reallocates on every change of the
// count (no spare capacity): it serves short lists.
#include <vector>

#include "platform/rtl/Object.h"

class TIEList : public TObject {
  DECLARE_METACLASS(TIEList, TObject)
 public:
  TIEList() { TIEList::Clear(); }

  Byte* Data() { return FData.empty() ? nullptr : FData.data(); }
  Integer Count() const { return FCount; }
  Integer ItemSize() const { return FItemSize; }

  // New items are not cleared.
  virtual void SetCount(Integer N);
  // Appends a copy of the ItemSize bytes at Item; returns its index.
  Integer Add(const void* Item);
  // No range check: the caller keeps Index in 0..Count - 1.
  Byte* GetItemAddress(Integer Index) { return FData.data() + std::size_t(Index) * std::size_t(FItemSize); }
  // An index out of range is ignored.
  virtual void Delete(Integer Index);
  virtual void Clear();
  virtual void Assign(const TIEList* Source);

  // Set by every change of the items, cleared by Clear.
  bool Changed = false;

 protected:
  std::vector<Byte> FData;
  Integer FCount = 0;
  Integer FItemSize = 0;
};

class TIEDoubleList : public TIEList {
  DECLARE_METACLASS(TIEDoubleList, TIEList)
 public:
  TIEDoubleList() { TIEDoubleList::Clear(); }
  void Clear() override;
};

class TIEIntegerList : public TIEList {
  DECLARE_METACLASS(TIEIntegerList, TIEList)
 public:
  TIEIntegerList() { TIEIntegerList::Clear(); }
  void Clear() override;
};

class TIERecordList : public TIEList {
  DECLARE_METACLASS(TIERecordList, TIEList)
 public:
  explicit TIERecordList(Integer AItemSize) { FItemSize = AItemSize; }
  Byte* GetItem(Integer Index) { return GetItemAddress(Index); }
  Integer AddItem(const void* Record) { return Add(Record); }
};
