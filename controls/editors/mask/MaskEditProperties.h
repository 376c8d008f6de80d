#pragma once
// The mask editor's settings: the mask text and its kind, and how the mask judges and shows
// texts. The properties keep a mode of their own, without editor, to prepare display values.
#include <memory>

#include "controls/editors/mask/MaskEditMode.h"
#include "controls/editors/text/TextEditProperties.h"

using TuiMaskModeFactory = std::unique_ptr<TuiMaskEditCustomMode> (*)(IuiMaskModeEditor* AEdit,
                                                                      IuiMaskModeProperties* AProperties);

// An editor that validates with its own mode (the mask editor) offers it here.
class IuiMaskModeOwner {
 public:
  virtual ~IuiMaskModeOwner() = default;
  virtual TuiMaskEditCustomMode* MaskMode() = 0;
};

class TuiCustomMaskEditProperties : public TuiCustomTextEditProperties, public IuiMaskModeProperties {
  DECLARE_METACLASS(TuiCustomMaskEditProperties, TuiCustomTextEditProperties)
 public:
  explicit TuiCustomMaskEditProperties(TPersistent* AOwner);
  ~TuiCustomMaskEditProperties() override;
  void Assign(TPersistent* Source) override;

  // The mode of a kind of mask.
  virtual TuiMaskModeFactory ModeClassFor(TuiEditMaskKind AMaskKind);
  bool HasMask();

  TClass ContainerClass() override;
  void Changed() override;
  bool EditValueIsValid(const Variant& AEditValue, bool AEditFocused) override;
  Integer GetFormatCapabilities() override;
  bool UsesLookupData() override;
  void MaxLengthChanged() override;
  void WriteCharCase(TEditCharCase Value) override;
  void DeriveDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditFocused) override;
  // With a mask, the text its editor's mode shows for no value.
  void GetEmptyDisplayValue(Variant& AValue) override;
  void ValidateDisplayValue(Variant& ADisplayValue, AnsiString& AErrorText, bool& AError,
                            IuiEditValidationHost* AEdit) override;

  // For a standard mask without a text of its own, the values provider's mask.
  AnsiString GetEditMask();
  // A changed text is compiled first: a bad regular expression raises EuiMaskEditError and
  // nothing changes.
  void SetEditMask(const AnsiString& Value);
  TuiEditMaskKind GetMaskKind() const { return FMaskKind; }
  void SetMaskKind(TuiEditMaskKind Value);
  bool GetCaseInsensitive() const { return FCaseInsensitive; }
  // True whenever CharCase converts.
  void SetCaseInsensitive(bool Value);
  bool GetIgnoreMaskBlank() const { return FIgnoreMaskBlank; }
  void SetIgnoreMaskBlank(bool Value) { FIgnoreMaskBlank = Value; }
  // The editor's mode sets the empty text; a kind changed from a regular expression to a standard
  // mask drops the stored mask.
  void SetEmptyText(const AnsiString& Value) { FEmptyText = Value; }
  void ClearStoredEditMask() { FEditMask.clear(); }
  bool GetAlwaysShowBlanksAndLiterals() const { return FAlwaysShowBlanksAndLiterals; }
  void SetAlwaysShowBlanksAndLiterals(bool Value);

  // The settings the modes read.
  bool MaskCaseInsensitive() override { return FCaseInsensitive; }
  bool MaskIgnoreBlank() override { return FIgnoreMaskBlank; }
  bool MaskBeepOnError() override { return BeepOnError; }
  TEditCharCase MaskCharCase() override { return FCharCase; }
  void PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditFocused) override {
    DeriveDisplayValue(AEditValue, ADisplayValue, AEditFocused);
  }

 private:
  // The mode without editor, made again when missing, of another kind or for another mask; null
  // when there is no mask.
  TuiMaskEditCustomMode* CachedMode();

  std::unique_ptr<TuiMaskEditCustomMode> FCachedMode;
  bool FCaseInsensitive = true;
  AnsiString FEditMask;
  AnsiString FEmptyText;
  bool FIgnoreMaskBlank = false;
  TuiEditMaskKind FMaskKind = emkStandard;
  bool FAlwaysShowBlanksAndLiterals = false;
  bool FMaxLengthForcing = false;
};

// The published kind, as the form designer and the form text see it. MaskKind is read before
// EditMask, so that a stored mask is compiled as the kind it was written for.
class TuiMaskEditProperties : public TuiCustomMaskEditProperties {
  DECLARE_METACLASS(TuiMaskEditProperties, TuiCustomMaskEditProperties)
  DECLARE_PUBLISHED_TABLE
 public:
  using TuiCustomMaskEditProperties::TuiCustomMaskEditProperties;
};
