// The quantizer's four strategies: exact colours, source palette, grey ramp, box splitting and the
// neural network, and the nearest-entry search the writers fall back to.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <string_view>
#include <vector>

#include "IEBitmapTestUtil.h"
#include "NeuQuantLanesLimit.h"
#include "image/model/quantize/IEBoxQuantizer.h"
#include "image/model/quantize/IENeuQuant.h"
#include "image/model/quantize/IEQuantizeColors.h"
#include "image/model/quantize/TIEQuantizer.h"
#include "support/SimdLevels.h"

namespace {

TIERGBTriple Colour(Integer i) {
  return TIERGBTriple{static_cast<Byte>(i * 97 + 13), static_cast<Byte>(i * 41 + 200), static_cast<Byte>(i * 7 + 1)};
}

// W x H pixels cycling through Count distinct colours (Colour(0) .. Colour(Count - 1)) row by row.
std::unique_ptr<TIEBitmap> Cycling(TIELocation loc, Integer w, Integer h, Integer count) {
  auto b = MakeAt(loc, w, h, ie24RGB);
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x) b->SetPixel24(x, y, Colour((y * w + x) % count));
  return b;
}

// A smooth, photo-like picture with many colours.
std::unique_ptr<TIEBitmap> Photo(TIELocation loc, Integer w, Integer h) {
  auto b = MakeAt(loc, w, h, ie24RGB);
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x)
      b->SetPixel24(x, y, TIERGBTriple{static_cast<Byte>(x * 255 / w), static_cast<Byte>((x + y) * 127 / (w + h)),
                                       static_cast<Byte>(y * 255 / h)});
  return b;
}

TEST(TIEQuantizer, ExactlyNColoursInOrderOfFirstAppearance) {
  for (Integer n : {8, 200}) {
    auto b = Cycling(ieMemory, 37, 13, n);
    std::vector<TIERGBTriple> pal(static_cast<std::size_t>(n));
    TIEQuantizer q(*b, n, -1, pal.data());
    for (Integer i = 0; i < n; ++i) {
      EXPECT_EQ(pal[static_cast<std::size_t>(i)], Colour(i)) << i;
      EXPECT_EQ(q.GetColorIndex(Colour(i)), i);
    }
    EXPECT_EQ(q.GetColorIndex(TIERGBTriple{1, 2, 3}), -1);
  }
}

TEST(TIEQuantizer, OneColourMoreGoesToBoxesOrNetwork) {
  for (Integer n : {8, 128}) {
    auto b = Cycling(ieMemory, 37, 13, n + 1);
    std::vector<TIERGBTriple> pal(static_cast<std::size_t>(n));
    TIEQuantizer q(*b, n, -1, pal.data());
    EXPECT_EQ(q.Method(), n < 128 ? 1 : 0);
    for (Integer i = 0; i <= n; ++i) {
      const Integer index = q.GetColorIndex(Colour(i));
      EXPECT_GE(index, 0);
      EXPECT_LT(index, n);
    }
  }
}

TEST(TIEQuantizer, GreyImagesGetAnEvenRamp) {
  auto b = MakeAt(ieMemory, 5, 5, ie24RGB);
  b->Fill(0x808080);
  b->SetPixel24(1, 1, TIERGBTriple{200, 200, 200});
  std::vector<TIERGBTriple> pal(16);
  TIEQuantizer q(*b, 16, -1, pal.data());
  for (Integer i = 0; i < 16; ++i) EXPECT_EQ(pal[static_cast<std::size_t>(i)].rgbtRed, i * 16);
  EXPECT_EQ(q.GetColorIndex(TIERGBTriple{200, 200, 200}), 12);
  // Other formats count as grey too.
  auto g16 = MakeAt(ieMemory, 2, 2, ie16g);
  TIEQuantizer q16(*g16, 3, -1, pal.data());
  EXPECT_EQ(pal[1].rgbtGreen, 85);  // trunc(256 / 3)
}

TEST(TIEQuantizer, PaletteSourcesKeepTheirPalette) {
  auto b = MakeAt(ieMemory, 2, 2, ie8p);
  for (Integer i = 0; i < 256; ++i) b->SetPaletteColor(i, Colour(i));
  std::vector<TIERGBTriple> pal(4);
  TIEQuantizer q(*b, 4, -1, pal.data());
  EXPECT_EQ(pal[3], Colour(3));
  EXPECT_EQ(q.GetColorIndex(Colour(77)), 77);
  EXPECT_EQ(q.GetColorIndex(TIERGBTriple{1, 1, 2}), 256);  // not held: the palette length
}

TEST(TIEQuantizer, BoxPalettesAreMultiplesOfEightAndCellsShareAnIndex) {
  auto b = Photo(ieFile, 120, 90);
  std::vector<TIERGBTriple> pal(64);
  TIEQuantizer q(*b, 64, -1, pal.data());
  ASSERT_EQ(q.Method(), 1);
  for (const TIERGBTriple& c : pal) {
    EXPECT_EQ(c.rgbtRed % 8, 0);
    EXPECT_EQ(c.rgbtGreen % 8, 0);
    EXPECT_EQ(c.rgbtBlue % 8, 0);
  }
  for (Integer v = 0; v < 256; v += 5)
    EXPECT_EQ(q.GetColorIndex(TIERGBTriple{Byte(v), Byte(255 - v), Byte(v / 2)}),
              q.GetColorIndex(TIERGBTriple{Byte(v | 7), Byte((255 - v) | 7), Byte((v / 2) | 7)}));
  // Deterministic: a second quantizer gives the same palette.
  std::vector<TIERGBTriple> again(64);
  TIEQuantizer q2(*b, 64, -1, again.data());
  EXPECT_EQ(pal, again);
}

TEST(TIEQuantizer, HundredColoursToEightMakeAtMostEightBoxes) {
  auto b = Cycling(ieMemory, 50, 20, 100);
  std::vector<TIERGBTriple> pal(8);
  TIEBoxQuantizer box(*b, 8, pal.data());
  EXPECT_LE(box.BoxCount(), 8);
  EXPECT_GT(box.BoxCount(), 1);
  // Pixels all in one cell: nothing to split.
  auto cell = MakeAt(ieMemory, 4, 4, ie24RGB);
  for (Integer i = 0; i < 16; ++i) cell->SetPixel24(i % 4, i / 4, TIERGBTriple{Byte(64 + i % 8), 130, Byte(20 + i / 4)});
  TIEBoxQuantizer one(*cell, 8, pal.data());
  EXPECT_EQ(one.BoxCount(), 1);
}

TEST(TIEQuantizer, BoxesOnAnImage65536PixelsWide) {
  // The pixel count must not wrap: at 65,536 x 1 a 16-bit width makes it 0 and every score divides by it.
  auto b = MakeAt(ieMemory, 65536, 1, ie24RGB);
  for (Integer x = 0; x < 65536; ++x)
    b->SetPixel24(x, 0, TIERGBTriple{Byte(x >> 8), Byte(x & 0xFF), Byte((x >> 4) & 0xFF)});
  std::vector<TIERGBTriple> pal(16);
  TIEBoxQuantizer box(*b, 16, pal.data());
  EXPECT_EQ(box.BoxCount(), 16);
  // The darkest and the lightest corner of the colour range fall in different boxes.
  EXPECT_NE(box.Index(TIERGBTriple{0, 0, 0}), box.Index(TIERGBTriple{255, 255, 255}));
}

TEST(TIEQuantizer, NetworkSampleFactor) {
  EXPECT_EQ(TIENeuQuant::SampleFactor(1000, -1), 1);
  EXPECT_EQ(TIENeuQuant::SampleFactor(1999, -1), 1);
  EXPECT_EQ(TIENeuQuant::SampleFactor(150000, -1), 15);
  EXPECT_EQ(TIENeuQuant::SampleFactor(400000, -1), 30);
  EXPECT_EQ(TIENeuQuant::SampleFactor(5000, 100), 1);
  EXPECT_EQ(TIENeuQuant::SampleFactor(5000, 0), 30);
  EXPECT_EQ(TIENeuQuant::PrimeStep(3 * 1000), 499);
  EXPECT_EQ(TIENeuQuant::PrimeStep(499 * 3), 491);
  EXPECT_EQ(TIENeuQuant::PrimeStep(499 * 491 * 487), 503);
}

TEST(TIEQuantizer, NetworkOnAnImageSmallerThanItsStep) {
  // 289 pixels, step 499: the walk must stay inside the image (run under the address sanitizer).
  auto b = MakeAt(ieMemory, 17, 17, ie24RGB);
  for (Integer y = 0; y < 17; ++y)
    for (Integer x = 0; x < 17; ++x) b->SetPixel24(x, y, TIERGBTriple{Byte(x * 15), Byte(y * 15), Byte(x * y)});
  std::vector<TIERGBTriple> pal(256);
  TIEQuantizer q(*b, 256, -1, pal.data());
  ASSERT_EQ(q.Method(), 0);
  std::vector<TIERGBTriple> again(256);
  TIEQuantizer q2(*b, 256, -1, again.data());
  EXPECT_EQ(pal, again);
  for (Integer y = 0; y < 17; ++y)
    for (Integer x = 0; x < 17; ++x) {
      const Integer i = q.GetColorIndex(b->GetPixel24(x, y));
      ASSERT_GE(i, 0);
      ASSERT_LT(i, 256);
    }
}

// W x H pixels of Pixel(x, y, noise), the noise drawn anew for every pixel, row by row, from Seed.
template <typename F>
std::unique_ptr<TIEBitmap> Noisy(Integer W, Integer H, unsigned Seed, F Pixel) {
  auto b = MakeAt(ieMemory, W, H, ie24RGB);
  for (Integer y = 0; y < H; ++y)
    for (Integer x = 0; x < W; ++x) {
      Seed = Seed * 1103515245u + 12345u;
      b->SetPixel24(x, y, Pixel(x, y, Seed));
    }
  return b;
}

// Noise over shading: enough pixels for the network's table, and many runs of blues.
std::unique_ptr<TIEBitmap> NoisyShading() {
  return Noisy(1031, 1025, 11, [](Integer x, Integer y, unsigned noise) {
    const Integer base = (x + y) >> 3;
    return TIERGBTriple{Byte(base + (noise >> 10 & 63)), Byte(base + (noise >> 16 & 63)), Byte(base + (noise >> 22 & 63))};
  });
}

// A quantizer that takes the network and, learnt alike, the network itself, whose walk the lookups
// must answer as.
struct TLearntAlike {
  TLearntAlike(TIEBitmap& B, Integer Colors)
      : Palette(static_cast<std::size_t>(Colors)), Again(Palette.size()), Quantizer(B, Colors, -1, Palette.data()),
        Net(B, Colors, -1, Again.data()) {}
  std::vector<TIERGBTriple> Palette, Again;
  TIEQuantizer Quantizer;
  const TIENeuQuant Net;
  bool Alike() const { return Quantizer.Method() == 0 && Palette == Again; }
};

// At each lane width, with 256 colours (answers kept in bytes) and 300 (in 16 bits): a quantizer and a
// network learnt alike from B.
template <typename F>
void ForEachLearnt(TIEBitmap& B, F Each) {
  for (Integer lanes : kNeuQuantLaneWidths) {
    TNeuQuantLanesLimit limit(lanes);
    for (Integer colours : {256, 300}) {
      SCOPED_TRACE(colours);
      TLearntAlike learnt(B, colours);
      ASSERT_TRUE(learnt.Alike());
      Each(learnt);
    }
  }
}

// An image large enough for the network's lookups by runs of blues: noise over shading touches many
// runs, and every pixel, looked up by row or alone, gets the walk's answer of a network learnt alike.
TEST(TIEQuantizer, LargeImageLookupsGiveTheWalksAnswer) {
  for (Integer lanes : kNeuQuantLaneWidths) {
    TNeuQuantLanesLimit limit(lanes);
    auto b = NoisyShading();
    const Integer w = b->GetWidth(), h = b->GetHeight();
    // 256 colours keep their answers in bytes, more in 16 bits.
    for (Integer colours : {256, 300}) {
      SCOPED_TRACE(colours);
      TLearntAlike alike(*b, colours);
      ASSERT_TRUE(alike.Alike());
      TIEQuantizer& q = alike.Quantizer;
      const TIENeuQuant& net = alike.Net;
      std::vector<Integer> indexes(static_cast<std::size_t>(w));
      for (Integer y = 0; y < h; ++y) {
        const TIERGBTriple* row = reinterpret_cast<const TIERGBTriple*>(b->GetScanline(y));
        q.GetColorIndexes(row, w, indexes.data());
        for (Integer x = 0; x < w; ++x)
          ASSERT_EQ(indexes[static_cast<std::size_t>(x)], net.SearchByWalk(row[x].rgbtBlue, row[x].rgbtGreen, row[x].rgbtRed))
              << x << "," << y;
      }
      // Alone, and for colours the image does not hold.
      for (Integer c = 0; c < 1 << 24; c += 4099) {
        const TIERGBTriple colour{Byte(c), Byte(c >> 8), Byte(c >> 16)};
        ASSERT_EQ(q.GetColorIndex(colour), net.SearchByWalk(colour.rgbtBlue, colour.rgbtGreen, colour.rgbtRed)) << c;
      }
    }
  }
}

// A quantizer's table passes to the next one: the runs the first searched answer anew for the second,
// whose network (of fewer colours) differs.
TEST(TIEQuantizer, TheNextQuantizerGetsItsOwnAnswers) {
  auto b = NoisyShading();
  const Integer w = b->GetWidth(), h = b->GetHeight();
  std::vector<Integer> indexes(static_cast<std::size_t>(w));
  {
    std::vector<TIERGBTriple> pal(256);
    TIEQuantizer first(*b, 256, -1, pal.data());
    for (Integer y = 0; y < h; ++y)
      first.GetColorIndexes(reinterpret_cast<const TIERGBTriple*>(b->GetScanline(y)), w, indexes.data());
  }
  TLearntAlike second(*b, 200);
  ASSERT_TRUE(second.Alike());
  for (Integer y = 0; y < h; y += 7) {
    const TIERGBTriple* row = reinterpret_cast<const TIERGBTriple*>(b->GetScanline(y));
    second.Quantizer.GetColorIndexes(row, w, indexes.data());
    for (Integer x = 0; x < w; ++x)
      ASSERT_EQ(indexes[static_cast<std::size_t>(x)], second.Net.SearchByWalk(row[x].rgbtBlue, row[x].rgbtGreen, row[x].rgbtRed))
          << x << "," << y;
  }
}

// What a pixel of Colour becomes for the answer Index: its entry, or the nearest one for an answer
// outside the palette.
TIERGBTriple Mapped(const std::vector<TIERGBTriple>& Palette, Integer Index, const TIERGBTriple& Colour) {
  const Integer count = static_cast<Integer>(Palette.size());
  if (Index < 0 || Index >= count) Index = IEFindNearestPaletteIndex(Palette.data(), count, IEPackBGR(Colour));
  return Palette[static_cast<std::size_t>(Index)];
}

// Rows of every length up to 40 and around the lanes' 16, 32 and 64 pixels, each ending just before
// an unreadable page: of the image's colours, and of new ones whose runs are first searched while
// mapping or while looking up. By row they get the walk's answers, and mapped in place their entries.
TEST(TIEQuantizer, RowsOfAnyLengthGiveTheWalksAnswersAndEntries) {
  auto b = NoisyShading();
  const Integer w = b->GetWidth(), h = b->GetHeight();
  std::vector<Integer> lengths;
  for (Integer n = 1; n <= 40; ++n) lengths.push_back(n);
  for (Integer n : {47, 48, 49, 63, 64, 65, 95, 127, 129, 1031}) lengths.push_back(n);
  TEdgePages pages(3 * std::size_t(w));
  std::mt19937 rng(7);
  ForEachLearnt(*b, [&](TLearntAlike& learnt) {
    for (Integer n : lengths)
      for (const std::string_view kind : {"held", "new, mapped first", "new, looked up first"}) {
        SCOPED_TRACE(testing::Message() << kind << ", " << n << " pixels");
        const bool mappedFirst = kind == "new, mapped first";
        std::vector<TIERGBTriple> colours(static_cast<std::size_t>(n));
        if (kind == "held") {
          const Integer y = n % h, x0 = n * 37 % (w - n + 1);
          std::memcpy(colours.data(), b->GetScanline(y) + 3 * x0, 3 * colours.size());
        } else {
          for (TIERGBTriple& c : colours) c = TIERGBTriple{Byte(rng()), Byte(rng()), Byte(rng())};
        }
        TIERGBTriple* row = reinterpret_cast<TIERGBTriple*>(pages.AtEnd(3 * colours.size()));
        std::copy(colours.begin(), colours.end(), row);
        std::vector<Integer> indexes(colours.size() + 1, 12345);
        if (mappedFirst) learnt.Quantizer.MapColors(row, n, learnt.Palette.data());
        learnt.Quantizer.GetColorIndexes(colours.data(), n, indexes.data());
        ASSERT_EQ(indexes.back(), 12345);
        if (!mappedFirst) learnt.Quantizer.MapColors(row, n, learnt.Palette.data());
        for (Integer x = 0; x < n; ++x) {
          const TIERGBTriple& c = colours[static_cast<std::size_t>(x)];
          const Integer walk = learnt.Net.SearchByWalk(c.rgbtBlue, c.rgbtGreen, c.rgbtRed);
          ASSERT_EQ(indexes[static_cast<std::size_t>(x)], walk) << x;
          ASSERT_EQ(row[x], Mapped(learnt.Palette, walk, c)) << x;
        }
      }
  });
}

// A palette changed between rows is the one the next row's pixels take, and so is the first one again.
TEST(TIEQuantizer, MappingFollowsAPaletteChangedBetweenRows) {
  auto b = NoisyShading();
  const Integer w = b->GetWidth();
  ForEachLearnt(*b, [&](TLearntAlike& learnt) {
    std::vector<TIERGBTriple> changed = learnt.Palette;
    changed.back().rgbtRed ^= 0x80;
    changed[changed.size() / 2] = TIERGBTriple{1, 2, 3};
    for (const std::vector<TIERGBTriple>* palette : {&learnt.Palette, &changed, &learnt.Palette}) {
      const TIERGBTriple* source = reinterpret_cast<const TIERGBTriple*>(b->GetScanline(3));
      std::vector<TIERGBTriple> row(source, source + w);
      learnt.Quantizer.MapColors(row.data(), w, palette->data());
      for (Integer x = 0; x < w; ++x) {
        const TIERGBTriple& c = source[x];
        ASSERT_EQ(row[std::size_t(x)], Mapped(*palette, learnt.Net.SearchByWalk(c.rgbtBlue, c.rgbtGreen, c.rgbtRed), c))
            << x;
      }
    }
  });
}

// The whole operation with the network's table: every pixel becomes the entry of its answer from a
// quantizer built alike, and progress follows each row.
TEST(TIEQuantizer, QuantizeColorsWritesEachPixelsEntry) {
  auto b = NoisyShading();
  const Integer w = b->GetWidth(), h = b->GetHeight();
  for (Integer lanes : kNeuQuantLaneWidths) {
    TNeuQuantLanesLimit limit(lanes);
    for (Integer colours : {256, 300}) {
      SCOPED_TRACE(colours);
      auto work = NoisyShading();
      std::vector<TIERGBTriple> pal(static_cast<std::size_t>(colours)), again(pal.size());
      std::vector<Integer> progress;
      IEQuantizeColors(*work, colours, pal.data(), [&](TObject*, Integer p) { progress.push_back(p); }, nullptr);
      TIEQuantizer q(*b, colours, -1, again.data());
      ASSERT_EQ(pal, again);
      std::vector<Integer> indexes(static_cast<std::size_t>(w));
      for (Integer y = 0; y < h; ++y) {
        const TIERGBTriple* row = reinterpret_cast<const TIERGBTriple*>(b->GetScanline(y));
        q.GetColorIndexes(row, w, indexes.data());
        const TIERGBTriple* done = reinterpret_cast<const TIERGBTriple*>(work->GetScanline(y));
        for (Integer x = 0; x < w; ++x)
          ASSERT_EQ(done[x], Mapped(pal, indexes[static_cast<std::size_t>(x)], row[x])) << x << "," << y;
      }
      ASSERT_EQ(progress.size(), static_cast<std::size_t>(h));
      for (Integer y = 0; y < h; ++y)
        ASSERT_EQ(progress[static_cast<std::size_t>(y)], static_cast<Integer>((y + 1) * 100 / (h + 0.5))) << y;
    }
  }
}

// Exact colours, boxes, and the network of a small image (no table) map each pixel to its entry as
// before, from memory and from a file.
TEST(TIEQuantizer, QuantizeColorsOfEachSmallStrategyWritesEachPixelsEntry) {
  struct TCase {
    const char* Name;
    Integer Colors, Method;  // -1: exact colours
    std::unique_ptr<TIEBitmap> (*Make)(TIELocation);
  };
  const TCase cases[] = {
      {"exact", 16, -1, [](TIELocation l) { return Cycling(l, 37, 13, 9); }},
      {"boxes", 64, 1, [](TIELocation l) { return Photo(l, 64, 48); }},
      {"network", 200, 0, [](TIELocation l) { return Photo(l, 64, 48); }},
  };
  for (const TCase& t : cases) {
    // The pixels read from a file image (a row mapped at a time) are those of the image in memory.
    std::vector<TIERGBTriple> inMemory;
    for (TIELocation loc : {ieMemory, ieFile}) {
      SCOPED_TRACE(testing::Message() << t.Name << " in " << LocationName(loc));
      auto b = t.Make(loc), work = t.Make(loc);
      std::vector<TIERGBTriple> pal(static_cast<std::size_t>(t.Colors)), again(pal.size());
      IEQuantizeColors(*work, t.Colors, pal.data(), nullptr, nullptr);
      TIEQuantizer q(*b, t.Colors, -1, again.data());
      ASSERT_EQ(pal, again);
      if (loc == ieMemory) {
        inMemory = pal;
      } else {
        ASSERT_EQ(pal, inMemory);
      }
      if (t.Method >= 0) {
        ASSERT_EQ(q.Method(), t.Method);
      }
      for (Integer y = 0; y < b->GetHeight(); ++y)
        for (Integer x = 0; x < b->GetWidth(); ++x) {
          const TIERGBTriple c = b->GetPixel24(x, y);
          ASSERT_EQ(work->GetPixel24(x, y), Mapped(pal, q.GetColorIndex(c), c)) << x << "," << y;
        }
    }
  }
}

// The network's palette and every index of a noisy image, pinned by checksums taken before its passes
// went into vector lanes and its lookups into runs: those must change nothing.
TEST(TIEQuantizer, NetworkResultsArePinned) {
  for (Integer lanes : kNeuQuantLaneWidths) {
    TNeuQuantLanesLimit limit(lanes);
    struct TCase {
      Integer Colors;
      std::uint64_t Palette, Indexes;
    };
    const Integer w = 1500, h = 1000;
    auto b = Noisy(w, h, 5, [](Integer x, Integer y, unsigned noise) {
      return TIERGBTriple{Byte(((x + 2 * y) >> 4) + (noise >> 10 & 31)), Byte(x / 6 + (noise >> 16 & 31)), Byte(y / 4 - (noise >> 22 & 31))};
    });
    auto fold = [](std::uint64_t Sum, std::uint64_t Value) { return (Sum ^ Value) * 1099511628211u; };
    for (const TCase& t : {TCase{256, 1173848466028951995u, 8130265561209667014u}, TCase{200, 9863118733922520093u, 11832013289163792766u}}) {
      std::vector<TIERGBTriple> pal(static_cast<std::size_t>(t.Colors));
      TIEQuantizer q(*b, t.Colors, -1, pal.data());
      std::uint64_t palette = 14695981039346656037u, indexes = palette;
      for (const TIERGBTriple& c : pal) palette = fold(palette, IEPackBGR(c));
      std::vector<Integer> row(static_cast<std::size_t>(w));
      for (Integer y = 0; y < h; ++y) {
        q.GetColorIndexes(reinterpret_cast<const TIERGBTriple*>(b->GetScanline(y)), w, row.data());
        for (Integer i : row) indexes = fold(indexes, static_cast<std::uint64_t>(i));
      }
      EXPECT_EQ(palette, t.Palette) << t.Colors;
      EXPECT_EQ(indexes, t.Indexes) << t.Colors;
    }
  }
}

TEST(TIEQuantizer, NearestPaletteIndex) {
  const TIERGBTriple pal[] = {{10, 10, 10}, {200, 0, 0}, {200, 0, 0}, {0, 0, 250}};
  EXPECT_EQ(IEFindNearestPaletteIndex(pal, 4, 190), 1);               // blue 190: the lower of two equal
  EXPECT_EQ(IEFindNearestPaletteIndex(pal, 4, 240 << 16), 3);         // red
  EXPECT_EQ(IEFindNearestPaletteIndex(pal, 4, 0x0B0B0B), 0);
  EXPECT_EQ(IEFindNearestPaletteIndex(pal, 0, 0x0B0B0B), 0);
}

}  // namespace
