// Pages added to TIFF files: inserted before the indexed page by relinking the chain, as libtiff
// and ImageMagick list them; files that cannot take a page, and chains that never end.
#include <gtest/gtest.h>

#include <string>

#include "TiffTestKit.h"
#include "image/codecs/IECodecIO.h"
#include "image/codecs/tiff/TiffCodec.h"
#include "image/codecs/tiff/TiffCodecUnit.h"
#include "platform/rtl/MemoryStream.h"

namespace {

class TiffWriterPagesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TiffCodecUnit.Initialization(); }
  TScratchDir Dir;
};

struct TAppended {
  Integer Pages = 0;
  bool Aborted = false;
  TBytes Data;
};

// Appends a Width x 4 red image to File at Index.
TAppended Append(const TBytes& File, Integer Index, Integer Width, Byte Compression = 5) {
  TMemoryStream s;
  s.WriteBuffer(File.data(), Integer(File.size()));
  s.SetPosition(0);
  TIEBitmap bmp(Width, 4, ie24RGB);
  for (Integer y = 0; y < 4; ++y)
    for (Integer x = 0; x < Width; ++x) bmp.SetPixel24(x, y, TIERGBTriple{0, 0, 255});
  TIOParamsVals params;
  params.TIFF_ImageIndex = Index;
  params.TIFF_Compression = Compression;
  TIEAbortFlag aborting;
  TIEIOProgressRec progress;
  progress.Aborting = &aborting;
  TAppended r;
  WriteTiffStream(s, bmp, params, progress, {.Append = true, .PageCount = &r.Pages});
  r.Aborted = aborting;
  const Byte* m = static_cast<const Byte*>(s.Memory());
  r.Data.assign(m, m + s.Size());
  return r;
}

// The page widths our reader finds, in order.
std::vector<Integer> Widths(const TBytes& File) {
  std::vector<Integer> widths;
  for (Integer page = 0;; ++page) {
    TIEBitmap bmp;
    TIOParamsVals params;
    params.TIFF_ImageIndex = page;
    const TTiffRead r = ReadTiff(File, bmp, params);
    if (r.Result.Aborted || page >= r.Count) break;
    widths.push_back(bmp.GetWidth());
  }
  return widths;
}

TEST_F(TiffWriterPagesTest, InsertsBeforeTheIndexedPage) {
  RequireTools({"convert", "tiffcp", "tiffinfo", "identify"});
  ASSERT_TRUE(Sh("cd '" + Dir.Path() + "' && convert -size 5x4 xc:lime a.tif && convert -size 6x4 xc:blue -compress zip b.tif"
                 " && tiffcp a.tif b.tif two.tif"));
  const TBytes two = ReadFile(Dir / "two.tif");
  const struct {
    Integer Index;
    std::vector<Integer> Widths;
  } cases[] = {{0, {9, 5, 6}}, {1, {5, 9, 6}}, {2, {5, 6, 9}}, {7, {5, 6, 9}}, {-1, {5, 6, 9}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Index);
    const TAppended r = Append(two, c.Index, 9);
    ASSERT_FALSE(r.Aborted);
    EXPECT_EQ(r.Pages, 3);
    EXPECT_EQ(Widths(r.Data), c.Widths);
    const std::string path = Dir / ("three" + std::to_string(c.Index) + ".tif");
    WriteFile(path, r.Data);
    EXPECT_EQ(ShOutput("tiffinfo '" + path + "' 2>/dev/null | grep -c '^TIFF Directory'"), "3\n");
    std::string sizes;
    for (Integer w : c.Widths) sizes += std::to_string(w) + "x4 ";
    EXPECT_EQ(ShOutput("identify -format '%wx%h ' '" + path + "'"), sizes);
    // The new page's pixels through ImageMagick.
    const TBytes page = MagickRGB(path + "[" + std::to_string(c.Index == 0 ? 0 : c.Index == 1 ? 1 : 2) + "]");
    ASSERT_EQ(page.size(), std::size_t(9 * 4 * 3));
    EXPECT_EQ(page[0], 255);
    EXPECT_EQ(page[1], 0);
  }
}

// Pages appended one after another to a file the writer began, every one with a compression of its
// own, read back by libtiff page by page.
TEST_F(TiffWriterPagesTest, GrowsItsOwnFile) {
  RequireTools({"tiffinfo"});
  TIEBitmap first(3, 4, ie24RGB);
  TIOParamsVals params;
  TBytes file = RunWriter([&](TStream& s, TIEIOProgressRec& p) { WriteTiffStream(s, first, params, p); }).Data;
  const Byte compressions[] = {0, 5, 8, 9, 7};
  for (Integer i = 0; i < 5; ++i) {
    const TAppended r = Append(file, 100, 10 + i, compressions[i]);
    ASSERT_FALSE(r.Aborted);
    EXPECT_EQ(r.Pages, i + 2);
    file = r.Data;
  }
  EXPECT_EQ(Widths(file), (std::vector<Integer>{3, 10, 11, 12, 13, 14}));
  const std::string path = Dir / "grown.tif";
  WriteFile(path, file);
  EXPECT_EQ(ShStatus("tiffinfo -D '" + path + "' > /dev/null 2>&1"), 0);
}

TEST_F(TiffWriterPagesTest, RefusesStreamsWithoutALittleEndianTiff) {
  TBytes big = StripImage(2, 2, 1, 8, 1, 1, TBytes(4, 0)).Bytes();
  big[0] = big[1] = 'M';
  for (const TBytes& file : {big, TBytes{'I', 'I', 43, 0, 8, 0, 0, 0}, TBytes{'I', 'I'}, TBytes{}}) {
    const TAppended r = Append(file, 0, 4);
    EXPECT_TRUE(r.Aborted);
    EXPECT_EQ(r.Pages, 0);
    EXPECT_EQ(r.Data, file);
  }
}

// A chain whose last directory points back at itself, or out of the file: the walk ends there and
// the new page closes the chain.
TEST_F(TiffWriterPagesTest, ChainsThatLoopOrLeaveTheFileEnd) {
  RequireTools({"tiffinfo"});
  const TBytes one = StripImage(2, 2, 1, 8, 1, 1, TBytes(4, 7)).Bytes();
  const Cardinal ifd = IEGetLE32(one.data() + 4);
  const std::size_t nextAt = ifd + 2 + 12 * std::size_t(IEGetLE16(one.data() + ifd));
  for (Cardinal next : {ifd, Cardinal(8), Cardinal(0x7FFFFFF0)}) {
    SCOPED_TRACE(next);
    TBytes file = one;
    IEPutLE32(file.data() + nextAt, next);
    const TAppended r = Append(file, 5, 6);
    ASSERT_FALSE(r.Aborted);
    EXPECT_EQ(r.Pages, 2);
    EXPECT_EQ(Widths(r.Data), (std::vector<Integer>{2, 6}));
    const std::string path = Dir / "looped.tif";
    WriteFile(path, r.Data);
    EXPECT_EQ(ShOutput("tiffinfo '" + path + "' 2>/dev/null | grep -c '^TIFF Directory'"), "2\n");
  }
}

}  // namespace
