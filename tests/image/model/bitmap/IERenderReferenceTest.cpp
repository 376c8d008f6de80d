// RenderToTIEBitmap against a per-pixel reference of the same clipping and maps, over every source
// format and location, random rectangles and zooms, alpha, transparency, row reuse, adjusting and
// blend modes, update rectangles and cached tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>

#include "IEBitmapTestUtil.h"
#include "image/model/pixels/IEBlendPixel.h"
#include "image/model/pixels/IEColorSpaces.h"

namespace {
// One draw to be tried: the source format, where both bitmaps live, the two rectangles and the
// options. RandomCase fills it, RandomSource and DestWith build bitmaps from it, and Reference and
// RenderToTIEBitmap then get the same values, so a field added here must reach both sides. The
// defaults describe an opaque 1 x 1 copy without adjusting.
struct TCase {
  TIEPixelFormat Format = ie24RGB;
  TIELocation SourceAt = ieMemory, DestAt = ieMemory;
  Integer DstX = 0, DstY = 0, DstW = 1, DstH = 1, SrcX = 0, SrcY = 0, SrcW = 1, SrcH = 1;
  // AlphaFull sets the channel's Full flag whatever alphas it holds; Reference then ignores those
  // alphas, as it does when EnableAlpha is off.
  bool WithAlpha = false, AlphaFull = false, EnableAlpha = true, ReuseRows = false;
  Integer Transparency = 255;
  Byte Mode = 0;
  bool AdjustEnabled = false;
  Integer Contrast = 0, RedOffset = 0, GreenOffset = 0, BlueOffset = 0;
  // Equal limits mean no range mapping, which also keeps the division by their difference away
  // from zero.
  double RangeMin = 0, RangeMax = 0;
  // Right and bottom are inclusive in Reference; no value means the whole destination may be
  // drawn.
  std::optional<RECT> Update;
};

// Puts the whole case on one line for SCOPED_TRACE, so a failing random round can be read without
// replaying it. The colour offsets are not printed.
std::string Describe(const TCase& c) {
  char text[400];
  // The joined update string is a temporary, but it lives until the end of this full expression,
  // so its c_str() is still valid while snprintf reads it. Longer text would be cut at the buffer
  // size.
  std::snprintf(text, sizeof text,
                "%s src@%s dst@%s dst(%d,%d,%d,%d) src(%d,%d,%d,%d) alpha %d full %d enable %d reuse %d T %d mode %d "
                "adjust %d contrast %d range %g..%g update %s",
                IEPixelFormatName(c.Format), LocationName(c.SourceAt), LocationName(c.DestAt), c.DstX, c.DstY, c.DstW,
                c.DstH, c.SrcX, c.SrcY, c.SrcW, c.SrcH, c.WithAlpha, c.AlphaFull, c.EnableAlpha, c.ReuseRows,
                c.Transparency, c.Mode, c.AdjustEnabled, c.Contrast, c.RangeMin, c.RangeMax,
                c.Update ? (std::to_string(c.Update->left) + "," + std::to_string(c.Update->top) + "," +
                            std::to_string(c.Update->right) + "," + std::to_string(c.Update->bottom)).c_str()
                         : "none");
  return text;
}

// Builds the source in memory, fills pixels, palette and alpha there, and moves it to the case's
// location last, so the content is drawn the same way wherever it ends up.
std::unique_ptr<TIEBitmap> RandomSource(const TCase& c, Integer w, Integer h, std::mt19937& rng) {
  auto b = MakeAt(ieMemory, w, h, c.Format);
  for (Integer y = 0; y < h; ++y) {
    Byte* row = b->GetScanline(y);
    for (Integer i = 0; i < b->GetRowLen(); ++i) row[i] = static_cast<Byte>(rng());
    // Random bytes could form NaN or huge floats, so these pixels are overwritten. The span from
    // -0.2 to 1.2 still goes past both ends and exercises the clamping.
    if (c.Format == ie32f)
      for (Integer x = 0; x < w; ++x) b->SetPixel32f(x, y, static_cast<Single>(std::uniform_real_distribution<>(-0.2, 1.2)(rng)));
  }
  if (c.Format == ie8p)
    for (Integer i = 0; i < 256; ++i) b->SetPaletteColor(i, TIERGBTriple{Byte(rng()), Byte(rng()), Byte(rng())});
  if (c.WithAlpha) {
    // About a third of the alphas are forced to 255, so opaque and blended pixels stand side by
    // side in the same row.
    for (Integer y = 0; y < h; ++y)
      for (Integer x = 0; x < w; ++x) b->SetAlpha(x, y, static_cast<Byte>(rng() % 3 == 0 ? 255 : rng()));
    // Set after the alphas are written, so the flag ends at the case's value even when the channel
    // holds lower alphas.
    b->GetAlphaChannel()->Full = c.AlphaFull;
  }
  b->RangeMin = c.RangeMin;
  b->RangeMax = c.RangeMax;
  b->AdjustEnabled = c.AdjustEnabled;
  b->Contrast = c.Contrast;
  b->RedOffset = c.RedOffset;
  b->GreenOffset = c.GreenOffset;
  b->BlueOffset = c.BlueOffset;
  if (c.SourceAt != ieMemory) {
    // The threshold has to be in place before SetLocation makes the move.
    if (c.SourceAt == ieFile) b->MemoryThreshold = 0;
    b->SetLocation(c.SourceAt);
  }
  return b;
}

using TPixels = std::vector<TIERGBTriple>;

// The first pixel that differs, for a readable failure.
std::string FirstDifference(const TPixels& a, const TPixels& b, Integer W) {
  // Stops at the shorter list, so lists of unequal length are compared without reading past
  // either; the final return then tells the two outcomes apart. With W = 23, index 50 is reported
  // as (4, 2).
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (!(a[i] == b[i]))
      return "first difference at (" + std::to_string(i % W) + ", " + std::to_string(i / W) + "): " +
             std::to_string(a[i].rgbtRed) + "," + std::to_string(a[i].rgbtGreen) + "," + std::to_string(a[i].rgbtBlue) +
             " against " + std::to_string(b[i].rgbtRed) + "," + std::to_string(b[i].rgbtGreen) + "," +
             std::to_string(b[i].rgbtBlue);
  return a.size() == b.size() ? "equal" : "sizes differ";
}

// Reads row by row, which gives the y * W + x order that Reference and DestWith index by.
TPixels PixelsOf(TIEBitmap& b) {
  TPixels p;
  for (Integer y = 0; y < b.GetHeight(); ++y)
    for (Integer x = 0; x < b.GetWidth(); ++x) p.push_back(b.GetPixel24(x, y));
  return p;
}

// Makes the 24-bit destination holding the given background. The location is chosen before
// Allocate, and the background matters because blending, and pixels outside the rectangle, depend
// on it.
std::unique_ptr<TIEBitmap> DestWith(const TCase& c, Integer w, Integer h, const TPixels& pixels) {
  auto d = std::make_unique<TIEBitmap>();
  if (c.DestAt == ieTBitmap) d->SetLocation(ieTBitmap);
  else PinLocation(*d, c.DestAt);
  d->Allocate(w, h, ie24RGB);
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x) d->SetPixel24(x, y, pixels[y * w + x]);
  return d;
}

Byte Ranged(double v, const TCase& c) {
  const Integer m = Integer(c.RangeMin), n = Integer(c.RangeMax);
  return Byte(std::clamp<Integer>(Integer((std::min(std::max(Integer(v), m), n) - m) / (c.RangeMax - c.RangeMin) * 255), 0, 255));
}

// The colour of the source pixel by the format table, and the adjusting path of ie24RGB and ieRGB48.
TIERGBTriple ColourOf(TIEBitmap& s, const TCase& c, Integer x, Integer y) {
  const bool range = c.RangeMin != c.RangeMax;
  auto grey = [](Integer g) { return TIERGBTriple{Byte(g), Byte(g), Byte(g)}; };
  // Offsets alone do not switch adjusting on; they count only once AdjustEnabled, a contrast or a
  // blend mode does.
  const bool adjusting = c.AdjustEnabled || c.Contrast != 0 || c.Mode != 0;
  switch (c.Format) {
    case ie1g: return grey(s.GetPixelBit(x, y) ? 255 : 0);
    case ie8g: return grey(range ? Ranged(s.GetPixel8(x, y), c) : s.GetPixel8(x, y));
    case ie8p: return s.GetPalette()[s.GetPixel8(x, y)];
    case ie16g: return grey(range ? Ranged(s.GetPixel16(x, y), c) : s.GetPixel16(x, y) >> 8);
    // The fraction is dropped before clamping: without a range 0.5 gives 127, 1.2 gives 306 and
    // then 255, and -0.2 gives -51 and then 0.
    case ie32f: {
      double v = s.GetPixel32f(x, y), r;
      if (range) r = (std::clamp(v, c.RangeMin, c.RangeMax) - c.RangeMin) / (c.RangeMax - c.RangeMin) * 255;
      else r = v * 255;
      return grey(std::clamp<Integer>(Integer(std::trunc(r)), 0, 255));
    }
    case ieCMYK: {
      TIERGBTriple t;
      CMYKToRGB(s.GetPixelCMYK(x, y), t);
      return t;
    }
    case ieCIELab: return IECIELab2RGB(s.GetPixel24(x, y));
    case ieRGB48: {
      const TRGB48 p = s.GetPixel48(x, y);
      // Keeps the high byte of each channel. The triple is initialised blue first, here and in the
      // other branches.
      if (!adjusting) return TIERGBTriple{Byte(p.b >> 8), Byte(p.g >> 8), Byte(p.r >> 8)};
      // Contrast 10 doubles the distance from the middle, -25 halves it, and -100 gives a factor
      // of 0, which leaves a flat 128.
      const double k = c.Contrast >= 0 ? c.Contrast / 10.0 + 1 : 1 - std::sqrt(double(-c.Contrast)) / 10;
      auto ch = [k](Word w, Integer o) {
        // The offset is added to the 16-bit value, so it weighs far less than in the 24-bit
        // branch. With w = 40000, o = 20 and k = 2: 7252 * 2 + 32768 = 47272, and 47272 / 256
        // floors to 184.
        return Byte(std::clamp<Int64>(Int64(std::floor(std::trunc((w + o - 32768) * k + 32768) / 256)), 0, 255));
      };
      return TIERGBTriple{ch(p.b, c.BlueOffset), ch(p.g, c.GreenOffset), ch(p.r, c.RedOffset)};
    }
    default: {
      TIERGBTriple p = s.GetPixel24(x, y);
      if (!adjusting) return p;
      // The factor is held in 16.16 fixed point, so contrast 5 becomes 98304.
      const Int64 k = c.Contrast >= 0 ? Int64((c.Contrast / 10.0 + 1) * 65536)
                                      : Int64((1 - std::sqrt(double(-c.Contrast)) / 10) * 65536);
      // The division truncates toward zero, where a shift would round down. With v = 127, o = 0
      // and k = 98304, -98304 / 65536 is -1 and the result is 127; a shift would give 126.
      auto ch = [k](Integer v, Integer o) { return Byte(std::clamp<Int64>((v + o - 128) * k / 65536 + 128, 0, 255)); };
      return TIERGBTriple{ch(p.rgbtBlue, c.BlueOffset), ch(p.rgbtGreen, c.GreenOffset), ch(p.rgbtRed, c.RedOffset)};
    }
  }
}

// The expected destination: clipping, maps trunc(i x scale + start), pixels whose source lies inside
// the image, the blend d + ((s - d) a) shr 8 (exact at 255), whole rows reused.
TPixels Reference(TIEBitmap& s, const TCase& c, Integer W, Integer H, TPixels d) {
  Integer dx = c.DstX, dy = c.DstY, dw = c.DstW, dh = c.DstH, sx = c.SrcX, sy = c.SrcY, sw = c.SrcW, sh = c.SrcH;
  // An empty rectangle, or one starting past the right or bottom edge, leaves the background as it
  // was.
  if (dw == 0 || dh == 0 || sw == 0 || sh == 0 || dy > H - 1 || dx > W - 1) return d;
  // Taken from the rectangles as requested; computing the scales after clipping would change the
  // zoom of a partly visible image.
  const double scaleY = double(sh) / dh, scaleX = double(sw) / dw;
  // Cutting rows off the top moves the source start by the truncated matching amount. With dy =
  // -3, dh = 10 and sh = 5 the scale is 0.5, so dh becomes 7, cut is 1 and the source begins one
  // row lower.
  if (dy < 0) {
    dh += dy;
    const Integer cut = Integer(-dy * scaleY);
    sh -= cut;
    sy += cut;
    dy = 0;
  }
  if (dx < 0) {
    dw += dx;
    const Integer cut = Integer(-dx * scaleX);
    sw -= cut;
    sx += cut;
    dx = 0;
  }
  if (dy + dh > H) {
    sh -= Integer((dy + dh - H) * scaleY);
    dh = H - dy;
  }
  if (dx + dw > W) {
    sw -= Integer((dx + dw - W) * scaleX);
    dw = W - dx;
  }
  const Integer SW = s.GetWidth(), SH = s.GetHeight();
  dx = std::clamp(dx, 0, W - 1), dy = std::clamp(dy, 0, H - 1), dw = std::clamp(dw, 0, W), dh = std::clamp(dh, 0, H);
  // A negative source origin is moved to 0 without shortening the size or shifting the
  // destination. From here on sw and sh only decide whether anything is drawn; the maps use the
  // scales and sx, sy.
  sx = std::clamp(sx, 0, SW - 1), sy = std::clamp(sy, 0, SH - 1), sw = std::clamp(sw, 0, SW), sh = std::clamp(sh, 0, SH);
  if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return d;
  Integer left = dx, right = std::min(dx + dw - 1, W - 1), top = dy, bottom = std::min(dy + dh - 1, H - 1);
  // The update rectangle narrows the drawn span only. Its sides are drawn independently, so it may
  // be inverted, which ends in the empty check below.
  if (c.Update) {
    left = std::max<Integer>(left, c.Update->left), right = std::min<Integer>(right, c.Update->right);
    top = std::max<Integer>(top, c.Update->top), bottom = std::min<Integer>(bottom, c.Update->bottom);
  }
  // Source rows and columns past the image are not drawn; nothing is when no pixel remains.
  auto sourceColumn = [&](Integer x) { return Integer((x - dx) * scaleX + sx); };
  // Both maps count from the clipped rectangle, not from left or top, so an update rectangle does
  // not shift the picture. With scaleY = 0.5 and sy = 2, the fourth row reads 3 * 0.5 + 2 = 3.5,
  // so source row 3.
  auto sourceRow = [&](Integer y) { return Integer((y - dy) * scaleY + sy); };
  while (right >= left && sourceColumn(right) >= SW) --right;
  while (bottom >= top && sourceRow(bottom) >= SH) --bottom;
  if (left > right || top > bottom) return d;
  const bool useAlpha = c.WithAlpha && c.EnableAlpha && !c.AlphaFull;
  // A Transparency above 255, which RandomCase can draw, counts as opaque.
  const bool alphaVersion = useAlpha || c.Transparency < 255;
  const bool adjusting = (c.Format == ie24RGB || c.Format == ieRGB48) && (c.AdjustEnabled || c.Contrast != 0 || c.Mode != 0);
  // Row reuse is expected for these two formats only, and not on a file destination.
  const bool reuse = c.ReuseRows && (c.Format == ie24RGB || c.Format == ie1g) && c.DestAt != ieFile;
  // Source rows are not negative after the clamp, so the first drawn row cannot match and the copy
  // below has a drawn row above it.
  Integer previous = -1;
  for (Integer y = top; y <= bottom; ++y) {
    const Integer ry = sourceRow(y);
    if (reuse && ry == previous) {
      // The full width is copied, not just left..right. Background beside the rectangle is
      // replaced by that of the row above, and a blended row is repeated instead of being blended
      // with its own background.
      std::copy(d.begin() + (y - 1) * W, d.begin() + y * W, d.begin() + y * W);
      continue;
    }
    previous = ry;
    for (Integer x = left; x <= right; ++x) {
      const Integer rx = sourceColumn(x);
      TIERGBTriple colour = ColourOf(s, c, rx, ry);
      TIERGBTriple& t = d[y * W + x];
      if (adjusting) {
        // The blend starts from the current destination pixel, and its result becomes the source
        // colour for the alpha step below.
        TIERGBTriple blended = t;
        IEBlendPixel(colour, blended, c.Mode);
        colour = blended;
      }
      if (!alphaVersion) {
        t = colour;
        continue;
      }
      // The smaller of the two limits wins rather than their product: transparency 200 with pixel
      // alpha 120 gives 120.
      const Integer a = std::min(std::clamp(c.Transparency, 0, 255), useAlpha ? Integer(s.GetAlpha(rx, ry)) : 255);
      // The shift formula would fall short here: from 0 to 255 at a = 255 it gives 65025 >> 8 =
      // 254, so opaque pixels are copied.
      if (a >= 255) {
        t = colour;
        continue;
      }
      // The shift rounds negative steps down. From 200 to 50 at a = 128, -19200 >> 8 is -75 and
      // the result is 125; from 10 to 9 at a = 1 the step is already -1.
      auto mix = [a](Byte dd, Byte ss) { return Byte(dd + (((ss - dd) * a) >> 8)); };
      t = TIERGBTriple{mix(t.rgbtBlue, colour.rgbtBlue), mix(t.rgbtGreen, colour.rgbtGreen), mix(t.rgbtRed, colour.rgbtRed)};
    }
  }
  return d;
}

// Draws a case with rectangles that may hang over the edges of either image. The order of the
// draws is part of the sequence: inserting one changes every later case for the same seed.
TCase RandomCase(std::mt19937& rng, TIEPixelFormat f, Integer W, Integer H, Integer SW, Integer SH) {
  auto pick = [&rng](Integer lo, Integer hi) { return std::uniform_int_distribution<Integer>(lo, hi)(rng); };
  TCase c;
  c.Format = f;
  const bool tbitmapOk = f == ie1g || f == ie8p || f == ie8g || f == ie24RGB;
  // The location is picked by its numeric value, the third one only for the four formats above, so
  // this depends on the order of the enumerators.
  c.SourceAt = static_cast<TIELocation>(pick(0, tbitmapOk ? 2 : 1));
  c.DestAt = pick(0, 1) ? ieTBitmap : ieMemory;
  // Zooms from 1:8 to 8:1 (1:1 often, the views' common case), off every edge now and then.
  static const double zooms[] = {0.125, 0.25, 0.5, 0.75, 1, 1, 1, 1.5, 2, 3, 4, 8};
  // Two times in three both axes share one zoom; otherwise the vertical one is drawn separately.
  const double zx = zooms[pick(0, 11)], zy = pick(0, 2) ? zx : zooms[pick(0, 11)];
  c.SrcW = pick(1, SW + 3);
  c.SrcH = pick(1, SH + 3);
  c.SrcX = pick(-3, SW - 1);
  c.SrcY = pick(-3, SH - 1);
  // Small sizes would truncate to nothing: 3 * 0.125 is 0, raised to 1, and the real scale is then
  // 3 rather than 8.
  c.DstW = std::max(1, Integer(c.SrcW * zx));
  c.DstH = std::max(1, Integer(c.SrcH * zy));
  // From wholly off the left edge to just past the right one, so the draws that must change
  // nothing are covered too.
  c.DstX = pick(-c.DstW, W + 2);
  c.DstY = pick(-c.DstH, H + 2);
  c.WithAlpha = pick(0, 1);
  c.AlphaFull = pick(0, 3) == 0;
  c.EnableAlpha = pick(0, 3) != 0;
  c.ReuseRows = pick(0, 1);
  c.Transparency = pick(0, 2) ? 255 : pick(0, 300);
  if (f == ie24RGB || f == ieRGB48) {
    if (pick(0, 2) == 0) c.Mode = Byte(pick(0, 40));
    if (pick(0, 3) == 0) {
      c.AdjustEnabled = pick(0, 1);
      c.Contrast = pick(-100, 100);
      c.RedOffset = pick(-60, 60);
      c.GreenOffset = pick(-60, 60);
      c.BlueOffset = pick(-60, 60);
    }
  }
  if ((f == ie8g || f == ie16g || f == ie32f) && pick(0, 1)) {
    const double scale = f == ie16g ? 65535 : f == ie32f ? 1 : 255;
    c.RangeMin = std::uniform_real_distribution<>(0, 0.5)(rng) * scale;
    // The span is at least 0.05 of the full scale, so the limits differ and the mapping does not
    // divide by zero.
    c.RangeMax = c.RangeMin + std::uniform_real_distribution<>(0.05, 0.5)(rng) * scale;
  }
  if (pick(0, 3) == 0) c.Update = RECT{pick(-5, W), pick(-5, H), pick(0, W + 5), pick(0, H + 5)};
  return c;
}

// The file-backed test steps through this table modulo 9; a format added here needs that number
// changed as well.
const TIEPixelFormat kFormats[] = {ie1g, ie8p, ie8g, ie16g, ie24RGB, ie32f, ieCMYK, ieRGB48, ieCIELab};
}  // namespace

class IERenderReference : public ::testing::TestWithParam<TIEPixelFormat> {};
INSTANTIATE_TEST_SUITE_P(Formats, IERenderReference, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(IEPixelFormatName(info.param)); });

// Renders each case three times: with tables freed by the call, with tables kept, and with the
// kept tables passed in again. All three must match Reference pixel for pixel.
TEST_P(IERenderReference, RandomRectanglesZoomsAndOptionsDrawAsTheReference) {
  // A fixed seed per format makes failures repeatable while giving the formats different cases.
  std::mt19937 rng(1234u + GetParam());
  const Integer W = 23, H = 17;
  for (int round = 0; round < 160; ++round) {
    const Integer SW = std::uniform_int_distribution<Integer>(1, 19)(rng), SH = std::uniform_int_distribution<Integer>(1, 13)(rng);
    const TCase c = RandomCase(rng, GetParam(), W, H, SW, SH);
    SCOPED_TRACE(Describe(c) + " source " + std::to_string(SW) + " x " + std::to_string(SH));
    auto src = RandomSource(c, SW, SH, rng);
    TPixels background(static_cast<std::size_t>(W * H));
    for (auto& p : background) p = TIERGBTriple{Byte(rng()), Byte(rng()), Byte(rng())};
    // Computed before any rendering, so a render that altered the source could not alter the
    // expectation.
    const TPixels expected = Reference(*src, c, W, H, background);

    // Tables built and freed by the call, then built and handed back, then handed in again.
    auto dst = DestWith(c, W, H, background);
    std::vector<Byte*> rows;
    std::vector<Integer> columns, rowMap;
    const RECT* update = c.Update ? &*c.Update : nullptr;
    // Set to a known value so the check after the call shows that rendering leaves the access mode
    // as it found it.
    src->Access = iebaWrite;
    src->RenderToTIEBitmap(*dst, rows, columns, rowMap, update, c.DstX, c.DstY, c.DstW, c.DstH, c.SrcX, c.SrcY, c.SrcW,
                           c.SrcH, c.EnableAlpha, c.ReuseRows, c.Transparency, rfNone, true, c.Mode);
    EXPECT_EQ(src->Access, iebaWrite);
    ASSERT_TRUE(rows.empty() && columns.empty() && rowMap.empty());
    ASSERT_TRUE(PixelsOf(*dst) == expected) << FirstDifference(PixelsOf(*dst), expected, W);

    auto kept = DestWith(c, W, H, background);
    // The flag after rfNone is now false, so the tables built by this call stay in the three
    // vectors for the next one.
    src->RenderToTIEBitmap(*kept, rows, columns, rowMap, update, c.DstX, c.DstY, c.DstW, c.DstH, c.SrcX, c.SrcY, c.SrcW,
                           c.SrcH, c.EnableAlpha, c.ReuseRows, c.Transparency, rfNone, false, c.Mode);
    ASSERT_TRUE(PixelsOf(*kept) == expected) << FirstDifference(PixelsOf(*kept), expected, W);
    // The row table holds the rows of this destination: the same image, its pixels put back.
    for (Integer y = 0; y < H; ++y)
      for (Integer x = 0; x < W; ++x) kept->SetPixel24(x, y, background[y * W + x]);
    const auto rowsBefore = rows;
    src->RenderToTIEBitmap(*kept, rows, columns, rowMap, update, c.DstX, c.DstY, c.DstW, c.DstH, c.SrcX, c.SrcY,
                           c.SrcW, c.SrcH, c.EnableAlpha, c.ReuseRows, c.Transparency, rfNone, true, c.Mode);
    ASSERT_TRUE(PixelsOf(*kept) == expected) << "with the tables handed back: " << FirstDifference(PixelsOf(*kept), expected, W);
    // Tables handed in are the caller's: a freeing call leaves them alone.
    if (!rowsBefore.empty()) {
      ASSERT_EQ(rows.size(), rowsBefore.size());
    }
  }
}

// Covers the destination RandomCase does not pick. Reference turns row reuse off for it, so
// repeated source rows must each be blended with their own background.
TEST(IERenderReferenceTest, FileBackedDestinationIsDrawnRowByRow) {
  std::mt19937 rng(77);
  for (int round = 0; round < 40; ++round) {
    TCase c = RandomCase(rng, kFormats[round % 9], 21, 15, 11, 9);
    c.DestAt = ieFile;
    SCOPED_TRACE(Describe(c));
    auto src = RandomSource(c, 11, 9, rng);
    TPixels background(21 * 15);
    for (auto& p : background) p = TIERGBTriple{Byte(rng()), Byte(rng()), Byte(rng())};
    auto dst = DestWith(c, 21, 15, background);
    // Without this check the test could pass on a destination that had ended up in another
    // location.
    ASSERT_EQ(dst->GetLocation(), ieFile);
    std::vector<Byte*> rows;
    std::vector<Integer> columns, rowMap;
    src->RenderToTIEBitmap(*dst, rows, columns, rowMap, c.Update ? &*c.Update : nullptr, c.DstX, c.DstY, c.DstW, c.DstH,
                           c.SrcX, c.SrcY, c.SrcW, c.SrcH, c.EnableAlpha, c.ReuseRows, c.Transparency, rfNone, true,
                           c.Mode);
    const TPixels expected = Reference(*src, c, 21, 15, background);
    ASSERT_TRUE(PixelsOf(*dst) == expected) << FirstDifference(PixelsOf(*dst), expected, 21);
  }
}

// Rows wide enough for many blocks of the vector kernels, runs ending at the source's last column.
TEST(IERenderReferenceTest, WideTrueColourRowsDrawAsTheReference) {
  std::mt19937 rng(4321);
  const Integer W = 211, H = 13;
  for (int round = 0; round < 200; ++round) {
    const Integer SW = std::uniform_int_distribution<Integer>(1, 173)(rng), SH = std::uniform_int_distribution<Integer>(1, 11)(rng);
    TCase c = RandomCase(rng, ie24RGB, W, H, SW, SH);
    // With SW = 173 and SrcW = 40 the run starts at 133 and ends at column 172. Reading even a
    // little beyond a row's end matters most there. Even rounds keep the random start.
    if (round % 2) c.SrcX = std::max(0, SW - c.SrcW);  // the run reaches the row's last pixel
    SCOPED_TRACE(Describe(c) + " source " + std::to_string(SW) + " x " + std::to_string(SH));
    auto src = RandomSource(c, SW, SH, rng);
    TPixels background(static_cast<std::size_t>(W * H));
    for (auto& p : background) p = TIERGBTriple{Byte(rng()), Byte(rng()), Byte(rng())};
    auto dst = DestWith(c, W, H, background);
    std::vector<Byte*> rows;
    std::vector<Integer> columns, rowMap;
    src->RenderToTIEBitmap(*dst, rows, columns, rowMap, c.Update ? &*c.Update : nullptr, c.DstX, c.DstY, c.DstW, c.DstH,
                           c.SrcX, c.SrcY, c.SrcW, c.SrcH, c.EnableAlpha, c.ReuseRows, c.Transparency, rfNone, true,
                           c.Mode);
    const TPixels expected = Reference(*src, c, W, H, background);
    ASSERT_TRUE(PixelsOf(*dst) == expected) << FirstDifference(PixelsOf(*dst), expected, W);
  }
}
