/*
 * Turns decoded 16-bit pixels into bitmap rows with one factor per pixel, chosen by its
 * brightness. The measuring pass must run first, as it stores that brightness beside the colours
 * and fills the histogram; the white level comes from the histogram and shapes the table that the
 * row output looks up.
 */
#include "image/codecs/camraw/CameraRawTone.h"

#include <cmath>
#include <cstring>

#include "image/model/core/IEBitUtils.h"

Word RawBrightness(Word R, Word G, Word B) {
  const double r = R, g = G, b = B;
  return static_cast<Word>(std::sqrt(r * r + g * g + b * b) / 2);
}

void RawMeasureBrightness(Word (*Pixels)[4], std::size_t Count, TRawHistogram& Histogram) {
  Histogram.fill(0);
  for (std::size_t i = 0; i < Count; ++i) {
    Word* p = Pixels[i];
    p[3] = RawBrightness(p[0], p[1], p[2]);
    ++Histogram[p[3] >> 3];
  }
}

double RawWhiteLevel(const TRawHistogram& Histogram, Integer Width, Integer Height, bool Fuji) {
  const double perc = double(Width) * Height * (Fuji ? 0.005 : 0.01);
  double total = 0;
  Integer i = RawHistogramBins - 1;
  for (; i > 0; --i) {
    total += Histogram[i];
    if (total > perc) break;
  }
  // A bin spans 8 brightness steps and White counts in twice the brightness, hence the shift by 4:
  // bin 1000 gives 16000.
  return i == 0 ? 1.0 : double(i << 4);
}

std::vector<double> RawOutputTable(double White, double Gamma, double Brightness, bool Wide) {
  std::vector<double> table(65536);
  const double mul = Brightness * 442 / White;
  const double scale = Wide ? 65535.0 / 255 : 1;
  // Entry 0 is skipped and stays 0, because zero to a negative power, as with Gamma below 1, has
  // no finite value.
  for (Integer i = 1; i < 65536; ++i) table[i] = IEPower(2 * i / White, Gamma - 1) * mul * scale;
  return table;
}

namespace {
template <typename T, Integer Top>
inline T Level(Word Value, double Factor) {
  // The limits are tested before the cast, since converting a double outside the target type's
  // range is undefined.
  const double v = Value * Factor;
  return v > Top ? T(Top) : v > 0 ? static_cast<T>(v) : T(0);
}
}  // namespace

void RawOutputRow(const Word (*Pixels)[4], Integer Count, const double* Table, Integer XMag, bool Wide, Byte* Dest) {
  if (Wide) {
    Word* d = reinterpret_cast<Word*>(Dest);
    for (Integer x = 0; x < Count; ++x) {
      const Word* p = Pixels[x];
      const double f = Table[p[3]];
      const Word rgb[3] = {Level<Word, 65535>(p[0], f), Level<Word, 65535>(p[1], f), Level<Word, 65535>(p[2], f)};
      for (Integer m = 0; m < XMag; ++m, d += 3) std::memcpy(d, rgb, sizeof rgb);
    }
    return;
  }
  Byte* d = Dest;
  for (Integer x = 0; x < Count; ++x) {
    const Word* p = Pixels[x];
    const double f = Table[p[3]];
    const Byte bgr[3] = {Level<Byte, 255>(p[2], f), Level<Byte, 255>(p[1], f), Level<Byte, 255>(p[0], f)};
    for (Integer m = 0; m < XMag; ++m, d += 3) std::memcpy(d, bgr, 3);
  }
}
