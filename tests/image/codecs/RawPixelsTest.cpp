// Headerless pixel data and the metafile probes.
#include <gtest/gtest.h>

#include <cstring>

#include "CodecTestKit.h"
#include "image/codecs/raw/MetafileProbes.h"
#include "image/codecs/raw/RawPixels.h"
#include "platform/rtl/MemoryStream.h"

namespace {

// The data doesn't describe itself, so Bmp must come with its size and pixel format already set.
TReadResult RawPixelsReadRaw(const TBytes& Data, TIEBitmap& Bmp, TIOParamsVals& Params) {
  return RunReader(Data, [&](TStream& s, TIEIOProgressRec& p) { ReadRawPixelsStream(s, Bmp, Params, p); });
}

TEST(RawPixels, InterleavedRowsWithAlignmentHeaderAndSwap) {
  // 3 x 2 RGB, rows aligned to 32 bits (12 bytes: 9 data, 3 padding), a 5-byte header.
  TBytes d(5, 0xEE);
  // Each value tells its origin: 121 is row 1, pixel 2, channel 1. None reaches 0xEE, so a header
  // or padding byte taken for a sample shows up.
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x)
      for (int c = 0; c < 3; ++c) d.push_back(Byte(y * 100 + x * 10 + c));
    d.insert(d.end(), 3, 0xEE);
  }
  for (bool bgr : {false, true}) {
    TIEBitmap b(3, 2, ie24RGB);
    TIOParamsVals p;
    p.RAWDATA_RowAlign = 32;
    p.RAWDATA_HeaderSize = 5;
    p.RAWDATA_BGROrder = bgr;
    ASSERT_FALSE(RawPixelsReadRaw(d, b, p).Aborted);
    const Byte* px = b.GetScanline(1) + 2 * 3;  // pixel (2, 1): bytes 120 121 122 in the data
    EXPECT_EQ(px[0], bgr ? 120 : 122);
    EXPECT_EQ(px[2], bgr ? 122 : 120);  // red-green-blue data: red lands in the third byte
  }
}

TEST(RawPixels, PlanarRgbReportsPerPlane) {
  TBytes d;
  // Planes hold 0 to 3, 50 to 53 and 100 to 103, so pixel (1, 1), the fourth of each, gathers 3,
  // 53 and 103.
  for (int plane = 0; plane < 3; ++plane)
    for (int i = 0; i < 4; ++i) d.push_back(Byte(plane * 50 + i));
  TIEBitmap b(2, 2, ie24RGB);
  TIOParamsVals p;
  p.RAWDATA_RowAlign = 8;
  p.RAWDATA_Planar = 1;
  const TReadResult r = RawPixelsReadRaw(d, b, p);
  ASSERT_FALSE(r.Aborted);
  EXPECT_EQ(r.Reports, (std::vector<Integer>{0, 33, 66, 100}));
  EXPECT_EQ(b.GetPixelRGB(1, 1), (TIERGBTriple{103, 53, 3}));  // red plane first, swapped into place
}

TEST(RawPixels, KeepsBytesBeyondTheDataRowAndFailsOnShortData) {
  TIEBitmap b(3, 1, ie8g);
  // The fill marks the bytes after the three grey samples; the reader must leave them as they
  // were.
  std::memset(b.GetScanline(0), 0x77, size_t(b.GetRowLen()));
  TIOParamsVals p;
  p.RAWDATA_RowAlign = 8;
  ASSERT_FALSE(RawPixelsReadRaw({1, 2, 3}, b, p).Aborted);
  EXPECT_EQ(b.GetScanline(0)[3], 0x77);

  // Twelve bytes are needed and four given, so the data ends in the second row. Then come an
  // alignment of zero and a header longer than the data; each must abort.
  TIEBitmap c(3, 4, ie8g);
  EXPECT_TRUE(RawPixelsReadRaw({1, 2, 3, 4}, c, p).Aborted);
  p.RAWDATA_RowAlign = 0;
  EXPECT_TRUE(RawPixelsReadRaw({1, 2, 3}, c, p).Aborted);
  p.RAWDATA_RowAlign = 8;
  p.RAWDATA_HeaderSize = 1000;
  EXPECT_TRUE(RawPixelsReadRaw({1, 2, 3}, c, p).Aborted);
}

TEST(MetafileProbes, TellEmfFromWmf) {
  TBytes emf(100, 0);
  emf[0] = 1;
  std::memcpy(&emf[40], " EMF", 4);
  // The header's last word, at offset 16, is the parameter count; it must be zero, and badParams
  // changes just that.
  TBytes wmf = {1, 0, 9, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // Apart from the key these 22 bytes stay zero, checksum included, and the probe must still
  // accept the file.
  TBytes placeable(22, 0);
  const Cardinal key = 0x9AC6CDD7;
  std::memcpy(placeable.data(), &key, 4);
  placeable.insert(placeable.end(), wmf.begin(), wmf.end());
  TBytes badParams = wmf;
  badParams[16] = 1;
  struct { const char* Name; TBytes Data; bool Emf, Wmf; } cases[] = {
      {"emf", emf, true, false}, {"wmf", wmf, false, true}, {"placeable wmf", placeable, false, true},
      {"wmf with parameters", badParams, false, false}, {"short", {1, 0}, false, false}};
  for (auto& c : cases) {
    TCustomMemoryStream s(c.Data.data(), Int64(c.Data.size()));
    EXPECT_EQ(IsEmfStream(s), c.Emf) << c.Name;
    EXPECT_EQ(IsWmfStream(s), c.Wmf) << c.Name;
    // Both probes share the stream and must leave it at the start, whether they accept or refuse.
    EXPECT_EQ(s.Position(), 0) << c.Name;
  }
}

}  // namespace
