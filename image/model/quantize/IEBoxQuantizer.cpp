/*
 * Reduces an image to a small palette by cutting up a histogram of its colours. The constructor
 * counts the pixels per cell, starts with one box over the whole cube and keeps splitting the box
 * with the highest score; then it writes each box's mean colour to the palette and its number to
 * the cells it covers. Split tries all three channels through SplitAlong, and Statistics must run
 * on a box before its mean or score is used.
 */
#include "image/model/quantize/IEBoxQuantizer.h"

#include <cmath>

#include "image/model/bitmap/IEBitmap.h"

namespace {
// Lies above any real sum of two scores: bins run from 0 to 31, so the spread per pixel is at most
// 3 x 15.5 x 15.5 = 720.75.
constexpr double CannotSplit = 17523.6;
}

// Box numbers are stored as bytes, so NColors must not exceed 256. Palette needs room for one
// entry even when NColors is smaller than that, since the first box is added unconditionally.
TIEBoxQuantizer::TIEBoxQuantizer(TIEBitmap& Source, Integer NColors, TIERGBTriple* Palette)
    : FHist(32768, 0), FLookup(32768, 0) {
  const Integer w = Source.GetWidth(), h = Source.GetHeight();
  FTotal = static_cast<UInt64>(w) * static_cast<UInt64>(h);
  {
    TIEAccessScope read(Source, iebaRead);
    for (Integer y = 0; y < h; ++y) {
      const Byte* p = Source.GetScanline(y);
      for (Integer x = 0; x < w; ++x, p += 3) ++FHist[static_cast<std::size_t>(Cell(p[2], p[1], p[0]))];
    }
    Source.UnmapAllRows();
  }
  TBox all;
  all.Count = FTotal;
  for (Integer c = 0; c < 32768; ++c) {
    const Cardinal n = FHist[static_cast<std::size_t>(c)];
    all.Proj[0][c >> 10] += n;
    all.Proj[1][(c >> 5) & 31] += n;
    all.Proj[2][c & 31] += n;
  }
  Statistics(all);
  FBoxes.push_back(all);
  while (static_cast<Integer>(FBoxes.size()) < NColors) {
    double best = 0;
    std::size_t pick = FBoxes.size();
    for (std::size_t i = 0; i < FBoxes.size(); ++i)
      if (FBoxes[i].Score > best) {
        best = FBoxes[i].Score;
        pick = i;
      }
    if (pick == FBoxes.size()) break;
    // A zero score keeps a box that cannot be cut from being picked again, so the loop moves on
    // and ends.
    if (!Split(pick)) FBoxes[pick].Score = 0;
  }
  for (std::size_t i = 0; i < FBoxes.size(); ++i) {
    const TBox& b = FBoxes[i];
    // Turns a mean bin into a level: 15.6 rounds to 16 and gives 128; the highest bin, 31, gives
    // 248.
    auto level = [](double mean) { return static_cast<Byte>(static_cast<Integer>(std::nearbyint(mean)) * 8); };
    Palette[i] = TIERGBTriple{level(b.Mean[2]), level(b.Mean[1]), level(b.Mean[0])};
    for (Integer r = b.Lo[0]; r < b.Hi[0]; ++r)
      for (Integer g = b.Lo[1]; g < b.Hi[1]; ++g)
        for (Integer bl = b.Lo[2]; bl < b.Hi[2]; ++bl)
          FLookup[static_cast<std::size_t>(r << 10 | g << 5 | bl)] = static_cast<Byte>(i);
  }
}

void TIEBoxQuantizer::Statistics(TBox& Box) const {
  if (Box.Count == 0) {
    Box.Score = 0;
    return;
  }
  double spread = 0;
  for (int c = 0; c < 3; ++c) {
    double sum = 0, squares = 0;
    for (Integer j = Box.Lo[c]; j < Box.Hi[c]; ++j) {
      const double n = static_cast<double>(Box.Proj[c][j]);
      sum += j * n;
      squares += static_cast<double>(j) * j * n;
    }
    Box.Mean[c] = sum / static_cast<double>(Box.Count);
    // Sum of squared distances from the mean: one pixel each in bins 2 and 4 gives 20 - 9 x 2 = 2.
    spread += squares - Box.Mean[c] * Box.Mean[c] * static_cast<double>(Box.Count);
  }
  // Dividing by the whole image's count, not the box's, lets large boxes weigh more and makes the
  // scores of two halves addable.
  Box.Score = spread / static_cast<double>(FTotal);
}

bool TIEBoxQuantizer::SplitAlong(const TBox& Box, int Channel, TBox& First, TBox& Second) const {
  const Integer lo = Box.Lo[Channel], hi = Box.Hi[Channel];
  if (hi - lo <= 1) return false;
  const UInt64* n = Box.Proj[Channel];
  const double m = Box.Mean[Channel];
  const double total = static_cast<double>(Box.Count);
  // Cuts are tried from midway below the mean to midway above it: bins 0 to 32 with mean 10 give 5
  // to 21.
  const Integer s = static_cast<Integer>(std::nearbyint((lo + m) / 2));
  const Integer e = static_cast<Integer>(std::nearbyint((m + hi) / 2));
  UInt64 cum = 0;
  for (Integer k = lo; k < s; ++k) cum += n[k];
  double best = -1, M = 0;
  Integer cut = s;
  UInt64 firstCount = Box.Count;
  for (Integer k = s; k <= e && k < 32; ++k) {
    cum += n[k];
    // Beyond this bin the second half would be empty and the divisor below zero.
    if (cum == Box.Count) break;
    M += k * static_cast<double>(n[k]) / total;
    const double h = static_cast<double>(cum) / static_cast<double>(Box.Count - cum) * (m - M) * (m - M);
    if (h > best) {
      best = h;
      cut = k;
      firstCount = cum;
    }
  }
  if (firstCount == 0 || firstCount >= Box.Count) return false;
  First = Box;
  Second = Box;
  First.Count = firstCount;
  First.Hi[Channel] = cut + 1;
  Second.Count = Box.Count - firstCount;
  Second.Lo[Channel] = cut + 1;
  // The first half's projections from the cells inside its bounds; the second keeps the rest.
  for (int c = 0; c < 3; ++c)
    for (Integer j = 0; j < 32; ++j) First.Proj[c][j] = 0;
  // Only the first half is counted from the histogram; subtracting it from the box gives the
  // second without another walk.
  for (Integer r = First.Lo[0]; r < First.Hi[0]; ++r)
    for (Integer g = First.Lo[1]; g < First.Hi[1]; ++g)
      for (Integer b = First.Lo[2]; b < First.Hi[2]; ++b) {
        const Cardinal count = FHist[static_cast<std::size_t>(r << 10 | g << 5 | b)];
        First.Proj[0][r] += count;
        First.Proj[1][g] += count;
        First.Proj[2][b] += count;
      }
  for (int c = 0; c < 3; ++c)
    for (Integer j = 0; j < 32; ++j) Second.Proj[c][j] -= First.Proj[c][j];
  for (TBox* half : {&First, &Second}) {
    for (int c = 0; c < 3; ++c) {
      Integer a = 32, z = 1;  // an empty channel
      for (Integer j = 0; j < 32; ++j)
        if (half->Proj[c][j]) {
          if (a == 32) a = j;
          z = j + 1;
        }
      // Bounds shrink to the occupied bins before Statistics, which sums between them.
      half->Lo[c] = a;
      half->Hi[c] = z;
    }
    Statistics(*half);
  }
  return true;
}

bool TIEBoxQuantizer::Split(std::size_t Index) {
  TBox halves[3][2];
  double result[3];
  for (int c = 0; c < 3; ++c)
    result[c] = SplitAlong(FBoxes[Index], c, halves[c][0], halves[c][1])
                    ? halves[c][0].Score + halves[c][1].Score
                    : CannotSplit;
  int chosen = -1;
  double smallest = CannotSplit;
  for (int c = 0; c < 3; ++c)
    if (result[c] < smallest) {
      smallest = result[c];
      chosen = c;
    }
  if (chosen < 0) return false;
  // The first half takes the old place and the second goes to the end, so the other boxes keep
  // their numbers.
  FBoxes[Index] = halves[chosen][0];
  FBoxes.push_back(halves[chosen][1]);
  return true;
}
