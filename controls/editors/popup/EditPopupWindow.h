#pragma once
// TuiCustomEditPopupWindow: the window a drop-down editor opens under or over itself. On the
// container popup it adds its size from the editor's settings and content, the editor popup's frame
// (view info), sizing with the mouse along its free edges and on the grip, limits against the work
// area, a window region that cuts the shadow where it would cover the editor, and the close button.
// TuiComboBoxPopupWindow changes only the size rule, TuiPopupEditPopupWindow only the view info.
#include <memory>

#include "controls/editors/popup/DropDownEditHost.h"
#include "controls/editors/popup/EditPopupWindowViewInfo.h"
#include "controls/framework/popups/CustomPopupWindow.h"

// Private message: a character (low byte of WParam) for the control focused in the popup.
inline constexpr UINT UIM_POPUPCHAR = 0x8096;

class TuiSizingFrame;

class TuiCustomEditPopupWindow : public TuiCustomPopupWindow {
  DECLARE_METACLASS(TuiCustomEditPopupWindow, TuiCustomPopupWindow)
  DECLARE_MESSAGE_TABLE
 public:
  // AOwnerControl is the drop-down editor (an IuiDropDownEditHost).
  explicit TuiCustomEditPopupWindow(TWinControl* AOwnerControl);
  ~TuiCustomEditPopupWindow() override;

  // Settings the editor copies in before every opening.
  bool PopupAutoSize = false;
  Integer PopupMinHeight = 0, PopupMinWidth = 0;
  Integer PopupHeight = 0, PopupWidth = 0;
  bool PopupSizeable = false;
  // Set by the editor while it computes size and position: every size passes then.
  bool Calculating = false;
  TuiEditPopupBorderStyle GetPopupBorderStyle() const { return EditViewInfo()->PopupBorderStyle; }
  void SetPopupBorderStyle(TuiEditPopupBorderStyle Value) { EditViewInfo()->PopupBorderStyle = Value; }
  bool GetPopupClientEdge() const { return EditViewInfo()->HasClientEdge; }
  void SetPopupClientEdge(bool Value) { EditViewInfo()->HasClientEdge = Value; }
  bool GetShowCloseButton() const { return EditViewInfo()->ShowCloseButton; }
  void SetShowCloseButton(bool Value) { EditViewInfo()->ShowCloseButton = Value; }
  bool GetNativeStyle() const { return EditViewInfo()->NativeStyle; }
  void SetNativeStyle(bool Value) { EditViewInfo()->NativeStyle = Value; }
  bool GetShadow() const { return EditViewInfo()->Shadow; }
  void SetShadow(bool Value) { EditViewInfo()->Shadow = Value; }
  bool GetPopupSysPanelStyle() const { return EditViewInfo()->SysPanelStyle; }
  void SetPopupSysPanelStyle(bool Value) { EditViewInfo()->SysPanelStyle = Value; }
  void SetPopupSizeable(bool Value) {
    PopupSizeable = Value;
    EditViewInfo()->Sizeable = Value;
  }

  TuiCustomEditPopupWindowViewInfo* EditViewInfo() const {
    return static_cast<TuiCustomEditPopupWindowViewInfo*>(ViewInfo());
  }
  IuiDropDownEditHost* Edit() const { return FEdit; }

  // Virtual operations, in their slot order.
  virtual bool CanResize(Integer& ANewWidth, Integer& ANewHeight);
  void ComputePopupOrigin(TPoint& P) override;
  void CalculateSize() override;
  bool LimitsSizeToWorkArea() override { return FEdit->PopupLimitedToWorkArea(); }
  void DoClosed() override;
  void DoClosing() override;
  void DoShowed() override;
  void ModalCloseUp() override;
  void Popup(TWinControl* AFocusedControl) override;
  virtual void ComputeViewInfo();
  virtual void SendCharToFocusedControl(char AChar);
  virtual void GetMinSize(TSize& ASize);

  // The editor drops the window when its own goes.
  using TuiCustomPopupWindow::DestroyHandle;
  void Rebuild();
  void InvalidateArea(const TRect& R);
  void UpdateRegion();
  // The largest content the screen allows beside the editor.
  void GetMaxVisualAreaSize(TSize& ASize);
  // Moves the inverted sizing frame to R; an empty R (or no sizing) only erases it.
  void DrawSizingFrame(const TRect& R);
  // Whether a sizing frame shows on the screen now (one popup sizes at a time).
  static bool SizingFrameShown();
  static bool Sizing();

 protected:
  TuiCustomEditPopupWindow(TWinControl* AOwnerControl, TuiCustomEditPopupWindowViewInfo* AViewInfo);
  void AdjustClientRect(TRect& R) override;
  void CreateParams(TCreateParams& Params) override;
  void ConstrainedResize(Integer& AWidth, Integer& AHeight) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Resize() override;
  void MouseLeave(TControl* AControl) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void GetClientExtents(TRect& R) { EditViewInfo()->GetClientExtents(R); }
  TRect OwnerScreenBounds();

 private:
  void UIMPopupChar(TMessage& M);
  void CMDialogKey(TMessage& M);
  void SetCloseButtonState(Integer AState);
  void ShowPointer(TCursor ACursor);
  void ShowSizingCursor(Integer X, Integer Y);
  IuiDropDownEditHost* FEdit;
  std::unique_ptr<TuiSizingFrame> FSizingFrame;
};

class TuiComboBoxPopupWindow : public TuiCustomEditPopupWindow {
  DECLARE_METACLASS(TuiComboBoxPopupWindow, TuiCustomEditPopupWindow)
 public:
  using TuiCustomEditPopupWindow::TuiCustomEditPopupWindow;
  void CalculateSize() override;
};

class TuiPopupEditPopupWindow : public TuiCustomEditPopupWindow {
  DECLARE_METACLASS(TuiPopupEditPopupWindow, TuiCustomEditPopupWindow)
 public:
  explicit TuiPopupEditPopupWindow(TWinControl* AOwnerControl);
};
