/*
 * Keeps point labels in step with the points by inserting, removing and swapping slots at the same
 * indexes. An empty text is held as a null slot, and the list grows only as far as an operation
 * needs, so reading past its end yields an empty text.
 */
#include "chart/series/LabelsList.h"

#include <algorithm>
#include <utility>

AnsiString TLabelsList::LabelAt(int Index) const {
  return HasEntry(Index) ? *FItems[size_t(Index)] : AnsiString();
}

void TLabelsList::PutLabel(int Index, const AnsiString& Text) {
  // An empty text into an empty list stores nothing.
  if (Text.empty() && FItems.empty()) return;
  // Padding stops at Index because the insertion adds the slot itself: index 5 in a list of 2 pads
  // to 5 and ends with 6.
  if (Count() < Index) FItems.resize(size_t(Index));
  FItems.insert(FItems.begin() + Index, Text.empty() ? nullptr : std::make_unique<AnsiString>(Text));
}

void TLabelsList::SetLabel(int Index, const AnsiString& Text) {
  if (Text.empty() && Index >= Count()) return;
  // Here the slot is replaced, not inserted, so it must exist first.
  if (Count() <= Index) FItems.resize(size_t(Index) + 1);
  FItems[size_t(Index)] = Text.empty() ? nullptr : std::make_unique<AnsiString>(Text);
}

void TLabelsList::RemoveLabel(int Index) {
  if (Index >= 0 && Index < Count()) FItems.erase(FItems.begin() + Index);
}

void TLabelsList::DeleteRange(int Start, int Quantity) {
  // The range is cut to the stored labels: with 5 of them, start 3 and quantity 4 remove entries 3
  // and 4.
  const int End = std::min(Count(), Start + Quantity);
  if (Start >= 0 && Start < End) FItems.erase(FItems.begin() + Start, FItems.begin() + End);
}

void TLabelsList::Exchange(int Index1, int Index2) {
  const int Need = std::max(Index1, Index2) + 1;
  if (Count() < Need) FItems.resize(size_t(Need));
  std::swap(FItems[size_t(Index1)], FItems[size_t(Index2)]);
}

void TLabelsList::Assign(const TLabelsList& Source) {
  Clear();
  // Empty ones as none entries.
  for (int i = 0; i < Source.Count(); ++i)
    FItems.push_back(Source.HasEntry(i) ? std::make_unique<AnsiString>(Source.LabelAt(i)) : nullptr);
}
