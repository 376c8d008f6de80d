// TIFF loads through the I/O component: pages of a file, images behind stream headers one after
// another, the alpha sample as the alpha channel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DetectionCorpus.h"
#include "image/codecs/tiff/TiffCodecUnit.h"
#include "image/io/TIEImageIO.h"
#include "image/model/bitmap/IEBitmap.h"
#include "platform/rtl/MemoryStream.h"

namespace {

class ImageIOTiffTest : public ::testing::Test {
 protected:
  // The TIFF codec's start-up installs its LZW decoder as the default of every new parameter set.
  static void SetUpTestSuite() { TiffCodecUnit.Initialization(); }
  TDetectionCorpus Corpus;
};

TEST_F(ImageIOTiffTest, PagesOfAFileByIndex) {
  // The pages differ in size, colour and compression, so each can be told from the others and
  // takes its own way through the decoder.
  ASSERT_TRUE(Corpus.Run("convert -size 8x6 xc:red -compress lzw a.tif && convert -size 9x5 xc:lime b.tif && "
                         "convert -size 7x4 xc:blue -compress zip c.tif && tiffcp a.tif b.tif c.tif all.tif"));
  const Integer widths[] = {8, 9, 7};
  for (Integer page = 0; page < 3; ++page) {
    // A new component for every page, so that a page which failed to load could not be hidden by
    // the image of the one before.
    TIEImageIO io(nullptr);
    io.IOParams().TIFF_ImageIndex = page;
    // The result is the number of images in the file, not the number loaded: it is 3 for each
    // index, while the target receives only the page asked for. Indexes start at 0.
    EXPECT_EQ(io.LoadFromFileTIFF(Corpus.Path("all.tif")), 3);
    ASSERT_FALSE(io.Aborting);
    EXPECT_EQ(io.IOParams().ImageCount, 3);
    EXPECT_EQ(io.TargetImage()->GetWidth(), widths[page]);
    const TIERGBTriple p = io.TargetImage()->GetPixelRGB(2, 2);
    EXPECT_EQ(p.rgbtRed, page == 0 ? 255 : 0);
    EXPECT_EQ(p.rgbtGreen, page == 1 ? 255 : 0);
    EXPECT_EQ(p.rgbtBlue, page == 2 ? 255 : 0);
  }
}

TEST_F(ImageIOTiffTest, ThreeImagesBehindStreamHeadersLoadInOrder) {
  ASSERT_TRUE(Corpus.Run("convert -size 8x6 xc:red -compress lzw a.tif && convert -size 9x5 xc:lime b.tif && "
                         "convert -size 7x4 xc:blue -compress zip c.tif"));
  TMemoryStream stream;
  std::vector<Int64> ends;
  for (const char* name : {"a.tif", "b.tif", "c.tif"}) {
    // The header is put together by hand from the file's exact size, so this test checks the load
    // without relying on the component's own save.
    const std::vector<Byte> tiff = Corpus.ReadFile(name);
    std::vector<Byte> header = Bytes("TIFF");
    PutLE32(header, 0);
    PutLE32(header, Cardinal(tiff.size()));
    stream.WriteBuffer(header.data(), Integer(header.size()));
    stream.WriteBuffer(tiff.data(), Integer(tiff.size()));
    ends.push_back(stream.Position());
  }
  stream.SetPosition(0);
  TIEImageIO io(nullptr);
  // The offsets inside a TIFF count from its own first byte. For the second and third image the
  // load must therefore count from the end of the header, not from the start of the stream.
  io.StreamHeaders = true;
  const Integer widths[] = {8, 9, 7};
  for (Integer i = 0; i < 3; ++i) {
    EXPECT_EQ(io.LoadFromStreamTIFF(stream), 1);
    ASSERT_FALSE(io.Aborting) << i;
    EXPECT_EQ(io.TargetImage()->GetWidth(), widths[i]);
    // The same component goes on to the next image without a seek, so this position is where the
    // following header must be found.
    EXPECT_EQ(stream.Position(), ends[std::size_t(i)]);
    const TIERGBTriple p = io.TargetImage()->GetPixelRGB(1, 1);
    EXPECT_EQ(p.rgbtRed, i == 0 ? 255 : 0);
    EXPECT_EQ(p.rgbtBlue, i == 2 ? 255 : 0);
  }
}

TEST_F(ImageIOTiffTest, AlphaSampleBecomesTheAlphaChannel) {
  // The alpha of column i is i/10: column 0 is fully transparent and column 9 has about 0.9 * 255,
  // or 229. The check for more than 200 leaves room for rounding by the tool.
  ASSERT_TRUE(Corpus.Run("convert -size 10x4 xc:red -alpha set -channel A -fx i/w +channel -depth 8 a.tif"));
  TIEImageIO io(nullptr);
  io.LoadFromFileTIFF(Corpus.Path("a.tif"));
  ASSERT_FALSE(io.Aborting);
  ASSERT_TRUE(io.TargetImage()->HasAlphaChannel());
  EXPECT_EQ(io.TargetImage()->GetAlpha(0, 0), 0);
  EXPECT_GT(io.TargetImage()->GetAlpha(9, 3), 200);
  // The alpha here is about one half, yet red is still 255, so the colour is not scaled by the
  // alpha.
  EXPECT_EQ(io.TargetImage()->GetPixelRGB(5, 2).rgbtRed, 255);
}

// Three images saved one after another behind their "TIFF" headers load back in order, each load
// leaving the stream at the end of its image; a fourth load finds nothing.
TEST_F(ImageIOTiffTest, ThreeSavedImagesBehindStreamHeadersLoadInOrder) {
  TMemoryStream stream;
  const Integer widths[] = {8, 9, 7};
  // Gives pure red, green or blue for 0, 1 and any other index; the conditional picks the member
  // that is assigned.
  const auto colour = [](Integer I) {
    TIERGBTriple c{};
    (I == 0 ? c.rgbtRed : I == 1 ? c.rgbtGreen : c.rgbtBlue) = 255;
    return c;
  };
  // Each image is saved with a different compression setting, so the stored lengths cannot be
  // derived from the image sizes alone.
  const Byte compressions[] = {5, 0, 9};
  std::vector<Int64> ends;
  for (Integer i = 0; i < 3; ++i) {
    // The component is new for every image and only the stream is shared, so no parameter from one
    // save reaches the next.
    TIEImageIO io(nullptr);
    io.StreamHeaders = true;
    io.TargetImage()->Allocate(widths[i], 5, ie24RGB);
    for (Integer y = 0; y < 5; ++y)
      for (Integer x = 0; x < widths[i]; ++x) io.TargetImage()->SetPixel24(x, y, colour(i));
    io.IOParams().TIFF_Compression = compressions[i];
    io.SaveToStreamTIFF(stream);
    ASSERT_FALSE(io.Aborting) << i;
    ends.push_back(stream.Position());
  }
  stream.SetPosition(0);
  TIEImageIO io(nullptr);
  io.StreamHeaders = true;
  for (Integer i = 0; i < 3; ++i) {
    EXPECT_EQ(io.LoadFromStreamTIFF(stream), 1);
    ASSERT_FALSE(io.Aborting) << i;
    EXPECT_EQ(io.TargetImage()->GetWidth(), widths[i]);
    EXPECT_EQ(stream.Position(), ends[std::size_t(i)]);
    const TIERGBTriple p = io.TargetImage()->GetPixelRGB(3, 4);
    EXPECT_EQ(p.rgbtRed, i == 0 ? 255 : 0);
    EXPECT_EQ(p.rgbtGreen, i == 1 ? 255 : 0);
    EXPECT_EQ(p.rgbtBlue, i == 2 ? 255 : 0);
  }
  // The stream now stands at its end with no header left to read. Aborting was false after the
  // third load, so this call must have set it.
  io.LoadFromStreamTIFF(stream);
  EXPECT_TRUE(io.Aborting);
}

// The alpha channel goes out as a fourth sample and comes back as the alpha channel.
TEST_F(ImageIOTiffTest, AlphaChannelRoundTrip) {
  TIEImageIO io(nullptr);
  TIEBitmap& b = *io.TargetImage();
  b.Allocate(10, 4, ie24RGB);
  for (Integer y = 0; y < 4; ++y)
    for (Integer x = 0; x < 10; ++x) {
      b.SetPixel24(x, y, TIERGBTriple{.rgbtBlue = 0, .rgbtGreen = 255, .rgbtRed = 0});
      // The values run from 0 in column 0 to 225 in column 9, so they all fit a byte and each
      // column has its own.
      b.SetAlpha(x, y, Byte(x * 25));
    }
  const std::string path = Corpus.Path("alpha.tif");
  io.SaveToFileTIFF(path);
  ASSERT_FALSE(io.Aborting);
  // Loading into a second component makes sure that the alpha comes from the file and not from the
  // image that was saved.
  TIEImageIO back(nullptr);
  back.LoadFromFileTIFF(path);
  ASSERT_FALSE(back.Aborting);
  ASSERT_TRUE(back.TargetImage()->HasAlphaChannel());
  // Equality is exact, unlike in the test with the converted file, because these alpha values were
  // set directly and must survive unchanged.
  for (Integer x = 0; x < 10; ++x) EXPECT_EQ(back.TargetImage()->GetAlpha(x, 2), x * 25);
  // Column 4 has an alpha of 100, and its green must still be the full 255 after the round trip.
  EXPECT_EQ(back.TargetImage()->GetPixelRGB(4, 1).rgbtGreen, 255);
}

}  // namespace
