/*
 * Keeps a combo box window in step with a string list the control owns. The list is filled in when
 * the window is made and follows each later change of the items; the selection lives in the window
 * while there is one and in FItemIndex otherwise, saved by DestroyWnd and put back by CreateWnd.
 * Notifications and owner-draw requests come in through the message table and end in Change,
 * DrawItem, MeasureItem or an event. While a description loads, the index is only stored, and
 * Loaded applies it once the items are there.
 */
#include "platform/forms/ComboBox.h"

#include <algorithm>

#include "platform/forms/ControlGuard.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TComboBox)

BEGIN_MESSAGE_TABLE(TComboBox)
  MESSAGE_HANDLER(CN_COMMAND, &TComboBox::CNCommand)
  MESSAGE_HANDLER(WM_GETDLGCODE, &TComboBox::WMGetDlgCode)
  MESSAGE_HANDLER(CN_DRAWITEM, &TComboBox::CNDrawItem)
  MESSAGE_HANDLER(CN_MEASUREITEM, &TComboBox::CNMeasureItem)
END_MESSAGE_TABLE

BEGIN_PUBLISHED_TABLE(TComboBox)
  Prop("Color", &Self::GetColor, &Self::SetColor).Default(clWindow).WithIdents(ColorIdents()),
  Prop("DropDownCount", &Self::GetDropDownCount, &Self::SetDropDownCount).Default(8),
  Prop("ItemHeight", &Self::GetItemHeight, &Self::SetItemHeight).Default(16),
  Prop("ItemIndex", &Self::GetItemIndex, &Self::SetItemIndex).Default(-1),
  Prop("Items", &Self::FItems),
  Prop("ParentColor", &Self::GetParentColor, &Self::SetParentColor).Default(false),
  Prop("Sorted", &Self::GetSorted, &Self::SetSorted).Default(false),
  Prop("Style", &Self::GetStyle, &Self::SetStyle).Default(csDropDown),
  Prop("TabStop", &Self::GetTabStop, &Self::SetTabStop).Default(true),
  Prop("Text", &Self::GetText, &Self::SetText),
  Prop("OnChange", &Self::OnChange),
  Prop("OnCloseUp", &Self::OnCloseUp),
  Prop("OnDrawItem", &Self::OnDrawItem),
  Prop("OnDropDown", &Self::OnDropDown),
  Prop("OnMeasureItem", &Self::OnMeasureItem),
END_PUBLISHED_TABLE

TComboBox::TComboBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TItemStrings>()), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
  ControlStyle = TControlStyle{csSetCaption, csDoubleClicks, csFixedHeight};
  SetBounds(0, 0, 145, 21);
  SetTabStop(true);
  // A combo box starts in the window colour instead of its parent's; both values agree with the
  // defaults in the published table.
  SetParentColor(false);
  SetColor(clWindow);
  FItems->OnChange = [this](TObject* Sender) { ItemsChanged(Sender); };
}

// The members are destroyed after this body, so the list is cut off first and can't call into a
// control that is half gone.
TComboBox::~TComboBox() { FItems->OnChange = nullptr; }

void TComboBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, WC_COMBOBOX);
  // Indexed by TComboBoxStyle, so the order must follow the enum. csSimple gets the same window
  // style as csDropDown; the owner-drawn styles add CBS_HASSTRINGS so that the window still keeps
  // the item texts.
  static const DWORD kStyles[] = {CBS_DROPDOWN, CBS_DROPDOWN, CBS_DROPDOWNLIST,
                                  CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                                  CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS};
  Params.Style |= WS_VSCROLL | CBS_AUTOHSCROLL | kStyles[FStyle];
  // The height asked for includes the open list; the window keeps the field's own.
  Params.Height = FHeight + FDropDownCount * FItemHeight + 2;
}

void TComboBox::CreateWnd() {
  TWinControl::CreateWnd();
  const AnsiString text = FText;
  for (Integer i = 0; i < FItems->Count(); ++i)
    SendMessage(WindowHandle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FItems->Strings(i).c_str()));
  // A valid index wins, and selecting it also fills the field. Only the styles with an edit field
  // take back the stored text: with index -1 a csDropDown shows its text again, while a
  // csDropDownList stays without a choice.
  if (FItemIndex >= 0 && FItemIndex < FItems->Count())
    SendMessage(WindowHandle(), CB_SETCURSEL, static_cast<WPARAM>(FItemIndex), 0);
  else if (FStyle == csDropDown || FStyle == csSimple)
    SetWindowText(WindowHandle(), text.c_str());
}

void TComboBox::DestroyWnd() {
  // While loading, the index read from the description stands until Loaded.
  if (!FComponentState.Contains(TComponentStateFlag::csLoading)) FItemIndex = GetItemIndex();
  // The index has to be read before this call, while the window can still be asked for it.
  TWinControl::DestroyWnd();
}

void TComboBox::Loaded() {
  TWinControl::Loaded();
  // Once loading is over, SetItemIndex checks the stored index against the items: 4 with three
  // items becomes -1.
  SetItemIndex(FItemIndex);
}

void TComboBox::ItemsChanged(TObject*) {
  // Without a window there is nothing to update, as CreateWnd copies the whole list.
  if (!HandleAllocated()) return;
  if (const std::optional<Integer> added = FItems->InsertedItem()) {
    // The list takes the one item; the choice stays with its item and the field keeps its text.
    SendMessage(WindowHandle(), CB_INSERTSTRING, static_cast<WPARAM>(*added),
                reinterpret_cast<LPARAM>(FItems->Strings(*added).c_str()));
    return;
  }
  // The window's list follows the items; the selection stays on the same index when it can.
  const Integer index = GetItemIndex();
  // This drops the selection along with the items, which is why the index was read beforehand.
  // With three items left, index 2 is selected again, whatever item now stands there, and index 4
  // is not.
  SendMessage(WindowHandle(), CB_RESETCONTENT, 0, 0);
  for (Integer i = 0; i < FItems->Count(); ++i)
    SendMessage(WindowHandle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FItems->Strings(i).c_str()));
  if (index >= 0 && index < FItems->Count()) SendMessage(WindowHandle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// CB_GETCURSEL answers -1 when nothing is selected, the same value the control uses for no choice.
Integer TComboBox::GetItemIndex() const {
  return FHandle != nullptr ? static_cast<Integer>(SendMessage(FHandle, CB_GETCURSEL, 0, 0)) : FItemIndex;
}

void TComboBox::SetItemIndex(Integer Value) {
  // A description gives the index before the items: keep it until Loaded checks it against them.
  if (FComponentState.Contains(TComponentStateFlag::csLoading)) {
    FItemIndex = Value;
    return;
  }
  // An index out of range means no choice; CB_SETCURSEL with -1 clears the selection and the
  // field.
  if (Value < -1 || Value >= FItems->Count()) Value = -1;
  FItemIndex = Value;
  if (HandleAllocated()) SendMessage(WindowHandle(), CB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

void TComboBox::SetStyle(TComboBoxStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  // The style bits are fixed in CreateParams, so the window is made anew.
  RecreateWnd();
}

void TComboBox::SetDropDownCount(Integer Value) {
  FDropDownCount = Value < 1 ? 1 : Value;
  RecreateWnd();
}

void TComboBox::SetItemHeight(Integer Value) {
  if (Value <= 0) return;
  FItemHeight = Value;
  // Item 0 stands for the list's items here; the field's height would be set with -1.
  if (HandleAllocated()) SendMessage(WindowHandle(), CB_SETITEMHEIGHT, 0, Value);
}

bool TComboBox::DroppedDown() { return SendMessage(Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0; }
void TComboBox::SetDroppedDown(bool Value) { SendMessage(Handle(), CB_SHOWDROPDOWN, Value ? 1 : 0, 0); }

// A handler takes over the whole item, background included: neither the fill nor the text below is
// done for it.
void TComboBox::DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State) {
  if (OnDrawItem) {
    OnDrawItem(this, Index, Rect, State);
    return;
  }
  FCanvas->FillRect(Rect);
  if (Index < FItems->Count()) FCanvas->TextOut(Rect.left + 2, Rect.top, FItems->Strings(Index));
}

void TComboBox::MeasureItem(Integer Index, Integer& Height) {
  if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

void TComboBox::CNDrawItem(TMessage& M) {
  DrawOwnerItem(FCanvas.get(), this, *reinterpret_cast<const DRAWITEMSTRUCT*>(M.LParam),
                [this](Integer Index, const TRect& Rect, TOwnerDrawState State) { DrawItem(Index, Rect, State); });
  M.Result = 1;
}

void TComboBox::CNMeasureItem(TMessage& M) {
  auto& mi = *reinterpret_cast<MEASUREITEMSTRUCT*>(M.LParam);
  // The fixed height is the starting value, and only csOwnerDrawVariable lets MeasureItem change
  // it. The window is given at least 1.
  Integer height = FItemHeight;
  if (FStyle == csOwnerDrawVariable) MeasureItem(static_cast<Integer>(mi.itemID), height);
  mi.itemHeight = static_cast<UINT>(height < 1 ? 1 : height);
  M.Result = 1;
}

// The list opens DropDownCount items tall (fewer when there are fewer), counted in the list's own
// item height unless the items are drawn by the program.
void TComboBox::AdjustDropDown() {
  // At least one row, so that an empty list still opens with some height. With a DropDownCount of
  // 8, three items give 3 rows and twenty give 8.
  const Integer count = std::max(1, std::min(FItems->Count(), FDropDownCount));
  const bool ownerDraw = FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable;
  const auto itemHeight = ownerDraw ? FItemHeight : static_cast<Integer>(SendMessage(FHandle, CB_GETITEMHEIGHT, 0, 0));
  // The height given to a combo box window covers the open list too: a field of 21 with three
  // items of 16 asks for 21 + 48 + 2 = 71.
  SetWindowPos(FHandle, nullptr, 0, 0, FWidth, FHeight + count * itemHeight + 2,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

void TComboBox::Change() {
  if (OnChange) OnChange(this);
}

void TComboBox::CNCommand(TMessage& M) {
  switch (HIWORD(static_cast<DWORD>(M.WParam))) {
    case CBN_SELCHANGE:
    case CBN_EDITCHANGE: Change(); break;
    case CBN_DROPDOWN: {
      // OnDropDown may free the combo box, and AdjustDropDown needs its window and fields.
      const TControlGuard guard(this);
      if (OnDropDown) OnDropDown(this);
      if (guard.Alive()) AdjustDropDown();
      break;
    }
    case CBN_CLOSEUP:
      if (OnCloseUp) OnCloseUp(this);
      break;
  }
}

// While the list is open, Enter and Escape close it instead of pressing the form's buttons.
void TComboBox::WMGetDlgCode(TMessage& M) {
  // The inherited answer comes first, as the flag is added to its result.
  Inherited(TComboBox::StaticClass(), M);
  if (FHandle != nullptr && SendMessage(FHandle, CB_GETDROPPEDSTATE, 0, 0) != 0) M.Result |= DLGC_WANTALLKEYS;
}
