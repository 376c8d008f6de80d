#pragma once
// The settings every editor shares, kept apart from the editor so that one Properties object can
// drive an editor, be shared through a repository item, or drive painting and validation with no
// control at all. Changes reach the owner through OnPropertiesChanged, held while updating.
#include <functional>
#include <memory>
#include <vector>

#include "controls/editors/buttons/EditButtons.h"
#include "controls/editors/properties/DefaultValuesProvider.h"
#include "controls/editors/properties/EditAlignment.h"
#include "controls/framework/containers/ContainerStyle.h"
#include "platform/forms/Controls.h"
#include "platform/rtl/Variant.h"

class TuiCustomEditProperties;
class TuiCustomEditStyle;
class TuiCustomEditViewData;

enum TuiPopupCloseReason { pcrOther, pcrTab, pcrToggle, pcrCancel, pcrAccept };

using TuiEditButtonClickEvent = std::function<void(TObject* Sender, Integer AButtonIndex)>;
using TuiEditClosePopupEvent = std::function<void(TObject* Sender, TuiPopupCloseReason AReason)>;
using TuiEditValidateEvent =
    std::function<void(TObject* Sender, Variant& DisplayValue, AnsiString& ErrorText, bool& Error)>;

// What the Properties need of the editor they validate for: the editor control implements it.
class IuiEditValidationHost {
 public:
  virtual ~IuiEditValidationHost() = default;
  // The editor as the events' Sender.
  virtual TObject* ValidationSender() = 0;
  virtual TuiCustomEditProperties* OwnProperties() = 0;
  // The repository item's Properties when the editor uses one, else null.
  virtual TuiCustomEditProperties* RepositoryItemProperties() = 0;
  virtual AnsiString InnerEditText() = 0;
};

// Which of MaxValue, MinValue and ReadOnly were assigned explicitly.
class TuiCustomEditPropertiesValues : public TPersistent {
  DECLARE_METACLASS(TuiCustomEditPropertiesValues, TPersistent)
  DECLARE_PUBLISHED_TABLE
 public:
  using TFactoryArg = TuiCustomEditProperties;
  explicit TuiCustomEditPropertiesValues(TuiCustomEditProperties* AOwner) : FOwner(AOwner) {}
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() override;
  virtual void ValuesRestoreDefaults();

  bool MaxValue() const { return FMaxValue; }
  void SetMaxValue(bool Value);
  bool MinValue() const { return FMinValue; }
  void SetMinValue(bool Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  // A limit assigned as 0 has no other way into the form stream; published by the subclasses that
  // publish the limits.
  bool IsMaxValueStored() const;
  bool IsMinValueStored() const;

 private:
  friend class TuiCustomEditProperties;
  bool IsLimitStored(bool AFlag, const char* AName, bool AMax) const;
  void SetFlag(bool& AFlag, bool Value);
  TuiCustomEditProperties* FOwner;
  bool FMaxValue = false, FMinValue = false, FReadOnly = false;
};

class TuiCustomEditProperties : public TuiInterfacedPersistent {
  DECLARE_METACLASS(TuiCustomEditProperties, TuiInterfacedPersistent)
 public:
  explicit TuiCustomEditProperties(TPersistent* AOwner);
  ~TuiCustomEditProperties() override;
  void Assign(TPersistent* Source) override;

  // Virtual operations, in their slot order.
  virtual void AlignmentChanged(TObject* Sender);
  virtual void SetAlignment(TuiEditAlignment* Value);
  virtual void ButtonsChanged(TObject* Sender) { Changed(); }
  virtual bool CanValidate() { return false; }
  virtual bool DefaultUseLeftAlignmentOnEditing() { return true; }
  virtual void ReleaseValuesProvider() { FProvider = nullptr; }
  virtual void ProviderFreeNotification(TComponent* AComponent) {}
  virtual TClass AssignedValuesClass() { return TuiCustomEditPropertiesValues::StaticClass(); }
  virtual TAlignment GetDefaultHorzAlignment();
  virtual Integer GetFormatCapabilities() { return 0; }
  virtual double GetMaxValue();
  virtual double GetMinValue();
  virtual void GetInvalidValueText(Integer AKind, AnsiString& AText);
  virtual bool UsesDisplayFormat(bool AFlag);
  // The classes of the editor's view data, editor control and view info.
  virtual TClass ViewDataClass();
  virtual bool UsesInnerEditChange() { return false; }
  virtual bool KeepsTabKey() { return false; }
  virtual bool UsesEditFocusForFormat() { return true; }
  virtual bool SupportsValueCompare() { return false; }
  virtual TClass ButtonsClass() { return TuiEditButtons::StaticClass(); }
  virtual TClass ContainerClass();
  virtual TuiContainerStyleFactory StyleClass();
  virtual TClass ViewInfoClass();
  virtual void Changed();
  virtual bool CompareDisplayValues(const Variant& AValue1, const Variant& AValue2);
  virtual TuiCustomEditProperties* CreateEmptyCopy();
  virtual void ReservedNotify() {}
  virtual void BuildDisplayText(const Variant& AEditValue, bool AFlag, bool AInPlace, WideString& AText) {
    AText.clear();
  }
  virtual Integer GetFeatureFlags() { return 0; }
  virtual Integer GetOperationFlags();
  virtual bool IsActivationKey(AnsiChar AKey) { return false; }
  virtual bool EditValueIsValid(const Variant& AEditValue, bool AEditFocused) { return true; }
  virtual bool CanRestoreValue() { return false; }
  virtual void DeriveDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditFocused) {
    ADisplayValue = AEditValue;
  }
  virtual void ResetToDefaults();
  virtual void ReservedUpdate() {}
  virtual void ValidateDisplayValue(Variant& ADisplayValue, AnsiString& AErrorText, bool& AError,
                                    IuiEditValidationHost* AEdit);
  virtual bool UsesTextForm(bool AEditFocused) { return false; }

  // A view data of this Properties' kind for AStyle (owned by the caller).
  virtual TuiCustomEditViewData* CreateViewDataFor(TuiCustomEditStyle* AStyle, bool AIsInplace);

  // Change notification.
  void BeginUpdate();
  void EndUpdate(bool AInvokeChanged = true);
  bool IsChanging() const { return FChangesLocked || FUpdateCount > 0; }
  void SetChangesLocked(bool Value) { FChangesLocked = Value; }
  bool ChangedPending() const { return FChangedPending; }
  // Above 0 while OnPropertiesChanged runs.
  Integer ChangedEventDepth() const { return FChangedEventDepth; }

  // Settings.
  TuiEditAlignment* GetAlignment();
  TuiCustomEditPropertiesValues* AssignedValues();
  void SetAssignedValues(TuiCustomEditPropertiesValues* Value) { AssignedValues()->Assign(Value); }
  TuiEditButtons* Buttons();
  bool GetAutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool Value);
  Byte GetButtonLayoutMode() const { return FButtonLayoutMode; }
  void SetButtonLayoutMode(Byte Value);
  bool GetReadOnly();
  void SetReadOnly(bool Value);
  void SetMaxValue(double Value);
  void SetMinValue(double Value);
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool GetUseLeftAlignmentOnEditing();
  void SetUseLeftAlignmentOnEditing(bool Value);
  bool IsAlignmentStored() { return FInnerAlignment->IsHorzAssigned() || FInnerAlignment->GetVert() != taTopJustify; }
  bool IsUseLeftAlignmentOnEditingStored() { return GetUseLeftAlignmentOnEditing() != DefaultUseLeftAlignmentOnEditing(); }
  bool IsReadOnlyStored() { return AssignedValues()->ReadOnly(); }
  bool IsMaxValueStored() { return AssignedValues()->MaxValue(); }
  bool IsMinValueStored() { return AssignedValues()->MinValue(); }

  // The default values provider.
  IuiEditDefaultValuesProvider* GetValuesProvider() const { return FProvider; }
  void SetValuesProvider(IuiEditDefaultValuesProvider* AProvider);
  bool CanModifyValue();
  bool HasActiveDisplayFormat();
  void FireValidateEvents(Variant& ADisplayValue, AnsiString& AErrorText, bool& AError, IuiEditValidationHost* AEdit);
  TuiFreeNotificator* FreeNotificator() const { return FFreeNotificator.get(); }
  TuiEditAlignment* InnerAlignment() const { return FInnerAlignment.get(); }

  bool AutoSelect() const { return FAutoSelect; }
  bool BeepOnError = false;
  TShortCut ClearKey = 0;
  TShortCut ClickKey = 16397;
  bool ImmediatePost = false;
  bool MouseWheel = true;
  bool ValidateOnEnter = false;
  TuiEditButtonClickEvent OnEditButtonClick;
  // A change the user makes (a key typed or Delete, an item taken from the list by a key, a click
  // or Enter, a check box toggled by Space or the mouse) may free the editor in OnChange: the
  // editor's code asks afterwards whether it is still there. A change made while the editor is
  // entered or by a program's own call comes back to its caller with the editor, and no handler
  // may free the editor's form or parent, or its repository item.
  TNotifyEvent OnChange;
  TuiEditClosePopupEvent OnPopupClosed;
  TNotifyEvent OnEditValueChanged;
  TuiEditValidateEvent OnValidate;
  TNotifyEvent OnPropertiesChanged;

 protected:
  double FMaxValue = 0, FMinValue = 0;
  bool FReadOnly = false;

 private:
  bool OwnerIsDestroying();
  bool FAutoSelect = true;
  std::unique_ptr<TuiEditButtons> FButtons;
  Byte FButtonLayoutMode = 0;
  bool FChangedPending = false;
  std::unique_ptr<TuiFreeNotificator> FFreeNotificator;
  std::unique_ptr<TuiEditAlignment> FInnerAlignment;
  Integer FChangedEventDepth = 0;
  bool FTransparent = false;
  Integer FUpdateCount = 0;
  // Unset until written: the class's default applies.
  bool FUseLeftAlignmentOnEditing = true, FUseLeftAlignmentOnEditingSet = false;
  std::unique_ptr<TuiEditAlignment> FAlignment;
  std::unique_ptr<TuiCustomEditPropertiesValues> FAssignedValues;
  bool FChangesLocked = false;
  IuiEditDefaultValuesProvider* FProvider = nullptr;
};

// BeginUpdate for a scope, and EndUpdate (with its Changed) however the scope ends.
class TuiEditPropertiesUpdate {
 public:
  explicit TuiEditPropertiesUpdate(TuiCustomEditProperties* AProperties) : FProperties(AProperties) {
    FProperties->BeginUpdate();
  }
  ~TuiEditPropertiesUpdate() { FProperties->EndUpdate(true); }
  TuiEditPropertiesUpdate(const TuiEditPropertiesUpdate&) = delete;
  TuiEditPropertiesUpdate& operator=(const TuiEditPropertiesUpdate&) = delete;

 private:
  TuiCustomEditProperties* FProperties;
};

// The Properties objects alive now, in creation order (the providers walk it to detach).
const std::vector<TuiCustomEditProperties*>& uiLiveEditProperties();
// The first component up the owner chain, or null.
TComponent* OwningComponentOf(TPersistent* APersistent);
// The registered Properties classes with their "Name|Description" texts, sorted; made on first use.
TuiRegisteredClasses* EditPropertiesRegistry();

// Start-up and shut-down of the Properties' shared lists.
void InitEditPropertiesLists();
void DoneEditPropertiesLists();
