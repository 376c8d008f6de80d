// msctls_progress32: a range, a position and a step, drawn as blocks (or smooth) in the
// highlight colour inside a thin sunken border.
#include <algorithm>

#include "platform/ui/controls/ControlSupport.h"

namespace ui_controls {
namespace {

constexpr COLORREF ClrDefault = 0xFF000000;

class TProgressCtl : public TControl {
 public:
  using TControl::TControl;

  LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
      case WM_PAINT: Paint(wParam); return 0;
      case WM_ERASEBKGND: return 1;
      case PBM_SETRANGE: {
        LRESULT old = MAKELRESULT(FMin, FMax);
        SetRange(LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
        return old;
      }
      case PBM_SETRANGE32: {
        LRESULT old = MAKELRESULT(FMin, FMax);
        SetRange(static_cast<int>(wParam), static_cast<int>(lParam));
        return old;
      }
      case PBM_GETRANGE:
        if (lParam) {
          auto* r = reinterpret_cast<PBRANGE*>(lParam);
          r->iLow = FMin;
          r->iHigh = FMax;
        }
        return wParam ? FMin : FMax;
      case PBM_SETPOS: return SetPos(static_cast<int>(wParam));
      case PBM_DELTAPOS: return SetPos(FPos + static_cast<int>(wParam));
      case PBM_SETSTEP: {
        int old = FStep;
        FStep = static_cast<int>(wParam);
        return old;
      }
      case PBM_STEPIT: {
        // Stepping past the end starts again from the beginning.
        int pos = FPos + FStep;
        if (pos > FMax) pos = FMin + (pos - FMax);
        if (pos < FMin) pos = FMax - (FMin - pos);
        return SetPos(pos);
      }
      case PBM_GETPOS: return FPos;
      case PBM_SETBARCOLOR: {
        COLORREF old = FBar;
        FBar = static_cast<COLORREF>(lParam);
        Redraw();
        return static_cast<LRESULT>(old);
      }
      case PBM_SETBKCOLOR: {
        COLORREF old = FBack;
        FBack = static_cast<COLORREF>(lParam);
        Redraw();
        return static_cast<LRESULT>(old);
      }
    }
    return Default(msg, wParam, lParam);
  }

 private:
  void SetRange(int lo, int hi) {
    FMin = lo;
    FMax = hi;
    FPos = std::clamp(FPos, std::min(lo, hi), std::max(lo, hi));
    Redraw();
  }
  int SetPos(int pos) {
    int old = FPos;
    FPos = std::clamp(pos, std::min(FMin, FMax), std::max(FMin, FMax));
    if (FPos != old) {
      // The bar moves at once: work that reports its progress rarely lets the queue run. Only the
      // stretch between the old and the new end changes: a bar as wide as a large screen is not
      // drawn whole for every step.
      const RECT changed = Between(Filled(old), Filled(FPos));
      InvalidateRect(Wnd, &changed, FALSE);
      UpdateWindow(Wnd);
    }
    return old;
  }

  // Inside the border.
  RECT Inner() const {
    RECT r;
    GetClientRect(Wnd, &r);
    InflateRect(&r, -1, -1);
    return r;
  }
  bool Vertical() const { return (Style() & PBS_VERTICAL) != 0; }
  int Length(const RECT& r) const { return Vertical() ? r.bottom - r.top : r.right - r.left; }
  int Thick(const RECT& r) const { return Vertical() ? r.right - r.left : r.bottom - r.top; }
  int Block(const RECT& r) const { return (Style() & PBS_SMOOTH) ? 0 : std::max(2, (Thick(r) * 2) / 3); }
  int Filled(int pos) const {
    const RECT r = Inner();
    const int span = FMax - FMin;
    return span > 0 ? static_cast<int>(static_cast<Int64>(pos - FMin) * Length(r) / span) : 0;
  }
  // The part of the bar from one filled length to another, with the block that starts before the
  // farther end.
  RECT Between(int a, int b) const {
    const RECT r = Inner();
    const int lo = std::min(a, b), hi = std::min(std::max(a, b) + Block(r), Length(r));
    if (Vertical()) return RECT{r.left, r.bottom - hi, r.right, r.bottom - lo};
    return RECT{r.left + lo, r.top, r.left + hi, r.bottom};
  }

  void Paint(WPARAM given) {
    const TPaintDC paint(Wnd, given);
    HDC dc = paint.DC();
    RECT r;
    GetClientRect(Wnd, &r);
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    {
      const TGdiObject<HBRUSH> own(FBack == ClrDefault ? nullptr : CreateSolidBrush(FBack));
      FillRect(dc, &r, own ? own.get() : GetSysColorBrush(COLOR_BTNFACE));
    }
    const TGdiObject<HBRUSH> ownBar(FBar == ClrDefault ? nullptr : CreateSolidBrush(FBar));
    HBRUSH bar = ownBar ? ownBar.get() : GetSysColorBrush(COLOR_HIGHLIGHT);
    const bool vertical = Vertical();
    const int filled = Filled(FPos);
    if (Style() & PBS_SMOOTH) {
      RECT f = vertical ? RECT{r.left, r.bottom - filled, r.right, r.bottom} : RECT{r.left, r.top, r.left + filled, r.bottom};
      FillRect(dc, &f, bar);
    } else {
      // Blocks two thirds as wide as the bar is thick, two pixels apart.
      int block = Block(r), gap = 2;
      SaveDC(dc);
      IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
      // Only the blocks in what is painted: a step of a bar as wide as a large screen does not
      // go through the hundreds before it.
      RECT box;
      int from = 0, to = filled;
      if (GetClipBox(dc, &box) != ERROR) {
        from = vertical ? r.bottom - box.bottom : box.left - r.left;
        to = std::min(filled, vertical ? r.bottom - box.top : box.right - r.left);
      }
      from = std::max(0, from - block) / (block + gap) * (block + gap);
      for (int at = from; at < to; at += block + gap) {
        RECT f = vertical ? RECT{r.left, r.bottom - at - block, r.right, r.bottom - at}
                          : RECT{r.left + at, r.top, r.left + at + block, r.bottom};
        FillRect(dc, &f, bar);
      }
      RestoreDC(dc, -1);
    }
  }

  int FMin = 0, FMax = 100, FPos = 0, FStep = 10;
  COLORREF FBar = ClrDefault, FBack = ClrDefault;
};

}  // namespace

void RegisterProgressBar() { RegisterControlClass(PROGRESS_CLASS, ControlWndProc<TProgressCtl>, CS_HREDRAW | CS_VREDRAW, IDC_ARROW); }

}  // namespace ui_controls
