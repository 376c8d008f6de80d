/*
 * Holds a mask editor's settings, turns edit values into the texts to show and judges entered text
 * by the mask. Modes are built through ModeClassFor; display and validation use CachedMode, an
 * instance compiled without an editor, unless the validating editor offers a mode of its own.
 * Changed drops that instance, so a setting that affects compiling has to report through it.
 * HasMask steers much of the rest: without an effective mask, the overrides that ask it fall
 * through to the plain text editor's properties.
 */
#include "controls/editors/mask/MaskEditProperties.h"

#include "controls/editors/mask/MaskRegExprExMode.h"
#include "controls/editors/mask/MaskStandardMode.h"
#include "controls/framework/base/RegisteredClasses.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TuiCustomMaskEditProperties)
DEFINE_METACLASS(TuiMaskEditProperties)

BEGIN_PUBLISHED_TABLE(TuiMaskEditProperties)
  Prop("Alignment", &Self::GetAlignment, &TuiCustomEditProperties::SetAlignment).Stored(&Self::IsAlignmentStored),
  Prop("AlwaysShowBlanksAndLiterals", &Self::GetAlwaysShowBlanksAndLiterals, &Self::SetAlwaysShowBlanksAndLiterals)
      .Default(false),
  Prop("AssignedValues", &Self::AssignedValues, &Self::SetAssignedValues),
  Prop("AutoSelect", &Self::GetAutoSelect, &Self::SetAutoSelect).Default(true),
  Prop("BeepOnError", &Self::BeepOnError).Default(false),
  Prop("CaseInsensitive", &Self::GetCaseInsensitive, &Self::SetCaseInsensitive).Default(true),
  Prop("CharCase", &Self::GetCharCase, &Self::SetCharCase).Default(ecNormal),
  Prop("ClearKey", &Self::ClearKey).Default(0),
  Prop("EchoMode", &Self::GetEchoMode, &Self::SetEchoMode).Default(eemNormal),
  Prop("HideSelection", &Self::GetHideSelection, &Self::SetHideSelection).Default(true),
  Prop("IgnoreMaskBlank", &Self::GetIgnoreMaskBlank, &Self::SetIgnoreMaskBlank).Default(false),
  Prop("ImeMode", &Self::GetImeMode, &Self::SetImeMode).Default(imDontCare),
  Prop("ImeName", &Self::GetImeName, &Self::SetImeName),
  Prop("IncrementalSearch", &Self::GetIncrementalSearch, &Self::SetIncrementalSearch).Default(true),
  Prop("LookupItems", &Self::GetLookupItems, &Self::SetLookupItems),
  Prop("LookupItemsSorted", &Self::GetLookupItemsSorted, &Self::SetLookupItemsSorted).Default(false),
  Prop("MaskKind", &Self::GetMaskKind, &Self::SetMaskKind).Default(emkStandard),
  Prop("EditMask", &Self::GetEditMask, &Self::SetEditMask),
  Prop("MaxLength", &Self::GetMaxLength, &Self::SetMaxLength).Stored(&Self::IsMaxLengthStored),
  Prop("OEMConvert", &Self::GetOEMConvert, &Self::SetOEMConvert).Default(false),
  Prop("PasswordChar", &Self::GetPasswordChar, &Self::SetPasswordChar).Default('\0'),
  Prop("ReadOnly", &Self::GetReadOnly, &Self::SetReadOnly).NoDefault().Stored(&Self::IsReadOnlyStored),
  Prop("UseLeftAlignmentOnEditing", &Self::GetUseLeftAlignmentOnEditing, &Self::SetUseLeftAlignmentOnEditing)
      .Stored(&Self::IsUseLeftAlignmentOnEditingStored),
  Prop("ValidateOnEnter", &Self::ValidateOnEnter).Default(true),
  Prop("OnChange", &Self::OnChange),
  Prop("OnEditValueChanged", &Self::OnEditValueChanged),
  Prop("OnNewLookupDisplayText", &Self::OnNewLookupDisplayText),
  Prop("OnValidate", &Self::OnValidate),
END_PUBLISHED_TABLE

namespace {
// A constructor has no address to take, so one instance of this function per mode class gives
// ModeClassFor a plain pointer to return.
template <typename TMode>
std::unique_ptr<TuiMaskEditCustomMode> MakeMode(IuiMaskModeEditor* AEdit, IuiMaskModeProperties* AProperties) {
  return std::make_unique<TMode>(AEdit, AProperties);
}
}  // namespace

TuiCustomMaskEditProperties::TuiCustomMaskEditProperties(TPersistent* AOwner) : TuiCustomTextEditProperties(AOwner) {
  ValidateOnEnter = true;
}

TuiCustomMaskEditProperties::~TuiCustomMaskEditProperties() = default;

// Any kind but the two regular expression ones gets the standard mode. An override must not return
// null, because SetEditMask and CachedMode call the result unchecked.
TuiMaskModeFactory TuiCustomMaskEditProperties::ModeClassFor(TuiEditMaskKind AMaskKind) {
  switch (AMaskKind) {
    case emkRegExpr: return &MakeMode<TuiMaskEditRegExprMode>;
    case emkRegExprEx: return &MakeMode<TuiMaskEditRegExprExMode>;
    default: return &MakeMode<TuiMaskEditStandardMode>;
  }
}

// The effective mask, asked for anew each time: with a blank stored text and a provider offering
// "000", a standard mask yields "000", a regular expression kind the blank text itself. The result
// can therefore change without any setter being called.
AnsiString TuiCustomMaskEditProperties::GetEditMask() {
  if (FMaskKind == emkStandard && IsBlankEditMask(FEditMask)) {
    AnsiString mask;
    if (IuiEditDefaultValuesProvider* provider = GetValuesProvider()) provider->MaskForEditing(mask);
    return mask;
  }
  return FEditMask;
}

void TuiCustomMaskEditProperties::SetEditMask(const AnsiString& Value) {
  // The comparison is with the effective mask. If the provider supplies "000" and Value is "000",
  // the text is stored and no longer depends on the provider, but the mask in use stays the same,
  // so nothing is compiled or reported.
  if (Value == GetEditMask()) {
    FEditMask = Value;
    return;
  }
  // A throwaway mode does the trial compile; if it raises, the assignment and Changed below are
  // not reached.
  ModeClassFor(FMaskKind)(nullptr, this)->Compile(Value);
  FEditMask = Value;
  Changed();
}

void TuiCustomMaskEditProperties::SetMaskKind(TuiEditMaskKind Value) {
  if (FMaskKind == Value) return;
  FMaskKind = Value;
  Changed();
}

void TuiCustomMaskEditProperties::SetCaseInsensitive(bool Value) {
  // A converting CharCase wins: False under ecUpperCase still leaves True.
  FCaseInsensitive = FCharCase != ecNormal || Value;
  Changed();
}

void TuiCustomMaskEditProperties::WriteCharCase(TEditCharCase Value) {
  // Set before the inherited call, so that whatever it notifies already finds the flag. Going back
  // to ecNormal does not reset it.
  if (Value == ecUpperCase || Value == ecLowerCase) FCaseInsensitive = true;
  TuiCustomTextEditProperties::WriteCharCase(Value);
}

void TuiCustomMaskEditProperties::SetAlwaysShowBlanksAndLiterals(bool Value) {
  if (FAlwaysShowBlanksAndLiterals == Value) return;
  FAlwaysShowBlanksAndLiterals = Value;
  Changed();
}

void TuiCustomMaskEditProperties::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TuiCustomMaskEditProperties*>(Source);
  if (source == nullptr) return TuiCustomTextEditProperties::Assign(Source);
  BeginUpdate();
  try {
    TuiCustomTextEditProperties::Assign(Source);
    // The kind goes first because SetEditMask compiles the text as the current kind. The source
    // hands over its effective mask, so one it got from its provider becomes a stored text here.
    SetMaskKind(source->GetMaskKind());
    SetEditMask(source->GetEditMask());
    SetCaseInsensitive(source->GetCaseInsensitive());
    SetIgnoreMaskBlank(source->GetIgnoreMaskBlank());
    SetAlwaysShowBlanksAndLiterals(source->GetAlwaysShowBlanksAndLiterals());
  } catch (...) {
    // SetEditMask can raise on a bad expression; the update bracket has to be closed on that path
    // too. Settings copied before the error stay copied.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

bool TuiCustomMaskEditProperties::HasMask() { return !IsBlankEditMask(GetEditMask()); }

void TuiCustomMaskEditProperties::Changed() {
  // Dropped before the inherited call, so that a listener asking for a display value gets a newly
  // compiled mode.
  FCachedMode.reset();
  TuiCustomTextEditProperties::Changed();
}

// With a mask every edit value passes here; incomplete text is caught by ValidateDisplayValue.
bool TuiCustomMaskEditProperties::EditValueIsValid(const Variant& AEditValue, bool AEditFocused) {
  return HasMask() || TuiCustomTextEditProperties::EditValueIsValid(AEditValue, AEditFocused);
}

Integer TuiCustomMaskEditProperties::GetFormatCapabilities() {
  return HasMask() ? 0 : TuiCustomTextEditProperties::GetFormatCapabilities();
}

bool TuiCustomMaskEditProperties::UsesLookupData() {
  return !HasMask() && TuiCustomTextEditProperties::UsesLookupData();
}

void TuiCustomMaskEditProperties::MaxLengthChanged() {
  if (!HasMask()) return TuiCustomTextEditProperties::MaxLengthChanged();
  // With a mask the length limit is forced back to 0. The flag stops the recursion when that
  // change reports back here, and it stays set until EndUpdate has returned, which may deliver a
  // held-back notification.
  if (FMaxLengthForcing) return;
  FMaxLengthForcing = true;
  BeginUpdate();
  try {
    SetMaxLength(0);
  } catch (...) {
    EndUpdate();
    FMaxLengthForcing = false;
    throw;
  }
  EndUpdate();
  FMaxLengthForcing = false;
}

TuiMaskEditCustomMode* TuiCustomMaskEditProperties::CachedMode() {
  const AnsiString mask = GetEditMask();
  // The provider can supply another mask without Changed being called, so kind and mask are
  // compared at each use.
  if (FCachedMode && (FCachedMode->ModeKind() != FMaskKind || FCachedMode->EditMask != mask)) FCachedMode.reset();
  if (!FCachedMode) {
    FCachedMode = ModeClassFor(FMaskKind)(nullptr, this);
    FCachedMode->Compile(mask);
  }
  return FCachedMode.get();
}

void TuiCustomMaskEditProperties::DeriveDisplayValue(const Variant& AEditValue, Variant& ADisplayValue,
                                                     bool AEditFocused) {
  AnsiString providerFormat;
  if (IuiEditDefaultValuesProvider* provider = GetValuesProvider()) provider->FormatForDisplay(providerFormat);
  // While the editor is not focused, a display format from the provider takes precedence over the
  // mask.
  if (!HasMask() || (!AEditFocused && !providerFormat.empty())) {
    return TuiCustomTextEditProperties::DeriveDisplayValue(AEditValue, ADisplayValue, AEditFocused);
  }
  TuiMaskEditCustomMode* mode = CachedMode();
  const AnsiString text = VarToStr(AEditValue);
  // Only an unfocused standard mask without AlwaysShowBlanksAndLiterals goes to DisplayText.
  if (AEditFocused || mode->ModeKind() != emkStandard || FAlwaysShowBlanksAndLiterals) {
    ADisplayValue = mode->FormatText(text, false);
  } else {
    ADisplayValue = mode->DisplayText(text, false);
  }
}

void TuiCustomMaskEditProperties::GetEmptyDisplayValue(Variant& AValue) {
  if (!HasMask()) return TuiCustomTextEditProperties::GetEmptyDisplayValue(AValue);
  AValue = Variant(FEmptyText);
}

void TuiCustomMaskEditProperties::ValidateDisplayValue(Variant& ADisplayValue, AnsiString& AErrorText, bool& AError,
                                                       IuiEditValidationHost* AEdit) {
  // An error found earlier is kept along with its text. The inherited check below runs in either
  // case and receives the outcome.
  if (!AError && HasMask()) {
    auto* owner = dynamic_cast<IuiMaskModeOwner*>(AEdit);
    // A null AEdit, or one that offers no mode, leads to the cached mode.
    TuiMaskEditCustomMode* mode = owner != nullptr && owner->MaskMode() != nullptr ? owner->MaskMode() : CachedMode();
    AError = !mode->TextIsComplete(VarToStr(ADisplayValue));
    if (AError) AErrorText = uiResourceText(sMaskEditInvalidValue);
  }
  TuiCustomTextEditProperties::ValidateDisplayValue(ADisplayValue, AErrorText, AError, AEdit);
}
