// The tab order of windowed controls: each child in its parent's tab list, followed by its own
// children, with two kinds of stand-in (StandsInForParent, TabStandIn). A step of Tab looks at the
// places it passes, not at the whole form: the order is walked where it stands, never listed.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/forms/Controls.h"

namespace {
std::atomic<std::uint64_t> gTabWork{0};

void NoteTabWork(std::size_t Controls) { gTabWork.fetch_add(Controls, std::memory_order_relaxed); }
}  // namespace

std::uint64_t TWinControl::TabWork() { return gTabWork.load(std::memory_order_relaxed); }

// FTabOrder is the place in the parent's list, but while the control is read (when it holds the
// order asked for); the list is searched then.
Integer TWinControl::TabListIndex() const {
  const auto& list = FParent->FTabList;
  if (FTabOrder >= 0 && FTabOrder < static_cast<Integer>(list.size()) && list[FTabOrder] == this) return FTabOrder;
  const auto it = std::find(list.begin(), list.end(), this);
  NoteTabWork(static_cast<std::size_t>(it - list.begin()) + 1);
  return it == list.end() ? -1 : static_cast<Integer>(it - list.begin());
}

void TWinControl::RemoveFromTabList(TWinControl* AControl) {
  const Integer at = AControl->TabListIndex();
  if (at < 0) return;
  FTabList.erase(FTabList.begin() + at);
  for (auto i = static_cast<std::size_t>(at); i < FTabList.size(); ++i)
    if (!FTabList[i]->FComponentState.Contains(TComponentStateFlag::csLoading))
      FTabList[i]->FTabOrder = static_cast<Integer>(i);
}

Integer TWinControl::GetTabOrder() const {
  if (FParent == nullptr || FComponentState.Contains(TComponentStateFlag::csLoading)) return FTabOrder;
  return TabListIndex();
}

void TWinControl::SetTabOrder(Integer Value) {
  if (FComponentState.Contains(TComponentStateFlag::csLoading) || FParent == nullptr) {
    FTabOrder = Value;  // sorted out once the parent is read
    return;
  }
  auto& list = FParent->FTabList;
  const Integer at = TabListIndex();
  if (at < 0) return;
  list.erase(list.begin() + at);
  if (Value < 0 || Value > static_cast<Integer>(list.size())) Value = static_cast<Integer>(list.size());
  list.insert(list.begin() + Value, this);
  for (std::size_t i = 0; i < list.size(); ++i) list[i]->FTabOrder = static_cast<Integer>(i);
}

void TWinControl::FixupTabList() {
  std::stable_sort(FTabList.begin(), FTabList.end(), [](TWinControl* a, TWinControl* b) {
    const Integer ta = a->FTabOrder < 0 ? INT32_MAX : a->FTabOrder;
    const Integer tb = b->FTabOrder < 0 ? INT32_MAX : b->FTabOrder;
    return ta < tb;
  });
  for (std::size_t i = 0; i < FTabList.size(); ++i) FTabList[i]->FTabOrder = static_cast<Integer>(i);
}

// ---- the places under this control, in order ----

TWinControl* TWinControl::TabTreeNext(TWinControl* AControl) const {
  if (!AControl->FTabList.empty()) return AControl->FTabList.front();
  for (TWinControl* c = AControl; c != this; c = c->FParent) {
    const auto& list = c->FParent->FTabList;
    const auto next = static_cast<std::size_t>(c->TabListIndex()) + 1;
    if (next < list.size()) return list[next];
  }
  return nullptr;
}

TWinControl* TWinControl::TabTreePrevious(TWinControl* AControl) const {
  const Integer at = AControl->TabListIndex();
  if (at <= 0) return AControl->FParent == this ? nullptr : AControl->FParent;
  TWinControl* c = AControl->FParent->FTabList[at - 1];
  while (!c->FTabList.empty()) c = c->FTabList.back();
  return c;
}

TWinControl* TWinControl::TabTreeLast() const {
  if (FTabList.empty()) return nullptr;
  TWinControl* c = FTabList.back();
  while (!c->FTabList.empty()) c = c->FTabList.back();
  return c;
}

// ---- what stands at a place ----

// A child stands in for AControl: AControl leaves the order.
bool TWinControl::LeftOutOfTabOrder(TWinControl* AControl) {
  NoteTabWork(AControl->FTabList.size());
  return std::ranges::any_of(AControl->FTabList, [](TWinControl* c) { return c->StandsInForParent(); });
}

// The control of AControl's own that takes AControl's place, itself in the order at its own.
TWinControl* TWinControl::TabStandInOf(TWinControl* AControl) {
  TWinControl* in = AControl->TabStandIn();
  if (in == nullptr || in == AControl || !AControl->ContainsControl(in) || LeftOutOfTabOrder(in) ||
      TabStandInOf(in) != nullptr)
    return nullptr;
  return in;
}

// A control above AControl (under this one) that AControl stands in for.
TWinControl* TWinControl::TabPlaceAbove(TWinControl* AControl) const {
  for (TWinControl* c = AControl->FParent; c != this; c = c->FParent)
    if (TabStandInOf(c) == AControl && !LeftOutOfTabOrder(c)) return c;
  return nullptr;
}

TWinControl* TWinControl::AtTabPlace(TWinControl* Place) const {
  NoteTabWork(1);
  TWinControl* in = TabStandInOf(Place);
  if (in == nullptr && TabPlaceAbove(Place) != nullptr) return nullptr;
  if (LeftOutOfTabOrder(Place)) return nullptr;
  return in != nullptr ? in : Place;
}

// The place AControl stands at: its own, or that of the control it stands in for; null when it has
// none under this control.
TWinControl* TWinControl::TabPlaceOf(TWinControl* AControl) const {
  if (AControl == nullptr || AControl == this || !ContainsControl(AControl)) return nullptr;
  if (TWinControl* above = TabPlaceAbove(AControl)) return above;
  return AtTabPlace(AControl) == AControl ? AControl : nullptr;
}

// ---- the order ----

std::vector<TWinControl*> TWinControl::GetTabOrderList() {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  return list;
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& AList) {
  for (TWinControl* place = FTabList.empty() ? nullptr : FTabList.front(); place != nullptr; place = TabTreeNext(place))
    if (TWinControl* c = AtTabPlace(place)) AList.push_back(c);
}

// From the place after CurControl's round to its own (CurControl is the last one asked); without a
// place for CurControl, the whole order from its start (or its end, going back).
TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) {
  if (FTabList.empty()) return nullptr;
  TWinControl* first = FTabList.front();
  TWinControl* last = TabTreeLast();
  TWinControl* stop = TabPlaceOf(CurControl);
  if (stop == nullptr) stop = GoForward ? last : first;
  TWinControl* place = stop;
  do {
    place = GoForward ? TabTreeNext(place) : TabTreePrevious(place);
    if (place == nullptr) place = GoForward ? first : last;
    TWinControl* c = AtTabPlace(place);
    if (c != nullptr && (!CheckTabStop || c->FTabStop) && (!CheckParent || c->FParent == this) && c->CanFocus())
      return c;
  } while (place != stop);
  return nullptr;
}
