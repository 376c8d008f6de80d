/*
 * Splits a rectangle into four strips and shows each as a window filled with a black and white
 * pattern brush. ShowFrame makes a side the first time its strip has an area and moves it on later
 * calls; HideFrame keeps the sides for reuse.
 */
#include "controls/editors/popup/SizingFrame.h"

#include <algorithm>

#include "platform/forms/Bitmap.h"
#include "platform/ui/WinUser.h"

DEFINE_METACLASS(TuiSizingFrameSide)

TuiSizingFrameSide::TuiSizingFrameSide() { Canvas()->Brush()->SetBitmap(AllocPatternBitmap(clBlack, clWhite)); }

void TuiSizingFrameSide::Paint() { Canvas()->FillRect(GetClientRect()); }

void TuiSizingFrame::ShowFrame(const TRect& R, Integer AThickness) {
  const Integer w = R.right - R.left, h = R.bottom - R.top;
  // The thickness is cut to the size of R, and the side strips get only the height left between
  // top and bottom. With thickness 4, a height of 10 leaves side strips 2 high; a height of 6
  // leaves 0, so the sides are hidden.
  const Integer n = std::min({AThickness, w, h});
  const Integer inner = std::max<Integer>(0, h - 2 * n);
  const std::array<TRect, 4> bands{TRect{R.left, R.top, R.right, R.top + n},
                                   TRect{R.left, R.bottom - n, R.right, R.bottom},
                                   TRect{R.left, R.top + n, R.left + n, R.top + n + inner},
                                   TRect{R.right - n, R.top + n, R.right, R.top + n + inner}};
  for (std::size_t i = 0; i < FSides.size(); ++i) {
    const TRect& b = bands[i];
    std::unique_ptr<TuiSizingFrameSide>& side = FSides[i];
    if (b.right <= b.left || b.bottom <= b.top) {
      if (side && side->HandleAllocated()) ShowWindow(side->WindowHandle(), SW_HIDE);
      continue;
    }
    if (!side) side = std::make_unique<TuiSizingFrameSide>();
    side->SetBounds(b.left, b.top, b.right - b.left, b.bottom - b.top);
    side->ShowImage();
  }
}

void TuiSizingFrame::HideFrame() {
  for (const auto& side : FSides)
    if (side && side->HandleAllocated()) ShowWindow(side->WindowHandle(), SW_HIDE);
}
