// The border width of window controls: a margin between the window's frame and its client area,
// taken from the client when the frame is measured and filled with the control's brush.
#include "platform/forms/Controls.h"
#include "platform/forms/Graphics.h"

void TWinControl::SetBorderWidth(Integer Value) {
  if (Value < 0) Value = 0;
  if (FBorderWidth == Value) return;
  FBorderWidth = Value;
  if (FHandle == nullptr) return;
  SetWindowPos(FHandle, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Realign();
}

void TWinControl::WMNCCalcSize(TMessage& M) {
  Inherited(TWinControl::StaticClass(), M);
  if (FBorderWidth == 0) return;
  RECT& r = *reinterpret_cast<RECT*>(M.LParam);
  // A window too small for both margins keeps an empty client at its middle.
  const LONG dx = std::min<LONG>(FBorderWidth, (r.right - r.left) / 2);
  const LONG dy = std::min<LONG>(FBorderWidth, (r.bottom - r.top) / 2);
  r.left += dx;
  r.right -= dx;
  r.top += dy;
  r.bottom -= dy;
}

void TWinControl::WMNCPaint(TMessage& M) {
  Inherited(TWinControl::StaticClass(), M);
  if (FBorderWidth == 0 || FHandle == nullptr) return;
  RECT window, client;
  ::GetWindowRect(FHandle, &window);
  ::GetClientRect(FHandle, &client);
  POINT origin{0, 0};
  ::ClientToScreen(FHandle, &origin);
  // The client rectangle in window coordinates, then the margin around it.
  OffsetRect(&client, origin.x - window.left, origin.y - window.top);
  RECT margin = client;
  InflateRect(&margin, FBorderWidth, FBorderWidth);
  HDC dc = GetWindowDC(FHandle);
  if (dc == nullptr) return;
  ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
  FillRect(dc, &margin, FBrush->Handle());
  ReleaseDC(FHandle, dc);
}
