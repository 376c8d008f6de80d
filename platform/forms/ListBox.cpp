#include "platform/forms/ListBox.h"

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner), FItems(std::make_unique<TStringList>()) {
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
  Params.Style |= LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL;
  Params.ExStyle |= WS_EX_CLIENTEDGE;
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
