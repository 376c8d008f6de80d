#pragma once
// What the view calculation and painting ask of the editor control they work for. The editor
// implements it; hosts that paint values in place have none and pass null.
#include "platform/forms/Controls.h"

class TuiCustomEditStyle;

class IuiEditViewHost {
 public:
  virtual ~IuiEditViewHost() = default;
  virtual TControl* HostControl() = 0;
  virtual HWND HostWindow() = 0;
  // The style of the editor's current state.
  virtual TuiCustomEditStyle* ActiveStyle() = 0;
  virtual bool IsValueEditFocused() = 0;
  virtual void TrackedMouseArea(TRect& R) = 0;
  virtual bool HoldsMouseCapture() = 0;
  // The button the editor holds the mouse capture for, -1 when none.
  virtual Integer CaptureButtonIndex() = 0;
  virtual bool UsesParentColorByDefault() = 0;
  virtual bool UsesParentBackground() = 0;
  virtual bool HasOwnBackground() = 0;
  virtual bool Transparent() = 0;
  virtual bool InnerControlVisible() = 0;
  virtual bool PaintsAsCopy() = 0;
  // Whether the editor offers the container's inner-control interface.
  virtual bool OffersInnerControl() = 0;
  // The inner edit's bounds, when there is one.
  virtual bool InnerEditBounds(TRect& R) = 0;
  virtual bool SkipButtonsPaint(HDC DC) = 0;
  virtual TSizeConstraints* Constraints() = 0;
};
