// Valid files whose format fills the image without data load as the independent decoders show
// them: an animation's canvas left to its background around small frames (ImageMagick's own
// animations, ImageMagick's coalesced frames as the expected pixels), a run-length BMP that ends its
// bitmap early (ImageMagick's decoding as expected), TIFF strips and tiles that all share one
// block's bytes (libtiff decodes them to mid-grey).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EveryReaderFixture.h"
#include "IOFileChecks.h"
#include "image/io/TIEImageIO.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/params/TIOParamsVals.h"
#include "support/Tools.h"

namespace {

class FormatFilledLoadTest : public TEveryReaderTest {
 protected:
  // The pixel at (X, Y) as ImageMagick prints it.
  static std::string Printed(TIEBitmap& Image, Integer X, Integer Y) {
    const TIERGBTriple c = Image.GetPixelRGB(X, Y);
    return "srgb(" + std::to_string(c.rgbtRed) + "," + std::to_string(c.rgbtGreen) + "," + std::to_string(c.rgbtBlue) +
           ")";
  }
  // ImageMagick's pixels at Points of File (after Options), one per line.
  std::string MagickPixels(const std::string& File, const std::string& Options,
                           const std::vector<std::pair<Integer, Integer>>& Points) {
    std::string format;
    for (const auto& [x, y] : Points) format += "%[pixel:p{" + std::to_string(x) + "," + std::to_string(y) + "}]\\n";
    return ShOutput("cd '" + Corpus.Dir() + "' && convert " + File + " " + Options + " -format '" + format + "' info:");
  }
  static std::string OurPixels(TIEBitmap& Image, const std::vector<std::pair<Integer, Integer>>& Points) {
    std::string s;
    for (const auto& [x, y] : Points) s += Printed(Image, x, y) + "\n";
    return s;
  }
};

TEST_F(FormatFilledLoadTest, AnimationsOfFramesSmallerThanTheScreenLoad) {
  RequireTools({"convert", "identify"});
  const struct {
    const char* File;
    Integer Width, Height, Side;
    std::vector<std::pair<Integer, Integer>> At;  // frames' corners
    const char* Colours[3];
  } cases[] = {
      {"vga.gif", 640, 480, 16, {{0, 0}, {300, 200}}, {"red", "blue"}},
      {"hd.gif", 1920, 1080, 50, {{0, 0}, {900, 500}, {1870, 1030}}, {"red", "lime", "blue"}},
      {"tray.gif", 6000, 4000, 100, {{10, 20}, {5900, 3900}}, {"red", "blue"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    std::string make = "convert";
    const std::string page = " -page " + std::to_string(c.Width) + "x" + std::to_string(c.Height);
    const std::string size = " -size " + std::to_string(c.Side) + "x" + std::to_string(c.Side);
    for (std::size_t i = 0; i < c.At.size(); ++i)
      make += page + "+" + std::to_string(c.At[i].first) + "+" + std::to_string(c.At[i].second) + size + " xc:" +
              c.Colours[i];
    ASSERT_TRUE(Corpus.Run(make + " -loop 0 " + c.File));
    EXPECT_EQ(ShOutput("cd '" + Corpus.Dir() + "' && identify -format '%W %H\\n' " + c.File + " | head -1"),
              std::to_string(c.Width) + " " + std::to_string(c.Height) + "\n");
    // Inside each frame, beside it, and the canvas's far corner.
    std::vector<std::pair<Integer, Integer>> points;
    for (const auto& [x, y] : c.At) points.insert(points.end(), {{x + 1, y + 1}, {x + c.Side - 1, y + c.Side - 1}});
    points.insert(points.end(), {{c.At[0].first + c.Side + 3, c.At[0].second}, {c.Width - 1, c.Height / 2}});
    const std::string expected = MagickPixels(c.File, "-coalesce -delete 0--2", points);
    ASSERT_FALSE(expected.empty());

    TIEImageIO io(nullptr);
    TIEBitmap& image = *io.TargetImage();
    io.IOParams().GIF_ImageIndex = Integer(c.At.size()) - 1;
    io.LoadFromFileGIF(Corpus.Path(c.File));
    ASSERT_FALSE(io.Aborting) << int(io.AbortReason.Kind);
    EXPECT_EQ(image.GetWidth(), c.Width);
    EXPECT_EQ(image.GetHeight(), c.Height);
    EXPECT_EQ(OurPixels(image, points), expected);
  }
}

// An RLE8 BMP of 8 x 6 whose data end the bitmap after two runs in the bottom rows: the rest is
// the background (ImageMagick paints it in the palette's first colour).
TEST_F(FormatFilledLoadTest, RunLengthBmpEndingItsBitmapEarlyLoads) {
  RequireTools({"convert"});
  std::vector<Byte> b = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0, 40, 0, 0, 0, 8, 0, 0, 0, 6, 0,
                         0,   0,   1, 0, 8, 0, 1, 0, 0, 0, 10, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 2, 0,
                         0,   0,   0, 0, 0, 0, 10, 20, 30, 0, 200, 100, 50, 0};
  // Four pixels of colour 1, the end of the line, two more, the end of the bitmap, padding.
  const std::vector<Byte> data = {4, 1, 0, 0, 2, 1, 0, 1, 0, 0};
  b.insert(b.end(), data.begin(), data.end());
  b[2] = Byte(b.size());
  Corpus.WriteFile("early.bmp", b);
  std::vector<std::pair<Integer, Integer>> points;
  for (Integer y = 0; y < 6; ++y)
    for (Integer x = 0; x < 8; ++x) points.emplace_back(x, y);
  const std::string expected = MagickPixels("early.bmp", "", points);
  ASSERT_FALSE(expected.empty());

  TIEImageIO io(nullptr);
  TIEBitmap& image = *io.TargetImage();
  io.LoadFromFileBMP(Corpus.Path("early.bmp"));
  ASSERT_FALSE(io.Aborting) << int(io.AbortReason.Kind);
  ASSERT_EQ(image.GetWidth(), 8);
  ASSERT_EQ(image.GetHeight(), 6);
  EXPECT_EQ(OurPixels(image, points), expected);
}

TEST_F(FormatFilledLoadTest, TiffBlocksSharingOneBlocksBytesLoad) {
  RequireTools({"python3", "tiffcp", "convert"});
  ASSERT_TRUE(Corpus.Run("python3 '" + SourcePath("tests/image/io/data/oversized.py") + "' ."));
  for (const char* name : {"raw", "deflate", "tiles"}) {
    SCOPED_TRACE(name);
    const std::string file = std::string("shared-") + name + "64.tif";
    ASSERT_TRUE(Corpus.Run("tiffcp -c none " + file + " out-" + file));
    // ImageMagick prints a grey image's pixels as gray(v).
    std::string expected = MagickPixels("out-" + file, "", {{0, 0}, {63, 63}, {17, 40}});
    for (std::size_t at; (at = expected.find("gray(")) != std::string::npos;) {
      const std::size_t end = expected.find(')', at);
      const std::string v = expected.substr(at + 5, end - at - 5);
      expected.replace(at, end - at + 1, "srgb(" + v + "," + v + "," + v + ")");
    }
    ASSERT_FALSE(expected.empty());
    TIEImageIO io(nullptr);
    TIEBitmap& image = *io.TargetImage();
    io.LoadFromFileTIFF(Corpus.Path(file));
    ASSERT_FALSE(io.Aborting) << int(io.AbortReason.Kind);
    ASSERT_EQ(image.GetWidth(), 64);
    ASSERT_EQ(image.GetHeight(), 64);
    EXPECT_EQ(OurPixels(image, {{0, 0}, {63, 63}, {17, 40}}), expected);
  }
}

}  // namespace
