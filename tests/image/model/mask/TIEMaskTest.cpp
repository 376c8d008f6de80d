/*
 * Checks a selection mask that stores one or eight bits per pixel, together with the bounding box
 * and the Full flag it keeps beside the pixels. Helpers in the unnamed namespace recompute box and
 * fullness through GetPixel, giving an answer that does not depend on the mask's own bookkeeping.
 * The tests rest on two tolerances: the box may be larger than the set pixels until SyncRect, and
 * Full may be false on a full mask until SyncFull. The reverse errors, a set pixel outside the box
 * or Full with a clear pixel, must not occur after the operations that maintain them.
 */
#include "image/model/mask/TIEMask.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <random>
#include <tuple>
#include <vector>

namespace {

struct Pt {
  Integer X, Y;
};

// Both corners are inclusive, so a single pixel at (3, 4) gives {3, 4, 3, 4}.
struct Box {
  Integer X1, Y1, X2, Y2;
  bool operator==(const Box&) const = default;
};

Box BoxOf(const TIEMask& m) { return {m.X1, m.Y1, m.X2, m.Y2}; }
// The first corner starts at the largest integer and the second at 0, so the min and max steps in
// ExactBox need no special case for the first pixel found.
const Box EmptyBox{INT_MAX, INT_MAX, 0, 0};

// The exact box of the set pixels, counted by GetPixel.
Box ExactBox(const TIEMask& m) {
  Box b = EmptyBox;
  for (Integer y = 0; y < m.Height(); ++y)
    for (Integer x = 0; x < m.Width(); ++x)
      if (m.GetPixel(x, y)) {
        b.X1 = std::min(b.X1, x);
        b.X2 = std::max(b.X2, x);
        b.Y1 = std::min(b.Y1, y);
        b.Y2 = std::max(b.Y2, y);
      }
  return b;
}

// Accepts a box that is too large, since clearing pixels does not shrink it. An empty box passes
// only if no pixel is set.
bool BoxHoldsAllSetPixels(const TIEMask& m) {
  for (Integer y = 0; y < m.Height(); ++y)
    for (Integer x = 0; x < m.Width(); ++x)
      if (m.GetPixel(x, y) && (m.IsEmpty() || x < m.X1 || x > m.X2 || y < m.Y1 || y > m.Y2)) return false;
  return true;
}

bool ExactFull(const TIEMask& m) {
  // An 8-bit pixel counts as fully selected only at 255. A 1-bit pixel reads as its bit in place,
  // such as 16 or 4, so there any non-zero value will do, and -1 merely marks that case.
  const Integer want = m.BitsPerPixel() == 8 ? 255 : -1;
  for (Integer y = 0; y < m.Height(); ++y)
    for (Integer x = 0; x < m.Width(); ++x) {
      const Integer v = m.GetPixel(x, y);
      if (want == 255 ? v != 255 : v == 0) return false;
    }
  return true;
}

// Reduces values to 0 or 1, indexed [y][x], so that whole masks can be compared whatever bit a
// pixel occupies in its byte.
std::vector<std::vector<int>> MaskPixels(const TIEMask& m) {
  std::vector<std::vector<int>> p(m.Height(), std::vector<int>(m.Width()));
  for (Integer y = 0; y < m.Height(); ++y)
    for (Integer x = 0; x < m.Width(); ++x) p[y][x] = m.GetPixel(x, y) ? 1 : 0;
  return p;
}

}  // namespace

TEST(TIEMask, NewMaskIsEmptyAndStoresRowsBottomUp) {
  TIEMask m;
  EXPECT_TRUE(m.IsEmpty());
  EXPECT_EQ(m.Bits(), nullptr);
  m.AllocateBits(10, 10, 1);
  // Ten 1-bit pixels need two bytes, but rows are padded to a multiple of four.
  EXPECT_EQ(m.RowLen(), 4);
  EXPECT_TRUE(m.IsEmpty());
  EXPECT_FALSE(m.Full);
  m.SetPixel(3, 4, 1);
  EXPECT_EQ(BoxOf(m), (Box{3, 4, 3, 4}));
  // The leftmost pixel is the highest bit, so x = 3 reads as 0x80 >> 3 = 16 rather than 1.
  EXPECT_EQ(m.GetPixel(3, 4), 16);
  // Stored row 5 (bottom-up), byte 0, bit value 0x10.
  EXPECT_EQ(m.Bits()[5 * 4], 0x10);
  // GetScanline takes a top-down row and returns its stored place: 10 - 1 - 4 = 5.
  EXPECT_EQ(m.GetScanline(4), m.Bits() + 5 * 4);
  EXPECT_TRUE(m.IsPointInside(3, 4));

  TIEMask m8;
  m8.AllocateBits(5, 3, 8);
  EXPECT_EQ(m8.RowLen(), 8);
  m8.SetPixel(4, 0, 77);
  // Row 0 of three is stored last, at row 2, so the pixel lies at byte 2 * 8 + 4 = 20.
  EXPECT_EQ(m8.Bits()[2 * 8 + 4], 77);
  EXPECT_EQ(m8.GetPixel(4, 0), 77);
}

TEST(TIEMask, AllocateRefusesBadDepthOrSize) {
  TIEMask m;
  EXPECT_THROW(m.AllocateBits(4, 4, 4), Exception);
  EXPECT_THROW(m.AllocateBits(-1, 4, 1), Exception);
}

TEST(TIEMask, PixelsOutsideAreIgnoredAndReadZero) {
  for (Integer bpp : {1, 8}) {
    TIEMask m;
    m.AllocateBits(10, 10, bpp);
    // The first position beyond each of the four edges.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {10, 0}, {0, -1}, {0, 10}}) {
      m.SetPixel(x, y, 1);
      EXPECT_EQ(m.GetPixel(x, y), 0);
    }
    // An ignored write must not stretch the box either.
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(ExactBox(m), EmptyBox);
  }
}

TEST(TIEMask, ClearingLeavesBoxUntilSyncRect) {
  TIEMask m;
  m.AllocateBits(10, 10, 1);
  m.SetPixel(2, 7, 1);
  m.SetPixel(2, 7, 0);
  // Writing 0 does not search for the remaining pixels, so the old box stays until SyncRect scans
  // the mask.
  EXPECT_EQ(BoxOf(m), (Box{2, 7, 2, 7}));
  m.SyncRect();
  EXPECT_TRUE(m.IsEmpty());
}

TEST(TIEMask, SyncRectIgnoresRowPaddingAndFindsExactBox) {
  TIEMask m;
  m.AllocateBits(13, 6, 1);
  m.Fill(0xFF);  // also writes the padding bits beyond pixel 12
  m.SyncRect();
  // Each row holds 32 bits for 13 pixels. Counting the padding would push X2 past 12.
  EXPECT_EQ(BoxOf(m), (Box{0, 0, 12, 5}));
  m.Empty();
  m.SetPixel(9, 1, 1);
  m.SetPixel(11, 4, 1);
  m.SetPixel(1, 3, 1);
  m.X1 = 0;  // a box larger than the pixels
  m.X2 = 12;
  m.SyncRect();
  EXPECT_EQ(BoxOf(m), (Box{1, 1, 11, 4}));

  TIEMask m8;
  m8.AllocateBits(7, 4, 8);
  m8.SetPixel(6, 3, 1);
  m8.SetPixel(0, 2, 9);
  m8.SyncRect();
  EXPECT_EQ(BoxOf(m8), (Box{0, 2, 6, 3}));
}

TEST(TIEMask, EightBitFullOnlyWhileWriting255) {
  TIEMask m;
  m.AllocateBits(6, 4, 8);
  m.Fill(255);
  EXPECT_TRUE(m.Full);
  m.SetPixel(1, 1, 255);
  EXPECT_TRUE(m.Full);
  m.SetPixel(1, 1, 254);
  EXPECT_FALSE(m.Full);
  m.SetPixel(1, 1, 255);
  EXPECT_FALSE(m.Full);  // a not-full mask is made full again only by SyncFull or Fill
  m.SyncFull();
  EXPECT_TRUE(m.Full);
  m.Fill(128);
  EXPECT_FALSE(m.Full);
}

// The flag travels with the selection: it must never say "everything selected" when a pixel is clear.
TEST(TIEMask, OneBitFullFlagIsNeverSetWhenAPixelIsClear) {
  struct Case {
    const char* name;
    void (*op)(TIEMask&);
  };
  // Each operation starts from a full 11 x 5 mask.
  const Case cases[] = {
      {"Fill(0)", [](TIEMask& m) { m.Fill(0); }},
      {"Fill(0x0F)", [](TIEMask& m) { m.Fill(0x0F); }},
      {"Empty", [](TIEMask& m) { m.Empty(); }},
      {"SetPixel 0", [](TIEMask& m) { m.SetPixel(5, 2, 0); }},
      {"FillSpan 0", [](TIEMask& m) { m.FillSpan(0, 3, 1, 4); }},
      {"FillSpan 2 clears", [](TIEMask& m) { m.FillSpan(2, 0, 0, 0); }},
      {"FillPolygons 0",
       [](TIEMask& m) {
         const Pt tri[] = {{0, 0}, {6, 0}, {0, 3}};
         m.FillPolygons(0, tri, 3);
       }},
      {"Translate",
       [](TIEMask& m) {
         Integer dx = 1, dy = 0;
         // Clipping is needed here: without it a full mask has no room to move, and dx would be
         // cut to 0. With it, column 0 is vacated and the mask is no longer full.
         m.Translate(dx, dy, true);
       }},
      {"Resize larger", [](TIEMask& m) { m.Resize(20, 5); }},
  };
  for (const auto& c : cases) {
    TIEMask m;
    m.AllocateBits(11, 5, 1);
    m.Fill(255);
    m.SyncRect();
    ASSERT_TRUE(m.Full) << c.name;
    c.op(m);
    // Equality checks both directions: a flag left set over a clear pixel fails, and so does one
    // dropped while every pixel is still set.
    EXPECT_EQ(m.Full, ExactFull(m)) << c.name;
  }
}

TEST(TIEMask, OneBitFillComputesFullFromThePattern) {
  // A pattern repeats every 8 pixels: a 3-pixel-wide mask is full once its first three bits are set.
  TIEMask narrow;
  narrow.AllocateBits(3, 2, 1);
  narrow.Fill(0xE0);
  EXPECT_TRUE(narrow.Full);
  EXPECT_TRUE(ExactFull(narrow));
  // 0xC0 sets only the first two bits, so pixel 2 of each row stays clear.
  narrow.Fill(0xC0);
  EXPECT_FALSE(narrow.Full);

  TIEMask wide;
  wide.AllocateBits(9, 2, 1);
  // The lowest bit of 0xFE is clear, which leaves pixel 7 clear, while pixel 8 takes the first bit
  // of the repeated pattern.
  wide.Fill(0xFE);
  EXPECT_FALSE(wide.Full);
  wide.Fill(0xFF);
  EXPECT_TRUE(wide.Full);
  // Setting pixels one by one never claims more than SyncFull finds.
  wide.Empty();
  for (Integer y = 0; y < 2; ++y)
    for (Integer x = 0; x < 9; ++x) wide.SetPixel(x, y, 1);
  EXPECT_FALSE(wide.Full);
  wide.SyncFull();
  EXPECT_TRUE(wide.Full);
}

TEST(TIEMask, SyncFullChecksTheLastPartialByte) {
  TIEMask m;
  m.AllocateBits(10, 3, 1);
  for (Integer y = 0; y < 3; ++y) m.FillSpan(1, 0, y, 9);
  m.SyncFull();
  EXPECT_TRUE(m.Full);
  // Pixel 9 is bit 0x40 of the second byte. Only the top two bits of that byte belong to the row,
  // so SyncFull must test those and ignore the rest.
  m.SetPixel(9, 2, 0);
  m.SyncFull();
  EXPECT_FALSE(m.Full);
}

TEST(TIEMask, FillSpanClampsAndCounts) {
  TIEMask m;
  m.AllocateBits(20, 4, 1);
  // The arguments are value, first x, row and last x, with both ends included. Here -5..3 is
  // clamped to 0..3, which makes 4 pixels.
  EXPECT_EQ(m.FillSpan(1, -5, 1, 3), 4);
  EXPECT_EQ(m.FillSpan(1, 15, 2, 99), 5);
  // A span whose end lies before its start fills nothing and returns 0.
  EXPECT_EQ(m.FillSpan(1, 6, 0, 5), 0);
  EXPECT_EQ(m.FillSpan(1, 5, 3, 17), 13);  // spans three bytes
  // Pixel 9 of row 3 was already set by the previous call, so the result counts pixels covered,
  // not pixels changed.
  EXPECT_EQ(m.FillSpan(1, 9, 9, 9), 1);    // row clamped to the last one
  EXPECT_TRUE(m.IsEmpty());                // FillSpan leaves the box alone
  const auto p = MaskPixels(m);
  for (Integer x = 0; x < 20; ++x) {
    EXPECT_EQ(p[0][x], 0);
    EXPECT_EQ(p[1][x], x <= 3);
    EXPECT_EQ(p[2][x], x >= 15);
    EXPECT_EQ(p[3][x], (x >= 5 && x <= 17) || x == 9);
  }
  // Clears 6..16, leaving pixels 5 and 17 on either side. This shows that the partial bytes at
  // both ends are masked correctly.
  EXPECT_EQ(m.FillSpan(0, 6, 3, 16), 11);
  EXPECT_EQ(m.GetPixel(5, 3), 4);
  EXPECT_EQ(m.GetPixel(6, 3), 0);
  EXPECT_EQ(m.GetPixel(16, 3), 0);
  EXPECT_NE(m.GetPixel(17, 3), 0);

  TIEMask m8;
  m8.AllocateBits(6, 2, 8);
  EXPECT_EQ(m8.FillSpan(200, 2, 1, 4), 3);
  EXPECT_EQ(m8.GetPixel(1, 1), 0);
  EXPECT_EQ(m8.GetPixel(2, 1), 200);
  EXPECT_EQ(m8.GetPixel(4, 1), 200);
  EXPECT_EQ(m8.GetPixel(5, 1), 0);
}

TEST(TIEMask, TwoTrianglesSeparatedFillBoth) {
  TIEMask m;
  m.AllocateBits(30, 10, 1);
  // A point whose X is PolygonSeparator ends one contour and starts the next. Its Y is arbitrary,
  // but the point still counts towards the 7 passed below.
  const Pt pts[] = {{0, 0}, {8, 0}, {0, 8}, {TIEMask::PolygonSeparator, 12345}, {20, 0}, {28, 0}, {28, 8}};
  m.FillPolygons(1, pts, 7);
  EXPECT_NE(m.GetPixel(1, 1), 0);
  EXPECT_NE(m.GetPixel(26, 1), 0);
  EXPECT_EQ(m.GetPixel(14, 1), 0);
  // Beyond the slanted edge x + y = 8 of the first triangle, though inside its bounding rectangle.
  EXPECT_EQ(m.GetPixel(7, 7), 0);
  EXPECT_TRUE(BoxHoldsAllSetPixels(m));
  EXPECT_FALSE(m.Full);
}

TEST(TIEMask, PolygonRectangleCoversHalfOpenArea) {
  TIEMask m;
  m.AllocateBits(12, 12, 8);
  const Pt rect[] = {{2, 3}, {7, 3}, {7, 9}, {2, 9}};
  m.FillPolygons(200, rect, 4);
  for (Integer y = 0; y < 12; ++y)
    for (Integer x = 0; x < 12; ++x)
      EXPECT_EQ(m.GetPixel(x, y), (x >= 2 && x < 7 && y >= 3 && y < 9) ? 200 : 0) << x << "," << y;
  // The right and bottom edges, 7 and 9, are not filled, so the inclusive box ends at 6 and 8.
  EXPECT_EQ(BoxOf(m), (Box{2, 3, 6, 8}));
}

// Even-odd scan conversion against a direct per-row computation of the same rounding rule.
TEST(TIEMask, PolygonMatchesReferenceScanConversion) {
  const std::vector<std::vector<Pt>> polys = {
      {{1, 1}, {17, 4}, {9, 15}},
      {{3, 0}, {18, 2}, {14, 13}, {8, 6}, {2, 14}},  // concave
      {{10, -5}, {25, 8}, {10, 21}, {-5, 8}},        // diamond crossing every edge of the mask
  };
  for (const auto& poly : polys) {
    TIEMask m;
    m.AllocateBits(20, 16, 1);
    m.FillPolygons(1, poly.data(), Integer(poly.size()));
    for (Integer y = 0; y < 16; ++y) {
      std::vector<Int64> xs;
      for (std::size_t i = 0; i < poly.size(); ++i) {
        // The modulo joins the last vertex to the first, as the contour is closed implicitly.
        Pt a = poly[i], b = poly[(i + 1) % poly.size()];
        if (a.Y == b.Y) continue;
        if (a.Y > b.Y) std::swap(a, b);
        // A row belongs to an edge from its upper vertex up to, but not including, its lower one.
        // A vertex shared by two edges that continue downwards is thus counted once, and the
        // crossings of a row stay paired.
        if (y < a.Y || y >= b.Y) continue;
        const double t = double(y - a.Y) * (b.X - a.X) / (b.Y - a.Y);
        // nearest, a half toward the upper vertex
        double r = std::floor(std::abs(t) + 0.5);
        // An exact half is rounded towards a.X. On the edge from (8, 6) to (2, 14), row 8 gives t
        // = -1.5, so r becomes 1 and the crossing is 7, where plain rounding would give 6.
        if (std::abs(std::abs(t) - std::floor(std::abs(t)) - 0.5) < 1e-12) r = std::floor(std::abs(t));
        xs.push_back(a.X + Int64(t < 0 ? -r : r));
      }
      std::sort(xs.begin(), xs.end());
      for (Integer x = 0; x < 20; ++x) {
        bool inside = false;
        // Sorted crossings are taken in pairs, each filling from the first up to but not including
        // the second.
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) inside |= x >= xs[k] && x < xs[k + 1];
        EXPECT_EQ(m.GetPixel(x, y) != 0, inside) << "x=" << x << " y=" << y;
      }
    }
    EXPECT_TRUE(BoxHoldsAllSetPixels(m));
  }
}

TEST(TIEMask, PolygonRowsOutsideTheMaskAreNotSmearedOntoItsEdges) {
  TIEMask m;
  m.AllocateBits(10, 10, 1);
  // Mostly above and below the mask: only rows 0..9 inside may change, each with its own span.
  const Pt tall[] = {{2, -50}, {5, -50}, {5, 60}, {2, 60}};
  m.FillPolygons(1, tall, 4);
  for (Integer y = 0; y < 10; ++y)
    for (Integer x = 0; x < 10; ++x) EXPECT_EQ(m.GetPixel(x, y) != 0, x >= 2 && x < 5);
  // Entirely above: nothing at all.
  TIEMask n;
  n.AllocateBits(10, 10, 1);
  const Pt above[] = {{0, -9}, {9, -9}, {9, -1}, {0, -1}};
  n.FillPolygons(1, above, 4);
  EXPECT_EQ(ExactBox(n), EmptyBox);
  // The box must not grow for a polygon that touched no row.
  EXPECT_TRUE(n.IsEmpty());
}

TEST(TIEMask, PolygonThatFillsNothingKeepsThePreviousBox) {
  TIEMask m;
  m.AllocateBits(10, 10, 1);
  m.SetPixel(4, 4, 1);
  const Pt outside[] = {{20, 20}, {30, 20}, {30, 30}};
  m.FillPolygons(1, outside, 3);
  EXPECT_FALSE(m.IsEmpty());
  // The box neither grows towards the polygon nor is reset, since pixel (4, 4) is still set.
  EXPECT_EQ(BoxOf(m), (Box{4, 4, 4, 4}));
}

TEST(TIEMask, TranslateMovesPixelsAndBox) {
  for (Integer bpp : {1, 8}) {
    TIEMask m;
    m.AllocateBits(12, 9, bpp);
    m.SetPixel(3, 2, 1);
    m.SetPixel(5, 4, 1);
    Integer dx = 4, dy = 3;
    m.Translate(dx, dy, false);
    // Translate takes the offsets by reference and writes back the move actually made. This one
    // fits, so both come back unchanged.
    EXPECT_EQ(dx, 4);
    EXPECT_EQ(dy, 3);
    EXPECT_NE(m.GetPixel(7, 5), 0);
    EXPECT_NE(m.GetPixel(9, 7), 0);
    EXPECT_EQ(m.GetPixel(3, 2), 0);
    EXPECT_EQ(BoxOf(m), (Box{7, 5, 9, 7}));
    EXPECT_EQ(ExactBox(m), BoxOf(m));
  }
}

TEST(TIEMask, TranslateWithoutClipReducesTheMove) {
  TIEMask m;
  m.AllocateBits(10, 10, 1);
  m.SetPixel(9, 3, 1);
  m.SetPixel(6, 5, 1);
  const auto before = MaskPixels(m);
  Integer dx = 5, dy = 0;
  m.Translate(dx, dy, false);
  // The box already touches the last column, so there is no room to the right.
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(MaskPixels(m), before);
  dx = -20;
  dy = 7;
  m.Translate(dx, dy, false);
  // The box is 6..9 by 3..5 in a 10 x 10 mask, so it can go left by at most 6 and down by at most
  // 9 - 5 = 4. Each axis is limited separately.
  EXPECT_EQ(dx, -6);
  EXPECT_EQ(dy, 4);
  EXPECT_NE(m.GetPixel(3, 7), 0);
  EXPECT_NE(m.GetPixel(0, 9), 0);
}

TEST(TIEMask, TranslateWithClipDropsWhatLeaves) {
  for (Integer bpp : {1, 8}) {
    TIEMask m;
    m.AllocateBits(10, 10, bpp);
    // In a 1-bit mask any non-zero value passed to SetPixel sets the pixel, even 200, whose lowest
    // bit is clear.
    for (Integer x = 0; x < 10; ++x) m.SetPixel(x, 5, 200);
    Integer dx = 7, dy = -2;
    m.Translate(dx, dy, true);
    EXPECT_EQ(dx, 7);
    EXPECT_EQ(dy, -2);
    // Columns 0..2 land on 7..9 and the others leave the mask. The vacated columns must read zero.
    for (Integer x = 0; x < 10; ++x) EXPECT_EQ(m.GetPixel(x, 3) != 0, x >= 7) << x;
    EXPECT_EQ(m.GetPixel(9, 3), bpp == 8 ? 200 : 64);
    EXPECT_EQ(BoxOf(m), (Box{7, 3, 9, 3}));
    dx = 30;
    dy = 0;
    m.Translate(dx, dy, true);  // everything leaves
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(ExactBox(m), EmptyBox);
  }
}

TEST(TIEMask, TranslateSyncsAnEmptyBoxFirst) {
  TIEMask m;
  m.AllocateBits(8, 8, 1);
  m.FillSpan(1, 1, 1, 2);  // pixels but no box
  Integer dx = 3, dy = 3;
  // The limits of the move come from the box, so Translate has to find it from the pixels first.
  m.Translate(dx, dy, false);
  EXPECT_NE(m.GetPixel(4, 4), 0);
  EXPECT_NE(m.GetPixel(5, 4), 0);
  EXPECT_EQ(BoxOf(m), (Box{4, 4, 5, 4}));
}

TEST(TIEMask, ResizeKeepsEveryPixelAtItsPlace) {
  for (Integer bpp : {1, 8}) {
    TIEMask m;
    m.AllocateBits(13, 7, bpp);
    m.SetPixel(0, 0, 1);
    m.SetPixel(12, 6, 1);
    m.SetPixel(5, 3, 1);
    // Because rows are stored bottom-up, a new height changes where each row lies: y = 0 moves
    // from stored row 6 to stored row 11.
    m.Resize(20, 12);
    EXPECT_NE(m.GetPixel(0, 0), 0);
    EXPECT_NE(m.GetPixel(12, 6), 0);
    EXPECT_NE(m.GetPixel(5, 3), 0);
    EXPECT_EQ(ExactBox(m), (Box{0, 0, 12, 6}));
    EXPECT_EQ(BoxOf(m), (Box{0, 0, 12, 6}));
    m.Resize(6, 4);
    EXPECT_NE(m.GetPixel(0, 0), 0);
    EXPECT_NE(m.GetPixel(5, 3), 0);
    // Pixel (12, 6) is cut off, and the box is cut to the new 6 x 4 size.
    EXPECT_EQ(BoxOf(m), (Box{0, 0, 5, 3}));
    EXPECT_EQ(m.RowLen(), bpp == 1 ? 4 : 8);
  }
}

TEST(TIEMask, ResizeLargerDoesNotRevealPaddingWrittenByFill) {
  for (Integer bpp : {1, 8}) {
    TIEMask m;
    m.AllocateBits(5, 3, bpp);
    m.Fill(255);
    // At one bit per pixel, widths 5 and 30 both take four bytes per row. Copying whole rows would
    // turn the filled padding into visible pixels from column 5 on.
    m.Resize(30, 3);
    EXPECT_FALSE(m.Full);
    for (Integer y = 0; y < 3; ++y)
      for (Integer x = 0; x < 30; ++x) EXPECT_EQ(m.GetPixel(x, y) != 0, x < 5) << bpp << ":" << x;
  }
}

// Random operations against a plain model of the pixels: the box must always hold every set pixel.
TEST(TIEMask, BoxHoldsSetPixelsUnderRandomOperations) {
  // The fixed seed repeats the same draws, so the step printed on a failure can be reached again.
  std::mt19937 rng(7);
  for (Integer bpp : {1, 8}) {
    TIEMask m;
    m.AllocateBits(23, 17, bpp);
    for (int step = 0; step < 400; ++step) {
      const int op = int(rng() % 6);
      // x runs from -3 to 25 and y from -3 to 19, so some operations fall outside the mask on each
      // side.
      const Integer x = Integer(rng() % 29) - 3, y = Integer(rng() % 23) - 3;
      if (op == 0 || op == 1) {
        m.SetPixel(x, y, op == 0 ? Integer(1 + rng() % 255) : 0);
      } else if (op == 2) {
        const Pt tri[] = {{x, y}, {x + Integer(rng() % 9), y + 1}, {x, y + Integer(rng() % 9)}};
        m.FillPolygons(1, tri, 3);
      } else if (op == 3) {
        Integer dx = Integer(rng() % 7) - 3, dy = Integer(rng() % 7) - 3;
        m.Translate(dx, dy, rng() % 2 == 0);
      } else if (op == 4 && rng() % 8 == 0) {
        // Resizing happens in about one of eight draws of this operation and emptying in one of
        // sixteen, so that pixels have time to build up in between.
        m.Resize(Integer(10 + rng() % 20), Integer(10 + rng() % 12));
      } else if (op == 5 && rng() % 16 == 0) {
        m.Empty();
      }
      ASSERT_TRUE(BoxHoldsAllSetPixels(m)) << "bpp " << bpp << " step " << step << " op " << op;
      // Checked one way only: Full may stay false on a full mask, but must not be true with a
      // clear pixel.
      ASSERT_TRUE(!m.Full || ExactFull(m)) << "bpp " << bpp << " step " << step << " op " << op;
    }
    m.SyncRect();
    EXPECT_EQ(BoxOf(m), ExactBox(m));
  }
}
