#pragma once
// The check box's settings: which edit values stand for checked, unchecked and grayed, how each
// state reads as text, and how the box looks (alignment, glyph strip, grayed look). The three
// values stay pairwise different and checked/unchecked never Null, except while the form loads.
#include <memory>

#include "controls/editors/properties/EditProperties.h"
#include "controls/framework/painters/PainterTypes.h"
#include "platform/forms/Bitmap.h"

enum TuiCheckBoxNullValueShowingStyle { nssUnchecked, nssInactive, nssGrayedChecked };
DECLARE_ENUM_NAMES(TuiCheckBoxNullValueShowingStyle, "nssUnchecked", "nssInactive", "nssGrayedChecked")

class TuiCustomCheckBoxProperties : public TuiCustomEditProperties {
  DECLARE_METACLASS(TuiCustomCheckBoxProperties, TuiCustomEditProperties)
 public:
  explicit TuiCustomCheckBoxProperties(TPersistent* AOwner);
  ~TuiCustomCheckBoxProperties() override;
  void Assign(TPersistent* Source) override;

  // Virtual operations, in their slot order.
  virtual TBitmap* GetGlyph();
  // No class answers otherwise; the box rules are written for False.
  virtual bool IsReservedQuery() { return false; }

  TuiCheckBoxState CheckStateOf(const Variant& AValue);
  // True when AValue is none of the three values exactly.
  bool IsForeignValue(const Variant& AValue);
  // All three or none: a triple that breaks the invariant changes nothing.
  void SetCheckValues(const Variant& AChecked, const Variant& AGrayed, const Variant& AUnchecked);

  TClass ViewDataClass() override;
  TClass ViewInfoClass() override;
  TuiCustomEditViewData* CreateViewDataFor(TuiCustomEditStyle* AStyle, bool AIsInplace) override;
  bool UsesInnerEditChange() override { return true; }
  bool SupportsValueCompare() override { return true; }
  TuiContainerStyleFactory StyleClass() override;
  TClass ContainerClass() override;
  bool CompareDisplayValues(const Variant& AValue1, const Variant& AValue2) override;
  void BuildDisplayText(const Variant& AEditValue, bool AFlag, bool AInPlace, WideString& AText) override;
  Integer GetFeatureFlags() override;
  Integer GetOperationFlags() override { return 0x5AD; }
  bool IsActivationKey(AnsiChar AKey) override { return AKey == ' '; }
  bool EditValueIsValid(const Variant& AEditValue, bool AEditFocused) override;
  bool CanRestoreValue() override { return true; }
  void DeriveDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditFocused) override;

  bool GetAllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
  AnsiString GetCaption() const { return FCaption; }
  void SetCaption(const AnsiString& Value);
  // Set by every Caption write; the editor takes the caption over once and clears it.
  bool CaptionAssigned() const { return FCaptionAssigned; }
  void ClearCaptionAssigned() { FCaptionAssigned = false; }
  WideString GetDisplayChecked() const { return FDisplayChecked; }
  void SetDisplayChecked(const WideString& Value) { FDisplayChecked = Value; }
  WideString GetDisplayGrayed() const { return FDisplayGrayed; }
  void SetDisplayGrayed(const WideString& Value) { FDisplayGrayed = Value; }
  WideString GetDisplayUnchecked() const { return FDisplayUnchecked; }
  void SetDisplayUnchecked(const WideString& Value) { FDisplayUnchecked = Value; }
  bool GetFullFocusRect() const { return FFullFocusRect; }
  void SetFullFocusRect(bool Value);
  // Null frees the glyph; anything else is copied into it.
  void SetGlyph(TBitmap* Value);
  TBitmap* AssignedGlyph() const { return FGlyph.get(); }
  Integer GetGlyphCount() const { return FGlyphCount; }
  void SetGlyphCount(Integer Value);
  bool GetMultiLine() const { return FMultiLine; }
  void SetMultiLine(bool Value);
  TuiCheckBoxNullValueShowingStyle GetNullStyle() const { return FNullStyle; }
  void SetNullStyle(TuiCheckBoxNullValueShowingStyle Value);
  bool GetUseAlignmentWhenInplace() const { return FUseAlignmentWhenInplace; }
  void SetUseAlignmentWhenInplace(bool Value);
  const Variant& GetValueChecked() const { return FValueChecked; }
  void SetValueChecked(const Variant& Value);
  const Variant& GetValueGrayed() const { return FValueGrayed; }
  void SetValueGrayed(const Variant& Value);
  const Variant& GetValueUnchecked() const { return FValueUnchecked; }
  void SetValueUnchecked(const Variant& Value);
  TAlignment GetHorzAlignment() { return GetAlignment()->GetHorz(); }
  void SetHorzAlignment(TAlignment Value) { GetAlignment()->SetHorz(Value); }

  // Storage rules of the form stream.
  bool IsHorzAlignmentStored() { return GetAlignment()->IsHorzStored(); }
  bool IsDisplayCheckedStored() const;
  bool IsDisplayGrayedStored() const;
  bool IsDisplayUncheckedStored() const;
  bool IsGlyphStored() const { return FGlyph != nullptr && !FGlyph->Empty(); }
  bool IsValueCheckedStored() const;
  bool IsValueGrayedStored() const;
  bool IsValueUncheckedStored() const;

 protected:
  // Caption is read from older forms but never written; the values go as tagged variants.
  void DefineProperties(TFiler* Filer) override;

 private:
  bool OwnerIsLoading();
  bool TakesValue(const Variant& Value, bool ANullAllowed);
  bool FAllowGrayed = false;
  AnsiString FCaption;
  WideString FDisplayChecked, FDisplayGrayed, FDisplayUnchecked;
  bool FFullFocusRect = false;
  std::unique_ptr<TBitmap> FGlyph;
  Integer FGlyphCount = 6;
  bool FCaptionAssigned = false;
  bool FMultiLine = false;
  TuiCheckBoxNullValueShowingStyle FNullStyle = nssGrayedChecked;
  bool FUseAlignmentWhenInplace = false;
  Variant FValueChecked, FValueGrayed, FValueUnchecked;
};

class TuiCheckBoxProperties : public TuiCustomCheckBoxProperties {
  DECLARE_METACLASS(TuiCheckBoxProperties, TuiCustomCheckBoxProperties)
  DECLARE_PUBLISHED_TABLE
 public:
  using TuiCustomCheckBoxProperties::TuiCustomCheckBoxProperties;
};

// The check box's display texts: "Да" and "Нет" (WideString, from the code page 1251 resources).
WideString uiCheckBoxCheckedText();
WideString uiCheckBoxUncheckedText();
