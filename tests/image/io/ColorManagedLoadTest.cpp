// Loads with colour management switched on: a JPEG and a TIFF that carry an Adobe RGB profile
// arrive in sRGB, within 2 of ImageMagick's own conversion with the same profiles and intent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "image/codecs/tiff/TiffCodecUnit.h"
#include "image/io/IEFormatRegistry.h"
#include "image/io/TIEImageIO.h"
#include "image/model/metadata/TIEICC.h"
#include "image/params/IOSettings.h"
#include "support/FileBytes.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {
const char* const kAdobeProfile = "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc";
const char* const kSRGBProfile = "/usr/share/color/icc/sRGB.icc";

// The switch is the library's; each test turns it on and leaves it off.
class ColorManagedLoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TiffCodecUnit.Initialization(); }
  void SetUp() override {
    BuildFormatRegistry();
    RequireTools({"convert"});
    IEEnableColorManagement = true;
  }
  void TearDown() override { IEEnableColorManagement = false; }
  TScratchDir Dir;

  // The largest channel difference between the loaded image and ImageMagick's sRGB pixels.
  int WorstDifference(TIEBitmap& Image, const std::string& Oracle) {
    const std::vector<std::uint8_t> rgb = ReadFile(Oracle);
    EXPECT_EQ(rgb.size(), size_t(Image.GetWidth()) * Image.GetHeight() * 3);
    if (rgb.size() != size_t(Image.GetWidth()) * Image.GetHeight() * 3) return 255;
    int worst = 0;
    for (Integer y = 0; y < Image.GetHeight(); ++y)
      for (Integer x = 0; x < Image.GetWidth(); ++x) {
        const TIERGBTriple c = Image.GetPixel24(x, y);
        const std::uint8_t* o = &rgb[(size_t(y) * Image.GetWidth() + x) * 3];
        worst = std::max({worst, std::abs(c.rgbtRed - o[0]), std::abs(c.rgbtGreen - o[1]), std::abs(c.rgbtBlue - o[2])});
      }
    return worst;
  }
};
}  // namespace

TEST_F(ColorManagedLoad, AdobeRgbJpegAndTiffArriveInSRGB) {
  const std::string make = "cd '" + Dir.Path() + "' && convert -seed 7 -size 48x32 plasma: -depth 8 +profile '*' -profile '" +
                           kAdobeProfile + "' ";
  ASSERT_TRUE(Sh(make + "-compress none a.tif"));
  ASSERT_TRUE(Sh(make + "-quality 95 -sampling-factor 1x1 a.jpg"));
  for (const char* name : {"a.tif", "a.jpg"}) {
    const std::string file = Dir / name, oracle = Dir / (std::string(name) + ".rgb");
    ASSERT_TRUE(Sh("convert '" + file + "' -intent Perceptual -profile '" + kSRGBProfile + "' -depth 8 rgb:'" + oracle + "'"));
    TIEImageIO io(nullptr);
    io.LoadFromFile(file.c_str());
    ASSERT_FALSE(io.Aborting) << name;
    TIEBitmap& image = *io.TargetImage();
    EXPECT_LE(WorstDifference(image, oracle), 2) << name;
    // The profile stays with the parameters, marked as applied once the read is over.
    TIEICC* profile = io.IOParams().InputICCProfileIfAny();
    ASSERT_NE(profile, nullptr) << name;
    EXPECT_TRUE(profile->IsValid()) << name;
    EXPECT_TRUE(profile->Applied) << name;
    EXPECT_FALSE(profile->IsTransforming()) << name;

    // Switched off, the same file is read as stored: far from the converted colours.
    IEEnableColorManagement = false;
    TIEImageIO plain(nullptr);
    plain.LoadFromFile(file.c_str());
    EXPECT_GT(WorstDifference(*plain.TargetImage(), oracle), 10) << name;
    EXPECT_FALSE(plain.IOParams().InputICCProfileIfAny()->Applied) << name;
    IEEnableColorManagement = true;
  }
}
