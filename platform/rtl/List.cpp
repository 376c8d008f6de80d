/*
 * Holds the items in the first FCount slots of a vector whose size is the capacity; the slots
 * behind them are kept null. Adding grows the vector first, and removing closes the gap and clears
 * the freed slot. Notify runs after the list has been updated, so an override sees the new state,
 * and it is skipped for null items added or deleted.
 */
#include "platform/rtl/List.h"

#include <algorithm>

DEFINE_METACLASS(TList)

const char* const SListIndexError = "List index out of bounds (%d)";
const char* const SListCapacityError = "List capacity out of bounds (%d)";
const char* const SListCountError = "List count out of bounds (%d)";

void TList::Error(const char* Message, Integer Data) { throw EListError(Message, {Data}); }

// Inside this destructor Notify resolves to TList's empty version, so a descendant that acts on
// deletions must clear the list in its own destructor.
TList::~TList() { TList::Clear(); }

// Steps of 4, then 16 above 8, then a quarter above 64: from 0 the capacity goes 4, 8, 12, 28, 44,
// 60, 76, 95.
void TList::Grow() {
  Integer cap = Capacity();
  Integer delta = cap > 64 ? cap / 4 : cap > 8 ? 16 : 4;
  SetCapacity(cap + delta);
}

Integer TList::Add(void* Item) {
  Integer result = FCount;
  if (result == Capacity()) Grow();
  FList[result] = Item;
  ++FCount;
  if (Item != nullptr) Notify(Item, lnAdded);
  return result;
}

void TList::Insert(Integer Index, void* Item) {
  if (Index < 0 || Index > FCount) Error(SListIndexError, Index);
  if (FCount == Capacity()) Grow();
  // Source and target overlap, so the tail is shifted from its last item; the growth above
  // guarantees that slot FCount exists.
  std::move_backward(FList.begin() + Index, FList.begin() + FCount, FList.begin() + FCount + 1);
  FList[Index] = Item;
  ++FCount;
  if (Item != nullptr) Notify(Item, lnAdded);
}

void TList::Delete(Integer Index) {
  if (Index < 0 || Index >= FCount) Error(SListIndexError, Index);
  void* item = FList[Index];
  std::move(FList.begin() + Index + 1, FList.begin() + FCount, FList.begin() + Index);
  --FCount;
  FList[FCount] = nullptr;
  if (item != nullptr) Notify(item, lnDeleted);
}

Integer TList::Remove(void* Item) {
  Integer index = IndexOf(Item);
  if (index >= 0) Delete(index);
  return index;
}

// Repeats the removal steps instead of calling Delete, which would notify lnDeleted and let a
// descendant free the item being handed out.
void* TList::Extract(void* Item) {
  Integer index = IndexOf(Item);
  if (index < 0) return nullptr;
  void* result = FList[index];
  std::move(FList.begin() + index + 1, FList.begin() + FCount, FList.begin() + index);
  --FCount;
  FList[FCount] = nullptr;
  Notify(result, lnExtracted);
  return result;
}

Integer TList::IndexOf(void* Item) const {
  for (Integer i = 0; i < FCount; ++i)
    if (FList[i] == Item) return i;
  return -1;
}

void TList::Exchange(Integer Index1, Integer Index2) {
  if (Index1 < 0 || Index1 >= FCount) Error(SListIndexError, Index1);
  if (Index2 < 0 || Index2 >= FCount) Error(SListIndexError, Index2);
  std::swap(FList[Index1], FList[Index2]);
}

void TList::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  if (CurIndex < 0 || CurIndex >= FCount) Error(SListIndexError, CurIndex);
  if (NewIndex < 0 || NewIndex >= FCount) Error(SListIndexError, NewIndex);
  void* item = FList[CurIndex];
  // With A B C D E, moving 1 to 3 shifts C and D down and gives A C D B E; moving 3 to 1 shifts B
  // and C up and gives A D B C E.
  if (CurIndex < NewIndex)
    std::move(FList.begin() + CurIndex + 1, FList.begin() + NewIndex + 1, FList.begin() + CurIndex);
  else
    std::move_backward(FList.begin() + NewIndex, FList.begin() + CurIndex, FList.begin() + CurIndex + 1);
  FList[NewIndex] = item;
}

// Keeps the order of the remaining items and the capacity, and sends no notifications.
void TList::Pack() {
  auto end = std::remove(FList.begin(), FList.begin() + FCount, nullptr);
  Integer newCount = static_cast<Integer>(end - FList.begin());
  std::fill(end, FList.begin() + FCount, nullptr);
  FCount = newCount;
}

void TList::Sort(const TListSortCompare& Compare) {
  ListQuickSort(
      0, FCount - 1, [&](Integer i, Integer p) { return Compare(FList[i], FList[p]); },
      [&](Integer i, Integer j) { std::swap(FList[i], FList[j]); });
}

// The items must go first: SetCapacity refuses a capacity below FCount.
void TList::Clear() {
  SetCount(0);
  SetCapacity(0);
}

void TList::SetCount(Integer NewCount) {
  if (NewCount < 0 || NewCount > MaxListSize) Error(SListCountError, NewCount);
  if (NewCount > Capacity()) SetCapacity(NewCount);
  if (NewCount > FCount) {
    std::fill(FList.begin() + FCount, FList.begin() + NewCount, nullptr);
    FCount = NewCount;
  } else {
    // Going from the end means that no items have to be shifted.
    for (Integer i = FCount - 1; i >= NewCount; --i) Delete(i);
  }
}

void TList::SetCapacity(Integer NewCapacity) {
  if (NewCapacity < FCount || NewCapacity > MaxListSize) Error(SListCapacityError, NewCapacity);
  FList.resize(static_cast<std::size_t>(NewCapacity), nullptr);
  // resize alone keeps the vector's allocation.
  if (NewCapacity == 0) FList.shrink_to_fit();
}

void* TList::Items(Integer Index) const {
  if (Index < 0 || Index >= FCount) Error(SListIndexError, Index);
  return FList[Index];
}

void TList::SetItems(Integer Index, void* Item) {
  if (Index < 0 || Index >= FCount) Error(SListIndexError, Index);
  void* old = FList[Index];
  // Storing the same pointer must not notify, or a descendant that frees on lnDeleted would free
  // an item still in the list.
  if (old == Item) return;
  FList[Index] = Item;
  if (old != nullptr) Notify(old, lnDeleted);
  if (Item != nullptr) Notify(Item, lnAdded);
}
