// TIFF loads through the I/O component: pages of a file, images behind stream headers one after
// another, the alpha sample as the alpha channel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DetectionCorpus.h"
#include "image/codecs/tiff/TiffCodecUnit.h"
#include "image/io/TIEImageIO.h"
#include "image/model/IEBitmap.h"
#include "platform/rtl/MemoryStream.h"

namespace {

class ImageIOTiffTest : public ::testing::Test {
 protected:
  // The TIFF codec's start-up installs its LZW decoder as the default of every new parameter set.
  static void SetUpTestSuite() { TiffCodecUnit.Initialization(); }
  TDetectionCorpus Corpus;
};

TEST_F(ImageIOTiffTest, PagesOfAFileByIndex) {
  ASSERT_TRUE(Corpus.Run("convert -size 8x6 xc:red -compress lzw a.tif && convert -size 9x5 xc:lime b.tif && "
                         "convert -size 7x4 xc:blue -compress zip c.tif && tiffcp a.tif b.tif c.tif all.tif"));
  const Integer widths[] = {8, 9, 7};
  for (Integer page = 0; page < 3; ++page) {
    TIEImageIO io(nullptr);
    io.IOParams().TIFF_ImageIndex = page;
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
  io.StreamHeaders = true;
  const Integer widths[] = {8, 9, 7};
  for (Integer i = 0; i < 3; ++i) {
    EXPECT_EQ(io.LoadFromStreamTIFF(stream), 1);
    ASSERT_FALSE(io.Aborting) << i;
    EXPECT_EQ(io.TargetImage()->GetWidth(), widths[i]);
    EXPECT_EQ(stream.Position(), ends[std::size_t(i)]);
    const TIERGBTriple p = io.TargetImage()->GetPixelRGB(1, 1);
    EXPECT_EQ(p.rgbtRed, i == 0 ? 255 : 0);
    EXPECT_EQ(p.rgbtBlue, i == 2 ? 255 : 0);
  }
}

TEST_F(ImageIOTiffTest, AlphaSampleBecomesTheAlphaChannel) {
  ASSERT_TRUE(Corpus.Run("convert -size 10x4 xc:red -alpha set -channel A -fx i/w +channel -depth 8 a.tif"));
  TIEImageIO io(nullptr);
  io.LoadFromFileTIFF(Corpus.Path("a.tif"));
  ASSERT_FALSE(io.Aborting);
  ASSERT_TRUE(io.TargetImage()->HasAlphaChannel());
  EXPECT_EQ(io.TargetImage()->GetAlpha(0, 0), 0);
  EXPECT_GT(io.TargetImage()->GetAlpha(9, 3), 200);
  EXPECT_EQ(io.TargetImage()->GetPixelRGB(5, 2).rgbtRed, 255);
}

}  // namespace
