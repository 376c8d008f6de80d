/*
 * Lets controls draw through a canvas that works either on a device context lent for one paint or
 * on one that CreateHandle obtains from a window. A windowed control is painted through
 * PaintWindow, a graphic control with the context carried in the message's WParam; both run Paint
 * with the canvas locked and detach the context afterwards. An obtained context stays with the
 * canvas until FreeHandle returns it, so FreeHandle comes before a change of control, the loss of
 * the window or the attaching of a lent context.
 */
#include "platform/forms/Controls.h"

DEFINE_METACLASS(TControlCanvas)

DEFINE_METACLASS(TCustomControl)

BEGIN_MESSAGE_TABLE(TCustomControl)
  MESSAGE_HANDLER(WM_PAINT, &TCustomControl::WMPaint)
END_MESSAGE_TABLE

DEFINE_METACLASS(TGraphicControl)

BEGIN_MESSAGE_TABLE(TGraphicControl)
  MESSAGE_HANDLER(WM_PAINT, &TGraphicControl::WMPaint)
END_MESSAGE_TABLE

// ---- TControlCanvas ----

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetControl(TControl* Value) {
  if (FControl == Value) return;
  FreeHandle();
  FControl = Value;
}

// DC remains the caller's: FDeviceContext is null after FreeHandle, so a later FreeHandle does not
// release it. An exception from Paint passes on only after the detach and unlock.
void TControlCanvas::PaintOn(HDC DC, const std::function<void()>& Paint) {
  Lock();
  try {
    FreeHandle();
    SetHandle(DC);
    Paint();
  } catch (...) {
    SetHandle(nullptr);
    Unlock();
    throw;
  }
  SetHandle(nullptr);
  Unlock();
}

void TControlCanvas::FreeHandle() {
  // Null also while a lent context is attached, which is then left in place.
  if (FDeviceContext == nullptr) return;
  SetHandle(nullptr);
  ReleaseDC(FWindowHandle, FDeviceContext);
  FDeviceContext = nullptr;
  FWindowHandle = nullptr;
}

void TControlCanvas::CreateHandle() {
  if (FControl == nullptr) return;
  if (FDeviceContext == nullptr) {
    if (auto* w = dynamic_cast<TWinControl*>(FControl)) {
      FWindowHandle = w->Handle();
      FDeviceContext = GetDCEx(FWindowHandle, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    } else {
      TWinControl* parent = FControl->Parent();
      if (parent == nullptr) return;
      FWindowHandle = parent->Handle();
      FDeviceContext = GetDCEx(FWindowHandle, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
      const TRect r = FControl->BoundsRect();
      // Puts 0, 0 at the control's corner within the parent. The clip takes logical coordinates,
      // so it must follow: bounds 40, 10, 140, 30 give the clip 0, 0, 100, 20, which covers just
      // the control.
      SetViewportOrgEx(FDeviceContext, r.left, r.top, nullptr);
      IntersectClipRect(FDeviceContext, 0, 0, r.right - r.left, r.bottom - r.top);
    }
  }
  SetHandle(FDeviceContext);
}

// ---- TCustomControl ----

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
}
TCustomControl::~TCustomControl() { FCanvas->FreeHandle(); }

void TCustomControl::DestroyWnd() {
  // The context must go back while the window it came from still exists.
  FCanvas->FreeHandle();
  TWinControl::DestroyWnd();
}

void TCustomControl::Paint() {
  if (OnPaint) OnPaint(this);
}

void TCustomControl::PaintWindow(HDC DC) {
  FCanvas->PaintOn(DC, [this] { Paint(); });
}

void TCustomControl::WMPaint(TMessage& M) {
  ControlState.Include(csCustomPaint);
  try {
    Inherited(TCustomControl::StaticClass(), M);
  } catch (...) {
    ControlState.Exclude(csCustomPaint);
    throw;
  }
  ControlState.Exclude(csCustomPaint);
}

// ---- TGraphicControl ----

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
}
TGraphicControl::~TGraphicControl() { FCanvas->FreeHandle(); }

void TGraphicControl::WMPaint(TMessage& M) {
  if (M.WParam == 0 || !FVisible) return;
  FCanvas->Lock();
  try {
    FCanvas->FreeHandle();
    FCanvas->SetHandle(reinterpret_cast<HDC>(M.WParam));
    Paint();
  } catch (...) {
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
    throw;
  }
  FCanvas->SetHandle(nullptr);
  FCanvas->Unlock();
}
