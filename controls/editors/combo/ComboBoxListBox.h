#pragma once
// The combo box's list: owner-drawn rows of the editor's lookup texts, each row as high as the
// properties' ItemHeight or the list font, measured and drawn through the editor's events when they
// are set. A click on an item takes it and closes the list.
#include "controls/editors/combo/ComboBoxListHost.h"
#include "controls/editors/text/EditListBox.h"

class TuiCustomComboBoxListBox : public TuiCustomEditListBox {
  DECLARE_METACLASS(TuiCustomComboBoxListBox, TuiCustomEditListBox)
 public:
  explicit TuiCustomComboBoxListBox(TComponent* AOwner);

  Integer GetListHeight(Integer ARowCount) override;
  bool CustomDrawItem(Integer AIndex, const TRect& ARect, TOwnerDrawState AState) override;
  void GetItemText(Integer AIndex, AnsiString& AText) override;
  void ListPrepared() override { RecalcItemMetrics(); }
  // Brings the rows in line with the item height and the editor's events.
  virtual void RecalcItemMetrics();

  // The combo box whose texts the list shows; null before the list is prepared.
  IuiComboBoxListHost* ComboHost() const { return dynamic_cast<IuiComboBoxListHost*>(Editor); }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void MeasureItem(Integer AIndex, Integer& AHeight) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
};

class TuiComboBoxListBox : public TuiCustomComboBoxListBox {
  DECLARE_METACLASS(TuiComboBoxListBox, TuiCustomComboBoxListBox)
 public:
  using TuiCustomComboBoxListBox::TuiCustomComboBoxListBox;

  Integer GetRowHeight(Integer AIndex) override;
  void RecalcItemMetrics() override;
  void SetItemIndex(Integer Value) override;

 protected:
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Resize() override;
};
