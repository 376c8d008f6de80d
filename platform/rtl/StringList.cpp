/*
 * Holds each string with its object in one vector and brackets changes with Changing and Changed,
 * which stay silent while an update is open. New strings reach InsertItem through AddObject, which
 * asks Find for the place when the list is sorted. Find and Sort both order by CompareStrings, so
 * the sorted flag may be on only while the vector follows that comparison.
 */
#include "platform/rtl/StringList.h"

#include <utility>

#include "platform/rtl/List.h"
#include "platform/rtl/StrUtils.h"

DEFINE_METACLASS(TStringList)

const char* const SDuplicateString = "String list does not allow duplicates";
const char* const SSortedListError = "Operation not allowed on sorted list";

TStringList::~TStringList() {
  OnChange = nullptr;
  OnChanging = nullptr;
}

void TStringList::CheckIndex(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) Error(SListIndexError, Index);
}

void TStringList::Changed() {
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

// BeginUpdate calls this before raising the count and EndUpdate after lowering it, so the zero
// test in Changing and Changed passes for the outermost pair.
void TStringList::SetUpdateState(bool Updating) {
  if (Updating) Changing();
  else Changed();
}

Integer TStringList::CompareStrings(const AnsiString& S1, const AnsiString& S2) const {
  return FCaseSensitive ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

Integer TStringList::Add(const AnsiString& S) { return AddObject(S, nullptr); }

Integer TStringList::AddObject(const AnsiString& S, TObject* AObject) {
  Integer result = GetCount();
  // An unsorted list skips Find and appends. On a sorted one Find replaces result with the match
  // or the place for S; under dupAccept a new duplicate therefore lands in front of its equals.
  if (FSorted && Find(S, result)) {
    // AObject is dropped here: the entry already present keeps its own object.
    if (FDuplicates == dupIgnore) return result;
    if (FDuplicates == dupError) Error(SDuplicateString, 0);
  }
  InsertItem(result, S, AObject);
  return result;
}

void TStringList::InsertItem(Integer Index, const AnsiString& S, TObject* AObject) {
  Changing();
  FList.insert(FList.begin() + Index, TStringItem{S, AObject});
  Changed();
}

void TStringList::Insert(Integer Index, const AnsiString& S) { InsertObject(Index, S, nullptr); }

void TStringList::InsertObject(Integer Index, const AnsiString& S, TObject* AObject) {
  if (FSorted) Error(SSortedListError, 0);
  // Index may equal the count, which appends; CheckIndex would refuse that.
  if (Index < 0 || Index > GetCount()) Error(SListIndexError, Index);
  InsertItem(Index, S, AObject);
}

void TStringList::Clear() {
  if (FList.empty()) return;
  Changing();
  FList.clear();
  Changed();
}

void TStringList::Delete(Integer Index) {
  CheckIndex(Index);
  Changing();
  FList.erase(FList.begin() + Index);
  Changed();
}

void TStringList::Exchange(Integer Index1, Integer Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  Changing();
  std::swap(FList[Index1], FList[Index2]);
  Changed();
}

bool TStringList::Find(const AnsiString& S, Integer& Index) const {
  bool result = false;
  Integer L = 0, H = GetCount() - 1;
  while (L <= H) {
    Integer I = (L + H) >> 1;
    Integer C = CompareStrings(FList[I].FString, S);
    if (C < 0) {
      L = I + 1;
    } else {
      H = I - 1;
      if (C == 0) {
        result = true;
        if (FDuplicates != dupAccept) L = I;
      }
    }
  }
  Index = L;
  return result;
}

Integer TStringList::IndexOf(const AnsiString& S) const {
  if (!FSorted) return TStrings::IndexOf(S);
  Integer index;
  // After a failed search index holds the insertion place, so it must not be returned.
  return Find(S, index) ? index : -1;
}

AnsiString TStringList::Get(Integer Index) const {
  CheckIndex(Index);
  return FList[Index].FString;
}

TObject* TStringList::GetObject(Integer Index) const {
  CheckIndex(Index);
  return FList[Index].FObject;
}

void TStringList::Put(Integer Index, const AnsiString& S) {
  if (FSorted) Error(SSortedListError, 0);
  CheckIndex(Index);
  Changing();
  FList[Index].FString = S;
  Changed();
}

void TStringList::PutObject(Integer Index, TObject* AObject) {
  CheckIndex(Index);
  Changing();
  FList[Index].FObject = AObject;
  Changed();
}

void TStringList::Sort() {
  CustomSort([](TStringList* list, Integer i, Integer j) {
    return list->CompareStrings(list->FList[i].FString, list->FList[j].FString);
  });
}

void TStringList::CustomSort(const TStringListSortCompare& Compare) {
  if (FSorted || GetCount() <= 1) return;
  Changing();
  // Whole items are swapped, so objects travel with their strings, and Compare must look up its
  // indexes afresh on each call.
  ListQuickSort(
      0, GetCount() - 1, [&](Integer i, Integer j) { return Compare(this, i, j); },
      [&](Integer i, Integer j) { std::swap(FList[i], FList[j]); });
  Changed();
}

void TStringList::SetSorted(bool Value) {
  if (FSorted == Value) return;
  // The flag is set after sorting because CustomSort returns at once on a list marked sorted.
  if (Value) Sort();
  FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (FCaseSensitive == Value) return;
  FCaseSensitive = Value;
  if (FSorted) {
    // The flag is lowered for the same reason: with it up, Sort would leave the old order, which
    // Find could not search under the new comparison.
    FSorted = false;
    Sort();
    FSorted = true;
  }
}
