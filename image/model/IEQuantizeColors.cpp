/*
 * Reduces a 24-bit bitmap in place to the colours of a palette of NumColors entries. The quantizer
 * is set up from the whole bitmap first; then each row is looked up as a whole and its pixels are
 * overwritten with palette entries.
 */
#include "image/model/IEQuantizeColors.h"

#include <algorithm>
#include <vector>

#include "image/model/IEBitmap.h"
#include "image/model/TIEQuantizer.h"

void IEQuantizeColors(TIEBitmap& Bitmap, Integer NumColors, TIERGBTriple* Palette, const TIEProgressEvent& OnProgress,
                      TObject* Sender) {
  // Returns with bitmap and palette untouched and no progress reported.
  if (Bitmap.GetPixelFormat() != ie24RGB || NumColors < 1) return;
  std::vector<TIERGBTriple> own;
  if (Palette == nullptr) {
    own.resize(static_cast<std::size_t>(NumColors));
    Palette = own.data();
  } else {
    std::fill(Palette, Palette + NumColors, TIERGBTriple{0, 0, 0});
  }
  TIEQuantizer quantizer(Bitmap, NumColors, -1, Palette);
  const Integer width = Bitmap.GetWidth(), height = Bitmap.GetHeight();
  std::vector<Integer> indexes(static_cast<std::size_t>(width));
  for (Integer y = 0; y < height; ++y) {
    TIERGBTriple* row = reinterpret_cast<TIERGBTriple*>(Bitmap.GetScanline(y));
    quantizer.GetColorIndexes(row, width, indexes.data());
    for (Integer x = 0; x < width; ++x) {
      Integer index = indexes[static_cast<std::size_t>(x)];
      // An answer outside the palette (a colour the quantizer does not hold) takes the nearest entry.
      if (index < 0 || index >= NumColors) index = IEFindNearestPaletteIndex(Palette, NumColors, IEPackBGR(row[x]));
      row[x] = Palette[index];
    }
    // The added half keeps the figure below 100 even on the last row: a height of 4 reports 22,
    // 44, 66 and 88.
    if (OnProgress) OnProgress(Sender, static_cast<Integer>((y + 1) * 100 / (height + 0.5)));
  }
  Bitmap.UnmapAllRows();
}
