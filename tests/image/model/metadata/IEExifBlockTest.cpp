// EXIF block recognition, the TIFF header search inside camera files, and turning an image upright
// by its EXIF orientation.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "image/model/bitmap/IEBitmap.h"
#include "image/model/metadata/IEExifBlock.h"
#include "platform/rtl/MemoryStream.h"

namespace {

TEST(IEIsExifBlock, NeedsTheTerminatingZero) {
  const auto is = [](const std::string& s) {
    return IEIsExifBlock(reinterpret_cast<const Byte*>(s.data()), Integer(s.size()));
  };
  EXPECT_TRUE(is(std::string("Exif\0\0II", 8)));
  EXPECT_FALSE(is("Exifx"));
  EXPECT_FALSE(is("Exif"));  // too short to hold the zero
  EXPECT_FALSE(is(std::string("exif\0\0", 6)));
  EXPECT_FALSE(IEIsExifBlock(nullptr, 10));
}

struct HeaderCase {
  const char* Name;
  std::string Data;
  Int64 Expected;
};

TEST(IEFindTIFFHeader, FindsTheFirstAcceptableHeader) {
  const std::string pad(12, 'x');
  const std::string tail(64, '\0');
  const HeaderCase cases[] = {
      {"little-endian after 12 bytes", pad + std::string("II*\0\x08\0\0\0", 8) + tail, 12},
      {"big-endian", pad + std::string("MM\0*\0\0\0\x08", 8) + tail, 12},
      {"magic 0x4F52", std::string("IIRO\x08\0\0\0", 8) + tail, 0},
      {"magic 0x5352", std::string("MMSR\0\0\0\x08", 8) + tail, 0},
      {"offset beyond the stream skipped", std::string("II*\0\xFF\0\0\0", 8) + std::string("II*\0\x04\0\0\0", 8) + tail, 8},
      {"wrong magic", std::string("II+\0\x08\0\0\0", 8) + tail, -1},
      {"too short", std::string("II*\0\x01\0\0", 7), -1},
  };
  for (const HeaderCase& c : cases) {
    TMemoryStream s;
    s.WriteBuffer(c.Data.data(), Integer(c.Data.size()));
    s.SetPosition(0);
    EXPECT_EQ(IEFindTIFFHeader(s), c.Expected) << c.Name;
    EXPECT_EQ(s.Position(), 0) << c.Name;
  }
  // Relative to the position, and the position is kept.
  TMemoryStream s;
  const std::string data = pad + pad + std::string("II*\0\x08\0\0\0", 8) + tail;
  s.WriteBuffer(data.data(), Integer(data.size()));
  s.SetPosition(12);
  EXPECT_EQ(IEFindTIFFHeader(s), 12);
  EXPECT_EQ(s.Position(), 12);
}

// A 3 x 2 image whose pixels carry their own coordinates: red = x, green = y.
std::unique_ptr<TIEBitmap> Marked() {
  auto b = std::make_unique<TIEBitmap>();
  b->Allocate(3, 2, ie24RGB);
  for (Integer y = 0; y < 2; ++y)
    for (Integer x = 0; x < 3; ++x) b->SetPixel24(x, y, TIERGBTriple{0, Byte(y), Byte(x)});
  return b;
}

TEST(IEApplyExifOrientation, TurnsEveryOrientationUpright) {
  // The meanings of the EXIF standard (5 transposes, 7 transverses). For each orientation: the result's size and which source pixel lands at the result's (0, 0)
  // and at its last column of the first row.
  struct Case {
    Integer Orientation, Width, Height, X0, Y0, XLast, YLast;
  };
  const Case cases[] = {
      {1, 3, 2, 0, 0, 2, 0}, {2, 3, 2, 2, 0, 0, 0}, {3, 3, 2, 2, 1, 0, 1}, {4, 3, 2, 0, 1, 2, 1},
      {5, 2, 3, 0, 0, 0, 1}, {6, 2, 3, 0, 1, 0, 0}, {7, 2, 3, 2, 1, 2, 0}, {8, 2, 3, 2, 0, 2, 1},
      {9, 3, 2, 0, 0, 2, 0}, {0, 3, 2, 0, 0, 2, 0},
  };
  for (const Case& c : cases) {
    auto image = Marked();
    TIEBitmap& b = *image;
    IEApplyExifOrientation(b, c.Orientation);
    ASSERT_EQ(b.GetWidth(), c.Width) << c.Orientation;
    ASSERT_EQ(b.GetHeight(), c.Height) << c.Orientation;
    const TIERGBTriple first = b.GetPixelRGB(0, 0);
    const TIERGBTriple last = b.GetPixelRGB(c.Width - 1, 0);
    EXPECT_EQ(first.rgbtRed, c.X0) << c.Orientation;
    EXPECT_EQ(first.rgbtGreen, c.Y0) << c.Orientation;
    EXPECT_EQ(last.rgbtRed, c.XLast) << c.Orientation;
    EXPECT_EQ(last.rgbtGreen, c.YLast) << c.Orientation;
  }
}

}  // namespace
