/*
 * Builds and runs the common part of an editor: its properties, data binding, optional inner edit
 * and double-click timer, and the answers needed for painting and input. Settings come from the
 * editor's own properties or, while a repository item is set, from the item's; EffectiveProperties
 * makes that choice, and the click and change handlers of both are called. A change of properties
 * goes through ActivePropertiesChanged, which updates the read-only state and recalculates the
 * view. The destructor cuts the callbacks before it frees the parts they reach.
 */
#include "controls/editors/control/CustomEdit.h"

#include "controls/editors/EditErrors.h"
#include "controls/editors/base/EditorTexts.h"
#include "controls/framework/base/RegisteredClasses.h"
#include "controls/framework/popups/CustomPopupWindow.h"
#include "platform/forms/Forms.h"
#include "platform/rtl/PropInfo.h"
#include "platform/ui/SystemMetrics.h"

DEFINE_METACLASS(TuiCustomEdit)

BEGIN_PUBLISHED_TABLE(TuiCustomEdit)
  Prop("RepositoryItem", &Self::RepositoryItem, &Self::SetRepositoryItem),
  Prop("PropertiesEvents", &Self::PropertiesEvents),
  // Written as defined properties, so that auto size and an ancestor decide.
  Prop("Height", &Self::GetEditHeight, &Self::SetEditHeight).Stored(false),
  Prop("Width", &Self::GetEditWidth, &Self::SetEditWidth).Stored(false),
END_PUBLISHED_TABLE

namespace {

// The in-place constructor of a class known only at run time: the virtual constructor takes the
// owner alone, so the flag waits here for the one construction it is meant for.
thread_local bool gNextEditInPlace = false;

// The flag is cleared as it is read, so that another editor made later in the same construction
// does not become an in-place one too.
bool TakeNextInPlace(bool AIsInplace) {
  const bool result = AIsInplace || gNextEditInPlace;
  gNextEditInPlace = false;
  return result;
}

TuiCustomEditClasses BaseClasses() {
  TuiCustomEditClasses c;
  c.Properties = TuiCustomEditProperties::StaticClass();
  c.DataBinding = TuiEditDataBinding::StaticClass();
  return c;
}

// The style and view info of a Properties class, asked of a throw-away instance.
struct TPropertiesKinds {
  TuiContainerStyleFactory Style;
  TClass ViewInfo;
};

// The answers come from virtual methods, so an instance is needed. It has no owner and is freed on
// return.
TPropertiesKinds KindsOf(TClass APropertiesClass) {
  std::unique_ptr<TuiCustomEditProperties> p(static_cast<TuiCustomEditProperties*>(APropertiesClass->Create(nullptr)));
  return TPropertiesKinds{p->StyleClass(), p->ViewInfoClass()};
}

// Walks the whole tree of children, so that an inner edit already placed in the editor gets the
// flag too.
void MarkReplicatable(TControl* AControl) {
  AControl->ControlStyle.Include(csReplicatable);
  if (auto* win = dynamic_cast<TWinControl*>(AControl))
    for (Integer i = 0; i < win->ControlCount(); ++i) MarkReplicatable(win->Controls(i));
}

}  // namespace

TuiCustomEdit::TuiCustomEdit(TComponent* AOwner, bool AIsInplace)
    : TuiCustomEdit(AOwner, AIsInplace, BaseClasses()) {}

// The base class needs the style factory and the view info class before the editor's own members
// exist, so both are read from AClasses and not from FClasses. The lambda holds its own copy of
// the class pointer and does not refer to AClasses when it runs.
TuiCustomEdit::TuiCustomEdit(TComponent* AOwner, bool AIsInplace, const TuiCustomEditClasses& AClasses)
    : TuiContainer(AOwner, KindsOf(AClasses.Properties).Style,
                   [cls = KindsOf(AClasses.Properties).ViewInfo] {
                     return static_cast<TuiContainerViewInfo*>(cls->Create(nullptr));
                   }),
      FClasses(AClasses),
      FInPlace(TakeNextInPlace(AIsInplace)) {
  ControlState.Include(csCreating);
  try {
    SetupEditParts();
  } catch (...) {
    ControlState.Exclude(csCreating);
    throw;
  }
  ControlState.Exclude(csCreating);
  // Done after csCreating is taken off and the parts exist; an editor without a window skips it
  // here.
  if (HandleAllocated()) QuickRecalcContainer(false);
}

// Sets the thread's flag and makes the editor through its metaclass; TakeNextInPlace picks the
// flag up during the construction. It is cleared again on both ways out, because a constructor
// that throws in its base class never gets as far as reading it, and the next editor would then
// wrongly be in place. A null class is refused with "nil is no editor class".
TuiCustomEdit* TuiCustomEdit::CreateInPlace(TClass AEditClass, TComponent* AOwner) {
  if (AEditClass == nullptr || !AEditClass->InheritsFrom(TuiCustomEdit::StaticClass()))
    throw EuiEditError("%s is no editor class", {AnsiString(AEditClass ? AEditClass->Name : "nil")});
  gNextEditInPlace = true;
  try {
    auto* edit = static_cast<TuiCustomEdit*>(AEditClass->Create(AOwner));
    gNextEditInPlace = false;
    return edit;
  } catch (...) {
    gNextEditInPlace = false;
    throw;
  }
}

// The order matters. The properties come first, because the content parameters and the setup of
// the inner edit are asked of them. The data binding must exist before its values provider is
// handed to the properties.
void TuiCustomEdit::SetupEditParts() {
  FChangeEventsCatcher = std::make_unique<TuiEditChangeEventsCatcher>(this);
  FProperties.reset(static_cast<TuiCustomEditProperties*>(PropertiesClass()->Create(this)));
  {
    // A short-lived view data supplies the content parameters. They are kept, and BuildViewData
    // copies them into each view data it makes for an in-place editor.
    std::unique_ptr<TuiCustomEditViewData> vd(FProperties->CreateViewDataFor(EditStyle(), IsInPlaceEditor()));
    vd->GetContentParams(FContentParams.Params);
    FContentParams.Valid = true;
  }
  ControlStyle.Include(csCaptureMouse);
  ControlStyle.Include(csSetCaption);
  SetTabStop(true);
  MakeInnerEdit(FInnerEdit);
  if (FInnerEdit != nullptr) {
    SetupInnerEdit();
    SetInnerControl(FInnerEdit->Control());
  }
  MarkReplicatable(this);
  FDataBinding.reset(static_cast<TuiEditDataBinding*>(DataBindingClass()->Create(this)));
  // An in-place editor stays at false, since SetAutoSize ignores calls on it.
  FAutoSize = !IsInPlaceEditor();
  FCaptureButtonIndex = -1;
  FEditValue = Null();
  ConnectOwnProperties();
  if (IsInPlaceEditor()) {
    TuiKeys keys = GetWantedKeys();
    keys.Include(kAll);
    keys.Include(kArrows);
    if (InnerEditClass() == nullptr) keys.Include(kTab);
    SetWantedKeys(keys);
    // The styles were made before the editor could say it is in place; they drop the default
    // controller they took then.
    if (Style()->StyleControllerInUse() == GetDefaultEditStyleController()) Style()->WriteStyleController(nullptr);
  }
  FDoubleClickTimer = std::make_unique<TuiTimer>(nullptr);
  FDoubleClickTimer->SetEnabled(false);
  FDoubleClickTimer->SetInterval(GetDoubleClickTime());
  // The timer fires once per start: its handler switches it off after one double-click time.
  FDoubleClickTimer->SetOnTimer([this](TObject*) { FDoubleClickTimer->SetEnabled(false); });
  // The destructor releases the provider under the same condition; keep the two in step.
  if (!IsInPlaceEditor()) FProperties->SetValuesProvider(FDataBinding->GetValuesProvider());
  EditViewInfo()->Edit = this;
  FFirstParentPending = true;
}

// Links the inner edit back to this editor. The destructor has to undo both links, the editor and
// the change callback.
void TuiCustomEdit::SetupInnerEdit() {
  FInnerEdit->SetEditor(this);
  if (EffectiveProperties()->UsesInnerEditChange()) FInnerEdit->SetOnChange([this] { InnerEditChanged(); });
  FInnerEdit->Control()->SetParentShowHint(false);
}

// The timer and the repository item are let go first, then the callbacks are cut, and the parts
// are freed last. The values provider is released before the data binding that hands it out is
// gone.
TuiCustomEdit::~TuiCustomEdit() {
  FDoubleClickTimer.reset();
  if (FRepositoryItem != nullptr) {
    FRepositoryItem->DetachListener(this);
    FRepositoryItem->RemoveFreeNotification(this);
  }
  // The inner edit outlives this part of the editor (its window goes with the base classes): it
  // must not call back into what is being torn down.
  if (FInnerEdit != nullptr) {
    FInnerEdit->SetOnChange(nullptr);
    FInnerEdit->SetEditor(nullptr);
  }
  FInnerEdit = nullptr;
  if (FProperties) {
    FProperties->OnPropertiesChanged = nullptr;
    if (!IsInPlaceEditor()) FProperties->ReleaseValuesProvider();
  }
  EditViewInfo()->Edit = nullptr;
  FDataBinding.reset();
  FModifiedFlags.clear();
  FProperties.reset();
  FChangeEventsCatcher.reset();
}

// The object made is either a provider that hands out the inner edit or the inner edit itself.
// AInnerEdit stays null without a class, or when the object has neither interface.
void TuiCustomEdit::MakeInnerEdit(IuiCustomInnerEdit*& AInnerEdit) {
  AInnerEdit = nullptr;
  if (InnerEditClass() == nullptr) return;
  TObject* made = InnerEditClass()->Create(this);
  if (auto* provider = dynamic_cast<IuiInnerEditProvider*>(made)) AInnerEdit = provider->InnerEdit();
  else AInnerEdit = dynamic_cast<IuiCustomInnerEdit*>(made);
}

// ---- properties and repository item ----

TuiCustomEditProperties* TuiCustomEdit::EffectiveProperties() {
  // The item's properties do not belong to this editor, so its own values provider is put into
  // them at every call, before the caller uses them. With an item set, this needs FDataBinding to
  // exist.
  if (FRepositoryItem == nullptr) return FProperties.get();
  TuiCustomEditProperties* p = FRepositoryItem->Properties();
  p->SetValuesProvider(FDataBinding->GetValuesProvider());
  return p;
}

TuiCustomEditProperties* TuiCustomEdit::RepositoryItemProperties() {
  return FRepositoryItem != nullptr ? FRepositoryItem->Properties() : nullptr;
}

// True when an inner edit class is set but no inner edit is at hand, as early in construction or
// once the destructor has let it go.
bool TuiCustomEdit::InnerEditMayBeMissing() const { return FInnerEdit == nullptr && FClasses.InnerEdit != nullptr; }

void TuiCustomEdit::ActivePropertiesChanged(TObject* Sender) {
  // A value accepted under the old settings has to be validated again under the new ones.
  FValueValidated = false;
  if (!IsBeingDestroyed() && !InnerEditMayBeMissing() && FInnerEdit != nullptr)
    FInnerEdit->SetReadOnly(IsEffectivelyReadOnly());
  // An editor that has become read-only drops the mark of a pending change.
  if (FValueModified && IsEffectivelyReadOnly()) SetValueModified(false);
  // This only switches transparency on; properties that are not transparent leave the editor's
  // setting as it is.
  if (EffectiveProperties()->GetTransparent()) SetTransparent(true);
  QuickRecalcContainer(false);
}

void TuiCustomEdit::PropertiesChanged(TuiEditRepositoryItem* Sender) {
  if (!IsLoading() && !IsBeingDestroyed()) ActivePropertiesChanged(Sender->Properties());
}

// The item's properties must be of this editor's Properties class or derived from it. An item with
// TuiComboBoxProperties fits an editor whose class is TuiCustomComboBoxProperties, but not the
// other way round. Null passes, because it removes the item.
bool TuiCustomEdit::CanUseRepositoryItem(TuiEditRepositoryItem* AItem) {
  return AItem == nullptr || AItem->Properties()->ClassType()->InheritsFrom(PropertiesClass());
}

// The check comes before any change, so a refused item leaves the old one in place. The old item
// is unlinked before the new one is linked. With an item set, the own properties lose their values
// provider and change callback; when it is removed they get both back, except during loading and
// destruction.
void TuiCustomEdit::SetRepositoryItem(TuiEditRepositoryItem* Value) {
  if (Value == FRepositoryItem) return;
  if (!CanUseRepositoryItem(Value)) throw EuiEditError(uiEditorText(sEditRepositoryItemUnavailable));
  BeforeRepositoryItemChange();
  if (FRepositoryItem != nullptr) {
    FRepositoryItem->DetachListener(this);
    FRepositoryItem->RemoveFreeNotification(this);
  }
  FRepositoryItem = Value;
  const bool quiet = IsLoading() || IsBeingDestroyed();
  if (FRepositoryItem != nullptr) {
    FRepositoryItem->AttachListener(this);
    FRepositoryItem->FreeNotification(this);
    FProperties->ReleaseValuesProvider();
    if (!quiet) ActivePropertiesChanged(FRepositoryItem->Properties());
    FProperties->OnPropertiesChanged = nullptr;
  } else if (!quiet) {
    ConnectOwnProperties();
    FProperties->SetValuesProvider(FDataBinding->GetValuesProvider());
  }
  AfterRepositoryItemChange();
}

void TuiCustomEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TuiContainer::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FRepositoryItem) {
    FRepositoryItem->DetachListener(this);
    FRepositoryItem = nullptr;
  }
}

void TuiCustomEdit::SetTransparent(bool Value) {
  FTransparent = Value;
  QuickRecalcContainer(false);
}

// ---- base answers ----

void TuiCustomEdit::PlaceInnerEdit() {
  if (FInnerEdit == nullptr) return;
  // A copy, because AlignControls takes the rectangle by reference and may change it.
  TRect r = ViewInfo()->InnerArea;
  FInnerEdit->Control()->SetBoundsRect(r);
  AlignControls(FInnerEdit->Control(), r);
}

TuiCustomEditViewData* TuiCustomEdit::BuildViewData() {
  TuiCustomEditViewData* vd = EffectiveProperties()->CreateViewDataFor(ActiveStyle(), IsInPlaceEditor());
  if (IsInPlaceEditor() && FContentParams.Valid) vd->ContentParams = FContentParams.Params;
  // The view calculation gets no editor to call while this one is being destroyed or its inner
  // edit is not at hand.
  vd->Edit = IsBeingDestroyed() || InnerEditMayBeMissing() ? nullptr : this;
  vd->WindowHandle = HandleAllocated() ? WindowHandle() : nullptr;
  FillViewData(vd);
  return vd;
}

void TuiCustomEdit::FillViewData(TuiCustomEditViewData* AViewData) {
  AViewData->Enabled = GetEnabled();
  AViewData->Focused = Focused();
  AViewData->InDesignMode = InDesignMode();
  AViewData->HScrollBar = TuiEditScrollBarExtent{};
  AViewData->VScrollBar = TuiEditScrollBarExtent{};
}

void TuiCustomEdit::ClickDefaultButton() {
  const Integer index = GetDefaultButtonVisibleIndex();
  if (index != -1) ButtonClick(index);
}

// Translates a position in the view info's button list into the ButtonIndex the handlers get. If
// the list holds buttons 0 and 2, visible index 1 is passed on as 2. A position outside the list
// throws.
void TuiCustomEdit::ButtonClick(Integer AVisibleIndex) {
  const Integer index = EditViewInfo()->ButtonInfos.at(static_cast<std::size_t>(AVisibleIndex))->ButtonIndex;
  if (FProperties->OnEditButtonClick) TuiEditButtonClickEvent(FProperties->OnEditButtonClick)(this, index);
  if (FRepositoryItem != nullptr && EffectiveProperties()->OnEditButtonClick)
    TuiEditButtonClickEvent(EffectiveProperties()->OnEditButtonClick)(this, index);
}

Integer TuiCustomEdit::GetDefaultButtonVisibleIndex() {
  const auto& infos = EditViewInfo()->ButtonInfos;
  for (std::size_t i = 0; i < infos.size(); ++i)
    if (infos[i]->IsDefault) return static_cast<Integer>(i);
  return -1;
}

// PtInRect leaves out the right and bottom edges, so a point on the shared edge of two adjoining
// buttons belongs to the right one. The result is a visible index, as ButtonClick takes it, or -1.
Integer TuiCustomEdit::GetButtonAtPoint(const TPoint& P) {
  const auto& infos = EditViewInfo()->ButtonInfos;
  for (std::size_t i = 0; i < infos.size(); ++i)
    if (PtInRect(&infos[i]->Bounds, P)) return static_cast<Integer>(i);
  return -1;
}

TuiEditButtonStyle TuiCustomEdit::CalculatedButtonStyle(Integer AIndex) {
  return EditViewInfo()->ButtonInfos.at(static_cast<std::size_t>(AIndex))->Style;
}

// A handler may free the editor: the second one is not looked for then.
void TuiCustomEdit::FireChange() {
  const TuiObjectLinkGuard link(this);
  // The handler is copied before the call, so it stays whole while it runs even if it replaces
  // OnChange or frees the editor.
  if (FProperties->OnChange) TNotifyEvent(FProperties->OnChange)(this);
  if (link.Alive() && FRepositoryItem != nullptr && EffectiveProperties()->OnChange)
    TNotifyEvent(EffectiveProperties()->OnChange)(this);
}

// Follows the same rule as FireChange: the own handler first, then the item's if the editor is
// still alive.
void TuiCustomEdit::FireEditValueChanged() {
  const TuiObjectLinkGuard link(this);
  if (FProperties->OnEditValueChanged) TNotifyEvent(FProperties->OnEditValueChanged)(this);
  if (link.Alive() && FRepositoryItem != nullptr && EffectiveProperties()->OnEditValueChanged)
    TNotifyEvent(EffectiveProperties()->OnEditValueChanged)(this);
}

void TuiCustomEdit::GetSizeRequest(TSize& ASize, Integer& AHeightLimit, Integer& ALineCount) {
  AHeightLimit = -1;
  ALineCount = 1;
  ASize = TSize{GetWidth(), 0};
}

// The form's active control counts as well, so the answer can be true while the form is inactive
// and no window of it has the system focus.
bool TuiCustomEdit::EditorHasFocus() {
  if (Focused()) return true;
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr) return false;
  TWinControl* active = form->GetActiveControl();
  return active != nullptr && (active == this || active == InnerControl());
}

// csPaintCopy is on while a container such as a control grid paints one control repeatedly for
// several records. It matters here only if the value lives in the source.
bool TuiCustomEdit::PaintsAsCopy() {
  return FDataBinding->GetValuesProvider()->ValueLivesInSource() && ControlState.Contains(csPaintCopy);
}

// Without a default button the click key is not claimed, as there would be nothing to click.
bool TuiCustomEdit::IsButtonClickShortCut(Word Key, TShiftState Shift) {
  return GetDefaultButtonVisibleIndex() != -1 && ShortCut(Key, Shift) == EffectiveProperties()->ClickKey;
}

bool TuiCustomEdit::IsEditorShortCut(Word Key, TShiftState Shift) {
  const TShortCut s = ShortCut(Key, Shift);
  return s == EffectiveProperties()->ClearKey || IsButtonClickShortCut(Key, Shift);
}

bool TuiCustomEdit::HasNonNullValue() {
  Variant v;
  GetEditValue(v);
  return !VarIsNull(v);
}

bool TuiCustomEdit::IsValidInputChar(char Key) {
  IuiEditDefaultValuesProvider* provider = EffectiveProperties()->GetValuesProvider();
  return provider == nullptr || provider->AcceptsAnyChar() || provider->IsCharAllowed(Key);
}

void TuiCustomEdit::DeriveDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditFocused) {
  EffectiveProperties()->DeriveDisplayValue(AEditValue, ADisplayValue, AEditFocused);
}

// An editor whose binding has no data is read-only whatever its properties say.
bool TuiCustomEdit::IsEffectivelyReadOnly() { return EffectiveProperties()->GetReadOnly() || !FDataBinding->HasData(); }

bool TuiCustomEdit::IsValueEditFocused() { return !EffectiveProperties()->UsesEditFocusForFormat() || Focused(); }

// A standalone editor always takes the wheel; an in-place one needs the MouseWheel setting or the
// Ctrl key.
bool TuiCustomEdit::AllowsMouseWheel(TShiftState AShift) {
  return !IsInPlaceEditor() || EffectiveProperties()->MouseWheel || AShift.Contains(ssCtrl);
}

bool TuiCustomEdit::IsChildWindow(HWND AWnd) { return IsWindowWithin(this, AWnd); }

bool TuiCustomEdit::InnerEditBounds(TRect& R) {
  if (FInnerEdit == nullptr) return false;
  R = FInnerEdit->Control()->BoundsRect();
  return true;
}

// R receives four widths, not corners. An outer rectangle of 0, 0, 100, 20 and an inner one of 2,
// 2, 98, 18 give 2, 2, 2, 2.
void TuiCustomEdit::BorderWidths(TRect& R) {
  const TRect& b = ViewInfo()->OuterRect;
  const TRect& c = ViewInfo()->InsideBorderRect;
  R = TRect{c.left - b.left, c.top - b.top, b.right - c.right, b.bottom - c.bottom};
}

TuiContainerStyleValues TuiCustomEdit::IgnoredStyleValues() {
  return TuiContainerStyleValues::FromBits(0xFC00);
}

bool TuiCustomEdit::DrawsNatively() {
  return TuiCustomEditViewData::DrawsNatively(Style()->ResolveLookAndFeel());
}

void TuiCustomEdit::FocusInnerControl() {
  if (FInnerEdit != nullptr) FInnerEdit->SafeSetFocus();
}

// Locks nest: after two locks and one release the count is still 1. A release without a lock is
// ignored, so the count never falls below 0.
void TuiCustomEdit::HoldClick(bool ALock) {
  if (ALock) ++FClickLock;
  else if (FClickLock > 0) --FClickLock;
}

void TuiCustomEdit::HoldValueSetting(bool ALock) {
  if (ALock) ++FValueSettingLock;
  else if (FValueSettingLock > 0) --FValueSettingLock;
}

void TuiCustomEdit::SetAutoSize(bool Value) {
  if (Value == FAutoSize || IsInPlaceEditor()) return;
  FAutoSize = Value;
  if (Value) {
    // The window is asked for first, so that the placing and the recalculation have it if it can
    // be made.
    HandleHeightNeeded();
    PlaceInnerControl();
    QuickRecalcContainer(false);
  }
}

// A call that comes back here while HandleNeeded is still running stops at the guard. The guard is
// cleared on both ways out, so a failed attempt can be repeated.
void TuiCustomEdit::HandleHeightNeeded() {
  if (FHandleGuard || HandleAllocated() || IsBeingDestroyed()) return;
  FHandleGuard = true;
  try {
    if (HandleCanBeMade(this)) HandleNeeded();
  } catch (...) {
    FHandleGuard = false;
    throw;
  }
  FHandleGuard = false;
}

// ---- the inner edit's window procedure ----

void TuiCustomEdit::InnerEditWindowProc(TMessage& Message) {
  // The saved procedure belongs to the inner edit: the message goes to it, not back to the editor.
  if (FSavedInnerWindowProc) FSavedInnerWindowProc(Message);
}

// Puts InnerEditWindowProc in front of the inner edit's own procedure. FInnerHooked prevents a
// second hooking, which would save the hook as the old procedure and make InnerEditWindowProc call
// itself without end.
void TuiCustomEdit::HookInnerEditWindowProc() {
  if (FInnerEdit == nullptr || FInnerHooked) return;
  TWinControl* inner = FInnerEdit->Control();
  FSavedInnerWindowProc = inner->WindowProc;
  inner->WindowProc = [this](TMessage& M) { InnerEditWindowProc(M); };
  FInnerHooked = true;
}

// Needs the inner edit: once FInnerEdit is null nothing is put back. The saved procedure is
// restored before the copy is cleared, and the editor can then be hooked again.
void TuiCustomEdit::UnhookInnerEditWindowProc() {
  if (FInnerEdit == nullptr || !FInnerHooked) return;
  FInnerEdit->Control()->WindowProc = FSavedInnerWindowProc;
  FSavedInnerWindowProc = nullptr;
  FInnerHooked = false;
}
