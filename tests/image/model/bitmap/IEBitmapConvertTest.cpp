// Every pair of pixel formats against a per-pixel reference written from the conversion rules, at
// both storage locations, with an alpha channel that must come across unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "IEBitmapTestUtil.h"
#include "image/model/pixels/IEColorSpaces.h"
#include "image/model/quantize/TIEQuantizer.h"

namespace {

const Integer W = 37, H = 11;  // a width that leaves a partial byte in 1-bit rows
const TIEPixelFormat Formats[] = {ie1g, ie8p, ie8g, ie16g, ie24RGB, ie32f, ieCMYK, ieRGB48, ieCIELab};
// Ordered-dither thresholds, with each value from 0 to 63 present once. The tests index it as M[x
// & 7][y & 7], so the first index is the column; swapping the two would mirror the pattern.
const int M[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                     {12, 44, 4, 36, 14, 46, 6, 38},  {60, 28, 52, 20, 62, 30, 54, 22},
                     {3, 35, 11, 43, 1, 33, 9, 41},   {51, 19, 59, 27, 49, 17, 57, 25},
                     {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21}};

// The low byte of a fixed formula, so a test can recompute the value a pixel was given without
// storing it. Pat(3, 4, 0) is (111 + 404) * 13 + 12 = 6707, whose low byte is 51. Different salts
// give the channels of one pixel different values.
Byte Pat(Integer x, Integer y, int salt) { return static_cast<Byte>((x * 37 + y * 101 + salt * 59) * 13 + (x * y)); }

// A source with varied pixels in every format; floats reach beyond 0..1.
std::unique_ptr<TIEBitmap> MakeSource(TIELocation loc, TIEPixelFormat f) {
  auto b = MakeAt(loc, W, H, f);
  // The indexes written below mean nothing without colours, so the palette is filled with three
  // independent patterns, which makes a swapped channel show up.
  if (f == ie8p)
    for (int i = 0; i < 256; ++i) b->SetPaletteColor(i, TIERGBTriple{Pat(i, 1, 1), Pat(i, 2, 2), Pat(i, 3, 3)});
  for (Integer y = 0; y < H; ++y)
    for (Integer x = 0; x < W; ++x) {
      const Byte p = Pat(x, y, 0), q = Pat(x, y, 1), r = Pat(x, y, 2), s = Pat(x, y, 3);
      switch (f) {
        case ie1g: b->SetPixelBit(x, y, p & 1); break;
        case ie8p:
        case ie8g: b->SetPixel8(x, y, p); break;
        case ie16g: b->SetPixel16(x, y, static_cast<Word>(p << 8 | q)); break;
        case ie24RGB: b->SetPixel24(x, y, TIERGBTriple{p, q, r}); break;
        // The ordinary values run from -0.02 to about 1.04, and each pixel whose running number
        // divides by 29 gets 1.5, so conversions meet input below zero and above one.
        case ie32f: b->SetPixel32f(x, y, (x + y * W) % 29 == 0 ? 1.5f : p / 240.0f - 0.02f); break;
        case ieCMYK: b->SetPixelCMYK(x, y, p | q << 8 | r << 16 | static_cast<Cardinal>(s) << 24); break;
        case ieRGB48: b->SetPixel48(x, y, TRGB48{Word(p << 8 | s), Word(q << 8 | r), Word(r << 8 | p)}); break;
        case ieCIELab: b->SetPixel24(x, y, TIERGBTriple{p, q, r}); break;
        default: break;
      }
    }
  // Salt 7 is not used for any pixel channel, so colour data that ends up in the alpha channel is
  // noticed. The tests compare against this same Pat(x, y, 7) after converting.
  for (Integer y = 0; y < H; ++y)
    for (Integer x = 0; x < W; ++x) b->SetAlpha(x, y, Pat(x, y, 7));
  return b;
}

// ---- the reference, pixel by pixel from the rules
Byte Grey8(TIERGBTriple c) { return static_cast<Byte>((c.rgbtRed * 21 + c.rgbtGreen * 71 + c.rgbtBlue * 8) / 100); }
// The factor 257 spreads a byte over 16 bits (255 * 257 = 65535) and the weights add up to 1000,
// so white gives exactly 65535. The largest sum, 65535000, fits in 32 bits, and the division comes
// last to lose nothing earlier.
Word Grey16(TIERGBTriple c) {
  return static_cast<Word>((212u * 257 * c.rgbtRed + 713u * 257 * c.rgbtGreen + 75u * 257 * c.rgbtBlue) / 1000);
}
// The sum is formed in long double and narrowed once at the end. The tests compare floats for
// equality, so rounding at another step could make them fail.
Single GreyF(TIERGBTriple c) {
  return static_cast<Single>((0.2126L * c.rgbtRed + 0.7152L * c.rgbtGreen + 0.0722L * c.rgbtBlue) / 255);
}
// Out-of-range floats must wrap, not clamp. Going through a 64-bit integer makes the later cast to
// Byte or Word keep the low bits, whereas casting such a double straight to Byte would be
// undefined. For 1.5 * 255 = 382.5 the result is 382, then 126.
Int64 Tr(double v) { return static_cast<Int64>(v); }

// The base of the other references, which fall back to it for formats they have no case for. The
// triple is filled blue, green, red, which is why the 48-bit case lists w.b first.
TIERGBTriple Ref24(TIEBitmap& s, Integer x, Integer y) {
  switch (s.GetPixelFormat()) {
    case ie1g: { const Byte v = s.GetPixelBit(x, y) ? 255 : 0; return {v, v, v}; }
    case ie8p: { TIERGBTriple c; s.GetPaletteColor(s.GetPixel8(x, y), c); return c; }
    case ie8g: { const Byte v = s.GetPixel8(x, y); return {v, v, v}; }
    case ie16g: { const Byte v = s.GetPixel16(x, y) >> 8; return {v, v, v}; }
    case ie32f: { const Byte v = static_cast<Byte>(Tr(s.GetPixel32f(x, y) * 255.0)); return {v, v, v}; }
    case ieCMYK: { TIERGBTriple c; CMYKToRGB(s.GetPixelCMYK(x, y), c); return c; }
    case ieRGB48: { const TRGB48 w = s.GetPixel48(x, y); return {Byte(w.b >> 8), Byte(w.g >> 8), Byte(w.r >> 8)}; }
    case ieCIELab: return IECIELab2RGB(s.GetPixel24(x, y));
    default: return s.GetPixel24(x, y);
  }
}
// The grey formats are read directly; the rest are first reduced to 24 bits and then weighted by
// Grey8. A 48-bit pixel therefore loses its low bytes before the weighting, unlike in Ref16.
Byte Ref8(TIEBitmap& s, Integer x, Integer y) {
  switch (s.GetPixelFormat()) {
    case ie16g: return s.GetPixel16(x, y) >> 8;
    case ie32f: return static_cast<Byte>(Tr(s.GetPixel32f(x, y) * 255.0));
    case ie8g: return s.GetPixel8(x, y);
    default: return Grey8(Ref24(s, x, y));  // ie1g gives 255 / 0 this way too
  }
}
Word Ref16(TIEBitmap& s, Integer x, Integer y) {
  switch (s.GetPixelFormat()) {
    case ie1g: return s.GetPixelBit(x, y) ? 65535 : 0;
    case ie8g: return s.GetPixel8(x, y) * 257;
    case ie32f: return static_cast<Word>(Tr(s.GetPixel32f(x, y) * 65535.0));
    // Here the full 16-bit channels are weighted. Going through Ref24 would drop the low bytes and
    // give another result. The unsigned sum stays within 1000 * 65535 and cannot overflow 32 bits.
    case ieRGB48: { const TRGB48 w = s.GetPixel48(x, y); return Word((212u * w.r + 713u * w.g + 75u * w.b) / 1000); }
    default: return Grey16(Ref24(s, x, y));
  }
}
Single RefF(TIEBitmap& s, Integer x, Integer y) {
  switch (s.GetPixelFormat()) {
    case ie1g: return s.GetPixelBit(x, y) ? 1.0f : 0.0f;
    case ie8g: return static_cast<Single>(s.GetPixel8(x, y) / 255.0L);
    case ie16g: return static_cast<Single>(s.GetPixel16(x, y) / 65535.0L);
    case ieRGB48: {
      const TRGB48 w = s.GetPixel48(x, y);
      // Each channel is divided by 256 and not by 257, so full white comes out near 1.0039 and not
      // as 1.0. The expected values depend on this.
      return static_cast<Single>((0.2126L * w.r / 256 + 0.7152L * w.g / 256 + 0.0722L * w.b / 256) / 255);
    }
    default: return GreyF(Ref24(s, x, y));
  }
}
// Grey sources put one 16-bit value in all three channels, and a float is scaled by 65535 directly
// to keep its precision. Other sources go through 24 bits and are widened by 257, so 0x12 becomes
// 0x1212.
TRGB48 Ref48(TIEBitmap& s, Integer x, Integer y) {
  switch (s.GetPixelFormat()) {
    case ie16g: { const Word v = s.GetPixel16(x, y); return {v, v, v}; }
    case ie32f: { const Word v = static_cast<Word>(Tr(s.GetPixel32f(x, y) * 65535.0)); return {v, v, v}; }
    default: {
      const TIERGBTriple c = Ref24(s, x, y);
      return {Word(c.rgbtRed * 257), Word(c.rgbtGreen * 257), Word(c.rgbtBlue * 257)};
    }
  }
}

// The threshold conversion: black below the grey of the mean colour (per-row means, then their mean).
std::vector<bool> RefThreshold(TIEBitmap& s) {
  Int64 r = 0, g = 0, b = 0;
  for (Integer y = 0; y < H; ++y) {
    Int64 sr = 0, sg = 0, sb = 0;
    for (Integer x = 0; x < W; ++x) {
      const TIERGBTriple c = Ref24(s, x, y);
      sr += c.rgbtRed, sg += c.rgbtGreen, sb += c.rgbtBlue;
    }
    // Both divisions truncate, first per row and then over the rows. One division of the grand
    // total could give a slightly higher mean, and with it another threshold.
    r += sr / W, g += sg / W, b += sb / W;
  }
  // The lower bound of 1 matters for a black image: with a threshold of 0 the test grey >= t would
  // hold for black pixels too and turn them white.
  const int t = std::max<int>(1, Grey8(TIERGBTriple{Byte(b / H), Byte(g / H), Byte(r / H)}));
  std::vector<bool> bits;
  for (Integer y = 0; y < H; ++y)
    for (Integer x = 0; x < W; ++x) bits.push_back(Grey8(Ref24(s, x, y)) >= t);
  return bits;
}

// One test parameter: the source format, the target format and the storage location.
struct TPair {
  TIEPixelFormat From, To;
  TIELocation Loc;
};
// Test names must be unique, and the location is part of the name because each pair of formats
// occurs once per location.
std::string PairName(const ::testing::TestParamInfo<TPair>& info) {
  return std::string(IEPixelFormatName(info.param.From)) + "_to_" + IEPixelFormatName(info.param.To) + "_" +
         LocationName(info.param.Loc);
}
// Nine sources times eight targets, less the eight pairs of equal formats, gives 64 pairs per
// location and 128 in all. ie8p is left out as a target because its indexes depend on a palette
// and need tests of their own.
std::vector<TPair> AllPairs() {
  std::vector<TPair> pairs;
  for (TIELocation loc : {ieMemory, ieFile})
    for (TIEPixelFormat from : Formats)
      for (TIEPixelFormat to : Formats)
        if (from != to && to != ie8p) pairs.push_back({from, to, loc});
  return pairs;
}

class IEConvertPair : public ::testing::TestWithParam<TPair> {};
INSTANTIATE_TEST_SUITE_P(Pairs, IEConvertPair, ::testing::ValuesIn(AllPairs()), PairName);

TEST_P(IEConvertPair, MatchesThePerPixelRuleAndKeepsAlpha) {
  const TPair p = GetParam();
  for (Byte method : {Byte(0), Byte(1)}) {
    // OneBitMethod is varied for ie1g targets alone; the others run once, with method 1.
    if (method == 0 && p.To != ie1g) continue;
    SCOPED_TRACE(method);
    // MakeSource is deterministic, so src and img start out identical. ConvertTo overwrites img in
    // place, and the references need the unconverted pixels that src still holds.
    auto src = MakeSource(p.Loc, p.From);
    auto img = MakeSource(p.Loc, p.From);
    img->OneBitMethod = method;
    img->ConvertTo(p.To);
    ASSERT_EQ(img->GetPixelFormat(), p.To);
    ASSERT_EQ(img->GetLocation(), p.Loc);
    ASSERT_EQ(img->GetWidth(), W);
    ASSERT_EQ(img->GetHeight(), H);
    // The threshold depends on the mean of the whole image, so these bits are worked out before
    // the pixel loop and stored row by row, to be read at y * W + x.
    const std::vector<bool> thresholded = p.To == ie1g && method == 1 ? RefThreshold(*src) : std::vector<bool>{};
    for (Integer y = 0; y < H; ++y)
      for (Integer x = 0; x < W; ++x) {
        SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
        ASSERT_EQ(img->GetAlpha(x, y), Pat(x, y, 7));
        switch (p.To) {
          case ie1g: {
            // The grey is cut to 0..63 and must exceed the matrix value strictly. Greys 0 to 3 set
            // no pixel, and even white, at 63, leaves the one cell of each tile that holds 63
            // unset.
            const bool expected = method == 1 ? bool(thresholded[y * W + x]) : M[x & 7][y & 7] < (Ref8(*src, x, y) >> 2);
            ASSERT_EQ(img->GetPixelBit(x, y), expected);
            break;
          }
          case ie8g: ASSERT_EQ(img->GetPixel8(x, y), Ref8(*src, x, y)); break;
          case ie16g: ASSERT_EQ(img->GetPixel16(x, y), Ref16(*src, x, y)); break;
          case ie24RGB: ASSERT_EQ(img->GetPixel24(x, y), Ref24(*src, x, y)); break;
          case ie32f: ASSERT_EQ(img->GetPixel32f(x, y), RefF(*src, x, y)); break;
          case ieRGB48: ASSERT_EQ(img->GetPixel48(x, y), Ref48(*src, x, y)); break;
          case ieCMYK: {
            const TIERGBTriple c = Ref24(*src, x, y);
            // RGBToCMYK is given red in bits 16 to 23, green in bits 8 to 15 and blue in the
            // lowest byte.
            ASSERT_EQ(img->GetPixelCMYK(x, y), RGBToCMYK(c.rgbtRed << 16 | c.rgbtGreen << 8 | c.rgbtBlue));
            break;
          }
          case ieCIELab: ASSERT_EQ(img->GetPixel24(x, y), IERGB2CIELab(Ref24(*src, x, y))); break;
          default: break;
        }
      }
  }
}

// Targets ie8p from formats with a grey palette or the two-entry 1-bit palette.
TEST(IEConvertToPalette, GreyAndOneBitSourcesIndexTheirOwnPalette) {
  for (TIELocation loc : {ieMemory, ieFile})
    for (TIEPixelFormat from : {ie1g, ie8g, ie16g, ie32f}) {
      SCOPED_TRACE(IEPixelFormatName(from));
      auto src = MakeSource(loc, from);
      auto img = MakeSource(loc, from);
      img->ConvertTo(ie8p);
      ASSERT_EQ(img->GetPixelFormat(), ie8p);
      for (Integer i = 0; i < 256; ++i) {
        TIERGBTriple c;
        img->GetPaletteColor(i, c);
        // A 1-bit source yields black at entry 0, white at entry 1 and black in the remaining
        // entries; a grey source yields the ramp in which entry i is grey i.
        const Byte g = from == ie1g ? (i == 1 ? 255 : 0) : Byte(i);
        ASSERT_EQ(c, (TIERGBTriple{g, g, g})) << i;
      }
      for (Integer y = 0; y < H; ++y)
        for (Integer x = 0; x < W; ++x) {
          // Because of those palettes the expected index is simply the source bit, or the 8-bit
          // grey itself.
          ASSERT_EQ(img->GetPixel8(x, y), from == ie1g ? Byte(src->GetPixelBit(x, y)) : Ref8(*src, x, y));
          ASSERT_EQ(img->GetAlpha(x, y), Pat(x, y, 7));
        }
    }
}

// Colour targets ie8p through the quantizer: each index is the quantizer's index of the pixel's
// colour over the image's own palette; sources without a rule of their own pass through ie24RGB.
TEST(IEConvertToPalette, ColourSourcesGoThroughTheQuantizer) {
  for (TIELocation loc : {ieMemory, ieFile})
    for (TIEPixelFormat from : {ie24RGB, ieRGB48, ieCMYK, ieCIELab})
      for (Integer colours : {16, 256}) {
        SCOPED_TRACE(testing::Message() << IEPixelFormatName(from) << " " << colours << " " << LocationName(loc));
        auto rgb = MakeSource(loc, from);
        rgb->ConvertTo(ie24RGB);
        std::vector<TIERGBTriple> pal(256);
        // This quantizer sees the same 24-bit pixels and colour count as ConvertTo should use, so
        // its palette and answers serve as the reference. The buffer holds 256 entries even when
        // 16 are asked for, and the comparison below stops at the count asked for.
        TIEQuantizer q(*rgb, colours, -1, pal.data());
        auto img = MakeSource(loc, from);
        img->QuantizeColorCount = colours;
        img->ConvertTo(ie8p);
        ASSERT_EQ(img->GetPixelFormat(), ie8p);
        for (Integer i = 0; i < colours; ++i) {
          TIERGBTriple c;
          img->GetPaletteColor(i, c);
          ASSERT_EQ(c, pal[static_cast<std::size_t>(i)]) << i;
        }
        for (Integer y = 0; y < H; ++y)
          for (Integer x = 0; x < W; ++x) {
            ASSERT_EQ(img->GetPixel8(x, y), q.GetColorIndex(rgb->GetPixel24(x, y)));
            ASSERT_EQ(img->GetAlpha(x, y), Pat(x, y, 7));
          }
      }
}

// Images large enough for the network's lookup cache, of odd widths, through each quantizer: ConvertTo
// looks rows up at once, and every index must equal the quantizer's own answer for the pixel.
TEST(IEConvertToPalette, LargeOddWidthsMatchThePixelByPixelLookup) {
  struct Case {
    Integer Width, Height, Colours;
  };
  for (const Case c : {Case{1025, 1031, 256}, Case{2047, 513, 200}, Case{1025, 1031, 64}}) {
    SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height << ", " << c.Colours << " colours");
    auto rgb = MakeAt(ieMemory, c.Width, c.Height, ie24RGB);
    unsigned noise = 7;
    for (Integer y = 0; y < c.Height; ++y)
      for (Integer x = 0; x < c.Width; ++x) {
        // A fixed seed and unsigned wrap-around make the noise the same on each run. The upper
        // bits are used, giving t from 0 to 28.
        noise = noise * 1103515245u + 12345u;
        const Integer t = static_cast<Integer>((noise >> 16) % 29);
        // The casts to Byte wrap on purpose or not at all depending on t: in column 0 a t of 5
        // makes red 251, so smooth gradients are mixed with sudden jumps in colour.
        rgb->SetPixel24(x, y, TIERGBTriple{Byte(y * 255 / c.Height + t), Byte((x + y) * 200 / (c.Width + c.Height) + t / 2),
                                           Byte(x * 255 / c.Width - t)});
      }
    auto img = MakeAt(ieMemory, c.Width, c.Height, ie24RGB);
    // The pixels are copied so that rgb stays at 24 bits for the lookups after img has been
    // converted.
    img->Assign(*rgb);
    std::vector<TIERGBTriple> pal(256);
    TIEQuantizer q(*rgb, c.Colours, -1, pal.data());
    img->QuantizeColorCount = c.Colours;
    img->ConvertTo(ie8p);
    for (Integer i = 0; i < c.Colours; ++i) {
      TIERGBTriple e;
      img->GetPaletteColor(i, e);
      ASSERT_EQ(e, pal[static_cast<std::size_t>(i)]) << i;
    }
    for (Integer y = 0; y < c.Height; ++y)
      for (Integer x = 0; x < c.Width; ++x) ASSERT_EQ(img->GetPixel8(x, y), q.GetColorIndex(rgb->GetPixel24(x, y))) << x << "," << y;
  }
}

// Three colours fit into a palette with room to spare, so the trip to ie8p and back must lose
// nothing.
TEST(IEConvertToPalette, FewColoursComeBackExactly) {
  auto img = MakeAt(ieMemory, 9, 4, ie24RGB);
  const TIERGBTriple colours[3] = {{10, 20, 30}, {200, 100, 0}, {1, 2, 3}};
  for (Integer y = 0; y < 4; ++y)
    for (Integer x = 0; x < 9; ++x) img->SetPixel24(x, y, colours[(x + y) % 3]);
  img->QuantizeColorCount = 1000;  // more than a palette holds: 256
  img->ConvertTo(ie8p);
  img->ConvertTo(ie24RGB);
  for (Integer y = 0; y < 4; ++y)
    for (Integer x = 0; x < 9; ++x) ASSERT_EQ(img->GetPixel24(x, y), colours[(x + y) % 3]);
}

TEST(IEConvertEdges, SingleValuesOfTheRules) {
  auto white = MakeAt(ieMemory, 1, 1, ie24RGB);
  white->SetPixel24(0, 0, TIERGBTriple{255, 255, 255});
  auto w8 = std::make_unique<TIEBitmap>(), w16 = std::make_unique<TIEBitmap>(), wf = std::make_unique<TIEBitmap>();
  // The copies are taken before any conversion, since ConvertTo changes the image in place.
  w8->Assign(*white), w16->Assign(*white), wf->Assign(*white);
  w8->ConvertTo(ie8g), w16->ConvertTo(ie16g), wf->ConvertTo(ie32f);
  EXPECT_EQ(w8->GetPixel8(0, 0), 255);
  EXPECT_EQ(w16->GetPixel16(0, 0), 65535);
  EXPECT_EQ(wf->GetPixel32f(0, 0), 1.0f);

  auto g16 = MakeAt(ieMemory, 1, 1, ie16g);
  g16->SetPixel16(0, 0, 0x1234);
  auto g16c = std::make_unique<TIEBitmap>();
  g16c->Assign(*g16);
  g16->ConvertTo(ie8g);
  g16c->ConvertTo(ie24RGB);
  EXPECT_EQ(g16->GetPixel8(0, 0), 0x12);
  EXPECT_EQ(g16c->GetPixel24(0, 0), (TIERGBTriple{0x12, 0x12, 0x12}));

  auto f = MakeAt(ieMemory, 1, 1, ie32f);
  f->SetPixel32f(0, 0, 1.5f);
  f->ConvertTo(ie8g);
  EXPECT_EQ(f->GetPixel8(0, 0), 126);  // low byte of 382

  auto pal = MakeAt(ieMemory, 1, 1, ie8p);
  pal->SetPaletteColor(3, TIERGBTriple{0, 0, 255});
  pal->SetPixel8(0, 0, 3);
  auto pal48 = std::make_unique<TIEBitmap>();
  pal48->Assign(*pal);
  pal->ConvertTo(ie8g);
  pal48->ConvertTo(ieRGB48);
  // Pure red gives 255 * 21 / 100 = 53.55, truncated to 53.
  EXPECT_EQ(pal->GetPixel8(0, 0), 53);
  EXPECT_EQ(pal48->GetPixel48(0, 0), (TRGB48{65535, 0, 0}));
}

TEST(IEConvertEdges, OrderedDitherOfMidGreySetsHalfOfEveryTile) {
  for (TIEPixelFormat from : {ie8g, ie32f}) {
    auto g = MakeAt(ieMemory, 16, 16, from);
    // The small addition keeps the stored Single above 128 / 255. Rounded below it, the product
    // with 255 could truncate to 127, which gives v = 31 and one pixel fewer in each tile.
    g->Fill(from == ie8g ? 128 : 128 / 255.0 + 1e-6);  // v = 32 either way
    g->OneBitMethod = 0;
    g->ConvertTo(ie1g);
    int set = 0;
    for (Integer y = 0; y < 16; ++y)
      for (Integer x = 0; x < 16; ++x) {
        EXPECT_EQ(g->GetPixelBit(x, y), M[x & 7][y & 7] < 32);
        set += g->GetPixelBit(x, y);
      }
    // A 16 x 16 image holds four tiles, and 32 of the 64 thresholds lie below 32.
    EXPECT_EQ(set, 4 * 32) << IEPixelFormatName(from);
  }
}

TEST(IEConvertEdges, ThroughTwentyFourBitEqualsTheTwoSteps) {
  auto a = MakeSource(ieMemory, ie1g);
  auto b = MakeSource(ieMemory, ie1g);
  a->ConvertTo(ieCIELab);
  b->ConvertTo(ie24RGB);
  b->ConvertTo(ieCIELab);
  // The comparison covers the 37 * 3 pixel bytes of a row and leaves out any padding after them.
  for (Integer y = 0; y < H; ++y) ASSERT_EQ(0, std::memcmp(a->GetScanline(y), b->GetScanline(y), W * 3));
}

TEST(IEConvertEdges, EmptyImagesAndNullFormatChangeOnlyTheFormat) {
  TIEBitmap empty;
  empty.ConvertTo(ie24RGB);
  EXPECT_EQ(empty.GetPixelFormat(), ie24RGB);
  EXPECT_TRUE(empty.IsEmpty());
  auto b = MakeSource(ieMemory, ie8g);
  b->SetPixelFormat(ie8g);  // same format: nothing
  EXPECT_EQ(b->GetPixel8(3, 4), Pat(3, 4, 0));
}

}  // namespace
