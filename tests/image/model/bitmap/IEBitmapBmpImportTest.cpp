// BMP files written by ImageMagick in every classic depth, loaded into a platform bitmap, imported
// at each location and compared with ImageMagick's own decoding.
#include <gtest/gtest.h>

#include <cstdlib>

#include "IEBitmapTestUtil.h"
#include "image/model/bitmap/IEBitmap.h"
#include "platform/forms/Bitmap.h"
#include "support/FileBytes.h"
#include "support/ImagePixels.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {
struct TBmpCase {
  const char* name;
  const char* options;  // ImageMagick options and output prefix
  Integer bits;         // the file's bit count
  TPixelFormat platform;
  Integer tolerance;  // 5-bit channels: ImageMagick scales, the import shifts by 3
};
void PrintTo(const TBmpCase& c, std::ostream* os) { *os << c.name; }

class BmpImportTest : public ::testing::TestWithParam<TBmpCase> {};

// The same BMP file is decoded twice, by ImageMagick into expected and by LoadFromFile followed by
// Assign into the image, and the two RGB byte arrays are compared. The checks on the file's depth
// and the platform format come first, so a case cannot pass on a file of another depth.
TEST_P(BmpImportTest, MatchesImageMagick) {
  RequireTools({"convert"});
  const TBmpCase& c = GetParam();
  TScratchDir dir;
  const std::string path = dir / "image.bmp";
  // The options end in a format prefix such as BMP3: and the quoted path follows with no space, so
  // the shell joins both into one argument that forces the format.
  ASSERT_TRUE(Sh(std::string("convert -size 37x11 xc: -sparse-color bilinear '0,0 red 36,0 lime 0,10 blue 36,10 "
                             "yellow' ") + c.options + "'" + path + "'"));
  const std::vector<std::uint8_t> file = ReadFile(path);
  // The bit count is a little-endian word at bytes 28 and 29, so the size has to be checked before
  // they are read.
  ASSERT_GT(file.size(), 30u);
  ASSERT_EQ(file[28] | (file[29] << 8), c.bits);
  TBitmap platform;
  platform.LoadFromFile(path.c_str());
  ASSERT_EQ(platform.PixelFormat(), c.platform);
  const TBytes expected = MagickRGB(path);
  ASSERT_EQ(expected.size(), 37u * 11 * 3);
  for (TIELocation location : {ieMemory, ieFile, ieTBitmap}) {
    SCOPED_TRACE(LocationName(location));
    TIEBitmap image;
    PinLocation(image, location);
    if (location == ieTBitmap) image.SetLocation(ieTBitmap);
    image.Assign(&platform);
    ASSERT_EQ(image.GetWidth(), 37);
    ASSERT_EQ(image.GetHeight(), 11);
    EXPECT_EQ(image.GetLocation(), location);
    const TBytes got = ImageRGB(image);
    // Equal sizes keep expected[i] in range in the loop below.
    ASSERT_EQ(got.size(), expected.size());
    Integer worst = 0;
    for (std::size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(Integer(got[i]) - Integer(expected[i])));
    // A full 5-bit channel shows where 7 comes from: 31 shifted left by 3 is 248, while scaling
    // gives 255.
    EXPECT_LE(worst, c.tolerance);
  }
}

const TBmpCase kCases[] = {
    {"bits1", "-type bilevel BMP3:", 1, pf1bit, 0},
    {"bits4", "-colors 16 -type palette -compress none BMP3:", 4, pf4bit, 0},
    {"bits8", "-colors 200 -type palette -compress none BMP3:", 8, pf8bit, 0},
    {"rgb555", "-define bmp:subtype=RGB555 BMP:", 16, pf15bit, 7},
    {"rgb565", "-define bmp:subtype=RGB565 BMP:", 16, pf16bit, 7},
    {"bits24", "-type truecolor BMP3:", 24, pf24bit, 0},
    {"bits32", "-alpha on -define bmp:subtype=ARGB8888 BMP:", 32, pf32bit, 0},
};
INSTANTIATE_TEST_SUITE_P(Depths, BmpImportTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
