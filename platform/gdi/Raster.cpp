/*
 * Turns a DC's pen or brush, colours and binary raster operation into an Ink, then writes that ink
 * into the target bitmap one horizontal span at a time. A caller first builds the ink with
 * SolidInk, PenInk or BrushInk, then passes it to PaintRegion, PaintRect or PlotPixel, which clip
 * and end in PaintSpan. An ink holds native pixel values and a copy of the DC's settings, so it
 * must be rebuilt when the target or those settings change. The ternary operation helpers work on
 * bare values and touch no DC.
 */
#include "platform/gdi/Raster.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace gdi {

// Works on all 32 bits, so the inverting operations also set bits above a shallower pixel's depth;
// PaintSpan cuts those off when storing. An unknown operation leaves the destination as it was.
DWORD Rop2(int rop, DWORD p, DWORD d) {
  switch (rop) {
    case R2_BLACK: return 0;
    case R2_NOTMERGEPEN: return ~(p | d);
    case R2_MASKNOTPEN: return ~p & d;
    case R2_NOTCOPYPEN: return ~p;
    case R2_MASKPENNOT: return p & ~d;
    case R2_NOT: return ~d;
    case R2_XORPEN: return p ^ d;
    case R2_NOTMASKPEN: return ~(p & d);
    case R2_MASKPEN: return p & d;
    case R2_NOTXORPEN: return ~(p ^ d);
    case R2_NOP: return d;
    case R2_MERGENOTPEN: return ~p | d;
    case R2_COPYPEN: return p;
    case R2_MERGEPENNOT: return p | ~d;
    case R2_MERGEPEN: return p | d;
    case R2_WHITE: return 0xFFFFFFFFu;
    default: return d;
  }
}

DWORD Rop3(Byte code, DWORD p, DWORD s, DWORD d) {
  switch (code) {
    case 0xCC: return s;
    case 0xEE: return s | d;
    case 0x88: return s & d;
    case 0x66: return s ^ d;
    case 0x44: return s & ~d;
    case 0x33: return ~s;
    case 0xF0: return p;
    case 0x5A: return p ^ d;
    case 0x55: return ~d;
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFFFFu;
    case 0xB8: return (p & ~s) | (d & s);  // pattern where the source is 0, destination where it is 1
    default: break;
  }
  // Bit i of the code is the result for pattern, source and destination bits equal to i's bits 2,
  // 1 and 0. Code 0xCA has bits 1, 3, 6 and 7 set, which gives the source where the pattern is 1
  // and the destination where it is 0.
  DWORD r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!(code >> i & 1)) continue;
    r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r;
}

int Rop3ToRop2(Byte code) {
  // Entries with the source bit clear: (P, D) = (0,0) bit 0, (0,1) bit 1, (1,0) bit 4, (1,1) bit 5.
  int t = (code & 1) | ((code >> 1) & 1) << 1 | ((code >> 4) & 1) << 2 | ((code >> 5) & 1) << 3;
  // R2 codes are this four-entry truth table plus one. 0x5A has bits 1 and 4 set, so t = 2 + 4 = 6
  // and the result is 7, R2_XORPEN.
  return t + 1;
}

COLORREF PenColor(DC& dc) {
  Pen* pen = dc.s.pen;
  if (!pen) return 0;
  return pen->dcPen ? dc.s.dcPenColor : pen->color;
}

Ink SolidInk(DC& dc, COLORREF color) {
  Ink ink;
  ink.rop2 = dc.s.rop2;
  Bitmap* b = dc.Target();
  // The value 0 without a target is never painted, since PaintRegion and PlotPixel stop when there
  // is no bitmap.
  ink.solid = b ? b->PixToNative(ColorToPix(color)) : 0;
  return ink;
}

Ink PenInk(DC& dc) {
  if (!dc.s.pen || dc.s.pen->Dash() == PS_NULL) {
    Ink ink;
    ink.none = true;
    return ink;
  }
  return SolidInk(dc, PenColor(dc));
}

namespace {

// 8 x 8 hatch masks: bit 7 of a row is the leftmost pixel.
bool HatchBit(int hatch, int x, int y) {
  switch (hatch) {
    case HS_HORIZONTAL: return y == 0;
    case HS_VERTICAL: return x == 0;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 0 || y == 0;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    default: return false;
  }
}

}  // namespace

// Gives an ink that paints nothing for a null brush, a BS_NULL brush or a DC without a target.
// Hatches and patterns become a tile of native values that PaintSpan repeats.
Ink BrushInk(DC& dc, const Brush* brush) {
  Ink ink;
  ink.rop2 = dc.s.rop2;
  Bitmap* b = dc.Target();
  if (!brush || brush->style == BS_NULL || !b) {
    ink.none = true;
    return ink;
  }
  if (brush->style == BS_SOLID) {
    ink.solid = b->PixToNative(ColorToPix(brush->dcBrush ? dc.s.dcBrushColor : brush->color));
    return ink;
  }
  // The tile is anchored to the DC's origin and brush origin, not to the shape, so neighbouring
  // shapes painted with one brush line up.
  ink.ox = dc.origin.x + dc.s.brushOrg.x;
  ink.oy = dc.origin.y + dc.s.brushOrg.y;
  if (brush->style == BS_HATCHED) {
    ink.pw = ink.ph = 8;
    DWORD fore = b->PixToNative(ColorToPix(brush->color));
    DWORD back = b->PixToNative(ColorToPix(dc.s.bkColor));
    bool opaque = dc.s.bkMode == OPAQUE;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        bool on = HatchBit(brush->hatch, x, y);
        ink.pat.push_back(on ? fore : back);
        // In transparent mode the gaps between hatch lines get 0 here and PaintSpan skips them;
        // their background value in pat is then unused.
        ink.draw.push_back(on || opaque ? 1 : 0);
      }
    return ink;
  }
  ink.pw = brush->pw;
  ink.ph = brush->ph;
  DWORD text = b->PixToNative(ColorToPix(dc.s.textColor));
  DWORD back = b->PixToNative(ColorToPix(dc.s.bkColor));
  ink.pat.reserve(brush->pattern.size());
  // In a monochrome pattern a set bit takes the background colour and a clear bit the text colour.
  for (Pix p : brush->pattern) ink.pat.push_back(brush->mono ? (p ? back : text) : b->PixToNative(p));
  return ink;
}

namespace {

inline int Mod(int a, int m) {
  // % takes the sign of the dividend, so pixels left of or above the tile origin need the
  // correction: Mod(-3, 8) is 5.
  int r = a % m;
  return r < 0 ? r + m : r;
}

}  // namespace

// Paints x1 up to but not including x2 and drops empty spans. It does no clipping, so callers must
// keep y and both ends inside the bitmap.
void PaintSpan(Bitmap& b, int y, int x1, int x2, const Ink& ink) {
  if (ink.none || x1 >= x2) return;
  CountPixelsWritten(std::uint64_t(x2 - x1));
  if (b.bpp == 32) {
    DWORD* row = reinterpret_cast<DWORD*>(b.Row(y));
    if (!ink.HasPattern()) {
      DWORD p = ink.solid;
      switch (ink.rop2) {
        case R2_COPYPEN: std::fill(row + x1, row + x2, p); return;
        case R2_NOP: return;
        default: break;
      }
      CountPixelsOneByOne(std::uint64_t(x2 - x1));
      switch (ink.rop2) {
        case R2_XORPEN: for (int x = x1; x < x2; ++x) row[x] ^= p; return;
        case R2_NOT: for (int x = x1; x < x2; ++x) row[x] = ~row[x]; return;
        default: for (int x = x1; x < x2; ++x) row[x] = Rop2(ink.rop2, p, row[x]); return;
      }
    }
    CountPixelsOneByOne(std::uint64_t(x2 - x1));
    // py is already the offset of the tile row: with 8 x 8 tiles, y - oy = 10 gives row 2 and py =
    // 16. px then steps and wraps, which saves a division per pixel.
    const int py = Mod(y - ink.oy, ink.ph) * ink.pw;
    int px = Mod(x1 - ink.ox, ink.pw);
    const bool always = ink.draw.empty();
    for (int x = x1; x < x2; ++x) {
      if (always || ink.draw[size_t(py + px)]) row[x] = Rop2(ink.rop2, ink.pat[size_t(py + px)], row[x]);
      if (++px == ink.pw) px = 0;
    }
    return;
  }
  const DWORD mask = b.NativeMask();
  if (b.bpp == 24) {
    Byte* row = b.Row(y) + std::ptrdiff_t(x1) * 3;
    const bool copySolid = !ink.HasPattern() && ink.rop2 == R2_COPYPEN;
    if (copySolid) {
      // The first pixel's bytes, then what is written so far copied over the rest: a span as wide
      // as a large screen goes at the speed of a block copy.
      const Byte c0 = Byte(ink.solid), c1 = Byte(ink.solid >> 8), c2 = Byte(ink.solid >> 16);
      const size_t bytes = size_t(x2 - x1) * 3;
      if (c0 == c1 && c1 == c2) {
        std::memset(row, c0, bytes);
        return;
      }
      row[0] = c0;
      row[1] = c1;
      row[2] = c2;
      // The filled part doubles on each pass: for 10 pixels, 30 bytes, the copies are 3, 6, 12 and
      // then 6. n never exceeds done, so source and destination do not overlap, as memcpy
      // requires.
      for (size_t done = 3; done < bytes;) {
        const size_t n = std::min(done, bytes - done);
        std::memcpy(row + done, row, n);
        done += n;
      }
      return;
    }
    CountPixelsOneByOne(std::uint64_t(x2 - x1));
    // row advances in the loop header so that it keeps pace with x when a transparent pixel is
    // skipped by continue.
    for (int x = x1; x < x2; ++x, row += 3) {
      DWORD p = ink.solid;
      if (ink.HasPattern()) {
        size_t i = size_t(Mod(y - ink.oy, ink.ph) * ink.pw + Mod(x - ink.ox, ink.pw));
        if (!ink.draw.empty() && !ink.draw[i]) continue;
        p = ink.pat[i];
      }
      if (!copySolid) p = Rop2(ink.rop2, p, DWORD(row[0]) | DWORD(row[1]) << 8 | DWORD(row[2]) << 16);
      row[0] = Byte(p);
      row[1] = Byte(p >> 8);
      row[2] = Byte(p >> 16);
    }
    return;
  }
  CountPixelsOneByOne(std::uint64_t(x2 - x1));
  for (int x = x1; x < x2; ++x) {
    DWORD p = ink.solid;
    if (ink.HasPattern()) {
      size_t i = size_t(Mod(y - ink.oy, ink.ph) * ink.pw + Mod(x - ink.ox, ink.pw));
      if (!ink.draw.empty() && !ink.draw[i]) continue;
      p = ink.pat[i];
    }
    // The mask removes bits that an inverting operation set beyond the pixel's depth.
    b.WriteNative(x, y, Rop2(ink.rop2, p, b.ReadNative(x, y)) & mask);
  }
}

// Expects the region in surface coordinates. Every call is counted as a fill, even when there is
// no target or the ink paints nothing.
void PaintRegion(DC& dc, const Region& rgn, const Ink& ink) {
  CountFill();
  Bitmap* b = dc.Target();
  if (!b || ink.none) return;
  const Region& clip = dc.Clip();
  if (clip.IsRect()) {
    // One clip rectangle: the region's bands are cut to it on the way, without a new region.
    const auto& cb = clip.Bands()[0];
    int cl = cb.Xs[0], cr = cb.Xs[1];
    const RECT box = rgn.Box();
    dc.Drew(RECT{std::max<LONG>(box.left, cl), std::max<LONG>(box.top, cb.Top), std::min<LONG>(box.right, cr),
                 std::min<LONG>(box.bottom, cb.Bottom)});
    for (const auto& band : rgn.Bands()) {
      // A band outside the clip gives top >= bottom and the loop does not run; a span outside it
      // reaches PaintSpan with x1 >= x2 and is dropped there.
      int top = std::max(band.Top, cb.Top), bottom = std::min(band.Bottom, cb.Bottom);
      for (int y = top; y < bottom; ++y)
        for (size_t i = 0; i < band.Xs.size(); i += 2)
          PaintSpan(*b, y, std::max(band.Xs[i], cl), std::min(band.Xs[i + 1], cr), ink);
    }
    return;
  }
  const Region visible = dc.DrawArea(rgn);
  for (const auto& band : visible.Bands())
    for (int y = band.Top; y < band.Bottom; ++y)
      for (size_t i = 0; i < band.Xs.size(); i += 2) PaintSpan(*b, y, band.Xs[i], band.Xs[i + 1], ink);
}

// FromRect swaps reversed edges, so the corners may come in either order; the right column and
// bottom row are not painted.
void PaintRect(DC& dc, int left, int top, int right, int bottom, const Ink& ink) {
  PaintRegion(dc, Region::FromRect(left, top, right, bottom), ink);
}

void PlotPixel(DC& dc, int x, int y, const Ink& ink) {
  Bitmap* b = dc.Target();
  if (!b || ink.none || !dc.DrawsAt(x, y)) return;
  PaintSpan(*b, y, x, x + 1, ink);
}

}  // namespace gdi
