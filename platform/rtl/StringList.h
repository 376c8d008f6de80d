#pragma once
// The concrete string list: optionally kept sorted (then Find is a binary search and duplicates
// follow Duplicates), case-insensitive unless CaseSensitive, and announcing changes through
// OnChanging/OnChange outside BeginUpdate/EndUpdate (once, at the outer EndUpdate, inside).
#include <functional>
#include <vector>

#include "platform/rtl/NotifyEvent.h"
#include "platform/rtl/Strings.h"

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList;
// Negative when the string at Index1 sorts first, 0 when equal, positive after.
using TStringListSortCompare = std::function<int(TStringList* List, Integer Index1, Integer Index2)>;

class TStringList : public TStrings {
  DECLARE_METACLASS(TStringList, TStrings)
 public:
  TStringList() = default;
  // No events fire while the list is destroyed.
  ~TStringList() override;

  // On a sorted list the string goes to its place; a duplicate is ignored (returning the index
  // of the one present), accepted, or refused with EStringListError, as Duplicates says.
  Integer Add(const AnsiString& S) override;
  Integer AddObject(const AnsiString& S, TObject* AObject) override;
  void Clear() override;
  void Delete(Integer Index) override;
  void Exchange(Integer Index1, Integer Index2) override;
  // Binary search of a sorted list: true when found; Index is the match, or where S would go.
  // When duplicates are accepted the match is the first of its equals.
  virtual bool Find(const AnsiString& S, Integer& Index) const;
  Integer IndexOf(const AnsiString& S) const override;
  // Insert and InsertObject are refused on a sorted list.
  void Insert(Integer Index, const AnsiString& S) override;
  void InsertObject(Integer Index, const AnsiString& S, TObject* AObject) override;
  // Sorts by CompareStrings (does nothing on a list already kept sorted).
  virtual void Sort();
  virtual void CustomSort(const TStringListSortCompare& Compare);

  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  bool CaseSensitive() const { return FCaseSensitive; }
  // A sorted list is sorted again under the new comparison, so that Find stays right.
  void SetCaseSensitive(bool Value);

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  virtual void Changed();
  virtual void Changing();
  AnsiString Get(Integer Index) const override;
  Integer GetCount() const override { return static_cast<Integer>(FList.size()); }
  TObject* GetObject(Integer Index) const override;
  // Put is refused on a sorted list.
  void Put(Integer Index, const AnsiString& S) override;
  void PutObject(Integer Index, TObject* AObject) override;
  void SetUpdateState(bool Updating) override;
  Integer CompareStrings(const AnsiString& S1, const AnsiString& S2) const override;
  virtual void InsertItem(Integer Index, const AnsiString& S, TObject* AObject);

 private:
  struct TStringItem {
    AnsiString FString;
    TObject* FObject = nullptr;
  };
  void CheckIndex(Integer Index) const;

  std::vector<TStringItem> FList;
  TDuplicates FDuplicates = dupIgnore;
  bool FSorted = false;
  bool FCaseSensitive = false;
};

extern const char* const SDuplicateString;  // "String list does not allow duplicates"
extern const char* const SSortedListError;  // "Operation not allowed on sorted list"
