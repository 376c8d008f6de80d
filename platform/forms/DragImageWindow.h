#pragma once
// The window a drag image list shows under the pointer: borderless, on top, never activated, shaped
// to the image's opaque pixels and transparent to the mouse, so the drop target is still found below.
#include "platform/forms/Controls.h"

class TImageList;

class TDragImageWindow : public TCustomControl {
  DECLARE_METACLASS(TDragImageWindow, TCustomControl)
  DECLARE_MESSAGE_TABLE
 public:
  TDragImageWindow(TImageList* Images, Integer Index);
  // Places the image's top-left corner at a screen point.
  void MoveTo(int X, int Y);
  void SetShown(bool Value);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Paint() override;

 private:
  void WMNCHitTest(TMessage& M);
  void WMEraseBkgnd(TMessage& M);
  TImageList* FImages;
  Integer FIndex;
};
