/*
 * Builds one quantizer from the whole image, then overwrites the rows through it, so learning ends
 * before the first pixel changes.
 */
#include "image/model/quantize/IEQuantizeColors.h"

#include <algorithm>
#include <vector>

#include "image/model/bitmap/IEBitmap.h"
#include "image/model/quantize/TIEQuantizer.h"

void IEQuantizeColors(TIEBitmap& Bitmap, Integer NumColors, TIERGBTriple* Palette, const TIEProgressEvent& OnProgress,
                      TObject* Sender) {
  if (Bitmap.GetPixelFormat() != ie24RGB || NumColors < 1) return;
  std::vector<TIERGBTriple> own;
  if (Palette == nullptr) {
    own.resize(static_cast<std::size_t>(NumColors));
    Palette = own.data();
  } else {
    // An exact fit of 3 colours into 16 writes only entries 0 to 2.
    std::fill(Palette, Palette + NumColors, TIERGBTriple{0, 0, 0});
  }
  TIEQuantizer quantizer(Bitmap, NumColors, -1, Palette);
  const Integer width = Bitmap.GetWidth(), height = Bitmap.GetHeight();
  for (Integer y = 0; y < height; ++y) {
    quantizer.MapColors(reinterpret_cast<TIERGBTriple*>(Bitmap.GetScanline(y)), width, Palette);
    // The added half keeps even the last value below 100: two rows report 40, then 80.
    if (OnProgress) OnProgress(Sender, static_cast<Integer>((y + 1) * 100 / (height + 0.5)));
  }
  Bitmap.UnmapAllRows();
}
