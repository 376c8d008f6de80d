#pragma once
// The combo box over the window layer's COMBOBOX class: a drop-down (with an edit field) or a
// drop-down list. Items live in a string list of the control and are copied into the window (an
// added item alone, any other change by filling it again).
// The owner-drawn styles are drop-down lists whose items (and field) DrawItem paints.
#include "platform/forms/ItemStrings.h"
#include "platform/forms/OwnerDraw.h"

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
DECLARE_ENUM_NAMES(TComboBoxStyle, "csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed",
                   "csOwnerDrawVariable")

class TComboBox : public TWinControl {
  DECLARE_METACLASS(TComboBox, TWinControl)
  DECLARE_MESSAGE_TABLE
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TComboBox(TComponent* AOwner);
  ~TComboBox() override;

  TStrings* Items() const { return FItems.get(); }
  void SetItems(TStrings* Value) { FItems->Assign(Value); }
  Integer GetItemIndex() const;
  void SetItemIndex(Integer Value);
  TComboBoxStyle GetStyle() const { return FStyle; }
  void SetStyle(TComboBoxStyle Value);
  Integer GetDropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(Integer Value);
  Integer GetItemHeight() const { return FItemHeight; }
  void SetItemHeight(Integer Value);
  bool GetSorted() const { return FItems->Sorted(); }
  void SetSorted(bool Value) { FItems->SetSorted(Value); }
  bool DroppedDown();
  void SetDroppedDown(bool Value);
  // The canvas owner drawing paints on (it holds the item's DC while an item is drawn).
  TCanvas* Canvas() const { return FCanvas.get(); }

  // A change the user makes (typing, an item chosen by a key or from the list) may free the combo
  // box in its OnChange, and its list opening in OnDropDown (the list then stays closed); not its
  // form or parent. OnCloseUp may not free it.
  TNotifyEvent OnChange;
  TNotifyEvent OnCloseUp;
  TNotifyEvent OnDropDown;
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

 protected:
  // Paints one item (odComboBoxEdit: the field): OnDrawItem when set, else the text.
  virtual void DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State);
  // The height of one item of csOwnerDrawVariable: OnMeasureItem may change it.
  virtual void MeasureItem(Integer Index, Integer& Height);
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Loaded() override;
  virtual void Change();

 private:
  void CNCommand(TMessage& M);
  void WMGetDlgCode(TMessage& M);
  void CNDrawItem(TMessage& M);
  void CNMeasureItem(TMessage& M);
  void ItemsChanged(TObject* Sender);
  void AdjustDropDown();
  std::unique_ptr<TItemStrings> FItems;
  std::unique_ptr<TControlCanvas> FCanvas;
  TComboBoxStyle FStyle = csDropDown;
  Integer FDropDownCount = 8;
  Integer FItemHeight = 16;
  Integer FItemIndex = -1;  // kept while there is no window
};
