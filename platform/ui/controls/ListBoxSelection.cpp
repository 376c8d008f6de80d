/*
 * Keeps a list's selection as one char flag per item and answers whether a call altered it.
 * BeginRange takes a snapshot of the flags a range should leave alone. RangeTo rebuilds the whole
 * selection from that snapshot, so a range that shrinks gives back what it had covered.
 */
#include "platform/ui/controls/ListBoxSelection.h"

#include <algorithm>

namespace ui_controls {

bool TListSelection::Set(int Index, bool On) {
  if (Index < 0 || Index >= Size() || Get(Index) == On) return false;
  FSel[static_cast<std::size_t>(Index)] = On;
  return true;
}

bool TListSelection::SetRange(int First, int Last, bool On) {
  if (First > Last) std::swap(First, Last);
  // On an empty list Last becomes -1 and the loop does not run.
  First = std::max(First, 0);
  Last = std::min(Last, Size() - 1);
  bool changed = false;
  for (int i = First; i <= Last; ++i) changed |= Set(i, On);
  return changed;
}

int TListSelection::SelectedCount() const { return static_cast<int>(std::count(FSel.begin(), FSel.end(), 1)); }

std::vector<int> TListSelection::Selected(int Max) const {
  std::vector<int> out;
  for (int i = 0; i < Size() && static_cast<int>(out.size()) < Max; ++i)
    if (FSel[static_cast<std::size_t>(i)]) out.push_back(i);
  return out;
}

void TListSelection::BeginRange(bool KeepOthers, bool On) {
  FBase = KeepOthers ? FSel : std::vector<char>(FSel.size(), 0);
  FOn = On;
}

bool TListSelection::RangeTo(int Anchor, int To) {
  if (FBase.size() != FSel.size()) FBase.assign(FSel.size(), 0);  // items came or went since
  const int lo = std::min(Anchor, To), hi = std::max(Anchor, To);
  bool changed = false;
  for (int i = 0; i < Size(); ++i) {
    // With base 1,0,0,0,1 and FOn true, RangeTo(1, 3) gives 1,1,1,1,1; a following RangeTo(1, 2)
    // gives 1,1,1,0,1.
    const char want = i >= lo && i <= hi ? FOn : FBase[static_cast<std::size_t>(i)];
    changed |= FSel[static_cast<std::size_t>(i)] != want;
    FSel[static_cast<std::size_t>(i)] = want;
  }
  return changed;
}

}  // namespace ui_controls
