#pragma once
// The text editor's settings: lookup texts, case, echo, length limit, display and edit formats,
// and the rules that turn an edit value into the text shown. Usable with no editor control: the
// view data and the in-place hosts paint through them alone.
#include <memory>
#include <optional>

#include "controls/editors/formats/FormatController.h"
#include "controls/editors/properties/EditProperties.h"
#include "platform/forms/Edit.h"
#include "platform/forms/ImeMode.h"
#include "platform/forms/ItemStrings.h"
#include "platform/rtl/StringList.h"

class TuiCustomTextEditProperties;

// What the properties let a user do with the text.
enum TuiTextEditingKind { tekEdit, tekEditFixedList, tekFixedList, tekNoEdit };
enum TuiEditEchoMode { eemNormal, eemPassword };
DECLARE_ENUM_NAMES(TuiEditEchoMode, "eemNormal", "eemPassword")

using TuiNewLookupDisplayTextEvent = std::function<void(TObject* Sender, const AnsiString& AText)>;

// What the formats and the range check ask of the text editor they work for (the editor control
// implements it; without one the display text is the edit value and nothing is in place).
class IuiTextEditValueHost {
 public:
  virtual ~IuiTextEditValueHost() = default;
  virtual void DisplayToEditValue(const Variant& ADisplayValue, Variant& AEditValue, bool AEditFocused) = 0;
  virtual bool IsValueEditFocused() = 0;
  virtual bool IsInplace() = 0;
};

// Which of DisplayFormat, EditFormat and MaxLength were assigned explicitly.
class TuiTextEditPropertiesValues : public TuiCustomEditPropertiesValues {
  DECLARE_METACLASS(TuiTextEditPropertiesValues, TuiCustomEditPropertiesValues)
  DECLARE_PUBLISHED_TABLE
 public:
  using TuiCustomEditPropertiesValues::TuiCustomEditPropertiesValues;
  void Assign(TPersistent* Source) override;
  void ValuesRestoreDefaults() override;

  bool DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(bool Value);
  bool EditFormat() const { return FEditFormat; }
  void SetEditFormat(bool Value);
  bool MaxLength() const { return FMaxLength; }
  void SetMaxLength(bool Value);
  // An explicitly empty format has no other way into the form stream.
  bool IsDisplayFormatStored();
  bool IsEditFormatStored();

 private:
  friend class TuiCustomTextEditProperties;
  TuiCustomTextEditProperties* TextOwner();
  bool FDisplayFormat = false, FEditFormat = false, FMaxLength = false;
};

class TuiCustomTextEditProperties : public TuiCustomEditProperties, public IuiFormatControllerListener {
  DECLARE_METACLASS(TuiCustomTextEditProperties, TuiCustomEditProperties)
 public:
  explicit TuiCustomTextEditProperties(TPersistent* AOwner);
  ~TuiCustomTextEditProperties() override;
  void Assign(TPersistent* Source) override;

  // New virtual operations, in their slot order.
  void FormatChanged() override;
  virtual void CheckValueRange(const Variant& ADisplayValue, AnsiString& AErrorText, IuiTextEditValueHost* AEdit,
                               bool& AError);
  virtual void GetEmptyDisplayValue(Variant& AValue) { AValue = Variant(AnsiString()); }
  virtual bool IsLookupItemText(const AnsiString& AText);
  virtual void GetDefaultDisplayFormat(AnsiString& AFormat) { AFormat.clear(); }
  virtual Integer GetDefaultMaxLength();
  virtual Integer GetLookupPageSize() { return 8; }
  virtual TuiTextEditingKind GetEditingStyle() { return FTextEntryDisabled ? tekNoEdit : tekEdit; }
  // The class of the editor's lookup data (made with the editor as its owner).
  virtual TClass LookupDataClass();
  virtual bool UsesThousandSeparators(bool AEditFocused) { return false; }
  virtual void ResolveEditFormat(bool& AIsCurrency, bool& AUsesProviderText, AnsiString& AFormat,
                                 IuiTextEditValueHost* AEdit);
  virtual bool HoldsNumber() { return false; }
  virtual bool IsDropDownCapable() { return false; }
  virtual bool ForcesSingleLine() { return false; }
  virtual bool ForwardsKeyToList(Word Key, TShiftState Shift) { return false; }
  virtual bool IsRangeLimitUsed(bool AIsMax);
  virtual bool HasRangeLimits() { return IsRangeLimitUsed(false) || IsRangeLimitUsed(true); }
  virtual void ReservedChanged() { Changed(); }
  virtual void MaxLengthChanged() { Changed(); }
  virtual void WriteCharCase(TEditCharCase Value);
  virtual bool UsesLookupData() { return LookupDataClass() != nullptr; }
  virtual void TransformDisplayText(AnsiString& AText);
  virtual bool CheckDisplayValue(Variant& AValue, bool AEditFocused);

  // Overrides of the editor properties.
  void AlignmentChanged(TObject* Sender) override;
  void SetAlignment(TuiEditAlignment* Value) override;
  bool CanValidate() override { return true; }
  TClass AssignedValuesClass() override { return TuiTextEditPropertiesValues::StaticClass(); }
  Integer GetFormatCapabilities() override { return 1; }
  void GetInvalidValueText(Integer AKind, AnsiString& AText) override;
  TClass ViewDataClass() override;
  bool UsesInnerEditChange() override { return true; }
  bool SupportsValueCompare() override { return true; }
  TClass ContainerClass() override;
  TClass ViewInfoClass() override;
  bool CompareDisplayValues(const Variant& AValue1, const Variant& AValue2) override;
  void BuildDisplayText(const Variant& AEditValue, bool AFlag, bool AInPlace, WideString& AText) override;
  Integer GetOperationFlags() override { return TuiCustomEditProperties::GetOperationFlags() | 0x15E; }
  bool EditValueIsValid(const Variant& AEditValue, bool AEditFocused) override;
  bool CanRestoreValue() override { return GetEditingStyle() != tekNoEdit; }
  void DeriveDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditFocused) override;
  void ValidateDisplayValue(Variant& ADisplayValue, AnsiString& AErrorText, bool& AError,
                            IuiEditValidationHost* AEdit) override;
  bool UsesTextForm(bool AEditFocused) override { return true; }
  TuiCustomEditViewData* CreateViewDataFor(TuiCustomEditStyle* AStyle, bool AIsInplace) override;

  // The display value of any edit value: the derived one when valid, else its plain text.
  void MakeDisplayValue(const Variant& AEditValue, bool AEditFocused, Variant& ADisplayValue);

  // Settings.
  TuiTextEditPropertiesValues* AssignedValues() {
    return static_cast<TuiTextEditPropertiesValues*>(TuiCustomEditProperties::AssignedValues());
  }
  void SetAssignedValues(TuiTextEditPropertiesValues* Value) { AssignedValues()->Assign(Value); }
  AnsiString GetDisplayFormat();
  void SetDisplayFormat(const AnsiString& Value);
  AnsiString GetEditFormat() const { return FEditFormat; }
  void SetEditFormat(const AnsiString& Value);
  TEditCharCase GetCharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase Value) { WriteCharCase(Value); }
  TuiEditEchoMode GetEchoMode() const { return FEchoMode; }
  void SetEchoMode(TuiEditEchoMode Value);
  bool GetFixedListHighlight() const { return FFixedListHighlight; }
  void SetFixedListHighlight(bool Value);
  bool IsFormatChanging() const { return FFormatChanging; }
  bool GetTextEntryDisabled() const { return FTextEntryDisabled; }
  void SetTextEntryDisabled(bool Value);
  bool GetHideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value);
  TImeMode GetImeMode() const { return FImeMode; }
  void SetImeMode(TImeMode Value);
  AnsiString GetImeName() const { return FImeName; }
  void SetImeName(const AnsiString& Value);
  bool GetImmediateUpdateText() const { return FImmediateUpdateText; }
  void SetImmediateUpdateText(bool Value);
  bool GetIncrementalSearch() const { return FIncrementalSearch; }
  void SetIncrementalSearch(bool Value);
  TStringList* GetLookupItems() const { return FLookupItems.get(); }
  void SetLookupItems(TStrings* Value) { FLookupItems->Assign(Value); }
  bool GetLookupItemsSorted() const { return FLookupItems->Sorted(); }
  void SetLookupItemsSorted(bool Value) { FLookupItems->SetSorted(Value); }
  // While a change of the lookup texts is announced: the index of the one text it inserted.
  std::optional<Integer> LookupItemInserted() const { return FLookupItems->InsertedItem(); }
  // How many changes of the lookup texts were announced so far.
  Integer LookupItemsChanges() const { return FLookupItemsChanges; }
  Integer GetMaxLength();
  void SetMaxLength(Integer Value);
  bool IsMaxLengthStored() { return AssignedValues()->MaxLength(); }
  bool GetExactLookupMatch() const { return FExactLookupMatch; }
  void SetExactLookupMatch(bool Value);
  bool GetOEMConvert() const { return FOEMConvert; }
  void SetOEMConvert(bool Value);
  AnsiChar GetPasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(AnsiChar Value);
  bool GetEditWithDisplayFormat() const { return FEditWithDisplayFormat; }
  void SetEditWithDisplayFormat(bool Value);
  // 0 text, 1 no text entry, 2 and 3 the two button layouts.
  Integer GetViewMode();
  void SetViewMode(Integer Value);
  TuiNewLookupDisplayTextEvent OnNewLookupDisplayText;

 protected:
  void DefineProperties(TFiler* Filer) override;
  TEditCharCase FCharCase = ecNormal;

 private:
  // A changed value stored and Changed called.
  template <typename T>
  void Write(T& AField, const T& Value) {
    if (AField == Value) return;
    AField = Value;
    Changed();
  }
  void FormatNumber(const Variant& AEditValue, Variant& ADisplayValue, bool AEditFocused);

  AnsiString FDisplayFormat;
  AnsiString FEditFormat;
  TuiEditEchoMode FEchoMode = eemNormal;
  bool FFixedListHighlight = true;
  bool FFormatChanging = false;
  bool FTextEntryDisabled = false;
  bool FHideSelection = true;
  TImeMode FImeMode = imDontCare;
  AnsiString FImeName;
  bool FImmediateUpdateText = false;
  bool FIncrementalSearch = true;
  std::unique_ptr<TItemStrings> FLookupItems;
  Integer FLookupItemsChanges = 0;
  Integer FMaxLength = 0;
  bool FExactLookupMatch = false;
  bool FOEMConvert = false;
  AnsiChar FPasswordChar = '\0';
  bool FEditWithDisplayFormat = false;
};

// The published kind, as the form designer and the form text see it.
class TuiTextEditProperties : public TuiCustomTextEditProperties {
  DECLARE_METACLASS(TuiTextEditProperties, TuiCustomTextEditProperties)
  DECLARE_PUBLISHED_TABLE
 public:
  using TuiCustomTextEditProperties::TuiCustomTextEditProperties;
};
