/*
 * Holds a combo box's settings and names the classes that work with them: view data, view info,
 * lookup data and popup window. The style, row count and item height change through setters that
 * call Write, and Assign uses the same setters inside one update. Revertable and the two item
 * events are plain copies there. The published table lists each property under its name with its
 * default or its stored test, and a default there has to agree with the value a new object starts
 * with.
 */
#include "controls/editors/combo/ComboBoxProperties.h"

#include "controls/editors/combo/ComboBoxLookupData.h"
#include "controls/editors/combo/ComboBoxViewData.h"
#include "controls/editors/popup/EditPopupWindow.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TuiCustomComboBoxProperties)
DEFINE_METACLASS(TuiComboBoxProperties)

TuiTextEditingKind EditingKindOfListStyle(TuiEditDropDownListStyle AStyle) {
  // Both fixed styles keep a kind of their own; lsEditList and any unlisted value become tekEdit,
  // the one kind for which the combo box's ShouldLocateText looks further before it searches.
  switch (AStyle) {
    case lsEditFixedList:
      return tekEditFixedList;
    case lsFixedList:
      return tekFixedList;
    default:
      return tekEdit;
  }
}

TuiCustomComboBoxProperties::TuiCustomComboBoxProperties(TPersistent* AOwner)
    : TuiCustomDropDownEditProperties(AOwner) {}

// Must name the class that CreateViewDataFor creates; a descendant that changes one has to change
// the other.
TClass TuiCustomComboBoxProperties::ViewDataClass() { return TuiCustomComboBoxViewData::StaticClass(); }

TuiCustomEditViewData* TuiCustomComboBoxProperties::CreateViewDataFor(TuiCustomEditStyle* AStyle, bool AIsInplace) {
  return new TuiCustomComboBoxViewData(this, AStyle, AIsInplace);
}

TClass TuiCustomComboBoxProperties::ViewInfoClass() { return TuiCustomComboBoxViewInfo::StaticClass(); }

// The combo box sizes its popup only through a TuiComboBoxLookupData. With an unrelated class here
// ComboData() gives null and the content size stays 0 by 0.
TClass TuiCustomComboBoxProperties::LookupDataClass() { return TuiComboBoxLookupData::StaticClass(); }

// Returns a factory, not a window: each call of it makes a new popup window for the given editor,
// owned by the pointer it returns.
TuiEditPopupWindowFactory TuiCustomComboBoxProperties::GetPopupWindowClass() {
  return [](TWinControl* AEdit) -> std::unique_ptr<TuiCustomEditPopupWindow> {
    return std::make_unique<TuiComboBoxPopupWindow>(AEdit);
  };
}

void TuiCustomComboBoxProperties::SetDropDownListStyle(TuiEditDropDownListStyle Value) {
  Write(FDropDownListStyle, Value);
}

void TuiCustomComboBoxProperties::SetDropDownRows(Integer Value) {
  // Zero and negative counts are ignored and the old value stays. The count is an upper bound for
  // the list's preferred height: 8 rows with 3 items give a list of 3 rows.
  if (Value > 0) Write(FDropDownRows, Value);
}

// Takes any number, unlike the row count. The list box uses a height above 0 as it is and falls
// back to its own row height for the rest, so 20 gives rows of 20 and 0 leaves the choice to the
// font.
void TuiCustomComboBoxProperties::SetItemHeight(Integer Value) { Write(FItemHeight, Value); }

void TuiCustomComboBoxProperties::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TuiCustomComboBoxProperties*>(Source);
  // A source of another class, or null, is left to the base, and the combo box's own settings stay
  // untouched.
  if (source == nullptr) return TuiCustomDropDownEditProperties::Assign(Source);
  // Opened before the base copies its part and closed when the function ends, so the inherited and
  // the own changes fall into one update.
  TuiEditPropertiesUpdate update(this);
  TuiCustomDropDownEditProperties::Assign(Source);
  SetDropDownListStyle(source->FDropDownListStyle);
  SetDropDownRows(source->FDropDownRows);
  SetItemHeight(source->FItemHeight);
  // Written to the field without Write, so it has to stay inside the update's scope like the
  // setters above.
  FRevertable = source->FRevertable;
  // Replaces the handlers even when the source has none, which clears those set here before.
  OnDrawItem = source->OnDrawItem;
  OnMeasureItem = source->OnMeasureItem;
}

// ---- TuiComboBoxProperties ----

BEGIN_PUBLISHED_TABLE(TuiComboBoxProperties)
  Prop("Alignment", &Self::GetAlignment, &TuiCustomEditProperties::SetAlignment).Stored(&Self::IsAlignmentStored),
  Prop("AssignedValues", &Self::AssignedValues, &Self::SetAssignedValues),
  Prop("AutoSelect", &Self::GetAutoSelect, &Self::SetAutoSelect).Default(true),
  Prop("BeepOnError", &Self::BeepOnError).Default(false),
  Prop("ButtonGlyph", &Self::GetButtonGlyph, &Self::SetButtonGlyph).Stored(&Self::IsButtonGlyphStored),
  Prop("CaseInsensitive", &Self::GetCaseInsensitive, &Self::SetCaseInsensitive).Default(true),
  Prop("CharCase", &Self::GetCharCase, &Self::SetCharCase).Default(ecNormal),
  Prop("ClearKey", &Self::ClearKey).Default(0),
  Prop("DropDownAutoWidth", &Self::GetDropDownAutoWidth, &Self::SetDropDownAutoWidth).Default(true),
  Prop("DropDownListStyle", &Self::GetDropDownListStyle, &Self::SetDropDownListStyle).Default(lsEditList),
  Prop("DropDownRows", &Self::GetDropDownRows, &Self::SetDropDownRows).Default(8),
  Prop("DropDownSizeable", &Self::GetDropDownSizeable, &Self::SetDropDownSizeable).Default(false),
  Prop("DropDownWidth", &Self::GetDropDownWidth, &Self::SetDropDownWidth).Default(0),
  Prop("HideSelection", &Self::GetHideSelection, &Self::SetHideSelection).Default(true),
  Prop("IgnoreMaskBlank", &Self::GetIgnoreMaskBlank, &Self::SetIgnoreMaskBlank).Default(false),
  Prop("ImeMode", &Self::GetImeMode, &Self::SetImeMode).Default(imDontCare),
  Prop("ImeName", &Self::GetImeName, &Self::SetImeName),
  Prop("ImmediateDropDown", &Self::GetImmediateDropDown, &Self::SetImmediateDropDown).Default(true),
  Prop("ImmediatePost", &Self::ImmediatePost).Default(false),
  Prop("ImmediateUpdateText", &Self::GetImmediateUpdateText, &Self::SetImmediateUpdateText).Default(false),
  Prop("IncrementalSearch", &Self::GetIncrementalSearch, &Self::SetIncrementalSearch).Default(true),
  Prop("ItemHeight", &Self::GetItemHeight, &Self::SetItemHeight).Default(0),
  Prop("Items", &Self::GetLookupItems, &Self::SetLookupItems),
  Prop("MaskKind", &Self::GetMaskKind, &Self::SetMaskKind).Default(emkStandard),
  Prop("EditMask", &Self::GetEditMask, &Self::SetEditMask),
  Prop("MaxLength", &Self::GetMaxLength, &Self::SetMaxLength).Stored(&Self::IsMaxLengthStored),
  Prop("OEMConvert", &Self::GetOEMConvert, &Self::SetOEMConvert).Default(false),
  Prop("PopupAlignment", &Self::GetPopupAlignment, &Self::SetPopupAlignment).Default(taLeftJustify),
  Prop("PostPopupValueOnTab", &Self::GetPostPopupValueOnTab, &Self::SetPostPopupValueOnTab).Default(false),
  Prop("ReadOnly", &Self::GetReadOnly, &Self::SetReadOnly).NoDefault().Stored(&Self::IsReadOnlyStored),
  Prop("Revertable", &Self::GetRevertable, &Self::SetRevertable).Default(false),
  Prop("Sorted", &Self::GetLookupItemsSorted, &Self::SetLookupItemsSorted).Default(false),
  Prop("UseLeftAlignmentOnEditing", &Self::GetUseLeftAlignmentOnEditing, &Self::SetUseLeftAlignmentOnEditing)
      .Stored(&Self::IsUseLeftAlignmentOnEditingStored),
  Prop("ValidateOnEnter", &Self::ValidateOnEnter).Default(true),
  Prop("OnChange", &Self::OnChange),
  Prop("OnCloseUp", &Self::OnCloseUp),
  Prop("OnDrawItem", &Self::OnDrawItem),
  Prop("OnEditValueChanged", &Self::OnEditValueChanged),
  Prop("OnInitPopup", &Self::OnInitPopup),
  Prop("OnMeasureItem", &Self::OnMeasureItem),
  Prop("OnNewLookupDisplayText", &Self::OnNewLookupDisplayText),
  Prop("OnPopup", &Self::OnPopup),
  Prop("OnValidate", &Self::OnValidate),
END_PUBLISHED_TABLE
