// The non-client area: frame sizes (WM_NCCALCSIZE), hit testing, and the presses on it that run
// without a modal loop (scroll bar arrows, pages and thumb, caption buttons, moving and sizing).
#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/ui/NonClientMetrics.h"
#include "platform/ui/UiState.h"

using namespace ui_detail;

namespace {

// Works out where the parts of a window's frame lie and turns mouse presses on them into scroll
// messages, system commands, moves and sizes. The part rectangles are in window coordinates, and
// hit testing and tracking share them. One press at a time lives in State().Tracking: NcButtonDown
// fills it, NcTrackMouse follows it through the mouse messages, NcTrackIdle repeats held arrows
// and pages by the clock, and NcCancelTracking drops it. Messages sent on the way run window code
// that may destroy the window, so it is looked up again by its handle before further use.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

constexpr Int64 kRepeatDelay = 400;  // first repeat of a held scroll arrow or page
// Milliseconds between later repeats, so about 20 steps a second while the button is held.
constexpr Int64 kRepeatRate = 50;

}  // namespace

namespace ui_detail {

int FrameWidth(const TWnd* w) {
  int f = 0;
  // One base border counts, the thickest style first. WS_CAPTION contains both WS_BORDER and
  // WS_DLGFRAME, so a captioned window that cannot be sized takes the dialog frame here. The
  // horizontal metrics serve for all four sides.
  if (w->Style & WS_THICKFRAME) f = GetSystemMetrics(SM_CXFRAME);
  else if ((w->Style & WS_DLGFRAME) || (w->ExStyle & WS_EX_DLGMODALFRAME)) f = GetSystemMetrics(SM_CXDLGFRAME);
  else if (w->Style & WS_BORDER) f = GetSystemMetrics(SM_CXBORDER);
  // Client edges add to the base border. OuterFrame takes off the same two amounts, so the two
  // methods must change together.
  if (w->ExStyle & WS_EX_CLIENTEDGE) f += GetSystemMetrics(SM_CXEDGE);
  if (w->ExStyle & WS_EX_STATICEDGE) f += GetSystemMetrics(SM_CXBORDER);
  return f;
}

int CaptionHeight(const TWnd* w) {
  // WS_CAPTION is two bits: without comparing the whole mask, a window with a plain border would
  // get a caption.
  if ((w->Style & WS_CAPTION) != WS_CAPTION) return 0;
  return (w->ExStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
}

// Frame without the client edges: where the caption starts.
int OuterFrame(const TWnd* w) {
  int f = FrameWidth(w);
  if (w->ExStyle & WS_EX_CLIENTEDGE) f -= GetSystemMetrics(SM_CXEDGE);
  if (w->ExStyle & WS_EX_STATICEDGE) f -= GetSystemMetrics(SM_CXBORDER);
  return f;
}

// With a frame of 4 and a caption height of 19, the rectangle runs from row 4 to 22, row 22 is the
// separator, and what follows starts at 23. Without a caption the bottom lies above the top, so
// check CaptionHeight first.
RECT CaptionRect(const TWnd* w) {
  int f = OuterFrame(w);
  int cx = w->Window.right - w->Window.left;
  return RECT{f, f, cx - f, f + CaptionHeight(w) - 1};  // the caption's last row is the separator
}

// Places the buttons from the right edge inwards. With button metrics of 18 by 18, a frame of 4
// and a window 200 wide, close spans 178 to 194, maximize 160 to 176 and minimize 144 to 160: a
// gap of 2 after close, none between the other two.
RECT CaptionButtonRect(const TWnd* w, int hit) {
  RECT cap = CaptionRect(w);
  bool tool = (w->ExStyle & WS_EX_TOOLWINDOW) != 0;
  int bw = (tool ? GetSystemMetrics(SM_CXSMSIZE) : GetSystemMetrics(SM_CXSIZE)) - 2;
  int bh = (tool ? GetSystemMetrics(SM_CYSMSIZE) : GetSystemMetrics(SM_CYSIZE)) - 4;
  int top = cap.top + 2;
  int right = cap.right - 2;
  if (!(w->Style & WS_SYSMENU)) return RECT{};
  if (hit == HTCLOSE) return RECT{right - bw, top, right, top + bh};
  // Either box style reserves both places; the painter greys the button whose style is missing. A
  // tool window has close alone.
  if (tool || !(w->Style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) return RECT{};
  right -= bw + 2;
  if (hit == HTMAXBUTTON) return RECT{right - bw, top, right, top + bh};
  if (hit == HTMINBUTTON) return RECT{right - 2 * bw, top, right - bw, top + bh};
  return RECT{};
}

// The bars lie just outside the client rectangle, so the client must already have been shrunk to
// leave them room. The square where two bars would meet belongs to neither.
RECT NcScrollBarRect(const TWnd* w, int bar) {
  const RECT& c = w->Client;
  if (bar == SB_VERT && (w->Style & WS_VSCROLL))
    return RECT{c.right, c.top, c.right + GetSystemMetrics(SM_CXVSCROLL), c.bottom};
  if (bar == SB_HORZ && (w->Style & WS_HSCROLL))
    return RECT{c.left, c.bottom, c.right, c.bottom + GetSystemMetrics(SM_CYHSCROLL)};
  return RECT{};
}

// Measures a bar along its length for painting, hit testing and dragging alike. With Min 0, Max
// 100, Page 11, Pos 45, arrows of 16 and a track of 200, the thumb is 200 * 11 / 101 = 21 long,
// the last position is 90, and the thumb starts at 16 + 179 * 45 / 90 = 105 and ends at 126.
TScrollGeometry ScrollGeometry(const TWnd* w, int bar) {
  TScrollGeometry g;
  g.Bar = NcScrollBarRect(w, bar);
  bool vert = bar == SB_VERT;
  int length = vert ? g.Bar.bottom - g.Bar.top : g.Bar.right - g.Bar.left;
  int thickness = vert ? g.Bar.right - g.Bar.left : g.Bar.bottom - g.Bar.top;
  g.Length = length;
  // On a bar too short for two full arrows, they share its length and leave no track.
  g.Arrow = std::min(thickness, length / 2);
  int track = length - 2 * g.Arrow;
  const TScrollBarState& s = vert ? w->VScroll : w->HScroll;
  int range = s.Max - s.Min;
  // The furthest the position can go from Min: the last page must end at Max, so a larger page
  // leaves fewer positions. A page of 0 counts like a page of 1.
  int pageRange = range - std::max<int>(static_cast<int>(s.Page) - 1, 0);
  g.ThumbStart = g.ThumbEnd = 0;
  if (range <= 0 || pageRange <= 0 || s.Disabled == ESB_DISABLE_BOTH || track <= 0) return g;
  int thumb = s.Page == 0 ? GetSystemMetrics(vert ? SM_CYVTHUMB : SM_CXHTHUMB)
                          : static_cast<int>(static_cast<Int64>(track) * s.Page / (range + 1));
  thumb = std::max(thumb, 8);
  // A thumb that would fill the track is left out; equal start and end tell callers so.
  if (thumb >= track) return g;
  // During a drag the thumb follows TrackPos, even if the window does not update Pos until the
  // release.
  int pos = (s.Tracking ? s.TrackPos : s.Pos) - s.Min;
  g.ThumbStart = g.Arrow + static_cast<int>(static_cast<Int64>(track - thumb) * std::clamp(pos, 0, pageRange) / pageRange);
  g.ThumbEnd = g.ThumbStart + thumb;
  return g;
}

// The order of the tests decides where parts overlap or leave gaps: client first, then the outer
// border, caption, menu and bars. What remains, such as a client edge, counts as border.
int NcHitTest(TWnd* w, POINT screen) {
  RECT wr = ScreenWindowRect(w);
  if (!Inside(wr, screen)) return HTNOWHERE;
  if (w->Iconic) return HTCAPTION;
  POINT p{screen.x - wr.left, screen.y - wr.top};
  if (Inside(w->Client, p)) return HTCLIENT;
  int cx = wr.right - wr.left, cy = wr.bottom - wr.top;
  int f = OuterFrame(w);
  if (w->Style & WS_THICKFRAME) {
    // Corners reach further along the border than it is thick, which makes them easier to grab.
    // With a frame of 4 and a button metric of 18 the reach is 22: point (10, 2) gives the top
    // left corner, (2, 50) the left side.
    int corner = GetSystemMetrics(SM_CXSIZE) + f;
    bool left = p.x < f, right = p.x >= cx - f, top = p.y < f, bottom = p.y >= cy - f;
    if (left || right || top || bottom) {
      bool nearLeft = p.x < corner, nearRight = p.x >= cx - corner;
      bool nearTop = p.y < corner, nearBottom = p.y >= cy - corner;
      if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
      if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
      if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
      if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
      if (left) return HTLEFT;
      if (right) return HTRIGHT;
      if (top) return HTTOP;
      return HTBOTTOM;
    }
  } else if (p.x < f || p.y < f || p.x >= cx - f || p.y >= cy - f) {
    return HTBORDER;
  }
  // The added row takes in the separator under the caption. Absent buttons have empty rectangles,
  // which hold no point, so the loop needs no style checks.
  if (CaptionHeight(w) && p.y < CaptionRect(w).bottom + 1) {
    for (int b : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON})
      if (Inside(CaptionButtonRect(w, b), p)) return b;
    return HTCAPTION;
  }
  if (w->Menu && Inside(MenuBarLayout(w, cx).Bar, p)) return HTMENU;
  if (Inside(NcScrollBarRect(w, SB_VERT), p)) return HTVSCROLL;
  if (Inside(NcScrollBarRect(w, SB_HORZ), p)) return HTHSCROLL;
  // The square between two bars sizes a window with a thick frame, like a grip.
  if ((w->Style & WS_VSCROLL) && (w->Style & WS_HSCROLL) && p.x >= w->Client.right && p.y >= w->Client.bottom)
    return (w->Style & WS_THICKFRAME) ? HTBOTTOMRIGHT : HTNOWHERE;
  return HTBORDER;
}

}  // namespace ui_detail

namespace {

// The position travels in the high word, so it is cut to 16 bits: 70000 arrives as 4464.
void SendScroll(TWnd* w, int bar, WORD code, int pos = 0) {
  CallProc(w, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), 0);
}

// Which part of a scroll bar a window point is over.
TNcTracking::Mode ScrollPart(const TWnd* w, int bar, POINT p) {
  TScrollGeometry g = ScrollGeometry(w, bar);
  // Distance along the bar alone decides: a point past either end belongs to that end's arrow, and
  // one beside the bar still to the part level with it.
  int along = bar == SB_VERT ? p.y - g.Bar.top : p.x - g.Bar.left;
  if (along < g.Arrow) return TNcTracking::ScrollArrowUp;
  if (along >= g.Length - g.Arrow) return TNcTracking::ScrollArrowDown;
  if (g.ThumbEnd <= g.ThumbStart) return TNcTracking::None;
  if (along < g.ThumbStart) return TNcTracking::ScrollPageUp;
  if (along >= g.ThumbEnd) return TNcTracking::ScrollPageDown;
  return TNcTracking::ScrollThumb;
}

// The codes for up and down have the same values as those for left and right, so one table serves
// both bars. Callers pass just the arrow and page modes.
WORD PartCode(TNcTracking::Mode m) {
  switch (m) {
    case TNcTracking::ScrollArrowUp: return SB_LINEUP;
    case TNcTracking::ScrollArrowDown: return SB_LINEDOWN;
    case TNcTracking::ScrollPageUp: return SB_PAGEUP;
    default: return SB_PAGEDOWN;
  }
}

TScrollBarState& BarState(TWnd* w, int bar) { return bar == SB_VERT ? w->VScroll : w->HScroll; }

void RedrawBar(TWnd* w, int bar) { NcPaint(w, nullptr); }

}  // namespace

namespace ui_detail {

void NcButtonDown(TWnd* w, int hit, POINT screen) {
  auto& st = State();
  TNcTracking& t = st.Tracking;
  // Start from a blank record, so nothing of an earlier press remains. Returns that leave the mode
  // at None make NcTrackMouse ignore the press.
  t = TNcTracking{};
  RECT wr = ScreenWindowRect(w);
  POINT p{screen.x - wr.left, screen.y - wr.top};
  t.Wnd = w->Handle;
  t.Hit = hit;
  t.Start = screen;
  t.StartRect = wr;
  if (hit == HTVSCROLL || hit == HTHSCROLL) {
    int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
    TScrollBarState& s = BarState(w, bar);
    if (s.Disabled == ESB_DISABLE_BOTH) return;
    t.Bar = bar;
    t.mode = ScrollPart(w, bar, p);
    if (t.mode == TNcTracking::None) return;
    if (t.mode == TNcTracking::ScrollThumb) {
      TScrollGeometry g = ScrollGeometry(w, bar);
      // Where in the thumb it was grabbed, so that it does not jump to the mouse: a press at 110
      // on a thumb starting at 105 keeps 5.
      t.ThumbOffset = (bar == SB_VERT ? p.y - g.Bar.top : p.x - g.Bar.left) - g.ThumbStart;
      s.Tracking = true;
      s.TrackPos = s.Pos;
      return;
    }
    UINT blocked = t.mode == TNcTracking::ScrollArrowUp ? ESB_DISABLE_LTUP
                   : t.mode == TNcTracking::ScrollArrowDown ? ESB_DISABLE_RTDN : 0;
    if (blocked && (s.Disabled & blocked)) {
      t.mode = TNcTracking::None;
      return;
    }
    // The first step goes out at once and repeats wait for the longer delay. The time is set
    // before the send, since the handler may end the press or destroy the window.
    t.NextRepeat = NowMs() + kRepeatDelay;
    SendScroll(w, bar, PartCode(t.mode));
    return;
  }
  // A maximized window neither moves nor sizes: such a press clears the record. The sizing hit
  // codes from HTLEFT to HTBOTTOMRIGHT are consecutive, hence the range test.
  if (hit == HTCAPTION && !w->Zoomed) {
    t.mode = TNcTracking::Move;
  } else if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT && (w->Style & WS_THICKFRAME) && !w->Zoomed) {
    t.mode = TNcTracking::Size;
  } else if (hit == HTCLOSE || hit == HTMINBUTTON || hit == HTMAXBUTTON) {
    t.mode = TNcTracking::CaptionButton;
    t.Inside = true;
    NcPaint(w, nullptr);
    return;
  } else {
    t = TNcTracking{};
    return;
  }
  // Reached by moves and sizes alone. WM_EXITSIZEMOVE answers it, from NcTrackMouse on release or
  // from NcCancelTracking.
  CallProc(w, WM_ENTERSIZEMOVE, 0, 0);
}

// Returns true when the message belonged to a press in progress and was used up here.
bool NcTrackMouse(UINT msg, POINT screen) {
  auto& st = State();
  TNcTracking& t = st.Tracking;
  if (t.mode == TNcTracking::None) return false;
  TWnd* w = FromHandle(t.Wnd);
  if (!w) {
    t = TNcTracking{};
    return false;
  }
  bool up = msg == WM_LBUTTONUP;
  if (msg != WM_MOUSEMOVE && !up) return true;  // other buttons wait until the press ends
  RECT wr = ScreenWindowRect(w);
  POINT p{screen.x - wr.left, screen.y - wr.top};
  TNcTracking now = t;
  // The shared record is cleared before any handler runs, so a handler sees no press and the
  // repaint shows buttons raised; the rest works from the copy.
  if (up) t = TNcTracking{};
  switch (now.mode) {
    case TNcTracking::ScrollThumb: {
      TScrollBarState& s = BarState(w, now.Bar);
      TScrollGeometry g = ScrollGeometry(w, now.Bar);
      int thumb = g.ThumbEnd - g.ThumbStart;
      int track = g.Length - 2 * g.Arrow - thumb;
      int along = (now.Bar == SB_VERT ? p.y - g.Bar.top : p.x - g.Bar.left) - now.ThumbOffset - g.Arrow;
      int pageRange = s.Max - s.Min - std::max<int>(static_cast<int>(s.Page) - 1, 0);
      // Turns the thumb's place back into a position, rounding to the nearest because
      // ScrollGeometry rounds down. In the example there, place 89 of 179 gives (89 * 90 * 2 +
      // 179) / 358 = 45; plain division would give 44.
      int pos = s.TrackPos;
      if (track > 0)
        pos = s.Min + static_cast<int>((static_cast<Int64>(std::clamp(along, 0, track)) * pageRange * 2 + track) / (2 * track));
      if (msg == WM_MOUSEMOVE && pos != s.TrackPos) {
        s.TrackPos = pos;
        RedrawBar(w, now.Bar);
        SendScroll(w, now.Bar, SB_THUMBTRACK, pos);
      }
      if (up) {
        HWND h = w->Handle;
        SendScroll(w, now.Bar, SB_THUMBPOSITION, s.TrackPos);
        if ((w = FromHandle(h))) {
          // Cleared after SB_THUMBPOSITION: from here the thumb is drawn at Pos, so it falls back
          // if the window did not take the new position.
          BarState(w, now.Bar).Tracking = false;
          SendScroll(w, now.Bar, SB_ENDSCROLL);
        }
        if ((w = FromHandle(h))) RedrawBar(w, now.Bar);
      }
      break;
    }
    case TNcTracking::ScrollArrowUp:
    case TNcTracking::ScrollArrowDown:
    case TNcTracking::ScrollPageUp:
    case TNcTracking::ScrollPageDown:
      if (up) SendScroll(w, now.Bar, SB_ENDSCROLL);
      else t.Inside = ScrollPart(w, now.Bar, p) == now.mode;
      break;
    case TNcTracking::CaptionButton: {
      // A click counts if the button comes up over the part where it went down; sliding off lifts
      // the button and sliding back presses it again.
      bool inside = NcHitTest(w, screen) == now.Hit;
      if (!up) {
        if (inside != t.Inside) t.Inside = inside, NcPaint(w, nullptr);
        break;
      }
      NcPaint(w, nullptr);
      if (!inside) break;
      WPARAM cmd = now.Hit == HTCLOSE ? SC_CLOSE : now.Hit == HTMINBUTTON ? SC_MINIMIZE : w->Zoomed ? SC_RESTORE : SC_MAXIMIZE;
      CallProc(w, WM_SYSCOMMAND, cmd, MAKELPARAM(screen.x, screen.y));
      break;
    }
    case TNcTracking::Move:
    case TNcTracking::Size: {
      // Measured from the press and applied to the starting rectangle, not to the last one, so
      // stopping at a limit adds no drift.
      int dx = screen.x - now.Start.x, dy = screen.y - now.Start.y;
      RECT r = now.StartRect;
      if (now.mode == TNcTracking::Move) {
        OffsetRect(&r, dx, dy);
      } else {
        int h = now.Hit;
        if (h == HTLEFT || h == HTTOPLEFT || h == HTBOTTOMLEFT) r.left += dx;
        if (h == HTRIGHT || h == HTTOPRIGHT || h == HTBOTTOMRIGHT) r.right += dx;
        if (h == HTTOP || h == HTTOPLEFT || h == HTTOPRIGHT) r.top += dy;
        if (h == HTBOTTOM || h == HTBOTTOMLEFT || h == HTBOTTOMRIGHT) r.bottom += dy;
        // The window may narrow the limits (a form's constraints); the edge being dragged stops there.
        const TTrackLimits limits = AskTrackLimits(w);
        if (!(w = FromHandle(now.Wnd))) break;
        const int cx = std::clamp<int>(r.right - r.left, limits.Min.cx, limits.Max.cx);
        const int cy = std::clamp<int>(r.bottom - r.top, limits.Min.cy, limits.Max.cy);
        // The side that moved gives way. Dragging the left edge of 100 to 400 by 150 with a least
        // width of 200 gives 250, then 400 - 200 = 200. If the left edge did not move, the right
        // one adjusts.
        if (r.right - r.left != cx) (r.left != now.StartRect.left ? r.left = r.right - cx : r.right = r.left + cx);
        if (r.bottom - r.top != cy) (r.top != now.StartRect.top ? r.top = r.bottom - cy : r.bottom = r.top + cy);
      }
      HWND h = w->Handle;
      if (msg == WM_MOUSEMOVE) {
        // The rectangle is on the screen, but SetWindowPos takes a child's place relative to its
        // parent's client area.
        POINT po = IsTopLevel(w) ? POINT{0, 0} : ClientOrigin(w->Parent);
        SetWindowPos(h, nullptr, r.left - po.x, r.top - po.y, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      if (up && (w = FromHandle(h))) CallProc(w, WM_EXITSIZEMOVE, 0, 0);
      break;
    }
    default:
      break;
  }
  return true;
}

void NcTrackIdle(Int64 now) {
  auto& st = State();
  TNcTracking& t = st.Tracking;
  bool repeating = t.mode == TNcTracking::ScrollArrowUp || t.mode == TNcTracking::ScrollArrowDown ||
                   t.mode == TNcTracking::ScrollPageUp || t.mode == TNcTracking::ScrollPageDown;
  if (!repeating || now < t.NextRepeat) return;
  TWnd* w = FromHandle(t.Wnd);
  if (!w) {
    t = TNcTracking{};
    return;
  }
  // Counted from now, not from the missed time, so a late call does not cause a burst: due at 1000
  // and called at 1030, the next is at 1080.
  t.NextRepeat = now + kRepeatRate;
  // A page press stops once the thumb reaches the mouse.
  RECT wr = ScreenWindowRect(w);
  POINT p{st.CursorPos.x - wr.left, st.CursorPos.y - wr.top};
  // The press stays alive while the mouse is off the part, and repeating resumes when it comes
  // back.
  if (ScrollPart(w, t.Bar, p) != t.mode) return;
  SendScroll(w, t.Bar, PartCode(t.mode));
}

// The time of the next repeat on the clock NcTrackIdle is given, or -1 when nothing repeats.
Int64 NcTrackNextDue() {
  const TNcTracking& t = State().Tracking;
  bool repeating = t.mode == TNcTracking::ScrollArrowUp || t.mode == TNcTracking::ScrollArrowDown ||
                   t.mode == TNcTracking::ScrollPageUp || t.mode == TNcTracking::ScrollPageDown;
  return repeating ? t.NextRepeat : -1;
}

// Drops the press if it belongs to this window. A dragged thumb returns to Pos without a scroll
// message, while a move or size still gets its closing message and the window stays where it was
// dragged.
void NcCancelTracking(TWnd* w) {
  auto& st = State();
  if (st.Tracking.Wnd != w->Handle) return;
  TNcTracking t = st.Tracking;
  st.Tracking = TNcTracking{};
  if (t.mode == TNcTracking::ScrollThumb) BarState(w, t.Bar).Tracking = false;
  if (t.mode == TNcTracking::Move || t.mode == TNcTracking::Size) CallProc(w, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace ui_detail
