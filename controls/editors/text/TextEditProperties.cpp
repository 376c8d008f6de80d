/*
 * Turns an edit value into the text shown and keeps the settings that steer this, such as case,
 * echo, formats, length limit and lookup texts. A value first becomes a display value, then plain
 * text, and last passes through the password mask or the letter case. Setters store a value and
 * report it through Changed or MaxLengthChanged, skipping values that are already set. A companion
 * object holds three flags telling whether the display format, edit format and length limit were
 * set explicitly; the getters for the display format and the limit consult it before falling back
 * to the values provider.
 */
#include "controls/editors/text/TextEditProperties.h"

#include "controls/editors/text/EditCharCase.h"
#include "controls/editors/text/TextEditTexts.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/StrUtils.h"

DEFINE_METACLASS(TuiTextEditPropertiesValues)
DEFINE_METACLASS(TuiCustomTextEditProperties)
DEFINE_METACLASS(TuiTextEditProperties)

// ---- TuiTextEditPropertiesValues ----

BEGIN_PUBLISHED_TABLE(TuiTextEditPropertiesValues)
  Prop("DisplayFormat", &Self::DisplayFormat, &Self::SetDisplayFormat).Stored(&Self::IsDisplayFormatStored),
  Prop("EditFormat", &Self::EditFormat, &Self::SetEditFormat).Stored(&Self::IsEditFormatStored),
  Prop("MaxLength", &Self::MaxLength, &Self::SetMaxLength).Stored(false),
END_PUBLISHED_TABLE

TuiCustomTextEditProperties* TuiTextEditPropertiesValues::TextOwner() {
  // Null when there is no owner or the owner is another kind of object; Assign and the stored
  // checks rely on that.
  return dynamic_cast<TuiCustomTextEditProperties*>(GetOwner());
}

// Changes the flag alone. Clearing it leaves the format string in the owner, where
// GetDisplayFormat then passes over it in favour of the provider's or the default one.
void TuiTextEditPropertiesValues::SetDisplayFormat(bool Value) {
  if (FDisplayFormat == Value) return;
  FDisplayFormat = Value;
  if (GetOwner()) TextOwner()->Changed();
}

void TuiTextEditPropertiesValues::SetEditFormat(bool Value) {
  if (FEditFormat == Value) return;
  FEditFormat = Value;
  if (GetOwner()) TextOwner()->Changed();
}

// Reports through the virtual MaxLengthChanged, so a descendant can react to a new limit apart
// from other changes; the base version just calls Changed.
void TuiTextEditPropertiesValues::SetMaxLength(bool Value) {
  if (FMaxLength == Value) return;
  FMaxLength = Value;
  if (GetOwner()) TextOwner()->MaxLengthChanged();
}

void TuiTextEditPropertiesValues::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TuiTextEditPropertiesValues*>(Source);
  // Without a text owner there is nothing to open an update on, so the base class handles the
  // call, as it does for a foreign or null source.
  if (src == nullptr || TextOwner() == nullptr) return TuiCustomEditPropertiesValues::Assign(Source);
  TuiEditPropertiesUpdate update(TextOwner());
  TuiCustomEditPropertiesValues::Assign(Source);
  // Copies the flags only. The formats and the limit they refer to are fields of the owner and are
  // copied by its own Assign.
  SetDisplayFormat(src->FDisplayFormat);
  SetEditFormat(src->FEditFormat);
  SetMaxLength(src->FMaxLength);
}

// Drops the three flags to false within one update scope; the owner's stored formats and limit
// stay, but the display format and limit no longer take effect.
void TuiTextEditPropertiesValues::ValuesRestoreDefaults() {
  TuiEditPropertiesUpdate update(TextOwner());
  TuiCustomEditPropertiesValues::ValuesRestoreDefaults();
  SetDisplayFormat(false);
  SetEditFormat(false);
  SetMaxLength(false);
}

// True only for a flag that is set while the effective format is empty, and only if the owner's
// class publishes a DisplayFormat property. With an explicit "0.00" the result is false, with an
// explicit "" it can be true.
bool TuiTextEditPropertiesValues::IsDisplayFormatStored() {
  TuiCustomTextEditProperties* owner = TextOwner();
  return FDisplayFormat && owner != nullptr && owner->GetDisplayFormat().empty() &&
         GetPropInfo(owner->ClassType(), "DisplayFormat") != nullptr;
}

bool TuiTextEditPropertiesValues::IsEditFormatStored() {
  TuiCustomTextEditProperties* owner = TextOwner();
  return FEditFormat && owner != nullptr && owner->GetEditFormat().empty() &&
         GetPropInfo(owner->ClassType(), "EditFormat") != nullptr;
}

// ---- TuiCustomTextEditProperties ----

TuiCustomTextEditProperties::TuiCustomTextEditProperties(TPersistent* AOwner) : TuiCustomEditProperties(AOwner) {
  FLookupItems = std::make_unique<TItemStrings>();
  // Equal lookup texts are kept, also in a sorted list.
  FLookupItems->SetDuplicates(dupAccept);
  FLookupItems->OnChange = [this](TObject*) {
    // Counted before Changed runs, so whoever compares LookupItemsChanges during the announcement
    // already sees the new number.
    ++FLookupItemsChanges;
    Changed();
  };
  uiFormatController()->AddFormatListener(this);
}

TuiCustomTextEditProperties::~TuiCustomTextEditProperties() {
  // The controller holds a plain pointer to this object, so it must be removed before anything is
  // torn down. The list's handler goes next, as it captures this and would call Changed on a
  // half-destroyed object.
  uiFormatController()->RemoveFormatListener(this);
  FLookupItems->OnChange = nullptr;
  FLookupItems.reset();
}

// IsFormatChanging is true just while Changed runs, which lets listeners tell a change of the
// global formats from a change of a setting. The guard resets the flag even if a listener raises.
void TuiCustomTextEditProperties::FormatChanged() {
  FFormatChanging = true;
  struct TClear {
    bool& Flag;
    ~TClear() { Flag = false; }
  } clear{FFormatChanging};
  Changed();
}

// Compares in upper case, so "abc" finds "ABC". It walks the whole list when nothing matches, and
// an empty list gives false.
bool TuiCustomTextEditProperties::IsLookupItemText(const AnsiString& AText) {
  const AnsiString upper = AnsiUpperCase(AText);
  for (Integer i = 0; i < FLookupItems->Count(); ++i)
    if (AnsiUpperCase(FLookupItems->Strings(i)) == upper) return true;
  return false;
}

Integer TuiCustomTextEditProperties::GetDefaultMaxLength() {
  return GetValuesProvider() ? GetValuesProvider()->LengthLimit() : 0;
}

void TuiCustomTextEditProperties::WriteCharCase(TEditCharCase Value) { Write(FCharCase, Value); }

// The mask keeps the length: "abc" becomes "***" when no password character is set, since '\0'
// stands for '*'. Masking returns before the case step, so a password character 'x' stays 'x' even
// with upper case chosen.
void TuiCustomTextEditProperties::TransformDisplayText(AnsiString& AText) {
  if (FEchoMode == eemPassword) {
    AText.assign(AText.size(), FPasswordChar == '\0' ? '*' : FPasswordChar);
    return;
  }
  if (FCharCase != ecNormal) AText = InEditCharCase(AText, FCharCase);
}

// An empty text passes in every style; other texts must be among the lookup items when the style
// is a fixed list and lookup data is in use. A rejected value is left untouched, while an accepted
// one is rewritten as a string if a letter case is set.
bool TuiCustomTextEditProperties::CheckDisplayValue(Variant& AValue, bool) {
  AnsiString text = VarToStr(AValue);
  const TuiTextEditingKind kind = GetEditingStyle();
  const bool valid = text.empty() || (kind != tekEditFixedList && kind != tekFixedList) || !UsesLookupData() ||
                     IsLookupItemText(text);
  if (!valid) return false;
  if (FCharCase != ecNormal) AValue = Variant(InEditCharCase(text, FCharCase));
  return true;
}

void TuiCustomTextEditProperties::AlignmentChanged(TObject* Sender) {
  TuiEditPropertiesUpdate update(this);
  TuiCustomEditProperties::AlignmentChanged(Sender);
}

void TuiCustomTextEditProperties::SetAlignment(TuiEditAlignment* Value) {
  TuiEditPropertiesUpdate update(this);
  TuiCustomEditProperties::SetAlignment(Value);
}

void TuiCustomTextEditProperties::GetInvalidValueText(Integer AKind, AnsiString& AText) {
  if (AKind == 1) AText = uiEditorText(sEditValueOutOfBounds);
  else TuiCustomEditProperties::GetInvalidValueText(AKind, AText);
}

// Equality is judged on the text as shown, not on the raw values: with upper case chosen, "ab" and
// "AB" are equal.
bool TuiCustomTextEditProperties::CompareDisplayValues(const Variant& AValue1, const Variant& AValue2) {
  WideString t1, t2;
  BuildDisplayText(AValue1, false, false, t1);
  BuildDisplayText(AValue2, false, false, t2);
  return t1 == t2;
}

void TuiCustomTextEditProperties::BuildDisplayText(const Variant& AEditValue, bool, bool AInPlace,
                                                   WideString& AText) {
  // Must be declared before the guard below: locals are destroyed in reverse order, and the
  // guard's destructor still reads this text to fill AText on every way out.
  AnsiString text;
  struct TTransform {
    TuiCustomTextEditProperties* Self;
    AnsiString& Text;
    WideString& Out;
    // Also when the preparation raises: the caller's text stays transformed.
    ~TTransform() {
      Self->TransformDisplayText(Text);
      Out = WideString(Text.begin(), Text.end());
    }
  } transform{this, text, AText};
  // With an active display format the value's plain string is taken and MakeDisplayValue is not
  // called; the mask and case are still applied on return.
  if (HasActiveDisplayFormat()) {
    text = VarToStr(AEditValue);
    return;
  }
  Variant display;
  // The value is formatted as if focused only when it is not in place and UsesEditFocusForFormat
  // is false.
  MakeDisplayValue(AEditValue, !AInPlace && !UsesEditFocusForFormat(), display);
  text = VarToStr(display);
}

bool TuiCustomTextEditProperties::EditValueIsValid(const Variant& AEditValue, bool AEditFocused) {
  // Null and non-string values pass unchecked. Strings are checked on a copy, because
  // CheckDisplayValue may change the letter case of what it is given.
  if (VarIsNull(AEditValue) || !VarIsStr(AEditValue)) return true;
  Variant v = AEditValue;
  return CheckDisplayValue(v, AEditFocused);
}

void TuiCustomTextEditProperties::ValidateDisplayValue(Variant& ADisplayValue, AnsiString& AErrorText, bool& AError,
                                                       IuiEditValidationHost* AEdit) {
  // The range check comes first and only for numeric kinds with a limit in use; the base
  // validation then runs in either case, with the error flag and text as the check left them. The
  // cast yields null when the host is no text editor.
  if (HoldsNumber() && HasRangeLimits())
    CheckValueRange(ADisplayValue, AErrorText, dynamic_cast<IuiTextEditValueHost*>(AEdit), AError);
  TuiCustomEditProperties::ValidateDisplayValue(ADisplayValue, AErrorText, AError, AEdit);
}

// ---- settings ----

AnsiString TuiCustomTextEditProperties::GetDisplayFormat() {
  // Three sources in order: an explicit format, even an empty one; the provider's format if not
  // empty; the default of the class.
  if (AssignedValues()->DisplayFormat()) return FDisplayFormat;
  AnsiString format;
  if (GetValuesProvider()) {
    GetValuesProvider()->FormatForDisplay(format);
    if (!format.empty()) return format;
  }
  GetDefaultDisplayFormat(format);
  return format;
}

void TuiCustomTextEditProperties::SetDisplayFormat(const AnsiString& Value) {
  TuiTextEditPropertiesValues* v = AssignedValues();
  // The flag is part of the test, so assigning "" to a fresh object still marks the format as
  // explicit. It is set directly, not through the flag's own setter, so Changed runs once, after
  // both fields are in place.
  if (v->FDisplayFormat && FDisplayFormat == Value) return;
  FDisplayFormat = Value;
  v->FDisplayFormat = true;
  Changed();
}

void TuiCustomTextEditProperties::SetEditFormat(const AnsiString& Value) {
  TuiTextEditPropertiesValues* v = AssignedValues();
  if (v->FEditFormat && FEditFormat == Value) return;
  FEditFormat = Value;
  v->FEditFormat = true;
  Changed();
}

Integer TuiCustomTextEditProperties::GetMaxLength() {
  return AssignedValues()->MaxLength() ? FMaxLength : GetDefaultMaxLength();
}

void TuiCustomTextEditProperties::SetMaxLength(Integer Value) {
  // A negative limit is stored as 0, so -5 and 0 are the same setting.
  if (Value < 0) Value = 0;
  TuiTextEditPropertiesValues* v = AssignedValues();
  if (v->FMaxLength && FMaxLength == Value) return;
  v->FMaxLength = true;
  FMaxLength = Value;
  MaxLengthChanged();
}

void TuiCustomTextEditProperties::SetEchoMode(TuiEditEchoMode Value) { Write(FEchoMode, Value); }

void TuiCustomTextEditProperties::SetFixedListHighlight(bool Value) {
  if (FFixedListHighlight == Value) return;
  FFixedListHighlight = Value;
  // The highlight matters to the fixed list style alone; in other styles the new value is stored
  // without an announcement.
  if (GetEditingStyle() == tekFixedList) Changed();
}

void TuiCustomTextEditProperties::SetTextEntryDisabled(bool Value) { Write(FTextEntryDisabled, Value); }
void TuiCustomTextEditProperties::SetHideSelection(bool Value) { Write(FHideSelection, Value); }
void TuiCustomTextEditProperties::SetImeMode(TImeMode Value) { Write(FImeMode, Value); }
void TuiCustomTextEditProperties::SetImeName(const AnsiString& Value) { Write(FImeName, Value); }
void TuiCustomTextEditProperties::SetImmediateUpdateText(bool Value) { Write(FImmediateUpdateText, Value); }
void TuiCustomTextEditProperties::SetIncrementalSearch(bool Value) { Write(FIncrementalSearch, Value); }
void TuiCustomTextEditProperties::SetExactLookupMatch(bool Value) { Write(FExactLookupMatch, Value); }
void TuiCustomTextEditProperties::SetOEMConvert(bool Value) { Write(FOEMConvert, Value); }
void TuiCustomTextEditProperties::SetPasswordChar(AnsiChar Value) { Write(FPasswordChar, Value); }
void TuiCustomTextEditProperties::SetEditWithDisplayFormat(bool Value) { Write(FEditWithDisplayFormat, Value); }

Integer TuiCustomTextEditProperties::GetViewMode() {
  // Button layouts 1 and 2 read as view modes 2 and 3 and take precedence over the text entry
  // flag, which only decides between 0 and 1.
  const Byte layout = GetButtonLayoutMode();
  if (layout == 1 || layout == 2) return layout + 1;
  return FTextEntryDisabled ? 1 : 0;
}

void TuiCustomTextEditProperties::SetViewMode(Integer Value) {
  if (Value < 0 || Value > 3 || Value == GetViewMode()) return;
  // Indexed by view mode, the inverse of GetViewMode: mode 2 sets layout 1 and disables text
  // entry, and reads back as 1 + 1 = 2. The range test above keeps the index within the table.
  static constexpr Byte kLayout[] = {0, 0, 1, 2};
  TuiEditPropertiesUpdate update(this);
  SetButtonLayoutMode(kLayout[Value]);
  SetTextEntryDisabled(Value != 0);
}

void TuiCustomTextEditProperties::DefineProperties(TFiler* Filer) {
  TuiCustomEditProperties::DefineProperties(Filer);
  // Read only: an older stream's flag marks the display format as assigned.
  Filer->DefineProperty(
      "IsDisplayFormatAssigned",
      [this](TReader* Reader) {
        // The value has to be read to move the reader past it, but the entry's presence alone sets
        // the flag.
        Reader->ReadBoolean();
        AssignedValues()->FDisplayFormat = true;
      },
      nullptr, false);
}

void TuiCustomTextEditProperties::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TuiCustomTextEditProperties*>(Source);
  if (src == nullptr) return TuiCustomEditProperties::Assign(Source);
  TuiEditPropertiesUpdate update(this);
  TuiCustomEditProperties::Assign(Source);
  WriteCharCase(src->FCharCase);
  SetEchoMode(src->FEchoMode);
  SetFixedListHighlight(src->FFixedListHighlight);
  SetTextEntryDisabled(src->FTextEntryDisabled);
  SetHideSelection(src->FHideSelection);
  SetImmediateUpdateText(src->FImmediateUpdateText);
  SetIncrementalSearch(src->FIncrementalSearch);
  SetExactLookupMatch(src->FExactLookupMatch);
  // Sorting is off during the copy so that the texts arrive in the source's order; the source's
  // own sorted setting is applied afterwards.
  SetLookupItemsSorted(false);
  FLookupItems->Assign(src->FLookupItems.get());
  SetLookupItemsSorted(src->GetLookupItemsSorted());
  TuiTextEditPropertiesValues* v = AssignedValues();
  TuiTextEditPropertiesValues* sv = src->AssignedValues();
  // Each flag is cleared first, so a setting the source never made explicit falls back here too.
  // The setter then runs only for explicit ones and takes the source's raw field, not its
  // effective value, which might come from a provider.
  v->FDisplayFormat = false;
  if (sv->FDisplayFormat) SetDisplayFormat(src->FDisplayFormat);
  v->FEditFormat = false;
  if (sv->FEditFormat) SetEditFormat(src->FEditFormat);
  v->FMaxLength = false;
  if (sv->FMaxLength) SetMaxLength(src->FMaxLength);
  SetOEMConvert(src->FOEMConvert);
  SetImeMode(src->FImeMode);
  SetImeName(src->FImeName);
  SetPasswordChar(src->FPasswordChar);
  SetEditWithDisplayFormat(src->FEditWithDisplayFormat);
  OnNewLookupDisplayText = src->OnNewLookupDisplayText;
}

// ---- TuiTextEditProperties ----

BEGIN_PUBLISHED_TABLE(TuiTextEditProperties)
  Prop("Alignment", &Self::GetAlignment, &TuiCustomEditProperties::SetAlignment).Stored(&Self::IsAlignmentStored),
  Prop("AssignedValues", &Self::AssignedValues, &Self::SetAssignedValues),
  Prop("AutoSelect", &Self::GetAutoSelect, &Self::SetAutoSelect).Default(true),
  Prop("BeepOnError", &Self::BeepOnError).Default(false),
  Prop("CharCase", &Self::GetCharCase, &Self::SetCharCase).Default(ecNormal),
  Prop("ClearKey", &Self::ClearKey).Default(0),
  Prop("EchoMode", &Self::GetEchoMode, &Self::SetEchoMode).Default(eemNormal),
  Prop("HideSelection", &Self::GetHideSelection, &Self::SetHideSelection).Default(true),
  Prop("ImeMode", &Self::GetImeMode, &Self::SetImeMode).Default(imDontCare),
  Prop("ImeName", &Self::GetImeName, &Self::SetImeName),
  Prop("IncrementalSearch", &Self::GetIncrementalSearch, &Self::SetIncrementalSearch).Default(true),
  Prop("LookupItems", &Self::GetLookupItems, &Self::SetLookupItems),
  Prop("LookupItemsSorted", &Self::GetLookupItemsSorted, &Self::SetLookupItemsSorted).Default(false),
  Prop("MaxLength", &Self::GetMaxLength, &Self::SetMaxLength).Stored(&Self::IsMaxLengthStored),
  Prop("OEMConvert", &Self::GetOEMConvert, &Self::SetOEMConvert).Default(false),
  Prop("PasswordChar", &Self::GetPasswordChar, &Self::SetPasswordChar).Default('\0'),
  Prop("ReadOnly", &Self::GetReadOnly, &Self::SetReadOnly).NoDefault().Stored(&Self::IsReadOnlyStored),
  Prop("UseLeftAlignmentOnEditing", &Self::GetUseLeftAlignmentOnEditing, &Self::SetUseLeftAlignmentOnEditing)
      .Stored(&Self::IsUseLeftAlignmentOnEditingStored),
  Prop("ValidateOnEnter", &Self::ValidateOnEnter).Default(false),
  Prop("OnChange", &Self::OnChange),
  Prop("OnEditValueChanged", &Self::OnEditValueChanged),
  Prop("OnNewLookupDisplayText", &Self::OnNewLookupDisplayText),
  Prop("OnValidate", &Self::OnValidate),
END_PUBLISHED_TABLE
