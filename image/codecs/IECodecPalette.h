#pragma once
// The palette that a palette-based writer stores for an image of any pixel format, and the palette
// index of every pixel: an ie8p image keeps its own palette and indexes, a grey image gets an even
// grey ramp, a colour image its exact colours when they fit and otherwise a fixed spread of colours
// matched by the nearest entry.
#include <array>
#include <unordered_map>
#include <vector>

#include "image/model/IETypes.h"

class TIEBitmap;

class TIECodecPalette {
 public:
  TIECodecPalette(TIEBitmap& Image, Integer MaxColors);

  // MaxColors entries (unused ones black).
  const std::vector<TIERGBTriple>& Colors() const { return FColors; }
  // The indexes of row Y, one byte per pixel.
  void RowIndexes(Integer Y, Byte* Dest);

 private:
  enum class TMode { Own, Grey, Exact, Nearest };
  Byte Nearest(const TIERGBTriple& C);

  TIEBitmap& FImage;
  Integer FMax;
  TMode FMode = TMode::Exact;
  std::vector<TIERGBTriple> FColors;
  std::unordered_map<Cardinal, Byte> FExact;
  std::vector<Integer> FCache;  // 15-bit colour -> nearest index + 1, 0 when not yet searched
  std::vector<TIERGBTriple> FRow;
};
