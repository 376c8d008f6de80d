/*
 * Connects a text editor to its list of lookup items, finding items by text, stepping through them
 * and driving the drop-down list box. Two positions are kept: FCurrentKey is the item the editor's
 * value stands on, and FListItemIndex is the one highlighted in the list, which can run ahead
 * while the list is open. Both are indexes into the Properties' lookup items, with -1 for none.
 * Setting the key also moves the highlight, but moving the highlight leaves the key alone until
 * SelectListItem or an immediate update takes it over. When the text changes by other means,
 * TextChanged searches the items to bring both back in line.
 */
#include "controls/editors/text/TextEditLookupData.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "controls/editors/EditErrors.h"
#include "controls/editors/styles/EditStyle.h"
#include "platform/rtl/StrUtils.h"
#include "platform/ui/controls/StandardControls.h"

DEFINE_METACLASS(TuiCustomTextEditLookupData)

// The Properties name the lookup data class, which builds on them.
TClass TuiCustomTextEditProperties::LookupDataClass() { return TuiCustomTextEditLookupData::StaticClass(); }

namespace {
// Holds the editor's search-wrote-text flag for a scope.
struct TSearchWrites {
  explicit TSearchWrites(IuiTextEditLookupHost* AEditor) : Editor(AEditor) { Editor->SetSearchWroteText(true); }
  ~TSearchWrites() { Editor->SetSearchWroteText(false); }
  IuiTextEditLookupHost* Editor;
};
}  // namespace

TuiCustomTextEditLookupData::TuiCustomTextEditLookupData(TPersistent* AOwner)
    : TuiInterfacedPersistent(AOwner), FEditor(dynamic_cast<IuiTextEditLookupHost*>(AOwner)) {
  // The other methods use FEditor without a test, so an owner that is no lookup host is refused
  // here.
  if (FEditor == nullptr) throw EuiEditError("The lookup data needs a text editor as its owner");
  FListWatch = std::make_unique<TuiFreeNotificator>(nullptr);
  FListWatch->OnComponentFreed = [this](TObject*, TComponent* AComponent) {
    // The list can be freed without this object, for example along with its parent; clearing the
    // pointer lets the FList tests elsewhere hold.
    if (AComponent == FList) FList = nullptr;
  };
}

TuiCustomTextEditLookupData::~TuiCustomTextEditLookupData() {
  if (FList) FListWatch->UnwatchComponent(FList);
}

namespace {
// Counts item texts read through GetItemText, across all editors. Relaxed order is enough because
// no other data depends on the count.
std::atomic<std::uint64_t> gLookupItemsRead{0};
}  // namespace

std::uint64_t TuiCustomTextEditLookupData::ItemsRead() { return gLookupItemsRead.load(std::memory_order_relaxed); }

void TuiCustomTextEditLookupData::GetItemText(Integer AIndex, AnsiString& AText) {
  gLookupItemsRead.fetch_add(1, std::memory_order_relaxed);
  AText = Properties()->GetLookupItems()->Strings(AIndex);
}

Integer TuiCustomTextEditLookupData::LookupItemCount() { return Properties()->GetLookupItems()->Count(); }

void TuiCustomTextEditLookupData::ListItemIndexChanged(TObject*) {
  // Only the highlight follows the list; FCurrentKey stays, so moving through an open list does
  // not yet choose anything.
  if (FList) FListItemIndex = FList->GetItemIndex();
}

namespace {
// Whether AItem starts with the upper-case APrefix, without regard to case; compared a character at
// a time.
bool LookupItemStartsWith(const AnsiString& AItem, const AnsiString& APrefix) {
  if (AItem.size() < APrefix.size()) return false;
  for (std::size_t k = 0; k < APrefix.size(); ++k)
    if (AnsiUpperChar(AItem[k]) != APrefix[k]) return false;
  return true;
}
}  // namespace

// Compares whole texts without regard to case and returns the first match, so of two equal items
// the earlier one wins; -1 means none.
Integer TuiCustomTextEditLookupData::IndexOfText(const AnsiString& AText) {
  const AnsiString upper = AnsiUpperCase(AText);
  AnsiString item;
  for (Integer i = 0, n = LookupItemCount(); i < n; ++i) {
    GetItemText(i, item);
    if (AnsiUpperCase(item) == upper) return i;
  }
  return -1;
}

// On a prefix match AText takes the item's own spelling: searching "ap" over "Apple" gives AText
// "Ap" and ATail "ple", and makes that item current. ATail is left untouched when nothing matches,
// so callers must go by the result.
bool TuiCustomTextEditLookupData::LocateText(AnsiString& AText, AnsiString& ATail, bool ANext, bool AExact) {
  const Integer count = LookupItemCount();
  // Exact matching needs both the caller's request and the Properties' setting; with either
  // missing, a prefix is enough. A miss here sets the key to -1 for every kind of list.
  if (count > 0 && AExact && Properties()->GetExactLookupMatch()) {
    const Integer i = IndexOfText(AText);
    if (i >= 0) ATail.clear();
    SetCurrentKeyIndex(i);
    return i >= 0;
  }
  const std::size_t length = AText.size();
  if (count > 0 && length > 0) {
    const AnsiString prefix = AnsiUpperCase(AText);
    // Every typed character walks the whole list.
    AnsiString item;
    // With no highlight the index is -1, so a search for the next match also starts at item 0.
    for (Integer i = ANext ? FListItemIndex + 1 : 0; i < count; ++i) {
      GetItemText(i, item);
      if (!LookupItemStartsWith(item, prefix)) continue;
      AText = item.substr(0, length);
      ATail = item.substr(length);
      SetCurrentKeyIndex(i);
      return true;
    }
  }
  // Nothing matched: whether the current item stays depends on the kind of list.
  switch (Properties()->GetEditingStyle()) {
    // A failed search while typing keeps the current item, as the character is going to be
    // rejected. Only an emptied text or an exact search clears it.
    case tekEditFixedList:
      if (AExact || AText.empty()) SetCurrentKeyIndex(-1);
      break;
    case tekFixedList:
      if (AExact) SetCurrentKeyIndex(-1);
      break;
    default:
      SetCurrentKeyIndex(-1);
  }
  return false;
}

void TuiCustomTextEditLookupData::RefreshListCount() {
  if (FList) FList->SetItemCount(LookupItemCount());
}

void TuiCustomTextEditLookupData::SetCurrentKeyIndex(Integer AIndex) {
  // An index outside the items is ignored and the old key stays; -1 is valid and means no item.
  if (AIndex < -1 || AIndex >= LookupItemCount()) return;
  FCurrentKey = AIndex;
  SetListItemIndex(AIndex);
}

void TuiCustomTextEditLookupData::SetListItemIndex(Integer AIndex) {
  // Setting the same index again does nothing, except for -1, which still goes through so that the
  // list returns to its top.
  if (AIndex < -1 || AIndex >= LookupItemCount() || (AIndex == FListItemIndex && AIndex != -1)) return;
  if (FList && LookupItemCount() > 0) {
    // Through the first item, so that the list scrolls to its top.
    if (AIndex == -1) FList->SetItemIndex(0);
    FList->SetItemIndex(AIndex);
  }
  // Stored after the list calls, so the final value is AIndex even if ListItemIndexChanged
  // recorded the passage through item 0.
  FListItemIndex = AIndex;
}

void TuiCustomTextEditLookupData::FireItemChosen() {
  if (FOnItemChosen) FOnItemChosen(this);
}

// Null and empty mean no item. The choice is announced when the key changes, and also when it does
// not but the editor shows another text than the item's, so that choosing the same item again
// restores its text.
void TuiCustomTextEditLookupData::SetCurrentKey(const Variant& AKey) {
  const Integer oldKey = FCurrentKey;
  const Integer key = VarIsNull(AKey) || VarIsEmpty(AKey) ? -1 : VarToInteger(AKey);
  SetCurrentKeyIndex(key);
  // Stays in force until the method ends, so the flag is set while the FireItemChosen handlers
  // run.
  TSearchWrites writes(FEditor);
  if (FCurrentKey != oldKey) {
    FireItemChosen();
  } else if (key >= 0 && key < LookupItemCount()) {
    AnsiString item;
    GetItemText(key, item);
    if (FEditor->LookupHostText() != item) FireItemChosen();
  }
}

void TuiCustomTextEditLookupData::SelectListItem() {
  if (FListItemIndex == -1) return;
  // Picking the item that is already current needs the editor's consent to start editing first; a
  // different item goes straight to SetCurrentKey.
  if (FListItemIndex == FCurrentKey && !FEditor->StartEditing()) return;
  const Integer oldKey = FCurrentKey;
  SetCurrentKey(Variant(FListItemIndex));
  if (FCurrentKey == oldKey) FireItemChosen();
}

void TuiCustomTextEditLookupData::SelectCurrentInList() {
  // While editing is just starting the highlight is left alone, as the user's pick in the list may
  // be what started it.
  if (!FEditor->InsideStartEditing()) SetListItemIndex(FCurrentKey);
}

void TuiCustomTextEditLookupData::KeyDisplayText(const Variant& AKey, AnsiString& AText) {
  AText.clear();
  if (VarIsNull(AKey) || VarIsEmpty(AKey)) return;
  const Integer key = VarToInteger(AKey);
  // A key outside the items gives an empty text instead of an error, which lets TextChanged pass
  // -1.
  if (key >= 0 && key < LookupItemCount()) GetItemText(key, AText);
}

void TuiCustomTextEditLookupData::TextChanged() {
  if (FEditor->InsideStartEditing()) return;
  const AnsiString text = FEditor->LookupHostText();
  // If the highlighted item already matches the text there is nothing to search. With no highlight
  // the text compared is empty, so an empty editor returns here too.
  if (FListItemIndex < LookupItemCount()) {
    AnsiString shown;
    KeyDisplayText(Variant(FListItemIndex), shown);
    if (AnsiUpperCase(shown) == AnsiUpperCase(text)) return;
  }
  if (StillNoMatch(text)) {
    // What a search that finds nothing does.
    SetCurrentKeyIndex(-1);
    return;
  }
  AnsiString search = text, tail;
  if (LocateText(search, tail, false, true)) {
    // A count of -1 says that no failed search is remembered.
    FMissed.Count = -1;
    return;
  }
  TuiCustomTextEditProperties* p = Properties();
  // Records the text and the state of the items it was missed in; StillNoMatch compares the next
  // call against this.
  FMissed = TMissedSearch{text, LookupItemCount(), p->LookupItemsChanges(), p};
}

// A program filling a list one Add at a time while the editor shows a text that is in none of its
// items would otherwise search the whole list again for every item: a fill in quadratic time.
bool TuiCustomTextEditLookupData::StillNoMatch(const AnsiString& AText) {
  TuiCustomTextEditProperties* p = Properties();
  const std::optional<Integer> inserted = p->LookupItemInserted();
  const Integer count = LookupItemCount();
  // The earlier miss still holds only if exactly one item was added since, and the text, the
  // Properties and the empty position are unchanged. After a miss over 100 items at change 7, the
  // next call must find 101 items at change 8; then the one new item is all that has to be read.
  if (!inserted || FMissed.Count < 0 || p != FMissed.Properties || count != FMissed.Count + 1 ||
      p->LookupItemsChanges() != FMissed.Changes + 1 || AText != FMissed.Text || FCurrentKey != -1 ||
      FListItemIndex != -1 || *inserted >= count)
    return false;
  AnsiString item;
  GetItemText(*inserted, item);
  // Must follow the same matching rule as LocateText, or a matching new item would be passed over.
  // An empty text matches no item by prefix.
  const bool match = p->GetExactLookupMatch() ? AnsiUpperCase(item) == AnsiUpperCase(AText)
                                              : !AText.empty() && LookupItemStartsWith(item, AnsiUpperCase(AText));
  if (match) return false;
  // The record moves forward by one item, so the next Add can take the short way as well.
  FMissed.Count = count;
  FMissed.Changes = p->LookupItemsChanges();
  return true;
}

void TuiCustomTextEditLookupData::StepCurrentKey(TuiLookupStep ADirection, bool ACycle) {
  const Integer n = LookupItemCount();
  if (n == 0) return;
  // Steps start from the highlight, which may be ahead of the key in an open list; the key serves
  // only when nothing is highlighted.
  const Integer cur = FListItemIndex != -1 ? FListItemIndex : FCurrentKey;
  const Integer page = Properties()->GetLookupPageSize();
  Integer target = cur;
  switch (ADirection) {
    case lsFirst:
      target = 0;
      break;
    case lsLast:
      target = n - 1;
      break;
    case lsNext:
      // From no item, -1, the next one is 0. At the last item the step stays there, or goes to 0
      // when cycling.
      target = cur < n - 1 ? cur + 1 : (ACycle ? 0 : cur);
      break;
    case lsPrevious:
      target = cur - 1 >= 0 ? cur - 1 : (ACycle ? n - 1 : cur);
      break;
    case lsPageUp:
      // A page overlaps by one item: with a page of 8, going up from 10 lands on 3, and from 5 it
      // stops at 0. Cycling wraps to the end only from the first item or from none.
      if (cur == -1) target = ACycle ? n - 1 : -1;
      else if (cur == 0 && ACycle) target = n - 1;
      else target = std::max<Integer>(cur - page + 1, 0);
      break;
    case lsPageDown:
      // From no item the page ends on its last row, so a page of 8 gives 7. Past the end the
      // target is the last item, and cycling wraps to 0 only if the step began there.
      target = cur == -1 ? page - 1 : cur + page - 1;
      if (target > n - 1) target = (ACycle && cur == n - 1) ? 0 : n - 1;
      break;
  }
  const bool listShown = FList != nullptr && FList->Showing();
  // With no list showing, the step changes the value. In an open list it moves only the highlight,
  // unless the text is to follow at once and the editor agrees to start editing.
  if (!listShown || (Properties()->GetImmediateUpdateText() && FEditor->StartEditing())) SetCurrentKey(Variant(target));
  else SetListItemIndex(target);
}

void TuiCustomTextEditLookupData::InitList(TWinControl* AParent) {
  if (FList == nullptr) {
    TuiEditListBoxFactory make = ListClass();
    // Without a list class there is no list box, and the remaining methods work on the indexes
    // alone.
    if (!make) return;
    FList = make(AParent);
    // The watch must start as soon as the list exists, since it is what clears FList when the list
    // is freed.
    FListWatch->WatchComponent(FList);
  }
  FList->Editor = FEditor;
  TuiCustomEditStyle* style = FEditor->LookupActiveStyle();
  if (style) {
    FList->SetColor(style->GetColor());
    FList->SetFont(style->ComposeVisibleFont());
    FList->Canvas()->SetFont(style->ComposeVisibleFont());
  }
  FList->SetParent(AParent);
  FList->OnSelectionChanged = [this](TObject* Sender) { ListItemIndexChanged(Sender); };
  // The count goes in before the index, which has to refer to an existing row. The list is created
  // once and reused, so its style, parent and position are all set again on each call.
  FList->SetItemCount(LookupItemCount());
  FList->SetItemIndex(FListItemIndex);
  FList->ListPrepared();
  // Comes last, so a text changed since the previous opening can move the highlight in a list that
  // is already filled.
  TextChanged();
}

void TuiCustomTextEditLookupData::SetListBounds(const TRect& R) {
  if (FList == nullptr) return;
  FList->SetBoundsRect(R);
  if (!FList->HandleAllocated()) return;
  // The scroll range is only worked out again when the width changes.
  const LRESULT width = FList->Perform(LB_GETHORIZONTALEXTENT, 0, 0);
  // Setting the extent to 0 and back makes it a change of width even though the final value is the
  // same.
  FList->Perform(LB_SETHORIZONTALEXTENT, 0, 0);
  FList->Perform(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(width), 0);
}

bool TuiCustomTextEditLookupData::IsMouseOverList(const TPoint& P) {
  // A list without a window covers no part of the screen, so the answer is no before any
  // coordinates are converted.
  if (FList == nullptr || !FList->HandleAllocated()) return false;
  const TPoint local = FList->ScreenToClient(P);
  // Against the list's own client rectangle: its bounds are in its parent's coordinates.
  const TRect client = FList->GetClientRect();
  return PtInRect(&client, local) != FALSE;
}
