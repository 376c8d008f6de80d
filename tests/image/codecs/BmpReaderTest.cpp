// BMP files written by ImageMagick in every depth, header and compression it makes, read and
// compared pixel for pixel with its own decoding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <utility>

#include "CodecTestKit.h"
#include "image/codecs/bmp/BmpCodec.h"
#include "image/model/mask/TIEMask.h"

namespace {

struct TBmpCase {
  const char* Name;
  const char* Options;  // convert options and output prefix
  int BitCount;         // expected in the file
  int HeaderSize;
  int Compression;
  int SignificantBits = 8;  // bits per channel the file keeps (16-bit files keep 5 or 6)
};

// ctest and failure messages name the case instead of printing its bytes.
void PrintTo(const TBmpCase& Case, std::ostream* Out) { *Out << Case.Name; }

const TBmpCase BmpCases[] = {
    {"bmp3_24", "-type truecolor bmp3:", 24, 40, 0},
    {"bmp3_8", "-colors 200 -type palette -compress none bmp3:", 8, 40, 0},
    {"bmp3_8_rle", "-colors 200 -type palette -compress RLE bmp3:", 8, 40, 1},
    {"bmp3_4", "-colors 16 -type palette bmp3:", 4, 40, 0},
    {"bmp3_1", "-monochrome bmp3:", 1, 40, 0},
    {"bmp2_24", "-type truecolor bmp2:", 24, 12, 0},
    {"bmp2_8", "-colors 200 -type palette bmp2:", 8, 12, 0},
    {"bmp2_4", "-colors 16 -type palette bmp2:", 4, 12, 0},
    {"bmp2_1", "-monochrome bmp2:", 1, 12, 0},
    {"bmp_v5_24", "-type truecolor bmp:", 24, 124, 0},
    {"bmp_v5_8_rle", "-colors 200 -type palette -compress RLE bmp:", 8, 124, 1},
    {"bmp_v5_32_bitfields", "-alpha set -channel A -fx 'i/w' +channel bmp:", 32, 124, 3},
    {"bmp3_32", "-alpha set -channel A -fx 'j/h' +channel -define bmp3:alpha=true bmp3:", 32, 40, 0},
    {"bmp_565", "-define bmp:subtype=RGB565 bmp:", 16, 124, 3, 5},
    {"bmp_555", "-define bmp:subtype=RGB555 bmp:", 16, 124, 3, 5},
};

class BmpFromMagick : public ::testing::TestWithParam<TBmpCase> {};

// Keeps the top Bits of every sample: 16-bit files store 5 or 6 bits per channel and our reader
// widens them by shifting, the tool by repeating the top bits.
TBytes TopBits(TBytes Data, int Bits) {
  const Byte mask = static_cast<Byte>(0xFF << (8 - Bits));
  for (auto& b : Data) b &= mask;
  return Data;
}

TEST_P(BmpFromMagick, ReadsAsTheToolDoes) {
  const TBmpCase& c = GetParam();
  TScratchDir dir;
  ASSERT_TRUE(Sh("convert -size 37x23 -seed 7 plasma: '" + dir / "src.ppm" + "'"));
  const std::string file = dir / "a.bmp";
  ASSERT_TRUE(Sh("convert '" + dir / "src.ppm" + "' " + c.Options + "'" + file + "'"));
  const TBytes data = ReadFile(file);
  ASSERT_GT(data.size(), 54u);
  // The tool made the variant this case stands for.
  const Cardinal headerSize = data[14] | (data[15] << 8);
  ASSERT_EQ(headerSize, Cardinal(c.HeaderSize));
  const int bitCount = headerSize == 12 ? data[24] : data[28];
  ASSERT_EQ(bitCount, c.BitCount);
  if (headerSize > 12) { ASSERT_EQ(data[30], c.Compression); }

  for (bool native : {false, true}) {
    TIEBitmap bmp;
    TIOParamsVals params;
    params.NativePixelFormat = native;
    std::unique_ptr<TIEMask> alpha;
    const TReadResult r = RunReader(data, [&](TStream& s, TIEIOProgressRec& p) {
      ReadBmpStream(s, bmp, params, p, {.AlphaMask = &alpha});
    });
    ASSERT_FALSE(r.Aborted) << c.Name;
    ASSERT_EQ(bmp.GetWidth(), 37);
    ASSERT_EQ(bmp.GetHeight(), 23);
    EXPECT_EQ(params.Width, 37);
    EXPECT_EQ(params.BMP_HeaderVersion, headerSize == 12 ? 2 : (headerSize == 40 ? 1 : 0));
    EXPECT_EQ(params.BMP_Compression, c.Compression == 1 ? 1 : 0);
    if (c.BitCount <= 8) { EXPECT_EQ(params.ColorMapCount, 1 << c.BitCount); }
    const TBytes oracle = MagickRGB(file);
    EXPECT_TRUE(SameRGB(TopBits(oracle, c.SignificantBits), TopBits(ImageRGB(bmp), c.SignificantBits), 37)) << c.Name;
    // Progress: reports rising to at most 100; uncompressed rows report before each row from 0.
    ASSERT_FALSE(r.Reports.empty());
    if (c.Compression != 1) { EXPECT_EQ(r.Reports.front(), 0); }
    EXPECT_TRUE(std::is_sorted(r.Reports.begin(), r.Reports.end()));
    EXPECT_LE(r.Reports.back(), 100);
    if (c.BitCount == 32) {
      ASSERT_TRUE(alpha) << "a varying alpha channel gives a mask";
      // Each alpha byte sits under its own pixel, as the tool reads it.
      const std::string a = dir / "a.alpha";
      ASSERT_TRUE(Sh("convert '" + file + "' -alpha extract -depth 8 gray:'" + a + "'"));
      const TBytes oracleAlpha = ReadFile(a);
      ASSERT_EQ(oracleAlpha.size(), 37u * 23u);
      for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) { ASSERT_EQ(alpha->GetPixel(x, y), oracleAlpha[y * 37 + x]) << x << "," << y; }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, BmpFromMagick, ::testing::ValuesIn(BmpCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Rows stored top-down (negative height) read into the same image as the bottom-up file.
TEST(BmpReader, TopDownMatchesBottomUp) {
  TScratchDir dir;
  for (const char* opts : {"-type truecolor bmp3:", "-alpha set -channel A -fx 'i/w' +channel -define bmp3:alpha=true bmp3:",
                           "-colors 200 -type palette -compress none bmp3:"}) {
    ASSERT_TRUE(Sh("convert -size 21x9 -seed 3 plasma: " + std::string(opts) + "'" + dir / "up.bmp" + "'"));
    TBytes up = ReadFile(dir / "up.bmp");
    const Cardinal off = up[10] | (up[11] << 8) | (up[12] << 16);
    const int w = 21, h = 9, bits = up[28];
    const size_t rowLen = (w * bits + 31) / 32 * 4;
    TBytes down = up;
    for (int k = 0; k < h; ++k)
      std::copy_n(up.begin() + off + k * rowLen, rowLen, down.begin() + off + (h - 1 - k) * rowLen);
    const Integer negH = -h;
    std::memcpy(&down[22], &negH, 4);
    WriteFile(dir / "down.bmp", down);

    TIEBitmap a, b;
    TIOParamsVals pa, pb;
    std::unique_ptr<TIEMask> ma, mb;
    ASSERT_FALSE(RunReader(up, [&](TStream& s, TIEIOProgressRec& p) { ReadBmpStream(s, a, pa, p, {.AlphaMask = &ma}); }).Aborted);
    ASSERT_FALSE(RunReader(down, [&](TStream& s, TIEIOProgressRec& p) { ReadBmpStream(s, b, pb, p, {.AlphaMask = &mb}); }).Aborted);
    EXPECT_TRUE(SameRGB(ImageRGB(a), ImageRGB(b), w)) << opts;
    EXPECT_TRUE(SameRGB(MagickRGB(dir / "down.bmp"), ImageRGB(b), w)) << opts;
    ASSERT_EQ(bool(ma), bool(mb));
    if (ma)
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) { ASSERT_EQ(ma->GetPixel(x, y), mb->GetPixel(x, y)); }
  }
}

// Builds a small 40-byte-header BMP by hand.
TBytes MakeBmp(int W, int H, int Bits, int Compression, const std::vector<Cardinal>& Palette, const TBytes& Pixels,
               Cardinal ColorsUsed, int HeaderSize = 40) {
  TBytes f(14 + HeaderSize);
  auto put32 = [&](size_t at, Cardinal v) { for (int i = 0; i < 4; ++i) f[at + i] = Byte(v >> (8 * i)); };
  f[0] = 'B', f[1] = 'M';
  put32(14, HeaderSize);
  put32(18, Cardinal(W));
  put32(22, Cardinal(H));
  f[26] = 1;
  f[28] = Byte(Bits);
  put32(30, Cardinal(Compression));
  put32(34, Cardinal(Pixels.size()));
  put32(46, ColorsUsed);
  for (Cardinal c : Palette)
    for (int i = 0; i < 4; ++i) f.push_back(Byte(c >> (8 * i)));
  put32(10, Cardinal(f.size()));
  f.insert(f.end(), Pixels.begin(), Pixels.end());
  put32(2, Cardinal(f.size()));
  return f;
}

TEST(BmpReader, OneBitPaletteDecidesInversionOrColours) {
  // Pixels 0,1 in one row. Black and white read as ie1g (white-black inverted); any other two
  // colours keep their colours, as the deeper palettes do.
  const TBytes px = {0x40, 0, 0, 0};
  struct {
    std::vector<Cardinal> Pal;
    bool Bilevel, FirstWhite;
  } cases[] = {{{0xFFFFFF, 0x000000}, true, true},
               {{0x000000, 0xFFFFFF}, true, false},
               {{0x0000FF, 0x00FF00}, false, false},
               {{0xFFFFFF, 0x808080}, false, false}};
  for (const auto& c : cases)
    for (bool native : {false, true}) {
      TIEBitmap bmp;
      TIOParamsVals params;
      params.NativePixelFormat = native;
      ASSERT_FALSE(RunReader(MakeBmp(2, 1, 1, 0, c.Pal, px, 2), [&](TStream& s, TIEIOProgressRec& p) {
        ReadBmpStream(s, bmp, params, p);
      }).Aborted);
      EXPECT_EQ(params.BitsPerSample, 1);
      if (c.Bilevel) {
        ASSERT_EQ(bmp.GetPixelFormat(), ie1g);
        EXPECT_EQ(bmp.GetPixelBit(0, 0), c.FirstWhite);
        EXPECT_EQ(bmp.GetPixelBit(1, 0), !c.FirstWhite);
      } else {
        EXPECT_EQ(bmp.GetPixelFormat(), native ? ie8p : ie24RGB);
        for (Integer x = 0; x < 2; ++x) {
          const Cardinal c24 = c.Pal[x];
          EXPECT_EQ(bmp.GetPixelRGB(x, 0), (TIERGBTriple{Byte(c24), Byte(c24 >> 8), Byte(c24 >> 16)})) << x;
        }
      }
    }
}

// netpbm's ppmtobmp writes a two-colour picture as 1 bit with its two colours in the palette.
TEST(BmpReader, OneBitFilesOfPpmtobmpKeepTheirColours) {
  TScratchDir dir;
  const std::string src = dir / "two.ppm";
  ASSERT_TRUE(Sh("convert -size 37x23 -seed 7 plasma: -colors 2 -depth 8 ppm:'" + src + "'"));
  for (const char* options : {"-bpp=1", "-os2 -bpp=1"}) {
    const std::string file = dir / "a.bmp";
    ASSERT_TRUE(Sh(std::string("ppmtobmp ") + options + " '" + src + "' > '" + file + "' 2>/dev/null"));
    TIEBitmap bmp;
    TIOParamsVals params;
    ASSERT_FALSE(RunReader(ReadFile(file), [&](TStream& s, TIEIOProgressRec& p) {
      ReadBmpStream(s, bmp, params, p);
    }).Aborted);
    EXPECT_EQ(params.BitsPerSample, 1) << options;
    EXPECT_TRUE(SameRGB(MagickRGB(src), ImageRGB(bmp), 37)) << options;
  }
}

TEST(BmpReader, PaletteSizeFromColorsUsed) {
  // 8 bits with colours used 0 and 300 both read a 256-entry palette.
  std::vector<Cardinal> pal(256);
  for (int i = 0; i < 256; ++i) pal[i] = Cardinal(i * 0x010101);
  for (Cardinal used : {0u, 300u}) {
    TIEBitmap bmp;
    TIOParamsVals params;
    ASSERT_FALSE(RunReader(MakeBmp(1, 1, 8, 0, pal, {200, 0, 0, 0}, used), [&](TStream& s, TIEIOProgressRec& p) {
      ReadBmpStream(s, bmp, params, p);
    }).Aborted);
    EXPECT_EQ(params.ColorMapCount, 256);
    EXPECT_EQ(bmp.GetPixelRGB(0, 0), (TIERGBTriple{200, 200, 200}));
  }
  // A 108-byte header: the palette follows the header directly.
  TIEBitmap bmp;
  TIOParamsVals params;
  ASSERT_FALSE(RunReader(MakeBmp(1, 1, 8, 0, pal, {17, 0, 0, 0}, 256, 108), [&](TStream& s, TIEIOProgressRec& p) {
    ReadBmpStream(s, bmp, params, p);
  }).Aborted);
  EXPECT_EQ(params.BMP_HeaderVersion, 0);
  EXPECT_EQ(bmp.GetPixelRGB(0, 0), (TIERGBTriple{17, 17, 17}));
}

TEST(BmpReader, AlphaAllZeroOrAllOpaqueGivesNoMask) {
  for (Byte a : {Byte(0), Byte(255)}) {
    TIEBitmap bmp;
    TIOParamsVals params;
    std::unique_ptr<TIEMask> mask;
    ASSERT_FALSE(RunReader(MakeBmp(2, 1, 32, 0, {}, {1, 2, 3, a, 4, 5, 6, a}, 0), [&](TStream& s, TIEIOProgressRec& p) {
      ReadBmpStream(s, bmp, params, p, {.AlphaMask = &mask});
    }).Aborted);
    EXPECT_FALSE(mask);
    EXPECT_EQ(bmp.GetPixelRGB(1, 0), (TIERGBTriple{4, 5, 6}));
    EXPECT_EQ(params.SamplesPerPixel, 4);
  }
}

// Appends a 4-byte little-endian value.
void BmpReaderPut32(TBytes& F, Cardinal V) {
  for (int i = 0; i < 4; ++i) F.push_back(Byte(V >> (8 * i)));
}

// 32-bit files with BI_BITFIELDS masks other than blue, green, red bytes: the masks give each
// field, as for 16 bits; alpha comes from the header's alpha mask.
TEST(BmpReader, ThirtyTwoBitMasksAreApplied) {
  struct TCase {
    const char* Name;
    Cardinal Masks[4];
    int HeaderSize;  // 40: the three masks follow the header; 108: in the header, with alpha
    bool Alpha;
  } cases[] = {{"red-green-blue-x", {0xFF000000, 0x00FF0000, 0x0000FF00, 0}, 40, false},
               {"ten bits", {0x3FF00000, 0x000FFC00, 0x000003FF, 0}, 40, false},
               {"alpha low", {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF}, 108, true},
               {"usual, alpha high", {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, 108, true},
               {"usual, no alpha mask", {0x00FF0000, 0x0000FF00, 0x000000FF, 0}, 108, false}};
  // Two pixels: (red 0x12, green 0x34, blue 0x56, alpha 0x78) and (0xF0, 0x0F, 0x80, 0xFF).
  const Cardinal rgba[2][4] = {{0x12, 0x34, 0x56, 0x78}, {0xF0, 0x0F, 0x80, 0xFF}};
  for (const auto& c : cases) {
    TBytes f = MakeBmp(2, 1, 32, 3, {}, {}, 0, c.HeaderSize);
    if (c.HeaderSize == 40) {
      for (int i = 0; i < 3; ++i) BmpReaderPut32(f, c.Masks[i]);
    } else {
      for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b) f[14 + 40 + 4 * i + b] = Byte(c.Masks[i] >> (8 * b));
    }
    const Cardinal offset = Cardinal(f.size());
    for (const auto& px : rgba) {
      Cardinal word = 0;
      for (int i = 0; i < 4; ++i) {
        if (!c.Masks[i]) continue;
        Integer shift = 0, width = 0;
        for (Cardinal m = c.Masks[i]; !(m & 1); m >>= 1) ++shift;
        for (Cardinal m = c.Masks[i] >> shift; m & 1; m >>= 1) ++width;
        // 8-bit value in the field's top bits
        const Cardinal v = width >= 8 ? px[i] << (width - 8) : px[i] >> (8 - width);
        word |= v << shift;
      }
      BmpReaderPut32(f, word);
    }
    for (int i = 0; i < 4; ++i) f[10 + i] = Byte(offset >> (8 * i));
    for (int i = 0; i < 4; ++i) f[2 + i] = Byte(f.size() >> (8 * i));
    TIEBitmap bmp;
    TIOParamsVals params;
    std::unique_ptr<TIEMask> mask;
    ASSERT_FALSE(RunReader(f, [&](TStream& s, TIEIOProgressRec& p) {
      ReadBmpStream(s, bmp, params, p, {.AlphaMask = &mask});
    }).Aborted) << c.Name;
    for (Integer x = 0; x < 2; ++x) {
      EXPECT_EQ(bmp.GetPixelRGB(x, 0), (TIERGBTriple{Byte(rgba[x][2]), Byte(rgba[x][1]), Byte(rgba[x][0])})) << c.Name;
      if (c.Alpha) {
        ASSERT_TRUE(mask) << c.Name;
        EXPECT_EQ(mask->GetPixel(x, 0), Integer(rgba[x][3])) << c.Name;
      }
    }
    if (!c.Alpha) {
      EXPECT_FALSE(mask) << c.Name;
    }
  }
}

TEST(BmpReader, ParamsOnlyAndEmptySizesAllocateNothing) {
  std::vector<Cardinal> pal(2, 0);
  for (auto [w, h, onlyParams] : {std::tuple{3, 2, true}, {0, 2, false}, {3, 0, false}}) {
    const bool paramsOnly = onlyParams;  // a copy the reader's lambda captures: clang 14 captures no structured binding
    TIEBitmap bmp;
    TIOParamsVals params;
    ASSERT_FALSE(RunReader(MakeBmp(w, h, 24, 0, {}, TBytes(24), 0), [&](TStream& s, TIEIOProgressRec& p) {
      ReadBmpStream(s, bmp, params, p, {.ParamsOnly = paramsOnly});
    }).Aborted);
    EXPECT_TRUE(bmp.IsEmpty());
    EXPECT_EQ(params.Width, w);
    EXPECT_EQ(params.Height, h);
    EXPECT_EQ(params.BitsPerSample, 8);
    EXPECT_EQ(params.SamplesPerPixel, 3);
  }
}

TEST(BmpReader, ResolutionFromPixelsPerMetre) {
  TBytes f = MakeBmp(1, 1, 24, 0, {}, {0, 0, 0, 0}, 0);
  const Cardinal ppm = 11811, zero = 0;  // 300 dpi; 0 gives the default
  std::memcpy(&f[38], &ppm, 4);
  std::memcpy(&f[42], &zero, 4);
  TIEBitmap bmp;
  TIOParamsVals params;
  RunReader(f, [&](TStream& s, TIEIOProgressRec& p) { ReadBmpStream(s, bmp, params, p); });
  EXPECT_EQ(params.DpiX, 300);
  EXPECT_EQ(params.DpiY, 300);
}

TEST(BmpReader, BareDibWithoutFileHeader) {
  TBytes f = MakeBmp(2, 1, 24, 0, {}, {1, 2, 3, 4, 5, 6, 0, 0}, 0);
  f.erase(f.begin(), f.begin() + 14);
  TIEBitmap bmp;
  TIOParamsVals params;
  ASSERT_FALSE(RunReader(f, [&](TStream& s, TIEIOProgressRec& p) {
    ReadBmpStream(s, bmp, params, p, {.NoFileHeader = true});
  }).Aborted);
  EXPECT_EQ(bmp.GetPixelRGB(1, 0), (TIERGBTriple{4, 5, 6}));
}

}  // namespace

// A run-length picture whose codes only end lines leaves it all to the background: below the drawn
// floor (2^26 pixels) that is taken at its word, above it the runs must be able to fill it, or a
// few kilobytes would make hundreds of megabytes of background.
TEST(BmpReader, EndsOfLineAloneDrawOnlyBelowTheDrawnFloor) {
  const std::vector<Cardinal> grey = {0, 0x808080};
  // 4000 x 4000 is 16,000,000 pixels, below 67,108,864; 16000 x 16000 sixteen times that.
  for (const auto [side, drawn] : {std::pair{4000, true}, std::pair{16000, false}}) {
    SCOPED_TRACE(side);
    TBytes codes;
    for (int y = 0; y < side; ++y) codes.insert(codes.end(), {0, 0});
    codes.insert(codes.end(), {0, 1});
    TIEBitmap bmp;
    TIOParamsVals params;
    const TReadResult r = RunReader(MakeBmp(side, side, 8, 1, grey, codes, 2),
                                    [&](TStream& s, TIEIOProgressRec& p) { ReadBmpStream(s, bmp, params, p); });
    EXPECT_EQ(r.Aborted, !drawn);
    EXPECT_EQ(int(r.Reason.Kind), int(drawn ? TIEAbortKind::None : TIEAbortKind::SizeBeyondData));
  }
}
