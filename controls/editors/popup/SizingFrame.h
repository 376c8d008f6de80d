#pragma once
// The frame an editor popup shows while the user sizes it: a band of a few pixels round the new
// bounds. A drawing on the screen's device context reaches no window here, and a desktop shows a
// window whole whatever its region (one window would hide the popup under its middle), so each
// side is a thin window of its own, never activated, that the mouse passes through.
#include <array>
#include <memory>

#include "controls/framework/popups/PopupWindow.h"

// One side of the frame.
class TuiSizingFrameSide : public TuiCustomDragImage {
  DECLARE_METACLASS(TuiSizingFrameSide, TuiCustomDragImage)
 public:
  TuiSizingFrameSide();

 protected:
  void Paint() override;
};

class TuiSizingFrame {
 public:
  // Shows the band of AThickness pixels inside R (screen coordinates).
  void ShowFrame(const TRect& R, Integer AThickness);
  void HideFrame();

 private:
  // Top, bottom, left, right; made when first shown.
  std::array<std::unique_ptr<TuiSizingFrameSide>, 4> FSides;
};
