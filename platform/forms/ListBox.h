#pragma once
// The list box over the window layer's LISTBOX class. Items live in a string list of the
// control and are copied into the window.
#include "platform/forms/Controls.h"
#include "platform/rtl/StringList.h"

class TListBox : public TWinControl {
  DECLARE_CLASS(TListBox, TWinControl)
  BEGIN_MESSAGE_MAP(TListBox)
    MESSAGE_HANDLER(CN_COMMAND, &TListBox::CNCommand)
  END_MESSAGE_MAP
  BEGIN_PUBLISHED(TListBox)
    Prop("Color", &Self::GetColor, &Self::SetColor).Default(clWindow).WithIdents(ColorIdents()),
    Prop("ItemHeight", &Self::GetItemHeight, &Self::SetItemHeight).Default(16),
    Prop("Items", &Self::FItems),
    Prop("ParentColor", &Self::GetParentColor, &Self::SetParentColor).Default(false),
    Prop("Sorted", &Self::GetSorted, &Self::SetSorted).Default(false),
    Prop("TabStop", &Self::GetTabStop, &Self::SetTabStop).Default(true),
  END_PUBLISHED
 public:
  explicit TListBox(TComponent* AOwner);
  ~TListBox() override;
  TStrings* Items() const { return FItems.get(); }
  Integer GetItemIndex() const;
  void SetItemIndex(Integer Value);
  Integer GetItemHeight() const { return FItemHeight; }
  void SetItemHeight(Integer Value);
  bool GetSorted() const { return FItems->Sorted(); }
  void SetSorted(bool Value) { FItems->SetSorted(Value); }
  Integer TopIndex() const;
  void SetTopIndex(Integer Value);
  // The item at a client point, or -1.
  Integer ItemAtPos(TPoint Pos, bool Existing);
  void Clear() { FItems->Clear(); }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;

 private:
  void CNCommand(TMessage& M);
  void ItemsChanged(TObject* Sender);
  void FillWindow();
  std::unique_ptr<TStringList> FItems;
  Integer FItemHeight = 16;
  Integer FItemIndex = -1;
};
