#pragma once
// The borderless, always-on-top form the library's floating windows are made from: it places
// itself beside, above or below its owner's rectangle inside the work area, sizes itself around its
// children, draws one of three frames and closes when it loses activation. TuiCustomDragImage is a
// translucent, click-through popup that follows the mouse during a drag.
#include <memory>

#include "controls/framework/canvas/Canvas.h"
#include "platform/forms/Forms.h"

class TuiPopupWindow : public TForm {
  DECLARE_METACLASS(TuiPopupWindow, TForm)
  DECLARE_MESSAGE_TABLE
 public:
  TuiPopupWindow();
  ~TuiPopupWindow() override;

  bool Adjustable = true;
  Byte HorzAlignment = 0;  // 0 left, 1 centre, 2 right
  Byte VertAlignment = 2;  // 0 top, 1 centre, 2 bottom
  Integer FrameGap = 0;
  Byte FrameBorderStyle = 0;  // 0 none, 1 single line, 2 raised edge, 3 raised double edge
  Byte Direction = 1;         // 0 beside the owner, 1 above or below it
  TColor FrameLineColor = clWindowText;
  TRect AnchorBounds{};
  TControl* AnchorParent = nullptr;

  TuiCanvas* UiCanvas() const { return FUiCanvas.get(); }
  virtual void ComputePopupOrigin(TPoint& APosition);
  virtual void CalculateSize();
  virtual Integer GetBorderWidth(Integer ASide);
  virtual void GetClientBounds(TRect& R);
  virtual Integer GetFrameThickness(Integer ASide);
  virtual void GetOwnerScreenBounds(TRect& R);
  virtual void InitPopup();
  virtual void DrawFrame();
  virtual void ClosePopup();
  virtual void OpenPopup();

 protected:
  void Paint() override;
  void Deactivate() override;
  virtual void VisibleChanged() {}
  HWND PreviousActiveWindow() const { return FPreviousActiveWindow; }

 private:
  void WMActivate(TMessage& M);
  void WMActivateApp(TMessage& M);
  void CMVisibleChanged(TMessage& M);
  std::unique_ptr<TuiCanvas> FUiCanvas;
  HWND FPreviousActiveWindow = nullptr;
};

// The opacity of drag images.
inline constexpr Byte uiDragImageAlpha = 180;

class TuiCustomDragImage : public TuiPopupWindow {
  DECLARE_METACLASS(TuiCustomDragImage, TuiPopupWindow)
  DECLARE_MESSAGE_TABLE
 public:
  TuiCustomDragImage();
  TPoint PlacementShift{0, 0};
  void MoveImageTo(const TPoint& P);
  void ShowImage();

 protected:
  void CreateParams(TCreateParams& Params) override;

 private:
  void WMEraseBkgnd(TMessage& M);
  void WMNCHitTest(TMessage& M);
};
