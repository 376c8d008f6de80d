/*
 * Derives grey-level thresholds from 256-bin histograms. The valley and iterative methods share a
 * brightness histogram of the whole image, while the entropy method counts the green channel of
 * masked pixels only. The row functions gather the counts and report to the host, the functions on
 * a finished histogram do the arithmetic, and the bitmap versions at the end just supply rows and
 * sizes.
 */
#include "app/measure/HistogramThresholds.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "app/measure/Percent.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/NumberText.h"

DEFINE_METACLASS(TOptimalHistogram)

Byte TOptimalHistogram::FirstBin() const {
  for (int i = 0; i < 256; ++i)
    if (Bins[i] != 0) return static_cast<Byte>(i);
  return 255;
}

Byte TOptimalHistogram::LastBin() const {
  for (int i = 255; i >= 0; --i)
    if (Bins[i] != 0) return static_cast<Byte>(i);
  return 0;
}

Byte TOptimalHistogram::Peak(Byte A, Byte B) const {
  int best = A;
  Cardinal most = 0;
  // The counter is an int because a Byte could never pass B = 255. The strict comparison keeps the
  // first of equal bins.
  for (int i = A; i <= B; ++i)
    if (Bins[i] > most) {
      most = Bins[i];
      best = i;
    }
  return static_cast<Byte>(best);
}

Byte TOptimalHistogram::Valley(Byte A, Byte B) const {
  // The two peaks can come in reverse order, for instance with an empty histogram, and the upper
  // one is then the answer.
  if (B < A) return B;
  int best = A;
  Cardinal least = UINT_MAX;
  for (int i = A; i <= B; ++i)
    if (Bins[i] < least) {
      least = Bins[i];
      best = i;
    }
  return static_cast<Byte>(best);
}

Integer TOptimalHistogram::Mean(Byte A, Byte B) const {
  UInt64 weighted = 0, count = 0;
  for (int i = A; i <= B; ++i) {
    weighted += UInt64(i) * Bins[i];
    count += Bins[i];
  }
  return count == 0 ? 0 : static_cast<Integer>(weighted / count);
}

bool BrightnessHistogramRows(const TRgbRowSource& Row, int Width, int Height, TOptimalHistogram& Hist,
                             TMeasureHost& Host) {
  for (int y = 0; y < Height; ++y) {
    const Byte* p = Row(y);
    for (int x = 0; x < Width; ++x, p += 3) Hist.Add(static_cast<Byte>((p[0] + p[1] + p[2]) / 3));
    Host.Progress(PercentTrunc(y, Height, 0));
    Host.ProcessMessages();
    if (Host.AbortFlag()) return false;
  }
  return true;
}

// The mean splits the histogram, each side gives its peak, and the lowest bin between the peaks
// wins. With 50 pixels at 20, 5 at 60 and 40 at 200 the mean is 97, the peaks are 20 and 200, and
// the result is 21, the first empty bin between them.
Byte ValleyFromHistogram(const TOptimalHistogram& Hist) {
  const Byte lo = Hist.FirstBin(), hi = Hist.LastBin();
  const Byte m = static_cast<Byte>(Hist.Mean(lo, hi));
  const Byte p1 = Hist.Peak(lo, m);
  const Byte p2 = Hist.Peak(static_cast<Byte>(m + 1), hi);  // 255 + 1 wraps to 0
  return Hist.Valley(p1, p2);
}

// Moves the threshold to the midpoint of the two class means until it stays put. With 50 pixels at
// 20 and 40 at 200 it starts at 100, the class means 20 and 200 give 110, and the next round
// confirms 110.
Byte IterativeFromHistogram(const TOptimalHistogram& Hist, TMeasureHost& Host) {
  const Byte lo = Hist.FirstBin(), hi = Hist.LastBin();
  Integer t = Hist.Mean(lo, hi);
  if (t == 0) return 0;
  Integer prev;
  do {
    prev = t;
    const Byte m1 = static_cast<Byte>(Hist.Mean(lo, static_cast<Byte>(prev)));
    const Byte m2 = static_cast<Byte>(Hist.Mean(static_cast<Byte>(prev + 1), hi));
    t = (m1 + m2) / 2;
    Host.ProcessMessages();
    if (Host.AbortFlag()) return static_cast<Byte>(prev);
  } while (t != prev);
  return static_cast<Byte>(t);
}

Byte ValleyThresholdRows(const TRgbRowSource& Row, int Width, int Height, TMeasureHost& Host) {
  TOptimalHistogram hist;
  // An abort gives 0, which can also be a real threshold, so a caller has to ask the host to tell
  // them apart.
  if (!BrightnessHistogramRows(Row, Width, Height, hist, Host)) return 0;
  return ValleyFromHistogram(hist);
}

Byte IterativeThresholdRows(const TRgbRowSource& Row, int Width, int Height, TMeasureHost& Host) {
  TOptimalHistogram hist;
  if (!BrightnessHistogramRows(Row, Width, Height, hist, Host)) return 0;
  return IterativeFromHistogram(hist, Host);
}

// Splits the levels into those below s and those from s up, and looks for the split with the
// largest sum of both classes' entropies. With a quarter of the pixels each at 10, 20, 200 and
// 210, s = 11 gives ln 3 and s = 21 gives ln 4; the splits up to 200 only equal that, so 21 stays.
Integer EntropyFromHistogram(const Cardinal (&Hist)[256], Cardinal Count, TMeasureHost& Host) {
  Integer result = 128;
  if (Count == 0) return result;  // no masked pixel: no probabilities
  double pr[256];
  for (int i = 0; i < 256; ++i) pr[i] = static_cast<double>(Hist[i]) / Count;
  double hn = 0;
  // Empty bins are skipped because the logarithm of 0 is infinite.
  for (int i = 0; i < 256; ++i)
    if (pr[i] != 0) hn -= pr[i] * std::log(pr[i]);
  double best = 0;
  for (int s = 1; s <= 255; ++s) {
    double p = 0, hs = 0;
    for (int i = 0; i < s; ++i) {
      p += pr[i];
      if (pr[i] > 0) hs -= pr[i] * std::log(pr[i]);
    }
    // Both classes must hold pixels, or the next line would divide by zero.
    if (p > 0 && p < 1) {
      const double e = std::log(p - p * p) + hs / p + (hn - hs) / (1 - p);
      if (e > best) {
        best = e;
        result = s;
      }
    }
    Host.ProcessMessages();
  }
  return result;
}

TChartData LevelChartData(const Cardinal (&Hist)[256], Integer Threshold) {
  TChartData data;
  data.Title = "Уровень распознавания: "_cp1251 + IntToStr(Threshold);
  data.Points.reserve(256);
  for (int i = 0; i < 256; ++i)
    data.Points.push_back({double(i), double(Hist[i]), AnsiString(), i < Threshold ? clChartRed : clChartYellow});
  return data;
}

Integer EntropyThresholdRows(const TRgbRowSource& Row, int Width, int Height, const TIEMask& Mask,
                             TMeasureHost& Host, const TChartSink& Chart) {
  Cardinal hist[256] = {};
  Cardinal count = 0;
  const bool oneBit = Mask.BitsPerPixel() == 1;
  // Pixels beyond the narrower of image and mask do not count, nor do rows below the mask.
  const int w = std::min(Width, Mask.Width());
  for (int y = 0; y < Height; ++y) {
    if (y < Mask.Height() && Mask.Bits() != nullptr) {
      const Byte* p = Row(y);
      const Byte* bits = Mask.GetScanline(y);
      for (int x = 0; x < w; ++x) {
        // In a one-bit mask the leftmost pixel is the highest bit: x = 10 is bit 0x20 of byte 1.
        const bool set = oneBit ? (bits[x >> 3] & (0x80 >> (x & 7))) != 0 : bits[x] != 0;
        if (set) {
          ++hist[p[3 * x + 1]];
          ++count;
        }
      }
    }
    Host.Progress(PercentTrunc(y, Height - 1, 100));
    Host.ProcessMessages();
  }
  const Integer result = EntropyFromHistogram(hist, count, Host);
  if (Chart) Chart(LevelChartData(hist, result));
  return result;
}

Byte ValleyThreshold(TIEBitmap& Bitmap, TMeasureHost& Host) {
  return ValleyThresholdRows(RgbRows(Bitmap), Bitmap.GetWidth(), Bitmap.GetHeight(), Host);
}

Byte IterativeThreshold(TIEBitmap& Bitmap, TMeasureHost& Host) {
  return IterativeThresholdRows(RgbRows(Bitmap), Bitmap.GetWidth(), Bitmap.GetHeight(), Host);
}

Integer EntropyThreshold(TIEBitmap& Bitmap, const TIEMask& Mask, TMeasureHost& Host, const TChartSink& Chart) {
  return EntropyThresholdRows(RgbRows(Bitmap), Bitmap.GetWidth(), Bitmap.GetHeight(), Mask, Host, Chart);
}
