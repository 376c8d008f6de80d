#pragma once
// Box-splitting colour quantizer over a 32 x 32 x 32 histogram of the top five bits of each channel:
// the box with the largest spread is cut where the two halves separate best, until N boxes exist.
#include <array>
#include <memory>
#include <vector>

#include "image/model/core/IETypes.h"

class TIEBitmap;

class TIEBoxQuantizer {
 public:
  // Builds at most NColors boxes over the ie24RGB image and writes their colours into Palette.
  TIEBoxQuantizer(TIEBitmap& Source, Integer NColors, TIERGBTriple* Palette);
  Integer BoxCount() const { return static_cast<Integer>(FBoxes.size()); }
  // The box of the colour's cell (0 for a cell in no box).
  Integer Index(const TIERGBTriple& Color) const {
    return FLookup[static_cast<std::size_t>(Cell(Color.rgbtRed, Color.rgbtGreen, Color.rgbtBlue))];
  }
  static Integer Cell(Integer R, Integer G, Integer B) { return (R >> 3) << 10 | (G >> 3) << 5 | (B >> 3); }

 private:
  struct TBox {
    double Score = 0;
    double Mean[3] = {};
    UInt64 Count = 0;  // 64-bit: an image's pixel count need not fit 32 bits
    UInt64 Proj[3][32] = {};
    Integer Lo[3] = {0, 0, 0};
    Integer Hi[3] = {32, 32, 32};  // the bin after the highest
  };
  void Statistics(TBox& Box) const;
  bool SplitAlong(const TBox& Box, int Channel, TBox& First, TBox& Second) const;
  bool Split(std::size_t Index);

  std::vector<Cardinal> FHist;  // 32768 cells
  std::vector<TBox> FBoxes;
  std::vector<Byte> FLookup;  // 32768 box indexes
  UInt64 FTotal = 0;
};
