/*
 * Filters a rectangle of an 8-bit grey image through nine weights and a divisor, and keeps a list
 * of named weight sets. The list lives in two global vectors that run in parallel, so a preset and
 * its name share one index and must be added and cleared together. The filter itself does not read
 * the list; it takes the weights as a parameter.
 */
#include "image/proc/IEConvolve.h"

#include <algorithm>
#include <cstdlib>

const TIEFilterPreset IEBlurPreset{{1, 1, 1, 1, 1, 1, 1, 1, 1}, 9};
std::vector<TIEFilterPreset> IEFilterPresets;
std::vector<AnsiString> IEFilterPresetNames;

void IEAddFilterPreset(const TIEFilterPreset& Kernel, const AnsiString& Name) {
  IEFilterPresets.push_back(Kernel);
  IEFilterPresetNames.push_back(Name);
}

void IEInitFilterPresets() {
  // Clearing first keeps a repeated call from doubling the entries; it also drops presets added
  // since.
  IEFreeFilterPresets();
  IEAddFilterPreset({{0, 0, 0, 0, 1, 0, 0, 0, 0}, 0}, "None");
  IEAddFilterPreset(IEBlurPreset, "Blur");
  IEAddFilterPreset({{1, 1, 1, 1, -8, 1, 1, 1, 1}, 1}, "Edges");
  IEAddFilterPreset({{-1, 0, 1, -1, 1, 1, -1, 0, 1}, 1}, "Emboss");
  IEAddFilterPreset({{0, -1, 0, -1, 5, -1, 0, -1, 0}, 1}, "High Pass 1");
  IEAddFilterPreset({{-1, -1, -1, -1, 9, -1, -1, -1, -1}, 1}, "High Pass 2");
  IEAddFilterPreset({{1, -2, 1, -2, 5, -2, 1, -2, 1}, 1}, "High Pass 3");
  IEAddFilterPreset({{1, 1, 1, 1, 1, 1, 1, 1, 1}, 10}, "Low Pass 1");
  IEAddFilterPreset({{1, 2, 1, 2, 4, 2, 1, 2, 1}, 16}, "Low Pass 2");
}

void IEFreeFilterPresets() {
  IEFilterPresets.clear();
  IEFilterPresetNames.clear();
}

void IEConvolve3x3(TIEBitmap& Bitmap, const TIEFilterPreset& Kernel, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  if (Bitmap.GetPixelFormat() != ie8g) return;
  const Integer w = Bitmap.GetWidth(), h = Bitmap.GetHeight();
  X1 = std::max(X1, 0);
  Y1 = std::max(Y1, 0);
  const Integer right = std::min(X2, w), bottom = std::min(Y2, h);
  if (X1 >= right || Y1 >= bottom) return;
  const Integer divisor = Kernel.Divisor == 0 ? 1 : Kernel.Divisor;
  // Products of every coefficient with every level.
  std::vector<Integer> products(9 * 256);
  // Entry k * 256 + v holds weight k times level v, so the pixel loop only adds.
  for (Integer k = 0; k < 9; ++k)
    for (Integer v = 0; v < 256; ++v) products[std::size_t(k * 256 + v)] = Kernel.Values[k] * v;
  // Results go to a second bitmap because later pixels still need the unfiltered values of their
  // neighbours.
  TIEBitmap out(w, h, ie8g);
  for (Integer y = Y1; y < bottom; ++y) {
    const Byte* rows[3] = {Bitmap.MapRow(std::max(y - 1, 0)), Bitmap.MapRow(y), Bitmap.MapRow(std::min(y + 1, h - 1))};
    Byte* dst = out.GetScanline(y);
    for (Integer x = X1; x < right; ++x) {
      const Integer xs[3] = {std::max(x - 1, 0), x, std::min(x + 1, w - 1)};
      Integer sum = 0;
      for (Integer r = 0; r < 3; ++r)
        for (Integer c = 0; c < 3; ++c) sum += products[std::size_t((r * 3 + c) * 256 + rows[r][xs[c]])];
      // The sign is dropped before the division: a sum of -300 with divisor 10 gives 30, while 900
      // with divisor 1 is cut to 255.
      dst[x] = static_cast<Byte>(std::clamp(std::abs(sum) / divisor, 0, 255));
    }
    Bitmap.UnmapAllRows();
  }
  out.CopyRectTo(Bitmap, X1, Y1, X1, Y1, right - X1, bottom - Y1);
}
