#pragma once
// TuiCustomDropDownEdit: the mask editor with a drop-down button and a popup window that opens
// under (or over) it. It owns the drop-down cycle: when the popup opens (button, keys, typing,
// activation, a click on a fixed list), how its settings and content are prepared and placed,
// which keys and mouse actions close it, and what a closing commits to the editor's value. The
// opening is posted: DropDown returns before the popup shows.
#include <memory>

#include "controls/editors/control/EditFinally.h"
#include "controls/editors/dropdown/DropDownEditData.h"
#include "controls/editors/dropdown/DropDownEditProperties.h"
#include "controls/editors/dropdown/EditPopupControlLookAndFeel.h"
#include "controls/editors/mask/MaskEdit.h"
#include "controls/editors/popup/EditPopupWindow.h"
#include "controls/editors/values/VariantRoutines.h"

// Private message: bring the popup's list in line with the editor's text (after a paste).
inline constexpr UINT UIM_SYNCLOOKUPWITHTEXT = 0x8097;

class TuiCustomDropDownEdit : public TuiCustomMaskEdit, public IuiDropDownEditHost {
  DECLARE_METACLASS(TuiCustomDropDownEdit, TuiCustomMaskEdit)
  DECLARE_MESSAGE_TABLE
 public:
  ~TuiCustomDropDownEdit() override;

  // The classes of the drop-down editor; descendants replace the ones they change.
  static TuiCustomEditClasses DropDownEditClasses();

  TuiCustomDropDownEditProperties* DropDownProperties() {
    return static_cast<TuiCustomDropDownEditProperties*>(EffectiveProperties());
  }
  TuiCustomEditPopupWindow* PopupWindow() const { return FPopupWindow.get(); }
  TuiEditPopupControlLookAndFeel* PopupLookAndFeel() const { return FPopupLookAndFeel.get(); }
  bool PopupInitialized() const { return FPopupInitialized; }
  bool HotWhileOpen() const { return FHotWhileOpen; }
  bool PopupResized() const { return FPopupResized; }
  TuiPopupCloseReason CloseUpReason() const { return FCloseUpReason; }
  void SetCloseUpReason(TuiPopupCloseReason Value) { FCloseUpReason = Value; }

  // The part of an in-place editor its host shows (own coordinates); empty: the whole editor.
  TRect InplaceVisibleBounds{};

  // Opens (posted) or closes (pcrOther) the popup; nothing when it already is so.
  void ChangeDropDownState(bool AValue);
  // An opening still queued is dropped, and the popup is released as if it had closed.
  void ProcessPendingPopupClose();
  void UpdateHotWhileOpen();
  void SynchronizeLookupWithText();

  // New virtual operations, in their slot order (CloseUp, ReleasePopup, GetPopupContentSize and
  // PositionPopupContent are the popup's host operations below).
  virtual bool CanDropDown() { return false; }
  virtual void CreatePopupWindow();
  virtual void DoCloseUp();
  virtual void InitPopup();
  virtual void NotifyPopupShown();
  virtual void DropDown();
  virtual TWinControl* GetPopupFocusedControl();
  virtual void AttachPopupContent();
  virtual void SetupPopupWindowProperties();
  virtual void SetupPopupWindow();
  // Reached by the popup window's events.
  virtual void PopupWindowCloseQuery(TObject* Sender, bool& CanClose);
  virtual void PopupWindowClosed(TObject* Sender);
  virtual void PopupWindowShowed(TObject* Sender);

  // IuiDropDownEditHost
  void GetPopupOwnerBounds(TRect& R) override;
  void GetPopupContentSize(TSize& ASize) override = 0;
  void PositionPopupContent(const TRect& R) override;
  bool PopupSizeStored() override { return FPopupSizeStored; }
  void SetPopupSizeStored(bool Value) override { FPopupSizeStored = Value; }
  void SetPopupResized(bool Value) override { FPopupResized = Value; }
  bool PopupLimitedToWorkArea() override { return DropDownProperties()->PopupFitsWorkArea(); }
  // Also the container's answer: one answer for the editor and its popup.
  bool DrawsNatively() override { return TuiCustomMaskEdit::DrawsNatively(); }
  TuiLookAndFeelKind PopupLookAndFeelKind() override;
  TuiLookAndFeelPainterClass PopupSkinPainter() override;
  bool UsesVisualLookupData() override;
  bool CanResizeVisualArea(TSize& AContentSize, Integer AMaxHeight, Integer AMaxWidth) override;
  void CloseUp(TuiPopupCloseReason AReason) override;
  void ReleasePopup() override;
  // The toggle keys (Alt+Up, Alt+Down, F4) open or close the popup; Enter and Esc close an open one.
  void ProcessPopupKey(Word& Key, TShiftState Shift) override;

  // Overrides of the editors below.
  bool HasOpenPopup() override;
  bool Focused() override;
  void StartInplaceEditing(TuiCustomEditData*& AEditData) override;
  void StartInplaceEditingByKey(char Key, TuiCustomEditData*& AEditData) override;
  void StartInplaceEditingByMouse(TShiftState Shift, Integer X, Integer Y, TuiCustomEditData*& AEditData) override;
  bool EndInplaceEditing() override;
  void StyleObjectChanged(TObject* Sender) override;
  TuiCustomEditViewData* BuildViewData() override;
  void ButtonDown(Integer AVisibleIndex) override;
  void ProcessKeyDown(Word& Key, TShiftState Shift) override;
  void ProcessKeyPress(char& Key) override;
  void BeforeTabKey(TShiftState Shift) override;
  void FocusChanged() override;
  void EditDataCleared() override;
  TuiContainerStyleValues IgnoredStyleValues() override;
  bool IsButtonClickShortCut(Word Key, TShiftState Shift) override;
  void ActivePropertiesChanged(TObject* Sender) override;
  void PasteValueFromClipboard() override;
  bool RecalcContainer(const TPoint& P, Integer AButton, TShiftState AShift, bool AIsMouseEvent) override;
  bool ForwardsActivationKey(char AKey) override;
  bool WantsTabKey() override;
  bool CanNavigateLookup(bool AByWheel) override;

 protected:
  TuiCustomDropDownEdit(TComponent* AOwner, bool AIsInplace, const TuiCustomEditClasses& AClasses);
  void SetupEditParts() override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void DoExit() override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Steps through the own Properties and then the repository item's, those of kind P: the order
  // in which an editor's Properties events fire.
  template <typename P, typename F>
  void ForEachProperties(F&& AStep) {
    if (auto* own = dynamic_cast<P*>(Properties())) AStep(own);
    if (auto* item = dynamic_cast<P*>(RepositoryItemProperties())) AStep(item);
  }
  // OnPopupClosed of the own Properties, then of the repository item's.
  void FireClosePopup(TuiPopupCloseReason AReason);
  // The own Properties' event, then the repository item's.
  void FireNotify(TNotifyEvent TuiCustomDropDownEditProperties::*AEvent);
  TuiCustomDropDownEditData* DropDownEditData() {
    return dynamic_cast<TuiCustomDropDownEditData*>(CurrentEditData());
  }
  // Runs AStep on the lookup data with the click held; true when it moved the current key.
  template <typename F>
  bool MovesLookupKey(F&& AStep) {
    Variant before, after;
    LookupData()->ReadCurrentKey(before);
    HoldClick(true);
    WithFinally(AStep, [&] { HoldClick(false); });
    LookupData()->ReadCurrentKey(after);
    return !VariantsEqual(before, after);
  }
  // A popup-open message is queued for the popup window.
  bool PopupOpeningQueued();
  // Posts a typed character after the opening to a popup that has a control to take it; false
  // when there is none.
  bool PostCharToPopup(unsigned char AChar);

 private:
  void SetupDropDownEditParts();
  void CMHintShow(TMessage& M);
  void UIMSyncLookupWithText(TMessage& M) { SynchronizeLookupWithText(); }

  bool FActivatingByMouse = false;
  bool FHotWhileOpen = false;
  std::unique_ptr<TuiEditPopupControlLookAndFeel> FPopupLookAndFeel;
  bool FPopupInitialized = false;
  bool FPopupSizeStored = false;
  bool FPopupResized = false;
  TuiPopupCloseReason FCloseUpReason = pcrOther;
  std::unique_ptr<TuiCustomEditPopupWindow> FPopupWindow;
};

// The inner text control of a drop-down editor: no hint while the popup is open.
class TuiCustomDropDownInnerEdit : public TuiCustomInnerTextEdit {
  DECLARE_METACLASS(TuiCustomDropDownInnerEdit, TuiCustomInnerTextEdit)
  DECLARE_MESSAGE_TABLE
 public:
  using TuiCustomInnerTextEdit::TuiCustomInnerTextEdit;

 private:
  void CMHintShow(TMessage& M);
};
