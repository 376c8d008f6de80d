// Region objects and the clip region of a DC. Region handles hold pixels in the units they were
// created in; a DC's clip region is kept in device units, as the platform defines it.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/MetaRecorder.h"
#include "platform/gdi/Shapes.h"

using namespace gdi;

namespace {

// Regions hold one span list per band of rows; taller shapes than this are refused.
constexpr long long kMaxRows = 1 << 24;

// Takes the region by value and moves it into a new RegionObj, so the span lists are not copied a
// second time. An empty region is registered like any other, so a shape without pixels still goes
// through Register.
HRGN NewRegion(Region r) {
  auto o = std::make_unique<RegionObj>();
  o->rgn = std::move(r);
  return static_cast<HRGN>(Register(std::move(o)));
}

}  // namespace

HRGN CreateRectRgn(int l, int t, int r, int b) { return NewRegion(Region::FromRect(l, t, r, b)); }

HRGN CreateRectRgnIndirect(const RECT* r) {
  return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr;
}

HRGN CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
  // The height is taken in 64 bits because b - t can overflow an int, for example with b =
  // 2000000000 and t = -2000000000. The test has to come before the shape is built, since
  // EllipseRegion allocates one span list per row.
  if (std::llabs((long long)b - t) > kMaxRows) return nullptr;
  return NewRegion(RoundRectRegion(l, t, r, b, w, h));
}

HRGN CreateEllipticRgn(int l, int t, int r, int b) {
  if (std::llabs((long long)b - t) > kMaxRows) return nullptr;
  return NewRegion(EllipseRegion(l, t, r, b));
}

HRGN CreateEllipticRgnIndirect(const RECT* r) {
  return r ? CreateEllipticRgn(r->left, r->top, r->right, r->bottom) : nullptr;
}

HRGN CreatePolygonRgn(const POINT* points, int count, int mode) {
  INT counts[1] = {count};
  return CreatePolyPolygonRgn(points, counts, 1, mode);
}

HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int mode) {
  if (!points || !counts || polygons <= 0 || (mode != ALTERNATE && mode != WINDING)) return nullptr;
  long long total = 0;
  for (int i = 0; i < polygons; ++i) {
    // A negative count refuses the whole call, while a zero count passes and adds no points.
    if (counts[i] < 0) return nullptr;
    total += counts[i];
  }
  // points[0] may be read only when the counts promise at least one point. With a total of zero
  // the height test is skipped.
  if (total > 0) {
    long long lo = points[0].y, hi = points[0].y;
    for (long long i = 1; i < total; ++i) {
      lo = std::min<long long>(lo, points[i].y);
      hi = std::max<long long>(hi, points[i].y);
    }
    // A height of exactly 16777216 rows passes and 16777217 is refused.
    if (hi - lo > kMaxRows) return nullptr;
  }
  return NewRegion(ScanPolygons(points, counts, polygons, mode == WINDING));
}

BOOL SetRectRgn(HRGN h, int l, int t, int r, int b) {
  RegionObj* o = RgnOf(h);
  if (!o) return FALSE;
  // Replaces the pixels inside the existing object, so the caller's handle stays the same.
  o->rgn = Region::FromRect(l, t, r, b);
  return TRUE;
}

int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode) {
  RegionObj* d = RgnOf(dst);
  RegionObj* a = RgnOf(src1);
  // The range test relies on the five RGN_ modes being consecutive numbers from RGN_AND to
  // RGN_COPY.
  if (!d || !a || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  if (mode == RGN_COPY) {
    d->rgn = a->rgn;
  } else {
    // src2 is looked up for the combining modes alone, so RGN_COPY works with a null second
    // source.
    RegionObj* b = RgnOf(src2);
    if (!b) return ERROR;
    // Combine returns a new region before the assignment happens, so dst may be the same handle as
    // either source.
    d->rgn = Region::Combine(a->rgn, b->rgn, mode);
  }
  return d->rgn.Complexity();
}

int OffsetRgn(HRGN h, int dx, int dy) {
  RegionObj* o = RgnOf(h);
  if (!o) return ERROR;
  o->rgn.Offset(dx, dy);
  return o->rgn.Complexity();
}

BOOL PtInRegion(HRGN h, int x, int y) {
  RegionObj* o = RgnOf(h);
  return o && o->rgn.Contains(x, y);
}

BOOL RectInRegion(HRGN h, const RECT* r) {
  RegionObj* o = RgnOf(h);
  if (!o || !r) return FALSE;
  // The corners may come in either order. Sorting them makes {10, 10, 0, 0} test the same area as
  // {0, 0, 10, 10}.
  return o->rgn.IntersectsRect(std::min(r->left, r->right), std::min(r->top, r->bottom),
                               std::max(r->left, r->right), std::max(r->top, r->bottom));
}

int GetRgnBox(HRGN h, RECT* box) {
  RegionObj* o = RgnOf(h);
  if (!o || !box) return ERROR;
  *box = o->rgn.Box();
  return o->rgn.Complexity();
}

BOOL EqualRgn(HRGN a, HRGN b) {
  RegionObj* x = RgnOf(a);
  RegionObj* y = RgnOf(b);
  // A handle that does not resolve makes the answer FALSE, even when both arguments are that same
  // handle.
  return x && y && x->rgn == y->rgn;
}

DWORD GetRegionData(HRGN h, DWORD size, RGNDATA* data) {
  RegionObj* o = RgnOf(h);
  if (!o) return 0;
  std::size_t count = 0;
  // Each pair in Xs becomes one rectangle, so a band with Xs = {0, 5, 10, 15} counts as two.
  for (const Region::Band& b : o->rgn.Bands()) count += b.Xs.size() / 2;
  const std::size_t need = sizeof(RGNDATAHEADER) + count * sizeof(RECT);
  if (need > 0xFFFFFFFFu) return 0;
  // A null buffer is a size query. With a buffer that is too small the function returns 0 and
  // writes nothing.
  if (!data) return DWORD(need);
  if (size < need) return 0;
  data->rdh = RGNDATAHEADER{};
  data->rdh.nCount = DWORD(count);
  data->rdh.nRgnSize = DWORD(count * sizeof(RECT));
  data->rdh.rcBound = o->rgn.Box();
  // The rectangles follow the header (the buffer runs on past its declared byte).
  char* out = reinterpret_cast<char*>(data) + sizeof(RGNDATAHEADER);
  for (const Region::Band& b : o->rgn.Bands())
    for (std::size_t i = 0; i + 1 < b.Xs.size(); i += 2, out += sizeof(RECT)) {
      // Rectangles come out band by band from the top and left to right within a band, the order
      // in which the region stores them.
      const RECT r{b.Xs[i], b.Top, b.Xs[i + 1], b.Bottom};
      std::memcpy(out, &r, sizeof r);
    }
  // On success the result is the size the caller passed in, which can be more than the bytes
  // written.
  return size;
}

namespace {

// The whole drawing surface in device units, standing for "no clip region".
Region Everything(DC& dc) {
  Bitmap* b = dc.Target();
  if (!b) return Region();
  // Device (0, 0) lies at origin on the surface, so the surface starts at minus origin. A 100 by
  // 50 bitmap with origin (10, 5) gives (-10, -5, 90, 45).
  return Region::FromRect(-dc.origin.x, -dc.origin.y, b->width - dc.origin.x, b->height - dc.origin.y);
}

int ClipComplexity(DC& dc) { return dc.Clip().Complexity(); }

Region DeviceRect(DC& dc, int l, int t, int r, int b) {
  return Region::FromRect(dc.DX(l), dc.DY(t), dc.DX(r), dc.DY(b));
}

}  // namespace

int SelectClipRgn(HDC h, HRGN rgn) { return ExtSelectClipRgn(h, rgn, RGN_COPY); }

int ExtSelectClipRgn(HDC h, HRGN rgn, int mode) {
  DC* dc = DCOf(h);
  if (!dc || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  RegionObj* r = RgnOf(rgn);
  // A null region with a combining mode fails below, so it must not reach the metafile.
  if (dc->recorder && (r || mode == RGN_COPY)) MetaClip(*dc, r ? &r->rgn : nullptr, mode);
  if (!r) {
    if (mode != RGN_COPY) return ERROR;
    // An unset clip means no clip region at all. It differs from an empty region, which clips
    // everything away.
    dc->s.clip.reset();
  } else if (mode == RGN_COPY) {
    dc->s.clip = r->rgn;
  } else {
    // Combining needs a left operand: without a clip region, RGN_DIFF must have the whole surface
    // to subtract from.
    Region current = dc->s.clip ? *dc->s.clip : Everything(*dc);
    dc->s.clip = Region::Combine(current, r->rgn, mode);
  }
  // ClipChanged comes after s.clip is updated and before Clip() is asked for the result. Keep that
  // order in each function that changes the clip.
  dc->ClipChanged();
  return ClipComplexity(*dc);
}

int IntersectClipRect(HDC h, int l, int t, int r, int b) {
  DC* dc = DCOf(h);
  if (!dc) return ERROR;
  if (dc->recorder) MetaRect(*dc, EMR_INTERSECTCLIPRECT, l, t, r, b);
  Region rect = DeviceRect(*dc, l, t, r, b);
  // Without a clip region the intersection is the rectangle itself, so the surface's extent is not
  // needed here.
  dc->s.clip = dc->s.clip ? (*dc->s.clip & rect) : rect;
  dc->ClipChanged();
  return ClipComplexity(*dc);
}

int ExcludeClipRect(HDC h, int l, int t, int r, int b) {
  DC* dc = DCOf(h);
  if (!dc) return ERROR;
  if (dc->recorder) MetaRect(*dc, EMR_EXCLUDECLIPRECT, l, t, r, b);
  Region current = dc->s.clip ? *dc->s.clip : Everything(*dc);
  dc->s.clip = current - DeviceRect(*dc, l, t, r, b);
  dc->ClipChanged();
  return ClipComplexity(*dc);
}

int OffsetClipRgn(HDC h, int dx, int dy) {
  DC* dc = DCOf(h);
  if (!dc) return ERROR;
  if (dc->recorder) MetaPoint(*dc, EMR_OFFSETCLIPRGN, dx, dy);
  // With no clip region set there is nothing to move, and it stays unset.
  if (dc->s.clip) dc->s.clip->Offset(dx, dy);
  dc->ClipChanged();
  return ClipComplexity(*dc);
}

int GetClipBox(HDC h, RECT* rect) {
  DC* dc = DCOf(h);
  if (!dc || !rect) return ERROR;
  const Region& clip = dc->Clip();
  RECT b = clip.Box();
  // SX(0) and SY(0) are the surface position of the logical origin. Subtracting them turns the
  // clip box back into logical units: with SX(0) = 10, a left edge of 30 is reported as 20.
  int ox = dc->SX(0), oy = dc->SY(0);
  *rect = clip.Empty() ? RECT{} : RECT{b.left - ox, b.top - oy, b.right - ox, b.bottom - oy};
  return clip.Complexity();
}

int GetClipRgn(HDC h, HRGN rgn) {
  DC* dc = DCOf(h);
  RegionObj* r = RgnOf(rgn);
  // The result has three cases: -1 for a bad handle, 0 when no clip region is set (rgn is then
  // left untouched), and 1 when it was copied, in device units.
  if (!dc || !r) return -1;
  if (!dc->s.clip) return 0;
  r->rgn = *dc->s.clip;
  return 1;
}

BOOL PtVisible(HDC h, int x, int y) {
  DC* dc = DCOf(h);
  return dc && dc->Clip().Contains(dc->SX(x), dc->SY(y));
}

BOOL RectVisible(HDC h, const RECT* r) {
  DC* dc = DCOf(h);
  if (!dc || !r) return FALSE;
  int l = dc->SX(r->left), t = dc->SY(r->top), rr = dc->SX(r->right), b = dc->SY(r->bottom);
  // The corners are sorted after mapping, since the caller's rectangle may be reversed.
  return dc->Clip().IntersectsRect(std::min(l, rr), std::min(t, b), std::max(l, rr), std::max(t, b));
}
