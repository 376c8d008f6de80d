/*
 * Keeps the reference to the control shown in the popup and supplies the popup defaults and the
 * window class. Every stored control is watched through the free notificator, and the watch ends
 * when the control is replaced or these Properties are destroyed. SetPopupControl is the one way
 * in for a new control, also from Assign and the published table, so closing an open popup and
 * moving the watch happen in one place. The published class adds immediate opening and the
 * property table.
 */
#include "controls/editors/popupedit/PopupEditProperties.h"

#include "controls/editors/popup/EditPopupWindow.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TuiCustomPopupEditProperties)
DEFINE_METACLASS(TuiPopupEditProperties)

TuiCustomPopupEditProperties::TuiCustomPopupEditProperties(TPersistent* AOwner)
    : TuiCustomDropDownEditProperties(AOwner) {
  // The published table repeats these six values as its defaults. Change both together: a value
  // equal to its declared default is normally left out when the object is stored, and loading then
  // relies on the constructor to set it.
  SetPopupAutoSize(true);
  SetPopupMinHeight(100);
  SetPopupMinWidth(100);
  SetPopupHeight(200);
  SetPopupSizeable(true);
  SetPopupWidth(250);
}

TuiCustomPopupEditProperties::~TuiCustomPopupEditProperties() {
  // Without this the notificator would go on watching for an object that no longer exists.
  if (FPopupControl) FreeNotificator()->UnwatchComponent(FPopupControl);
}

TuiEditPopupWindowFactory TuiCustomPopupEditProperties::GetPopupWindowClass() {
  // The lambda captures nothing, so the factory may outlive these Properties; the caller owns the
  // window it returns.
  return [](TWinControl* AEdit) -> std::unique_ptr<TuiCustomEditPopupWindow> {
    return std::make_unique<TuiPopupEditPopupWindow>(AEdit);
  };
}

void TuiCustomPopupEditProperties::ProviderFreeNotification(TComponent* AComponent) {
  TuiCustomDropDownEditProperties::ProviderFreeNotification(AComponent);
  // The pointer is cleared directly, not through SetPopupControl, which would call Parent() and
  // UnwatchComponent on a control that is being destroyed.
  if (AComponent != nullptr && AComponent == FPopupControl) FPopupControl = nullptr;
}

void TuiCustomPopupEditProperties::SetPopupControl(TControl* Value) {
  if (Value == FPopupControl) return;
  // The control's parent tells whether it is in a popup now, whichever editor opened it. If panel
  // A is showing and B is set, the popup closes while FPopupControl is still A, so
  // RestoreControlState puts A back; only then does B take its place and its watch.
  if (FPopupControl) {
    if (auto* popup = dynamic_cast<TuiCustomEditPopupWindow*>(FPopupControl->Parent()); popup && PopupIsShown(popup))
      popup->Edit()->CloseUp(pcrOther);
    FreeNotificator()->UnwatchComponent(FPopupControl);
  }
  FPopupControl = Value;
  if (FPopupControl) FreeNotificator()->WatchComponent(FPopupControl);
}

void TuiCustomPopupEditProperties::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TuiCustomPopupEditProperties*>(Source);
  if (source == nullptr) return TuiCustomDropDownEditProperties::Assign(Source);
  // Lives to the end of the method, so it spans both the inherited settings and the popup control.
  TuiEditPropertiesUpdate update(this);
  TuiCustomDropDownEditProperties::Assign(Source);
  // Copies the reference, not the control: both Properties then name the same control, and each
  // watches it for itself.
  SetPopupControl(source->GetPopupControl());
}

// ---- TuiPopupEditProperties ----

TuiPopupEditProperties::TuiPopupEditProperties(TPersistent* AOwner) : TuiCustomPopupEditProperties(AOwner) {
  // Set only in the published class; the custom class keeps what it inherits. Both must agree with
  // Default(true) in the table below.
  SetImmediateDropDown(true);
  SetImmediatePopup(true);
}

// Entries with Stored ask the object whether the value needs storing, which suits settings such as
// Alignment, ReadOnly and MaxLength that count only once assigned. Entries with Default compare
// against a constant instead, which must match what the constructors set.
BEGIN_PUBLISHED_TABLE(TuiPopupEditProperties)
  Prop("Alignment", &Self::GetAlignment, &TuiCustomEditProperties::SetAlignment).Stored(&Self::IsAlignmentStored),
  Prop("AssignedValues", &Self::AssignedValues, &Self::SetAssignedValues),
  Prop("AutoSelect", &Self::GetAutoSelect, &Self::SetAutoSelect).Default(true),
  Prop("BeepOnError", &Self::BeepOnError).Default(false),
  Prop("ButtonGlyph", &Self::GetButtonGlyph, &Self::SetButtonGlyph).Stored(&Self::IsButtonGlyphStored),
  Prop("CaseInsensitive", &Self::GetCaseInsensitive, &Self::SetCaseInsensitive).Default(true),
  Prop("CharCase", &Self::GetCharCase, &Self::SetCharCase).Default(ecNormal),
  Prop("ClearKey", &Self::ClearKey).Default(0),
  Prop("EchoMode", &Self::GetEchoMode, &Self::SetEchoMode).Default(eemNormal),
  Prop("HideSelection", &Self::GetHideSelection, &Self::SetHideSelection).Default(true),
  Prop("IgnoreMaskBlank", &Self::GetIgnoreMaskBlank, &Self::SetIgnoreMaskBlank).Default(false),
  Prop("ImeMode", &Self::GetImeMode, &Self::SetImeMode).Default(imDontCare),
  Prop("ImeName", &Self::GetImeName, &Self::SetImeName),
  Prop("ImmediateDropDown", &Self::GetImmediateDropDown, &Self::SetImmediateDropDown).Default(true),
  Prop("ImmediatePopup", &Self::GetImmediatePopup, &Self::SetImmediatePopup).Default(true),
  Prop("IncrementalSearch", &Self::GetIncrementalSearch, &Self::SetIncrementalSearch).Default(true),
  Prop("LookupItems", &Self::GetLookupItems, &Self::SetLookupItems),
  Prop("LookupItemsSorted", &Self::GetLookupItemsSorted, &Self::SetLookupItemsSorted).Default(false),
  Prop("MaxLength", &Self::GetMaxLength, &Self::SetMaxLength).Stored(&Self::IsMaxLengthStored),
  Prop("MaskKind", &Self::GetMaskKind, &Self::SetMaskKind).Default(emkStandard),
  Prop("EditMask", &Self::GetEditMask, &Self::SetEditMask),
  Prop("OEMConvert", &Self::GetOEMConvert, &Self::SetOEMConvert).Default(false),
  Prop("PasswordChar", &Self::GetPasswordChar, &Self::SetPasswordChar).Default('\0'),
  Prop("PopupAlignment", &Self::GetPopupAlignment, &Self::SetPopupAlignment).Default(taLeftJustify),
  Prop("PopupAutoSize", &Self::GetPopupAutoSize, &Self::SetPopupAutoSize).Default(true),
  Prop("PopupClientEdge", &Self::GetPopupClientEdge, &Self::SetPopupClientEdge).Default(false),
  Prop("PopupControl", &Self::GetPopupControl, &Self::SetPopupControl),
  Prop("PopupHeight", &Self::GetPopupHeight, &Self::SetPopupHeight).Default(200),
  Prop("PopupMinHeight", &Self::GetPopupMinHeight, &Self::SetPopupMinHeight).Default(100),
  Prop("PopupMinWidth", &Self::GetPopupMinWidth, &Self::SetPopupMinWidth).Default(100),
  Prop("PopupSizeable", &Self::GetPopupSizeable, &Self::SetPopupSizeable).Default(true),
  Prop("PopupSysPanelStyle", &Self::GetPopupSysPanelStyle, &Self::SetPopupSysPanelStyle).Default(false),
  Prop("PopupWidth", &Self::GetPopupWidth, &Self::SetPopupWidth).Default(250),
  Prop("ReadOnly", &Self::GetReadOnly, &Self::SetReadOnly).NoDefault().Stored(&Self::IsReadOnlyStored),
  Prop("UseLeftAlignmentOnEditing", &Self::GetUseLeftAlignmentOnEditing, &Self::SetUseLeftAlignmentOnEditing)
      .Stored(&Self::IsUseLeftAlignmentOnEditingStored),
  Prop("ValidateOnEnter", &Self::ValidateOnEnter).Default(true),
  Prop("OnChange", &Self::OnChange),
  Prop("OnCloseQuery", &Self::OnCloseQuery),
  Prop("OnCloseUp", &Self::OnCloseUp),
  Prop("OnEditValueChanged", &Self::OnEditValueChanged),
  Prop("OnInitPopup", &Self::OnInitPopup),
  Prop("OnPopup", &Self::OnPopup),
  Prop("OnValidate", &Self::OnValidate),
END_PUBLISHED_TABLE
