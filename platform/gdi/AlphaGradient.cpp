// AlphaBlend, GradientFill and TransparentBlt: the blending calls, which work on colours rather
// than raster operations.
#include <algorithm>
#include <cmath>

#include "platform/gdi/Blit.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/MetaRecorder.h"
#include "platform/gdi/Raster.h"

using namespace gdi;

namespace {

// Scales a by b/255, rounding to nearest: Mul255(100, 99) is (9900 + 127) / 255 = 39, where plain
// division would give 38.
inline unsigned Mul255(unsigned a, unsigned b) { return (a * b + 127) / 255; }

// Source and destination of a stretched colour transfer, checked the way the blending calls
// require: positive extents and a source rectangle inside the source surface.
struct Stretch {
  DC* d = nullptr;
  DC* s = nullptr;
  Bitmap* db = nullptr;
  const Bitmap* sb = nullptr;
  Axis ax, ay;
  // For each destination column and row, counted from ax.d0 and ay.d0, the source coordinate to
  // read.
  std::vector<int> mx, my;
  Region area;
};

// Fills st and returns false before anything is drawn if a handle, a surface or an extent is
// unusable. The source rectangle is refused rather than cropped: 50 columns from surface column 60
// do not fit a width of 100.
bool Prepare(HDC hd, int x, int y, int w, int h, HDC hs, int xs, int ys, int ws, int hsz, Stretch& st) {
  st.d = DCOf(hd);
  st.s = DCOf(hs);
  if (!st.d || !st.s || w < 0 || h < 0 || ws < 0 || hsz < 0) return false;
  st.db = st.d->Target();
  st.sb = st.s->Target();
  if (!st.db || !st.sb) return false;
  int sx = st.s->SX(xs), sy = st.s->SY(ys);
  if (sx < 0 || sy < 0 || sx + ws > st.sb->width || sy + hsz > st.sb->height) return false;
  st.ax = MakeAxis(st.d->SX(x), w, sx, ws);
  st.ay = MakeAxis(st.d->SY(y), h, sy, hsz);
  st.mx = NearestMap(st.ax);
  st.my = NearestMap(st.ay);
  // The area must stay within this rectangle, because callers index mx and my by the pixel's
  // distance from d0 without a bounds check.
  st.area = st.d->DrawArea(Region::FromRect(st.ax.d0, st.ay.d0, st.ax.d0 + st.ax.dn, st.ay.d0 + st.ay.dn));
  return true;
}

// Xs holds pairs of start and end, the end excluded: {2, 5, 8, 10} visits columns 2, 3, 4, 8 and
// 9. Bottom is excluded too.
template <typename F>
void ForEachPixel(const Region& r, F&& f) {
  for (auto& band : r.Bands())
    for (int y = band.Top; y < band.Bottom; ++y)
      for (size_t i = 0; i < band.Xs.size(); i += 2)
        for (int x = band.Xs[i]; x < band.Xs[i + 1]; ++x) f(x, y);
}

}  // namespace

BOOL AlphaBlend(HDC hd, int x, int y, int w, int h, HDC hs, int xs, int ys, int ws, int hsz, BLENDFUNCTION bf) {
  if (bf.BlendOp != AC_SRC_OVER) return FALSE;
  Stretch st;
  if (!Prepare(hd, x, y, w, h, hs, xs, ys, ws, hsz, st)) return FALSE;
  const unsigned sca = bf.SourceConstantAlpha;
  const bool perPixel = (bf.AlphaFormat & AC_SRC_ALPHA) != 0;
  ForEachPixel(st.area, [&](int px, int py) {
    Pix sp = st.sb->NativeToPix(st.sb->ReadNative(st.mx[size_t(px - st.ax.d0)], st.my[size_t(py - st.ay.d0)]));
    Pix dp = st.db->NativeToPix(st.db->ReadNative(px, py));
    Pix out = 0;
    if (perPixel) {
      // The source is premultiplied: scale it by the constant alpha, then lay it over.
      unsigned sa = Mul255(sp >> 24, sca);
      // With constant alpha 255, a source alpha of 128, a source channel of 100 and a destination
      // of 200 give 100 + Mul255(200, 127) = 200. The cap at 255 keeps a sum that is too large
      // from spilling into the next channel.
      for (int c = 0; c < 32; c += 8) {
        unsigned s = Mul255((sp >> c) & 0xFF, sca), d = (dp >> c) & 0xFF;
        out |= Pix(std::min(255u, s + Mul255(d, 255 - sa))) << c;
      }
    } else {
      // One weight serves the whole picture, and the source's own alpha byte is mixed like a
      // colour: 200 over 100 at alpha 128 gives (25600 + 12700 + 127) / 255 = 150.
      for (int c = 0; c < 32; c += 8) {
        unsigned s = (sp >> c) & 0xFF, d = (dp >> c) & 0xFF;
        out |= Pix((s * sca + d * (255 - sca) + 127) / 255) << c;
      }
    }
    st.db->WriteNative(px, py, st.db->PixToNative(out));
  });
  return TRUE;
}

BOOL TransparentBlt(HDC hd, int x, int y, int w, int h, HDC hs, int xs, int ys, int ws, int hsz, UINT transparent) {
  Stretch st;
  if (!Prepare(hd, x, y, w, h, hs, xs, ys, ws, hsz, st)) return FALSE;
  // The top byte is masked off here and in the comparison, so a pixel matches by colour whatever
  // its alpha.
  const Pix key = ColorToPix(transparent) & 0xFFFFFF;
  ForEachPixel(st.area, [&](int px, int py) {
    Pix sp = st.sb->NativeToPix(st.sb->ReadNative(st.mx[size_t(px - st.ax.d0)], st.my[size_t(py - st.ay.d0)]));
    if ((sp & 0xFFFFFF) == key) return;
    st.db->WriteNative(px, py, st.db->PixToNative(sp));
  });
  return TRUE;
}

namespace {

// Takes 16-bit channels and keeps the high byte of each, so 0x8000 becomes 128. The clamp absorbs
// interpolated values that fall slightly outside the range.
Pix VertexPix(double r, double g, double b, double a) {
  auto c = [](double v) { return Pix(std::clamp(int(v) >> 8, 0, 255)); };
  return c(b) | c(g) << 8 | c(r) << 16 | c(a) << 24;
}

void FillGradientRect(DC& dc, const TRIVERTEX& v1, const TRIVERTEX& v2, bool vertical) {
  Bitmap* b = dc.Target();
  int x1 = dc.SX(v1.x), y1 = dc.SY(v1.y), x2 = dc.SX(v2.x), y2 = dc.SY(v2.y);
  const TRIVERTEX* a = &v1;
  const TRIVERTEX* z = &v2;
  // Colours run from the vertex with the smaller coordinate along the gradient's direction.
  if ((vertical ? y2 < y1 : x2 < x1)) std::swap(a, z);
  int l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), bt = std::max(y1, y2);
  const int lo = vertical ? t : l, span = vertical ? bt - t : r - l;
  // An empty span has nothing to fill and would divide by zero below.
  if (span <= 0) return;
  const Region area = dc.DrawArea(Region::FromRect(l, t, r, bt));
  ForEachPixel(area, [&](int px, int py) {
    long long k = (vertical ? py : px) - lo;
    // At 25 pixels into a span of 100, a channel going from 0 to 0xFF00 is 65280 * 25 / 100 =
    // 16320, which VertexPix turns into 63. The product needs 64 bits on long spans. As k stops at
    // span - 1, the last pixel falls just short of the end colour.
    auto mix = [&](COLOR16 ca, COLOR16 cz) { return double(ca + (long long)(int(cz) - int(ca)) * k / span); };
    Pix p = VertexPix(mix(a->Red, z->Red), mix(a->Green, z->Green), mix(a->Blue, z->Blue), mix(a->Alpha, z->Alpha));
    b->WriteNative(px, py, b->PixToNative(p));
  });
}

void FillGradientTriangle(DC& dc, const TRIVERTEX& v0, const TRIVERTEX& v1, const TRIVERTEX& v2) {
  Bitmap* b = dc.Target();
  POINT p[3] = {{dc.SX(v0.x), dc.SY(v0.y)}, {dc.SX(v1.x), dc.SY(v1.y)}, {dc.SX(v2.x), dc.SY(v2.y)}};
  int counts[1] = {3};
  // Twice the signed area of the triangle. It is zero when the corners lie on one line, and its
  // sign cancels in the weights, so either winding order works.
  double den = double(p[1].y - p[2].y) * (p[0].x - p[2].x) + double(p[2].x - p[1].x) * (p[0].y - p[2].y);
  if (den == 0) return;
  const Region area = dc.DrawArea(ScanPolygons(p, counts, 1, false));
  ForEachPixel(area, [&](int px, int py) {
    // Each weight is 1 at its own corner and 0 along the opposite side, and the three sum to 1.
    // For corners (0,0), (10,0), (0,10) and pixel (2,3), den is 100 and the weights are 0.5, 0.2
    // and 0.3.
    double w0 = (double(p[1].y - p[2].y) * (px - p[2].x) + double(p[2].x - p[1].x) * (py - p[2].y)) / den;
    double w1 = (double(p[2].y - p[0].y) * (px - p[2].x) + double(p[0].x - p[2].x) * (py - p[2].y)) / den;
    double w2 = 1 - w0 - w1;
    auto mix = [&](COLOR16 a, COLOR16 c, COLOR16 e) { return a * w0 + c * w1 + e * w2 + 0.5; };
    Pix q = VertexPix(mix(v0.Red, v1.Red, v2.Red), mix(v0.Green, v1.Green, v2.Green),
                      mix(v0.Blue, v1.Blue, v2.Blue), mix(v0.Alpha, v1.Alpha, v2.Alpha));
    b->WriteNative(px, py, b->PixToNative(q));
  });
}

}  // namespace

BOOL GradientFill(HDC h, const TRIVERTEX* vertices, ULONG nVertices, const void* mesh, ULONG nMesh, ULONG mode) {
  DC* dc = DCOf(h);
  if (!dc || !dc->Target() || !vertices || !mesh || mode > GRADIENT_FILL_TRIANGLE) return FALSE;
  // Only the rectangle modes go to the recorder; triangles are just painted on the target.
  if (dc->recorder && mode != GRADIENT_FILL_TRIANGLE) MetaGradientRects(*dc, vertices, nVertices, mesh, nMesh, mode);
  if (mode == GRADIENT_FILL_TRIANGLE) {
    auto* tri = static_cast<const GRADIENT_TRIANGLE*>(mesh);
    // All indices are checked before the first triangle is painted, so a bad one cannot leave a
    // partly drawn mesh.
    for (ULONG i = 0; i < nMesh; ++i)
      if (tri[i].Vertex1 >= nVertices || tri[i].Vertex2 >= nVertices || tri[i].Vertex3 >= nVertices) return FALSE;
    for (ULONG i = 0; i < nMesh; ++i)
      FillGradientTriangle(*dc, vertices[tri[i].Vertex1], vertices[tri[i].Vertex2], vertices[tri[i].Vertex3]);
    return TRUE;
  }
  // The mode alone decides how the untyped mesh is read, so it must match the array the caller
  // passes.
  auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
  for (ULONG i = 0; i < nMesh; ++i)
    if (rects[i].UpperLeft >= nVertices || rects[i].LowerRight >= nVertices) return FALSE;
  for (ULONG i = 0; i < nMesh; ++i)
    FillGradientRect(*dc, vertices[rects[i].UpperLeft], vertices[rects[i].LowerRight], mode == GRADIENT_FILL_RECT_V);
  return TRUE;
}
