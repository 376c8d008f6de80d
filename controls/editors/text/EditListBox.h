#pragma once
// The owner-drawn list of lookup texts a drop-down editor shows: one row of "Wg" height per item,
// the item under the moving mouse selected, the wheel scrolling by lines, and the look of a
// focused list without taking the focus.
#include <functional>

#include "controls/editors/text/TextEditProperties.h"
#include "controls/framework/containers/InnerListBox.h"

class IuiTextEditLookupHost;
class TuiCustomEditListBox;

using TuiEditListBoxFactory = std::function<TuiCustomEditListBox*(TComponent* AOwner)>;

class TuiCustomEditListBox : public TuiCustomInnerListBox {
  DECLARE_METACLASS(TuiCustomEditListBox, TuiCustomInnerListBox)
  DECLARE_MESSAGE_TABLE
 public:
  explicit TuiCustomEditListBox(TComponent* AOwner);

  // New virtual operations, in their slot order.
  virtual bool CustomDrawItem(Integer AIndex, const TRect& ARect, TOwnerDrawState AState) { return false; }
  virtual void GetItemText(Integer AIndex, AnsiString& AText) { AText = Items()->Strings(AIndex); }
  virtual void ListPrepared() {}
  virtual Integer GetListHeight(Integer ACount) { return ACount * GetRowHeight(-1); }
  virtual Integer GetRowHeight(Integer AIndex);
  virtual Integer GetItemWidth(Integer AIndex);

  void SetItemIndex(Integer Value) override;
  bool DrawsFocusRect() override;
  // The items become as many (empty texts added or the last ones removed).
  void SetItemCount(Integer ACount);

  bool HotTrack = true;
  TNotifyEvent OnSelectionChanged;
  // The editor whose lookup texts the list shows (set when the list is prepared).
  IuiTextEditLookupHost* Editor = nullptr;

 protected:
  void DrawItem(Integer AIndex, const TRect& ARect, TOwnerDrawState AState) override;
  void MeasureItem(Integer AIndex, Integer& AHeight) override;
  void Click() override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;

 private:
  void SelectionChanged();
  void CMShowingChanged(TMessage& M);
};
