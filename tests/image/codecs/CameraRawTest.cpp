// Camera RAW: small DNG files made here read through the decoders, the settings, the EXIF thumbnail
// shortcut and resolution, and the tone step (brightness, white level, table, output rows).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "CodecTestKit.h"
#include "TiffTestKit.h"
#include "image/codecs/camraw/CameraRawCodec.h"
#include "image/codecs/camraw/CameraRawTone.h"
#include "image/codecs/camraw/RawDataBound.h"
#include "image/params/IOSettings.h"
#include "platform/rtl/MemoryStream.h"
#include "support/DngFiles.h"

namespace {

TReadResult ReadRaw(const TBytes& Data, TIEBitmap& Bmp, TIOParamsVals& Params, bool ParamsOnly = false) {
  return RunReader(Data, [&](TStream& s, TIEIOProgressRec& p) { ReadCameraRawStream(s, Bmp, Params, p, {.ParamsOnly = ParamsOnly}); });
}

// A preview of one colour.
TDngContent WithThumbnail(int W, int H, Byte R, Byte G, Byte B) {
  TDngContent dng;
  dng.ThumbWidth = W, dng.ThumbHeight = H;
  for (int i = 0; i < W * H; ++i) dng.Thumb.insert(dng.Thumb.end(), {R, G, B});
  return dng;
}

// The mean of one channel (0 blue, 1 green, 2 red) of an ie24RGB image.
double Mean(TIEBitmap& Bmp, Integer Channel) {
  double sum = 0;
  for (Integer y = 0; y < Bmp.GetHeight(); ++y)
    for (Integer x = 0; x < Bmp.GetWidth(); ++x) sum += Bmp.GetScanline(y)[x * 3 + Channel];
  return sum / (double(Bmp.GetWidth()) * Bmp.GetHeight());
}

TEST(CameraRawReader, ADngIsIdentifiedAndDescribed) {
  const TBytes dng = MakeDng({});
  {
    TCustomMemoryStream s(const_cast<Byte*>(dng.data()), Int64(dng.size()));
    EXPECT_TRUE(IsCameraRawStream(s));
  }
  TIEBitmap bmp;
  TIOParamsVals params;
  params.DpiX = params.DpiY = 1;
  const TReadResult r = ReadRaw(dng, bmp, params, true);
  ASSERT_FALSE(r.Aborted);
  EXPECT_EQ(params.RAW_Camera, "Testmaker Sensor One ");
  EXPECT_EQ(params.Width, 30);
  EXPECT_EQ(params.Height, 22);
  // No resolution in the file: the library's default.
  EXPECT_EQ(params.DpiX, IEDefaultDpiX);
  EXPECT_EQ(params.DpiY, IEDefaultDpiY);
  EXPECT_TRUE(bmp.IsEmpty());
  EXPECT_EQ(r.Reports.back(), 100);
}

TEST(CameraRawReader, ResolutionComesFromTheExif) {
  struct TCase {
    std::uint32_t X, Y;
    std::uint16_t Unit;
    Integer DpiX, DpiY;
  } cases[] = {{72, 72, 3, 182, 182}, {300, 150, 2, 300, 150}, {200, 100, 1, 200, 100}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Unit);
    TDngContent dng;
    dng.XResolution = c.X, dng.YResolution = c.Y, dng.ResolutionUnit = c.Unit;
    TIEBitmap bmp;
    TIOParamsVals params;
    ASSERT_FALSE(ReadRaw(MakeDng(dng), bmp, params, true).Aborted);
    EXPECT_EQ(params.DpiX, c.DpiX);
    EXPECT_EQ(params.DpiY, c.DpiY);
  }
}

TEST(CameraRawReader, DecodesTo24BitOr48BitWithoutTheBorder) {
  const TBytes dng = MakeDng({});
  TIEBitmap bmp8, bmp16;
  TIOParamsVals p8, p16;
  p16.NativePixelFormat = true;
  const TReadResult r = ReadRaw(dng, bmp8, p8);
  ASSERT_FALSE(r.Aborted);
  ASSERT_FALSE(ReadRaw(dng, bmp16, p16).Aborted);
  EXPECT_EQ(bmp8.GetPixelFormat(), ie24RGB);
  EXPECT_EQ(bmp16.GetPixelFormat(), ieRGB48);
  // The interpolated pattern loses one pixel on each side.
  for (TIEBitmap* b : {&bmp8, &bmp16}) {
    EXPECT_EQ(b->GetWidth(), 30);
    EXPECT_EQ(b->GetHeight(), 22);
  }
  EXPECT_EQ(p8.BitsPerSample, 8);
  EXPECT_EQ(p16.BitsPerSample, 16);
  EXPECT_EQ(p8.SamplesPerPixel, 3);
  for (Integer want : {70, 85, 90, 100}) EXPECT_NE(std::find(r.Reports.begin(), r.Reports.end(), want), r.Reports.end());
  // The two depths come from one table: the wide sample is the narrow one times 257, give or take
  // the narrow one's truncation; red is first in the wide row, last in the narrow one.
  Integer lit = 0;
  for (Integer y = 0; y < 22; ++y) {
    const Byte* n = bmp8.GetScanline(y);
    const Word* w = reinterpret_cast<const Word*>(bmp16.GetScanline(y));
    for (Integer x = 0; x < 30; ++x)
      for (Integer c = 0; c < 3; ++c) {
        const Integer narrow = n[x * 3 + 2 - c], wide = w[x * 3 + c];
        if (narrow == 255) continue;
        lit += narrow > 0;
        EXPECT_GE(wide, narrow * 257 - 1) << x << "," << y << "," << c;
        EXPECT_LT(wide, (narrow + 1) * 257 + 1) << x << "," << y << "," << c;
      }
  }
  EXPECT_GT(lit, 30 * 22);
  // The ramp brightens to the right; about 1 % of the pixels reach white.
  EXPECT_LT(Mean(bmp8, 1), 250);
  const Byte* row = bmp8.GetScanline(11);
  EXPECT_LT(row[1 * 3 + 1], row[28 * 3 + 1]);
}

TEST(CameraRawReader, AFujiCameraTakesItsWhiteFromTheTopHalfPercent) {
  // The same ramp: the brighter white point of the half percent darkens the Fuji image.
  TDngContent fuji;
  fuji.Make = "FUJIFILM";
  TIEBitmap other, dark;
  TIOParamsVals p1, p2;
  ASSERT_FALSE(ReadRaw(MakeDng({}), other, p1).Aborted);
  ASSERT_FALSE(ReadRaw(MakeDng(fuji), dark, p2).Aborted);
  EXPECT_LT(Mean(dark, 1), Mean(other, 1) - 0.5);
}

TEST(CameraRawReader, HalfSizeHalvesTheImageButNotTheReportedSize) {
  TIEBitmap bmp;
  TIOParamsVals params;
  params.RAW_HalfSize = true;
  ASSERT_FALSE(ReadRaw(MakeDng({}), bmp, params).Aborted);
  EXPECT_EQ(params.Width, 30);
  EXPECT_EQ(params.Height, 22);
  // No pattern left to interpolate: nothing trimmed.
  EXPECT_EQ(bmp.GetWidth(), 16);
  EXPECT_EQ(bmp.GetHeight(), 12);
}

TEST(CameraRawReader, PixelsThatAreNotSquareAreRepeated) {
  struct TCase {
    std::uint32_t Scale[4];
    Integer Width, Height;
  } cases[] = {{{2, 1, 1, 1}, 60, 22}, {{1, 1, 2, 1}, 30, 44}};
  for (const TCase& c : cases) {
    TDngContent dng;
    std::copy(c.Scale, c.Scale + 4, dng.DefaultScale);
    for (bool wide : {false, true}) {
      SCOPED_TRACE(c.Width * 10 + wide);
      TIEBitmap bmp;
      TIOParamsVals params;
      params.NativePixelFormat = wide;
      ASSERT_FALSE(ReadRaw(MakeDng(dng), bmp, params).Aborted);
      ASSERT_EQ(bmp.GetWidth(), c.Width);
      ASSERT_EQ(bmp.GetHeight(), c.Height);
      // Each pixel (row) twice over.
      const Integer bytes = wide ? 6 : 3;
      const Byte* row = bmp.GetScanline(10);
      if (c.Width == 60) {
        for (Integer x = 0; x < 60; x += 2) EXPECT_EQ(std::memcmp(row + x * bytes, row + (x + 1) * bytes, bytes), 0);
        EXPECT_NE(std::memcmp(row + 10 * bytes, row + 50 * bytes, bytes), 0);
      } else {
        EXPECT_EQ(std::memcmp(bmp.GetScanline(10), bmp.GetScanline(11), std::size_t(30 * bytes)), 0);
        EXPECT_NE(std::memcmp(bmp.GetScanline(11), bmp.GetScanline(12), std::size_t(30 * bytes)), 0);
      }
    }
  }
}

TEST(CameraRawReader, RedAndBlueScalesReachTheDecoders) {
  const TBytes dng = MakeDng({});
  TIEBitmap plain, warm;
  TIOParamsVals p1, p2;
  p2.RAW_RedScale = 1.5;
  p2.RAW_BlueScale = 0.5;
  ASSERT_FALSE(ReadRaw(dng, plain, p1).Aborted);
  ASSERT_FALSE(ReadRaw(dng, warm, p2).Aborted);
  EXPECT_GT(Mean(warm, 2) / Mean(warm, 1), Mean(plain, 2) / Mean(plain, 1) * 1.1);
  EXPECT_LT(Mean(warm, 0) / Mean(warm, 1), Mean(plain, 0) / Mean(plain, 1) * 0.9);
}

TEST(CameraRawReader, TheExifThumbnailIsTakenInsteadOfDecoding) {
  const TBytes withThumb = MakeDng(WithThumbnail(8, 6, 200, 100, 50));
  {
    TIEBitmap bmp;
    TIOParamsVals params;
    params.RAW_GetExifThumbnail = true;
    const TReadResult r = ReadRaw(withThumb, bmp, params);
    ASSERT_FALSE(r.Aborted);
    EXPECT_TRUE(params.RAW_GetExifThumbnail);
    ASSERT_EQ(bmp.GetWidth(), 8);
    ASSERT_EQ(bmp.GetHeight(), 6);
    const Byte* p = bmp.GetScanline(3);
    EXPECT_EQ((std::vector<Integer>{p[0], p[1], p[2]}), (std::vector<Integer>{50, 100, 200}));
    // Nothing decoded: no report of the decoding steps.
    EXPECT_EQ(std::find(r.Reports.begin(), r.Reports.end(), 70), r.Reports.end());
  }
  {
    // Without a thumbnail the image is decoded.
    TIEBitmap bmp;
    TIOParamsVals params;
    params.RAW_GetExifThumbnail = true;
    ASSERT_FALSE(ReadRaw(MakeDng({}), bmp, params).Aborted);
    EXPECT_EQ(bmp.GetWidth(), 30);
    EXPECT_EQ(bmp.GetHeight(), 22);
  }
}

TEST(CameraRawReader, AutoAdjustMatchesTheThumbnailsColours) {
  // A preview of two colours, side by side.
  TDngContent dng = WithThumbnail(8, 6, 30, 90, 160);
  for (int y = 0; y < 6; ++y)
    for (int x = 4; x < 8; ++x) {
      std::uint8_t* p = &dng.Thumb[std::size_t(y * 8 + x) * 3];
      p[0] = 200, p[1] = 40, p[2] = 120;
    }
  TIEBitmap bmp;
  TIOParamsVals params;
  params.RAW_AutoAdjustColors = true;
  ASSERT_FALSE(ReadRaw(MakeDng(dng), bmp, params).Aborted);
  ASSERT_EQ(bmp.GetWidth(), 30);
  // Each channel takes only the preview's levels of that channel, and both of them (or 0, where
  // the matching sends the darkest share).
  const std::vector<Integer> levels[3] = {{160, 120, 0}, {90, 40, 0}, {30, 200, 0}};
  std::vector<Integer> seen[3];
  for (Integer y = 0; y < bmp.GetHeight(); ++y)
    for (Integer x = 0; x < bmp.GetWidth(); ++x)
      for (Integer c = 0; c < 3; ++c) {
        const Integer v = bmp.GetScanline(y)[x * 3 + c];
        ASSERT_NE(std::find(levels[c].begin(), levels[c].end(), v), levels[c].end()) << x << "," << y << "," << c;
        if (v && std::find(seen[c].begin(), seen[c].end(), v) == seen[c].end()) seen[c].push_back(v);
      }
  for (Integer c = 0; c < 3; ++c) EXPECT_EQ(seen[c].size(), 2u) << c;
}

TEST(CameraRawReader, DataTheDecodersDoNotKnowIsRefused) {
  TBytes notRaw(4000, 0x5A);
  TIEBitmap bmp;
  bmp.Allocate(3, 2, ie24RGB);
  TIOParamsVals params;
  EXPECT_TRUE(ReadRaw(notRaw, bmp, params).Aborted);
  EXPECT_EQ(bmp.GetWidth(), 3);
  // A cut DNG never crashes; what it answers is the decoders' affair.
  const TBytes dng = MakeDng({});
  for (std::size_t n : {std::size_t(0), std::size_t(8), std::size_t(100), dng.size() / 2, dng.size() - 20}) {
    TIEBitmap b;
    TIOParamsVals p;
    ReadRaw(TBytes(dng.begin(), dng.begin() + std::ptrdiff_t(n)), b, p);
  }
}

// A lossless JPEG of Width x Height 16-bit samples whose one Huffman code, a difference of 0, is
// the bit 0: Bits of data hold that many samples.
TBytes ZeroDifferences(int Width, int Height, std::size_t Bits) {
  TBytes j = {0xFF, 0xD8, 0xFF, 0xC4, 0, 20, 0x00, 1};
  j.resize(j.size() + 15, 0);
  j.push_back(0);
  const TBytes frame = {0xFF, 0xC3, 0, 11, 16, Byte(Height >> 8), Byte(Height), Byte(Width >> 8), Byte(Width), 1, 1, 0x11, 0};
  const TBytes scan = {0xFF, 0xDA, 0, 8, 1, 1, 0x00, 1, 0, 0};
  j.insert(j.end(), frame.begin(), frame.end());
  j.insert(j.end(), scan.begin(), scan.end());
  j.resize(j.size() + (Bits + 7) / 8, 0);
  j.insert(j.end(), {0xFF, 0xD9});
  return j;
}

TEST(CameraRawReader, CodedDataThatEndBeforeTheSamplesAreDamage) {
  // Whole, every sample coded: it loads. Short by a row, or by all but a kilobyte: the decoders
  // would make up the rest; damaged. A size the file's bytes cannot describe in any coding (a
  // JPEG block of 64 samples in a bit) is refused before the decoders run.
  struct TCase {
    int Width, Height;
    std::size_t Bits;
    bool Loads;
  };
  for (const TCase c : {TCase{64, 48, 64 * 48, true}, TCase{64, 48, 64 * 47, false}, TCase{1024, 1024, 8192, false},
                        TCase{16000, 16000, 8192, false}}) {
    SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height) + ", bits " + std::to_string(c.Bits));
    TDngContent dng;
    dng.Width = c.Width, dng.Height = c.Height;
    dng.Compression = 7;
    dng.Coded = ZeroDifferences(c.Width, c.Height, c.Bits);
    TIEBitmap bmp;
    TIOParamsVals params;
    const TReadResult r = ReadRaw(MakeDng(dng), bmp, params);
    EXPECT_EQ(r.Aborted, !c.Loads);
    EXPECT_EQ(r.Reason.Kind, c.Loads ? TIEAbortKind::None : TIEAbortKind::BadData);
  }
}

// A sensor of 4096 x 2048 in 128 tiles of 256 x 256 that all name one lossless JPEG tile of 8 KB
// (every sample in a bit): LibRaw decodes it without a word, each tile from the same data, while
// the file's 9 KB could describe no more than 4.7 M samples (a JPEG block of 64 samples in a bit).
// Only that bound refuses it, as damaged; one tile naming its own data loads.
TEST(CameraRawReader, TilesThatAllNameOneTileAreRefusedBeforeLibRawRuns) {
  for (const bool shared : {true, false}) {
    SCOPED_TRACE(shared ? "128 tiles over one" : "one tile");
    TDngContent dng;
    dng.Width = shared ? 4096 : 256, dng.Height = shared ? 2048 : 256;
    dng.Compression = 7;
    dng.TileWidth = dng.TileLength = 256;
    dng.Coded = ZeroDifferences(256, 256, 256 * 256);
    TIEBitmap bmp;
    TIOParamsVals params;
    const TReadResult r = ReadRaw(MakeDng(dng), bmp, params);
    EXPECT_EQ(r.Reason.Kind, shared ? TIEAbortKind::BadData : TIEAbortKind::None);
    EXPECT_EQ(bmp.GetWidth(), shared ? 0 : 254);
  }
}

// Thousands of tiles over one small tile describe that tile once: a bit of it a JPEG block of 64
// samples, 81 bytes 41,472 samples, however many of the 65,536 tiles of 4096 x 4096 name it. A file
// whose directories name no data of the sensor's size is judged by all its bytes.
TEST(CameraRawReader, TilesThatNameOneTileDescribeItOnce) {
  TTiffMaker m;
  const Cardinal at = m.Block(ZeroDifferences(16, 16, 256));
  ASSERT_EQ(ZeroDifferences(16, 16, 256).size(), 81u);
  m.Long(256, 4096);
  m.Long(257, 4096);
  m.Short(259, 7);
  m.Long(322, 16);
  m.Long(323, 16);
  m.Longs(324, std::vector<Cardinal>(65536, at));
  m.Longs(325, std::vector<Cardinal>(65536, 81));
  const TBytes file = m.Bytes();
  TCustomMemoryStream s(const_cast<Byte*>(file.data()), Int64(file.size()));
  EXPECT_EQ(RawDataDescribable(s, 4096, 4096), 81 * 8 * 64);
  EXPECT_EQ(RawDataDescribable(s, 4000, 3000), Int64(file.size()) * 8 * 64);
}

// ---- the tone step

TEST(CameraRawTone, BrightnessIsHalfTheColourVectorsLength) {
  EXPECT_EQ(RawBrightness(0, 0, 0), 0);
  EXPECT_EQ(RawBrightness(300, 400, 0), 250);
  EXPECT_EQ(RawBrightness(65535, 65535, 65535), 56754);
  Word pixels[3][4] = {{0, 0, 8, 9}, {100, 100, 100, 0}, {65535, 65535, 65535, 0}};
  TRawHistogram h;
  RawMeasureBrightness(pixels, 3, h);
  EXPECT_EQ(pixels[0][3], 4);
  EXPECT_EQ(pixels[1][3], 86);
  EXPECT_EQ(h[0], 1u);
  EXPECT_EQ(h[86 >> 3], 1u);
  EXPECT_EQ(h[56755 >> 3], 1u);
}

TEST(CameraRawTone, WhiteLevelIsTheTopPercentOfTheHistogram) {
  // 100 x 100 pixels: 1 % is 100 pixels, 0.5 % is 50.
  TRawHistogram h{};
  h[10] = 9000;
  h[2000] = 940;
  h[3000] = 60;
  EXPECT_EQ(RawWhiteLevel(h, 100, 100, false), 2000 << 4);
  EXPECT_EQ(RawWhiteLevel(h, 100, 100, true), 3000 << 4);
  // Exactly the share is not yet more than it.
  h[3000] = 100, h[2000] = 900;
  EXPECT_EQ(RawWhiteLevel(h, 100, 100, false), 2000 << 4);
  TRawHistogram low{};
  low[0] = 10000;
  EXPECT_EQ(RawWhiteLevel(low, 100, 100, false), 1.0);
  EXPECT_EQ(RawWhiteLevel(TRawHistogram{}, 0, 0, false), 1.0);
}

TEST(CameraRawTone, TableFollowsGammaAndWhite) {
  const double white = 32768, gamma = 0.6, bright = 1.0;
  const std::vector<double> t8 = RawOutputTable(white, gamma, bright, false);
  const std::vector<double> t16 = RawOutputTable(white, gamma, bright, true);
  ASSERT_EQ(t8.size(), 65536u);
  EXPECT_EQ(t8[0], 0);
  for (Integer i : {1, 100, 16384, 40000, 65535}) {
    const double want = std::pow(2.0 * i / white, gamma - 1) * bright * 442 / white;
    EXPECT_NEAR(t8[i], want, want * 1e-12) << i;
    EXPECT_NEAR(t16[i], want * 65535 / 255, want * 1e-9) << i;
  }
  // A grey pixel at the white level comes out white.
  const Word v = Word(white / std::sqrt(3.0));
  Word px[1][4] = {{v, v, v, RawBrightness(v, v, v)}};
  Byte out[3];
  RawOutputRow(px, 1, t8.data(), 1, false, out);
  EXPECT_EQ(out[0], 255);
  EXPECT_GE(out[0], 254);
}

TEST(CameraRawTone, OutputRowsClipRepeatAndOrderChannels) {
  std::vector<double> table(65536, 0.5);
  table[7] = 1000;
  const Word px[2][4] = {{100, 200, 300, 1}, {1, 2, 3, 7}};
  Byte narrow[12];
  RawOutputRow(px, 2, table.data(), 2, false, narrow);
  EXPECT_EQ(std::vector<Byte>(narrow, narrow + 12),
            (std::vector<Byte>{150, 100, 50, 150, 100, 50, 255, 255, 255, 255, 255, 255}));
  Word wide[6];
  RawOutputRow(px, 2, table.data(), 1, true, reinterpret_cast<Byte*>(wide));
  EXPECT_EQ(std::vector<Word>(wide, wide + 6), (std::vector<Word>{50, 100, 150, 1000, 2000, 3000}));
  // A negative brightness setting gives black, not wrapped bytes.
  std::vector<double> negative(65536, -3);
  RawOutputRow(px, 1, negative.data(), 1, false, narrow);
  EXPECT_EQ(std::vector<Byte>(narrow, narrow + 3), (std::vector<Byte>{0, 0, 0}));
}

}  // namespace
