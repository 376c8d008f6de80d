// The record writer of enhanced-metafile DCs: one EMF record per call, objects created in the file
// when first selected and deleted when the program deletes them, bounds gathered in device units.
#include <algorithm>
#include <mutex>
#include <set>

#include "platform/gdi/EmfBytes.h"
#include "platform/gdi/EnhMetaFile.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/TextLayout.h"
#include "platform/rtl/CodePage.h"

namespace gdi {

namespace {

// Guards the set of live recorders; registering, unregistering and the walk in MetaDeleted each
// hold it.
std::mutex liveLock;
std::set<MetaRecorder*>& Live() {
  static std::set<MetaRecorder*> live;
  return live;
}

// Opens a record by writing its type and a zero as placeholder for the size. The returned offset
// goes to End, which fills in the size. Another record must not be opened in between, so callers
// write any creation or selection record before calling this.
size_t Begin(MetaRecorder& r, DWORD type) {
  size_t at = r.w.b.size();
  r.w.U32(type);
  r.w.U32(0);
  return at;
}

// Padding comes before the size is computed, so the stored size includes it and the next record
// starts aligned. A record with one 32-bit value gets size 12: type, size and value.
void End(MetaRecorder& r, size_t at) {
  r.w.Pad();
  r.w.Put32(at + 4, DWORD(r.w.b.size() - at));
  ++r.records;
}

// Widens the bounds by a logical rectangle (right and bottom excluded), with the pen's reach.
void Touch(DC& dc, int l, int t, int r, int b, int reach = 0) {
  // Swapping first lets callers pass mirrored extents. The reach is added after conversion, so it
  // counts in device units, and the gathered right and bottom stay excluded.
  MetaRecorder& m = *dc.recorder;
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  RECT d{dc.DX(l) - reach, dc.DY(t) - reach, dc.DX(r) + reach, dc.DY(b) + reach};
  if (!m.hasBounds) {
    m.bounds = d;
    m.hasBounds = true;
    return;
  }
  m.bounds.left = std::min(m.bounds.left, d.left);
  m.bounds.top = std::min(m.bounds.top, d.top);
  m.bounds.right = std::max(m.bounds.right, d.right);
  m.bounds.bottom = std::max(m.bounds.bottom, d.bottom);
}

// Never below 1, so a missing pen or one of width 0 still counts as one pixel.
int PenReach(DC& dc) { return dc.s.pen ? std::max(1, dc.s.pen->width) : 1; }

// Reads p[0] unconditionally, so n must be at least 1. The box includes its right and bottom
// points; callers add 1 to both before passing it to Touch.
RECT PointsBox(const POINT* p, int n) {
  RECT r{p[0].x, p[0].y, p[0].x, p[0].y};
  for (int i = 1; i < n; ++i) {
    r.left = std::min(r.left, p[i].x), r.top = std::min(r.top, p[i].y);
    r.right = std::max(r.right, p[i].x), r.bottom = std::max(r.bottom, p[i].y);
  }
  return r;
}

// Returns -1 for an object that has to be written into the file, otherwise the stock number found
// by comparing handles.
int StockIndex(Object* o) {
  // The DC brush paints in a colour of the DC that no record carries: it is written as a brush.
  if (!o->stock || (o->kind == Kind::Brush && static_cast<Brush*>(o)->dcBrush)) return -1;
  for (int i = 0; i <= DC_PEN; ++i)
    if (GetStockObject(i) == o->handle) return i;
  return -1;
}

// Picks the lowest index not in use, starting at 1 because index 0 of a metafile's handle table
// stands for the metafile itself. With 1 and 3 in use it gives 2. The handles field keeps the
// highest index ever given plus one, so it does not shrink when objects are deleted.
DWORD FreeSlot(MetaRecorder& r) {
  DWORD i = 1;
  while (r.objects.end() != std::find_if(r.objects.begin(), r.objects.end(), [&](auto& e) { return e.second == i; })) ++i;
  r.handles = std::max(r.handles, i + 1);
  return i;
}

void WriteRegion(EmfWriter& w, const Region& rgn) {
  std::vector<RECT> rects;
  // Xs holds left and right edges in pairs, so a band with 0, 10, 20, 30 yields two rectangles of
  // the band's height.
  for (const auto& band : rgn.Bands())
    for (size_t i = 0; i < band.Xs.size(); i += 2) rects.push_back({band.Xs[i], band.Top, band.Xs[i + 1], band.Bottom});
  RECT box = rgn.Box();
  // This is the RGNDATA header: its own size of 32, type 1 for rectangles, the count and the byte
  // size at 16 per rectangle. The box after it completes the 32 bytes.
  w.U32(32), w.U32(1), w.U32(DWORD(rects.size())), w.U32(DWORD(rects.size() * 16));
  w.Rect(box);
  for (auto& r : rects) w.Rect(r);
}

// The file's index for an object, writing its creation record the first time.
DWORD ObjectIndex(DC& dc, Object* o) {
  // May write a whole creation record of its own, so it has to run before the caller opens the
  // record that uses the index. Stock objects need no record and are returned as their number with
  // the stock flag set.
  MetaRecorder& r = *dc.recorder;
  if (int s = StockIndex(o); s >= 0) return kStockFlag | DWORD(s);
  if (auto it = r.objects.find(o); it != r.objects.end()) return it->second;
  DWORD index = FreeSlot(r);
  size_t at = 0;
  if (o->kind == Kind::Pen) {
    auto* p = static_cast<Pen*>(o);
    COLORREF c = p->dcPen ? dc.s.dcPenColor : p->color;
    if (p->ext) {
      at = Begin(r, EMR_EXTCREATEPEN);
      // The four zeros are the offsets and sizes of a pen bitmap, which is not written.
      r.w.U32(index), r.w.U32(0), r.w.U32(0), r.w.U32(0), r.w.U32(0);
      r.w.U32(p->style), r.w.U32(DWORD(p->width)), r.w.U32(BS_SOLID), r.w.U32(c), r.w.U32(0);
      r.w.U32(DWORD(p->user.size()));
      for (DWORD e : p->user) r.w.U32(e);
    } else {
      at = Begin(r, EMR_CREATEPEN);
      // The width is stored as a point of which only x counts, hence the zero after it.
      r.w.U32(index), r.w.U32(p->style), r.w.I32(p->width), r.w.I32(0), r.w.U32(c);
    }
  } else if (o->kind == Kind::Brush) {
    auto* b = static_cast<Brush*>(o);
    // Pattern brushes are written as a solid brush of their first pixel.
    UINT style = b->style == BS_NULL || b->style == BS_HATCHED ? b->style : BS_SOLID;
    // The DC brush's colour is fixed in the file at the moment this record is written. A pattern
    // brush without pixels falls back to its own colour.
    COLORREF c = b->dcBrush ? dc.s.dcBrushColor
                 : b->style == BS_SOLID || b->style == BS_HATCHED || b->pattern.empty() ? b->color
                                                                                         : PixToColor(b->pattern[0]);
    at = Begin(r, EMR_CREATEBRUSHINDIRECT);
    r.w.U32(index), r.w.U32(style), r.w.U32(c), r.w.U32(DWORD(b->hatch));
  } else if (o->kind == Kind::Font) {
    const LOGFONTA& lf = static_cast<Font*>(o)->lf;
    at = Begin(r, EMR_EXTCREATEFONTINDIRECTW);
    r.w.U32(index);
    // The ANSI and wide LOGFONT have the same layout up to the face name, so that part is copied
    // as it is and only the name is converted.
    r.w.Bytes(&lf, offsetof(LOGFONTA, lfFaceName));
    WideString face = AnsiToWide(std::string_view(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)));
    // Always writes LF_FACESIZE units. The last is forced to zero, so a name that fills the field
    // is cut and stays terminated.
    for (int i = 0; i < LF_FACESIZE; ++i) r.w.U16(i < int(face.size()) && i < LF_FACESIZE - 1 ? face[size_t(i)] : 0);
  } else {
    return 0;
  }
  End(r, at);
  r.objects[o] = index;
  return index;
}

}  // namespace

MetaRecorder* NewRecorder() {
  auto* r = new MetaRecorder;
  std::lock_guard<std::mutex> g(liveLock);
  // From here on MetaDeleted can write into this recorder. The caller holds the pointer until it
  // passes it to FreeRecorder.
  Live().insert(r);
  return r;
}

void FreeRecorder(MetaRecorder* r) {
  {
    std::lock_guard<std::mutex> g(liveLock);
    // Taken out of the set under the lock before the delete, so that MetaDeleted cannot reach a
    // recorder that is already gone.
    Live().erase(r);
  }
  delete r;
}

void MetaValue(DC& dc, DWORD type, DWORD value) {
  MetaRecorder& r = *dc.recorder;
  size_t at = Begin(r, type);
  r.w.U32(value);
  End(r, at);
}

void MetaPoint(DC& dc, DWORD type, int x, int y) {
  MetaRecorder& r = *dc.recorder;
  if (type == EMR_LINETO) {
    // The line starts at the DC's current position, so the record must be made before the caller
    // moves that position to the new point.
    Touch(dc, dc.s.current.x, dc.s.current.y, x, y, PenReach(dc));
  }
  size_t at = Begin(r, type);
  r.w.I32(x), r.w.I32(y);
  End(r, at);
}

void MetaRect(DC& dc, DWORD type, int l, int t, int rr, int b) {
  MetaRecorder& r = *dc.recorder;
  if (type == EMR_RECTANGLE || type == EMR_ELLIPSE) {
    // Without a visible pen the shape ends one pixel earlier on the right and bottom: 0 to 10 then
    // covers 0 to 8, and the excluded edge passed on is 9. Half the pen's width is the reach,
    // since the outline is centred on the edge.
    bool pen = dc.s.pen && dc.s.pen->Dash() != PS_NULL;
    Touch(dc, l, t, pen ? rr : rr - 1, pen ? b : b - 1, PenReach(dc) / 2);
  }
  size_t at = Begin(r, type);
  r.w.Rect({l, t, rr, b});
  End(r, at);
}

void MetaRoundRect(DC& dc, int l, int t, int rr, int b, int w, int h) {
  MetaRecorder& r = *dc.recorder;
  Touch(dc, l, t, rr, b, PenReach(dc) / 2);
  size_t at = Begin(r, EMR_ROUNDRECT);
  r.w.Rect({l, t, rr, b});
  r.w.I32(w), r.w.I32(h);
  End(r, at);
}

void MetaArc(DC& dc, DWORD type, int l, int t, int rr, int b, int xs, int ys, int xe, int ye) {
  MetaRecorder& r = *dc.recorder;
  // Takes the rectangle of the full ellipse, whichever part of it the arc covers, so the bounds
  // may be larger than what is drawn.
  Touch(dc, l, t, rr, b, PenReach(dc));
  size_t at = Begin(r, type);
  r.w.Rect({l, t, rr, b});
  r.w.I32(xs), r.w.I32(ys), r.w.I32(xe), r.w.I32(ye);
  End(r, at);
}

void MetaPoly(DC& dc, DWORD type, const POINT* p, int n) {
  if (n <= 0 || !p) return;
  MetaRecorder& r = *dc.recorder;
  RECT box = PointsBox(p, n);
  // The box includes its last points while Touch excludes right and bottom, so a point at 10 needs
  // an edge of 11.
  Touch(dc, box.left, box.top, box.right + 1, box.bottom + 1, PenReach(dc));
  size_t at = Begin(r, type);
  r.w.Rect(box);
  r.w.U32(DWORD(n));
  for (int i = 0; i < n; ++i) r.w.I32(p[i].x), r.w.I32(p[i].y);
  End(r, at);
}

void MetaPolyPoly(DC& dc, DWORD type, const POINT* p, const std::vector<int>& counts) {
  int total = 0;
  // Negative counts are taken as zero here and again where the counts are written, so the total
  // always matches them: 3, -1, 4 gives 7 points and is written as 3, 0, 4.
  for (int c : counts) total += std::max(c, 0);
  if (total <= 0 || !p) return;
  MetaRecorder& r = *dc.recorder;
  RECT box = PointsBox(p, total);
  Touch(dc, box.left, box.top, box.right + 1, box.bottom + 1, PenReach(dc));
  size_t at = Begin(r, type);
  r.w.Rect(box);
  r.w.U32(DWORD(counts.size())), r.w.U32(DWORD(total));
  for (int c : counts) r.w.U32(DWORD(std::max(c, 0)));
  for (int i = 0; i < total; ++i) r.w.I32(p[i].x), r.w.I32(p[i].y);
  End(r, at);
}

void MetaBare(DC& dc, DWORD type) {
  MetaRecorder& r = *dc.recorder;
  size_t at = Begin(r, type);
  // These three records carry a bounding rectangle; the other types written here are only type and
  // size.
  if (type == EMR_FILLPATH || type == EMR_STROKEPATH || type == EMR_STROKEANDFILLPATH) {
    // Path figures are in device units already.
    RECT box{0, 0, -1, -1};
    bool any = false;
    for (auto& f : dc.path) {
      if (f.points.empty()) continue;
      RECT b = PointsBox(f.points.data(), int(f.points.size()));
      box = any ? RECT{std::min(box.left, b.left), std::min(box.top, b.top), std::max(box.right, b.right),
                       std::max(box.bottom, b.bottom)}
                : b;
      any = true;
    }
    if (any) {
      // Touch adds the DC's offset again, so it is subtracted first to bring the device
      // coordinates through unchanged.
      POINT o{dc.DX(0), dc.DY(0)};
      Touch(dc, box.left - o.x, box.top - o.y, box.right + 1 - o.x, box.bottom + 1 - o.y, PenReach(dc));
    }
    r.w.Rect(box);
  }
  End(r, at);
}

void MetaSelect(DC& dc, Object* o) {
  if (o->kind != Kind::Pen && o->kind != Kind::Brush && o->kind != Kind::Font) return;
  // The index is fetched before the selection record is opened, so a creation record, if one is
  // needed, stands ahead of it in the file.
  DWORD index = ObjectIndex(dc, o);
  MetaValue(dc, EMR_SELECTOBJECT, index);
}

void MetaDCBrushColor(DC& dc) {
  MetaRecorder& r = *dc.recorder;
  Object* dcBrush = Lookup(GetStockObject(DC_BRUSH));
  auto it = r.objects.find(dcBrush);
  // The DC brush has an entry only once it has been written. Without one there is nothing to
  // replace, and its first selection will take the colour of that time.
  if (it == r.objects.end()) return;
  DWORD old = it->second;
  r.objects.erase(it);
  if (dc.s.brush == dcBrush) MetaSelect(dc, dcBrush);  // a new brush of the new colour, selected
  size_t at = Begin(r, EMR_DELETEOBJECT);
  r.w.U32(old);
  End(r, at);
}

void MetaDeleted(Object* o) {
  std::lock_guard<std::mutex> g(liveLock);
  // One object may have been written into several metafiles, so every live recorder is looked at.
  for (MetaRecorder* r : Live()) {
    auto it = r->objects.find(o);
    if (it == r->objects.end()) continue;
    size_t at = Begin(*r, EMR_DELETEOBJECT);
    r->w.U32(it->second);
    End(*r, at);
    // Frees the index for FreeSlot to give out again. Entries are keyed by the object's address,
    // so this must happen before that memory can hold a new object, which would otherwise be taken
    // for the old one.
    r->objects.erase(it);
  }
}

void MetaClip(DC& dc, const Region* rgn, int mode) {
  MetaRecorder& r = *dc.recorder;
  EmfWriter data;
  // The region is built in a writer of its own because its size comes before its data in the
  // record. A null region leaves the size at 0.
  if (rgn) WriteRegion(data, *rgn);
  size_t at = Begin(r, EMR_EXTSELECTCLIPRGN);
  r.w.U32(DWORD(data.b.size())), r.w.U32(DWORD(mode));
  r.w.Bytes(data.b.data(), data.b.size());
  End(r, at);
}

// Written as a rectangle without a pen, one pixel larger on the right and bottom, that every
// reader draws; the selections and raster mode of the DC are put back after it.
void MetaFillRect(DC& dc, const RECT& rc, Brush* brush) {
  if (!brush || rc.right <= rc.left || rc.bottom <= rc.top) return;
  MetaSelect(dc, brush);
  // These selections go only into the file; the DC's own pen and brush are untouched, which is why
  // they can be read below to put the file's state back.
  MetaSelect(dc, Lookup(GetStockObject(NULL_PEN)));
  if (dc.s.rop2 != R2_COPYPEN) MetaValue(dc, EMR_SETROP2, R2_COPYPEN);
  // Takes the rectangle without the extra pixel, because a rectangle drawn with the null pen
  // leaves out its last column and row.
  Touch(dc, rc.left, rc.top, rc.right, rc.bottom);
  MetaRecorder& r = *dc.recorder;
  size_t at = Begin(r, EMR_RECTANGLE);
  r.w.Rect({rc.left, rc.top, rc.right + 1, rc.bottom + 1});
  End(r, at);
  if (dc.s.rop2 != R2_COPYPEN) MetaValue(dc, EMR_SETROP2, DWORD(dc.s.rop2));
  if (dc.s.pen) MetaSelect(dc, dc.s.pen);
  if (dc.s.brush) MetaSelect(dc, dc.s.brush);
}

void MetaFrameRect(DC& dc, const RECT& r, Brush* brush) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  // The top and bottom strips take the full width and the side strips leave out the corners, so no
  // corner is painted twice. For a frame one or two pixels high the side strips are empty and
  // MetaFillRect drops them.
  const RECT sides[4] = {{r.left, r.top, r.right, r.top + 1},
                         {r.left, r.bottom - 1, r.right, r.bottom},
                         {r.left, r.top + 1, r.left + 1, r.bottom - 1},
                         {r.right - 1, r.top + 1, r.right, r.bottom - 1}};
  for (const RECT& s : sides) MetaFillRect(dc, s, brush);
}

void MetaPatBlt(DC& dc, int x, int y, int w, int h, DWORD rop) {
  Brush* b = rop == PATCOPY     ? dc.s.brush
             : rop == BLACKNESS ? static_cast<Brush*>(Lookup(GetStockObject(BLACK_BRUSH)))
             : rop == WHITENESS ? static_cast<Brush*>(Lookup(GetStockObject(WHITE_BRUSH)))
                                : nullptr;
  // Only PATCOPY, BLACKNESS and WHITENESS get a brush above; for other raster operations nothing
  // is recorded.
  if (!b || b->style == BS_NULL) return;
  // Negative extents are turned round: x 10 with w -4 becomes 6 to 10.
  MetaFillRect(dc, {std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)}, b);
}

void MetaDibToDevice(DC& dc, int x, int y, int w, int h, int xs, int ys, UINT startScan, UINT lines,
                     const void* bits, const BITMAPINFO* bmi, UINT usage) {
  LONG full = bmi->bmiHeader.biHeight < 0 ? -bmi->bmiHeader.biHeight : bmi->bmiHeader.biHeight;
  // Only a call that passes the complete image in one go is recorded; a transfer in bands writes
  // nothing.
  if (startScan != 0 || LONG(lines) != full) return;
  // The source rectangle's rows count as in the stretching call (from the bottom of a bottom-up DIB).
  MetaDib(dc, x, y, w, h, xs, ys, w, h, bits, bmi, usage, SRCCOPY);
}

void MetaGradientRects(DC& dc, const TRIVERTEX* v, ULONG nv, const void* mesh, ULONG nMesh, ULONG mode) {
  auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
  for (ULONG i = 0; i < nMesh; ++i) {
    // A vertex index out of range ends the whole call, while an empty or oversized rectangle is
    // only skipped. Rectangles already written stay in the file.
    if (rects[i].UpperLeft >= nv || rects[i].LowerRight >= nv) return;
    TRIVERTEX a = v[rects[i].UpperLeft], b = v[rects[i].LowerRight];
    int l = std::min(a.x, b.x), t = std::min(a.y, b.y), w = std::abs(b.x - a.x), h = std::abs(b.y - a.y);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) continue;
    // Paint the one rectangle into a bitmap of its own size, then write that bitmap.
    BITMAPINFO bi{};
    bi.bmiHeader.biWidth = w;
    // A negative height makes the bitmap top-down, so its first row is the top of the rectangle.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bmp) {
      HGDIOBJ old = SelectObject(mem, bmp);
      TRIVERTEX pair[2] = {a, b};
      // Moves the corners to the bitmap's origin but keeps their order and colours: (130,70) and
      // (30,20) become (100,50) and (0,0).
      for (auto& p : pair) p.x -= l, p.y -= t;
      GRADIENT_RECT one{0, 1};
      GradientFill(mem, pair, 2, &one, 1, mode);
      MetaDib(dc, l, t, w, h, 0, 0, w, h, bits, &bi, DIB_RGB_COLORS, SRCCOPY);
      // The bits belong to the bitmap, so it is deselected and deleted only after MetaDib has
      // written them.
      SelectObject(mem, old);
      DeleteObject(bmp);
    }
    DeleteDC(mem);
  }
}

void MetaPixel(DC& dc, int x, int y, COLORREF c) {
  MetaRecorder& r = *dc.recorder;
  Touch(dc, x, y, x + 1, y + 1);
  size_t at = Begin(r, EMR_SETPIXELV);
  r.w.I32(x), r.w.I32(y), r.w.U32(c & 0xFFFFFF);
  End(r, at);
}

namespace {

void WriteStretchDib(DC& dc, int x, int y, int w, int h, int xs, int ys, int ws, int hs, const void* bmi,
                     DWORD bmiSize, const void* bits, DWORD bitsSize, UINT usage, DWORD rop) {
  MetaRecorder& r = *dc.recorder;
  Touch(dc, x, y, x + w, y + h);
  size_t at = Begin(r, EMR_STRETCHDIBITS);
  // The record's own bounds include the right and bottom pixel, hence the -1, unlike those
  // gathered by Touch.
  r.w.Rect({dc.DX(std::min(x, x + w)), dc.DY(std::min(y, y + h)), dc.DX(std::max(x, x + w)) - 1,
            dc.DY(std::max(y, y + h)) - 1});
  r.w.I32(x), r.w.I32(y), r.w.I32(xs), r.w.I32(ys), r.w.I32(ws), r.w.I32(hs);
  // The fixed part: 8 bytes of type and size, 16 of bounds, 24 of positions and source extents, 24
  // of offsets, sizes, usage and raster operation, 8 of destination extents.
  const DWORD head = 80;
  // Rounding the header size up to 4 must agree with the Pad between header and bits below. A
  // header of 42 bytes puts the bits at 80 + 44 = 124.
  DWORD bmiOff = head, bitsOff = head + ((bmiSize + 3) & ~3u);
  r.w.U32(bmiOff), r.w.U32(bmiSize), r.w.U32(bitsOff), r.w.U32(bitsSize), r.w.U32(usage), r.w.U32(rop);
  r.w.I32(w), r.w.I32(h);
  r.w.Bytes(bmi, bmiSize);
  r.w.Pad();
  r.w.Bytes(bits, bitsSize);
  End(r, at);
}

}  // namespace

void MetaBlit(DC& dc, int x, int y, int w, int h, DC& src, int xs, int ys, int ws, int hs, DWORD rop) {
  Bitmap* b = src.Target();
  if (!b || ws == 0 || hs == 0) return;
  // The source rectangle as a bottom-up 32-bit DIB; pixels outside the bitmap read as black.
  int aw = std::abs(ws), ah = std::abs(hs);
  // Starts at the lower corner of the source, so negative extents are read in normal order; the
  // mirroring is dealt with below.
  int sx0 = src.SX(std::min(xs, xs + ws)), sy0 = src.SY(std::min(ys, ys + hs));
  BITMAPINFOHEADER bih;
  bih.biWidth = aw;
  bih.biHeight = ah;
  bih.biBitCount = 32;
  std::vector<DWORD> px(size_t(aw) * ah, 0);
  for (int yy = 0; yy < ah; ++yy) {
    int sy = sy0 + yy;
    if (sy < 0 || sy >= b->height) continue;
    // Rows run bottom-up in the DIB, so the top source row goes to the last row of the buffer.
    DWORD* out = &px[size_t(ah - 1 - yy) * aw];
    for (int xx = 0; xx < aw; ++xx) {
      int sx = sx0 + xx;
      if (sx >= 0 && sx < b->width) out[xx] = b->NativeToPix(b->ReadNative(sx, sy)) & 0xFFFFFF;
    }
  }
  // Mirroring stays in the destination extents; the source rectangle is written normalized.
  int dw = ws < 0 ? -w : w, dh = hs < 0 ? -h : h;
  // The start moves to the opposite edge when the sign flips. With ws -10, x 5 and w 10 the image
  // is written from 15 with extent -10; if w was negative too, the two mirrorings cancel.
  int dx = ws < 0 ? x + w : x, dy = hs < 0 ? y + h : y;
  WriteStretchDib(dc, dx, dy, dw, dh, 0, 0, aw, ah, &bih, sizeof bih, px.data(), DWORD(px.size() * 4),
                  DIB_RGB_COLORS, rop);
}

void MetaDib(DC& dc, int x, int y, int w, int h, int xs, int ys, int ws, int hs, const void* bits,
             const BITMAPINFO* bmi, UINT usage, DWORD rop) {
  if (!bits || !bmi) return;
  const BITMAPINFOHEADER& bh = bmi->bmiHeader;
  // A zero biClrUsed means the full table for up to 8 bits per pixel, such as 16 entries at 4
  // bits, and no table above that.
  DWORD colors = bh.biClrUsed ? bh.biClrUsed : bh.biBitCount <= 8 ? 1u << bh.biBitCount : 0;
  // Palette indices take 2 bytes and colours 4. The three bit-field masks follow the header only
  // when it has 40 bytes; larger headers contain them.
  DWORD bmiSize = bh.biSize + colors * (usage == DIB_PAL_COLORS ? 2 : 4) +
                  (bh.biCompression == BI_BITFIELDS && bh.biSize == 40 ? 12 : 0);
  // Rows are filled up to 32 bits: 5 pixels at 24 bits are 120 bits, so 16 bytes. Compressed
  // images have no fixed row size and use biSizeImage instead.
  DWORD stride = ((DWORD(std::abs(bh.biWidth)) * bh.biBitCount + 31) / 32) * 4;
  DWORD bitsSize = bh.biCompression == BI_RGB || bh.biCompression == BI_BITFIELDS
                       ? stride * DWORD(std::abs(bh.biHeight))
                       : bh.biSizeImage;
  WriteStretchDib(dc, x, y, w, h, xs, ys, ws, hs, bmi, bmiSize, bits, bitsSize, usage, rop);
}

void MetaText(DC& dc, int x, int y, UINT options, const RECT* rect, std::u16string_view s, const INT* dx) {
  MetaRecorder& r = *dc.recorder;
  // The text calls of this folder change the alignment directly: each text record carries it.
  MetaValue(dc, EMR_SETTEXTALIGN, dc.s.textAlign);
  FontFace& f = *FaceOf(dc);
  std::vector<int> adv = TextAdvances(dc, f, s, dx);
  int width = 0;
  for (int a : adv) width += a;
  const FaceMetrics& m = f.Metrics();
  // With TA_UPDATECP the text starts at the current position and x and y are ignored, so this must
  // run before the position is advanced.
  POINT ref = (dc.s.textAlign & TA_UPDATECP) ? dc.s.current : POINT{x, y};
  UINT a = dc.s.textAlign;
  // TA_CENTER contains the bit of TA_RIGHT, so the masked value is compared as a whole; testing
  // the single bit would take centred text for right-aligned. TA_BASELINE and TA_BOTTOM are
  // related in the same way.
  int left = (a & TA_CENTER) == TA_CENTER ? ref.x - width / 2 : (a & TA_CENTER) == TA_RIGHT ? ref.x - width : ref.x;
  int top = (a & TA_BASELINE) == TA_BASELINE ? ref.y - m.ascent
            : (a & TA_BASELINE) == TA_BOTTOM ? ref.y - m.ascent - m.descent
                                             : ref.y;
  RECT own{0, 0, -1, -1};  // this record's bounds, device units, inclusive
  auto box = [&](int l, int t, int rr, int b) {
    Touch(dc, l, t, rr, b);
    own = {dc.DX(l), dc.DY(t), dc.DX(rr) - 1, dc.DY(b) - 1};
  };
  if (f.lf.lfEscapement) {
    int reach = width + m.ascent + m.descent;  // rotated: anywhere within its length
    box(ref.x - reach, ref.y - reach, ref.x + reach, ref.y + reach);
  } else if (width > 0) {
    box(left, top, left + width, top + m.ascent + m.descent);
  }
  size_t at = Begin(r, EMR_EXTTEXTOUTW);
  r.w.Rect(r.hasBounds ? r.bounds : RECT{});
  r.w.U32(1);  // compatible graphics mode
  float one = 1.0f;
  r.w.Bytes(&one, 4), r.w.Bytes(&one, 4);
  const DWORD head = 76;
  // The string follows the 76 fixed bytes and the advances follow the string, rounded up to 4 as
  // the Pad below does: 3 characters take 6 bytes, so the advances start at 76 + 8 = 84.
  DWORD strOff = head, dxOff = head + ((DWORD(s.size()) * 2 + 3) & ~3u);
  r.w.I32(x), r.w.I32(y), r.w.U32(DWORD(s.size())), r.w.U32(strOff), r.w.U32(options);
  r.w.Rect(rect ? *rect : RECT{});
  r.w.U32(dxOff);
  for (char16_t c : s) r.w.U16(c);
  r.w.Pad();
  // Advances are written even when the caller passed none, so a reader spaces the text as measured
  // here.
  for (int a : adv) r.w.I32(a);
  End(r, at);
}

}  // namespace gdi
