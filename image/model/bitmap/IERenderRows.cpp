// The eighteen row renderers: a colour per source format, drawn through the maps by one row walk.
#include "image/model/bitmap/IERenderRows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "image/model/bitmap/IEBitmap.h"
#include "image/simd/IEBlend24.h"
#include "image/model/pixels/IEBlendPixel.h"
#include "image/model/pixels/IEColorSpaces.h"
#include "image/simd/IEGather24.h"

namespace {

template <class T>
inline T Load(const Byte* row, Integer x) {
  T v;
  std::memcpy(&v, row + static_cast<std::size_t>(x) * sizeof(T), sizeof(T));
  return v;
}

inline TIERGBTriple Grey(Byte g) { return TIERGBTriple{g, g, g}; }

// Moves d toward s by opacity a, the shift rounding toward minus infinity. Full opacity stores s
// itself, which the shift by 256 alone would leave one level short.
inline Byte Mix(Byte d, Byte s, Integer a) { return static_cast<Byte>(d + (((s - d) * a) >> 8)); }
inline void MixPixel(TIERGBTriple& d, const TIERGBTriple& s, Integer a) {
  if (a >= 255) {
    d = s;
    return;
  }
  d.rgbtBlue = Mix(d.rgbtBlue, s.rgbtBlue, a);
  d.rgbtGreen = Mix(d.rgbtGreen, s.rgbtGreen, a);
  d.rgbtRed = Mix(d.rgbtRed, s.rgbtRed, a);
}

// The destination's rows: from the row table, or mapped one at a time from a file-backed image.
inline Byte* DestRow(const TIERenderJob& J, Integer y) { return J.RowTable ? J.RowTable[y] : J.Dest->MapRow(y); }
inline void DoneDestRow(const TIERenderJob& J, Integer y) {
  if (!J.RowTable) J.Dest->UnmapRow(y);
}

// The grey range RangeMin..RangeMax stretched over 0..255 (values m = trunc(RangeMin) .. n = trunc(RangeMax)).
struct TGreyRange {
  bool On = false;
  double Min = 0, Span = 1;
  Integer M = 0, N = 0;
  explicit TGreyRange(const TIEBitmap& b) : On(b.RangeMin != b.RangeMax), Min(b.RangeMin), Span(b.RangeMax - b.RangeMin) {
    M = static_cast<Integer>(b.RangeMin);
    N = static_cast<Integer>(b.RangeMax);
  }
  Byte Integral(Integer v) const {
    if (!On) return static_cast<Byte>(v);
    const Integer c = std::min(std::max(v, M), N) - M;
    return static_cast<Byte>(std::clamp(static_cast<Int64>(c / Span * 255), Int64(0), Int64(255)));
  }
  Byte Real(double v) const {
    double r;
    if (On) r = (std::clamp(v, std::min(Min, Min + Span), std::max(Min, Min + Span)) - Min) / Span * 255;
    else r = v * 255;
    if (!(r > 0)) return 0;  // also NaN
    return r >= 255 ? 255 : static_cast<Byte>(r);
  }
};

// The adjusting path of the 24-bit renderers: offsets and contrast per channel, 16.16 fixed point.
struct TAdjust24 {
  std::array<Byte, 256> Blue{}, Green{}, Red{};
  explicit TAdjust24(const TIEBitmap& b) {
    Integer k;
    if (b.Contrast >= 0) k = static_cast<Integer>((b.Contrast / 10.0 + 1) * 65536);
    else k = static_cast<Integer>((1 - std::sqrt(static_cast<double>(-b.Contrast)) / 10) * 65536);
    auto fill = [k](std::array<Byte, 256>& t, Integer offset) {
      for (Integer c = 0; c < 256; ++c)
        t[c] = static_cast<Byte>(std::clamp((c + offset - 128) * static_cast<Int64>(k) / 65536 + 128, Int64(0), Int64(255)));
    };
    fill(Blue, b.BlueOffset);
    fill(Green, b.GreenOffset);
    fill(Red, b.RedOffset);
  }
  TIERGBTriple operator()(const TIERGBTriple& c) const { return TIERGBTriple{Blue[c.rgbtBlue], Green[c.rgbtGreen], Red[c.rgbtRed]}; }
};

// The 48-bit adjusting path: a real contrast factor on the words. The shift of a negative result
// rounds down (to 0 after the clamp) rather than wrapping to a large value.
struct TAdjust48 {
  double K;
  Integer R, G, B;
  explicit TAdjust48(const TIEBitmap& b)
      : K(b.Contrast >= 0 ? b.Contrast / 10.0 + 1 : 1 - std::sqrt(static_cast<double>(-b.Contrast)) / 10),
        R(b.RedOffset), G(b.GreenOffset), B(b.BlueOffset) {}
  Byte Channel(Word w, Integer offset) const {
    const Int64 v = static_cast<Int64>((w + offset - 32768) * K + 32768);
    return static_cast<Byte>(std::clamp(v >> 8, Int64(0), Int64(255)));
  }
};

// Rows through the maps. Adjusting: the colour is blended onto the destination pixel by Mode first.
// Reuse: a row whose source row equals the previous row's is copied from the previous destination row.
template <bool AlphaVersion, bool Adjusting, class Colour>
void DrawMapped(const TIERenderJob& J, const Colour& colour, bool Reuse) {
  const Integer n = J.Right - J.Left + 1;
  const Integer transparency = std::clamp(J.Transparency, 0, 255);
  Integer previousSource = -1;
  Byte* previousDest = nullptr;
  for (Integer y = J.Top; y <= J.Bottom; ++y) {
    const Integer sy = J.RowMap[y - J.Top];
    Byte* row = DestRow(J, y);
    if (Reuse && J.RowTable && sy == previousSource && previousDest) {
      std::memcpy(row, previousDest, static_cast<std::size_t>(J.RowLen));
      continue;
    }
    const Byte* src = J.Source->GetScanline(sy);
    const Byte* alpha = AlphaVersion && J.Alpha ? J.Alpha->GetScanline(sy) : nullptr;
    TIERGBTriple* out = reinterpret_cast<TIERGBTriple*>(row) + J.Left;
    const Integer* cols = J.ColumnMap;
    for (Integer i = 0; i < n; ++i) {
      const Integer sx = cols[i];
      TIERGBTriple c = colour(src, sx);
      if constexpr (Adjusting) {
        TIERGBTriple blended = out[i];
        IEBlendPixel(c, blended, J.Mode);
        c = blended;
      }
      if constexpr (AlphaVersion) MixPixel(out[i], c, alpha ? std::min(transparency, Integer(alpha[sx])) : transparency);
      else out[i] = c;
    }
    DoneDestRow(J, y);
    previousSource = sy;
    previousDest = row;
  }
}

// 1:1 without anything to adjust: each row's run is one block copy. The step between rows is the
// distance between the first two row addresses.
void DrawBlocks24(const TIERenderJob& J) {
  const std::size_t bytes = 3 * static_cast<std::size_t>(J.Right - J.Left + 1);
  const Integer column = J.Left + J.SX - J.DX;
  const bool oneRow = !J.RowTable || J.Dest->GetHeight() < 2;
  const std::ptrdiff_t step = oneRow ? 0 : J.RowTable[1] - J.RowTable[0];
  for (Integer y = J.Top; y <= J.Bottom; ++y) {
    Byte* row = oneRow ? DestRow(J, y) : J.RowTable[0] + step * y;
    std::memcpy(row + 3 * static_cast<std::size_t>(J.Left),
                J.Source->GetScanline(y + J.SY - J.DY) + 3 * static_cast<std::size_t>(column), bytes);
    if (oneRow) DoneDestRow(J, y);
  }
}

// The next source row to be drawn after row y (the next row that shows another), so that it can be
// fetched into the cache meanwhile. Rows of a file-backed source are mapped one at a time: none.
class TRowAhead {
 public:
  explicit TRowAhead(const TIERenderJob& J) : FJ(J), FAhead(J.Top), FOn(J.Source->GetLocation() != ieFile) {}
  const Byte* After(Integer Y, Integer SourceRow) {
    if (!FOn) return nullptr;
    FAhead = std::max(FAhead, Y + 1);
    while (FAhead <= FJ.Bottom && FJ.RowMap[FAhead - FJ.Top] == SourceRow) ++FAhead;
    return FAhead <= FJ.Bottom ? FJ.Source->GetScanline(FJ.RowMap[FAhead - FJ.Top]) : nullptr;
  }

 private:
  const TIERenderJob& FJ;
  Integer FAhead;
  bool FOn;
};

// The unadjusted 24-bit alpha version: each row's source run (in place when the columns are
// consecutive, else gathered) blended by its opacities.
void RenderBlend24(const TIERenderJob& J) {
  const Integer n = J.Right - J.Left + 1;
  const Integer* cols = J.ColumnMap;
  bool consecutive = true;
  for (Integer i = 1; i < n && consecutive; ++i) consecutive = cols[i] == cols[0] + i;
  std::optional<TIEGather24> gather;
  if (!consecutive) gather.emplace(cols, n, J.Source->GetWidth());
  std::vector<Byte> gathered(consecutive ? 0 : 3 * static_cast<std::size_t>(n));
  std::vector<Byte> alphaRun(consecutive || !J.Alpha ? 0 : static_cast<std::size_t>(n));
  TRowAhead ahead(J);
  Integer previousSource = -1;
  Byte* previousDest = nullptr;
  for (Integer y = J.Top; y <= J.Bottom; ++y) {
    const Integer sy = J.RowMap[y - J.Top];
    Byte* row = DestRow(J, y);
    if (J.ReuseRows && J.RowTable && sy == previousSource && previousDest) {
      std::memcpy(row, previousDest, static_cast<std::size_t>(J.RowLen));
      continue;
    }
    const Byte* src = J.Source->GetScanline(sy);
    const Byte* run = src + 3 * static_cast<std::size_t>(cols[0]);
    const Byte* alpha = J.Alpha ? J.Alpha->GetScanline(sy) + cols[0] : nullptr;
    if (!consecutive) {
      (*gather)(gathered.data(), src, ahead.After(y, sy));
      run = gathered.data();
      if (alpha) {
        const Byte* alphaRow = alpha - cols[0];
        for (Integer i = 0; i < n; ++i) alphaRun[i] = alphaRow[cols[i]];
        alpha = alphaRun.data();
      }
    }
    IEBlend24(row + 3 * static_cast<std::size_t>(J.Left), run, alpha, J.Transparency, n);
    DoneDestRow(J, y);
    previousSource = sy;
    previousDest = row;
  }
}

// The unadjusted 24-bit plain version through the maps.
void RenderNearest24(const TIERenderJob& J) {
  const Integer n = J.Right - J.Left + 1;
  const TIEGather24 gather(J.ColumnMap, n, J.Source->GetWidth());
  TRowAhead ahead(J);
  Integer previousSource = -1;
  Byte* previousDest = nullptr;
  for (Integer y = J.Top; y <= J.Bottom; ++y) {
    const Integer sy = J.RowMap[y - J.Top];
    Byte* row = DestRow(J, y);
    if (J.ReuseRows && J.RowTable && sy == previousSource && previousDest) {
      std::memcpy(row, previousDest, static_cast<std::size_t>(J.RowLen));
      continue;
    }
    const Byte* next = ahead.After(y, sy);
    gather(row + 3 * static_cast<std::size_t>(J.Left), J.Source->GetScanline(sy), next);
    DoneDestRow(J, y);
    previousSource = sy;
    previousDest = row;
  }
}

template <bool AlphaVersion>
void Render24(const TIERenderJob& J) {
  const bool adjusting = IERenderAdjusts(*J.Source, J.Mode);
  if (!AlphaVersion && !adjusting && J.XStep == IEOneToOneStep && J.YStep == IEOneToOneStep) return DrawBlocks24(J);
  if (!adjusting) return AlphaVersion ? RenderBlend24(J) : RenderNearest24(J);
  const TAdjust24 adjust(*J.Source);
  DrawMapped<AlphaVersion, true>(
      J, [&adjust](const Byte* s, Integer x) { return adjust(reinterpret_cast<const TIERGBTriple*>(s)[x]); },
      J.ReuseRows);
}

template <bool AlphaVersion>
void Render1(const TIERenderJob& J) {
  DrawMapped<AlphaVersion, false>(
      J, [](const Byte* s, Integer x) { return Grey((s[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0); }, J.ReuseRows);
}

template <bool AlphaVersion>
void Render8g(const TIERenderJob& J) {
  const TGreyRange range(*J.Source);
  std::array<TIERGBTriple, 256> lut;
  for (Integer g = 0; g < 256; ++g) lut[g] = Grey(range.Integral(g));
  DrawMapped<AlphaVersion, false>(J, [&lut](const Byte* s, Integer x) { return lut[s[x]]; }, false);
}

template <bool AlphaVersion>
void Render8p(const TIERenderJob& J) {
  const TIERGBTriple* palette = J.Source->GetPalette();
  if (!palette) return;
  DrawMapped<AlphaVersion, false>(J, [palette](const Byte* s, Integer x) { return palette[s[x]]; }, false);
}

template <bool AlphaVersion>
void Render16g(const TIERenderJob& J) {
  const TGreyRange range(*J.Source);
  if (!range.On) {
    DrawMapped<AlphaVersion, false>(J, [](const Byte* s, Integer x) { return Grey(Byte(Load<Word>(s, x) >> 8)); }, false);
    return;
  }
  DrawMapped<AlphaVersion, false>(J, [&range](const Byte* s, Integer x) { return Grey(range.Integral(Load<Word>(s, x))); },
                                  false);
}

template <bool AlphaVersion>
void Render32f(const TIERenderJob& J) {
  const TGreyRange range(*J.Source);
  DrawMapped<AlphaVersion, false>(J, [&range](const Byte* s, Integer x) { return Grey(range.Real(Load<Single>(s, x))); },
                                  false);
}

template <bool AlphaVersion>
void RenderCMYK(const TIERenderJob& J) {
  DrawMapped<AlphaVersion, false>(
      J,
      [](const Byte* s, Integer x) {
        TIERGBTriple c;
        CMYKToRGB(Load<Cardinal>(s, x), c);
        return c;
      },
      false);
}

template <bool AlphaVersion>
void RenderLab(const TIERenderJob& J) {
  DrawMapped<AlphaVersion, false>(
      J, [](const Byte* s, Integer x) { return IECIELab2RGB(Load<TIERGBTriple>(s, x)); }, false);
}

template <bool AlphaVersion>
void Render48(const TIERenderJob& J) {
  if (!IERenderAdjusts(*J.Source, J.Mode)) {
    DrawMapped<AlphaVersion, false>(
        J,
        [](const Byte* s, Integer x) {
          const TRGB48 p = Load<TRGB48>(s, x);
          return TIERGBTriple{Byte(p.b >> 8), Byte(p.g >> 8), Byte(p.r >> 8)};
        },
        false);
    return;
  }
  const TAdjust48 adjust(*J.Source);
  DrawMapped<AlphaVersion, true>(
      J,
      [&adjust](const Byte* s, Integer x) {
        const TRGB48 p = Load<TRGB48>(s, x);
        return TIERGBTriple{adjust.Channel(p.b, adjust.B), adjust.Channel(p.g, adjust.G), adjust.Channel(p.r, adjust.R)};
      },
      false);
}
}  // namespace

bool IERenderAdjusts(const TIEBitmap& Image, Byte Mode) {
  return Image.AdjustEnabled || Image.Contrast != 0 || Mode != 0;
}

TIERowRenderer IERowRenderer(TIEPixelFormat Format, bool AlphaVersion) {
  switch (Format) {
    case ie24RGB: return AlphaVersion ? Render24<true> : Render24<false>;
    case ie1g: return AlphaVersion ? Render1<true> : Render1<false>;
    case ie8g: return AlphaVersion ? Render8g<true> : Render8g<false>;
    case ie8p: return AlphaVersion ? Render8p<true> : Render8p<false>;
    case ie16g: return AlphaVersion ? Render16g<true> : Render16g<false>;
    case ie32f: return AlphaVersion ? Render32f<true> : Render32f<false>;
    case ieCMYK: return AlphaVersion ? RenderCMYK<true> : RenderCMYK<false>;
    case ieCIELab: return AlphaVersion ? RenderLab<true> : RenderLab<false>;
    case ieRGB48: return AlphaVersion ? Render48<true> : Render48<false>;
    default: return nullptr;
  }
}
