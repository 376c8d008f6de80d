// SCROLLBAR: a stand-alone scroll bar. Its arrows and page areas repeat while held, its thumb
// is dragged; it reports each request to its parent (WM_HSCROLL / WM_VSCROLL, lParam = the bar)
// and moves only when told its new position (SBM_SETPOS, SetScrollPos with SB_CTL).
#include <algorithm>

#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/ScrollTrackBrush.h"

namespace ui_controls {
namespace {

constexpr UINT_PTR RepeatTimer = 1;

// FPart is the state of the mouse press: None when idle, otherwise the part that was pressed,
// until Release. FPos is the position the bar was told, FTrackPos the one a dragged thumb shows. A
// drag leaves FPos alone, so if the parent ignores the reports the thumb goes back to FPos on
// release.
class TScrollBarCtl : public TControl {
 public:
  using TControl::TControl;

  LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
      case WM_PAINT: Paint(); return 0;
      case WM_ERASEBKGND: return 1;
      case WM_GETDLGCODE: return DLGC_WANTARROWS;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: Press(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
      case WM_MOUSEMOVE:
        if (FPart == Thumb) Drag(Along(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
        else if (FPart != None) FInside = PartAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == FPart;
        return 0;
      case WM_TIMER:
        if (wParam == RepeatTimer && FPart != None && FPart != Thumb && FInside) {
          // Setting the same timer id again replaces the 400 ms first wait from Press with a 50 ms
          // beat. While the pointer is off the pressed part nothing is reported, but the timer
          // stays, so coming back resumes the repeat.
          SetTimer(Wnd, RepeatTimer, 50, nullptr);
          Repeat();
        }
        return 0;
      case WM_LBUTTONUP:
      case WM_CAPTURECHANGED: Release(); return 0;
      case WM_KEYDOWN: {
        WORD code;
        switch (wParam) {
          case VK_UP: case VK_LEFT: code = SB_LINEUP; break;
          case VK_DOWN: case VK_RIGHT: code = SB_LINEDOWN; break;
          case VK_PRIOR: code = SB_PAGEUP; break;
          case VK_NEXT: code = SB_PAGEDOWN; break;
          case VK_HOME: code = SB_TOP; break;
          case VK_END: code = SB_BOTTOM; break;
          default: return 0;
        }
        Report(code, 0);
        Report(SB_ENDSCROLL, 0);
        return 0;
      }
      case SBM_SETPOS: {
        int old = FPos;
        FPos = Clamp(static_cast<int>(wParam));
        if (lParam) Redraw();
        return old;
      }
      case SBM_GETPOS: return FPos;
      case SBM_SETRANGE:
      case SBM_SETRANGEREDRAW: {
        int old = FPos;
        FMin = static_cast<int>(wParam);
        // An inverted range becomes an empty one at FMin: 10 to 5 is stored as 10 to 10.
        FMax = std::max(FMin, static_cast<int>(lParam));
        FPos = Clamp(FPos);
        if (msg == SBM_SETRANGEREDRAW) Redraw();
        return old;
      }
      case SBM_GETRANGE:
        if (wParam) *reinterpret_cast<int*>(wParam) = FMin;
        if (lParam) *reinterpret_cast<int*>(lParam) = FMax;
        return TRUE;
      case SBM_SETSCROLLINFO: {
        const auto* si = reinterpret_cast<const SCROLLINFO*>(lParam);
        if (!si) return 0;
        if (si->fMask & SIF_RANGE) {
          FMin = si->nMin;
          FMax = std::max(si->nMin, si->nMax);
        }
        // The range is taken before the page and the position because both are cut against it:
        // with 0 to 99, a page of 500 is stored as 100.
        if (si->fMask & SIF_PAGE) FPage = std::min<UINT>(si->nPage, static_cast<UINT>(FMax - FMin + 1));
        if (si->fMask & SIF_POS) FPos = si->nPos;
        FPos = Clamp(FPos);
        if (wParam) Redraw();
        return FPos;
      }
      case SBM_GETSCROLLINFO: {
        auto* si = reinterpret_cast<SCROLLINFO*>(lParam);
        if (!si) return FALSE;
        if (si->fMask & SIF_RANGE) si->nMin = FMin, si->nMax = FMax;
        if (si->fMask & SIF_PAGE) si->nPage = FPage;
        if (si->fMask & SIF_POS) si->nPos = FPos;
        if (si->fMask & SIF_TRACKPOS) si->nTrackPos = FPart == Thumb ? FTrackPos : FPos;
        return TRUE;
      }
    }
    return Default(msg, wParam, lParam);
  }

 private:
  enum TPart { None, ArrowUp, PageUp, Thumb, PageDown, ArrowDown };

  bool Vertical() const { return (Style() & SBS_VERT) != 0; }
  // The last position leaves a full page in view: range 0 to 99 with page 10 gives 99 - 9 = 90.
  // Page 0 means no page, so FMax itself can be reached.
  int Clamp(int pos) const { return std::clamp(pos, FMin, std::max(FMin, FMax - std::max<int>(static_cast<int>(FPage) - 1, 0))); }
  int Along(POINT p) const { return Vertical() ? p.y : p.x; }
  int Length() const {
    RECT c;
    GetClientRect(Wnd, &c);
    return Vertical() ? c.bottom : c.right;
  }
  int Across() const {
    RECT c;
    GetClientRect(Wnd, &c);
    return Vertical() ? c.right : c.bottom;
  }
  // Arrows are square until the bar is shorter than two of them, then they share it: 16 across and
  // 20 long gives arrows of 10 and no track.
  int ArrowSize() const { return std::min(Across(), Length() / 2); }
  int TrackLength() const { return std::max(0, Length() - 2 * ArrowSize()); }
  // The thumb is to the track what the page is to the range: track 200, page 10 and range 0 to 99
  // give 200 * 10 / 100 = 20. Without a page it is square. It is at least 8 pixels long unless the
  // track is shorter. The product is taken in 64 bits because a large page could overflow an int.
  int ThumbSize() const {
    int track = TrackLength();
    int span = FMax - FMin + 1;
    int size = FPage ? static_cast<int>(static_cast<Int64>(track) * static_cast<int>(FPage) / span) : Across();
    return std::min(track, std::max(size, 8));
  }
  // Clamp(FMax) is the furthest position that can be reached, so the thumb touches the end arrow
  // there. With arrows of 16, room 180 and range 90 from 0, position 45 starts at 16 + 45 * 180 /
  // 90 = 106.
  int ThumbStart(int pos) const {
    int room = TrackLength() - ThumbSize();
    int range = Clamp(FMax) - FMin;
    int offset = range > 0 ? static_cast<int>(static_cast<Int64>(pos - FMin) * room / range) : 0;
    return ArrowSize() + offset;
  }
  // Without a thumb PartAt finds no page areas either, so a press on the track of a disabled bar
  // or an empty range does nothing.
  bool HasThumb() const { return FMax > FMin && TrackLength() > ThumbSize() && IsWindowEnabled(Wnd); }

  // Looks only along the bar, so a pointer that strays sideways during a press still counts as on
  // the part.
  TPart PartAt(POINT p) const {
    int a = Along(p), len = Length(), arrow = ArrowSize();
    if (a < 0 || a >= len) return None;
    if (a < arrow) return ArrowUp;
    if (a >= len - arrow) return ArrowDown;
    if (!HasThumb()) return None;
    int t0 = ThumbStart(FPos), t1 = t0 + ThumbSize();
    return a < t0 ? PageUp : a >= t1 ? PageDown : Thumb;
  }

  void Press(POINT p) {
    FPart = PartAt(p);
    if (FPart == None) return;
    SetCapture(Wnd);
    FInside = true;
    if (FPart == Thumb) {
      FTrackPos = FPos;
      // The distance from the thumb's start to the pointer; Drag subtracts it so that the thumb
      // does not jump to the pointer.
      FGrab = Along(p) - ThumbStart(FPos);
    } else {
      Repeat();
      SetTimer(Wnd, RepeatTimer, 400, nullptr);
    }
    Redraw();
  }

  void Repeat() {
    switch (FPart) {
      case ArrowUp: Report(SB_LINEUP, 0); break;
      case ArrowDown: Report(SB_LINEDOWN, 0); break;
      case PageUp: Report(SB_PAGEUP, 0); break;
      case PageDown: Report(SB_PAGEDOWN, 0); break;
      default: break;
    }
    Redraw();
  }

  // The inverse of ThumbStart, rounded to the nearest position by adding half the room: room 180
  // and range 90 from 0 turn a start of 91 into (8190 + 90) / 180 = 46. Moves too small to change
  // the position report nothing.
  void Drag(int along) {
    int room = TrackLength() - ThumbSize();
    int range = Clamp(FMax) - FMin;
    int start = std::clamp(along - FGrab - ArrowSize(), 0, std::max(0, room));
    int pos = room > 0 ? FMin + static_cast<int>((static_cast<Int64>(start) * range + room / 2) / room) : FMin;
    if (pos == FTrackPos) return;
    FTrackPos = pos;
    Report(SB_THUMBTRACK, pos);
    Redraw();
  }

  void Release() {
    if (FPart == None) return;
    TPart part = FPart;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED and so enters Release again;
    // the second entry returns at once instead of reporting the end twice.
    FPart = None;
    KillTimer(Wnd, RepeatTimer);
    if (GetCapture() == Wnd) ReleaseCapture();
    if (part == Thumb) Report(SB_THUMBPOSITION, FTrackPos);
    Report(SB_ENDSCROLL, 0);
    Redraw();
  }

  // MAKEWPARAM keeps the low 16 bits of pos: 70000 arrives as 4464. During SB_THUMBTRACK the
  // parent can read the full value with SBM_GETSCROLLINFO and SIF_TRACKPOS.
  void Report(WORD code, int pos) {
    if (HWND parent = Parent())
      SendMessage(parent, Vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(Wnd));
  }

  RECT Span(int from, int to) const {
    return Vertical() ? RECT{0, from, Across(), to} : RECT{from, 0, to, Across()};
  }

  void Paint() {
    const TPaintDC paint(Wnd);
    HDC dc = paint.DC();
    bool enabled = IsWindowEnabled(Wnd);
    int len = Length(), arrow = ArrowSize();
    HWND parent = Parent();
    HBRUSH track = parent ? reinterpret_cast<HBRUSH>(SendMessage(parent, WM_CTLCOLORSCROLLBAR, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(Wnd))) : nullptr;
    if (!track) track = ScrollTrackBrush();
    RECT t = Span(arrow, len - arrow);
    FillRect(dc, &t, track);
    bool pressedInside = FInside && FPart != None;
    if (pressedInside && (FPart == PageUp || FPart == PageDown)) {
      RECT pr = FPart == PageUp ? Span(arrow, ThumbStart(FPos)) : Span(ThumbStart(FPos) + ThumbSize(), len - arrow);
      FillRect(dc, &pr, GetSysColorBrush(COLOR_3DDKSHADOW));
    }
    RECT a = Span(0, arrow), b = Span(len - arrow, len);
    UINT inactive = enabled && FMax > FMin ? 0u : UINT(DFCS_INACTIVE);
    DrawFrameControl(dc, &a, DFC_SCROLL, (Vertical() ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive |
                                          (pressedInside && FPart == ArrowUp ? UINT(DFCS_PUSHED | DFCS_FLAT) : 0u));
    DrawFrameControl(dc, &b, DFC_SCROLL, (Vertical() ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive |
                                          (pressedInside && FPart == ArrowDown ? UINT(DFCS_PUSHED | DFCS_FLAT) : 0u));
    if (HasThumb()) {
      int start = ThumbStart(FPart == Thumb ? FTrackPos : FPos);
      RECT th = Span(start, start + ThumbSize());
      DrawEdge(dc, &th, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
  }

  int FMin = 0, FMax = 100, FPos = 0, FTrackPos = 0, FGrab = 0;
  UINT FPage = 0;
  TPart FPart = None;
  bool FInside = false;
};

}  // namespace

// With CS_DBLCLKS the second of two quick presses arrives as WM_LBUTTONDBLCLK, which Proc treats
// as another press. The redraw styles repaint the whole bar on a resize, since its parts are
// computed from the client size.
void RegisterScrollBarControl() { RegisterControlClass(WC_SCROLLBAR, ControlWndProc<TScrollBarCtl>, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, IDC_ARROW); }

}  // namespace ui_controls
