/*
 * Checks region selection by colour against a simple search written here. Seeded noise images go
 * both to the tested flood and to the breadth-first search, and the two results are compared pixel
 * by pixel. The outline variant is tested by filling its polygon into a mask and looking for
 * region pixels left out. A hand-made row separates the connected selection from the one by colour
 * alone. Seeds are fixed, so a failing image can be rebuilt from the number in the message.
 */
#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "image/model/mask/TIEMask.h"
#include "image/proc/IEMagicWand.h"

namespace {
// Blobs of three nearly equal colours on noise: many regions, holes and thin bridges.
void Blobs(TIEBitmap& B, Integer W, Integer H, unsigned Seed) {
  std::mt19937 rng(Seed);
  B.Allocate(W, H, ie24RGB);
  for (Integer y = 0; y < H; ++y)
    for (Integer x = 0; x < W; ++x) {
      const unsigned r = rng() % 10;
      // Blob pixels differ only in blue, 100 to 105, so tolerance 5 joins them from whichever one
      // the search starts. Noise has red 9 against the blobs' 50, a distance of 41, so it never
      // joins a blob region at that tolerance.
      B.SetPixel24(x, y, r < 6 ? TIERGBTriple{Byte(100 + r), 50, 50} : TIERGBTriple{Byte(rng()), Byte(rng()), 9});
    }
}

// The region as a plain breadth-first search over 4-neighbours.
std::vector<bool> Reference(TIEBitmap& B, Integer X, Integer Y, Integer Tolerance) {
  const Integer w = B.GetWidth(), h = B.GetHeight();
  const TIERGBTriple seed = B.GetPixelRGB(X, Y);
  // Compares with the start pixel, not with the neighbour just left, so the accepted colours
  // cannot drift step by step along a gradient.
  auto member = [&](Integer x, Integer y) {
    const TIERGBTriple c = B.GetPixelRGB(x, y);
    return std::abs(c.rgbtRed - seed.rgbtRed) <= Tolerance && std::abs(c.rgbtGreen - seed.rgbtGreen) <= Tolerance &&
           std::abs(c.rgbtBlue - seed.rgbtBlue) <= Tolerance;
  };
  std::vector<bool> in(std::size_t(w) * h, false);
  std::deque<std::pair<Integer, Integer>> queue{{X, Y}};
  // Pixels are marked when queued, not when taken out, so each enters the queue at most once. The
  // start is marked without a bounds test and must lie inside the image.
  in[std::size_t(Y) * w + X] = true;
  while (!queue.empty()) {
    // Copies the pair, since pop_front destroys the element a reference would point to.
    const auto [x, y] = queue.front();
    queue.pop_front();
    const Integer nx[4] = {x + 1, x - 1, x, x}, ny[4] = {y, y, y + 1, y - 1};
    for (int k = 0; k < 4; ++k) {
      if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
      const std::size_t i = std::size_t(ny[k]) * w + nx[k];
      if (!in[i] && member(nx[k], ny[k])) {
        in[i] = true;
        queue.emplace_back(nx[k], ny[k]);
      }
    }
  }
  return in;
}

struct TXY {
  Integer X, Y;
};
}  // namespace

TEST(MagicWandTest, TheFloodSelectsExactlyTheBreadthFirstRegion) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    TIEBitmap b;
    Blobs(b, 37, 23, seed);
    const Integer sx = Integer(seed * 7 % 37), sy = Integer(seed * 5 % 23);
    // Seeds 3, 6, 9 and 12 demand exact colour equality; the others allow 5 per channel.
    const Integer tolerance = seed % 3 == 0 ? 0 : 5;
    const std::vector<bool> expected = Reference(b, sx, sy, tolerance);
    TIEMask mask;
    mask.AllocateBits(37, 23, 8);
    IEMagicWandFlood(b, sx, sy, tolerance, false, mask, 200);
    for (Integer y = 0; y < 23; ++y)
      for (Integer x = 0; x < 37; ++x)
        ASSERT_EQ(mask.GetPixel(x, y), expected[std::size_t(y) * 37 + x] ? 200 : 0)
            << "seed " << seed << " at " << x << "," << y;

    // Maximum: the region grown by its 3 x 3 neighbourhoods.
    TIEMask grown;
    // A one-bit mask this time, so the check below asks only for non-zero, where the 8-bit mask
    // had to return the fill value 200 itself.
    grown.AllocateBits(37, 23, 1);
    IEMagicWandFlood(b, sx, sy, tolerance, true, grown, 1);
    for (Integer y = 0; y < 23; ++y)
      for (Integer x = 0; x < 37; ++x) {
        bool near = false;
        for (Integer dy = -1; dy <= 1; ++dy)
          for (Integer dx = -1; dx <= 1; ++dx) {
            const Integer nx = x + dx, ny = y + dy;
            near = near || (nx >= 0 && ny >= 0 && nx < 37 && ny < 23 && expected[std::size_t(ny) * 37 + nx]);
          }
        ASSERT_EQ(grown.GetPixel(x, y) != 0, near) << "seed " << seed << " at " << x << "," << y;
      }
  }
}

TEST(MagicWandTest, TheColourWandAlsoTakesUnconnectedPixels) {
  TIEBitmap b(6, 1, ie24RGB);
  b.Fill(0xFFFFFF);
  b.SetPixel24(0, 0, TIERGBTriple{1, 2, 3});
  b.SetPixel24(1, 0, TIERGBTriple{1, 2, 3});
  b.SetPixel24(4, 0, TIERGBTriple{1, 2, 3});
  TIEMask flood, colour;
  flood.AllocateBits(6, 1, 1);
  colour.AllocateBits(6, 1, 1);
  // White pixels 2 and 3 cut pixel 4 off from the start at 0: the flood stops after pixel 1, while
  // the colour wand reaches 4.
  IEMagicWandFlood(b, 0, 0, 0, false, flood, 1);
  IEMagicWandColor(b, 0, 0, 0, colour, 1);
  EXPECT_NE(flood.GetPixel(1, 0), 0);
  EXPECT_EQ(flood.GetPixel(4, 0), 0);
  EXPECT_NE(colour.GetPixel(4, 0), 0);
  EXPECT_EQ(colour.GetPixel(2, 0), 0);
  IEMagicWandFlood(b, 6, 0, 0, false, flood, 1);  // outside: nothing, no failure
  IEMagicWandColor(b, -1, 0, 0, colour, 1);
  EXPECT_TRUE(IEMagicWandPolygon(b, 0, 1, 0, false).empty());
}

TEST(MagicWandTest, ThePolygonFilledBackCoversTheRegion) {
  struct TCase {
    unsigned Seed;
    bool Maximum;
  };
  // A single pixel, then blob regions of the noise images.
  TIEBitmap dot(5, 5, ie24RGB);
  dot.Fill(0);
  dot.SetPixel24(2, 2, TIERGBTriple{255, 255, 255});
  const std::vector<TPoint> ring = IEMagicWandPolygon(dot, 2, 2, 0, false);
  ASSERT_GE(ring.size(), 4u);
  EXPECT_LE(ring.size(), 8u);
  // Outline points are pixel corners, not centres: pixel (2, 2) spans 2 to 3 on both axes.
  for (const TPoint& p : ring) {
    EXPECT_GE(p.x, 2);
    EXPECT_LE(p.x, 3);
    EXPECT_GE(p.y, 2);
    EXPECT_LE(p.y, 3);
  }
  for (const TCase& c : {TCase{3, false}, TCase{4, false}, TCase{5, true}, TCase{8, false}}) {
    TIEBitmap b;
    Blobs(b, 30, 20, c.Seed);
    // Seed on a blob pixel.
    Integer sx = 0, sy = 0;
    while (b.GetPixel24(sx, sy).rgbtBlue < 100 || b.GetPixel24(sx, sy).rgbtBlue > 105) {
      if (++sx == 30) {
        sx = 0;
        ++sy;
      }
    }
    const std::vector<bool> region = Reference(b, sx, sy, 5);
    const std::vector<TPoint> outline = IEMagicWandPolygon(b, sx, sy, 5, c.Maximum);
    ASSERT_FALSE(outline.empty());
    std::vector<TXY> points;
    for (const TPoint& p : outline) points.push_back({Integer(p.x), Integer(p.y)});
    TIEMask filled;
    filled.AllocateBits(30, 20, 1);
    filled.FillPolygon(1, points.data(), Integer(points.size()));
    // Only region pixels left unfilled count as errors. Extra filled pixels are accepted, because
    // a single outline also covers holes and Maximum grows the region beyond the reference.
    Integer missing = 0, inRegion = 0;
    for (Integer y = 0; y < 20; ++y)
      for (Integer x = 0; x < 30; ++x)
        if (region[std::size_t(y) * 30 + x]) {
          ++inRegion;
          if (filled.GetPixel(x, y) == 0) ++missing;
        }
    EXPECT_EQ(missing, 0) << "seed " << c.Seed << " of " << inRegion;
  }
}
