// Playing a metafile into any DC: the picture frame maps onto the target rectangle, the file's
// objects live in a table of its own, clipping combines with the target's clip as it was.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/gdi/EnhMetaFile.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/CodePage.h"

namespace gdi {
// Replays the records of a metafile as ordinary drawing calls on a target DC. PlayEnhMetaFile
// copies and validates the bytes, derives the scale from the header's frame and device size, then
// hands the records one by one to Player::Play. Player keeps what the file believes about its DC,
// its origins and its objects, and converts coordinates as each record is read. The target DC is
// saved before the first record and restored after the last, and the file's objects are deleted
// only after that restore.
bool EnhMetaFileBits(HENHMETAFILE h, std::vector<Byte>& out);
}

using namespace gdi;

namespace {

// The state of one playback. Window and viewport origins are tracked here and not set on the
// target, so the caller's own mapping stays in force beneath the picture.
struct Player {
  HDC dc;
  // Target units per file pixel, and the frame's top-left corner in file pixels.
  double sx = 1, sy = 1, fl = 0, ft = 0;
  int left = 0, top = 0;
  POINT win, vp;
  // The file's origins at each of its SaveDC records, in step with the DC's own save stack.
  std::vector<std::pair<POINT, POINT>> saved;
  // Indexed by the file's handle numbers; slot 0 is never filled.
  std::vector<HGDIOBJ> objects;
  // The clip the target had at the start, or null if it had none.
  HRGN initialClip = nullptr;

  // Any value of the file, scaled by any frame, stays a coordinate the drawing calls can offset.
  static LONG Far(double v) { return LONG(std::clamp(std::round(v), -double(1 << 29), double(1 << 29))); }
  // Logical unit to file pixel, then relative to the frame, then scaled: with left 10, win.x 100,
  // vp.x 0, fl 20 and sx 2, 150 becomes 10 + (150 - 100 - 20) * 2 = 70.
  LONG X(LONG lx) const { return Far(left + (double(lx) - win.x + vp.x - fl) * sx); }
  LONG Y(LONG ly) const { return Far(top + (double(ly) - win.y + vp.y - ft) * sy); }
  // Device units of the file to device units of the target.
  LONG DevX(LONG dx) const {
    // Clip regions are in device units, so the target's own origin is added, which X leaves to the
    // drawing calls.
    POINT o{0, 0};
    LPtoDP(dc, &o, 1);
    return Far(left + (dx - fl) * sx + o.x);
  }
  LONG DevY(LONG dy) const {
    POINT o{0, 0};
    LPtoDP(dc, &o, 1);
    return Far(top + (dy - ft) * sy + o.y);
  }
  // Lengths and offsets scale but take no origin.
  LONG W(LONG w) const { return Far(w * sx); }
  LONG H(LONG h) const { return Far(h * sy); }
  // Stock objects are named by a flagged number and never enter the table. An index out of range
  // or an empty slot gives null.
  HGDIOBJ Object(DWORD index) const {
    if (index & kStockFlag) return GetStockObject(int(index & ~kStockFlag));
    return index < objects.size() ? objects[index] : nullptr;
  }
  // Takes ownership of o: an object that cannot be filed is deleted at once, and one already under
  // that index is replaced. A null o leaves the slot as it was.
  void Store(DWORD index, HGDIOBJ o) {
    if (index == 0 || index >= objects.size() || !o) {
      if (o) DeleteObject(o);
      return;
    }
    if (objects[index]) DeleteObject(objects[index]);
    objects[index] = o;
  }
  void Play(DWORD type, EmfReader& r);
  void Rects(EmfReader& r, std::vector<RECT>& out);
  template <typename Coord>
  void Poly(DWORD type, EmfReader& r);
  template <typename Coord>
  void PolyPoly(DWORD type, EmfReader& r);
  void Text(EmfReader& r, bool wide);
};

// The 16-bit-point records follow the 32-bit ones in the same order, with the same fields.
constexpr DWORD k16 = EMR_POLYGON16 - EMR_POLYGON;
// Play subtracts k16 to get the 32-bit type, so the distance is checked at both the simple and the
// multi-part records.
static_assert(EMR_POLYBEZIER16 - k16 == EMR_POLYBEZIER && EMR_POLYPOLYGON16 - k16 == EMR_POLYPOLYGON);

// RGNDATA: header, then the rectangles (device units of the file).
void Player::Rects(EmfReader& r, std::vector<RECT>& out) {
  DWORD headSize = r.U32();
  r.U32();
  DWORD count = r.U32();
  r.U32();
  r.Rect();
  // The count is tested against the record before the loop, so a false one adds no rectangles.
  if (headSize != 32 || !r.Has(size_t(count) * 16)) return;
  for (DWORD i = 0; i < count; ++i) out.push_back(r.Rect());
}

// Point pairs of 32-bit (POINTL) or 16-bit (POINTS) coordinates; none unless all count lie in the record.
template <typename Coord>
std::vector<POINT> Points(EmfReader& r, DWORD count, const Player& p) {
  static_assert(sizeof(Coord) == 2 || sizeof(Coord) == 4);
  std::vector<POINT> pts;
  // Tested before the reserve, so a huge count allocates nothing.
  if (!r.Has(size_t(count) * 2 * sizeof(Coord))) return pts;
  auto coord = [&r]() -> LONG {
    if constexpr (sizeof(Coord) == 2) return r.I16();
    else return r.I32();
  };
  pts.reserve(count);
  for (DWORD i = 0; i < count; ++i) {
    // The declarations run left to right, so x is read before y.
    const LONG x = coord(), y = coord();
    pts.push_back({p.X(x), p.Y(y)});
  }
  return pts;
}

// POLYGON, POLYLINE, POLYLINETO, POLYBEZIER, POLYBEZIERTO (type is the 32-bit record's).
template <typename Coord>
void Player::Poly(DWORD type, EmfReader& r) {
  // The record's bounds are read only to step past them.
  r.Rect();
  const DWORD n = r.U32();
  std::vector<POINT> pts = Points<Coord>(r, n, *this);
  if (pts.empty()) return;
  switch (type) {
    case EMR_POLYGON: Polygon(dc, pts.data(), int(pts.size())); break;
    case EMR_POLYLINE: Polyline(dc, pts.data(), int(pts.size())); break;
    case EMR_POLYLINETO: PolylineTo(dc, pts.data(), DWORD(pts.size())); break;
    case EMR_POLYBEZIER: PolyBezier(dc, pts.data(), DWORD(pts.size())); break;
    case EMR_POLYBEZIERTO: PolyBezierTo(dc, pts.data(), DWORD(pts.size())); break;
    default: break;
  }
}

// POLYPOLYGON, POLYPOLYLINE: the counts must add up to the points the record holds.
template <typename Coord>
void Player::PolyPoly(DWORD type, EmfReader& r) {
  r.Rect();
  const DWORD polys = r.U32(), total = r.U32();
  // Has also fails on a reader already marked bad, which covers the two reads above.
  if (polys == 0 || !r.Has(size_t(polys) * 4)) return;
  std::vector<DWORD> counts(polys);
  unsigned long long sum = 0;  // a 32-bit sum could wrap and let the counts run past the points
  for (DWORD& c : counts) c = r.U32(), sum += c;
  // Counts of 3 and 4 need a total of 7; with any other total the drawing call could read outside
  // pts.
  if (sum != total) return;
  std::vector<POINT> pts = Points<Coord>(r, total, *this);
  if (pts.size() != total || total == 0) return;
  // total is bounded by the record's size, so every count fits an INT.
  if (type == EMR_POLYPOLYGON) {
    // PolyPolygon takes signed counts and PolyPolyline unsigned ones, hence the copy here only.
    std::vector<INT> c(counts.begin(), counts.end());
    PolyPolygon(dc, pts.data(), c.data(), int(polys));
  } else {
    PolyPolyline(dc, pts.data(), counts.data(), polys);
  }
}

// EXTTEXTOUTW, or EXTTEXTOUTA, whose single-byte text is in the system's ANSI code page.
void Player::Text(EmfReader& r, bool wide) {
  r.Rect();
  // Graphics mode and the two scale factors are skipped.
  r.U32(), r.U32(), r.U32();
  POINT ref = r.Point();
  DWORD n = r.U32(), off = r.U32(), options = r.U32();
  RECT box = r.Rect();
  DWORD dxOff = r.U32();
  // The cap keeps the products below within 32 bits: 2^24 * 8 is 2^27.
  if (r.bad || n > (1u << 24)) return;
  const Byte* str = r.At(off, wide ? n * 2 : n);
  // With ETO_PDY each character has an x and a y advance; the y ones are not drawn.
  const DWORD step = options & ETO_PDY ? 8 : 4;
  // adv will hold one x advance per character, so the flag must not reach ExtTextOutW.
  options &= ~DWORD(ETO_PDY);
  // Advances outside the record fall back to the font's own spacing, whereas a missing string
  // drops the whole record.
  const Byte* dx = dxOff ? r.At(dxOff, n * step) : nullptr;
  if (!str) return;
  std::u16string s;
  if (wide) {
    s.assign(n, u'\0');
    // Copied bytewise because the offset comes from the file and may be unaligned.
    std::memcpy(s.data(), str, size_t(n) * 2);
  } else {
    s = AnsiToWide(std::string_view(reinterpret_cast<const char*>(str), n));  // one unit per byte
  }
  std::vector<INT> adv;
  if (dx) {
    // Scaled positions, rounded cumulatively so the run keeps its length.
    double pos = 0;
    LONG placed = 0;
    for (DWORD k = 0; k < n; ++k) {
      LONG a;
      std::memcpy(&a, dx + k * step, 4);
      // Advances 5, 5, 5 at sx 0.5 reach 2.5, 5 and 7.5, placed at 3, 5 and 8, so adv is 3, 2, 3.
      // Rounding each alone would give 9 in total.
      pos += a * sx;
      LONG next = Far(pos);
      adv.push_back(next - placed);  // both within 2^29
      placed = next;
    }
  }
  RECT t{X(box.left), Y(box.top), X(box.right), Y(box.bottom)};
  // Judged on the file's own box, so one that scales down to nothing is still passed as a
  // rectangle.
  bool hasRect = box.right > box.left && box.bottom > box.top;
  ExtTextOutW(dc, X(ref.x), Y(ref.y), options, hasRect ? &t : nullptr, s.data(), UINT(s.size()), dx ? adv.data() : nullptr);
}

// Carries out one record; r stands just past its type and length. Reads beyond the record yield
// zeros and set r.bad, so cases that draw or create objects check it before acting.
void Player::Play(DWORD type, EmfReader& r) {
  switch (type) {
    case EMR_SETBKMODE: SetBkMode(dc, int(r.U32())); break;
    case EMR_SETPOLYFILLMODE: SetPolyFillMode(dc, int(r.U32())); break;
    case EMR_SETROP2: SetROP2(dc, int(r.U32())); break;
    case EMR_SETSTRETCHBLTMODE: SetStretchBltMode(dc, int(r.U32())); break;
    case EMR_SETTEXTALIGN: SetTextAlign(dc, r.U32()); break;
    case EMR_SETTEXTCOLOR: SetTextColor(dc, r.U32()); break;
    case EMR_SETBKCOLOR: SetBkColor(dc, r.U32()); break;
    case EMR_SETARCDIRECTION: SetArcDirection(dc, int(r.U32())); break;
    // Only stored: the X and Y conversions apply it to later records.
    case EMR_SETWINDOWORGEX: win = r.Point(); break;
    case EMR_SETVIEWPORTORGEX: vp = r.Point(); break;
    case EMR_SETBRUSHORGEX: {
      POINT q = r.Point();
      SetBrushOrgEx(dc, X(q.x), Y(q.y), nullptr);
      break;
    }
    case EMR_MOVETOEX: case EMR_LINETO: {
      POINT q = r.Point();
      // Without the check a short record would draw to or move to a point made of zeros.
      if (!r.bad) type == EMR_LINETO ? void(LineTo(dc, X(q.x), Y(q.y))) : void(MoveToEx(dc, X(q.x), Y(q.y), nullptr));
      break;
    }
    case EMR_SETPIXELV: {
      POINT q = r.Point();
      COLORREF c = r.U32();
      if (!r.bad) SetPixelV(dc, X(q.x), Y(q.y), c);
      break;
    }
    // These four share one layout, a single rectangle in logical units.
    case EMR_RECTANGLE: case EMR_ELLIPSE: case EMR_INTERSECTCLIPRECT: case EMR_EXCLUDECLIPRECT: {
      RECT b = r.Rect();
      if (r.bad) break;
      int l = X(b.left), t = Y(b.top), rr = X(b.right), bb = Y(b.bottom);
      if (type == EMR_RECTANGLE) Rectangle(dc, l, t, rr, bb);
      else if (type == EMR_ELLIPSE) Ellipse(dc, l, t, rr, bb);
      else if (type == EMR_INTERSECTCLIPRECT) IntersectClipRect(dc, l, t, rr, bb);
      else ExcludeClipRect(dc, l, t, rr, bb);
      break;
    }
    case EMR_ROUNDRECT: {
      RECT b = r.Rect();
      LONG w = r.I32(), h = r.I32();
      if (!r.bad) RoundRect(dc, X(b.left), Y(b.top), X(b.right), Y(b.bottom), W(w), H(h));
      break;
    }
    case EMR_ARC: case EMR_ARCTO: case EMR_CHORD: case EMR_PIE: {
      RECT b = r.Rect();
      POINT s = r.Point(), e = r.Point();
      if (r.bad) break;
      // The four calls have the same signature, so one pointer serves them all.
      auto f = type == EMR_ARC ? Arc : type == EMR_ARCTO ? ArcTo : type == EMR_CHORD ? Chord : Pie;
      f(dc, X(b.left), Y(b.top), X(b.right), Y(b.bottom), X(s.x), Y(s.y), X(e.x), Y(e.y));
      break;
    }
    case EMR_POLYGON: case EMR_POLYLINE: case EMR_POLYLINETO: case EMR_POLYBEZIER: case EMR_POLYBEZIERTO:
      Poly<std::int32_t>(type, r);
      break;
    case EMR_POLYGON16: case EMR_POLYLINE16: case EMR_POLYLINETO16: case EMR_POLYBEZIER16: case EMR_POLYBEZIERTO16:
      // Poly switches on 32-bit types only, so the type is shifted back first.
      Poly<std::int16_t>(type - k16, r);
      break;
    case EMR_POLYPOLYGON: case EMR_POLYPOLYLINE: PolyPoly<std::int32_t>(type, r); break;
    case EMR_POLYPOLYGON16: case EMR_POLYPOLYLINE16: PolyPoly<std::int16_t>(type - k16, r); break;
    // Both stacks grow together, which lets RESTOREDC undo them by the same depth.
    case EMR_SAVEDC: SaveDC(dc), saved.push_back({win, vp}); break;
    case EMR_RESTOREDC: {
      const LONG rel = r.I32();
      const long long depth = -(long long)rel;  // the file may say -2^31
      // Only relative levels the file itself saved are accepted, so it cannot pop the state
      // PlayEnhMetaFile saved for the caller. A positive, absolute level is ignored.
      if (depth <= 0 || size_t(depth) > saved.size()) break;
      RestoreDC(dc, rel);
      // With three entries and rel -2, entry 1 is restored and one entry remains.
      auto back = saved[saved.size() - size_t(depth)];
      saved.resize(saved.size() - size_t(depth));
      win = back.first, vp = back.second;
      break;
    }
    case EMR_OFFSETCLIPRGN: {
      POINT q = r.Point();
      OffsetClipRgn(dc, W(q.x), H(q.y));
      break;
    }
    case EMR_EXTSELECTCLIPRGN: {
      DWORD size = r.U32();
      int mode = int(r.U32());
      std::vector<RECT> rects;
      // A size of zero means the record has no region; with RGN_COPY that resets the clip.
      if (size) Rects(r, rects);
      if (r.bad) break;
      // Starts empty and grows by union, so a region without rectangles clips everything away.
      HRGN rgn = CreateRectRgn(0, 0, 0, 0);
      for (auto& q : rects) {
        HRGN one = CreateRectRgn(DevX(q.left), DevY(q.top), DevX(q.right), DevY(q.bottom));
        CombineRgn(rgn, rgn, one, RGN_OR);
        DeleteObject(one);
      }
      if (mode == RGN_COPY) {
        // A plain copy would let the picture draw outside the target's own clip. Returning to that
        // clip and intersecting replaces only what the file had set; a null initialClip removes
        // clipping altogether.
        SelectClipRgn(dc, initialClip);
        if (size) ExtSelectClipRgn(dc, rgn, RGN_AND);
      } else if (size) {
        ExtSelectClipRgn(dc, rgn, mode);
      }
      DeleteObject(rgn);
      break;
    }
    case EMR_FILLRGN: {
      r.Rect();
      DWORD size = r.U32(), brush = r.U32();
      std::vector<RECT> rects;
      if (size) Rects(r, rects);
      HGDIOBJ b = Object(brush);
      if (r.bad || !b) break;
      // FillRect takes logical units, so the origin that DevX and DevY add is taken off again.
      POINT o{0, 0};
      LPtoDP(dc, &o, 1);
      for (auto& q : rects) {
        RECT t{DevX(q.left) - o.x, DevY(q.top) - o.y, DevX(q.right) - o.x, DevY(q.bottom) - o.y};
        FillRect(dc, &t, static_cast<HBRUSH>(b));
      }
      break;
    }
    case EMR_BEGINPATH: BeginPath(dc); break;
    case EMR_ENDPATH: EndPath(dc); break;
    case EMR_CLOSEFIGURE: CloseFigure(dc); break;
    case EMR_ABORTPATH: AbortPath(dc); break;
    case EMR_FILLPATH: FillPath(dc); break;
    case EMR_STROKEPATH: StrokePath(dc); break;
    case EMR_STROKEANDFILLPATH: StrokeAndFillPath(dc); break;
    case EMR_WIDENPATH: WidenPath(dc); break;
    case EMR_SELECTCLIPPATH: SelectClipPath(dc, int(r.U32())); break;
    case EMR_SELECTOBJECT: {
      HGDIOBJ o = Object(r.U32());
      // An unknown index leaves the current object selected.
      if (o) SelectObject(dc, o);
      break;
    }
    case EMR_DELETEOBJECT: {
      DWORD i = r.U32();
      // Clearing the slot keeps the final cleanup from deleting the object twice.
      if (i < objects.size() && objects[i]) DeleteObject(objects[i]), objects[i] = nullptr;
      break;
    }
    case EMR_CREATEPEN: {
      DWORD i = r.U32(), style = r.U32();
      LONG w = r.I32();
      r.I32();
      COLORREF c = r.U32();
      // Widths 0 and 1 stay as they are. Wider pens scale but never vanish: 3 at sx 0.1 rounds to
      // 0 and is raised to 1.
      if (!r.bad) Store(i, CreatePen(int(style), w > 1 ? std::max<LONG>(1, W(w)) : w, c));
      break;
    }
    case EMR_EXTCREATEPEN: {
      DWORD i = r.U32();
      // Offsets and sizes of a pattern bitmap, which is not used here.
      r.U32(), r.U32(), r.U32(), r.U32();
      DWORD style = r.U32(), width = r.U32(), bstyle = r.U32();
      COLORREF c = r.U32();
      DWORD hatch = r.U32(), n = r.U32();
      std::vector<DWORD> entries;
      // Checked before the loop, so a false entry count cannot grow the vector.
      if (!r.Has(size_t(n) * 4)) break;
      for (DWORD k = 0; k < n; ++k) entries.push_back(r.U32());
      LOGBRUSH lb{bstyle, c, hatch};
      // Only geometric pens have a width in logical units; a cosmetic width is passed on unscaled.
      DWORD w = (style & PS_TYPE_MASK) == PS_GEOMETRIC ? DWORD(std::max<LONG>(1, W(LONG(width)))) : width;
      Store(i, ExtCreatePen(style, w, &lb, n, n ? entries.data() : nullptr));
      break;
    }
    case EMR_CREATEBRUSHINDIRECT: {
      DWORD i = r.U32();
      LOGBRUSH lb;
      lb.lbStyle = r.U32();
      lb.lbColor = r.U32();
      lb.lbHatch = r.U32();
      // For these two styles lbHatch is a handle or a pointer, which a number from a file cannot
      // be.
      if (!r.bad && lb.lbStyle != BS_PATTERN && lb.lbStyle != BS_DIBPATTERNPT) Store(i, CreateBrushIndirect(&lb));
      break;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
      DWORD i = r.U32();
      LOGFONTW lf;
      if (!r.Has(sizeof lf)) break;
      std::memcpy(&lf, r.p + r.pos, sizeof lf);
      // The name may fill the whole array in the file, so its end is forced.
      lf.lfFaceName[LF_FACESIZE - 1] = 0;
      // Scaling keeps the sign, which tells character height from cell height: -12 at sy 2 becomes
      // -24.
      lf.lfHeight = H(lf.lfHeight);
      lf.lfWidth = W(lf.lfWidth);
      Store(i, CreateFontIndirectW(&lf));
      break;
    }
    case EMR_EXTTEXTOUTW: case EMR_EXTTEXTOUTA: Text(r, type == EMR_EXTTEXTOUTW); break;
    case EMR_STRETCHDIBITS: {
      r.Rect();
      LONG x = r.I32(), y = r.I32(), xs = r.I32(), ys = r.I32(), ws = r.I32(), hs = r.I32();
      DWORD bmiOff = r.U32(), bmiSize = r.U32(), bitsOff = r.U32(), bitsSize = r.U32(), usage = r.U32(), rop = r.U32();
      LONG w = r.I32(), h = r.I32();
      if (r.bad || bmiSize < sizeof(BITMAPINFOHEADER)) break;
      const Byte* bmi = r.At(bmiOff, bmiSize);
      const Byte* bits = r.At(bitsOff, bitsSize);
      if (!bmi || !bits) break;
      // The DIB call reads the header's colour table and rows: copy and check both against the record.
      std::vector<Byte> info(bmi, bmi + bmiSize);
      // Zeros fill up the room for 256 colours, so a short colour table reads as black and not
      // beyond the buffer.
      info.resize(std::max<size_t>(info.size(), sizeof(BITMAPINFO) + 256 * 4), 0);
      BITMAPINFOHEADER bh;
      std::memcpy(&bh, info.data(), sizeof bh);
      // Only uncompressed rows, whose size the record can be checked against.
      if (bh.biWidth <= 0 || bh.biHeight == 0 || bh.biBitCount == 0 || bh.biBitCount > 32 ||
          (bh.biCompression != BI_RGB && bh.biCompression != BI_BITFIELDS))
        break;
      // Rows are padded to 32 bits: 3 pixels of 24 bits are 72 bits, so 12 bytes. The arithmetic
      // is 64-bit so a huge width cannot wrap past the check.
      unsigned long long stride = ((unsigned long long)bh.biWidth * bh.biBitCount + 31) / 32 * 4;
      // A negative height marks a top-down bitmap, so its absolute value counts the rows.
      if (stride * (unsigned long long)std::llabs(bh.biHeight) > bitsSize) break;
      LONG X0 = X(x), Y0 = Y(y);
      // The size is the difference of two mapped edges, so images that touch in the file still
      // touch after rounding.
      StretchDIBits(dc, X0, Y0, X(x + w) - X0, Y(y + h) - Y0, xs, ys, ws, hs, bits,
                    reinterpret_cast<const BITMAPINFO*>(info.data()), usage, rop);
      break;
    }
    default: break;  // records this player does not draw
  }
}

}  // namespace

// Stopped, if given, is asked before each record ahead of EOF, the header included. When it
// answers true, playback ends with FALSE, but the DC is still restored and the objects freed; what
// was drawn remains.
BOOL PlayEnhMetaFile(HDC h, HENHMETAFILE mf, const RECT* rect, const std::function<bool()>& Stopped) {
  std::vector<Byte> bits;
  if (!DCOf(h) || !rect || !EnhMetaFileBits(mf, bits) || !ValidEmf(bits.data(), bits.size())) return FALSE;
  EmfReader head{bits.data(), bits.size()};
  head.U32();
  DWORD headSize = head.U32();
  head.Rect();
  RECT frame = head.Rect();
  // Signature, version, byte count and record count are skipped.
  head.U32(), head.U32(), head.U32(), head.U32();
  DWORD handles = head.U32() & 0xFFFF;
  head.U32(), head.U32(), head.U32();
  LONG devW = head.I32(), devH = head.I32(), mmW = head.I32(), mmH = head.I32();
  // Whole millimetres are the fallback for headers that lack the finer size.
  double umW = mmW * 1000.0, umH = mmH * 1000.0;
  if (headSize >= 108) {
    // The longer header ends with the device size in micrometres, which gives a more exact scale.
    head.pos = 100;
    umW = head.I32(), umH = head.I32();
  }
  // These values are divisors or factors of the scale below, so none may be zero or negative.
  if (head.bad || devW <= 0 || devH <= 0 || umW <= 0 || umH <= 0) return FALSE;

  Player p;
  p.dc = h;
  // Sized from the header's count; objects with higher indexes are refused by Store.
  p.objects.assign(handles + 1, nullptr);
  // The frame is in 0.01 mm, ten micrometres each: 2540 on a device 1920 pixels and 508000
  // micrometres wide is 96 pixels.
  double fl = frame.left * 10.0 * devW / umW, fr = frame.right * 10.0 * devW / umW;
  double ft = frame.top * 10.0 * devH / umH, fb = frame.bottom * 10.0 * devH / umH;
  p.fl = std::round(fl), p.ft = std::round(ft);
  p.left = rect->left, p.top = rect->top;
  double fw = std::round(fr) - p.fl, fh = std::round(fb) - p.ft;
  // A frame 96 pixels wide played into 192 units gives 2. An empty frame has no scale and is drawn
  // at 1.
  p.sx = fw > 0 ? (rect->right - rect->left) / fw : 1;
  p.sy = fh > 0 ? (rect->bottom - rect->top) / fh : 1;

  // The level is kept so that saves the file never restored are unwound as well.
  int level = SaveDC(h);
  p.initialClip = CreateRectRgn(0, 0, 0, 0);
  // Only a result of 1 means a clip region exists; otherwise null stands for no clip.
  if (GetClipRgn(h, p.initialClip) != 1) {
    DeleteObject(p.initialClip);
    p.initialClip = nullptr;
  }
  size_t pos = 0;
  bool whole = true;
  while (pos + 8 <= bits.size()) {
    EmfReader rec{bits.data() + pos, bits.size() - pos};
    DWORD type = rec.U32(), len = rec.U32();
    if (type == EMR_EOF) break;
    if (Stopped && Stopped()) {
      whole = false;
      break;
    }
    // Limited to this record and starting after its type and length, so offsets within it count
    // from the record's start. ValidEmf has already checked len.
    EmfReader body{bits.data() + pos, len, 8};
    if (type != EMR_HEADER) p.Play(type, body);
    pos += len;
  }
  // Must come before the deletions: it selects the caller's objects back, so none of the file's is
  // still in use.
  RestoreDC(h, level);
  for (HGDIOBJ o : p.objects)
    if (o) DeleteObject(o);
  if (p.initialClip) DeleteObject(p.initialClip);
  return whole ? TRUE : FALSE;
}
