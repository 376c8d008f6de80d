/*
 * Reduces images to one bit per pixel and measures the grey levels that guide the choice of
 * threshold. Source rows are converted to RGB triples one at a time, whatever their format, and a
 * test on each pixel decides whether its bit is set. The in-place conversions build a separate
 * 1-bit bitmap and assign it back at the end, since the source is still being read while bits are
 * written. The two-colour mapping is exact and gives up as soon as a third colour turns up.
 */
#include "image/model/kernels/IEOneBit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "image/model/core/IEBitUtils.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/kernels/IEColorKernels.h"
#include "image/model/pixels/IEPixelChannels.h"
#include "image/model/core/THash1.h"

const Integer IEOrderedDitherMatrix[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21}};

namespace {

// Walks the rows of an image read-only, handing each row's colours to Visit(y, colours).
template <class F>
void ForEachRowRGB(TIEBitmap& Bitmap, F Visit) {
  // One buffer serves all rows, so Visit must use the colours before it returns.
  const Integer w = Bitmap.GetWidth();
  std::vector<TIERGBTriple> colours(static_cast<std::size_t>(w));
  TIEAccessScope read(Bitmap, iebaRead);
  for (Integer y = 0; y < Bitmap.GetHeight(); ++y) {
    IEReadRowRGB(Bitmap.GetPixelFormat(), Bitmap.GetScanline(y), w, Bitmap.GetPalette(), colours.data());
    Visit(y, colours.data());
  }
  Bitmap.UnmapAllRows();
}

// A 1-bit row written whole (a file-backed row is not read first), one bit per pixel.
template <class F>
void WriteBits(Byte* row, Integer rowLength, Integer width, F IsWhite) {
  std::memset(row, 0, static_cast<std::size_t>(rowLength));
  // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. IsWhite runs once per pixel
  // from left to right, and IETwoColorsTo1Bit relies on that order.
  for (Integer x = 0; x < width; ++x)
    if (IsWhite(x)) row[x >> 3] |= static_cast<Byte>(0x80 >> (x & 7));
}

// Must run before the first RowDone, as it resets the counter. The extra half row avoids a
// division by zero at height 0 and keeps the sum below 100: ten rows of 9.52 reach 95.2.
void StartProgress(TIEIOProgressRec& Progress, Integer Height) {
  Progress.RowStep = 100.0 / (Height + 0.5);
  Progress.Counter = 0;
}

void RowDone(TIEIOProgressRec& Progress) {
  ++Progress.Counter;
  Progress.ReportRows();
}

}  // namespace

void IEAverageColor(TIEBitmap& Bitmap, Integer& R, Integer& G, Integer& B) {
  const Integer w = Bitmap.GetWidth(), h = Bitmap.GetHeight();
  if (w <= 0 || h <= 0 || Bitmap.GetPixelFormat() == ieNull) {
    R = G = B = 128;
    return;
  }
  Int64 r = 0, g = 0, b = 0;
  ForEachRowRGB(Bitmap, [&](Integer, const TIERGBTriple* c) {
    Int64 sr = 0, sg = 0, sb = 0;
    for (Integer x = 0; x < w; ++x) {
      sr += c[x].rgbtRed;
      sg += c[x].rgbtGreen;
      sb += c[x].rgbtBlue;
    }
    // Each row is cut to a whole mean before it is added, so a row of 10, 10, 12 counts as 10 and
    // the result can lie slightly below the true mean.
    r += sr / w;
    g += sg / w;
    b += sb / w;
  });
  R = static_cast<Integer>(r / h);
  G = static_cast<Integer>(g / h);
  B = static_cast<Integer>(b / h);
}

void IEGreyHistogram(TIEBitmap& Bitmap, TIEGreyHistogram& Hist) {
  Hist.fill(0);
  const Integer w = Bitmap.GetWidth();
  switch (Bitmap.GetPixelFormat()) {
    case ie32f: {
      // Clamped here, unlike the conversions, which keep the low byte.
      TIEAccessScope read(Bitmap, iebaRead);
      for (Integer y = 0; y < Bitmap.GetHeight(); ++y) {
        const Byte* row = Bitmap.GetScanline(y);
        for (Integer x = 0; x < w; ++x) {
          // Copying the four bytes reads the float without needing an aligned address. The clamp
          // puts out-of-range values into the end bins, so the index stays inside the histogram.
          Single f;
          std::memcpy(&f, row + 4 * static_cast<std::size_t>(x), 4);
          ++Hist[static_cast<std::size_t>(std::clamp<Int64>(IETruncScaled(f, 255), 0, 255))];
        }
      }
      Bitmap.UnmapAllRows();
      break;
    }
    default:
      // Grey formats give their (high) byte in all three channels, so the grey level is that byte.
      ForEachRowRGB(Bitmap, [&](Integer, const TIERGBTriple* c) {
        for (Integer x = 0; x < w; ++x) ++Hist[IEGrey8(c[x])];
      });
      break;
  }
}

Integer IEMaxEntropyThreshold(const TIEGreyHistogram& Hist, Int64 PixelCount) {
  if (PixelCount <= 0) return -2;
  double p[256];
  double total = 0;
  for (int i = 0; i < 256; ++i) {
    p[i] = static_cast<double>(Hist[i]) / static_cast<double>(PixelCount);
    // Empty levels are skipped because log(0) is infinite and would spoil the sum.
    if (p[i] > 0) total -= p[i] * std::log(p[i]);
  }
  double best = 0, psi = 0, P = 0, Ht = 0;
  Integer result = -2;
  for (int t = 1; t <= 255; ++t) {
    // P is the share of pixels below t and Ht their part of the entropy sum, both grown by one
    // level per step so that each t needs no new loop.
    P += p[t - 1];
    if (p[t - 1] > 0) Ht -= p[t - 1] * std::log(p[t - 1]);
    // This is the sum of the entropies of the two classes, each scaled to a total of 1; log(P - P
    // * P) joins both scaling terms. With P at 0 or 1 one class is empty and the division is
    // avoided, leaving psi as it was, which cannot beat best.
    if (P > 0 && P < 1) psi = std::log(P - P * P) + Ht / P + (total - Ht) / (1 - P);
    // The strict comparison keeps the lowest threshold among equals.
    if (psi > best) {
      best = psi;
      result = t;
    }
  }
  return result;
}

void IEThresholdTo1Bit(TIEBitmap& Source, TIEBitmap& Dest, Integer Threshold, TIEIOProgressRec& Progress) {
  if (Source.GetPixelFormat() == ie1g) {
    Dest.AssignImage(Source);
    return;
  }
  StartProgress(Progress, Source.GetHeight());
  Integer t = Threshold;
  if (t == -1) {
    Integer r, g, b;
    IEAverageColor(Source, r, g, b);
    // An all-black image would get 0 and turn white (g < 0 never holds).
    t = std::max<Integer>(IEGrey8(r, g, b), 1);
  } else if (t == -2) {
    TIEGreyHistogram hist;
    IEGreyHistogram(Source, hist);
    t = IEMaxEntropyThreshold(hist, static_cast<Int64>(Source.GetWidth()) * Source.GetHeight());
  }
  const Integer w = Source.GetWidth();
  TIEAccessScope write(Dest, iebaWrite);
  ForEachRowRGB(Source, [&](Integer y, const TIERGBTriple* c) {
    // A grey level equal to the threshold turns white, so threshold 0 makes everything white and
    // 255 leaves only pure white set.
    WriteBits(Dest.GetScanline(y), Dest.GetRowLen(), w, [&](Integer x) { return IEGrey8(c[x]) >= t; });
    RowDone(Progress);
  });
  Dest.UnmapAllRows();
}

void IEConvertTo1BitThreshold(TIEBitmap& Bitmap, Integer Threshold, TIEIOProgressRec& Progress) {
  if (Bitmap.GetPixelFormat() != ie24RGB) return;
  TIEBitmap bits(Bitmap.GetWidth(), Bitmap.GetHeight(), ie1g);
  IEThresholdTo1Bit(Bitmap, bits, Threshold, Progress);
  Bitmap.AssignImage(bits);
}

void IEConvertTo1BitOrdered(TIEBitmap& Bitmap, TIEIOProgressRec& Progress) {
  if (Bitmap.GetPixelFormat() != ie24RGB) return;
  const Integer w = Bitmap.GetWidth();
  TIEBitmap bits(w, Bitmap.GetHeight(), ie1g);
  StartProgress(Progress, Bitmap.GetHeight());
  {
    TIEAccessScope write(bits, iebaWrite);
    ForEachRowRGB(Bitmap, [&](Integer y, const TIERGBTriple* c) {
      WriteBits(bits.GetScanline(y), bits.GetRowLen(), w, [&](Integer x) {
        const TIERGBTriple& p = c[x];
        // A grey of 128 gives e = 32, and as the matrix holds 0..63 once each, half the cells of a
        // tile turn white. The shift reaches 63 at most, which would leave the cell with 63 black;
        // 64 for near-white pixels lights them all.
        const Integer e = p.rgbtRed >= 251 && p.rgbtGreen >= 251 && p.rgbtBlue >= 251 ? 64 : IEGrey8(p) >> 2;
        return IEOrderedDitherMatrix[x & 7][y & 7] < e;
      });
      RowDone(Progress);
    });
    bits.UnmapAllRows();
  }
  Bitmap.AssignImage(bits);
}

std::unique_ptr<TIEBitmap> IETwoColorsTo1Bit(TIEBitmap& Bitmap, TIERGBTriple& Color0, TIERGBTriple& Color1) {
  THash1 seen(13);
  auto result = std::make_unique<TIEBitmap>();
  result->Allocate(Bitmap.GetWidth(), Bitmap.GetHeight(), ie1g);
  const Integer w = Bitmap.GetWidth();
  {
    TIEAccessScope write(*result, iebaWrite);
    std::vector<TIERGBTriple> colours(static_cast<std::size_t>(w));
    TIEAccessScope read(Bitmap, iebaRead);
    // Stops after the row in which a third colour appears, as the result is then discarded.
    for (Integer y = 0; y < Bitmap.GetHeight() && seen.Count() <= 2; ++y) {
      IEReadRowRGB(Bitmap.GetPixelFormat(), Bitmap.GetScanline(y), w, Bitmap.GetPalette(), colours.data());
      WriteBits(result->GetScanline(y), result->GetRowLen(), w, [&](Integer x) {
        const TIERGBTriple& c = colours[static_cast<std::size_t>(x)];
        // Insert reports whether the packed colour is new. The first colour found becomes Color0
        // before the comparison below uses it; both output colours may have been changed even when
        // nullptr is returned.
        if (seen.Insert((c.rgbtRed << 16) | (c.rgbtGreen << 8) | c.rgbtBlue)) {
          if (seen.Count() == 1) Color0 = c;
          else Color1 = c;
        }
        return !(c == Color0);
      });
    }
    Bitmap.UnmapAllRows();
    result->UnmapAllRows();
  }
  if (seen.Count() != 2) return nullptr;
  auto grey = [](const TIERGBTriple& c) {
    return std::nearbyint((21 * c.rgbtRed + 71 * c.rgbtGreen + 8 * c.rgbtBlue) / 100.0);
  };
  // Until here bit 0 stands for the colour met first. Inverting the bits and swapping the colours
  // must go together, or the bits would name the wrong colours; equally bright colours keep their
  // order.
  if (grey(Color1) < grey(Color0)) {
    IEInvertBitmap(*result);
    std::swap(Color0, Color1);
  }
  return result;
}
