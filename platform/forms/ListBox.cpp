#include "platform/forms/ListBox.h"

#include <algorithm>

#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TListBox)

BEGIN_MESSAGE_TABLE(TListBox)
  MESSAGE_HANDLER(CN_COMMAND, &TListBox::CNCommand)
  MESSAGE_HANDLER(CN_DRAWITEM, &TListBox::CNDrawItem)
  MESSAGE_HANDLER(CN_MEASUREITEM, &TListBox::CNMeasureItem)
END_MESSAGE_TABLE

BEGIN_PUBLISHED_TABLE(TListBox)
  Prop("AutoComplete", &Self::AutoComplete).Default(true),
  Prop("AutoCompleteDelay", &Self::AutoCompleteDelay).Default(500),
  Prop("BorderStyle", &Self::GetBorderStyle, &Self::SetBorderStyle).Default(bsSingle),
  Prop("Color", &Self::GetColor, &Self::SetColor).Default(clWindow).WithIdents(ColorIdents()),
  Prop("ItemHeight", &Self::GetItemHeight, &Self::SetItemHeight).Default(16),
  Prop("Items", &Self::FItems),
  Prop("ParentColor", &Self::GetParentColor, &Self::SetParentColor).Default(false),
  Prop("Sorted", &Self::GetSorted, &Self::SetSorted).Default(false),
  Prop("Style", &Self::GetStyle, &Self::SetStyle).Default(lbStandard),
  Prop("TabStop", &Self::GetTabStop, &Self::SetTabStop).Default(true),
  Prop("OnDrawItem", &Self::OnDrawItem),
  Prop("OnMeasureItem", &Self::OnMeasureItem),
END_PUBLISHED_TABLE

TListBox::TListBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TStringList>()), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
  ControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
  FItems->OnChange = [this](TObject* Sender) { ItemsChanged(Sender); };
}

TListBox::~TListBox() { FItems->OnChange = nullptr; }

void TListBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, WC_LISTBOX);
  static const DWORD kStyles[] = {0, LBS_OWNERDRAWFIXED, LBS_OWNERDRAWVARIABLE};
  Params.Style |= LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | kStyles[FStyle];
  if (FBorderStyle != bsNone) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TListBox::CreateWnd() {
  TWinControl::CreateWnd();
  SendMessage(WindowHandle(), LB_SETITEMHEIGHT, 0, FItemHeight);
  FillWindow();
  SendMessage(WindowHandle(), LB_SETCURSEL, static_cast<WPARAM>(FItemIndex), 0);
}

void TListBox::DestroyWnd() {
  FItemIndex = GetItemIndex();
  TWinControl::DestroyWnd();
}

void TListBox::FillWindow() {
  SendMessage(WindowHandle(), LB_RESETCONTENT, 0, 0);
  for (Integer i = 0; i < FItems->Count(); ++i)
    SendMessage(WindowHandle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FItems->Strings(i).c_str()));
}

void TListBox::ItemsChanged(TObject*) {
  if (!HandleAllocated()) return;
  const Integer index = GetItemIndex();
  const Integer top = TopIndex();
  FillWindow();
  if (index < FItems->Count()) SendMessage(WindowHandle(), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessage(WindowHandle(), LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
}

Integer TListBox::GetItemIndex() const {
  return FHandle != nullptr ? static_cast<Integer>(SendMessage(FHandle, LB_GETCURSEL, 0, 0)) : FItemIndex;
}

void TListBox::SetItemIndex(Integer Value) {
  if (Value < -1 || Value >= FItems->Count()) Value = -1;
  FItemIndex = Value;
  if (HandleAllocated()) SendMessage(WindowHandle(), LB_SETCURSEL, static_cast<WPARAM>(Value), 0);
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
  if (OnDrawItem) {
    OnDrawItem(this, Index, Rect, State);
    return;
  }
  FCanvas->FillRect(Rect);
  if (Index < FItems->Count()) FCanvas->TextOut(Rect.left + 2, Rect.top, FItems->Strings(Index));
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
  if (FStyle == lbOwnerDrawVariable) MeasureItem(static_cast<Integer>(mi.itemID), height);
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
  const Integer index = LOWORD(r);
  if (HIWORD(r) != 0) return Existing ? -1 : FItems->Count();  // outside every item
  return index;
}

void TListBox::CNCommand(TMessage& M) {
  switch (HIWORD(static_cast<DWORD>(M.WParam))) {
    case LBN_SELCHANGE: Click(); break;
    case LBN_DBLCLK: DblClick(); break;
  }
}
