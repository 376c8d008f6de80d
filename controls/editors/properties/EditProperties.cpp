/*
 * Holds the settings editors share and decides whether an assigned value or a default applies.
 * Setters store a value and call Changed, which marks the change as pending during an update or
 * else raises OnPropertiesChanged. AssignedValues records which of the limits and ReadOnly were
 * set; for the rest the getters ask the provider, then fall back to a constant. Each object joins
 * a shared live list when made and leaves it when destroyed, so that a provider going away can
 * find it.
 */
#include "controls/editors/properties/EditProperties.h"

#include <algorithm>

#include "controls/editors/base/EditorTexts.h"
#include "controls/editors/styles/EditStyle.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TuiCustomEditPropertiesValues)
DEFINE_METACLASS(TuiCustomEditProperties)

namespace {
std::unique_ptr<std::vector<TuiCustomEditProperties*>> gLiveProperties;
std::unique_ptr<TuiRegisteredClasses> gRegistry;

std::vector<TuiCustomEditProperties*>& LiveList() {
  // Objects made before the editor unit starts (or after it ends) must still be found by a provider
  // that goes away.
  if (!gLiveProperties) gLiveProperties = std::make_unique<std::vector<TuiCustomEditProperties*>>();
  return *gLiveProperties;
}

}  // namespace

const std::vector<TuiCustomEditProperties*>& uiLiveEditProperties() { return LiveList(); }

TComponent* OwningComponentOf(TPersistent* APersistent) {
  while (APersistent != nullptr) {
    if (auto* c = dynamic_cast<TComponent*>(APersistent)) return c;
    APersistent = OwnerOfPersistent(APersistent);
  }
  return nullptr;
}

TuiRegisteredClasses* EditPropertiesRegistry() {
  if (!gRegistry) {
    gRegistry = std::make_unique<TuiRegisteredClasses>(false);
    gRegistry->SetSorted(true);
  }
  return gRegistry.get();
}

void InitEditPropertiesLists() { LiveList(); }

// The live list is dropped only when empty, because objects that outlive this call still take
// themselves off it in their destructor. The registry goes regardless and is made afresh if asked
// for again.
void DoneEditPropertiesLists() {
  gRegistry.reset();
  if (gLiveProperties && gLiveProperties->empty()) gLiveProperties.reset();
}

// ---- TuiCustomEditPropertiesValues ----

BEGIN_PUBLISHED_TABLE(TuiCustomEditPropertiesValues)
  // Never written: an explicit ReadOnly reaches the stream through the Properties' ReadOnly.
  Prop("ReadOnly", &Self::ReadOnly, &Self::SetReadOnly).Stored(false),
END_PUBLISHED_TABLE

TPersistent* TuiCustomEditPropertiesValues::GetOwner() { return FOwner; }

void TuiCustomEditPropertiesValues::SetFlag(bool& AFlag, bool Value) {
  if (AFlag == Value) return;
  AFlag = Value;
  if (FOwner) FOwner->Changed();
}

void TuiCustomEditPropertiesValues::SetMaxValue(bool Value) { SetFlag(FMaxValue, Value); }
void TuiCustomEditPropertiesValues::SetMinValue(bool Value) { SetFlag(FMinValue, Value); }
void TuiCustomEditPropertiesValues::SetReadOnly(bool Value) { SetFlag(FReadOnly, Value); }

void TuiCustomEditPropertiesValues::ValuesRestoreDefaults() {
  TuiEditPropertiesUpdate update(FOwner);
  SetMaxValue(false);
  SetMinValue(false);
  SetReadOnly(false);
}

void TuiCustomEditPropertiesValues::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TuiCustomEditPropertiesValues*>(Source);
  if (src == nullptr) return TPersistent::Assign(Source);
  TuiEditPropertiesUpdate update(FOwner);
  SetMaxValue(src->FMaxValue);
  SetMinValue(src->FMinValue);
  SetReadOnly(src->FReadOnly);
}

// True only for a limit that was assigned, equals 0 and is published by the owner's class under
// AName. An assigned maximum of 5 gives false; an assigned 0 gives true if MaxValue is published.
bool TuiCustomEditPropertiesValues::IsLimitStored(bool AFlag, const char* AName, bool AMax) const {
  if (!AFlag || FOwner == nullptr) return false;
  if ((AMax ? FOwner->GetMaxValue() : FOwner->GetMinValue()) != 0) return false;
  return GetPropInfo(FOwner->ClassType(), AName) != nullptr;
}

bool TuiCustomEditPropertiesValues::IsMaxValueStored() const { return IsLimitStored(FMaxValue, "MaxValue", true); }
bool TuiCustomEditPropertiesValues::IsMinValueStored() const { return IsLimitStored(FMinValue, "MinValue", false); }

// ---- TuiCustomEditProperties ----

TuiCustomEditProperties::TuiCustomEditProperties(TPersistent* AOwner) : TuiInterfacedPersistent(AOwner) {
  LiveList().push_back(this);
  FFreeNotificator = std::make_unique<TuiFreeNotificator>(nullptr);
  FFreeNotificator->OnComponentFreed = [this](TObject*, TComponent* AComponent) { ProviderFreeNotification(AComponent); };
  FAlignment = std::make_unique<TuiEditAlignment>(this);
  FAlignment->OnChanged = [this](TObject* Sender) { AlignmentChanged(Sender); };
  // Holds the alignment really set, while FAlignment is the view handed to callers. It gets no
  // OnChanged, so copying into it raises no event by itself and the code that copies follows with
  // Changed.
  FInnerAlignment = std::make_unique<TuiEditAlignment>(this);
}

TuiCustomEditProperties::~TuiCustomEditProperties() {
  ReleaseValuesProvider();
  FButtons.reset();
  FInnerAlignment.reset();
  FAssignedValues.reset();
  FAlignment.reset();
  FFreeNotificator.reset();
  auto& live = LiveList();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

TuiCustomEditPropertiesValues* TuiCustomEditProperties::AssignedValues() {
  // Made on first use so that a descendant's record class is the one made.
  if (!FAssignedValues)
    FAssignedValues.reset(static_cast<TuiCustomEditPropertiesValues*>(AssignedValuesClass()->Create(this)));
  return FAssignedValues.get();
}

TuiEditButtons* TuiCustomEditProperties::Buttons() {
  if (!FButtons) {
    FButtons = std::make_unique<TuiEditButtons>(this, TuiEditButtons::ButtonClass());
    FButtons->OnChange = [this](TObject* Sender) { ButtonsChanged(Sender); };
  }
  return FButtons.get();
}

TuiContainerStyleFactory TuiCustomEditProperties::StyleClass() { return TuiEditStyle::Factory(); }

// ---- change notification ----

void TuiCustomEditProperties::BeginUpdate() {
  // Only the outermost call clears the flag; a nested one must keep a change already noted in the
  // outer scope.
  if (FUpdateCount == 0) FChangedPending = false;
  ++FUpdateCount;
}

void TuiCustomEditProperties::EndUpdate(bool AInvokeChanged) {
  if (FUpdateCount < 1) return;
  --FUpdateCount;
  // Many changes become one event: with two nested scopes and three Changed calls, the inner end
  // leaves the count at 1 and stays silent, the outer end brings it to 0 and fires once.
  if (FUpdateCount == 0 && AInvokeChanged && FChangedPending) Changed();
}

bool TuiCustomEditProperties::OwnerIsDestroying() {
  auto* c = dynamic_cast<TComponent*>(GetOwner());
  return c != nullptr && c->ComponentState().Contains(TComponentStateFlag::csDestroying);
}

void TuiCustomEditProperties::Changed() {
  // A locked object or a dying owner gets no event, only the pending mark; unlocking with
  // SetChangesLocked does not raise it by itself.
  if (IsChanging() || OwnerIsDestroying()) {
    FChangedPending = true;
    return;
  }
  FChangedPending = false;
  if (!OnPropertiesChanged) return;
  // Lowers the depth even if the handler throws. This writes to the object after the handler
  // returns, so the handler must not free these Properties.
  struct TDepth {
    Integer& D;
    ~TDepth() { --D; }
  } depth{++FChangedEventDepth};
  OnPropertiesChanged(this);
}

// ---- settings ----

void TuiCustomEditProperties::AlignmentChanged(TObject*) {
  // Reached when a caller edits the view returned by GetAlignment: the edit is copied to the inner
  // alignment, the one that counts.
  FInnerAlignment->Assign(FAlignment.get());
  Changed();
}

void TuiCustomEditProperties::SetAlignment(TuiEditAlignment* Value) {
  FInnerAlignment->Assign(Value);
  Changed();
}

// Refreshes the view from the inner alignment and, if Horz is unassigned, shows the default there
// without assigning it. The handler is detached first so that a mere read cannot come back through
// AlignmentChanged and raise Changed.
TuiEditAlignment* TuiCustomEditProperties::GetAlignment() {
  FAlignment->OnChanged = nullptr;
  FAlignment->Assign(FInnerAlignment.get());
  TComponent* owner = OwningComponentOf(this);
  // While the owning component is being written, a stored alignment goes out as it is, without a
  // default shown in Horz.
  if (IsAlignmentStored() && owner != nullptr && owner->ComponentState().Contains(TComponentStateFlag::csWriting))
    return FAlignment.get();
  if (!FInnerAlignment->IsHorzAssigned()) FAlignment->ShowHorz(GetDefaultHorzAlignment());
  FAlignment->OnChanged = [this](TObject* Sender) { AlignmentChanged(Sender); };
  return FAlignment.get();
}

TAlignment TuiCustomEditProperties::GetDefaultHorzAlignment() {
  // With no provider the view's present value is returned, so ShowHorz in GetAlignment changes
  // nothing.
  return FProvider ? FProvider->HorzAlignmentDefault() : FAlignment->GetHorz();
}

void TuiCustomEditProperties::SetAutoSelect(bool Value) {
  if (FAutoSelect == Value) return;
  FAutoSelect = Value;
  Changed();
}

void TuiCustomEditProperties::SetButtonLayoutMode(Byte Value) {
  if (FButtonLayoutMode == Value) return;
  FButtonLayoutMode = Value;
  Changed();
}

void TuiCustomEditProperties::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  Changed();
}

bool TuiCustomEditProperties::GetUseLeftAlignmentOnEditing() {
  return FUseLeftAlignmentOnEditingSet ? FUseLeftAlignmentOnEditing : DefaultUseLeftAlignmentOnEditing();
}

// Compares effective values: with a class default of true, a first write of true makes the setting
// explicit but raises no event.
void TuiCustomEditProperties::SetUseLeftAlignmentOnEditing(bool Value) {
  const bool old = GetUseLeftAlignmentOnEditing();
  FUseLeftAlignmentOnEditing = Value;
  FUseLeftAlignmentOnEditingSet = true;
  if (old != Value) Changed();
}

bool TuiCustomEditProperties::GetReadOnly() {
  if (AssignedValues()->ReadOnly()) return FReadOnly;
  return FProvider ? FProvider->ReadOnlyByDefault() : false;
}

void TuiCustomEditProperties::SetReadOnly(bool Value) {
  TuiCustomEditPropertiesValues* v = AssignedValues();
  // A first write of false still goes through, since it makes an unassigned setting explicit. The
  // flag is then set directly, because the record's own setter would call Changed a second time.
  if (v->FReadOnly && FReadOnly == Value) return;
  FReadOnly = Value;
  v->FReadOnly = true;
  Changed();
}

double TuiCustomEditProperties::GetMaxValue() {
  if (AssignedValues()->MaxValue()) return FMaxValue;
  return FProvider ? FProvider->UpperLimit() : 0;
}

double TuiCustomEditProperties::GetMinValue() {
  if (AssignedValues()->MinValue()) return FMinValue;
  return FProvider ? FProvider->LowerLimit() : 0;
}

void TuiCustomEditProperties::SetMaxValue(double Value) {
  TuiCustomEditPropertiesValues* v = AssignedValues();
  if (v->FMaxValue && FMaxValue == Value) return;
  FMaxValue = Value;
  v->FMaxValue = true;
  Changed();
}

void TuiCustomEditProperties::SetMinValue(double Value) {
  TuiCustomEditPropertiesValues* v = AssignedValues();
  if (v->FMinValue && FMinValue == Value) return;
  FMinValue = Value;
  v->FMinValue = true;
  Changed();
}

void TuiCustomEditProperties::GetInvalidValueText(Integer, AnsiString& AText) {
  AText = uiEditorText(sEditInvalidValue);
}

// Value 1 must be present in the capabilities and value 2 picks the argument: 1 asks the provider
// with true, 3 asks with false, 0 and 2 give false without asking.
bool TuiCustomEditProperties::UsesDisplayFormat(bool AFlag) {
  const Integer caps = GetFormatCapabilities();
  if (AFlag || (caps & 1) == 0 || FProvider == nullptr) return false;
  return FProvider->HasDisplayFormatFor((caps & 2) == 0);
}

bool TuiCustomEditProperties::HasActiveDisplayFormat() {
  const Integer caps = GetFormatCapabilities();
  return (caps & 1) != 0 && !UsesTextForm(true) && UsesTextForm(false) && FProvider != nullptr &&
         FProvider->HasDisplayFormatFor((caps & 2) == 0);
}

Integer TuiCustomEditProperties::GetOperationFlags() { return Buttons()->Count() > 0 ? 32 : 0; }

bool TuiCustomEditProperties::CompareDisplayValues(const Variant& AValue1, const Variant& AValue2) {
  Variant d1, d2;
  DeriveDisplayValue(AValue1, d1, false);
  DeriveDisplayValue(AValue2, d2, false);
  return d1 == d2;
}

TuiCustomEditProperties* TuiCustomEditProperties::CreateEmptyCopy() {
  return static_cast<TuiCustomEditProperties*>(ClassType()->Create(nullptr));
}

void TuiCustomEditProperties::ResetToDefaults() {
  // Clears the assigned marks only: the stored limits and ReadOnly keep their old values, but the
  // getters ignore them while unassigned.
  FInnerAlignment->ClearHorzAssigned();
  TuiEditPropertiesUpdate update(this);
  AssignedValues()->ValuesRestoreDefaults();
}

// ---- provider ----

void TuiCustomEditProperties::SetValuesProvider(IuiEditDefaultValuesProvider* AProvider) {
  FProvider = AProvider;
  // Notifies only when the owner is a validation host; otherwise the pointer, which is not owned,
  // changes silently.
  if (dynamic_cast<IuiEditValidationHost*>(GetOwner()) != nullptr) Changed();
}

bool TuiCustomEditProperties::CanModifyValue() {
  // An explicit ReadOnly of false wins outright and the provider is not asked. Otherwise an
  // effective ReadOnly refuses, and after that the provider must grant both of its conditions.
  if (AssignedValues()->ReadOnly() && !FReadOnly) return true;
  if (GetReadOnly()) return false;
  if (FProvider) return FProvider->EditableDefault() && FProvider->MayEnterEditState();
  return true;
}

// ---- validation ----

void TuiCustomEditProperties::ValidateDisplayValue(Variant& ADisplayValue, AnsiString& AErrorText, bool& AError,
                                                   IuiEditValidationHost* AEdit) {
  if (!CanValidate()) return;
  // A text the caller supplied is kept; the standard one is filled in before the events so that
  // handlers can see and replace it.
  if (AErrorText.empty()) GetInvalidValueText(0, AErrorText);
  FireValidateEvents(ADisplayValue, AErrorText, AError, AEdit);
}

void TuiCustomEditProperties::FireValidateEvents(Variant& ADisplayValue, AnsiString& AErrorText, bool& AError,
                                                 IuiEditValidationHost* AEdit) {
  if (AEdit == nullptr) return;
  TuiCustomEditProperties* own = AEdit->OwnProperties();
  TuiCustomEditProperties* item = AEdit->RepositoryItemProperties();
  const bool ownFires = own != nullptr && own->OnValidate;
  const bool itemFires = item != nullptr && item->OnValidate;
  if (!ownFires && !itemFires) return;
  const Variant before = ADisplayValue;
  // Copies: a handler may replace the Properties' events.
  if (ownFires) TuiEditValidateEvent(own->OnValidate)(AEdit->ValidationSender(), ADisplayValue, AErrorText, AError);
  if (itemFires) TuiEditValidateEvent(item->OnValidate)(AEdit->ValidationSender(), ADisplayValue, AErrorText, AError);
  // After an error the value falls back to the inner edit text unless a handler changed it,
  // compared as text. With 12x passed in, a handler that only sets the error gives InnerEditText;
  // one that also writes 12 keeps 12.
  if (AError && VarToStr(before) == VarToStr(ADisplayValue)) ADisplayValue = Variant(AEdit->InnerEditText());
}

// ---- Assign ----

void TuiCustomEditProperties::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TuiCustomEditProperties*>(Source);
  if (src == nullptr) return TuiInterfacedPersistent::Assign(Source);
  TuiEditPropertiesUpdate update(this);
  SetAutoSelect(src->FAutoSelect);
  Buttons()->Assign(src->Buttons());
  SetButtonLayoutMode(src->FButtonLayoutMode);
  BeepOnError = src->BeepOnError;
  ClearKey = src->ClearKey;
  ClickKey = src->ClickKey;
  // The source's effective value becomes explicit here, so this object's own class default no
  // longer applies.
  FUseLeftAlignmentOnEditing = src->GetUseLeftAlignmentOnEditing();
  FUseLeftAlignmentOnEditingSet = true;
  FProvider = src->FProvider;
  SetAlignment(src->GetAlignment());
  // Cleared first so that a limit unassigned in the source ends unassigned here too: with a
  // maximum of 10 here and none there, GetMaxValue then returns the provider's limit or 0. The
  // minimum and ReadOnly follow the same pattern.
  AssignedValues()->FMaxValue = false;
  if (src->AssignedValues()->MaxValue()) SetMaxValue(src->GetMaxValue());
  AssignedValues()->FMinValue = false;
  if (src->AssignedValues()->MinValue()) SetMinValue(src->GetMinValue());
  AssignedValues()->FReadOnly = false;
  if (src->AssignedValues()->ReadOnly()) SetReadOnly(src->GetReadOnly());
  ImmediatePost = src->ImmediatePost;
  SetTransparent(src->FTransparent);
  MouseWheel = src->MouseWheel;
  ValidateOnEnter = src->ValidateOnEnter;
  // OnPropertiesChanged is not copied, so each object goes on reporting to its own owner.
  OnEditButtonClick = src->OnEditButtonClick;
  OnChange = src->OnChange;
  OnEditValueChanged = src->OnEditValueChanged;
  OnValidate = src->OnValidate;
}
