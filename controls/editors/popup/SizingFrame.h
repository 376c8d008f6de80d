#pragma once
// The frame an editor popup shows while the user sizes it: a band of a few pixels round the new
// bounds, in a window of its own that is never activated and lets the mouse through (a drawing on
// the screen's device context reaches no window here).
#include "controls/framework/popups/PopupWindow.h"

class TuiSizingFrame : public TuiCustomDragImage {
  DECLARE_METACLASS(TuiSizingFrame, TuiCustomDragImage)
 public:
  TuiSizingFrame();
  // Shows the band of AThickness pixels inside R (screen coordinates).
  void ShowFrame(const TRect& R, Integer AThickness);
  void HideFrame();
  bool FrameShown();

 protected:
  void Paint() override;
};
