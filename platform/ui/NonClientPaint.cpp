// Drawing of the non-client area in the classic look: frames, client edges, caption with its
// buttons, and the standard scroll bars.
#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiOwner.h"
#include "platform/ui/DCScope.h"
#include "platform/ui/DisabledText.h"
#include "platform/ui/NonClientMetrics.h"
#include "platform/ui/ScrollTrackBrush.h"
#include "platform/ui/UiState.h"

using namespace ui_detail;

namespace {

// Draws a window's frame from the outside in, in window coordinates. NcPaint takes a DC for the
// whole window, draws the border and shrinks a rectangle past it, then adds caption, menu bar,
// client edges and, last, the scroll bars. Button, menu and bar places come from the shared layout
// functions, so a press finds what was drawn. Pressed looks are read from State().Tracking, so a
// change there shows at the next NcPaint.
void Fill(HDC dc, RECT r, int sysColor) { FillRect(dc, &r, GetSysColorBrush(sysColor)); }

void PaintScrollBar(HDC dc, TWnd* w, int bar) {
  TScrollGeometry g = ScrollGeometry(w, bar);
  if (g.Bar.right <= g.Bar.left || g.Bar.bottom <= g.Bar.top) return;
  const TScrollBarState& s = bar == SB_VERT ? w->VScroll : w->HScroll;
  const TNcTracking& t = State().Tracking;
  // Both window and bar must match, or a press on one bar would also show on the window's other
  // bar.
  bool tracking = t.Wnd == w->Handle && t.Bar == bar;
  bool vert = bar == SB_VERT;
  // Turns a stretch along the bar into a rectangle, so the code below serves both directions.
  auto span = [&](int from, int to) {
    return vert ? RECT{g.Bar.left, g.Bar.top + from, g.Bar.right, g.Bar.top + to}
                : RECT{g.Bar.left + from, g.Bar.top, g.Bar.left + to, g.Bar.bottom};
  };
  bool allOff = s.Disabled == ESB_DISABLE_BOTH || s.Max <= s.Min;
  RECT up = span(0, g.Arrow), down = span(g.Length - g.Arrow, g.Length);
  // An arrow looks pushed just while the mouse is over it; one disabled side greys its own arrow,
  // an empty range greys both.
  UINT upState = (vert ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) |
                 ((allOff || (s.Disabled & ESB_DISABLE_LTUP)) ? UINT(DFCS_INACTIVE) : 0u) |
                 (tracking && t.mode == TNcTracking::ScrollArrowUp && t.Inside ? UINT(DFCS_PUSHED | DFCS_FLAT) : 0u);
  UINT downState = (vert ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) |
                   ((allOff || (s.Disabled & ESB_DISABLE_RTDN)) ? UINT(DFCS_INACTIVE) : 0u) |
                   (tracking && t.mode == TNcTracking::ScrollArrowDown && t.Inside ? UINT(DFCS_PUSHED | DFCS_FLAT) : 0u);
  DrawFrameControl(dc, &up, DFC_SCROLL, upState);
  DrawFrameControl(dc, &down, DFC_SCROLL, downState);
  RECT track = span(g.Arrow, g.Length - g.Arrow);
  // On a bar 20 long and 16 thick the arrows take 10 each and no track is left.
  if (track.right <= track.left || track.bottom <= track.top) return;
  FillRect(dc, &track, ScrollTrackBrush());
  if (g.ThumbEnd <= g.ThumbStart) return;
  if (tracking && (t.mode == TNcTracking::ScrollPageUp || t.mode == TNcTracking::ScrollPageDown) && t.Inside) {
    // The darkened stretch lies between arrow and thumb. On a bar of 232 with arrows of 16 and a
    // thumb from 105 to 126, that is 16 to 105 for page up and 126 to 216 for page down.
    RECT page = t.mode == TNcTracking::ScrollPageUp ? span(g.Arrow, g.ThumbStart) : span(g.ThumbEnd, g.Length - g.Arrow);
    Fill(dc, page, COLOR_3DDKSHADOW);
  }
  RECT thumb = span(g.ThumbStart, g.ThumbEnd);
  DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

void PaintCaption(HDC dc, TWnd* w) {
  RECT cap = CaptionRect(w);
  bool active = w->FrameActive;
  Fill(dc, cap, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  // The separator row that CaptionRect leaves out of its rectangle.
  Fill(dc, RECT{cap.left, cap.bottom, cap.right, cap.bottom + 1}, COLOR_3DFACE);
  const TNcTracking& t = State().Tracking;
  // The text ends 2 pixels before the leftmost button present: with minimize starting at 144, at
  // 142. Absent buttons are empty and do not count.
  int textRight = cap.right - 2;
  for (int hit : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON}) {
    RECT b = CaptionButtonRect(w, hit);
    if (b.right > b.left) textRight = std::min<int>(textRight, b.left - 2);
  }
  if (!w->Text.empty()) {
    NONCLIENTMETRICS ncm;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    const TGdiObject<HFONT> font(
        CreateFontIndirect((w->ExStyle & WS_EX_TOOLWINDOW) ? &ncm.lfSmCaptionFont : &ncm.lfCaptionFont));
    // Declared after the font, so it is destroyed first and the font is out of the DC before it is
    // deleted.
    const TSelectObject hold(dc, font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    RECT text{cap.left + 3, cap.top, textRight, cap.bottom};
    DrawText(dc, w->Text.c_str(), static_cast<int>(w->Text.size()), &text,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  for (int hit : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON}) {
    RECT b = CaptionButtonRect(w, hit);
    if (b.right <= b.left) continue;
    UINT kind = hit == HTCLOSE ? DFCS_CAPTIONCLOSE : hit == HTMINBUTTON ? DFCS_CAPTIONMIN
                : w->Zoomed ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX;
    bool pushed = t.Wnd == w->Handle && t.mode == TNcTracking::CaptionButton && t.Hit == hit && t.Inside;
    // CaptionButtonRect gives places to both size buttons if either style is set; the one without
    // its style is drawn grey.
    bool off = (hit == HTMAXBUTTON && !(w->Style & WS_MAXIMIZEBOX)) || (hit == HTMINBUTTON && !(w->Style & WS_MINIMIZEBOX)) ||
               (hit == HTCLOSE && (w->Class->Style & CS_NOCLOSE));
    DrawFrameControl(dc, &b, DFC_CAPTION, kind | (pushed ? UINT(DFCS_PUSHED) : 0u) | (off ? UINT(DFCS_INACTIVE) : 0u));
  }
}

// The menu bar in the classic look: the items' texts on the menu colour, a disabled item
// embossed, the open item sunk into the bar.
void PaintMenuBar(HDC dc, TWnd* w) {
  const TMenuRec* m = MenuOf(w->Menu);
  if (!m) return;
  const TMenuBarLayout layout = MenuBarLayout(w, w->Window.right - w->Window.left);
  Fill(dc, layout.Bar, COLOR_MENU);
  NONCLIENTMETRICS ncm;
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
  const TGdiObject<HFONT> font(CreateFontIndirect(&ncm.lfMenuFont));
  const TSelectObject hold(dc, font.get());
  SetBkMode(dc, TRANSPARENT);
  // Stops at the shorter of the two lists, so neither is read past its end.
  for (std::size_t i = 0; i < m->Items.size() && i < layout.Items.size(); ++i) {
    const TMenuItemRec& item = m->Items[i];
    RECT r = layout.Items[i];
    if (r.right <= r.left) continue;
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (item.Flags & MF_HILITE) {
      RECT edge = r;
      DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
      // The text shifts right and down to look sunk; the edge was drawn at the unmoved place.
      OffsetRect(&r, 1, 1);
    }
    if (item.Flags & (MF_GRAYED | MF_DISABLED)) {
      DrawDisabledText(dc, item.Text, r, format);
      continue;
    }
    SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
    DrawText(dc, item.Text.c_str(), static_cast<int>(item.Text.size()), &r, format);
  }
}

}  // namespace

namespace ui_detail {

// Paints the frame at once, limited to rgn, or whole when rgn is null. Hidden windows and those
// without a frame, caption, menu or bars return early.
void NcPaint(TWnd* w, HRGN rgn) {
  if (!w || !IsVisibleChain(w)) return;
  RECT client = w->Client;
  int cx = w->Window.right - w->Window.left, cy = w->Window.bottom - w->Window.top;
  bool hasFrame = FrameWidth(w) || CaptionHeight(w) || w->Menu || (w->Style & (WS_VSCROLL | WS_HSCROLL));
  if (!hasFrame) return;
  // The client area is left alone: a window DC with the client cut out.
  const TGdiObject<HRGN> cut(CreateRectRgn(client.left, client.top, client.right, client.bottom));
  HDC dc = GetDCEx(w->Handle, cut.get(), DCX_WINDOW | DCX_EXCLUDERGN);
  if (!dc) return;
  const TWindowDC release(w->Handle, dc);
  if (rgn) {
    // rgn is in screen coordinates.
    const TGdiObject<HRGN> limit(CreateRectRgn(0, 0, 0, 0));
    // Works on a copy, so the caller's region keeps its screen coordinates.
    CombineRgn(limit.get(), rgn, nullptr, RGN_COPY);
    POINT o = WindowOrigin(w);
    OffsetRgn(limit.get(), -o.x, -o.y);
    ExtSelectClipRgn(dc, limit.get(), RGN_AND);
  }
  // What is still to be drawn: each part takes its share off, so the client edges at the end fall
  // right around the client and its bars. The border styles are tested in the same order as in
  // FrameWidth, and the thicknesses must agree with it.
  RECT r{0, 0, cx, cy};
  if (w->Style & WS_THICKFRAME) {
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    // The border colour follows the top-level window, so a sizable child looks active along with
    // it.
    bool active = TopLevelOf(w)->FrameActive;
    HBRUSH border = GetSysColorBrush(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
    // The raised edge already took 2 pixels, so the loop fills the rest: with a frame metric of 4,
    // two more rings.
    for (int i = 0; i < GetSystemMetrics(SM_CXFRAME) - 2; ++i) {
      FrameRect(dc, &r, border);
      InflateRect(&r, -1, -1);
    }
  } else if ((w->Style & WS_DLGFRAME) || (w->ExStyle & WS_EX_DLGMODALFRAME)) {
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    FrameRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
    InflateRect(&r, -1, -1);
  } else if (w->Style & WS_BORDER) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&r, -1, -1);
  }
  if (CaptionHeight(w)) {
    PaintCaption(dc, w);
    r.top += CaptionHeight(w);
  }
  // A child window gets no menu bar, even when its Menu field is set.
  if (w->Menu && !(w->Style & WS_CHILD)) {
    PaintMenuBar(dc, w);
    r.top += MenuBarHeight(w, cx);
  }
  if (w->ExStyle & WS_EX_CLIENTEDGE) DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if (w->ExStyle & WS_EX_STATICEDGE) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  PaintScrollBar(dc, w, SB_VERT);
  PaintScrollBar(dc, w, SB_HORZ);
  if ((w->Style & WS_VSCROLL) && (w->Style & WS_HSCROLL)) {
    // Neither bar covers the square where the two meet, so it is filled here.
    RECT box{client.right, client.bottom, client.right + GetSystemMetrics(SM_CXVSCROLL),
             client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
    Fill(dc, box, COLOR_3DFACE);
  }
}

}  // namespace ui_detail
