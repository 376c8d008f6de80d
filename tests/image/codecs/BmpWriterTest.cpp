// Our BMP writer's files read back by ImageMagick, and the byte-level rules of the writer.
#include <gtest/gtest.h>

#include <cstring>

#include "CodecTestKit.h"
#include "image/codecs/bmp/BmpCodec.h"
#include "image/model/mask/TIEMask.h"
#include "image/model/quantize/TIEQuantizer.h"
#include "platform/rtl/MemoryStream.h"

namespace {

// A 29 x 13 colour image with few colours (so palette writes are exact) or many.
void MakeImage(TIEBitmap& Bmp, int Colors) {
  Bmp.Allocate(29, 13, ie24RGB);
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 29; ++x) {
      const int k = (x / 3 + y * 5) % Colors;
      Bmp.SetPixel24(x, y, Colors > 256 ? TIERGBTriple{Byte(x * 8), Byte(y * 19), Byte(x * y)}
                                         : TIERGBTriple{Byte(k * 37), Byte(255 - k * 11), Byte(k * 90)});
    }
}

struct TWriteCase {
  const char* Name;
  int BitsPerSample, SamplesPerPixel, HeaderVersion, Compression, Colors;
  int FileBits, FileCompression;
};

// ctest and failure messages name the case instead of printing its bytes.
void PrintTo(const TWriteCase& Case, std::ostream* Out) { *Out << Case.Name; }

const TWriteCase WriteCases[] = {
    {"rgb24", 8, 3, 1, 0, 1000, 24, 0},       {"pal8", 8, 1, 1, 0, 200, 8, 0},
    {"pal8_rle", 8, 1, 1, 1, 200, 8, 1},      {"pal4", 4, 1, 1, 0, 16, 4, 0},
    {"pal4_rle", 4, 1, 1, 1, 16, 4, 2},       {"bw1", 1, 1, 1, 0, 2, 1, 0},
    {"core24", 8, 3, 2, 0, 1000, 24, 0},      {"core8", 8, 1, 2, 0, 200, 8, 0},
    {"core4", 4, 1, 2, 0, 16, 4, 0},          {"v64_8", 8, 1, 3, 0, 200, 8, 0},
};

class BmpWriterToMagick : public ::testing::TestWithParam<TWriteCase> {};

TEST_P(BmpWriterToMagick, ToolReadsWhatWeWrote) {
  const TWriteCase& c = GetParam();
  TIEBitmap src;
  MakeImage(src, c.Colors);
  TIOParamsVals params;
  params.BitsPerSample = c.BitsPerSample;
  params.SamplesPerPixel = c.SamplesPerPixel;
  params.BMP_HeaderVersion = Byte(c.HeaderVersion);
  params.BMP_Compression = Byte(c.Compression);
  params.SetDpiX(300);
  params.SetDpiY(150);
  const TWriteResult w = RunWriter([&](TStream& s, TIEIOProgressRec& p) { WriteBmpStream(s, src, params, p); });
  ASSERT_FALSE(w.Aborted);
  const TBytes& f = w.Data;
  const bool core = c.HeaderVersion == 2;
  EXPECT_EQ(f[14], core ? 12 : (c.HeaderVersion == 3 ? 64 : 40));
  EXPECT_EQ(core ? f[24] : f[28], c.FileBits);
  if (!core) { EXPECT_EQ(f[30], c.FileCompression); }
  Cardinal fileSize;
  std::memcpy(&fileSize, &f[2], 4);
  EXPECT_EQ(fileSize, f.size());

  TScratchDir dir;
  WriteFile(dir / "w.bmp", f);
  EXPECT_EQ(MagickSize(dir / "w.bmp"), (std::pair<int, int>{29, 13}));
  const TBytes expected = ImageRGB(src);
  // The tool takes the 64-byte header's palette for 3-byte entries; that header is checked below by our reader only.
  if (c.HeaderVersion != 3) { EXPECT_TRUE(SameRGB(expected, MagickRGB(dir / "w.bmp"), 29)) << c.Name; }

  // And we read it back the same.
  TIEBitmap back;
  TIOParamsVals rp;
  ASSERT_FALSE(RunReader(f, [&](TStream& s, TIEIOProgressRec& p) { ReadBmpStream(s, back, rp, p); }).Aborted);
  // Two colours come back as themselves too.
  EXPECT_TRUE(SameRGB(expected, ImageRGB(back), 29));
  if (!core) {
    EXPECT_EQ(rp.DpiX, 300);
    EXPECT_EQ(rp.DpiY, 150);
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, BmpWriterToMagick, ::testing::ValuesIn(WriteCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(BmpWriter, ThirtyTwoBitsWithAlpha) {
  TIEBitmap src;
  MakeImage(src, 1000);
  TIEBitmap* a = src.GetAlphaChannel();
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 29; ++x) a->SetPixel8(x, y, Byte(x * 9));
  TIOParamsVals params;
  params.BitsPerSample = 8;
  params.SamplesPerPixel = 3;
  for (bool save : {true, false}) {
    const TWriteResult w = RunWriter([&](TStream& s, TIEIOProgressRec& p) { WriteBmpStream(s, src, params, p, {.SaveAlpha = save}); });
    ASSERT_FALSE(w.Aborted);
    EXPECT_EQ(w.Data[28], 32);
    TIEBitmap back;
    TIOParamsVals rp;
    std::unique_ptr<TIEMask> mask;
    RunReader(w.Data, [&](TStream& s, TIEIOProgressRec& p) { ReadBmpStream(s, back, rp, p, {.AlphaMask = &mask}); });
    EXPECT_TRUE(SameRGB(ImageRGB(src), ImageRGB(back), 29));
    ASSERT_EQ(bool(mask), save);  // without SaveAlpha every alpha byte is 255: no mask
    if (save) { EXPECT_EQ(mask->GetPixel(7, 4), 63); }
  }
}

TEST(BmpWriter, RleEndsWithEndOfLineThenEndOfBitmap) {
  TIEBitmap src;
  MakeImage(src, 200);
  TIOParamsVals params;
  params.BitsPerSample = 8;
  params.SamplesPerPixel = 1;
  params.BMP_Compression = 1;
  const TBytes f = RunWriter([&](TStream& s, TIEIOProgressRec& p) { WriteBmpStream(s, src, params, p); }).Data;
  ASSERT_GE(f.size(), 4u);
  EXPECT_EQ(TBytes(f.end() - 4, f.end()), (TBytes{0, 0, 0, 1}));
}

// Kept for files made so: the core header has no compression field, yet RLE asked for still ends
// the uncompressed rows with 0, 1.
TEST(BmpWriter, CoreHeaderWithRleAppendsEndOfBitmap) {
  TIEBitmap src;
  MakeImage(src, 200);
  TIOParamsVals params;
  params.BitsPerSample = 8;
  params.SamplesPerPixel = 1;
  params.BMP_HeaderVersion = 2;
  params.BMP_Compression = 1;
  const TBytes f = RunWriter([&](TStream& s, TIEIOProgressRec& p) { WriteBmpStream(s, src, params, p); }).Data;
  const size_t rows = 13 * 32;  // 29 bytes padded to 32
  EXPECT_EQ(f.size(), 14u + 12u + 256u * 3u + rows + 2u);
  EXPECT_EQ(TBytes(f.end() - 2, f.end()), (TBytes{0, 1}));
}

TEST(BmpWriter, SingleColourOneBitWritesBlackWhitePalette) {
  TIEBitmap src(5, 3, ie24RGB);
  src.Fill(0x204080);
  TIOParamsVals params;
  params.BitsPerSample = 1;
  params.SamplesPerPixel = 1;
  const TBytes f = RunWriter([&](TStream& s, TIEIOProgressRec& p) { WriteBmpStream(s, src, params, p); }).Data;
  EXPECT_EQ(TBytes(f.begin() + 54, f.begin() + 62), (TBytes{0, 0, 0, 0, 255, 255, 255, 0}));
  EXPECT_EQ(params.ColorMapCount, 2);
}

// More colours than the table holds: each pixel is written as the quantizer's entry for its colour.
TEST(BmpWriter, ManyColoursToEightBitsUseTheQuantizersPalette) {
  TIEBitmap src;
  MakeImage(src, 100000);
  std::vector<TIERGBTriple> palette(256);
  TIEQuantizer quantizer(src, 256, -1, palette.data());
  TIOParamsVals params;
  params.BitsPerSample = 8;
  params.SamplesPerPixel = 1;
  const TWriteResult w = RunWriter([&](TStream& s, TIEIOProgressRec& p) { WriteBmpStream(s, src, params, p); });
  ASSERT_FALSE(w.Aborted);
  TIEBitmap back;
  TIOParamsVals rp;
  RunReader(w.Data, [&](TStream& s, TIEIOProgressRec& p) { ReadBmpStream(s, back, rp, p); });
  ASSERT_EQ(back.GetWidth(), src.GetWidth());
  ASSERT_EQ(back.GetHeight(), src.GetHeight());
  Int64 total = 0;
  for (Integer y = 0; y < src.GetHeight(); ++y)
    for (Integer x = 0; x < src.GetWidth(); ++x) {
      const TIERGBTriple c = src.GetPixel24(x, y), got = back.GetPixelRGB(x, y);
      ASSERT_EQ(got, palette[static_cast<size_t>(quantizer.GetColorIndex(c))]) << x << "," << y;
      total += std::abs(c.rgbtRed - got.rgbtRed) + std::abs(c.rgbtGreen - got.rgbtGreen) + std::abs(c.rgbtBlue - got.rgbtBlue);
    }
  EXPECT_LT(total / (src.GetWidth() * src.GetHeight()), 30);  // a close palette, not an arbitrary one
}

TEST(BmpWriter, ShortWriteSetsAbortingAndLeavesHeadersUnpatched) {
  TIEBitmap src;
  MakeImage(src, 1000);
  TIOParamsVals params;
  params.SamplesPerPixel = 3;
  Byte block[200] = {};
  TCustomMemoryStream s(block, sizeof block);  // too small for the image
  TIEAbortFlag aborting;
  TIEIOProgressRec p;
  p.Aborting = &aborting;
  WriteBmpStream(s, src, params, p);
  EXPECT_TRUE(aborting);
  EXPECT_EQ(block[2], 0);  // file size never patched
}

}  // namespace
