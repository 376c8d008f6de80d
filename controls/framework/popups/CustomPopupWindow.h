#pragma once
// TuiCustomPopupWindow: the popup form that a control (its owner control, typically a drop-down
// editor) shows below or beside itself. Over the borderless popup form it adds a container style
// and view info for its frame, focus capture, a modal message loop, work-area correction, close and
// show events, and its place in the unit-wide list of shown popups that the container unit's hooks
// watch (PopupHooks.cpp).
#include <memory>

#include "controls/framework/containers/ContainerStyle.h"
#include "controls/framework/containers/ContainerViewInfo.h"
#include "controls/framework/popups/PopupWindow.h"

// Private messages: close the popup, pop it up again.
inline constexpr UINT UIM_POPUPCLOSE = 0x807D;
inline constexpr UINT UIM_POPUPAGAIN = 0x807E;

class TuiCustomPopupWindow : public TuiPopupWindow {
  DECLARE_METACLASS(TuiCustomPopupWindow, TuiPopupWindow)
  DECLARE_MESSAGE_TABLE
 public:
  explicit TuiCustomPopupWindow(TWinControl* AOwnerControl);
  ~TuiCustomPopupWindow() override;

  // Virtual operations, in their slot order.
  virtual bool LimitsSizeToWorkArea() { return false; }
  virtual void DoClosed() { CallNotify(this, OnPopupHidden); }
  virtual void DoClosing() { CallNotify(this, OnPopupHiding); }
  virtual void DoShowed() { CallNotify(this, OnPopupShown); }
  virtual void DoShowing() { CallNotify(this, OnPopupShowing); }
  virtual bool ErasesBackground() { return false; }
  virtual bool IsSysKeyAccepted(Word Key) { return (Key >= 33 && Key <= 40) || Key == 115; }
  virtual void ModalCloseUp() { ClosePopup(); }
  virtual bool ConsumesOutsideClick(HWND AWnd, UINT AMessage, const TPoint& P, TShiftState AShift) { return false; }
  virtual void StyleChanged(TObject* Sender) {}
  virtual void CorrectBoundsToWorkArea(TPoint& P);
  virtual void Popup(TWinControl* AFocusedControl);

  void ClosePopup() override;
  void InitPopup() override {}
  void GetOwnerScreenBounds(TRect& R) override;
  bool Focused() override;
  bool CanFocus() override { return GetVisible(); }
  bool IsShortCut(TWMKey& Message) override;

  TWinControl* AnchorControl() const { return FAnchorControl; }
  TuiContainerStyle* Style() const { return FStyle.get(); }
  TuiContainerViewInfo* ViewInfo() const { return FViewInfo.get(); }
  TWinControl* FocusedControl() const { return FFocusedControl; }
  // The control the next posted pop-up (0x807E) focuses.
  void SetPopupFocusedControl(TWinControl* AControl);
  bool TakesFocus() const { return FTakesFocus; }
  void SetTakesFocus(bool Value);
  bool StaysOnTop() const { return FStaysOnTop; }
  void SetStaysOnTop(bool Value);
  bool RunsModal = true;
  void LockDeactivate(bool ALock);
  bool DeactivateLocked() const { return FDeactivateLock > 0; }
  bool OwnerControlShown();
  bool HasOwnCapture();

  TNotifyEvent OnPopupHidden, OnPopupHiding, OnPopupShown, OnPopupShowing;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // For descendants with their own style and view info classes.
  TuiCustomPopupWindow(TWinControl* AOwnerControl, const TuiContainerStyleFactory& AStyleClass,
                       TuiContainerViewInfo* AViewInfo);
  void AdjustClientRect(TRect& R) override { R = FViewInfo->InnerArea; }
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Deactivate() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void Paint() override;
  void VisibleChanged() override;
  virtual void MouseEnter(TControl* AControl) {}
  virtual void MouseLeave(TControl* AControl) {}

 private:
  void Repopup();
  void WMActivateApp(TMessage& M) {}
  void WMEraseBkgnd(TMessage& M);
  void UIMPopupClose(TMessage& M);
  void UIMPopupAgain(TMessage& M) { Popup(FFocusedControl); }
  void CMMouseEnter(TMessage& M);
  void CMMouseLeave(TMessage& M);

  bool FTakesFocus = true;
  Integer FDeactivateLock = 0;
  TWinControl* FFocusedControl = nullptr;
  bool FStaysOnTop = false;
  TWinControl* FAnchorControl;
  std::unique_ptr<TuiContainerStyle> FStyle;
  std::unique_ptr<TuiContainerViewInfo> FViewInfo;
};

bool PopupIsShown(TuiCustomPopupWindow* AWindow);
void PostPopupCloseRequest(TuiCustomPopupWindow* APopup);
// AWnd is a descendant of AControl's window, of one of its windowed children, or belongs to a shown
// popup opened from it.
bool IsWindowWithin(TWinControl* AControl, HWND AWnd);
bool IsControlWindowOrRelated(TWinControl* AControl, HWND AWnd, bool AIncludeRelated);
// AWnd belongs to the form of AOwnerControl (or the outermost window that form is embedded in).
bool IsOwnerFormWindow(TWinControl* AOwnerControl, HWND AWnd);
