#include <gtest/gtest.h>

#include "RgbBuffer.h"
#include "TestHost.h"
#include "app/measure/GammaCurve.h"

TEST(GammaCurve, TableOfOnePointFive) {
  TGammaLut t;
  BuildGammaLut(t, 1.5);
  const int pairs[][2] = {{0, 0}, {1, 6}, {64, 101}, {128, 161}, {192, 211}, {255, 255}};
  for (auto& p : pairs) EXPECT_EQ(t[p[0]], p[1]) << p[0];
  for (int i = 1; i < 256; ++i) EXPECT_GE(t[i], t[i - 1]);
}

// The word-at-a-time mapping against one byte at a time, over lengths that leave every remainder.
TEST(GammaCurve, MapBytesMatchesBytewiseLookup) {
  TGammaLut t;
  for (int i = 0; i < 256; ++i) t[i] = static_cast<Byte>(255 - i * 7);
  TRgbBuffer b = TRgbBuffer::Random(37, 1, 3);
  for (std::size_t n = 0; n <= b.Data.size(); n += 5) {
    std::vector<Byte> fast(b.Data.begin(), b.Data.begin() + n), slow = fast;
    MapBytes(fast.data(), n, t);
    for (auto& v : slow) v = t[v];
    ASSERT_EQ(fast, slow) << n;
  }
}

TEST(GammaCurve, MapsEveryRowAndReportsProgress) {
  TRgbBuffer b(3, 4, 64);
  TTestHost host;
  EXPECT_TRUE(ApplyGammaLutRows(b.RowSource(), 3, 4, 1.5, host));
  for (Byte v : b.Data) EXPECT_EQ(v, 101);
  EXPECT_EQ(host.ProgressLog, (std::vector<int>{0, 25, 50, 75}));
}

// The flag is tested right after a row is mapped: a flag raised while messages were processed
// after row 1 stops the curve after row 2; a flag already set lets one row through.
TEST(GammaCurve, AbortStopsAfterTheNextRow) {
  TRgbBuffer b(2, 5, 64);
  TTestHost host(2);
  EXPECT_FALSE(ApplyGammaLutRows(b.RowSource(), 2, 5, 1.5, host));
  for (int y = 0; y < 5; ++y) EXPECT_EQ(b.At(1, y)[2], y <= 2 ? 101 : 64) << y;

  TRgbBuffer c(2, 5, 64);
  TTestHost raised;
  raised.Abort = true;
  EXPECT_FALSE(ApplyGammaLutRows(c.RowSource(), 2, 5, 1.5, raised));
  EXPECT_EQ(c.At(0, 0)[0], 101);
  EXPECT_EQ(c.At(0, 1)[0], 64);
  EXPECT_TRUE(raised.ProgressLog.empty());
}
