#include "controls/editors/combo/ComboBoxLookupData.h"

#include <algorithm>
#include <limits>

#include "platform/ui/SystemMetrics.h"
#include "platform/ui/WinUser.h"
#include "platform/ui/controls/StandardControls.h"

DEFINE_METACLASS(TuiComboBoxLookupData)

TuiEditListBoxFactory TuiComboBoxLookupData::ListClass() {
  return [](TComponent* AOwner) -> TuiCustomEditListBox* { return new TuiComboBoxListBox(AOwner); };
}

void TuiComboBoxLookupData::InitList(TWinControl* AParent) {
  FWidestText = -1;
  TuiCustomTextEditLookupData::InitList(AParent);
  TuiCustomEditListBox* list = List();
  auto* host = dynamic_cast<IuiComboBoxListHost*>(Editor());
  if (list && host) list->LookAndFeel()->SetFollowedLookAndFeel(host->ListMasterLookAndFeel());
}

void TuiComboBoxLookupData::RefreshListCount() {
  FWidestText = -1;
  TuiCustomTextEditLookupData::RefreshListCount();
}

void TuiComboBoxLookupData::GetPreferredSize(Integer AMaxHeight, Integer AMaxWidth, TSize& ASize) {
  ASize = TSize{0, 0};
  TuiCustomEditListBox* list = List();
  if (list == nullptr) return;
  const Integer count = LookupItemCount();
  // The combo box's page size is its DropDownRows.
  const Integer rows = Editor()->LookupProperties()->GetLookupPageSize();
  ASize.cy = list->GetListHeight(std::min(rows, count));
  // Measured once for the sizes a popup asks between two preparations of its list.
  if (FWidestText < 0) {
    FWidestText = 0;
    for (Integer i = 0; i < count; ++i) FWidestText = std::max(FWidestText, list->GetItemWidth(i));
  }
  ASize.cx = FWidestText + 4;
  // The scroll width belongs to the window: it must exist to keep it.
  list->HandleNeeded();
  list->Perform(LB_SETHORIZONTALEXTENT, 0, 0);
  list->Perform(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(ASize.cx), 0);
  if (rows < count || (AMaxHeight > 0 && AMaxHeight < ASize.cy)) ASize.cx += GetSystemMetrics(SM_CXVSCROLL);
  if (AMaxWidth > 0 && AMaxWidth < ASize.cx) ASize.cy += GetSystemMetrics(SM_CYHSCROLL);
}

bool TuiComboBoxLookupData::AdjustListSize(TSize& ASize, Integer AMaxHeight, Integer AMaxWidth) {
  TuiCustomEditListBox* list = List();
  if (list == nullptr) return true;
  const Integer currentHeight = list->GetHeight();
  if (ASize.cx == list->GetWidth() && ASize.cy == currentHeight) return true;
  constexpr Integer kNoLimit = std::numeric_limits<Integer>::max();
  if (AMaxHeight == 0) AMaxHeight = kNoLimit;
  if (AMaxWidth == 0) AMaxWidth = kNoLimit;
  const Integer vBar = GetSystemMetrics(SM_CXVSCROLL);
  const Integer hBar = GetSystemMetrics(SM_CYHSCROLL);
  const Integer scrollWidth = static_cast<Integer>(list->Perform(LB_GETHORIZONTALEXTENT, 0, 0));
  const Integer count = LookupItemCount();
  // Whether rows 0..AShown-1 leave a horizontal scroll bar (the vertical one takes width while more
  // rows follow).
  auto needsHBar = [&](Integer AShown) {
    const Integer available = ASize.cx - (AShown < count ? vBar : 0);
    return scrollWidth > available || available > AMaxWidth;
  };
  Integer total = 0, shown = 0;
  bool hBarCounted = needsHBar(0);
  Integer height = hBarCounted ? hBar : 0;
  while (shown < count) {
    const Integer row = list->GetRowHeight(shown);
    const bool withBar = needsHBar(shown + 1);
    const Integer c = total + row + (withBar ? hBar : 0);
    // A row past the limit is left out; past the asked height only while growing, as shrinking keeps
    // the row under the pointer.
    if (c > AMaxHeight || (c > ASize.cy && ASize.cy >= currentHeight)) break;
    total += row;
    ++shown;
    hBarCounted = withBar;
    height = c;
    if (c >= ASize.cy) break;
  }
  ASize.cy = height;
  Integer minWidth = shown < count ? vBar : 0;
  if (hBarCounted) minWidth += vBar;
  ASize.cx = std::max(ASize.cx, minWidth);
  return true;
}
