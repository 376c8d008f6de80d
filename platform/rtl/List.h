#pragma once
// A list of untyped pointers with the runtime's growth, index checks and messages. Descendants
// learn of items added and removed through Notify (TObjectList frees them there).
#include <functional>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Object.h"

enum TListNotification { lnAdded, lnExtracted, lnDeleted };

// Negative when Item1 sorts before Item2, 0 when equal, positive after.
using TListSortCompare = std::function<int(void* Item1, void* Item2)>;

constexpr Integer MaxListSize = 0x7FFFFFF;

class TList : public TObject {
  DECLARE_METACLASS(TList, TObject)
 public:
  TList() = default;
  ~TList() override;

  Integer Add(void* Item);
  void Insert(Integer Index, void* Item);
  void Delete(Integer Index);
  // Deletes the first occurrence; returns its former index or -1.
  Integer Remove(void* Item);
  // Takes the first occurrence out without deleting it (lnExtracted); returns it or null.
  void* Extract(void* Item);
  Integer IndexOf(void* Item) const;
  void Exchange(Integer Index1, Integer Index2);
  // Moves an item without adding or deleting it (no notifications).
  void Move(Integer CurIndex, Integer NewIndex);
  // Removes the null items.
  void Pack();
  // Quicksort: the order of items that compare equal is not kept.
  void Sort(const TListSortCompare& Compare);
  // Deletes every item (last first) and frees the storage.
  virtual void Clear();
  void* First() const { return Items(0); }
  void* Last() const { return Items(FCount - 1); }

  Integer Count() const { return FCount; }
  // Growing adds null items; shrinking deletes from the end.
  void SetCount(Integer NewCount);
  Integer Capacity() const { return static_cast<Integer>(FList.size()); }
  void SetCapacity(Integer NewCapacity);
  void* Items(Integer Index) const;
  // Replaces an item: the old one is notified as deleted, the new one as added.
  void SetItems(Integer Index, void* Item);
  // Unchecked access to the storage for fast scans.
  void* const* List() const { return FList.data(); }

  // Raises EListError with the index, count or capacity in the message.
  [[noreturn]] static void Error(const char* Message, Integer Data);

 protected:
  virtual void Notify(void* Ptr, TListNotification Action) {}
  virtual void Grow();

 private:
  std::vector<void*> FList;  // its size is the capacity
  Integer FCount = 0;
};

extern const char* const SListIndexError;     // "List index out of bounds (%d)"
extern const char* const SListCapacityError;  // "List capacity out of bounds (%d)"
extern const char* const SListCountError;     // "List count out of bounds (%d)"

// The runtime's quicksort over an index range, shared by the lists so that items that compare
// equal end up in the same order everywhere. Compare(i, p) compares the items at two indices; the
// pivot is followed by index as items are swapped.
template <typename Compare, typename Swap>
void ListQuickSort(Integer L, Integer R, Compare compare, Swap swap) {
  if (R <= L) return;
  Integer I;
  do {
    I = L;
    Integer J = R;
    Integer P = (L + R) >> 1;
    do {
      while (compare(I, P) < 0) ++I;
      while (compare(J, P) > 0) --J;
      if (I <= J) {
        if (I != J) swap(I, J);
        if (P == I) P = J;
        else if (P == J) P = I;
        ++I;
        --J;
      }
    } while (I <= J);
    if (L < J) ListQuickSort(L, J, compare, swap);
    L = I;
  } while (I < R);
}
