/*
 * Connects the typed text, the current lookup item and the popup list of a combo box. A text
 * change arrives in InnerEditChanged, which holds the events, lets ShouldLocateText decide whether
 * the lookup data must follow the text, and marks the value as modified if the item index moved. A
 * double click steps the item directly instead. The popup part works out the list's size and
 * passes a dragged press on to the list. FIgnoreListMouseMove is shared with the list box: it is
 * set here on opening, and the list clears it when it swallows a move.
 */
#include "controls/editors/combo/ComboBox.h"

#include <algorithm>

#include "controls/editors/combo/FilterComboBoxHelper.h"
#include "controls/editors/control/EditFinally.h"
#include "controls/framework/popups/CustomPopupWindow.h"
#include "controls/editors/text/TextEditorPublished.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/StrUtils.h"
#include "platform/ui/WinUser.h"

DEFINE_METACLASS(TuiCustomComboBoxInnerEdit)
DEFINE_METACLASS(TuiCustomComboBox)
DEFINE_METACLASS(TuiComboBox)

BEGIN_MESSAGE_TABLE(TuiCustomComboBoxInnerEdit)
  MESSAGE_HANDLER(WM_LBUTTONUP, &TuiCustomComboBoxInnerEdit::WMLButtonUp)
END_MESSAGE_TABLE

BEGIN_MESSAGE_TABLE(TuiCustomComboBox)
  MESSAGE_HANDLER(WM_LBUTTONUP, &TuiCustomComboBox::WMLButtonUp)
END_MESSAGE_TABLE

BEGIN_PUBLISHED_TABLE(TuiComboBox)
  TextEditorPublishedProps<Self>(
      {Prop("ItemIndex", &Self::GetPublishedItemIndex, &Self::SetPublishedItemIndex).Default(-1)})
END_PUBLISHED_TABLE

// The Properties name the control that shows them, and the filter editor of a combo box column.
TClass TuiCustomComboBoxProperties::ContainerClass() { return TuiComboBox::StaticClass(); }
// The check box's filter helper inherits this, so its list editor is a TuiComboBox as well.
TClass TuiFilterComboBoxHelper::FilterEditClass() const { return TuiComboBox::StaticClass(); }

TuiCustomEditClasses TuiCustomComboBox::ComboBoxClasses() {
  TuiCustomEditClasses c = DropDownEditClasses();
  c.Properties = TuiCustomComboBoxProperties::StaticClass();
  c.InnerEdit = TuiCustomComboBoxInnerEdit::StaticClass();
  return c;
}

// TuiComboBox::GetProperties casts statically to TuiComboBoxProperties, so the class named here
// must be that one or a descendant.
TuiCustomEditClasses TuiComboBox::PublishedClasses() {
  TuiCustomEditClasses c = ComboBoxClasses();
  c.Properties = TuiComboBoxProperties::StaticClass();
  return c;
}

TuiCustomComboBox::TuiCustomComboBox(TComponent* AOwner, bool AIsInplace, const TuiCustomEditClasses& AClasses)
    : TuiCustomDropDownEdit(AOwner, AIsInplace, AClasses) {
  // The base constructors ran their own set-up only; the combo box's part follows.
  SetupComboBoxParts();
}

void TuiCustomComboBox::SetupEditParts() {
  TuiCustomDropDownEdit::SetupEditParts();
  SetupComboBoxParts();
}

// Runs from the constructor and from SetupEditParts; excluding a flag twice does no harm.
void TuiCustomComboBox::SetupComboBoxParts() { ControlStyle.Exclude(csClickEvents); }

// The inner edit is a window with its own ControlState, so the editor's handler cannot clear the
// flag for it. It has to go before the inherited handler, which would otherwise see a finished
// click.
void TuiCustomComboBoxInnerEdit::WMLButtonUp(TMessage& M) {
  ControlState.Exclude(csClicked);
  Inherited(TuiCustomDropDownInnerEdit::StaticClass(), M);
}

void TuiCustomComboBox::WMLButtonUp(TMessage& M) {
  ControlState.Exclude(csClicked);
  Inherited(TuiCustomDropDownEdit::StaticClass(), M);
}

// ---- the item events ----

bool TuiCustomComboBox::IsOnDrawItemAssigned() {
  bool assigned = false;
  ForEachProperties<TuiCustomComboBoxProperties>(
      [&](TuiCustomComboBoxProperties* P) { assigned = assigned || P->OnDrawItem; });
  return assigned;
}

bool TuiCustomComboBox::IsOnMeasureItemAssigned() {
  bool assigned = false;
  ForEachProperties<TuiCustomComboBoxProperties>(
      [&](TuiCustomComboBoxProperties* P) { assigned = assigned || P->OnMeasureItem; });
  return assigned;
}

// When both the own and the repository item's handlers are set, both run, and the later one paints
// over the earlier.
void TuiCustomComboBox::DoDrawItem(TuiCanvas* ACanvas, Integer AIndex, TOwnerDrawState AState, const TRect& R) {
  ForEachProperties<TuiCustomComboBoxProperties>([&](TuiCustomComboBoxProperties* P) {
    if (P->OnDrawItem) P->OnDrawItem(this, ACanvas, AIndex, R, AState);
  });
}

// AHeight passes through the handlers in turn: if the list starts with 16 and the first handler
// sets 20, the second receives 20 and has the last word.
void TuiCustomComboBox::DoMeasureItem(Integer AIndex, TuiCanvas* ACanvas, Integer& AHeight) {
  ForEachProperties<TuiCustomComboBoxProperties>([&](TuiCustomComboBoxProperties* P) {
    if (P->OnMeasureItem) P->OnMeasureItem(this, AIndex, ACanvas, AHeight);
  });
}

// ---- the list and the text ----

bool TuiCustomComboBox::CanDropDown() { return LookupData() != nullptr && !LookupData()->HasNoItems(); }

void TuiCustomComboBox::StartInplaceEditing(TuiCustomEditData*& AEditData) {
  TuiCustomDropDownEdit::StartInplaceEditing(AEditData);
  // Goes straight to the lookup data, past the conditions of ShouldLocateText.
  if (LookupData()) LookupData()->TextChanged();
}

bool TuiCustomComboBox::ShouldLocateText() {
  // Text that the search itself wrote must not start another search.
  if (SearchWroteText() || LookupData() == nullptr) return false;
  if (HasOpenPopup()) return true;
  TuiCustomComboBoxProperties* props = ComboProperties();
  const TuiTextEditingKind kind = props->GetEditingStyle();
  // For free text without incremental search, an opening that is still queued counts like an open
  // popup.
  if (kind == tekEdit && !props->GetIncrementalSearch() && PopupOpeningQueued()) return true;
  if (kind != tekEdit) return true;
  if (!Focused()) return false;
  Variant key;
  AnsiString shown;
  LookupData()->ReadCurrentKey(key);
  LookupData()->KeyDisplayText(key, shown);
  // Free text in a closed, focused editor is looked up only when it differs from the current
  // item's text, ignoring case: with "Red" current, "red" is left alone and "Re" is looked up.
  return AnsiUpperCase(GetText()) != AnsiUpperCase(shown);
}

void TuiCustomComboBox::LocateText() {
  if (LookupData() && ComboProperties()->UsesLookupData()) LookupData()->TextChanged();
}

void TuiCustomComboBox::InnerEditChanged() {
  const Integer oldKey = ItemIndex();
  // OnChange, fired as the events are let go, may free the editor.
  const TuiObjectLinkGuard link(this);
  // Held before the base reacts, so that no handler runs while the text is new and the item index
  // still old.
  HoldChangeEvents(true);
  HoldClick(true);
  WithFinally(
      [&] {
        TuiCustomDropDownEdit::InnerEditChanged();
        if (ShouldLocateText()) LocateText();
      },
      [&] {
        HoldClick(false);
        HoldChangeEvents(false);
        // Alive() must be tested first, as ItemIndex() would read a freed editor.
        if (link.Alive() && ItemIndex() != oldKey) SetModifiedByUser();
      });
}

void TuiCustomComboBox::DblClick() {
  TuiCustomDropDownEdit::DblClick();
  if (LookupData() == nullptr || HasOpenPopup() || !ComboProperties()->GetRevertable()) return;
  HoldChangeEvents(true);
  WithFinally(
      [&] {
        const Integer oldKey = ItemIndex();
        // From the last item back to the first.
        LookupData()->StepCurrentKey(lsNext, true);
        // The order matters: validation comes last, so it runs only when the index moved and the
        // value would be posted at once. In a list of one item the index stays and nothing is
        // posted.
        if (ItemIndex() != oldKey && CanPostEditValue() && ComboProperties()->ImmediatePost &&
            ValidatePendingValue(true))
          WriteEditValue(false);
      },
      [&] { HoldChangeEvents(false); });
}

void TuiCustomComboBox::AfterFocusChanged() {
  TuiCustomComboBoxProperties* props = ComboProperties();
  // A selection hidden when the editor leaves would show again on the next entry.
  if (props->GetAutoSelect() && props->GetHideSelection() && !Focused() && InnerEdit()) {
    SetSelStart(0);
    SetSelLength(0);
  }
  TuiCustomDropDownEdit::AfterFocusChanged();
}

// ---- the popup ----

void TuiCustomComboBox::GetPopupContentSize(TSize& ASize) {
  // This size stands when there is no popup or when the lookup data is not a
  // TuiComboBoxLookupData.
  ASize = TSize{0, 0};
  TuiCustomEditPopupWindow* popup = PopupWindow();
  TuiComboBoxLookupData* data = ComboData();
  if (popup == nullptr || data == nullptr) return;
  TSize most{};
  popup->GetMaxVisualAreaSize(most);
  TuiCustomComboBoxProperties* props = ComboProperties();
  Integer width = most.cx;
  // Only a popup that neither sizes itself nor can be sized gets a fixed width; otherwise the
  // largest visible area is the limit.
  if (!props->GetPopupSizeable() && !props->GetPopupAutoSize()) {
    width = props->GetPopupWidth();
    if (width < 1) {
      TRect owner;
      GetPopupOwnerBounds(owner);
      width = owner.right - owner.left;
    }
    TRect e;
    popup->EditViewInfo()->GetClientExtents(e);
    // The width includes the popup's frame, the list's does not: 200 with extents of 2 on each
    // side leaves 196.
    width = std::min<Integer>(width - e.left - e.right, most.cx);
  }
  // The width is a limit, not the result. With 196 and a widest text of 250, the list asks for at
  // least 254 and adds the height of a horizontal scroll bar.
  data->GetPreferredSize(most.cy, width, ASize);
}

void TuiCustomComboBox::SetupPopupWindowProperties() {
  TuiCustomDropDownEdit::SetupPopupWindowProperties();
  // A sizeable list always has the system panel with its grip.
  PopupWindow()->SetPopupSysPanelStyle(ComboProperties()->GetPopupSizeable());
}

void TuiCustomComboBox::SetupPopupWindow() {
  TuiCustomDropDownEdit::SetupPopupWindow();
  if (LookupData() && LookupData()->ListControl()) LookupData()->ListControl()->Invalidate();
}

void TuiCustomComboBox::PopupWindowShowed(TObject* Sender) {
  TuiCustomDropDownEdit::PopupWindowShowed(Sender);
  // The list opened under a resting mouse: only a real move may select there.
  POINT p{};
  GetCursorPos(&p);
  // Set only when the pointer is over the list; elsewhere the first move onto an item should
  // select as usual.
  if (LookupData() && LookupData()->IsMouseOverList(TPoint{p.x, p.y})) FIgnoreListMouseMove = true;
}

void TuiCustomComboBox::MouseMove(TShiftState Shift, int X, int Y) {
  TuiCustomDropDownEdit::MouseMove(Shift, X, Y);
  if (!HasOpenPopup() || LookupData() == nullptr || !HandleAllocated()) return;
  // The press may have gone to the inner edit, which holds the capture for the editor then.
  HWND capture = GetCapture();
  if (capture == nullptr || (capture != WindowHandle() && !IsChild(WindowHandle(), capture))) return;
  // The press that opened the list, dragged onto it: the list takes the press there.
  POINT p{};
  // X and Y are relative to this editor, while the popup and the list each need their own
  // coordinates, so the screen position serves for both.
  GetCursorPos(&p);
  const TPoint screen{p.x, p.y};
  TuiCustomEditPopupWindow* popup = PopupWindow();
  const TPoint inPopup = popup->ScreenToClient(screen);
  const TRect client = popup->GetClientRect();
  TWinControl* list = LookupData()->ListControl();
  if (list == nullptr || !PtInRect(&client, inPopup) || !LookupData()->IsMouseOverList(screen)) return;
  const TPoint inList = list->ScreenToClient(screen);
  // The list box takes the capture with this press, so later moves fail the capture test above and
  // the press is sent once. Releasing the button over an item then accepts it in the list's
  // MouseUp.
  SendMessage(list->Handle(), WM_LBUTTONDOWN, MK_LBUTTON,
              MAKELPARAM(static_cast<Word>(inList.x), static_cast<Word>(inList.y)));
}
