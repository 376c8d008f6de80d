/*
 * Hands out an 8 by 8 checkerboard bitmap for a colour pair, made on first request and shared
 * afterwards. The cache owns the bitmaps: callers must not free them, and FreePatternBitmaps
 * invalidates the pointers handed out.
 */
#include <map>
#include <memory>
#include <utility>

#include "platform/forms/Bitmap.h"

namespace {

std::map<std::pair<TColor, TColor>, std::unique_ptr<TBitmap>>& PatternBitmaps() {
  static std::map<std::pair<TColor, TColor>, std::unique_ptr<TBitmap>> bitmaps;
  return bitmaps;
}

}  // namespace

TBitmap* AllocPatternBitmap(TColor BkColor, TColor FgColor) {
  auto& bitmap = PatternBitmaps()[{BkColor, FgColor}];
  if (!bitmap) {
    bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(8, 8);
    TCanvas* canvas = bitmap->Canvas();
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) canvas->SetPixel(x, y, (x + y) % 2 == 0 ? BkColor : FgColor);
  }
  return bitmap.get();
}

void FreePatternBitmaps() { PatternBitmaps().clear(); }
