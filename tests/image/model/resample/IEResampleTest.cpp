// Filtered scaling: the separable kernels against a double-precision reference of the contributor
// formula, the fast linear filter, area averaging, projections and the 1-bit reductions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "IEBitmapTestUtil.h"
#include "image/model/resample/IEResample.h"

namespace {

// The cast keeps the low eight bits, so values wrap: (1, 1) in channel 0 gives 82 * 7 + 1 = 575,
// stored as 63. The x * y term stops the pattern from being a plain slope, and c shifts it so that
// swapped channels show.
Byte ResamplePat(Integer x, Integer y, Integer c) { return static_cast<Byte>((x * 53 + y * 29 + c * 71) * 7 + x * y); }

std::unique_ptr<TIEBitmap> Patterned(TIELocation loc, Integer w, Integer h, TIEPixelFormat f) {
  auto b = MakeAt(loc, w, h, f);
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x) {
      if (f == ie24RGB) b->SetPixel24(x, y, TIERGBTriple{ResamplePat(x, y, 0), ResamplePat(x, y, 1), ResamplePat(x, y, 2)});
      else if (f == ie8g) b->SetPixel8(x, y, ResamplePat(x, y, 0));
      else b->SetPixelBit(x, y, (ResamplePat(x, y, 0) & 4) != 0);
    }
  return b;
}

// The reference: weights from the kernel in double precision, rounded to 256ths; sums divided with
// truncation; edges mirrored.
struct TRefWeights {
  // Lists[i] holds pairs of source index and weight in 256ths for destination index i. Mirroring
  // at an edge can put one source index in twice; the pairs are summed as they stand, not merged.
  std::vector<std::vector<std::pair<int, int>>> Lists;
};
TRefWeights RefWeights(int src, int dst, const TIEResampleFilterEntry& f) {
  // Ends map onto ends: 2 to 3 pixels gives scale 2 and centres 0, 0.5 and 1. With one pixel on
  // either side that formula would divide by zero or give scale 0, so the plain size ratio is
  // used.
  const double scale = (src == 1 || dst == 1) ? double(dst) / src : double(dst - 1) / (src - 1);
  TRefWeights r;
  r.Lists.resize(dst);
  for (int i = 0; i < dst; ++i) {
    const double c = i / scale;
    // Shrinking stretches the kernel over more source pixels. From 31 to 12, scale is 11 / 30, so
    // a support of 1 reaches about 2.73 pixels each way; the factor scale in the weight below
    // keeps the sum near 256.
    const double reach = scale < 1 ? f.Support / scale : f.Support;
    for (int j = int(std::floor(c - reach)); j <= int(std::ceil(c + reach)); ++j) {
      const double w = scale < 1 ? f.Kernel((c - j) * scale) * 256 * scale : f.Kernel(c - j) * 256;
      const int wi = int(std::nearbyint(w));
      if (!wi) continue;
      // The two edges mirror differently: -1 reads pixel 1, without repeating pixel 0, while src
      // reads src - 1, repeating the last pixel. The clamp that follows catches a reach longer
      // than the image, such as j = -2 with src = 1.
      int k = j < 0 ? -j : (j < src ? j : 2 * src - 1 - j);
      k = std::min(std::max(k, 0), src - 1);
      r.Lists[i].push_back({k, wi});
    }
  }
  return r;
}
int RefSettle(long long sum, long long weights) {
  // Division truncates towards zero. When the weights cancel to 0 the sum is reread as unsigned 32
  // bits and shifted, so a negative one becomes huge and ends at 255 after the clamp, while an
  // empty list gives 0.
  const long long v = weights ? sum / weights : (long long)((unsigned)(int)sum >> 8);
  return int(std::min(255LL, std::max(0LL, v)));
}
// Value of channel c of every pixel of the filtered image, rows top-down.
std::vector<int> RefSeparable(TIEBitmap& s, int dw, int dh, TResampleFilter filter, int ch) {
  const int sw = s.GetWidth(), sh = s.GetHeight();
  auto sample = [&](int x, int y, int c) -> int {
    if (s.GetPixelFormat() == ie1g) return s.GetPixelBit(x, y) ? 255 : 0;
    if (s.GetPixelFormat() == ie8g) return s.GetPixel8(x, y);
    const TIERGBTriple t = s.GetPixel24(x, y);
    return c == 0 ? t.rgbtBlue : c == 1 ? t.rgbtGreen : t.rgbtRed;
  };
  const TRefWeights h = RefWeights(sw, dw, IEResampleFilters[filter]), v = RefWeights(sh, dh, IEResampleFilters[filter]);
  std::vector<int> work(size_t(dw) * sh * ch), out(size_t(dw) * dh * ch);
  // The horizontal pass comes first, over the source rows, and its values are truncated and
  // clamped before the vertical pass. Swapping the passes or keeping exact sums in between could
  // change the expected values.
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < dw; ++x)
      for (int c = 0; c < ch; ++c) {
        long long sum = 0, ws = 0;
        for (auto [k, w] : h.Lists[x]) sum += (long long)w * sample(k, y, c), ws += w;
        work[(size_t(y) * dw + x) * ch + c] = RefSettle(sum, ws);
      }
  for (int y = 0; y < dh; ++y)
    for (int x = 0; x < dw; ++x)
      for (int c = 0; c < ch; ++c) {
        long long sum = 0, ws = 0;
        for (auto [k, w] : v.Lists[y]) sum += (long long)w * work[(size_t(k) * dw + x) * ch + c], ws += w;
        out[(size_t(y) * dw + x) * ch + c] = RefSettle(sum, ws);
      }
  return out;
}

struct TSepCase {
  TIEPixelFormat Format;
  TIELocation Loc;
  int SW, SH, DW, DH;
};

TEST(IEResample, SeparableFiltersMatchTheReference) {
  // The sizes enlarge, shrink and mix the two across the axes. The 1 x 40 and 40 x 1 sources reach
  // the plain-ratio branch of RefWeights.
  const TSepCase cases[] = {{ie24RGB, ieMemory, 13, 9, 29, 20}, {ie24RGB, ieFile, 31, 17, 12, 7},
                            {ie8g, ieMemory, 20, 11, 9, 30},    {ie8g, ieFile, 1, 40, 3, 17},
                            {ie1g, ieMemory, 27, 14, 10, 31},   {ie24RGB, ieMemory, 40, 1, 7, 3}};
  for (const TSepCase& c : cases)
    for (int f = rfTriangle; f <= rfLinear; ++f) {
      SCOPED_TRACE(testing::Message() << IEPixelFormatName(c.Format) << " " << c.SW << "x" << c.SH << " -> " << c.DW
                                      << "x" << c.DH << " filter " << f << " " << LocationName(c.Loc));
      auto src = Patterned(c.Loc, c.SW, c.SH, c.Format);
      auto dst = MakeAt(c.Loc, c.DW, c.DH, c.Format == ie8g ? ie8g : ie24RGB);
      // The loop over f needs rfTriangle to rfLinear to be consecutive, as each value is also an
      // index into IEResampleFilters.
      const TResampleFilter filter = static_cast<TResampleFilter>(f);
      if (c.Format == ie24RGB) IEResample24(*src, *dst, filter, nullptr, nullptr);
      else if (c.Format == ie8g) IEResample8Bit(*src, *dst, filter);
      else IEResample1Bit(*src, *dst, filter);
      const int ch = c.Format == ie24RGB ? 3 : 1;
      const std::vector<int> ref = RefSeparable(*src, c.DW, c.DH, filter, ch);
      for (int y = 0; y < c.DH; ++y)
        for (int x = 0; x < c.DW; ++x)
          for (int k = 0; k < (c.Format == ie8g ? 1 : 3); ++k) {
            // A 1-bit source is referenced with one channel but written as 24-bit grey, so its
            // three destination bytes are compared with the same value.
            const int expected = ref[(size_t(y) * c.DW + x) * ch + (ch == 3 ? k : 0)];
            ASSERT_EQ(dst->GetScanline(y)[x * (c.Format == ie8g ? 1 : 3) + k], expected) << x << "," << y << " c" << k;
          }
    }
}

// Scale is (3 - 1) / (2 - 1) = 2, so destination 0 and 2 sit on source pixels and 1 halfway
// between. Weights of 128 and 128 give (1280 + 12928) / 256 = 55.5, truncated to 55.
TEST(IEResample, TriangleEnlargingKeepsCornersAndMeansBetween) {
  auto src = MakeAt(ieMemory, 2, 2, ie8g);
  src->SetPixel8(0, 0, 10), src->SetPixel8(1, 0, 101), src->SetPixel8(0, 1, 200), src->SetPixel8(1, 1, 51);
  auto dst = MakeAt(ieMemory, 3, 3, ie8g);
  IEResample8Bit(*src, *dst, rfTriangle);
  EXPECT_EQ(dst->GetPixel8(0, 0), 10);
  EXPECT_EQ(dst->GetPixel8(2, 0), 101);
  EXPECT_EQ(dst->GetPixel8(0, 2), 200);
  EXPECT_EQ(dst->GetPixel8(2, 2), 51);
  EXPECT_EQ(dst->GetPixel8(1, 0), 55);   // (10 + 101) / 2
  EXPECT_EQ(dst->GetPixel8(0, 1), 105);  // (10 + 200) / 2
}

TEST(IEResample, OnePixelSourceFillsTheDestination) {
  auto src = MakeAt(ieMemory, 1, 1, ie24RGB);
  src->SetPixel24(0, 0, TIERGBTriple{1, 2, 3});
  for (TIELocation loc : {ieMemory, ieFile}) {
    auto dst = MakeAt(loc, 5, 4, ie24RGB);
    // Clearing first means a pixel the resampler skips cannot pass by chance.
    dst->Fill(0);
    IEResample24(*src, *dst, rfLanczos3, nullptr, nullptr);
    for (Integer y = 0; y < 4; ++y)
      for (Integer x = 0; x < 5; ++x) ASSERT_EQ(dst->GetPixel24(x, y), (TIERGBTriple{1, 2, 3}));
  }
}

TEST(IEResample, SeparableProgressRisesBelowHundred) {
  auto src = Patterned(ieMemory, 30, 20, ie24RGB);
  auto dst = MakeAt(ieMemory, 12, 25, ie24RGB);
  std::vector<Integer> reports;
  IEResample24(*src, *dst, rfMitchell, nullptr, [&](TObject*, Integer p) { reports.push_back(p); });
  // One report per source row in the horizontal pass, 20, and one per destination column in the
  // vertical pass, 12. Dividing by 32.5 rather than 32 keeps the last report at 98: 3200 / 32.5 =
  // 98.46.
  ASSERT_EQ(reports.size(), 20u + 12u);
  EXPECT_EQ(reports.front(), static_cast<Integer>(100 / 32.5));
  for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_GE(reports[i], reports[i - 1]);
  EXPECT_LT(reports.back(), 100);
  EXPECT_EQ(reports.back(), static_cast<Integer>(32 * 100 / 32.5));
}

TEST(IEResample, FastLinearSameSizeCopiesAndHalvingAveragesThree) {
  auto src = Patterned(ieFile, 8, 3, ie24RGB);
  auto same = MakeAt(ieMemory, 8, 3, ie24RGB);
  IEResample24(*src, *same, rfFastLinear, nullptr, nullptr);
  for (Integer y = 0; y < 3; ++y)
    for (Integer x = 0; x < 8; ++x) ASSERT_EQ(same->GetPixel24(x, y), src->GetPixel24(x, y));

  auto g = Patterned(ieMemory, 8, 1, ie8g);
  auto half = MakeAt(ieMemory, 4, 1, ie8g);
  IEResample8Bit(*g, *half, rfFastLinear);
  // Each block starts at 2 * i and is three wide, sharing an end pixel with the next. The loop
  // stops at 2, since i = 3 would read pixel 8 of a row that ends at 7; that last column is
  // expected to equal pixel 6 alone.
  for (Integer i = 0; i < 3; ++i)
    EXPECT_EQ(half->GetPixel8(i, 0), (g->GetPixel8(2 * i, 0) + g->GetPixel8(2 * i + 1, 0) + g->GetPixel8(2 * i + 2, 0)) / 3);
  EXPECT_EQ(half->GetPixel8(3, 0), g->GetPixel8(6, 0));
}

TEST(IEResample, FastLinearEnlargingInterpolatesOn17Bits) {
  auto g = MakeAt(ieMemory, 2, 1, ie8g);
  g->SetPixel8(0, 0, 200), g->SetPixel8(1, 0, 11);
  auto wide = MakeAt(ieMemory, 6, 1, ie8g);
  IEResample8Bit(*g, *wide, rfFastLinear);
  for (Integer i = 0; i < 6; ++i) {
    const double p = i / 3.0;
    // The fraction is cut to 17 bits. At i = 1 it is 43690, and -189 * 43690 / 131072 = -62.999
    // floors to -63, giving 137 where truncation would give 138. From i = 3 the neighbour is
    // clamped to pixel 1, so the result stays 11.
    const int s = int(p), f = int((p - s) * 131072);
    const int a = g->GetPixel8(s, 0), b = g->GetPixel8(std::min(s + 1, 1), 0);
    EXPECT_EQ(wide->GetPixel8(i, 0), a + int(std::floor((b - a) * double(f) / 131072))) << i;
  }
}

TEST(IEResample, ProjectionsKeepThinLines) {
  // A 1-bit white image with one black pixel, and its inverse.
  auto white = MakeAt(ieMemory, 8, 8, ie1g);
  white->Fill(1);
  white->SetPixelBit(5, 2, false);
  auto half = MakeAt(ieMemory, 4, 4, ie24RGB);
  IEResample1Bit(*white, *half, rfProjectBW);
  // The destination was made as 24-bit; a projection turns it into a 1-bit bitmap, so the next
  // call starts from one already in that format.
  ASSERT_EQ(half->GetPixelFormat(), ie1g);
  int black = 0;
  for (Integer y = 0; y < 4; ++y)
    for (Integer x = 0; x < 4; ++x) black += !half->GetPixelBit(x, y);
  EXPECT_GE(black, 1);
  EXPECT_FALSE(half->GetPixelBit(3, 1));  // block of column 3: source 4..6, row 1: source 0..2
  IEResample1Bit(*white, *half, rfProjectWB);
  for (Integer y = 0; y < 4; ++y)
    for (Integer x = 0; x < 4; ++x) EXPECT_TRUE(half->GetPixelBit(x, y));

  // 24-bit: (128, 128, 128) is neither dark nor light.
  auto mid = MakeAt(ieMemory, 4, 4, ie24RGB);
  mid->Fill(0x808080);
  auto d = MakeAt(ieMemory, 2, 2, ie24RGB);
  // Mid grey is not dark, so the black-keeping projection leaves white; below, it is not light
  // either, so the white-keeping one leaves black.
  IEResample24(*mid, *d, rfProjectBW, nullptr, nullptr);
  for (Integer y = 0; y < 2; ++y)
    for (Integer x = 0; x < 2; ++x) EXPECT_TRUE(d->GetPixelBit(x, y));
  IEResample24(*mid, *d, rfProjectWB, nullptr, nullptr);
  for (Integer y = 0; y < 2; ++y)
    for (Integer x = 0; x < 2; ++x) EXPECT_FALSE(d->GetPixelBit(x, y));
}

TEST(IEResample, InterpolatedFiltersOnAUniformImage) {
  for (auto [sw, sh, dw, dh] : {std::tuple{10, 7, 23, 15}, std::tuple{30, 20, 7, 9}, std::tuple{9, 30, 20, 6}}) {
    auto src = MakeAt(ieMemory, sw, sh, ie24RGB);
    src->Fill(0x5A3C1E);  // red 0x1E, green 0x3C, blue 0x5A
    for (TResampleFilter f : {rfBilinear, rfBicubic}) {
      auto dst = MakeAt(ieMemory, dw, dh, ie24RGB);
      IEResample24(*src, *dst, f, nullptr, nullptr);
      for (Integer y = 0; y < dh; ++y)
        for (Integer x = 0; x < dw; ++x) {
          const TIERGBTriple c = dst->GetPixel24(x, y);
          // Truncation may lose one level, so one below the fill colour is accepted but one above
          // is not.
          ASSERT_TRUE(c.rgbtRed == 0x1E || c.rgbtRed == 0x1D) << int(c.rgbtRed) << " at " << x << "," << y;
          ASSERT_TRUE(c.rgbtGreen == 0x3C || c.rgbtGreen == 0x3B);
          ASSERT_TRUE(c.rgbtBlue == 0x5A || c.rgbtBlue == 0x59);
        }
    }
  }
}

TEST(IEResample, InterpolatedFollowsAGradient) {
  // A horizontal ramp enlarged keeps increasing from left to right.
  auto src = MakeAt(ieMemory, 6, 2, ie24RGB);
  for (Integer y = 0; y < 2; ++y)
    for (Integer x = 0; x < 6; ++x) src->SetPixel24(x, y, TIERGBTriple{Byte(x * 40), Byte(x * 40), Byte(x * 40)});
  for (TResampleFilter f : {rfBilinear, rfBicubic}) {
    auto dst = MakeAt(ieMemory, 17, 3, ie24RGB);
    IEResample24(*src, *dst, f, nullptr, nullptr);
    // Bilinear rises but for truncation; the cubic kernel may overshoot near the edge.
    if (f == rfBilinear) {
      for (Integer x = 1; x < 17; ++x) EXPECT_GE(dst->GetPixel24(x, 1).rgbtRed + 1, dst->GetPixel24(x - 1, 1).rgbtRed);
    }
    // Both filters must hold the ends of the ramp: the first pixel stays below the second source
    // column, 40, and the last above the fifth, 160.
    EXPECT_LT(dst->GetPixel24(0, 1).rgbtRed, 40);
    EXPECT_GT(dst->GetPixel24(16, 1).rgbtRed, 160);
  }
}

TEST(IEResample, CubicInterpolate) {
  EXPECT_DOUBLE_EQ(IECubicInterpolate(77, 77, 77, 77, 0.3), 77);
  EXPECT_DOUBLE_EQ(IECubicInterpolate(0, 255, 255, 0, 0.5), 255);
  EXPECT_DOUBLE_EQ(IECubicInterpolate(10, 20, 30, 40, 0), 20);
}

TEST(IEResample, OneBitToGray) {
  // Shrinking a checkerboard by two averages to mid-grey inside.
  auto chk = MakeAt(ieMemory, 16, 16, ie1g);
  for (Integer y = 0; y < 16; ++y)
    for (Integer x = 0; x < 16; ++x) chk->SetPixelBit(x, y, (x + y) & 1);
  auto grey = MakeAt(ieFile, 8, 8, ie24RGB);
  IEResample1Bit(*chk, *grey, rfFastLinear);
  // The border is left out and a margin of 30 allowed: a 3 x 3 block of a checkerboard holds four
  // or five white pixels, which average 113 or 141, not 127.
  for (Integer y = 1; y < 7; ++y)
    for (Integer x = 1; x < 7; ++x) {
      const TIERGBTriple c = grey->GetPixel24(x, y);
      EXPECT_EQ(c.rgbtRed, c.rgbtGreen);
      EXPECT_NEAR(c.rgbtRed, 127, 30) << x << "," << y;
    }
  // An all-white image shrinks to white, an all-black one to black.
  chk->Fill(1);
  IEShrink1BitToGray(*chk, 0, 0, 15, 15, *grey);
  EXPECT_EQ(grey->GetPixel24(3, 3), (TIERGBTriple{255, 255, 255}));
  // Enlarging interpolates between 0 and 255.
  auto two = MakeAt(ieMemory, 2, 1, ie1g);
  two->SetPixelBit(0, 0, false), two->SetPixelBit(1, 0, true);
  auto wide = MakeAt(ieMemory, 4, 2, ie24RGB);
  IEResample1Bit(*two, *wide, rfBilinear);
  EXPECT_EQ(wide->GetPixel24(0, 0).rgbtRed, 0);
  EXPECT_EQ(wide->GetPixel24(1, 0).rgbtRed, 127);  // 255 x 65536 / 131072, floored
  // Column 3 lies at 1.5 in the source, past the last pixel, whose value is held; row 1 comes from
  // the single source row.
  EXPECT_EQ(wide->GetPixel24(3, 1).rgbtRed, 255);
}

}  // namespace
