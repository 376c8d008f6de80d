// Text runs: alignment, background, glyphs blended by coverage, underline and strike-out, text into
// paths, and the attribute calls. Positions along a rotated baseline are kept in floating point so
// rotated text does not drift.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/MetaRecorder.h"
#include "platform/gdi/Paths.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/TextLayout.h"
#include "platform/gdi/TextWork.h"
#include "platform/rtl/CodePage.h"

namespace gdi {

// A null pointer or a count of zero or less gives an empty string. The count is tested before the
// cast, since a negative one would become a huge size_t length.
std::u16string Widen(const char* s, int n) {
  if (!s || n <= 0) return {};
  return AnsiToWide(std::string_view(s, size_t(n)));
}

namespace {

// Totals for the whole process, read by GdiTextWork. Relaxed order is enough because they only
// count, and no other data is published through them.
std::atomic<std::uint64_t> TextRunsLaidOut{0}, TextCharsLaidOut{0}, TextCharsDrawn{0};

}  // namespace

// Gives one advance per UTF-16 unit. Drawing and GetTextExtentExPointW both come through here, so
// measured and drawn widths agree. A caller's dx is taken as it stands: neither character extra
// nor justification is added to it.
std::vector<int> TextAdvances(DC& dc, FontFace& f, std::u16string_view s, const INT* dx) {
  TextRunsLaidOut.fetch_add(1, std::memory_order_relaxed);
  TextCharsLaidOut.fetch_add(s.size(), std::memory_order_relaxed);
  std::vector<int> adv(s.size());
  int breaks = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (dx) {
      adv[i] = dx[i];
      continue;
    }
    adv[i] = f.Advance(s[i]) + dc.s.charExtra;
    // With breakExtra 7 and breakCount 3 the first space gets 3 and the next two get 2 each. The
    // test on breakCount also keeps the division from a zero divisor.
    if (s[i] == u' ' && dc.s.breakCount > 0) {
      // The extra is shared by the breaks, the first ones taking the remainder.
      adv[i] += dc.s.breakExtra / dc.s.breakCount + (breaks < dc.s.breakExtra % dc.s.breakCount ? 1 : 0);
      ++breaks;
    }
  }
  return adv;
}

namespace {

// Serves both as a point and as a direction; doubles keep the fractions that rotation brings.
struct TextOutVec {
  double x = 0, y = 0;
};

// The point a units along the baseline direction u and b units along v, which points down from the
// baseline for upright text.
TextOutVec At(TextOutVec o, TextOutVec u, TextOutVec v, double a, double b) { return {o.x + a * u.x + b * v.x, o.y + a * u.y + b * v.y}; }

// The parallelogram o + [a0, a1] u + [b0, b1] v as a region (surface coordinates), scanned only
// within the rows of limit: a huge font must not scan rows nobody sees.
Region Band(TextOutVec o, TextOutVec u, TextOutVec v, double a0, double a1, double b0, double b1, const RECT& limit) {
  // Upright text needs no polygon scan: the band is a plain rectangle with rounded edges. This
  // branch uses b0 and b1 directly as y offsets, so it counts on v being (0, 1).
  if (u.y == 0 && v.x == 0) {
    auto r = [](double d) { return int(std::lround(d)); };
    return Region::FromRect(r(o.x + a0 * u.x), r(o.y + b0), r(o.x + a1 * u.x), r(o.y + b1));
  }
  // The corners go round the parallelogram in order, so its edges do not cross. Scaling by kSub
  // before rounding keeps fractions of a pixel for the scan.
  std::vector<FixedPoint> pts;
  for (auto [a, b] : {std::pair{a0, b0}, {a1, b0}, {a1, b1}, {a0, b1}}) {
    TextOutVec p = At(o, u, v, a, b);
    pts.push_back({std::llround(p.x * kSub), std::llround(p.y * kSub)});
  }
  return ScanPolygons(pts, {4}, false, limit.top, limit.bottom);
}

// Blends coverage in the text colour into the pixels of the surface that clip allows.
void BlendGlyph(Bitmap& b, const Region& clip, const GlyphImage& g, int gx, int gy, Pix color) {
  int x0 = gx, y0 = gy, x1 = gx + g.width, y1 = gy + g.height;
  const DWORD cr = (color >> 16) & 0xFF, cg = (color >> 8) & 0xFF, cb = color & 0xFF;
  for (const auto& band : clip.Bands()) {
    int top = std::max(band.Top, y0), bottom = std::min(band.Bottom, y1);
    for (int y = top; y < bottom; ++y) {
      const Byte* cov = &g.cov[size_t(y - gy) * g.width];
      DWORD* row32 = b.Is32() ? reinterpret_cast<DWORD*>(b.Row(y)) : nullptr;
      // Xs holds start and end pairs, the end excluded. Cutting each span to the glyph box keeps x
      // - gx inside the coverage row.
      for (size_t i = 0; i < band.Xs.size(); i += 2) {
        int xa = std::max(band.Xs[i], x0), xb = std::min(band.Xs[i + 1], x1);
        for (int x = xa; x < xb; ++x) {
          DWORD a = cov[x - gx];
          if (a == 0) continue;
          Pix d = row32 ? row32[x] : b.NativeToPix(b.ReadNative(x, y));
          Pix out = color;
          if (a < 255) {
            // Adding 127 rounds to the nearest value: 0 blended towards 255 at coverage 128 gives
            // (32640 + 127) / 255 = 128.
            auto mix = [a](DWORD s, DWORD t) { return (t * a + s * (255 - a) + 127) / 255; };
            out = (mix((d >> 16) & 0xFF, cr) << 16) | (mix((d >> 8) & 0xFF, cg) << 8) | mix(d & 0xFF, cb);
          }
          // The top byte of a 32-bit pixel is kept; only the three colour bytes change.
          if (row32)
            row32[x] = (d & 0xFF000000u) | (out & 0xFFFFFF);
          else
            b.WriteNative(x, y, b.PixToNative(out));
        }
      }
    }
  }
}

// Contour points are relative to the pen and are rounded after it is added. Fewer than three
// points enclose no area, so such contours are dropped.
void AddToPath(DC& dc, const std::vector<Contour>& contours, TextOutVec pen) {
  for (const auto& c : contours) {
    std::vector<POINT> pts;
    for (auto [x, y] : c) pts.push_back({LONG(std::lround(pen.x + x)), LONG(std::lround(pen.y + y))});
    if (pts.size() >= 3) PathAddFigure(dc, std::move(pts), true);
  }
}

void AddBandToPath(DC& dc, TextOutVec o, TextOutVec u, TextOutVec v, double a0, double a1, double b0, double b1) {
  std::vector<POINT> pts;
  for (auto [a, b] : {std::pair{a0, b0}, {a1, b0}, {a1, b1}, {a0, b1}}) {
    TextOutVec p = At(o, u, v, a, b);
    pts.push_back({LONG(std::lround(p.x)), LONG(std::lround(p.y))});
  }
  PathAddFigure(dc, std::move(pts), true);
}

}  // namespace

// The order matters: the recorder gets the call before the current position moves, and the
// position moves before the path and no-bitmap exits, so both of those still advance it.
BOOL DrawTextRun(DC& dc, int x, int y, UINT options, const RECT* rect, std::u16string_view s, const INT* dx) {
  if (dc.recorder) MetaText(dc, x, y, options, rect, s, dx);
  FontFace& f = *FaceOf(dc);
  const FaceMetrics& m = f.Metrics();
  std::vector<int> adv = TextAdvances(dc, f, s, dx);
  double width = 0;
  for (int a : adv) width += a;

  UINT align = dc.s.textAlign;
  // With TA_UPDATECP the caller's x and y are ignored and the run starts at the current position.
  POINT ref = (align & TA_UPDATECP) ? dc.s.current : POINT{x, y};
  // Escapement is in tenths of a degree, counterclockwise, while y grows downwards, hence the
  // minus sign: 900 gives u = (0, -1), text running up the screen.
  double angle = f.lf.lfEscapement / 10.0 * M_PI / 180.0;
  TextOutVec u{std::cos(angle), -std::sin(angle)}, v{std::sin(angle), std::cos(angle)};
  if (f.lf.lfEscapement == 0) u = {1, 0}, v = {0, 1};
  // The alignment values share bits, so each is compared under its full mask: testing the TA_RIGHT
  // bit alone would also match TA_CENTER. For width 50 the shift back is 25 centred, 50 right and
  // 0 left.
  double h = (align & TA_CENTER) == TA_CENTER ? width / 2 : (align & TA_CENTER) == TA_RIGHT ? width : 0;
  // Distance from the reference point to the baseline along v. With ascent 12 and descent 3 it is
  // 12 for top, -3 for bottom and 0 for baseline alignment.
  double vs = (align & TA_BASELINE) == TA_BASELINE ? 0 : (align & TA_BASELINE) == TA_BOTTOM ? -m.descent : m.ascent;
  const bool toPath = dc.pathOpen;
  // The baseline origin: surface coordinates when drawing, device coordinates into a path.
  double bx = toPath ? dc.DX(ref.x) : dc.SX(ref.x), by = toPath ? dc.DY(ref.y) : dc.SY(ref.y);
  TextOutVec o = At({bx, by}, u, v, -h, vs);

  if (align & TA_UPDATECP) {
    // Left-aligned text moves the position on by its width, right-aligned text moves it back, and
    // centred text leaves it.
    double move = (align & TA_CENTER) == TA_CENTER ? 0 : (align & TA_CENTER) == TA_RIGHT ? -width : width;
    dc.s.current = {LONG(std::lround(ref.x + move * u.x)), LONG(std::lround(ref.y + move * u.y))};
  }

  // While a path is open only outlines and line bands are collected; background, rect and options
  // play no part.
  if (toPath) {
    double pos = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      AddToPath(dc, f.Outline(s[i], angle), At(o, u, v, pos, 0));
      pos += adv[i];
    }
    if (f.lf.lfUnderline) AddBandToPath(dc, o, u, v, 0, width, m.underlinePos, m.underlinePos + m.underlineSize);
    // strikePos counts upwards from the baseline, so it is negated; underlinePos counts downwards.
    if (f.lf.lfStrikeOut) AddBandToPath(dc, o, u, v, 0, width, -m.strikePos, -m.strikePos + m.strikeSize);
    return TRUE;
  }

  Bitmap* b = dc.Target();
  if (!b) return TRUE;
  Region clip = dc.Clip();
  std::optional<Region> box;
  if (rect) box = Region::FromRect(dc.SX(rect->left), dc.SY(rect->top), dc.SX(rect->right), dc.SY(rect->bottom));
  if (box && (options & ETO_CLIPPED)) clip = clip & *box;
  Ink bk = SolidInk(dc, dc.s.bkColor);
  bk.rop2 = R2_COPYPEN;
  // Independent of the background mode and of the text: TabbedTextOut fills its tab gaps this way
  // with an empty string.
  if (box && (options & ETO_OPAQUE)) PaintRegion(dc, *box, bk);
  const RECT visible = clip.Box();
  if (dc.s.bkMode == OPAQUE && !s.empty())
    PaintRegion(dc, Band(o, u, v, 0, width, -m.ascent, m.descent, visible) & clip, bk);

  TextCharsDrawn.fetch_add(s.size(), std::memory_order_relaxed);
  Pix color = ColorToPix(dc.s.textColor);
  // The clip box from the pen's whole pixel, kept within int however far the pen lies.
  auto from = [](LONG edge, double pen) { return LONG(std::clamp(double(edge) - pen, -2e9, 2e9)); };
  double pos = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    TextOutVec p = At(o, u, v, pos, 0);
    pos += adv[i];
    // The pen is split into a whole pixel and a fraction from 0 up to 1: -2.25 becomes -3 and
    // 0.75. The fraction goes to Render, and the image's left and top are added to the whole
    // pixel.
    double ix = std::floor(p.x), iy = std::floor(p.y);
    const RECT window{from(visible.left, ix), from(visible.top, iy), from(visible.right, ix), from(visible.bottom, iy)};
    GlyphImage g = f.Render(s[i], angle, p.x - ix, p.y - iy, window);
    // pos has already advanced, so a character without pixels still takes up its space.
    if (g.width <= 0) continue;
    const int gx = int(ix) + g.left, gy = int(iy) + g.top;
    const Region glyph = Region::FromRect(gx, gy, gx + g.width, gy + g.height);
    BlendGlyph(*b, dc.DrawArea(box && (options & ETO_CLIPPED) ? glyph & *box : glyph), g, gx, gy, color);
  }
  Ink ink = SolidInk(dc, dc.s.textColor);
  ink.rop2 = R2_COPYPEN;
  if (f.lf.lfUnderline)
    PaintRegion(dc, Band(o, u, v, 0, width, m.underlinePos, m.underlinePos + m.underlineSize, visible) & clip, ink);
  if (f.lf.lfStrikeOut)
    PaintRegion(dc, Band(o, u, v, 0, width, -m.strikePos, -m.strikePos + m.strikeSize, visible) & clip, ink);
  return TRUE;
}

}  // namespace gdi

using namespace gdi;

TGdiTextWork GdiTextWork() {
  return TGdiTextWork{TextRunsLaidOut.load(std::memory_order_relaxed), TextCharsLaidOut.load(std::memory_order_relaxed),
                      TextCharsDrawn.load(std::memory_order_relaxed)};
}

UINT SetTextAlign(HDC h, UINT align) {
  DC* dc = DCOf(h);
  if (!dc) return GDI_ERROR;
  UINT old = dc->s.textAlign;
  dc->s.textAlign = align & TA_MASK;
  return old;
}

UINT GetTextAlign(HDC h) {
  DC* dc = DCOf(h);
  return dc ? dc->s.textAlign : GDI_ERROR;
}

int SetTextCharacterExtra(HDC h, int extra) {
  DC* dc = DCOf(h);
  if (!dc) return int(0x80000000);
  // Metafiles carry the spacing in each text record's advances.
  return std::exchange(dc->s.charExtra, extra);
}

int GetTextCharacterExtra(HDC h) {
  DC* dc = DCOf(h);
  return dc ? dc->s.charExtra : int(0x80000000);
}

// Zero breaks switch justification off and clear the extra.
BOOL SetTextJustification(HDC h, int extra, int breaks) {
  DC* dc = DCOf(h);
  if (!dc || breaks < 0) return FALSE;
  dc->s.breakExtra = breaks > 0 ? extra : 0;
  dc->s.breakCount = breaks;
  return TRUE;
}

BOOL ExtTextOutW(HDC h, int x, int y, UINT options, const RECT* rect, const WCHAR* s, UINT n, const INT* dx) {
  DC* dc = DCOf(h);
  if (!dc || (n > 0 && !s)) return FALSE;
  return DrawTextRun(*dc, x, y, options, rect, std::u16string_view(s ? s : u"", n), dx);
}

// The null test must come before Widen, which would turn a null pointer into an empty run that
// succeeds.
BOOL ExtTextOutA(HDC h, int x, int y, UINT options, const RECT* rect, const char* s, UINT n, const INT* dx) {
  if (n > 0 && !s) return FALSE;
  std::u16string w = Widen(s, int(n));
  return ExtTextOutW(h, x, y, options, rect, w.data(), UINT(w.size()), dx);
}

// A negative count is refused before the cast would make it a huge unsigned one.
BOOL TextOutW(HDC h, int x, int y, const WCHAR* s, int n) {
  return n >= 0 && ExtTextOutW(h, x, y, 0, nullptr, s, UINT(n), nullptr);
}

BOOL TextOutA(HDC h, int x, int y, const char* s, int n) {
  return n >= 0 && ExtTextOutA(h, x, y, 0, nullptr, s, UINT(n), nullptr);
}

BOOL GetTextExtentExPointW(HDC h, const WCHAR* s, int n, int maxExtent, INT* fit, INT* dx, SIZE* size) {
  DC* dc = DCOf(h);
  if (!dc || n < 0 || (n > 0 && !s)) return FALSE;
  FontFace& f = *FaceOf(*dc);
  std::vector<int> adv = TextAdvances(*dc, f, std::u16string_view(s ? s : u"", size_t(n)), nullptr);
  int total = 0, fitted = 0;
  for (int i = 0; i < n; ++i) {
    total += adv[size_t(i)];
    if (dx) dx[i] = total;
    // Only an unbroken prefix counts. Advances 5, 6, 4 with a limit of 11 total 5, 11, 15, so two
    // fit; after the first miss fitted stays put, even if a negative advance brings the total
    // back. dx is still filled for the whole text.
    if (total <= maxExtent && fitted == i) fitted = i + 1;
  }
  if (fit) *fit = fitted;
  // The height comes from the font alone, so empty text measures zero wide but full height.
  if (size) *size = {total, f.Metrics().ascent + f.Metrics().descent};
  return TRUE;
}

BOOL GetTextExtentExPointA(HDC h, const char* s, int n, int maxExtent, INT* fit, INT* dx, SIZE* size) {
  if (n < 0 || (n > 0 && !s)) return FALSE;
  std::u16string w = Widen(s, n);  // one UTF-16 unit per CP1251 byte
  return GetTextExtentExPointW(h, w.data(), int(w.size()), maxExtent, fit, dx, size);
}

BOOL GetTextExtentPoint32W(HDC h, const WCHAR* s, int n, SIZE* size) {
  return GetTextExtentExPointW(h, s, n, 0, nullptr, nullptr, size);
}

BOOL GetTextExtentPoint32A(HDC h, const char* s, int n, SIZE* size) {
  return GetTextExtentExPointA(h, s, n, 0, nullptr, nullptr, size);
}
