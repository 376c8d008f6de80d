#pragma once
// The check box editor: one value shown as a box with a caption. The state follows the edit value
// through the Properties' three values; a click on the box, the space key or the caption's
// accelerator moves it one step through its cycle.
#include <utility>

#include "controls/editors/checkbox/CheckBoxProperties.h"
#include "controls/editors/checkbox/CheckBoxStyle.h"
#include "controls/editors/checkbox/CheckBoxViewHost.h"
#include "controls/editors/checkbox/CheckBoxViewInfo.h"
#include "controls/editors/control/CustomEdit.h"

DECLARE_ENUM_NAMES(TuiCheckBoxState, "cbsUnchecked", "cbsChecked", "cbsGrayed")

class TuiCustomCheckBox : public TuiCustomEdit, public IuiCheckBoxViewHost {
  DECLARE_METACLASS(TuiCustomCheckBox, TuiCustomEdit)
  DECLARE_MESSAGE_TABLE
 public:
  explicit TuiCustomCheckBox(TComponent* AOwner) : TuiCustomCheckBox(AOwner, false) {}
  TuiCustomCheckBox(TComponent* AOwner, bool AIsInplace);

  // One step: unchecked, (grayed when allowed,) checked, unchecked again.
  virtual void CycleState();

  TuiCheckBoxState GetState();
  // While the form loads the state waits for Loaded.
  void SetState(TuiCheckBoxState Value);
  bool GetChecked() { return GetState() == TuiCheckBoxState::cbsChecked; }
  void SetChecked(bool Value) { SetState(Value ? TuiCheckBoxState::cbsChecked : TuiCheckBoxState::cbsUnchecked); }
  TuiCustomCheckBoxProperties* CheckProperties() {
    return static_cast<TuiCustomCheckBoxProperties*>(EffectiveProperties());
  }
  TuiCustomCheckBoxViewInfo* CheckViewInfo() const { return static_cast<TuiCustomCheckBoxViewInfo*>(ViewInfo()); }
  // State goes unwritten when a linked action's check mark gives it.
  bool IsStateStored();
  // An action's check mark taken as the box's, with no click and no change events.
  void ApplyActionChecked(bool Value);
  // The data source holds the value (the default provider never does).
  bool StoresValueInSource();

  // IuiCheckBoxViewHost
  bool SpaceHeld() override { return FSpaceHeld; }
  AnsiString CaptionText() override { return GetText(); }

  // Editor overrides.
  void DisplayToEditValue(const Variant& ADisplayValue, Variant& AEditValue, bool AEditFocused) override;
  void ClearValue() override { SetChecked(false); }
  bool CanClickWhileLoading() override { return StoresValueInSource(); }
  bool UsesParentColorByDefault() override { return true; }
  TuiContainerStyleValues IgnoredStyleValues() override;
  bool UsesWindowRegion() override;
  void VisibleRect(TRect& R) override;
  bool UsesParentBackground() override;
  void GetSizeRequest(TSize& ASize, Integer& AHeightLimit, Integer& ALineCount) override;
  void ApplyEditValue(const Variant& V) override;
  void ActivePropertiesChanged(TObject* Sender) override;
  void ProcessButtonStateChange(TuiCustomEditViewInfo* AOldViewInfo) override;
  void ProcessKeyDown(Word& Key, TShiftState Shift) override;
  void ProcessKeyUp(Word& Key, TShiftState Shift) override;
  void ProcessKeyPress(char& Key) override;

 protected:
  TuiCustomCheckBox(TComponent* AOwner, bool AIsInplace, TClass APropertiesClass);
  void Loaded() override;
  // A still loading box keeps the State its form gives it; with CheckDefaults a checked box stays.
  void ActionChange(TObject* Sender, bool CheckDefaults) override;
  TClass GetActionLinkClass() override;
  void DoExit() override;
  void TextChanged() override;
  void InvalidateBox();

 private:
  static TuiCustomEditClasses ClassesFor(TClass APropertiesClass);
  void SetupCheckBox();
  void WMLButtonUp(TMessage& M);
  void CMDialogChar(TMessage& M);
  void CMParentColorChanged(TMessage& M);

  bool FSpaceHeld = false;
  bool FInLoaded = false;
  // A State written while the form loaded: whether there is one, and which.
  std::pair<bool, TuiCheckBoxState> FPendingState{false, TuiCheckBoxState::cbsUnchecked};
};

class TuiCheckBox : public TuiCustomCheckBox {
  DECLARE_METACLASS(TuiCheckBox, TuiCustomCheckBox)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TuiCheckBox(TComponent* AOwner) : TuiCheckBox(AOwner, false) {}
  TuiCheckBox(TComponent* AOwner, bool AIsInplace)
      : TuiCustomCheckBox(AOwner, AIsInplace, TuiCheckBoxProperties::StaticClass()) {}

  TuiCheckBoxProperties* GetProperties() const { return static_cast<TuiCheckBoxProperties*>(Properties()); }
  void SetProperties(TuiCheckBoxProperties* Value) { Properties()->Assign(Value); }
  TuiCheckBoxStyle* GetStyle() const { return static_cast<TuiCheckBoxStyle*>(Style()); }
  void SetStyle(TuiCheckBoxStyle* Value) { Style()->Assign(Value); }
  TuiCheckBoxStyle* GetStyleDisabled() const { return static_cast<TuiCheckBoxStyle*>(StyleDisabled()); }
  void SetStyleDisabled(TuiCheckBoxStyle* Value) { StyleDisabled()->Assign(Value); }
  TuiCheckBoxStyle* GetStyleFocused() const { return static_cast<TuiCheckBoxStyle*>(StyleFocused()); }
  void SetStyleFocused(TuiCheckBoxStyle* Value) { StyleFocused()->Assign(Value); }
  TuiCheckBoxStyle* GetStyleHot() const { return static_cast<TuiCheckBoxStyle*>(StyleHot()); }
  void SetStyleHot(TuiCheckBoxStyle* Value) { StyleHot()->Assign(Value); }
};
