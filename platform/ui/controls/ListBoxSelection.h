#pragma once
// The selection of a multi-select list: one flag per item, kept in step with the items, and the
// range a press or a shifted key sets from the anchor over the selection that was there before.
#include <vector>

namespace ui_controls {

class TListSelection {
 public:
  void Insert(int At) { FSel.insert(FSel.begin() + At, 0); }
  void Erase(int At) { FSel.erase(FSel.begin() + At); }
  void Resize(int Count) { FSel.resize(static_cast<std::size_t>(Count), 0); }
  void Clear() { FSel.clear(); }

  bool Get(int Index) const { return Index >= 0 && Index < Size() && FSel[static_cast<std::size_t>(Index)]; }
  // Each answers whether any flag changed. Ranges are inclusive, in either order, cut to the list.
  bool Set(int Index, bool On);
  bool SetRange(int First, int Last, bool On);
  bool SetAll(bool On) { return SetRange(0, Size() - 1, On); }
  int SelectedCount() const;
  // The selected indices in order, at most Max of them.
  std::vector<int> Selected(int Max) const;

  // A range begins: the items outside it keep what they have now (KeepOthers) or are cleared, and
  // the items from the anchor to where the range ends get On.
  void BeginRange(bool KeepOthers, bool On);
  bool RangeTo(int Anchor, int To);

 private:
  int Size() const { return static_cast<int>(FSel.size()); }
  std::vector<char> FSel, FBase;
  bool FOn = true;
};

}  // namespace ui_controls
