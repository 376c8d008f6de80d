#pragma once
// TuiCustomComboBox: the drop-down editor whose popup is the list of its lookup texts. It sizes the
// list by DropDownRows and the widest text, lets the list take a press that opened it and was
// dragged onto an item, keeps the list from following a mouse that did not move, steps to the next
// item on a double click when Revertable, and draws a fixed list's text area by its item drawing.
// A mouse-up makes no click: the list or the button made the choice.
#include "controls/editors/combo/ComboBoxListHost.h"
#include "controls/editors/combo/ComboBoxLookupData.h"
#include "controls/editors/combo/ComboBoxProperties.h"
#include "controls/editors/dropdown/DropDownEdit.h"

class TuiCustomComboBoxInnerEdit : public TuiCustomDropDownInnerEdit {
  DECLARE_METACLASS(TuiCustomComboBoxInnerEdit, TuiCustomDropDownInnerEdit)
  DECLARE_MESSAGE_TABLE
 public:
  using TuiCustomDropDownInnerEdit::TuiCustomDropDownInnerEdit;

 private:
  void WMLButtonUp(TMessage& M);
};

class TuiCustomComboBox : public TuiCustomDropDownEdit, public IuiComboBoxListHost {
  DECLARE_METACLASS(TuiCustomComboBox, TuiCustomDropDownEdit)
  DECLARE_MESSAGE_TABLE
 public:
  explicit TuiCustomComboBox(TComponent* AOwner) : TuiCustomComboBox(AOwner, false) {}
  TuiCustomComboBox(TComponent* AOwner, bool AIsInplace) : TuiCustomComboBox(AOwner, AIsInplace, ComboBoxClasses()) {}

  // The classes of the combo box; descendants replace the ones they change.
  static TuiCustomEditClasses ComboBoxClasses();

  TuiCustomComboBoxProperties* ComboProperties() {
    return static_cast<TuiCustomComboBoxProperties*>(EffectiveProperties());
  }
  TuiComboBoxLookupData* ComboData() const { return dynamic_cast<TuiComboBoxLookupData*>(LookupData()); }

  // The list follows the text as it is typed.
  bool ShouldLocateText();
  void LocateText();

  // IuiComboBoxListHost (CloseUp and HasOpenPopup are the drop-down editor's)
  IuiTextEditLookupData* ComboLookupData() override { return LookupData(); }
  Integer ComboItemHeight() override { return ComboProperties()->GetItemHeight(); }
  // OnDrawItem and OnMeasureItem of the own Properties, then of the repository item's.
  bool IsOnDrawItemAssigned() override;
  bool IsOnMeasureItemAssigned() override;
  void DoDrawItem(TuiCanvas* ACanvas, Integer AIndex, TOwnerDrawState AState, const TRect& R) override;
  void DoMeasureItem(Integer AIndex, TuiCanvas* ACanvas, Integer& AHeight) override;
  bool GetIgnoreListMouseMove() override { return FIgnoreListMouseMove; }
  void SetIgnoreListMouseMove(bool Value) override { FIgnoreListMouseMove = Value; }
  bool HasOpenPopup() override { return TuiCustomDropDownEdit::HasOpenPopup(); }
  void CloseUp(TuiPopupCloseReason AReason) override { TuiCustomDropDownEdit::CloseUp(AReason); }
  TuiLookAndFeel* ListMasterLookAndFeel() override { return PopupLookAndFeel(); }

  // Overrides of the editors below.
  void StartInplaceEditing(TuiCustomEditData*& AEditData) override;
  bool CanDropDown() override;
  void InnerEditChanged() override;
  void DblClick() override;
  void AfterFocusChanged() override;
  void GetPopupContentSize(TSize& ASize) override;
  void SetupPopupWindowProperties() override;
  void PopupWindowShowed(TObject* Sender) override;
  void SetupPopupWindow() override;

 protected:
  TuiCustomComboBox(TComponent* AOwner, bool AIsInplace, const TuiCustomEditClasses& AClasses);
  void SetupEditParts() override;
  void MouseMove(TShiftState Shift, int X, int Y) override;

 private:
  void SetupComboBoxParts();
  void WMLButtonUp(TMessage& M);
  bool FIgnoreListMouseMove = false;
};

// The published combo box.
class TuiComboBox : public TuiCustomComboBox {
  DECLARE_METACLASS(TuiComboBox, TuiCustomComboBox)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TuiComboBox(TComponent* AOwner) : TuiCustomComboBox(AOwner, false, PublishedClasses()) {}
  TuiComboBox(TComponent* AOwner, bool AIsInplace) : TuiCustomComboBox(AOwner, AIsInplace, PublishedClasses()) {}
  static TuiCustomEditClasses PublishedClasses();

  TuiComboBoxProperties* GetProperties() const { return static_cast<TuiComboBoxProperties*>(Properties()); }
  void SetProperties(TuiComboBoxProperties* Value) { TuiCustomEdit::SetProperties(Value); }
  Integer GetPublishedItemIndex() { return ItemIndex(); }
  void SetPublishedItemIndex(Integer Value) { SetItemIndex(Value); }
};
