// The user interface's drawing helpers in the classic look: DrawEdge, DrawFrameControl and
// DrawFocusRect. Everything is drawn in system colours with plain fills, lines and shapes; on a
// metafile DC the fills and pixels of edges and frame controls, and the focus rectangle's inverting
// dots, are recorded as well.
#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Lines.h"
#include "platform/gdi/MetaRecorder.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/Shapes.h"

using namespace gdi;

namespace {

void RecordFill(DC& dc, int l, int t, int r, int b, COLORREF c) {
  HBRUSH brush = CreateSolidBrush(c);
  MetaFillRect(dc, RECT{l, t, r, b}, BrushOf(brush));
  DeleteObject(brush);
}

void RecordRegion(DC& dc, const Region& r, COLORREF c) {
  for (const Region::Band& band : r.Bands())
    for (size_t i = 0; i + 1 < band.Xs.size(); i += 2) RecordFill(dc, band.Xs[i], band.Top, band.Xs[i + 1], band.Bottom, c);
}

void Fill(HDC h, int l, int t, int r, int b, COLORREF c) {
  DC* dc = DCOf(h);
  if (!dc || l >= r || t >= b) return;
  if (dc->recorder) RecordFill(*dc, l, t, r, b, c);
  Ink ink = SolidInk(*dc, c);
  ink.rop2 = R2_COPYPEN;
  PaintRect(*dc, dc->SX(l), dc->SY(t), dc->SX(r), dc->SY(b), ink);
}

void FillRegionColor(HDC h, Region r, COLORREF c) {
  DC* dc = DCOf(h);
  if (!dc) return;
  if (dc->recorder) RecordRegion(*dc, r, c);
  r.Offset(dc->SX(0), dc->SY(0));
  Ink ink = SolidInk(*dc, c);
  ink.rop2 = R2_COPYPEN;
  PaintRegion(*dc, r, ink);
}

struct EdgeColors {
  COLORREF tl, br;
};

// Colours of the outer and inner rings for the edge and flags.
void RingColors(UINT edge, UINT flags, EdgeColors& outer, EdgeColors& inner, bool& hasOuter, bool& hasInner) {
  const bool soft = flags & BF_SOFT;
  hasOuter = edge & BDR_OUTER;
  hasInner = edge & BDR_INNER;
  if (flags & BF_MONO) {
    outer = {GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME)};
    inner = {GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOW)};
    return;
  }
  if (flags & BF_FLAT) {
    outer = {GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW)};
    inner = {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE)};
    return;
  }
  const COLORREF light = GetSysColor(COLOR_3DLIGHT), hi = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
  if (edge & BDR_RAISEDOUTER) outer = {soft ? hi : light, dark};
  else if (edge & BDR_SUNKENOUTER) outer = {soft ? dark : shadow, hi};
  if (edge & BDR_RAISEDINNER) inner = {soft ? light : hi, shadow};
  else if (edge & BDR_SUNKENINNER) inner = {soft ? shadow : dark, light};
}

// One ring: top and left in the top-left colour, then bottom and right over them, so the
// top-right and bottom-left corners take the bottom-right colour.
void Ring(HDC h, RECT& r, UINT flags, const EdgeColors& c) {
  if (r.left >= r.right || r.top >= r.bottom) return;
  if (flags & BF_TOP) Fill(h, r.left, r.top, r.right, r.top + 1, c.tl);
  if (flags & BF_LEFT) Fill(h, r.left, r.top, r.left + 1, r.bottom, c.tl);
  if (flags & BF_BOTTOM) Fill(h, r.left, r.bottom - 1, r.right, r.bottom, c.br);
  if (flags & BF_RIGHT) Fill(h, r.right - 1, r.top, r.right, r.bottom, c.br);
  if (flags & BF_TOP) ++r.top;
  if (flags & BF_LEFT) ++r.left;
  if (flags & BF_BOTTOM) --r.bottom;
  if (flags & BF_RIGHT) --r.right;
}

// The corner-to-corner line of a diagonal edge: it ends at the corner the flags name and runs
// from the opposite one. Its "inside" is the right-hand side of the direction of travel.
struct Diagonal {
  POINT from, to;
  int nx, ny;  // one pixel toward the inside
};

Diagonal DiagonalOf(const RECT& r, UINT flags) {
  const int l = r.left, t = r.top, rr = r.right - 1, b = r.bottom - 1;
  switch (flags & BF_RECT) {
    case BF_TOPRIGHT: return {{l, b}, {rr, t}, 1, 1};
    case BF_TOPLEFT: return {{rr, b}, {l, t}, 1, -1};
    case BF_BOTTOMLEFT: return {{rr, t}, {l, b}, -1, -1};
    default: return {{l, t}, {rr, b}, -1, 1};
  }
}

void DiagonalLine(HDC h, const Diagonal& d, COLORREF c, int inset) {
  DC* dc = DCOf(h);
  if (!dc) return;
  Ink ink = SolidInk(*dc, c);
  ink.rop2 = R2_COPYPEN;
  POINT a{d.from.x + d.nx * inset, d.from.y}, z{d.to.x, d.to.y + d.ny * inset};
  auto plot = [&](int x, int y) {
    if (dc->recorder) MetaPixel(*dc, x, y, c);
    PlotPixel(*dc, dc->SX(x), dc->SY(y), ink);
  };
  StepLine(a.x, a.y, z.x, z.y, plot);
  plot(z.x, z.y);  // the end corner belongs to the edge
}

}  // namespace

BOOL DrawEdge(HDC h, RECT* rect, UINT edge, UINT flags) {
  if (!DCOf(h) || !rect) return FALSE;
  EdgeColors outer{}, inner{};
  bool hasOuter, hasInner;
  RingColors(edge, flags, outer, inner, hasOuter, hasInner);
  RECT r = *rect;
  if (flags & BF_DIAGONAL) {
    if (r.right - r.left < 1 || r.bottom - r.top < 1) return TRUE;
    Diagonal d = DiagonalOf(r, flags);
    if (flags & BF_MIDDLE) {
      // The triangle on the inside of the line, in the face colour.
      POINT corner{d.nx > 0 ? r.right : r.left, d.ny > 0 ? r.bottom : r.top};
      POINT tri[3] = {{d.from.x + (d.nx > 0), d.from.y + (d.ny > 0)}, {d.to.x + (d.nx > 0), d.to.y + (d.ny > 0)},
                      corner};
      INT n[1] = {3};
      DC* dc = DCOf(h);
      Region area = ScanPolygons(tri, n, 1, false);
      const COLORREF face = GetSysColor((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE);
      if (dc->recorder) RecordRegion(*dc, area, face);
      area.Offset(dc->SX(0), dc->SY(0));
      Ink ink = SolidInk(*dc, face);
      ink.rop2 = R2_COPYPEN;
      PaintRegion(*dc, area, ink);
    }
    if (hasOuter) DiagonalLine(h, d, (flags & BF_TOP) ? outer.tl : outer.br, 0);
    if (hasInner) DiagonalLine(h, d, (flags & BF_TOP) ? inner.tl : inner.br, 1);
    if (flags & BF_ADJUST) {
      int edges = (hasOuter ? 1 : 0) + (hasInner ? 1 : 0);
      rect->left += edges;
      rect->top += edges;
    }
    return TRUE;
  }
  if (hasOuter) Ring(h, r, flags, outer);
  if (hasInner) Ring(h, r, flags, inner);
  if (flags & BF_MIDDLE) Fill(h, r.left, r.top, r.right, r.bottom, GetSysColor((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}

namespace {

// A filled triangle pointing in direction d (0 up, 1 down, 2 left, 3 right) centred in r.
void Arrow(HDC h, const RECT& r, int d, COLORREF c, int shift) {
  int w = r.right - r.left, hh = r.bottom - r.top;
  int size = std::max(1, (std::min(w, hh) - 2) / 3);  // rows of the triangle
  int cx = r.left + (w - 1) / 2 + shift, cy = r.top + (hh - 1) / 2 + shift;
  std::vector<std::vector<int>> rows;
  for (int i = 0; i < size + 1; ++i) {
    // Row i of the triangle from its tip is 2i + 1 long.
    int a = i, len = 2 * i + 1;
    switch (d) {
      case 0: Fill(h, cx - a, cy - size / 2 + i, cx - a + len, cy - size / 2 + i + 1, c); break;
      case 1: Fill(h, cx - a, cy + size / 2 - i, cx - a + len, cy + size / 2 - i + 1, c); break;
      case 2: Fill(h, cx - size / 2 + i, cy - a, cx - size / 2 + i + 1, cy - a + len, c); break;
      default: Fill(h, cx + size / 2 - i, cy - a, cx + size / 2 - i + 1, cy - a + len, c); break;
    }
  }
}

void CheckMark(HDC h, const RECT& r, COLORREF c) {
  // Seven columns: down three rows then up four, three pixels thick.
  int w = r.right - r.left, hh = r.bottom - r.top;
  int x0 = r.left + (w - 7) / 2, y0 = r.top + (hh - 7) / 2 + 2;
  static const int rise[7] = {0, 1, 2, 1, 0, -1, -2};
  for (int i = 0; i < 7; ++i) Fill(h, x0 + i, y0 + rise[i], x0 + i + 1, y0 + rise[i] + 3, c);
}

void ButtonFace(HDC h, RECT& r, UINT state) {
  if (state & (DFCS_PUSHED | DFCS_CHECKED)) {
    if (state & DFCS_FLAT) {
      DrawEdge(h, &r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_FLAT | BF_ADJUST);
    } else {
      // A pressed classic button: a dark frame with a shadow inside, the face flat.
      Fill(h, r.left, r.top, r.right, r.bottom, GetSysColor(COLOR_3DDKSHADOW));
      Fill(h, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, GetSysColor(COLOR_BTNSHADOW));
      Fill(h, r.left + 2, r.top + 2, r.right - 1, r.bottom - 1, GetSysColor(COLOR_BTNFACE));
      r = {r.left + 2, r.top + 2, r.right - 1, r.bottom - 1};
    }
    return;
  }
  UINT flags = BF_RECT | BF_MIDDLE | BF_SOFT | BF_ADJUST;
  if (state & DFCS_FLAT) flags |= BF_FLAT;
  if (state & DFCS_MONO) flags |= BF_MONO;
  DrawEdge(h, &r, EDGE_RAISED, flags);
}

BOOL CheckBox(HDC h, const RECT& area, UINT state) {
  int n = std::min({area.right - area.left, area.bottom - area.top, 13});
  RECT r{area.left + (area.right - area.left - n) / 2, area.top + (area.bottom - area.top - n) / 2, 0, 0};
  r.right = r.left + n;
  r.bottom = r.top + n;
  UINT flags = BF_RECT | BF_ADJUST;
  if (state & DFCS_FLAT) flags |= BF_FLAT;
  if (state & DFCS_MONO) flags |= BF_MONO;
  DrawEdge(h, &r, EDGE_SUNKEN, flags);
  bool grey = (state & (DFCS_PUSHED | DFCS_INACTIVE)) || (state & 0xFF) == DFCS_BUTTON3STATE;
  Fill(h, r.left, r.top, r.right, r.bottom, GetSysColor(grey ? COLOR_BTNFACE : COLOR_WINDOW));
  if (state & DFCS_CHECKED) {
    bool dim = (state & DFCS_INACTIVE) || (state & 0xFF) == DFCS_BUTTON3STATE;
    CheckMark(h, r, GetSysColor(dim ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT));
  }
  return TRUE;
}

BOOL RadioButton(HDC h, const RECT& area, UINT state) {
  int n = std::min({area.right - area.left, area.bottom - area.top, 12});
  int l = area.left + (area.right - area.left - n) / 2, t = area.top + (area.bottom - area.top - n) / 2;
  const UINT kind = state & 0xFF;
  Region outer = EllipseRegion(l, t, l + n, t + n);
  if (kind == DFCS_BUTTONRADIOMASK) {
    // A mask covers the whole rectangle: white everywhere but the circle.
    FillRegionColor(h, Region::FromRect(area.left, area.top, area.right, area.bottom) - outer, RGB(255, 255, 255));
    FillRegionColor(h, outer, RGB(0, 0, 0));
    return TRUE;
  }
  // The rings split along the rising diagonal: shadowed top-left half, lit bottom-right half.
  Region inner = EllipseRegion(l + 1, t + 1, l + n - 1, t + n - 1);
  Region face = EllipseRegion(l + 2, t + 2, l + n - 2, t + n - 2);
  std::vector<std::vector<int>> rows(static_cast<size_t>(n));
  for (int y = 0; y < n; ++y) rows[size_t(y)] = {l - 1, l + n - 1 - y};  // x + y < n - 1 relative
  Region topLeft = Region::FromRows(t, rows);
  Region ringOut = outer - inner, ringIn = inner - face;
  const COLORREF faceColor = GetSysColor((state & (DFCS_PUSHED | DFCS_INACTIVE)) ? COLOR_BTNFACE : COLOR_WINDOW);
  if (state & DFCS_FLAT) {
    // Flat: one shadow ring, the face reaching it.
    FillRegionColor(h, ringOut, GetSysColor(COLOR_BTNSHADOW));
    FillRegionColor(h, inner, faceColor);
  } else {
    FillRegionColor(h, ringOut & topLeft, GetSysColor(COLOR_BTNSHADOW));
    FillRegionColor(h, ringOut - topLeft, GetSysColor(COLOR_BTNHIGHLIGHT));
    FillRegionColor(h, ringIn & topLeft, GetSysColor(COLOR_3DDKSHADOW));
    FillRegionColor(h, ringIn - topLeft, GetSysColor(COLOR_3DLIGHT));
    FillRegionColor(h, face, faceColor);
  }
  if (state & DFCS_CHECKED) {
    int m = std::max(2, n / 3);
    int dl = l + (n - m) / 2, dt = t + (n - m) / 2;
    FillRegionColor(h, EllipseRegion(dl, dt, dl + m, dt + m),
                    GetSysColor((state & DFCS_INACTIVE) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT));
  }
  return TRUE;
}

void CaptionGlyph(HDC h, const RECT& r, UINT kind, COLORREF c, int shift) {
  // `r` is the face inside the button's edge; on the classic 16 x 14 button (a 12 x 10 face) the
  // box is 9 x 9, the bar 6 x 2 and the cross 8 x 7.
  int w = r.right - r.left, hh = r.bottom - r.top;
  int n = std::max(4, std::min(w, hh) - 1);  // the box
  int l = r.left + (w - n) / 2 + shift, t = r.top + (hh - n) / 2 + shift;
  switch (kind) {
    case DFCS_CAPTIONCLOSE: {
      const int cw = n - 1, ch = n - 2;
      const int cl = r.left + (w - cw) / 2 + shift, ct = r.top + (hh - ch) / 2 + shift;
      for (int i = 0; i < ch; ++i) {  // two diagonals, two pixels thick
        Fill(h, cl + i, ct + i, cl + i + 2, ct + i + 1, c);
        Fill(h, cl + cw - 2 - i, ct + i, cl + cw - i, ct + i + 1, c);
      }
      break;
    }
    case DFCS_CAPTIONMIN: Fill(h, l + 1, t + n - 2, l + 1 + n - 3, t + n, c); break;
    case DFCS_CAPTIONMAX:
      Fill(h, l, t, l + n, t + 2, c);
      Fill(h, l, t, l + 1, t + n, c);
      Fill(h, l + n - 1, t, l + n, t + n, c);
      Fill(h, l, t + n - 1, l + n, t + n, c);
      break;
    case DFCS_CAPTIONRESTORE: {
      int m = n * 2 / 3;
      for (int k = 0; k < 2; ++k) {
        int bl = k == 0 ? l + n - m : l, bt = k == 0 ? t : t + n - m;
        if (k == 1) Fill(h, bl, bt, bl + m, bt + m, GetSysColor(COLOR_BTNFACE));
        Fill(h, bl, bt, bl + m, bt + 2, c);
        Fill(h, bl, bt, bl + 1, bt + m, c);
        Fill(h, bl + m - 1, bt, bl + m, bt + m, c);
        Fill(h, bl, bt + m - 1, bl + m, bt + m, c);
      }
      break;
    }
    default: {  // help: a question mark of strokes
      int cx = l + n / 2;
      Fill(h, cx - 2, t, cx + 2, t + 2, c);
      Fill(h, cx + 1, t + 1, cx + 3, t + n / 2 - 1, c);
      Fill(h, cx - 1, t + n / 2 - 1, cx + 1, t + n - 3, c);
      Fill(h, cx - 1, t + n - 2, cx + 1, t + n, c);
      break;
    }
  }
}

}  // namespace

BOOL DrawFrameControl(HDC h, RECT* rect, UINT type, UINT state) {
  if (!DCOf(h) || !rect) return FALSE;
  RECT r = *rect;
  const UINT kind = state & 0xFF;
  const bool pushed = state & DFCS_PUSHED;
  const bool inactive = state & DFCS_INACTIVE;
  const int shift = pushed ? 1 : 0;
  switch (type) {
    case DFC_BUTTON:
      if (kind & DFCS_BUTTONPUSH) {
        ButtonFace(h, r, state);
        if (state & DFCS_ADJUSTRECT) *rect = r;
        return TRUE;
      }
      if (kind & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK)) return RadioButton(h, r, state);
      return CheckBox(h, r, state);
    case DFC_SCROLL:
      if (kind == DFCS_SCROLLSIZEGRIP || kind == DFCS_SCROLLSIZEGRIPRIGHT) {
        Fill(h, r.left, r.top, r.right, r.bottom, GetSysColor(COLOR_BTNFACE));
        // Three groups of diagonals across the bottom-right corner, each a light line and two
        // shadow lines, the corner pixel and every fourth line left in the face colour.
        int n = std::min(r.right - r.left, r.bottom - r.top);
        DC* dc = DCOf(h);
        for (int d = 1; d < std::min(n, 12); ++d) {
          if (d % 4 == 0) continue;
          const COLORREF colour = GetSysColor(d % 4 == 1 ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
          Ink ink = SolidInk(*dc, colour);
          ink.rop2 = R2_COPYPEN;
          for (int i = 0; i <= d; ++i) {
            if (dc->recorder) MetaPixel(*dc, r.right - 1 - i, r.bottom - 1 - (d - i), colour);
            PlotPixel(*dc, dc->SX(r.right - 1 - i), dc->SY(r.bottom - 1 - (d - i)), ink);
          }
        }
        return TRUE;
      }
      ButtonFace(h, r, state);
      {
        int dir = kind == DFCS_SCROLLCOMBOBOX ? 1 : int(kind & 3);
        if (inactive) {
          Arrow(h, r, dir, GetSysColor(COLOR_BTNHIGHLIGHT), 1);
          Arrow(h, r, dir, GetSysColor(COLOR_BTNSHADOW), 0);
        } else {
          Arrow(h, r, dir, GetSysColor(COLOR_BTNTEXT), shift);
        }
      }
      return TRUE;
    case DFC_CAPTION:
      ButtonFace(h, r, state);
      if (inactive) {
        CaptionGlyph(h, r, kind, GetSysColor(COLOR_BTNHIGHLIGHT), 1);
        CaptionGlyph(h, r, kind, GetSysColor(COLOR_BTNSHADOW), 0);
      } else {
        CaptionGlyph(h, r, kind, GetSysColor(COLOR_BTNTEXT), shift);
      }
      return TRUE;
    case DFC_MENU:
    case DFC_POPUPMENU: {
      // Menu glyphs are masks: black on white.
      Fill(h, r.left, r.top, r.right, r.bottom, RGB(255, 255, 255));
      if (kind == DFCS_MENUCHECK) CheckMark(h, r, RGB(0, 0, 0));
      else if (kind == DFCS_MENUBULLET) {
        int n = std::max(2, std::min(r.right - r.left, r.bottom - r.top) / 3);
        int l = r.left + (r.right - r.left - n) / 2, t = r.top + (r.bottom - r.top - n) / 2;
        FillRegionColor(h, EllipseRegion(l, t, l + n, t + n), RGB(0, 0, 0));
      } else {
        const int d = kind == DFCS_MENUARROWUP ? 0 : kind == DFCS_MENUARROWDOWN ? 1 : kind == DFCS_MENUARROWRIGHT ? 2 : 3;
        Arrow(h, r, d, RGB(0, 0, 0), 0);
      }
      return TRUE;
    }
    default: return FALSE;
  }
}

namespace {

// On a metafile DC the dots are one-pixel lines that invert what lies under them, so the picture
// played back inverts its own background as the screen does.
void RecordedFocusRect(HDC h, const RECT& rc) {
  const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  const int saved = SaveDC(h);
  SetROP2(h, R2_NOT);
  SelectObject(h, GetStockObject(BLACK_PEN));
  DC* dc = DCOf(h);
  const int ox = dc->SX(0), oy = dc->SY(0);
  auto dot = [&](int x, int y) {
    if (((x + ox + y + oy) & 1) != 0) return;
    MoveToEx(h, x, y, nullptr);
    LineTo(h, x + 1, y);
  };
  for (int x = l; x < r; ++x) {
    dot(x, t);
    if (b - 1 > t) dot(x, b - 1);
  }
  for (int y = t + 1; y < b - 1; ++y) {
    dot(l, y);
    if (r - 1 > l) dot(r - 1, y);
  }
  RestoreDC(h, saved);
}

}  // namespace

BOOL DrawFocusRect(HDC h, const RECT* rect) {
  DC* dc = DCOf(h);
  if (!dc || !rect) return FALSE;
  if (dc->recorder) {
    if (rect->left < rect->right && rect->top < rect->bottom) RecordedFocusRect(h, *rect);
    return TRUE;
  }
  int l = dc->SX(rect->left), t = dc->SY(rect->top), r = dc->SX(rect->right), b = dc->SY(rect->bottom);
  if (l >= r || t >= b) return TRUE;
  // Every other pixel of the frame is inverted, in a checkerboard fixed to the surface, so a
  // second call restores the pixels.
  Ink ink;
  ink.rop2 = R2_XORPEN;
  ink.solid = 0xFFFFFFFFu & dc->Target()->NativeMask();
  if (dc->Target()->Is32()) ink.solid = 0x00FFFFFF;
  auto plot = [&](int x, int y) {
    if (((x + y) & 1) == 0) PlotPixel(*dc, x, y, ink);
  };
  for (int x = l; x < r; ++x) {
    plot(x, t);
    if (b - 1 > t) plot(x, b - 1);
  }
  for (int y = t + 1; y < b - 1; ++y) {
    plot(l, y);
    if (r - 1 > l) plot(r - 1, y);
  }
  return TRUE;
}
