/*
 * Reads the screen's depth, resolution and system metrics once at start-up, creates the shared XOR
 * pen and registers the view's cursors and class. The rest of the program reads the results
 * through one constant reference, and the shutdown step takes back the class and the pen.
 */
#include "image/view/ImageViewUnit.h"

#include <memory>

#include "image/model/core/IESettings.h"
#include "image/view/IEViewCursors.h"
#include "image/view/TIEImageView.h"
#include "platform/forms/Graphics.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/WinUser.h"

namespace {
TImageViewUnitValues& Values() {
  // Built at the first call, so a reader that comes before the start-up step finds the defaults.
  static TImageViewUnitValues v;
  return v;
}
std::unique_ptr<TPen>& SharedPen() {
  static std::unique_ptr<TPen> pen;
  return pen;
}

void InitImageViewUnit() {
  TImageViewUnitValues& v = Values();
  HDC dc = GetDC(nullptr);
  // Without a screen context the defaults stay: 32 bits per pixel and 96 dpi.
  if (dc != nullptr) {
    v.ScreenBitsPerPixel = GetDeviceCaps(dc, BITSPIXEL);
    v.ScreenDpiX = GetDeviceCaps(dc, LOGPIXELSX);
    v.ScreenDpiY = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
  }
  v.RemoteSession = IEIsRemoteSession();
  v.MMX = IEIsMMXSupported();
  v.CxEdge = GetSystemMetrics(SM_CXEDGE);
  v.CyEdge = GetSystemMetrics(SM_CYEDGE);
  v.CxBorder = GetSystemMetrics(SM_CXBORDER);
  v.CyBorder = GetSystemMetrics(SM_CYBORDER);
  v.CyHScroll = GetSystemMetrics(SM_CYHSCROLL);
  v.CxVScroll = GetSystemMetrics(SM_CXVSCROLL);
  v.PixelGridZoomThreshold = 400.0;
  auto& pen = SharedPen();
  pen = std::make_unique<TPen>();
  pen->SetMode(pmNot);
  pen->SetStyle(psSolid);
  pen->SetWidth(1);
  v.XorPen = pen.get();
  IERegisterViewCursors();
  // Form descriptions name the view by its class.
  RegisterClass(TIEImageView::StaticClass());
}

void DoneImageViewUnit() {
  UnRegisterClass(TIEImageView::StaticClass());
  // The plain pointer is cleared before its owner frees the pen, so it never points to a dead
  // object.
  Values().XorPen = nullptr;
  SharedPen().reset();
}
}  // namespace

const TImageViewUnitValues& ImageViewUnitValues() { return Values(); }

const TUnitStep ImageViewUnit{"image/view", &InitImageViewUnit, &DoneImageViewUnit};
