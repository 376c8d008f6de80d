/*
 * Wraps the system list box. The rows come from FItems or, in the virtual styles, from a plain
 * count and the OnData event. FItems reports its changes to ItemsChanged, which brings an existing
 * window up to date. While there is a window, it holds the selection, caret and scroll position;
 * DestroyWnd saves the index and selection, and CreateWnd puts them back once the rows exist.
 * Owner drawing arrives as CN_DRAWITEM and CN_MEASUREITEM and ends in the events or the default
 * drawing. Mouse presses take a path of their own when dragging is automatic.
 */
#include "platform/forms/ListBox.h"

#include <algorithm>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TListBox)

BEGIN_MESSAGE_TABLE(TListBox)
  MESSAGE_HANDLER(CN_COMMAND, &TListBox::CNCommand)
  MESSAGE_HANDLER(WM_LBUTTONDOWN, &TListBox::WMLButtonDown)
  MESSAGE_HANDLER(CN_DRAWITEM, &TListBox::CNDrawItem)
  MESSAGE_HANDLER(CN_MEASUREITEM, &TListBox::CNMeasureItem)
END_MESSAGE_TABLE

BEGIN_PUBLISHED_TABLE(TListBox)
  Prop("AutoComplete", &Self::AutoComplete).Default(true),
  Prop("AutoCompleteDelay", &Self::AutoCompleteDelay).Default(500),
  Prop("BorderStyle", &Self::GetBorderStyle, &Self::SetBorderStyle).Default(bsSingle),
  Prop("Color", &Self::GetColor, &Self::SetColor).Default(clWindow).WithIdents(ColorIdents()),
  Prop("ExtendedSelect", &Self::GetExtendedSelect, &Self::SetExtendedSelect).Default(true),
  Prop("ItemHeight", &Self::GetItemHeight, &Self::SetItemHeight).Default(16),
  Prop("Items", &Self::FItems),
  Prop("MultiSelect", &Self::GetMultiSelect, &Self::SetMultiSelect).Default(false),
  Prop("ParentColor", &Self::GetParentColor, &Self::SetParentColor).Default(false),
  Prop("Sorted", &Self::GetSorted, &Self::SetSorted).Default(false),
  Prop("Style", &Self::GetStyle, &Self::SetStyle).Default(lbStandard),
  Prop("TabStop", &Self::GetTabStop, &Self::SetTabStop).Default(true),
  Prop("OnData", &Self::OnData),
  Prop("OnDataFind", &Self::OnDataFind),
  Prop("OnDrawItem", &Self::OnDrawItem),
  Prop("OnMeasureItem", &Self::OnMeasureItem),
END_PUBLISHED_TABLE

TListBox::TListBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TItemStrings>()), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
  ControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
  // The items call back into this object, so the destructor has to unhook the handler before the
  // members go.
  FItems->OnChange = [this](TObject* Sender) { ItemsChanged(Sender); };
}

// Without this, a change announced while the items are torn down would reach a list box already
// being destroyed.
TListBox::~TListBox() { FItems->OnChange = nullptr; }

void TListBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, WC_LISTBOX);
  // Indexed by FStyle, so the order must follow TListBoxStyle. LBS_NODATA requires
  // LBS_OWNERDRAWFIXED and rules out LBS_HASSTRINGS, which is why the virtual styles are always
  // owner drawn. LBS_SORT is left out: a row's index in the window has to be its index in FItems.
  static const DWORD kStyles[] = {LBS_HASSTRINGS, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
                                  LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, LBS_OWNERDRAWFIXED | LBS_NODATA,
                                  LBS_OWNERDRAWFIXED | LBS_NODATA};
  // LBS_NOTIFY makes the window send the selection and double-click notifications that CNCommand
  // turns into Click and DblClick.
  Params.Style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | kStyles[FStyle] | SelectionStyle();
  if (FBorderStyle != bsNone) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

UINT TListBox::SelectionStyle() const {
  return !FMultiSelect ? 0 : FExtendedSelect ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
}

void TListBox::CreateWnd() {
  TWinControl::CreateWnd();
  SendMessage(WindowHandle(), LB_SETITEMHEIGHT, 0, FItemHeight);
  // The rows must be in before the selection and index are restored, since a new window has none
  // to select.
  FillWindow();
  for (Integer i : FSavedSelection) SendMessage(WindowHandle(), LB_SETSEL, TRUE, i);
  FSavedSelection.clear();
  SetItemIndex(FItemIndex);
}

void TListBox::DestroyWnd() {
  // Read while the window still exists, because GetItemIndex and Selected ask the window.
  FItemIndex = GetItemIndex();
  FSavedSelection.clear();
  if (FMultiSelect)
    for (Integer i = 0; i < Count(); ++i)
      if (Selected(i)) FSavedSelection.push_back(i);
  TWinControl::DestroyWnd();
}

void TListBox::FillWindow() {
  // The reset also drops the window's selection and scroll position; callers that need them save
  // them first.
  SendMessage(WindowHandle(), LB_RESETCONTENT, 0, 0);
  if (IsVirtual()) {
    SendMessage(WindowHandle(), LB_SETCOUNT, static_cast<WPARAM>(FCount), 0);
    return;
  }
  for (Integer i = 0; i < FItems->Count(); ++i)
    SendMessage(WindowHandle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FItems->Strings(i).c_str()));
}

void TListBox::SetCount(Integer Value) {
  if (!IsVirtual()) throw EInvalidOperation("Setting the count is only valid for virtual list boxes");
  // Negative counts become 0. The count is kept in the field as well, so FillWindow can give it to
  // a window created later.
  FCount = std::max<Integer>(0, Value);
  if (HandleAllocated()) SendMessage(WindowHandle(), LB_SETCOUNT, static_cast<WPARAM>(FCount), 0);
}

void TListBox::SetMultiSelect(bool Value) {
  if (FMultiSelect == Value) return;
  FMultiSelect = Value;
  // The selection mode is a creation style, so the window has to be built anew.
  RecreateWnd();
}

void TListBox::SetExtendedSelect(bool Value) {
  if (FExtendedSelect == Value) return;
  FExtendedSelect = Value;
  RecreateWnd();
}

bool TListBox::Selected(Integer Index) const {
  const LRESULT r = SendMessage(const_cast<TListBox*>(this)->Handle(), LB_GETSEL, static_cast<WPARAM>(Index), 0);
  // The range check is left to the window, which answers LB_ERR for an index it does not have.
  if (r == LB_ERR) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return r != 0;
}

void TListBox::SetSelected(Integer Index, bool Value) {
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  // In a single-selection list, selecting an item moves the index to it. Deselecting clears the
  // index only if that very item was current; for any other item nothing happens.
  if (FMultiSelect) SendMessage(Handle(), LB_SETSEL, Value ? TRUE : FALSE, Index);
  else if (Value) SetItemIndex(Index);
  else if (GetItemIndex() == Index) SetItemIndex(-1);
}

Integer TListBox::SelCount() const {
  // Single-selection lists report -1, as the window keeps a count only for multiple selection.
  return FMultiSelect ? static_cast<Integer>(SendMessage(const_cast<TListBox*>(this)->Handle(), LB_GETSELCOUNT, 0, 0))
                      : -1;
}

void TListBox::ClearSelection() {
  // Index -1 applies LB_SETSEL to all items at once.
  if (FMultiSelect) SendMessage(Handle(), LB_SETSEL, FALSE, -1);
  else SetItemIndex(-1);
}

void TListBox::SelectAll() {
  if (FMultiSelect) SendMessage(Handle(), LB_SETSEL, TRUE, -1);
}

AnsiString TListBox::ItemText(Integer Index) {
  // A stored list gives an empty text for an index out of range. A virtual one passes the index on
  // to OnData and, without a handler, returns an empty text.
  if (!IsVirtual()) return Index >= 0 && Index < FItems->Count() ? FItems->Strings(Index) : AnsiString();
  AnsiString data;
  if (OnData) OnData(this, Index, data);
  return data;
}

Integer TListBox::DoFindData(const AnsiString& Data) { return OnDataFind ? OnDataFind(this, Data) : -1; }

void TListBox::ItemsChanged(TObject*) {
  // Without a window there is nothing to update: CreateWnd fills the new one from FItems. A
  // virtual list does not show FItems at all.
  if (!HandleAllocated() || IsVirtual()) return;
  if (const std::optional<Integer> added = FItems->InsertedItem()) {
    // The window takes the one item; the others keep their place, selection and scroll.
    SendMessage(WindowHandle(), LB_INSERTSTRING, static_cast<WPARAM>(*added),
                reinterpret_cast<LPARAM>(FItems->Strings(*added).c_str()));
    return;
  }
  // Both are read before FillWindow, whose reset loses them.
  const Integer index = GetItemIndex();
  const Integer top = TopIndex();
  FillWindow();
  // If the index no longer exists, nothing is selected: with item 4 current and only 3 items left,
  // the test fails and the list stays as the refill left it.
  if (index < FItems->Count()) SendMessage(WindowHandle(), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessage(WindowHandle(), LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
}

Integer TListBox::GetItemIndex() const {
  // Without a window the saved index answers. With one, the window does: the caret item under
  // multiple selection, otherwise the selected item, or -1 when there is none.
  if (FHandle == nullptr) return FItemIndex;
  return static_cast<Integer>(SendMessage(FHandle, FMultiSelect ? LB_GETCARETINDEX : LB_GETCURSEL, 0, 0));
}

void TListBox::SetItemIndex(Integer Value) {
  // An index out of range means no item and raises no error.
  if (Value < -1 || Value >= Count()) Value = -1;
  FItemIndex = Value;
  if (!HandleAllocated()) return;
  // Under multiple selection only the caret moves; the selected items stay as they are, and -1
  // leaves the caret where it is.
  if (!FMultiSelect) SendMessage(WindowHandle(), LB_SETCURSEL, static_cast<WPARAM>(Value), 0);
  else if (Value >= 0) SendMessage(WindowHandle(), LB_SETCARETINDEX, static_cast<WPARAM>(Value), 0);
}

void TListBox::SetBorderStyle(TFormBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  RecreateWnd();
}

void TListBox::SetStyle(TListBoxStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  RecreateWnd();
}

TRect TListBox::ItemRect(Integer Index) {
  RECT r{};
  if (SendMessage(Handle(), LB_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r)) == LB_ERR)
    return TRect{};
  return r;
}

void TListBox::DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State) {
  // A handler replaces the default drawing completely, background included.
  if (OnDrawItem) {
    OnDrawItem(this, Index, Rect, State);
    return;
  }
  FCanvas->FillRect(Rect);
  if (Index < Count()) FCanvas->TextOut(Rect.left + 2, Rect.top, ItemText(Index));
}

void TListBox::MeasureItem(Integer Index, Integer& Height) {
  if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

void TListBox::CNDrawItem(TMessage& M) {
  DrawOwnerItem(FCanvas.get(), this, *reinterpret_cast<const DRAWITEMSTRUCT*>(M.LParam),
                [this](Integer Index, const TRect& Rect, TOwnerDrawState State) { DrawItem(Index, Rect, State); });
  M.Result = 1;
}

void TListBox::CNMeasureItem(TMessage& M) {
  auto& mi = *reinterpret_cast<MEASUREITEMSTRUCT*>(M.LParam);
  Integer height = FItemHeight;
  // Only the variable style asks per item, starting from FItemHeight, so a handler may leave the
  // height alone.
  if (FStyle == lbOwnerDrawVariable) MeasureItem(static_cast<Integer>(mi.itemID), height);
  // itemHeight is unsigned, so a negative height from a handler would turn into a huge one; 0 and
  // below become 1.
  mi.itemHeight = static_cast<UINT>(std::max<Integer>(1, height));
  M.Result = 1;
}

void TListBox::SetItemHeight(Integer Value) {
  if (Value <= 0) return;
  FItemHeight = Value;
  if (HandleAllocated()) {
    SendMessage(WindowHandle(), LB_SETITEMHEIGHT, 0, Value);
    Invalidate();
  }
}

Integer TListBox::TopIndex() const {
  return FHandle != nullptr ? static_cast<Integer>(SendMessage(FHandle, LB_GETTOPINDEX, 0, 0)) : 0;
}

void TListBox::SetTopIndex(Integer Value) { SendMessage(Handle(), LB_SETTOPINDEX, static_cast<WPARAM>(Value), 0); }

Integer TListBox::ItemAtPos(TPoint Pos, bool Existing) {
  const auto r = static_cast<DWORD>(SendMessage(Handle(), LB_ITEMFROMPOINT, 0, MAKELPARAM(Pos.x, Pos.y)));
  // The answer packs two values: the nearest item in the low word and an outside flag in the high
  // word. For 5 strings, 0x00010004 gives -1 with Existing set and 5, the place after the last,
  // without it.
  const Integer index = LOWORD(r);
  if (HIWORD(r) != 0) return Existing ? -1 : FItems->Count();  // outside every item
  return index;
}

void TListBox::WndProc(TMessage& Message) {
  if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && GetDragMode() == dmAutomatic &&
      !ComponentState().Contains(TComponentStateFlag::csDesigning) && !Dragging()) {
    // This path goes round TWinControl::WndProc, so the button state is set here and the message
    // goes straight to the handlers, where WMLButtonDown decides between selecting and dragging.
    ControlState.Include(csLButtonDown);
    Dispatch(&Message);
    return;
  }
  TWinControl::WndProc(Message);
}

void TListBox::PressForAutoDrag(TMessage& M, TControl* Source) {
  const bool shift = (M.WParam & MK_SHIFT) != 0, ctrl = (M.WParam & MK_CONTROL) != 0;
  // A press on an item already selected starts the drag without the inherited handling, which
  // would reduce the selection to that item. With items 2, 3 and 4 selected, pressing on 3 drags
  // all three. Shift alone is left out, as it extends a range.
  if (FMultiSelect && !(shift && !ctrl)) {
    const Integer item = ItemAtPos(TPoint{XPos(M), YPos(M)}, true);
    if (item >= 0 && Selected(item)) {
      Source->BeginDrag(false);
      return;
    }
  }
  Inherited(TListBox::StaticClass(), M);
  // Here the window has already handled the press, so a plain press on item 7 selects it and then
  // drags it. With Shift or Ctrl in a multiple selection the press only changes the selection.
  if (!(FMultiSelect && (shift || ctrl))) Source->BeginDrag(false);
}

void TListBox::WMLButtonDown(TMessage& M) {
  if (GetDragMode() == dmAutomatic && !ComponentState().Contains(TComponentStateFlag::csDesigning))
    PressForAutoDrag(M, this);
  else
    Inherited(TListBox::StaticClass(), M);
}

void TListBox::CNCommand(TMessage& M) {
  // The notification code is in the high word of WParam; codes other than these two are ignored.
  switch (HIWORD(static_cast<DWORD>(M.WParam))) {
    case LBN_SELCHANGE: Click(); break;
    case LBN_DBLCLK: DblClick(); break;
  }
}
