// msctls_trackbar32: a thumb on a channel, moved by keys, by clicks on the channel (a page at a
// time) and by dragging; reports through WM_HSCROLL or WM_VSCROLL to its parent.
#include <algorithm>

#include "platform/ui/controls/ControlSupport.h"

namespace ui_controls {
namespace {

constexpr int Margin = 8;
// The thumb's extent along the channel; its length across it is the style's (fixed, or from the
// control's size).
constexpr int ThumbWidth = 11;

class TTrackBarCtl : public TControl {
 public:
  using TControl::TControl;

  LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
      case WM_PAINT: Paint(); return 0;
      case WM_ERASEBKGND: return 1;
      case WM_GETDLGCODE: return DLGC_WANTARROWS;
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
        FFocus = msg == WM_SETFOCUS;
        Redraw();
        return 0;
      case WM_KEYDOWN: Key(static_cast<int>(wParam)); return 0;
      case WM_LBUTTONDOWN: {
        // A press whose focus was refused moves nothing.
        if (!FocusForPress(Wnd)) return 0;
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT t = ThumbRect();
        SetCapture(Wnd);
        if (PtInRect(&t, p)) {
          FDragging = true;
          FDragOffset = Along(p) - Centre(FPos);
        } else {
          bool before = Along(p) < Centre(FPos);
          if (Move(FPos + (before ? -FPage : FPage), before ? TB_PAGEUP : TB_PAGEDOWN)) Report(TB_ENDTRACK);
        }
        return 0;
      }
      case WM_MOUSEMOVE:
        if (FDragging) {
          int pos = PosAt(Along(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) - FDragOffset);
          if (pos != FPos) {
            SetPos(pos);
            Report(TB_THUMBTRACK);
          }
        }
        return 0;
      case WM_LBUTTONUP: {
        bool dragged = FDragging;
        FDragging = false;
        if (GetCapture() == Wnd) ReleaseCapture();
        if (dragged && Report(TB_THUMBPOSITION)) Report(TB_ENDTRACK);
        return 0;
      }
      case WM_CAPTURECHANGED: FDragging = false; return 0;
      case TBM_GETPOS: return FPos;
      case TBM_SETPOS: SetPos(static_cast<int>(lParam)); return 0;
      case TBM_SETRANGE:
        FMin = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)));
        FMax = static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)));
        SetPos(FPos);
        Redraw();
        return 0;
      case TBM_SETRANGEMIN: FMin = static_cast<int>(lParam); SetPos(FPos); Redraw(); return 0;
      case TBM_SETRANGEMAX: FMax = static_cast<int>(lParam); SetPos(FPos); Redraw(); return 0;
      case TBM_GETRANGEMIN: return FMin;
      case TBM_GETRANGEMAX: return FMax;
      case TBM_SETPAGESIZE: {
        int old = FPage;
        FPage = static_cast<int>(lParam);
        return old;
      }
      case TBM_GETPAGESIZE: return FPage;
      case TBM_SETLINESIZE: {
        int old = FLine;
        FLine = static_cast<int>(lParam);
        return old;
      }
      case TBM_GETLINESIZE: return FLine;
      case TBM_SETTICFREQ: FTicFreq = std::max(1, static_cast<int>(wParam)); Redraw(); return 0;
      case TBM_GETTHUMBRECT:
        if (lParam) *reinterpret_cast<RECT*>(lParam) = ThumbRect();
        return 0;
      case TBM_SETTHUMBLENGTH:
        FThumbLength = std::max(0, static_cast<int>(wParam));
        Redraw();
        return 0;
      case TBM_GETTHUMBLENGTH: return Thickness();
    }
    return Default(msg, wParam, lParam);
  }

 private:
  bool Vertical() const { return (Style() & TBS_VERT) != 0; }
  RECT Client() const {
    RECT c;
    GetClientRect(Wnd, &c);
    return c;
  }
  int Length() const {
    RECT c = Client();
    return Vertical() ? c.bottom : c.right;
  }
  int Along(POINT p) const { return Vertical() ? p.y : p.x; }
  // The thumb's centre for a position, and the position nearest a centre.
  int Centre(int pos) const {
    int from = Margin + ThumbWidth / 2, to = Length() - Margin - ThumbWidth / 2;
    if (FMax <= FMin || to <= from) return from;
    return from + static_cast<int>(static_cast<Int64>(pos - FMin) * (to - from) / (FMax - FMin));
  }
  int PosAt(int centre) const {
    int from = Margin + ThumbWidth / 2, to = Length() - Margin - ThumbWidth / 2;
    if (FMax <= FMin || to <= from) return FMin;
    double t = static_cast<double>(centre - from) / (to - from);
    return std::clamp(FMin + static_cast<int>(t * (FMax - FMin) + (t >= 0 ? 0.5 : -0.5)), FMin, FMax);
  }
  int Thickness() const {
    RECT c = Client();
    const int room = static_cast<int>(Vertical() ? c.right : c.bottom) - 8;
    // A fixed length is kept as set while the control has room for it.
    return std::max(4, std::min((Style() & TBS_FIXEDLENGTH) ? FThumbLength : 21, room));
  }
  RECT ThumbRect() const {
    int c = Centre(FPos), thick = Thickness();
    return Vertical() ? RECT{4, c - ThumbWidth / 2, 4 + thick, c - ThumbWidth / 2 + ThumbWidth}
                      : RECT{c - ThumbWidth / 2, 4, c - ThumbWidth / 2 + ThumbWidth, 4 + thick};
  }

  void SetPos(int pos) {
    pos = std::clamp(pos, FMin, std::max(FMin, FMax));
    if (pos == FPos) return;
    FPos = pos;
    Redraw();
  }
  // False when the parent's handler destroyed this window, and this object with it (a track bar
  // freed by its OnChange): the caller then returns at once, touching no member.
  bool Report(WORD code) {
    const HWND wnd = Wnd;
    if (HWND parent = Parent())
      SendMessage(parent, Vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, code == TB_THUMBTRACK || code == TB_THUMBPOSITION ? FPos : 0),
                  reinterpret_cast<LPARAM>(wnd));
    return IsWindow(wnd) != FALSE;
  }
  bool Move(int pos, WORD code) {
    SetPos(pos);
    return Report(code);
  }
  void Key(int vk) {
    bool stays = true;
    switch (vk) {
      case VK_LEFT:
      case VK_UP: stays = Move(FPos - FLine, TB_LINEUP); break;
      case VK_RIGHT:
      case VK_DOWN: stays = Move(FPos + FLine, TB_LINEDOWN); break;
      case VK_PRIOR: stays = Move(FPos - FPage, TB_PAGEUP); break;
      case VK_NEXT: stays = Move(FPos + FPage, TB_PAGEDOWN); break;
      case VK_HOME: stays = Move(FMin, TB_TOP); break;
      case VK_END: stays = Move(FMax, TB_BOTTOM); break;
      default: return;
    }
    if (stays) Report(TB_ENDTRACK);
  }

  void Paint() {
    const TPaintDC paint(Wnd);
    HDC dc = paint.DC();
    RECT c = Client();
    FillRect(dc, &c, CtlColor(dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE));
    int thick = Thickness();
    int mid = 4 + thick / 2;
    RECT channel = Vertical() ? RECT{mid - 2, Margin, mid + 2, Length() - Margin} : RECT{Margin, mid - 2, Length() - Margin, mid + 2};
    DrawEdge(dc, &channel, EDGE_SUNKEN, BF_RECT);
    if (!(Style() & TBS_NOTICKS) && FMax > FMin) {
      const TSelectObject pen(dc, GetStockObject(BLACK_PEN));
      int freq = (Style() & TBS_AUTOTICKS) ? FTicFreq : FMax - FMin;
      int at = 4 + thick + 2;
      for (int v = FMin; v <= FMax; v += freq) {
        int x = Centre(v);
        if (Vertical()) {
          MoveToEx(dc, at, x, nullptr);
          LineTo(dc, at + 3, x);
        } else {
          MoveToEx(dc, x, at, nullptr);
          LineTo(dc, x, at + 3);
        }
      }
    }
    PaintThumb(dc, ThumbRect());
    if (FFocus) {
      RECT f = c;
      DrawFocusRect(dc, &f);
    }
  }

  // The ticks are on one side (below, or right of a vertical bar), so the thumb points at them: a
  // raised body ending in a point, lit on the left and top, shaded on the right.
  void PaintThumb(HDC dc, const RECT& t) {
    const int w = Vertical() ? t.bottom - t.top : t.right - t.left;  // along the channel
    const int thick = Vertical() ? t.right - t.left : t.bottom - t.top;
    const int point = (w - 1) / 2, bodyEnd = std::max(0, thick - 1 - point);
    const COLORREF face = GetSysColor(COLOR_3DFACE), light = GetSysColor(COLOR_3DHILIGHT),
                   shadow = GetSysColor(COLOR_3DSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
    for (int v = 0; v < thick; ++v) {
      const int d = v <= bodyEnd ? 0 : v - bodyEnd;  // the point narrows by a pixel each side per row
      const int left = d, right = w - 1 - d;
      if (right < left) break;
      for (int u = left; u <= right; ++u) {
        COLORREF c = face;
        if (u == right) c = dark;
        else if (u == right - 1 && v > 0) c = shadow;
        else if (u == left || v == 0) c = light;
        SetPixel(dc, Vertical() ? t.left + v : t.left + u, Vertical() ? t.top + u : t.top + v, c);
      }
    }
  }

  int FMin = 0, FMax = 100, FPos = 0, FLine = 1, FPage = 20, FTicFreq = 1, FThumbLength = 20;
  bool FFocus = false, FDragging = false;
  int FDragOffset = 0;
};

}  // namespace

void RegisterTrackBar() { RegisterControlClass(TRACKBAR_CLASS, ControlWndProc<TTrackBarCtl>, CS_HREDRAW | CS_VREDRAW, IDC_ARROW); }

}  // namespace ui_controls
