// The text editor's display and edit formats and its range check. Numbers take the formats only
// for Properties that hold numbers; plain text passes through unchanged.
#include "controls/editors/text/TextEditProperties.h"
#include "controls/editors/text/TextEditTexts.h"
#include "controls/editors/text/ThousandSeparators.h"
#include "platform/rtl/FMTBcd.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/FormatFloat.h"

namespace {
bool IsDateValue(const Variant& V) { return VarType(V) == varDate; }

// V through a float format; a text that is no number stays as it is.
Variant Formatted(const AnsiString& AFormat, const Variant& V) {
  // The conversion to a number throws for a text such as "abc"; catching it here lets callers
  // format a value without testing it first.
  try {
    return Variant(FormatFloat(AFormat, VarToDouble(V)));
  } catch (const EVariantError&) {
    return Variant(VarToStr(V));
  }
}

// V as text: the date-and-time text for a date.
AnsiString PlainText(const Variant& V) {
  if (IsDateValue(V)) return DateTimeToStr(V.FloatValue());
  return VarToStr(V);
}
}  // namespace

// Looks for the edit format from the most specific source to the least: the assigned EditFormat,
// the provider's text hook, the provider's edit format, then the display formats. The first three
// return at once, so FEditWithDisplayFormat has no say over them.
void TuiCustomTextEditProperties::ResolveEditFormat(bool& AIsCurrency, bool& AUsesProviderText, AnsiString& AFormat,
                                                    IuiTextEditValueHost* AEdit) {
  AIsCurrency = false;
  AUsesProviderText = false;
  AFormat.clear();
  if (AssignedValues()->EditFormat()) {
    AFormat = FEditFormat;
    return;
  }
  IuiEditDefaultValuesProvider* provider = GetValuesProvider();
  // An in-place editor skips the text hook and goes on to the formats. A null AEdit counts as not
  // in place.
  if ((AEdit == nullptr || !AEdit->IsInplace()) && provider != nullptr && provider->HasTextHook()) {
    AUsesProviderText = true;
    return;
  }
  if (provider != nullptr) {
    provider->FormatForEditing(AFormat);
    if (!AFormat.empty()) return;
  }
  if (AssignedValues()->DisplayFormat()) {
    AFormat = FDisplayFormat;
  } else {
    if (provider != nullptr) provider->FormatForDisplay(AFormat);
    if (AFormat.empty()) {
      GetDefaultDisplayFormat(AFormat);
      // Money is considered only when neither the provider nor the default gave a display format.
      if (AFormat.empty() && provider != nullptr)
        AIsCurrency = (GetFormatCapabilities() & 2) == 0 && provider->IsMoneyValue();
    }
  }
  // Runs after the money test, so a display format that is dropped here has still kept AIsCurrency
  // false.
  if (!FEditWithDisplayFormat) AFormat.clear();
}

void TuiCustomTextEditProperties::DeriveDisplayValue(const Variant& AEditValue, Variant& ADisplayValue,
                                                     bool AEditFocused) {
  // Without numbers no format applies: an array shows as an empty text, anything else as its plain
  // text.
  if (!HoldsNumber()) {
    ADisplayValue = VarIsArray(AEditValue) ? Variant(AnsiString()) : Variant(VarToStr(AEditValue));
    return;
  }
  if (VarIsNull(AEditValue) || VarIsEmpty(AEditValue)) {
    ADisplayValue = Variant(AnsiString());
    return;
  }
  // Strings get through, since a number may be held as text; FormatNumber keeps a string that does
  // not convert as it is.
  if (!VarIsNumeric(AEditValue) && !VarIsStr(AEditValue) && VarType(AEditValue) != varFMTBcd)
    throw EConvertError(uiEditorText(sEditNumberConvertError));
  FormatNumber(AEditValue, ADisplayValue, AEditFocused);
}

// Without focus only the display format counts. With focus the order is money, then the resolved
// edit format, then general notation with optional thousand separators.
void TuiCustomTextEditProperties::FormatNumber(const Variant& AEditValue, Variant& ADisplayValue, bool AEditFocused) {
  const AnsiString text = VarToStr(AEditValue);
  if (!AEditFocused) {
    const AnsiString format = GetDisplayFormat();
    ADisplayValue = format.empty() ? Variant(text) : Formatted(format, AEditValue);
    return;
  }
  bool isCurrency = false, usesProviderText = false;
  AnsiString format;
  ResolveEditFormat(isCurrency, usesProviderText, format, nullptr);
  // Fifteen digits apply when there is no provider to ask.
  const Integer precision = GetValuesProvider() ? GetValuesProvider()->DigitsForDisplay() : 15;
  TBcd bcd;
  if (isCurrency) {
    ADisplayValue = TryStrToBcd(text, bcd)
                        ? Variant(BcdToStrF(bcd, ffFixed, precision, FormatSettings().CurrencyDecimals))
                        : Variant(text);
    return;
  }
  if (!format.empty()) {
    ADisplayValue = Formatted(format, AEditValue);
    return;
  }
  // The separators go in last because the BCD text is built without them.
  AnsiString result = TryStrToBcd(text, bcd) ? BcdToStrF(bcd, ffGeneral, precision, 0) : text;
  if (UsesThousandSeparators(AEditFocused)) InsertThousandSeparators(result);
  ADisplayValue = Variant(result);
}

void TuiCustomTextEditProperties::MakeDisplayValue(const Variant& AEditValue, bool AEditFocused,
                                                   Variant& ADisplayValue) {
  // A value that fails the validity check is still shown, as plain text and without number
  // formatting.
  if (EditValueIsValid(AEditValue, AEditFocused)) DeriveDisplayValue(AEditValue, ADisplayValue, AEditFocused);
  else ADisplayValue = Variant(PlainText(AEditValue));
}

// If exactly one limit is assigned, only that one counts. If both or neither are, they count
// together and only while the maximum exceeds the minimum: 0 and 0 mean no limit, and so do 10 as
// minimum with 3 as maximum.
bool TuiCustomTextEditProperties::IsRangeLimitUsed(bool AIsMax) {
  const bool maxSet = AssignedValues()->MaxValue(), minSet = AssignedValues()->MinValue();
  if (maxSet != minSet) return AIsMax ? maxSet : minSet;
  return GetMaxValue() > GetMinValue();
}

// AError is only ever set to true here, so the caller must start it at false, and an error found
// earlier survives.
void TuiCustomTextEditProperties::CheckValueRange(const Variant& ADisplayValue, AnsiString& AErrorText,
                                                  IuiTextEditValueHost* AEdit, bool& AError) {
  Variant value = ADisplayValue;
  // The limits apply to the edit value, so a host first converts the displayed text back; without
  // a host the display value is compared directly.
  if (AEdit != nullptr) AEdit->DisplayToEditValue(ADisplayValue, value, AEdit->IsValueEditFocused());
  // What is neither a number nor a date has no place in a range and passes without an error.
  if (!VarIsNumeric(value) && !IsDateValue(value) && VarType(value) != varFMTBcd) return;
  const bool outOfRange = (IsRangeLimitUsed(false) && value < Variant(GetMinValue())) ||
                          (IsRangeLimitUsed(true) && value > Variant(GetMaxValue()));
  if (!outOfRange) return;
  AError = true;
  GetInvalidValueText(1, AErrorText);
}
