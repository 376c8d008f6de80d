#pragma once
// The combo box's lookup data: the text editor's lookup texts shown in the combo box's list, a
// preferred list size of DropDownRows rows at least as wide as the widest text, and a list that
// the user sizes in whole rows.
#include "controls/editors/combo/ComboBoxListBox.h"
#include "controls/editors/text/TextEditLookupData.h"

class TuiComboBoxLookupData : public TuiCustomTextEditLookupData {
  DECLARE_METACLASS(TuiComboBoxLookupData, TuiCustomTextEditLookupData)
 public:
  using TuiCustomTextEditLookupData::TuiCustomTextEditLookupData;

  TuiEditListBoxFactory ListClass() override;
  // Asked while the user sizes the popup: the height snaps to whole rows; always True.
  bool AdjustListSize(TSize& ASize, Integer AMaxHeight, Integer AMaxWidth) override;
  // DropDownRows rows (fewer when there are fewer items), as wide as the widest text, with room
  // for the scroll bars the limits (0: none) make necessary. (0, 0) without a list.
  void GetPreferredSize(Integer AMaxHeight, Integer AMaxWidth, TSize& ASize) override;
  void InitList(TWinControl* AParent) override;
  void RefreshListCount() override;

  TuiComboBoxListBox* ComboList() const { return dynamic_cast<TuiComboBoxListBox*>(List()); }

 private:
  // The width of the widest text in the list's font; -1 until measured for the prepared list.
  Integer FWidestText = -1;
};
