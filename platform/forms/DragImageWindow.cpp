/*
 * Shows one image of an image list in a popup window cut to the image's opaque pixels.
 * CreateParams picks the popup styles, CreateWnd builds the shape once there is a handle to give
 * it to, and Paint draws the image at the window's origin. The image list is borrowed, so it has
 * to outlive the window.
 */
#include "platform/forms/DragImageWindow.h"

#include "platform/forms/ImgList.h"
#include "platform/gdi/Gdi.h"

DEFINE_METACLASS(TDragImageWindow)

BEGIN_MESSAGE_TABLE(TDragImageWindow)
  MESSAGE_HANDLER(WM_NCHITTEST, &TDragImageWindow::WMNCHitTest)
  MESSAGE_HANDLER(WM_ERASEBKGND, &TDragImageWindow::WMEraseBkgnd)
END_MESSAGE_TABLE

TDragImageWindow::TDragImageWindow(TImageList* Images, Integer Index)
    : TCustomControl(nullptr), FImages(Images), FIndex(Index) {
  SetBounds(0, 0, Images->GetWidth(), Images->GetHeight());
}

void TDragImageWindow::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style = WS_POPUP;
  Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT;
  Params.WndParent = nullptr;
}

void TDragImageWindow::CreateWnd() {
  TCustomControl::CreateWnd();
  // The shape: one rectangle per run of opaque pixels in each row.
  HRGN shape = CreateRectRgn(0, 0, 0, 0);
  for (int y = 0; y < FImages->GetHeight(); ++y) {
    int x = 0;
    while (x < FImages->GetWidth()) {
      if (!FImages->Opaque(FIndex, x, y)) {
        ++x;
        continue;
      }
      // With pixels 3, 4 and 5 opaque, start is 3 and x stops at 6, which gives the rectangle (3,
      // y, 6, y + 1): the right and bottom edges of a region are exclusive.
      const int start = x;
      while (x < FImages->GetWidth() && FImages->Opaque(FIndex, x, y)) ++x;
      HRGN run = CreateRectRgn(start, y, x, y + 1);
      CombineRgn(shape, shape, run, RGN_OR);
      DeleteObject(run);
    }
  }
  SetWindowRgn(WindowHandle(), shape, FALSE);  // the window owns the region from here
}

void TDragImageWindow::MoveTo(int X, int Y) {
  if (X == GetLeft() && Y == GetTop()) return;
  SetBounds(X, Y, GetWidth(), GetHeight());
}

void TDragImageWindow::SetShown(bool Value) {
  HandleNeeded();
  if (Value == (IsWindowVisible(WindowHandle()) != FALSE)) return;
  ShowWindow(WindowHandle(), Value ? SW_SHOWNOACTIVATE : SW_HIDE);
  if (Value) UpdateWindow(WindowHandle());
}

void TDragImageWindow::Paint() { FImages->Draw(Canvas(), 0, 0, FIndex); }

void TDragImageWindow::WMNCHitTest(TMessage& M) { M.Result = HTTRANSPARENT; }
// A nonzero result reports the background as erased, so nothing is filled before Paint.
void TDragImageWindow::WMEraseBkgnd(TMessage& M) { M.Result = 1; }
