#include "controls/editors/popup/SizingFrame.h"

#include "platform/forms/Bitmap.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/WinUser.h"

DEFINE_METACLASS(TuiSizingFrame)

TuiSizingFrame::TuiSizingFrame() { Canvas()->Brush()->SetBitmap(AllocPatternBitmap(clBlack, clWhite)); }

void TuiSizingFrame::ShowFrame(const TRect& R, Integer AThickness) {
  MoveImageTo(TPoint{R.left, R.top});
  SetBounds(R.left, R.top, R.right - R.left, R.bottom - R.top);
  const Integer w = R.right - R.left, h = R.bottom - R.top;
  HRGN band = CreateRectRgn(0, 0, w, h);
  if (w > 2 * AThickness && h > 2 * AThickness) {
    HRGN inner = CreateRectRgn(AThickness, AThickness, w - AThickness, h - AThickness);
    CombineRgn(band, band, inner, RGN_DIFF);
    DeleteObject(inner);
  }
  SetWindowRgn(Handle(), band, TRUE);
  ShowImage();
}

void TuiSizingFrame::HideFrame() {
  if (HandleAllocated()) ShowWindow(WindowHandle(), SW_HIDE);
}

bool TuiSizingFrame::FrameShown() { return HandleAllocated() && IsWindowVisible(WindowHandle()); }

void TuiSizingFrame::Paint() { Canvas()->FillRect(GetClientRect()); }
