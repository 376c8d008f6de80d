#pragma once
// The labels of a series' points: entry i is none (no label) or a string the list owns. The list
// is never longer than the points; entries past its end are points without a label.
#include <memory>
#include <vector>

#include "platform/rtl/Types.h"

class TLabelsList {
 public:
  // Empty beyond the end or for a point without a label.
  AnsiString LabelAt(int Index) const;
  // Inserts at Index, padding with empty entries up to it, as a new point does; an empty text into
  // an empty list inserts nothing.
  void PutLabel(int Index, const AnsiString& Text);
  // Replaces the label of the point at Index (padding up to it).
  void SetLabel(int Index, const AnsiString& Text);
  void RemoveLabel(int Index);
  void DeleteRange(int Start, int Quantity);
  void Exchange(int Index1, int Index2);
  void Clear() { FItems.clear(); }
  void Assign(const TLabelsList& Source);
  int Count() const { return int(FItems.size()); }
  bool HasEntry(int Index) const { return Index >= 0 && Index < Count() && FItems[size_t(Index)] != nullptr; }

 private:
  std::vector<std::unique_ptr<AnsiString>> FItems;
};
