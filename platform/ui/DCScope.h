#pragma once
// A window's device contexts for the length of a scope: the DC of BeginPaint ended by EndPaint,
// and the DC of GetDC, GetWindowDC or GetDCEx given back by ReleaseDC, on every way out.
#include "platform/ui/WinUser.h"

class TPaintDC {
 public:
  explicit TPaintDC(HWND Wnd) : FWnd(Wnd) { BeginPaint(Wnd, &FPaint); }
  ~TPaintDC() { EndPaint(FWnd, &FPaint); }
  TPaintDC(const TPaintDC&) = delete;
  TPaintDC& operator=(const TPaintDC&) = delete;
  HDC DC() const { return FPaint.hdc; }
  const PAINTSTRUCT& Paint() const { return FPaint; }

 private:
  HWND FWnd;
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
