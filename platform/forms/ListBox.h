#pragma once
// The list box over the window layer's LISTBOX class. Items live in a string list of the
// control and are copied into the window. Owner-drawn styles draw items through DrawItem
// (OnDrawItem), all of ItemHeight or each measured by MeasureItem (OnMeasureItem).
#include "platform/forms/ControlTypes.h"
#include "platform/forms/OwnerDraw.h"
#include "platform/rtl/StringList.h"

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };
DECLARE_ENUM_NAMES(TListBoxStyle, "lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable")

class TListBox : public TWinControl {
  DECLARE_METACLASS(TListBox, TWinControl)
  DECLARE_MESSAGE_TABLE
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TListBox(TComponent* AOwner);
  ~TListBox() override;
  TStrings* Items() const { return FItems.get(); }
  Integer Count() const { return FItems->Count(); }
  Integer GetItemIndex() const;
  virtual void SetItemIndex(Integer Value);
  TListBoxStyle GetStyle() const { return FStyle; }
  void SetStyle(TListBoxStyle Value);
  // The canvas owner drawing paints on (it holds the item's DC while an item is drawn).
  TCanvas* Canvas() const { return FCanvas.get(); }
  Integer GetItemHeight() const { return FItemHeight; }
  void SetItemHeight(Integer Value);
  bool GetSorted() const { return FItems->Sorted(); }
  void SetSorted(bool Value) { FItems->SetSorted(Value); }
  Integer TopIndex() const;
  void SetTopIndex(Integer Value);
  // The item at a client point, or -1.
  Integer ItemAtPos(TPoint Pos, bool Existing);
  void Clear() { FItems->Clear(); }
  // The rectangle of an item in client coordinates (empty when there is no such item).
  TRect ItemRect(Integer Index);

  TFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
  // bsSingle gives the sunken edge; bsNone none.
  void SetBorderStyle(TFormBorderStyle Value);

  // Typing selects the first item starting with what was typed within AutoCompleteDelay
  // milliseconds: kept here for the list boxes that search so.
  bool AutoComplete = true;
  Cardinal AutoCompleteDelay = 500;
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

 protected:
  // Paints one item: OnDrawItem when set, else the rectangle filled and the item's text.
  virtual void DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State);
  // The height of one item of lbOwnerDrawVariable: OnMeasureItem may change it.
  virtual void MeasureItem(Integer Index, Integer& Height);
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;

 private:
  void CNCommand(TMessage& M);
  void CNDrawItem(TMessage& M);
  void CNMeasureItem(TMessage& M);
  void ItemsChanged(TObject* Sender);
  void FillWindow();
  std::unique_ptr<TStringList> FItems;
  std::unique_ptr<TControlCanvas> FCanvas;
  TListBoxStyle FStyle = lbStandard;
  TFormBorderStyle FBorderStyle = bsSingle;
  Integer FItemHeight = 16;
  Integer FItemIndex = -1;
};
