// Playing a Windows metafile into any DC: the picture frame maps onto the target rectangle through
// the file's own window and viewport, the file's objects live in a table of its own (a new object
// takes the lowest free slot), and clipping combines with the target's clip as it was.
#include <cmath>
#include <cstring>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "platform/gdi/WinMetaFile.h"

using namespace gdi;

namespace {

enum : WORD {
  MetaSaveDC = 0x001E, MetaRealizePalette = 0x0035, MetaCreatePalette = 0x00F7, MetaSetBkMode = 0x0102,
  MetaSetMapMode = 0x0103, MetaSetRop2 = 0x0104, MetaSetPolyFillMode = 0x0106, MetaSetStretchBltMode = 0x0107,
  MetaRestoreDC = 0x0127, MetaSelectObject = 0x012D, MetaSetTextAlign = 0x012E, MetaDibCreatePatternBrush = 0x0142,
  MetaDeleteObject = 0x01F0, MetaCreatePatternBrush = 0x01F9, MetaSetBkColor = 0x0201, MetaSetTextColor = 0x0209,
  MetaSetWindowOrg = 0x020B, MetaSetWindowExt = 0x020C, MetaSetViewportOrg = 0x020D, MetaSetViewportExt = 0x020E,
  MetaOffsetWindowOrg = 0x020F, MetaOffsetViewportOrg = 0x0211, MetaLineTo = 0x0213, MetaMoveTo = 0x0214,
  MetaSelectPalette = 0x0234, MetaCreatePenIndirect = 0x02FA, MetaCreateFontIndirect = 0x02FB,
  MetaCreateBrushIndirect = 0x02FC, MetaPolygon = 0x0324, MetaPolyline = 0x0325, MetaExcludeClipRect = 0x0415,
  MetaIntersectClipRect = 0x0416, MetaEllipse = 0x0418, MetaRectangle = 0x041B, MetaSetPixel = 0x041F,
  MetaTextOut = 0x0521, MetaPolyPolygon = 0x0538, MetaRoundRect = 0x061C, MetaCreateRegion = 0x06FF,
  MetaArc = 0x0817, MetaPie = 0x081A, MetaChord = 0x0830, MetaDibBitBlt = 0x0940, MetaExtTextOut = 0x0A32,
  MetaDibStretchBlt = 0x0B41, MetaStretchDib = 0x0F43,
};

struct Mapping {
  POINT winOrg, winExt, vpOrg, vpExt;
};

// Holds what the records change while playing: the mapping, its saved copies and the object table.
// The mapping, the scale and the table must be set before the first Play, because Ux and Uy divide
// by the window extent.
struct WinMetaPlayPlayer {
  HDC dc = nullptr;
  RECT frame{};
  double rx = 1, ry = 1;  // target pixels per frame unit
  LONG left = 0, top = 0;
  Mapping m{};
  std::vector<Mapping> saved;
  // nullptr in a used slot: an object this player does not make (regions, pattern brushes).
  std::vector<HGDIOBJ> objects;
  std::vector<bool> used;

  // Gives an unrounded position in viewport units, which rx then scales to the target. Working in
  // double keeps fractions: a window of 200 on a viewport of 100, both from 0, turns 51 into 25.5.
  double Ux(LONG lx) const { return m.vpOrg.x + double(lx - m.winOrg.x) * m.vpExt.x / m.winExt.x; }
  double Uy(LONG ly) const { return m.vpOrg.y + double(ly - m.winOrg.y) * m.vpExt.y / m.winExt.y; }
  LONG X(LONG lx) const { return LONG(std::lround(left + Ux(lx) * rx)); }
  LONG Y(LONG ly) const { return LONG(std::lround(top + Uy(ly) * ry)); }
  // For lengths rather than positions: no origin is added and the sign is dropped, so a mirrored
  // frame still gives positive pen widths and font sizes.
  LONG W(LONG w) const { return LONG(std::lround(std::fabs(double(w) * m.vpExt.x / m.winExt.x * rx))); }
  LONG H(LONG h) const { return LONG(std::lround(std::fabs(double(h) * m.vpExt.y / m.winExt.y * ry))); }

  // Takes ownership of o. The slot it lands in is the number later records select and delete by,
  // so a create record must store something, nullptr included, or later numbers shift.
  void Store(HGDIOBJ o) {
    for (std::size_t i = 0; i < used.size(); ++i)
      if (!used[i]) {
        used[i] = true;
        objects[i] = o;
        return;
      }
    if (o) DeleteObject(o);  // a full table: the file is wrong, the object is dropped
  }
  void Play(const WmfRecord& r);
  void Blit(const WmfRecord& r, std::size_t dibAt, LONG xs, LONG ys, LONG ws, LONG hs, LONG xd, LONG yd, LONG wd,
            LONG hd, DWORD rop, UINT usage);
};

// A window or viewport extent of 0 would divide by 0: such a record is ignored.
void SetExt(POINT& Ext, LONG X, LONG Y) {
  if (X != 0 && Y != 0) Ext = POINT{X, Y};
}

// The packed DIB from parameter word dibAt: only uncompressed rows, whose size the record can hold.
void WinMetaPlayPlayer::Blit(const WmfRecord& r, std::size_t dibAt, LONG xs, LONG ys, LONG ws, LONG hs, LONG xd, LONG yd, LONG wd,
                  LONG hd, DWORD rop, UINT usage) {
  const LONG X0 = X(xd), Y0 = Y(yd);
  // Both edges are rounded and then subtracted, so adjoining images meet without gap or overlap,
  // and a mirrored image keeps its negative size. At scale 1.5 from 0, x 1 with width 1 spans 2 to
  // 3, and the next image starts at 3.
  const LONG dw = X(xd + wd) - X0, dh = Y(yd + hd) - Y0;
  if (r.words <= dibAt) {
    PatBlt(dc, X0, Y0, dw, dh, rop);  // no bitmap: the raster operation with the brush alone
    return;
  }
  const BYTE* dib = r.params + dibAt * 2;
  const std::size_t length = (r.words - dibAt) * 2;
  if (length < sizeof(BITMAPINFOHEADER)) return;
  BITMAPINFOHEADER bh;
  std::memcpy(&bh, dib, sizeof bh);
  // The headers that files hold (up to the fifth version); only uncompressed rows, whose size the
  // record can be checked against.
  if (bh.biSize < sizeof bh || bh.biSize > 124 || bh.biSize > length || bh.biWidth <= 0 || bh.biHeight == 0 ||
      bh.biPlanes != 1)
    return;
  if (bh.biCompression != BI_RGB && bh.biCompression != BI_BITFIELDS) return;
  const WORD bits = bh.biBitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return;
  if (bh.biClrUsed > 256 || (bits <= 8 && bh.biClrUsed > (1u << bits))) return;
  // A count of 0 at 8 bits or less means the full palette: 4 bits give 16 colours.
  DWORD colours = bits <= 8 && bh.biClrUsed == 0 ? 1u << bits : bh.biClrUsed;
  // Bit fields follow a plain header; a later header holds them itself.
  const bool fields = bh.biCompression == BI_BITFIELDS;
  const std::size_t fieldsAt = fields && bh.biSize >= 52 ? 40 : bh.biSize;
  // Masks after the header are counted as three table entries, 12 bytes at 4 each, so the pixels
  // are found behind them; masks within the header add nothing.
  if (fields) colours = fieldsAt == bh.biSize ? 3 : 0;
  const unsigned long long table = (unsigned long long)colours * (usage == DIB_PAL_COLORS ? 2 : 4);
  // Rows are padded to 4 bytes: 10 pixels at 24 bits are 240 bits, giving 271 / 32 * 4 = 32 bytes.
  const unsigned long long stride = ((unsigned long long)bh.biWidth * bits + 31) / 32 * 4;
  const unsigned long long rows = (unsigned long long)std::llabs(bh.biHeight);
  // The table is tested first, so the subtraction in the second test cannot wrap. 64-bit
  // arithmetic keeps the product exact for the largest width and height.
  if (bh.biSize + table > length || stride * rows > length - bh.biSize - table) return;
  // The DIB call reads a plain header and a whole colour table: a copy with room for one.
  std::vector<BYTE> info(sizeof(BITMAPINFO) + 256 * 4, 0);
  const std::size_t headerSize = bh.biSize;
  bh.biSize = sizeof bh;
  bh.biClrUsed = fields ? 0 : colours;
  std::memcpy(info.data(), &bh, sizeof bh);
  std::memcpy(info.data() + sizeof bh, dib + (fields ? fieldsAt : headerSize), fields ? 12 : std::size_t(table));
  StretchDIBits(dc, X0, Y0, dw, dh, xs, ys, ws, hs, dib + headerSize + table,
                reinterpret_cast<const BITMAPINFO*>(info.data()), usage, rop);
}

// Coordinates generally stand in reverse of the call's argument order, so y comes before x. Reads
// past the end give 0, so fixed-size records carry no length check; those with counted points or
// text are checked before memory is reserved for them.
void WinMetaPlayPlayer::Play(const WmfRecord& r) {
  switch (r.function) {
    case MetaSetBkMode: SetBkMode(dc, r.U(0)); break;
    case MetaSetRop2: SetROP2(dc, r.U(0)); break;
    case MetaSetPolyFillMode: SetPolyFillMode(dc, r.U(0)); break;
    case MetaSetStretchBltMode: SetStretchBltMode(dc, r.U(0)); break;
    case MetaSetTextAlign: SetTextAlign(dc, r.U(0)); break;
    case MetaSetBkColor: SetBkColor(dc, r.U32(0)); break;
    case MetaSetTextColor: SetTextColor(dc, r.U32(0)); break;
    case MetaSetMapMode: break;  // the frame decides the scale
    case MetaSetWindowOrg: m.winOrg = POINT{r.S(1), r.S(0)}; break;
    case MetaSetWindowExt: SetExt(m.winExt, r.S(1), r.S(0)); break;
    case MetaSetViewportOrg: m.vpOrg = POINT{r.S(1), r.S(0)}; break;
    case MetaSetViewportExt: SetExt(m.vpExt, r.S(1), r.S(0)); break;
    case MetaOffsetWindowOrg: m.winOrg.x += r.S(1), m.winOrg.y += r.S(0); break;
    case MetaOffsetViewportOrg: m.vpOrg.x += r.S(1), m.vpOrg.y += r.S(0); break;
    case MetaSaveDC:
      SaveDC(dc);
      saved.push_back(m);
      break;
    case MetaRestoreDC: {
      const LONG rel = r.S(0);
      // Only relative levels within this file's own saves are honoured. The DC's saves and the
      // saved mappings grow and shrink together, so a record does not undo the caller's state.
      // With three saved, -2 returns to the second and leaves one.
      if (rel >= 0 || std::size_t(-rel) > saved.size()) break;
      RestoreDC(dc, rel);
      m = saved[saved.size() - std::size_t(-rel)];
      saved.resize(saved.size() - std::size_t(-rel));
      break;
    }
    case MetaIntersectClipRect: case MetaExcludeClipRect: case MetaRectangle: case MetaEllipse: {
      const LONG l = X(r.S(3)), t = Y(r.S(2)), rr = X(r.S(1)), b = Y(r.S(0));
      if (r.function == MetaRectangle) Rectangle(dc, l, t, rr, b);
      else if (r.function == MetaEllipse) Ellipse(dc, l, t, rr, b);
      else if (r.function == MetaIntersectClipRect) IntersectClipRect(dc, l, t, rr, b);
      else ExcludeClipRect(dc, l, t, rr, b);
      break;
    }
    case MetaRoundRect:
      RoundRect(dc, X(r.S(5)), Y(r.S(4)), X(r.S(3)), Y(r.S(2)), W(r.S(1)), H(r.S(0)));
      break;
    case MetaArc: case MetaPie: case MetaChord: {
      auto f = r.function == MetaArc ? Arc : r.function == MetaPie ? Pie : Chord;
      f(dc, X(r.S(7)), Y(r.S(6)), X(r.S(5)), Y(r.S(4)), X(r.S(3)), Y(r.S(2)), X(r.S(1)), Y(r.S(0)));
      break;
    }
    case MetaMoveTo: MoveToEx(dc, X(r.S(1)), Y(r.S(0)), nullptr); break;
    case MetaLineTo: LineTo(dc, X(r.S(1)), Y(r.S(0))); break;
    case MetaSetPixel: SetPixelV(dc, X(r.S(3)), Y(r.S(2)), r.U32(0)); break;
    case MetaPolygon: case MetaPolyline: {
      const std::size_t n = r.U(0);
      // A point takes two words. Without this check missing points would read as 0 and be drawn at
      // the logical origin.
      if (n == 0 || r.words < 1 + 2 * n) break;
      std::vector<POINT> pts(n);
      for (std::size_t i = 0; i < n; ++i) pts[i] = POINT{X(r.S(1 + 2 * i)), Y(r.S(2 + 2 * i))};
      if (r.function == MetaPolygon) Polygon(dc, pts.data(), int(n));
      else Polyline(dc, pts.data(), int(n));
      break;
    }
    case MetaPolyPolygon: {
      const std::size_t polys = r.U(0);
      if (polys == 0 || r.words < 1 + polys) break;
      std::vector<INT> counts(polys);
      std::size_t total = 0;
      for (std::size_t i = 0; i < polys; ++i) total += counts[i] = r.U(1 + i);
      if (r.words < 1 + polys + 2 * total) break;
      std::vector<POINT> pts(total);
      for (std::size_t i = 0; i < total; ++i) pts[i] = POINT{X(r.S(1 + polys + 2 * i)), Y(r.S(2 + polys + 2 * i))};
      PolyPolygon(dc, pts.data(), counts.data(), int(polys));
      break;
    }
    case MetaTextOut: {
      // The text is padded to whole words: 5 characters take 3, which puts y at word 4 and x at
      // word 5.
      const std::size_t n = r.U(0), words = (n + 1) / 2;
      if (r.words < 3 + words) break;
      const std::string s(reinterpret_cast<const char*>(r.params + 2), n);
      TextOutA(dc, X(r.S(2 + words)), Y(r.S(1 + words)), s.data(), int(n));
      break;
    }
    case MetaExtTextOut: {
      const LONG y = r.S(0), x = r.S(1);
      const std::size_t n = r.U(2);
      const UINT options = r.U(3);
      std::size_t at = 4;
      RECT box{};
      const bool hasRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
      if (hasRect) {
        // This rectangle is stored left, top, right, bottom, unlike those of the shape records,
        // and is present just when an option uses it; otherwise the text starts at word 4.
        box = RECT{X(r.S(4)), Y(r.S(5)), X(r.S(6)), Y(r.S(7))};
        at = 8;
      }
      const std::size_t words = (n + 1) / 2;
      if (r.words < at + words) break;
      const std::string s(reinterpret_cast<const char*>(r.params + 2 * at), n);
      std::vector<INT> adv;
      if (r.words >= at + words + n) {
        // Scaled positions, rounded cumulatively so the run keeps its length.
        double pos = 0;
        LONG placed = 0;
        for (std::size_t k = 0; k < n; ++k) {
          // Three advances of 3 at scale 0.5 end at 1.5, 3 and 4.5, placed at 2, 3 and 5, so they
          // become 2, 1 and 2. Rounded singly they would add up to 6.
          pos += r.S(at + words + k) * std::fabs(double(m.vpExt.x) / m.winExt.x * rx);
          const LONG next = LONG(std::lround(pos));
          adv.push_back(next - placed);
          placed = next;
        }
      }
      // Other option bits are dropped because the data passed does not suit them: it is character
      // bytes with one advance each. Without advances, null leaves the spacing to the font.
      ExtTextOutA(dc, X(x), Y(y), options & (ETO_OPAQUE | ETO_CLIPPED), hasRect ? &box : nullptr, s.data(), UINT(n),
                  adv.empty() ? nullptr : adv.data());
      break;
    }
    case MetaCreatePenIndirect: {
      const LONG w = r.S(1);
      // Widths 0 and 1 pass unscaled, so hairlines stay thin on a large target. A wider pen does
      // not fall to 0: 3 at scale 0.1 rounds to 0 and becomes 1.
      Store(CreatePen(r.U(0), w > 1 ? std::max<LONG>(1, W(w)) : w, r.U32(3)));
      break;
    }
    case MetaCreateBrushIndirect: {
      LOGBRUSH lb;
      lb.lbStyle = r.U(0);
      lb.lbColor = r.U32(1);
      lb.lbHatch = r.U(3);
      const bool drawn = lb.lbStyle == BS_SOLID || lb.lbStyle == BS_NULL || lb.lbStyle == BS_HATCHED;
      Store(drawn ? CreateBrushIndirect(&lb) : nullptr);
      break;
    }
    case MetaCreateFontIndirect: {
      LOGFONTA lf;
      // The sign chooses between character height (negative) and cell height (positive). H drops
      // it, so it is put back here.
      lf.lfHeight = r.S(0) < 0 ? -H(-r.S(0)) : H(r.S(0));
      lf.lfWidth = W(r.S(1));
      lf.lfEscapement = r.S(2);
      lf.lfOrientation = r.S(3);
      lf.lfWeight = r.S(4);
      if (r.words >= 9) {
        const BYTE* b = r.params + 10;
        lf.lfItalic = b[0], lf.lfUnderline = b[1], lf.lfStrikeOut = b[2], lf.lfCharSet = b[3];
        lf.lfOutPrecision = b[4], lf.lfClipPrecision = b[5], lf.lfQuality = b[6], lf.lfPitchAndFamily = b[7];
        // At least 9 words make 18 bytes, so this cannot wrap; one byte of the name stays for the
        // terminator. A 9-word record leaves an empty name.
        const std::size_t room = std::min<std::size_t>(r.words * 2 - 18, LF_FACESIZE - 1);
        std::memcpy(lf.lfFaceName, r.params + 18, room);
        lf.lfFaceName[room] = 0;
      }
      Store(CreateFontIndirectA(&lf));
      break;
    }
    case MetaCreatePalette: {
      const std::size_t n = r.U(1);
      if (n == 0 || n > 256 || r.words < 2 + 2 * n) {
        Store(nullptr);
        break;
      }
      std::vector<BYTE> block(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY));
      auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
      lp->palVersion = 0x300;
      lp->palNumEntries = WORD(n);
      std::memcpy(lp->palPalEntry, r.params + 4, n * 4);
      Store(CreatePalette(lp));
      break;
    }
    // With a pen in slot 0 and a region in slot 1, a following brush still gets 2, the number the
    // file selects it by.
    case MetaCreateRegion: case MetaDibCreatePatternBrush: case MetaCreatePatternBrush: Store(nullptr); break;
    case MetaSelectObject: case MetaSelectPalette: {
      const std::size_t i = r.U(0);
      if (i >= objects.size() || !objects[i]) break;
      if (r.function == MetaSelectPalette) SelectPalette(dc, static_cast<HPALETTE>(objects[i]), FALSE);
      else SelectObject(dc, objects[i]);
      break;
    }
    case MetaRealizePalette: RealizePalette(dc); break;
    case MetaDeleteObject: {
      const std::size_t i = r.U(0);
      if (i >= objects.size() || !used[i]) break;
      if (objects[i]) DeleteObject(objects[i]);
      objects[i] = nullptr;
      used[i] = false;
      break;
    }
    case MetaDibBitBlt: {
      // Without a bitmap a reserved word comes before the sizes.
      const bool bare = r.words == 9;
      const std::size_t o = bare ? 1 : 0;
      const LONG h = r.S(4 + o), w = r.S(5 + o);
      // Passing r.words as the bitmap's position tells Blit there is none. Source and target share
      // one logical size, since this record has a single width and height.
      Blit(r, bare ? r.words : 8, r.S(3), r.S(2), w, h, r.S(7 + o), r.S(6 + o), w, h, r.U32(0), DIB_RGB_COLORS);
      break;
    }
    case MetaDibStretchBlt: {
      const bool bare = r.words == 11;
      const std::size_t o = bare ? 1 : 0;
      Blit(r, bare ? r.words : 10, r.S(5), r.S(4), r.S(3), r.S(2), r.S(9 + o), r.S(8 + o), r.S(7 + o), r.S(6 + o),
           r.U32(0), DIB_RGB_COLORS);
      break;
    }
    case MetaStretchDib:
      // A record too short for a bitmap is skipped here, before Blit could take it for a fill with
      // the brush alone.
      if (r.words > 11)
        Blit(r, 11, r.S(6), r.S(5), r.S(4), r.S(3), r.S(10), r.S(9), r.S(8), r.S(7), r.U32(0), r.U(2));
      break;
    default: break;  // records this player does not draw
  }
}

}  // namespace

BOOL PlayWinMetaFileBits(HDC dc, const BYTE* data, std::size_t size, const RECT* rect,
                         const std::function<bool()>& Stopped) {
  WmfFile file;
  if (dc == nullptr || rect == nullptr || !ParseWinMetaFile(data, size, file)) return FALSE;
  WinMetaPlayPlayer p;
  p.dc = dc;
  const RECT& f = file.picture.frame;
  const LONG fw = f.right - f.left, fh = f.bottom - f.top;
  // The window starts as the frame and the viewport as the same size at 0, so a file that sets
  // neither draws at frame scale. The parser refused empty frames and SetExt ignores zero extents,
  // so the divisors stay nonzero.
  p.m = Mapping{POINT{f.left, f.top}, POINT{fw, fh}, POINT{0, 0}, POINT{fw, fh}};
  p.left = rect->left, p.top = rect->top;
  p.rx = double(rect->right - rect->left) / fw;
  // The scale is negative for a frame that runs backwards. A frame from top 100 to bottom 0 on a
  // 200-pixel target gives -2, and its bottom, at -100 frame units, lands at 200.
  p.ry = double(rect->bottom - rect->top) / fh;
  p.objects.assign(file.objects, nullptr);
  p.used.assign(file.objects, false);

  const int level = SaveDC(dc);
  bool whole = true;
  for (const WmfRecord& r : file.records) {
    if (Stopped && Stopped()) {
      whole = false;
      break;
    }
    p.Play(r);
  }
  // Going back to the absolute level also drops saves the file left open. It comes before the
  // deletions so that the file's objects are no longer selected when they go.
  RestoreDC(dc, level);
  for (HGDIOBJ o : p.objects)
    if (o) DeleteObject(o);
  return whole ? TRUE : FALSE;
}
