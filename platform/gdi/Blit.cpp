// BitBlt, StretchBlt and PatBlt: clipped copies with ternary raster operations, format conversion,
// mirroring by negative extents, and HALFTONE box averaging.
#include "platform/gdi/Blit.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/MetaRecorder.h"
#include "platform/gdi/Raster.h"

namespace gdi {

// Copies, stretches and fills pixel rectangles under ternary raster operations, and sets or reads
// single pixels. StretchBlt turns each direction into an Axis, a forward destination and source
// range with a mirror flag, and Transfer does the work: it snapshots a source that is also the
// target, narrows the area to pixels that have a source and pass the clip, then picks averaging or
// the fastest row copy the formats allow. BitBlt is StretchBlt with equal extents, while PatBlt
// needs no source and paints a rectangle with the brush. When a DC has a recorder, calls are
// recorded before they draw.
Axis MakeAxis(int d, int dw, int s, int sw) {
  Axis a;
  // A negative extent runs backwards from d and includes it: d = 10 with dw = -4 covers 7 to 10,
  // so d0 is 7 and dn is 4.
  a.d0 = dw >= 0 ? d : d + dw + 1;
  a.dn = dw >= 0 ? dw : -dw;
  a.s0 = sw >= 0 ? s : s + sw + 1;
  a.sn = sw >= 0 ? sw : -sw;
  // Two negative extents cancel out; only differing signs flip the picture.
  a.mirror = (dw < 0) != (sw < 0);
  return a;
}

std::vector<int> NearestMap(const Axis& a) {
  std::vector<int> map(size_t(std::max(0, a.dn)));
  for (int i = 0; i < a.dn; ++i) {
    // Takes the source pixel under the centre of destination pixel i. Shrinking 4 to 2 picks 1 and
    // 3, growing 2 to 4 picks 0, 0, 1, 1, and equal sizes map one to one. Entries may fall outside
    // the source surface; Transfer cuts those off.
    long long j = ((2LL * i + 1) * a.sn) / (2LL * a.dn);
    if (a.mirror) j = a.sn - 1 - j;
    map[size_t(i)] = a.s0 + int(j);
  }
  return map;
}

namespace {

bool MonoDevice(const Bitmap* b) { return b->bpp == 1 && !b->dib; }

// True when a native value means the same in both bitmaps and can be copied unconverted. Indexed
// formats need equal tables byte for byte, the reserved byte included, except that two monochrome
// device bitmaps pass bits through whatever their tables say.
bool SameFormat(const Bitmap* a, const Bitmap* b) {
  if (a->bpp != b->bpp || a->compression != b->compression) return false;
  if (a->Is32()) return true;
  if (a->bpp == 1 && MonoDevice(a) && MonoDevice(b)) return true;
  if (a->bpp <= 8) {
    if (a->colors.size() != b->colors.size()) return false;
    return std::memcmp(a->colors.data(), b->colors.data(), a->colors.size() * sizeof(RGBQUAD)) == 0;
  }
  return std::memcmp(a->masks, b->masks, sizeof a->masks) == 0;
}

// Converts source values to destination values with the monochrome rules: a monochrome source
// draws 0 in the destination's text colour and 1 in its background colour; a colour source
// turns monochrome by matching the source DC's background colour (1) or not (0).
struct Converter {
  const Bitmap* s;
  const Bitmap* d;
  bool identity = false;
  DWORD monoText = 0, monoBack = 0;
  Pix monoTextPix = 0, monoBackPix = 0;
  Pix srcBkPix = 0;
  std::vector<DWORD> lut;

  Converter(const Bitmap* src, const Bitmap* dst, DC& dc, COLORREF srcBk) : s(src), d(dst) {
    identity = SameFormat(src, dst);
    monoTextPix = ColorToPix(dc.s.textColor);
    monoBackPix = ColorToPix(dc.s.bkColor);
    monoText = dst->PixToNative(monoTextPix);
    monoBack = dst->PixToNative(monoBackPix);
    // Taken through the source's own format, because its pixels hold only colours that format can
    // express. In a 5-bit field 200 is stored as 25 and reads back as 206, so comparing with 200
    // would never match.
    srcBkPix = src->NativeToPix(src->PixToNative(ColorToPix(srcBk)));
    // An indexed source has at most 256 values, so each is converted once here and the
    // nearest-colour search is not repeated for every pixel. Slow reads the mono fields and
    // srcBkPix, so they must be set before this loop.
    if (!identity && src->bpp <= 8) {
      lut.resize(size_t(1) << src->bpp);
      for (DWORD v = 0; v < lut.size(); ++v) lut[v] = Slow(v);
    }
  }
  // Gives a source value as a full colour for averaging, with the text and background rule already
  // applied; the averaged result is converted to the destination format afterwards.
  Pix ToPix(DWORD v) const {
    if (MonoDevice(s) && !MonoDevice(d)) return (v & 1) ? monoBackPix : monoTextPix;
    return s->NativeToPix(v);
  }
  DWORD Slow(DWORD v) const {
    if (MonoDevice(s) && !MonoDevice(d)) return (v & 1) ? monoBack : monoText;
    // The top byte is left out of the comparison, as it is no part of the colour.
    if (MonoDevice(d) && !MonoDevice(s)) return (s->NativeToPix(v) & 0xFFFFFF) == (srcBkPix & 0xFFFFFF) ? 1 : 0;
    return d->PixToNative(s->NativeToPix(v));
  }
  DWORD operator()(DWORD v) const {
    if (identity) return v;
    if (!lut.empty()) return lut[v];
    return Slow(v);
  }
};

// Box filter weights along one axis: for each destination pixel, the source pixels it covers and
// how much of each (in units where a destination pixel covers `sn` in total).
struct Contrib {
  // Source index that w[0] belongs to. The weights always run in ascending source order, mirrored
  // or not, and the index may lie off the surface.
  int first = 0;
  std::vector<int> w;
};

// Works in whole numbers by cutting each source pixel into dn parts. Shrinking 3 to 2, destination
// pixel 0 spans parts 0 to 3 and weighs source pixels 0 and 1 by 2 and 1; pixel 1 weighs 1 and 2
// by 1 and 2. The weights of a destination pixel always add up to sn.
std::vector<Contrib> BoxWeights(const Axis& a) {
  std::vector<Contrib> out(static_cast<size_t>(a.dn));
  for (int i = 0; i < a.dn; ++i) {
    long long lo = (long long)i * a.sn, hi = lo + a.sn;  // in units of 1 / dn source pixels
    // Using hi - 1 leaves out a source pixel that only touches the end of the span and would get
    // weight 0.
    int j0 = int(lo / a.dn), j1 = int((hi - 1) / a.dn);
    Contrib c;
    for (int j = j0; j <= j1; ++j) {
      long long plo = (long long)j * a.dn, phi = plo + a.dn;
      c.w.push_back(int(std::min(hi, phi) - std::max(lo, plo)));
    }
    // Mirrored, source pixel j becomes sn - 1 - j, so the span starts at the image of j1 and its
    // weights turn round. In the 3 to 2 case, pixel 0 then starts at s0 + 1 with weights 1 and 2.
    if (a.mirror) {
      std::reverse(c.w.begin(), c.w.end());
      c.first = a.s0 + (a.sn - 1 - j1);
    } else {
      c.first = a.s0 + j0;
    }
    out[size_t(i)] = std::move(c);
  }
  return out;
}

}  // namespace

// Draws one rectangle whose axes are already in surface pixels. The source and its extents matter
// only if the operation reads a source; the brush likewise only if it reads a pattern.
void Transfer(DC& dst, const Axis& axIn, const Axis& ayIn, const TransferSource& srcIn, DWORD rop, bool halftone) {
  Bitmap* d = dst.Target();
  if (!d || axIn.dn <= 0 || ayIn.dn <= 0) return;
  // The third byte of the operation says how source, pattern and destination bits combine;
  // SRCCOPY, 0x00CC0020, gives 0xCC, the plain copy tested for below.
  const Byte code = Byte(rop >> 16);
  const bool useS = Rop3UsesSource(code), useP = Rop3UsesPattern(code);
  Ink pat;
  if (useP) {
    pat = BrushInk(dst, dst.s.brush);
    if (pat.none) return;
  }
  Axis ax = axIn, ay = ayIn;
  const Bitmap* s = srcIn.bmp;
  if (useS && (!s || ax.sn <= 0 || ay.sn <= 0)) return;

  // A copy within one surface reads from a snapshot of the source rectangle.
  std::unique_ptr<Bitmap> snapshot;
  // Without the snapshot, an overlapping copy would read pixels it had already overwritten. It has
  // the full size of the surface so that source coordinates stay unchanged, but only the rows of
  // the source rectangle are filled. Rows clamped to the surface edge still fall among these.
  if (useS && s == d) {
    int x0 = std::max(0, ax.s0), y0 = std::max(0, ay.s0);
    int x1 = std::min(s->width, ax.s0 + ax.sn), y1 = std::min(s->height, ay.s0 + ay.sn);
    if (x1 <= x0 || y1 <= y0) return;
    snapshot = NewBitmap(s->width, s->height, s->bpp, true);
    snapshot->colors = s->colors;
    snapshot->compression = s->compression;
    // Copied with the table and masks so that the snapshot compares as the same format as the
    // target and no conversion sets in.
    snapshot->dib = s->dib;
    snapshot->SetMasks(s->masks[0], s->masks[1], s->masks[2]);
    for (int y = y0; y < y1; ++y) std::memcpy(snapshot->Row(y), s->Row(y), size_t(s->stride));
    s = snapshot.get();
  }

  // Destination pixels whose nearest source pixel exists.
  std::vector<int> mx, my;
  int cx0 = ax.d0, cx1 = ax.d0 + ax.dn, cy0 = ay.d0, cy1 = ay.d0 + ay.dn;
  if (useS) {
    mx = NearestMap(ax);
    my = NearestMap(ay);
    // Narrows one axis to the destination pixels whose source index is on the surface. The map
    // only rises or only falls, so these are contiguous and later loops can use it unchecked. With
    // d0 = 10 and a map of -2 to 2, the range becomes 12 to 15, end excluded; if none fits, lo
    // ends up above hi.
    auto valid = [](const std::vector<int>& m, int limit, int base, int& lo, int& hi) {
      lo = base + int(m.size());
      hi = base;
      for (size_t i = 0; i < m.size(); ++i)
        if (m[i] >= 0 && m[i] < limit) {
          lo = std::min(lo, base + int(i));
          hi = std::max(hi, base + int(i) + 1);
        }
    };
    valid(mx, s->width, ax.d0, cx0, cx1);
    valid(my, s->height, ay.d0, cy0, cy1);
    // A source rectangle wholly outside the source leaves nothing (the box would come out inverted).
    if (cx0 >= cx1 || cy0 >= cy1) return;
  }
  // The loops below do no clipping of their own and write only within these bands.
  Region area = dst.DrawArea(Region::FromRect(cx0, cy0, cx1, cy1));
  if (area.Empty()) return;
  // A band's Xs are pairs of run start and end: 3 rows with runs 2 to 5 and 8 to 10 count 15
  // pixels.
  std::uint64_t written = 0;
  for (const auto& band : area.Bands())
    for (size_t i = 0; i < band.Xs.size(); i += 2)
      written += std::uint64_t(band.Bottom - band.Top) * std::uint64_t(band.Xs[i + 1] - band.Xs[i]);
  CountPixelsWritten(written);

  const DWORD mask = d->NativeMask();
  if (!useS) {
    for (auto& band : area.Bands())
      for (int y = band.Top; y < band.Bottom; ++y)
        for (size_t i = 0; i < band.Xs.size(); i += 2)
          for (int x = band.Xs[i]; x < band.Xs[i + 1]; ++x)
            d->WriteNative(x, y, Rop3(code, InkAt(pat, x, y), 0, d->ReadNative(x, y)) & mask);
    return;
  }

  Converter conv(s, d, dst, srcIn.bkColor);
  const bool both32 = s->Is32() && d->Is32();

  // Averaging applies only when a size changes; a halftone copy of equal size, even mirrored,
  // takes the exact paths further down.
  if (halftone && (ax.sn != ax.dn || ay.sn != ay.dn)) {
    // Source pixels beyond the surface repeat its edge.
    auto wx = BoxWeights(ax), wy = BoxWeights(ay);
    // The sum of all weights for one destination pixel, by which the accumulated channels are
    // divided: 9 when 3 by 3 source pixels shrink to 2 by 2.
    const unsigned long long total = (unsigned long long)ax.sn * ay.sn;
    std::vector<unsigned long long> acc;
    std::vector<Pix> srcRow(size_t(s->width));
    for (auto& band : area.Bands()) {
      for (int y = band.Top; y < band.Bottom; ++y) {
        const Contrib& cy = wy[size_t(y - ay.d0)];
        int xa = band.Xs.front(), xb = band.Xs.back();
        // Four channel sums for each pixel between the band's outer edges. Gaps between runs are
        // summed too, but only the runs are written out.
        acc.assign(size_t(xb - xa) * 4, 0);
        for (size_t k = 0; k < cy.w.size(); ++k) {
          int sy = std::clamp(cy.first + int(k), 0, s->height - 1);
          if (both32) {
            std::memcpy(srcRow.data(), s->Row(sy), size_t(s->width) * 4);
          } else {
            for (int sx = 0; sx < s->width; ++sx) srcRow[size_t(sx)] = conv.ToPix(s->ReadNative(sx, sy));
          }
          const unsigned long long wyk = unsigned(cy.w[k]);
          for (int x = xa; x < xb; ++x) {
            const Contrib& cx = wx[size_t(x - ax.d0)];
            unsigned long long b = 0, g = 0, r = 0, a = 0;
            for (size_t m = 0; m < cx.w.size(); ++m) {
              Pix p = srcRow[size_t(std::clamp(cx.first + int(m), 0, s->width - 1))];
              unsigned long long w = unsigned(cx.w[m]);
              b += (p & 0xFF) * w;
              g += ((p >> 8) & 0xFF) * w;
              r += ((p >> 16) & 0xFF) * w;
              a += (p >> 24) * w;
            }
            unsigned long long* o = &acc[size_t(x - xa) * 4];
            o[0] += b * wyk;
            o[1] += g * wyk;
            o[2] += r * wyk;
            o[3] += a * wyk;
          }
        }
        for (size_t i = 0; i < band.Xs.size(); i += 2)
          for (int x = band.Xs[i]; x < band.Xs[i + 1]; ++x) {
            const unsigned long long* o = &acc[size_t(x - xa) * 4];
            // Adding half the total rounds to nearest: with a total of 9, a sum of 1150 gives 128,
            // where bare division would give 127.
            Pix p = Pix((o[0] + total / 2) / total) | Pix((o[1] + total / 2) / total) << 8 |
                    Pix((o[2] + total / 2) / total) << 16 | Pix((o[3] + total / 2) / total) << 24;
            DWORD sv = d->Is32() ? p : d->PixToNative(p);
            DWORD pv = useP ? InkAt(pat, x, y) : 0;
            d->WriteNative(x, y, Rop3(code, pv, sv, d->ReadNative(x, y)) & mask);
          }
      }
    }
    return;
  }

  // Source and destination columns then differ by a constant, so a run can be copied as one block.
  // Rows need no such test, since `my` picks the source row in each case.
  const bool straight = !ax.mirror && ax.sn == ax.dn;
  const bool trueColour = (s->Is32() && d->bpp == 24) || (s->bpp == 24 && d->Is32());
  for (auto& band : area.Bands()) {
    for (int y = band.Top; y < band.Bottom; ++y) {
      const int sy = my[size_t(y - ay.d0)];
      if (both32) {
        const DWORD* srow = reinterpret_cast<const DWORD*>(s->Row(sy));
        DWORD* drow = reinterpret_cast<DWORD*>(d->Row(y));
        for (size_t i = 0; i < band.Xs.size(); i += 2) {
          int x1 = band.Xs[i], x2 = band.Xs[i + 1];
          if (code == 0xCC && straight) {
            std::memcpy(drow + x1, srow + (x1 - ax.d0 + ax.s0), size_t(x2 - x1) * 4);
            continue;
          }
          for (int x = x1; x < x2; ++x) {
            DWORD sv = srow[mx[size_t(x - ax.d0)]];
            drow[x] = Rop3(code, useP ? InkAt(pat, x, y) : 0, sv, drow[x]);
          }
        }
        continue;
      }
      if (code == 0xCC && trueColour) {
        // 24 and 32 bits hold the same colour bytes: moved byte by byte, the 32-bit top byte zero.
        const Byte* srow = s->Row(sy);
        Byte* drow = d->Row(y);
        const int sb = s->bpp / 8, db = d->bpp / 8;
        for (size_t i = 0; i < band.Xs.size(); i += 2)
          for (int x = band.Xs[i]; x < band.Xs[i + 1]; ++x) {
            const Byte* sp = srow + std::ptrdiff_t(mx[size_t(x - ax.d0)]) * sb;
            Byte* dp = drow + std::ptrdiff_t(x) * db;
            dp[0] = sp[0];
            dp[1] = sp[1];
            dp[2] = sp[2];
            if (db == 4) dp[3] = 0;
          }
        continue;
      }
      // Below 8 bits a run may start or end inside a byte, so those formats go pixel by pixel even
      // when identical.
      if (code == 0xCC && straight && conv.identity && s->bpp >= 8) {
        // Same byte-sized format: whole runs of bytes.
        const int bytes = s->bpp / 8;
        for (size_t i = 0; i < band.Xs.size(); i += 2) {
          int x1 = band.Xs[i], x2 = band.Xs[i + 1];
          std::memcpy(d->Row(y) + std::ptrdiff_t(x1) * bytes, s->Row(sy) + std::ptrdiff_t(x1 - ax.d0 + ax.s0) * bytes,
                      size_t(x2 - x1) * bytes);
        }
        continue;
      }
      for (size_t i = 0; i < band.Xs.size(); i += 2)
        for (int x = band.Xs[i]; x < band.Xs[i + 1]; ++x) {
          DWORD sv = conv(s->ReadNative(mx[size_t(x - ax.d0)], sy));
          DWORD pv = useP ? InkAt(pat, x, y) : 0;
          d->WriteNative(x, y, Rop3(code, pv, sv, d->ReadNative(x, y)) & mask);
        }
    }
  }
}

}  // namespace gdi

using namespace gdi;

BOOL PatBlt(HDC h, int x, int y, int w, int hh, DWORD rop) {
  DC* dc = DCOf(h);
  if (!dc) return FALSE;
  Byte code = Byte(rop >> 16);
  // There is no source here, so an operation that reads one is refused before anything is recorded
  // or drawn.
  if (Rop3UsesSource(code)) return FALSE;
  if (dc->recorder) MetaPatBlt(*dc, x, y, w, hh, rop);
  Ink ink;
  if (Rop3UsesPattern(code)) {
    ink = BrushInk(*dc, dc->s.brush);
    if (ink.none) return TRUE;
  }
  // With no source, the operation depends only on pattern and destination, which a binary mode can
  // express.
  ink.rop2 = Rop3ToRop2(code);
  int l = dc->SX(x), t = dc->SY(y), r = dc->SX(x + w), b = dc->SY(y + hh);
  // Corners are sorted, so negative extents paint as well.
  PaintRect(*dc, std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b), ink);
  return TRUE;
}

BOOL StretchBlt(HDC hd, int x, int y, int w, int h, HDC hs, int xs, int ys, int ws, int hsz, DWORD rop) {
  DC* d = DCOf(hd);
  if (!d) return FALSE;
  Byte code = Byte(rop >> 16);
  DC* s = DCOf(hs);
  // A null source DC is accepted as long as the operation does not read a source, but such a call
  // is not recorded.
  if (Rop3UsesSource(code) && (!s || !s->Target())) return FALSE;
  if (d->recorder && s) MetaBlit(*d, x, y, w, h, *s, xs, ys, ws, hsz, rop);
  Axis ax = MakeAxis(d->SX(x), w, s ? s->SX(xs) : 0, ws);
  Axis ay = MakeAxis(d->SY(y), h, s ? s->SY(ys) : 0, hsz);
  TransferSource src;
  if (s) {
    src.bmp = s->Target();
    src.bkColor = s->s.bkColor;
  }
  Transfer(*d, ax, ay, src, rop, d->s.stretchMode == HALFTONE);
  return TRUE;
}

BOOL BitBlt(HDC hd, int x, int y, int w, int h, HDC hs, int xs, int ys, DWORD rop) {
  // Equal extents mean no stretching, mirroring or averaging, even when w or h is negative.
  return StretchBlt(hd, x, y, w, h, hs, xs, ys, w, h, rop);
}

COLORREF SetPixel(HDC h, int x, int y, COLORREF color) {
  DC* dc = DCOf(h);
  if (!dc || !dc->Target()) return CLR_INVALID;
  if (dc->recorder) MetaPixel(*dc, x, y, color);
  int sx = dc->SX(x), sy = dc->SY(y);
  // A clipped pixel reports CLR_INVALID though the call has already been recorded.
  if (!dc->Clip().Contains(sx, sy)) return CLR_INVALID;
  Ink ink = SolidInk(*dc, color);
  // The colour replaces the pixel instead of being combined with it.
  ink.rop2 = R2_COPYPEN;
  PlotPixel(*dc, sx, sy, ink);
  Bitmap* b = dc->Target();
  // Reads the pixel back, so the caller learns the colour actually stored, which may be only the
  // nearest the bitmap can hold.
  return PixToColor(b->NativeToPix(b->ReadNative(sx, sy))) & 0xFFFFFF;
}

BOOL SetPixelV(HDC h, int x, int y, COLORREF color) { return SetPixel(h, x, y, color) != CLR_INVALID; }

COLORREF GetPixel(HDC h, int x, int y) {
  DC* dc = DCOf(h);
  Bitmap* b = dc ? dc->Target() : nullptr;
  if (!b) return CLR_INVALID;
  int sx = dc->SX(x), sy = dc->SY(y);
  // Pixels outside the clip are not read, even if the bitmap has them.
  if (!dc->Clip().Contains(sx, sy)) return CLR_INVALID;
  return PixToColor(b->NativeToPix(b->ReadNative(sx, sy))) & 0xFFFFFF;
}

// Drawing calls write to the bitmap before they return, so no batch waits to be flushed.
BOOL GdiFlush() { return TRUE; }
