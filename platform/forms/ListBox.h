#pragma once
// The list box over the window layer's LISTBOX class. Items live in a string list of the
// control and are copied into the window (an added item alone, any other change by filling it again). Owner-drawn styles draw items through DrawItem
// (OnDrawItem), all of ItemHeight or each measured by MeasureItem (OnMeasureItem). The virtual
// styles hold no items: the window only counts them (Count), OnData names an item for drawing
// and OnDataFind finds one by its text. MultiSelect lets the user choose several items, in
// ranges with Shift and single ones with Ctrl while ExtendedSelect holds (else each click
// toggles one).
#include <functional>
#include <vector>

#include "platform/forms/ControlTypes.h"
#include "platform/forms/ItemStrings.h"
#include "platform/forms/OwnerDraw.h"

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw };
DECLARE_ENUM_NAMES(TListBoxStyle, "lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable", "lbVirtual",
                   "lbVirtualOwnerDraw")

using TLBGetDataEvent = std::function<void(TWinControl* Control, Integer Index, AnsiString& Data)>;
using TLBFindDataEvent = std::function<Integer(TWinControl* Control, const AnsiString& FindString)>;

class TListBox : public TWinControl {
  DECLARE_METACLASS(TListBox, TWinControl)
  DECLARE_MESSAGE_TABLE
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TListBox(TComponent* AOwner);
  ~TListBox() override;
  TStrings* Items() const { return FItems.get(); }
  // The items of the list; in the virtual styles the count the window was given.
  Integer Count() const { return IsVirtual() ? FCount : FItems->Count(); }
  // Virtual styles only (EInvalidOperation otherwise).
  void SetCount(Integer Value);
  bool IsVirtual() const { return FStyle == lbVirtual || FStyle == lbVirtualOwnerDraw; }
  // The item with the focus rectangle (in a multi-select list it need not be selected).
  Integer GetItemIndex() const;
  virtual void SetItemIndex(Integer Value);
  bool GetMultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool Value);
  bool GetExtendedSelect() const { return FExtendedSelect; }
  void SetExtendedSelect(bool Value);
  // Raise EListError for an index outside the list.
  bool Selected(Integer Index) const;
  void SetSelected(Integer Index, bool Value);
  // -1 unless MultiSelect.
  Integer SelCount() const;
  void ClearSelection();
  void SelectAll();
  // The text of an item: OnData's in the virtual styles.
  AnsiString ItemText(Integer Index);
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
  TLBGetDataEvent OnData;
  TLBFindDataEvent OnDataFind;

  // The index of the item whose text is Data (OnDataFind's answer; -1 without one).
  virtual Integer DoFindData(const AnsiString& Data);

 protected:
  // Paints one item: OnDrawItem when set, else the rectangle filled and the item's text.
  virtual void DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State);
  // The height of one item of lbOwnerDrawVariable: OnMeasureItem may change it.
  virtual void MeasureItem(Integer Index, Integer& Height);
  void CreateParams(TCreateParams& Params) override;
  // With DragMode dmAutomatic a press goes to the list first (WMLButtonDown decides on dragging).
  void WndProc(TMessage& Message) override;
  // The automatic drag of a press, started by Source: in a multi-select list a press on a selected
  // item drags the selection without the list hearing it (unless Shift alone asks for a range);
  // other presses go to the list and then drag, except Ctrl or Shift presses in a multi-select
  // list, which only change the selection.
  void PressForAutoDrag(TMessage& M, TControl* Source);
  void CreateWnd() override;
  void DestroyWnd() override;

 private:
  void CNCommand(TMessage& M);
  void WMLButtonDown(TMessage& M);
  void CNDrawItem(TMessage& M);
  void CNMeasureItem(TMessage& M);
  void ItemsChanged(TObject* Sender);
  void FillWindow();
  UINT SelectionStyle() const;
  std::unique_ptr<TItemStrings> FItems;
  std::unique_ptr<TControlCanvas> FCanvas;
  TListBoxStyle FStyle = lbStandard;
  TFormBorderStyle FBorderStyle = bsSingle;
  Integer FItemHeight = 16;
  Integer FItemIndex = -1;
  Integer FCount = 0;
  bool FMultiSelect = false;
  bool FExtendedSelect = true;
  std::vector<Integer> FSavedSelection;  // across a new window
};
