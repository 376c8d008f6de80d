#pragma once
// A window's device contexts for the length of a scope: the DC of BeginPaint ended by EndPaint,
// and the DC of GetDC, GetWindowDC or GetDCEx given back by ReleaseDC, on every way out.
#include "platform/ui/WinUser.h"

class TPaintDC {
 public:
  explicit TPaintDC(HWND Wnd) : FWnd(Wnd) { BeginPaint(Wnd, &FPaint); }
  // WM_PAINT's wParam: a DC to paint the whole client into instead (a double-buffering parent's
  // memory DC), or 0 for BeginPaint.
  TPaintDC(HWND Wnd, WPARAM Given) : FWnd(Wnd), FGiven(Given != 0) {
    if (!FGiven) {
      BeginPaint(Wnd, &FPaint);
      return;
    }
    FPaint.hdc = reinterpret_cast<HDC>(Given);
    GetClientRect(Wnd, &FPaint.rcPaint);
  }
  ~TPaintDC() {
    if (!FGiven) EndPaint(FWnd, &FPaint);
  }
  TPaintDC(const TPaintDC&) = delete;
  TPaintDC& operator=(const TPaintDC&) = delete;
  HDC DC() const { return FPaint.hdc; }
  const PAINTSTRUCT& Paint() const { return FPaint; }

 private:
  HWND FWnd;
  bool FGiven = false;
  PAINTSTRUCT FPaint{};
};

class TWindowDC {
 public:
  // Takes a DC of Wnd that the caller got (GetDCEx with its region and flags).
  TWindowDC(HWND Wnd, HDC DC) : FWnd(Wnd), FDC(DC) {}
  explicit TWindowDC(HWND Wnd) : TWindowDC(Wnd, GetDC(Wnd)) {}
  ~TWindowDC() { ReleaseDC(FWnd, FDC); }
  TWindowDC(const TWindowDC&) = delete;
  TWindowDC& operator=(const TWindowDC&) = delete;
  HDC DC() const { return FDC; }

 private:
  HWND FWnd;
  HDC FDC;
};
