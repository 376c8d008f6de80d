#pragma once
// TuiCustomEdit: the base of every editor. A container around an optional inner edit that holds
// the edit value, follows its Properties (own or a repository item's), runs a user modification
// from its start through validation to posting or a reset with Esc, handles keys, the mouse and
// the edit buttons, fires change events through a catcher, and can be run in place by a host.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "controls/editors/base/EditChangeEventsCatcher.h"
#include "controls/editors/base/EditData.h"
#include "controls/editors/base/EditDataBinding.h"
#include "controls/editors/control/InnerEdit.h"
#include "controls/editors/properties/EditRepository.h"
#include "controls/editors/viewdata/EditViewData.h"
#include "controls/editors/viewinfo/EditViewInfo.h"
#include "controls/framework/base/ControlSupport.h"
#include "controls/framework/containers/Container.h"

using TuiEditEditingEvent = std::function<void(TObject* Sender, bool& CanEdit)>;

// The classes an editor kind works with, named by the kind at construction: the container's style
// and view info are made before any virtual of a descendant answers.
struct TuiCustomEditClasses {
  TClass Properties = nullptr;
  TClass InnerEdit = nullptr;
  TClass DataBinding = nullptr;
  TClass EditData = nullptr;
};

// What SetupEditParts keeps of a view data's content parameters.
struct TuiEditContentParamsCache {
  TuiEditContentParams Params;
  bool Valid = false;
};

// Besides OnChange (see its Properties), an editor of text (the text, mask, combo and popup editors)
// may be freed by its OnDblClick, its OnMouseDown and its OnEnter as a click brings the focus: the
// editor's code asks afterwards whether it is still there. No popup event may free it (see the
// drop-down Properties), and no handler its form or parent.
class TuiCustomEdit : public TuiContainer,
                      public IuiEditHost,
                      public IuiEditViewHost,
                      public IuiEditRepositoryItemListener {
  DECLARE_METACLASS(TuiCustomEdit, TuiContainer)
  DECLARE_MESSAGE_TABLE
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TuiCustomEdit(TComponent* AOwner) : TuiCustomEdit(AOwner, false) {}
  TuiCustomEdit(TComponent* AOwner, bool AIsInplace);
  ~TuiCustomEdit() override;
  // A host's in-place editor of any editor class.
  static TuiCustomEdit* CreateInPlace(TClass AEditClass, TComponent* AOwner);

  // Virtual operations added here, in slot order.
  virtual void PlaceInnerEdit();
  virtual void EndPosting() { FPosting = false; }
  virtual void BeginPosting() { FPosting = true; }
  virtual bool HasAutoHeight() { return !IsInPlaceEditor() && FAutoSize; }
  virtual bool HasAutoWidth() { return EffectiveProperties()->GetButtonLayoutMode() == 2; }
  virtual bool IsEditingKeyDown(Word Key, TShiftState Shift) { return false; }
  virtual bool IsEditingKeyPress(char Key) { return false; }
  virtual bool CanEditValue();
  virtual void InnerEditChanged();
  virtual void MakeInnerEdit(IuiCustomInnerEdit*& AInnerEdit);
  virtual TuiCustomEditViewData* BuildViewData();
  virtual void ClickDefaultButton();
  virtual void ButtonClick(Integer AVisibleIndex);
  virtual void ButtonDown(Integer AVisibleIndex) {}
  virtual void ButtonUp(Integer AVisibleIndex) {}
  virtual void ProcessKeyDown(Word& Key, TShiftState Shift);
  virtual void ProcessKeyPress(char& Key) { AllowKeyPress(Key); }
  virtual void ProcessKeyUp(Word& Key, TShiftState Shift) {}
  virtual void BeforeTabKey(TShiftState Shift) {}
  virtual void AfterFocusChanged();
  void FireChange() override;
  void FireEditValueChanged() override;
  virtual void EnterEdit();
  virtual void ExtraHook() {}
  virtual void GetSizeRequest(TSize& ASize, Integer& AHeightLimit, Integer& ALineCount);
  virtual void GetClearValue(Variant& V) { V = Null(); }
  virtual TClass DataBindingClass() { return FClasses.DataBinding; }
  virtual void ReadInnerEditText(AnsiString& S) { S.clear(); }
  virtual TClass EditDataClass() { return FClasses.EditData; }
  virtual void GetCurrentValue(Variant& V);
  void GetEditValue(Variant& V) override { V = FEditValue; }
  virtual TClass InnerEditClass() { return FClasses.InnerEdit; }
  virtual void ReportValidationError(const AnsiString& AErrorText, bool ACanAbort);
  virtual void SetupEditParts();
  void EditDataCleared() override {}
  virtual void SetupInnerEdit();
  virtual void FillViewData(TuiCustomEditViewData* AViewData);
  virtual bool CanStartEditing() { return true; }
  virtual void GetModifiedValue(Variant& V) { GetEditValue(V); }
  virtual void StoreDisplayValue(const Variant& V) {}
  virtual void ApplyEditValue(const Variant& V);
  virtual void ApplyDisplayValue(const Variant& V);
  virtual bool EditorHasFocus();
  bool SkipButtonsPaint(HDC DC) override { return false; }
  virtual bool CanClickWhileLoading() { return false; }
  bool PaintsAsCopy() override;
  virtual bool IsButtonClickShortCut(Word Key, TShiftState Shift);
  virtual bool HasNonNullValue();
  bool UsesParentBackground() override { return false; }
  virtual bool IsTransparent() { return FTransparent && !IsInPlaceEditor(); }
  virtual bool IsValidInputChar(char Key);
  virtual bool NeedsAfterKeyDown(Word Key, TShiftState Shift) { return false; }
  virtual void PaintCopy();
  virtual void DeriveDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditFocused);
  virtual void ProcessButtonStateChange(TuiCustomEditViewInfo* AOldViewInfo);
  void ActivePropertiesChanged(TObject* Sender) override;
  virtual bool IsEffectivelyReadOnly();
  virtual void AfterRepositoryItemChange() {}
  virtual void BeforeRepositoryItemChange() {}
  void ResetEditValue() override;
  virtual bool ForwardsActivationKey(char Key) { return true; }
  virtual bool AcceptDisplayText(const AnsiString& AText) { return false; }
  virtual void SetAutoSize(bool Value);
  virtual void ChangeEditValue(const Variant& V);
  virtual void TrySetEditValue(const Variant& V);
  void PushValueToInnerEdit(const Variant& V) override {}
  void RebuildDisplayValue() override {}
  virtual void RebuildEditValue() {}
  virtual bool WantsTabKey() { return IsInPlaceEditor(); }
  virtual bool SynchronizeOnFocus() { return true; }
  virtual void RefreshDrawnValue() {}
  virtual bool AllowKeyDown(Word& Key, TShiftState Shift);
  virtual bool AllowKeyPress(char& Key);
  virtual bool HandlesNavigationKeys() { return false; }
  virtual void InnerEditWindowProc(TMessage& Message);
  virtual void HookInnerEditWindowProc();
  virtual void UnhookInnerEditWindowProc();
  virtual void StartInplaceEditing(TuiCustomEditData*& AEditData);
  virtual void StartInplaceEditingByKey(char Key, TuiCustomEditData*& AEditData);
  virtual void StartInplaceEditingByMouse(TShiftState Shift, Integer X, Integer Y, TuiCustomEditData*& AEditData);
  virtual void ClearValue();
  virtual void CopyValueToClipboard() {}
  virtual void CutValueToClipboard() {}
  virtual bool EndInplaceEditing();
  virtual TClass PropertiesClass() { return FClasses.Properties; }
  virtual bool IsChildWindow(HWND AWnd);
  virtual bool InnerEditShown() { return false; }
  virtual bool CanUseRepositoryItem(TuiEditRepositoryItem* AItem);
  virtual void PasteValueFromClipboard() {}
  virtual void DisplayToEditValue(const Variant& ADisplayValue, Variant& AEditValue, bool AEditFocused) {}
  virtual void SelectWholeValue() {}
  // 0 (False) here; the text editor answers its text baseline.
  virtual Integer SpareQueryA() { return 0; }
  virtual bool SpareQueryB() { return false; }

  // Value life cycle and validation.
  bool ValidatePendingValue(bool ARaiseOnError);
  void WriteEditValue(bool AValidate);
  bool StartEditing();
  void SetValueModified(bool Value) override;
  void SetChangedSinceEnter(bool Value);
  void PushModifiedFlags();
  void PopModifiedFlags();
  void SetModifiedByUser();
  bool IsValidationNeededOnFocusLoss();
  bool CanPostEditValue();
  bool CanRestoreByEscape();
  bool IsValueEditFocused() override;
  bool IsEditorShortCut(Word Key, TShiftState Shift);
  bool AllowsMouseWheel(TShiftState AShift);
  void RestoreValue() { FDataBinding->ResetValue(); }
  void RecalculateAtCursor();
  Integer GetButtonAtPoint(const TPoint& P);
  Integer GetDefaultButtonVisibleIndex();
  bool InnerEditExists() const { return FInnerEdit != nullptr; }
  IuiCustomInnerEdit* InnerEdit() const { return FInnerEdit; }

  // Locks.
  void HoldClick(bool ALock);
  void HoldValueSetting(bool ALock);
  void HoldChangeEvents(bool ALock, bool AInvokeOnUnlock = true) { FChangeEventsCatcher->Lock(ALock, AInvokeOnUnlock); }
  Integer ClickLockCount() const { return FClickLock; }
  // True while StartEditing runs.
  bool EditingStarting() const { return FEditingStart; }

  // State.
  bool ValueModified() override { return FValueModified; }
  bool ValueValidated() const { return FValueValidated; }
  void SetValueValidated(bool Value) { FValueValidated = Value; }
  bool ChangedSinceEnter() const { return FChangedSinceEnter; }
  bool UserValueChange() const { return FUserValueChange; }
  void SetUserValueChange(bool Value) { FUserValueChange = Value; }
  const Variant& SavedEditValue() const { return FSavedEditValue; }
  bool Posting() const { return FPosting; }
  bool Validating() const { return FValidating; }
  bool Activated() const { return FActivated; }
  bool GetAutoSize() const { return FAutoSize; }
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  TuiEditChangeEventsCatcher* ChangeEventsCatcher() const { return FChangeEventsCatcher.get(); }
  TuiEditDataBinding* DataBinding() const { return FDataBinding.get(); }
  TuiTimer* DoubleClickTimer() const { return FDoubleClickTimer.get(); }
  TuiCustomEditProperties* Properties() const { return FProperties.get(); }
  void SetProperties(TuiCustomEditProperties* Value) { FProperties->Assign(Value); }
  TuiEditRepositoryItem* RepositoryItem() const { return FRepositoryItem; }
  void SetRepositoryItem(TuiEditRepositoryItem* Value);
  TuiCustomEditViewInfo* EditViewInfo() const { return static_cast<TuiCustomEditViewInfo*>(ViewInfo()); }
  const TuiEditContentParamsCache& ContentParams() const { return FContentParams; }
  bool IsBeingDestroyed() const { return TuiContainer::IsBeingDestroyed(); }
  bool IsLoading() const { return ComponentState().Contains(TComponentStateFlag::csLoading); }
  Integer GetEditHeight() { HandleHeightNeeded(); return GetHeight(); }
  void SetEditHeight(Integer Value) { SetHeight(Value); }
  Integer GetEditWidth() const { return GetWidth(); }
  void SetEditWidth(Integer Value) { SetWidth(Value); }
  void CalculateAutoSize(Integer& W, Integer& H);

  TKeyEvent OnAfterKeyDown;
  TuiEditEditingEvent OnEditing;
  TNotifyEvent OnPostEditValue;
  TNotifyEvent PropertiesEvents;
  // Published for the form text: the platform's dragging shows its own cursors.
  TCursor DragCursor = crDrag;

  // IuiEditValidationHost
  TObject* ValidationSender() override { return this; }
  TuiCustomEditProperties* OwnProperties() override { return FProperties.get(); }
  TuiCustomEditProperties* RepositoryItemProperties() override;
  AnsiString InnerEditText() override;
  // IuiEditHost
  TuiCustomEditProperties* EffectiveProperties() override;
  bool Focused() override { return TuiContainer::Focused(); }
  bool IsInPlaceEditor() override { return FInPlace; }
  TuiCustomEditData* CurrentEditData() override { return FCurrentEditData; }
  TuiCustomEditStyle* EditStyle() override { return static_cast<TuiCustomEditStyle*>(Style()); }
  Integer CalculatedButtonCount() override { return EditViewInfo()->ButtonCount(); }
  TuiEditButtonStyle CalculatedButtonStyle(Integer AIndex) override;
  // IuiEditViewHost
  TControl* HostControl() override { return this; }
  HWND HostWindow() override { return HandleAllocated() ? WindowHandle() : nullptr; }
  TuiCustomEditStyle* ActiveStyle() override { return static_cast<TuiCustomEditStyle*>(StyleForCurrentState()); }
  void TrackedMouseArea(TRect& R) override { TuiContainer::TrackedMouseArea(R); }
  bool HoldsMouseCapture() override { return HandleAllocated() && GetCapture() == WindowHandle(); }
  Integer CaptureButtonIndex() override { return FCaptureButtonIndex; }
  bool UsesParentColorByDefault() override { return false; }
  bool HasOwnBackground() override { return false; }
  bool Transparent() override { return IsTransparent(); }
  bool InnerControlVisible() override { return InnerControl() != nullptr && InnerControl()->GetVisible(); }
  bool OffersInnerControl() override { return dynamic_cast<IuiContainerInnerControl*>(InnerControl()) != nullptr; }
  bool InnerEditBounds(TRect& R) override;
  TSizeConstraints* Constraints() override { return TuiContainer::Constraints(); }
  // IuiEditRepositoryItemListener
  void ItemRemoved(TuiEditRepositoryItem* Sender) override { FRepositoryItem = nullptr; }
  void PropertiesChanged(TuiEditRepositoryItem* Sender) override;

  // Public as the component's: the data binding follows the new name.
  void SetName(const AnsiString& Value) override;

  // Container overrides.
  void BorderWidths(TRect& R) override;
  TuiContainerStyleValues IgnoredStyleValues() override;
  bool MovesFocusOnTab() override { return false; }
  bool DependsOnParentBackground() override { return UsesParentBackground() || IsTransparent(); }
  bool RecalcContainer(const TPoint& P, Integer AButton, TShiftState AShift, bool AIsMouseEvent) override;
  void PlaceInnerControl() override;
  bool DrawsNatively() override;
  void FocusInnerControl() override;
  void FocusChanged() override;
  void DefaultHandler(void* Message) override;
  void WndProc(TMessage& Message) override;
  void SetParent(TWinControl* AParent) override;
  void Click() override;
  // The requested size adjusted to the auto size first.
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void DblClick() override;
  // A visible in-place editor stands in for its host in the tab order.
  bool StandsInForParent() override;
  // An action the editor itself does not handle goes to its data binding.
  bool ExecuteAction(TBasicAction* AAction) override;
  bool UpdateAction(TBasicAction* AAction) override;

 protected:
  // The inner text edit hands its input to the editor's own handlers.
  friend class TuiCustomInnerTextEdit;
  TuiCustomEdit(TComponent* AOwner, bool AIsInplace, const TuiCustomEditClasses& AClasses);
  void DefineProperties(TFiler* Filer) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void ReadState(TReader* Reader) override;
  void RequestAlign() override;
  void Paint() override;
  void CreateWnd() override;
  void DoEnter() override;
  void DoExit() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void HandleChange();
  void HandleEditValueChanged();
  void ExitEdit(bool AFireExit);
  void HandleHeightNeeded();
  // The edit value alone, for a descendant that rebuilds it from its text.
  void StoreEditValue(const Variant& V) { FEditValue = V; }
  // Set by a key-down that restored the value with Esc, until the Esc character comes.
  bool EscapeHandled() const { return FEscapeHandled; }

 private:
  void Setup();
  void SetPlainValueModified(bool Value) { FValueModified = Value; }
  bool InnerEditMayBeMissing() const;
  void ConnectOwnProperties() {
    FProperties->OnPropertiesChanged = [this](TObject* Sender) { ActivePropertiesChanged(Sender); };
  }
  void ReadHeight(TReader* Reader);
  void WriteHeight(TWriter* Writer);
  void ReadWidth(TReader* Reader);
  void WriteWidth(TWriter* Writer);
  void WMCut(TMessage& M);
  void WMCopy(TMessage& M);
  void WMPaste(TMessage& M);
  void WMNCCalcSize(TMessage& M);
  void CMDialogChar(TMessage& M);
  void CMShowingChanged(TMessage& M);

  TuiCustomEditClasses FClasses;
  bool FAutoSize = true;
  Integer FCaptureButtonIndex = -1;
  std::unique_ptr<TuiEditChangeEventsCatcher> FChangeEventsCatcher;
  Integer FClickLock = 0;
  std::unique_ptr<TuiTimer> FDoubleClickTimer;
  TuiCustomEditData* FCurrentEditData = nullptr;
  bool FEditingStart = false;
  Integer FValueSettingLock = 0;
  bool FRememberedFocus = false;
  bool FHandleGuard = false;
  IuiCustomInnerEdit* FInnerEdit = nullptr;
  TWndMethod FSavedInnerWindowProc;
  bool FInnerHooked = false;
  TuiEditContentParamsCache FContentParams;
  bool FValueValidated = false;
  bool FValidating = false;
  bool FEscapeHandled = false;
  bool FFirstParentPending = false;
  bool FInPlace = false;
  bool FPosting = false;
  bool FUserValueChange = false;
  bool FChangedSinceEnter = false;
  bool FValueModified = false;
  Variant FSavedEditValue;
  std::vector<std::pair<bool, bool>> FModifiedFlags;
  TuiEditRepositoryItem* FRepositoryItem = nullptr;
  bool FTransparent = false;
  bool FFocusingForValidation = false;
  std::unique_ptr<TuiEditDataBinding> FDataBinding;
  Variant FEditValue;
  std::unique_ptr<TuiCustomEditProperties> FProperties;
  bool FRegionUpdating = false;
  bool FActivated = false;
  // While a WM_KILLFOCUS for a window outside the editor is handled: the focus is leaving.
  bool FFocusLeaving = false;
};
