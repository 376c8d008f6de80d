// Tiled TIFFs in separate planes (each sample's tiles one after another) made by libtiff's tiffcp
// and ImageMagick from interleaved files: colours, 16-bit samples and the alpha sample as ImageMagick reads the
// source (it misreads a separate grey and alpha file's alpha itself).
#include <gtest/gtest.h>

#include "TiffTestKit.h"
#include "image/codecs/tiff/TiffLzw.h"

namespace {

constexpr Integer TiffPlanarTilesW = 37, TiffPlanarTilesH = 23;

TEST(TiffPlanarTiles, ReadAsTheirInterleavedSource) {
  RequireTools({"convert", "tiffcp", "tiffinfo"});
  TiffInstallLzwCoders();
  TScratchDir dir;
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && convert -size 37x23 -seed 4 plasma: -alpha set -channel A -fx '(i+j)/(w+h)' "
                 "+channel -depth 8 rgba.tif && convert rgba.tif -colorspace gray ga.tif && "
                 "convert -size 37x23 -seed 4 plasma: -depth 16 rgb16.tif"));
  const std::string magick16 = "convert rgb16.tif -define tiff:tile-geometry=16x16 -interlace plane ";
  struct TCase {
    const char* Source;
    std::string Make;  // out.tif from the source
    bool Alpha;
    Integer Tolerance;  // 16-bit samples keep their top byte; ImageMagick rounds
  } cases[] = {
      {"rgba.tif", "tiffcp -c none -t -w 16 -l 16 -p separate rgba.tif out.tif", true, 0},
      {"rgba.tif", "tiffcp -c lzw:2 -t -w 32 -l 16 -p separate rgba.tif out.tif", true, 0},
      {"rgba.tif", "tiffcp -c zip -t -w 16 -l 48 -p separate rgba.tif out.tif", true, 0},
      {"ga.tif", "tiffcp -c packbits -t -w 16 -l 16 -p separate ga.tif out.tif", true, 0},
      // tiffcp mixes up the planes of 16-bit samples it tiles; ImageMagick tiles them itself.
      {"rgb16.tif", magick16 + "-compress zip out.tif", false, 1},
      {"rgb16.tif", magick16 + "-compress lzw -define tiff:predictor=2 out.tif", false, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Make);
    const std::string file = dir / "out.tif";
    ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && " + c.Make));
    const std::string info = ShOutput("tiffinfo '" + file + "'");
    ASSERT_NE(info.find("separate image planes"), std::string::npos);
    ASSERT_NE(info.find("Tile Width"), std::string::npos);
    TIEBitmap bmp;
    TIOParamsVals params;
    const TTiffRead r = ReadTiff(ReadFile(file), bmp, params);
    ASSERT_FALSE(r.Result.Aborted);
    ASSERT_EQ(bmp.GetWidth(), TiffPlanarTilesW);
    ASSERT_EQ(bmp.GetHeight(), TiffPlanarTilesH);
    const std::string source = dir / c.Source;
    const TBytes expected = MagickRGB(source), got = ImageRGB(bmp);
    ASSERT_EQ(expected.size(), got.size());
    Integer worst = 0;
    for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(Integer(expected[i]) - Integer(got[i])));
    EXPECT_LE(worst, c.Tolerance);
    ASSERT_EQ(bool(r.Mask), c.Alpha);
    if (!c.Alpha) continue;
    ASSERT_TRUE(Sh("convert '" + source + "' -alpha extract -depth 8 'gray:" + (dir / "alpha.gray") + "'"));
    const TBytes alpha = ReadFile(dir / "alpha.gray");
    ASSERT_EQ(alpha.size(), size_t(TiffPlanarTilesW) * TiffPlanarTilesH);
    for (Integer y = 0; y < TiffPlanarTilesH; ++y)
      for (Integer x = 0; x < TiffPlanarTilesW; ++x) ASSERT_EQ(r.Mask->GetPixel(x, y), alpha[size_t(y) * TiffPlanarTilesW + x]) << x << "," << y;
  }
}

// Each plane's tiles must all be there with their byte counts; a plane cannot be told from the
// next otherwise.
TEST(TiffPlanarTiles, MissingPlaneTilesFail) {
  TTiffMaker m = PlanarRgb(true);
  TIEBitmap bmp;
  TIOParamsVals params;
  ASSERT_FALSE(ReadTiff(m.Bytes(), bmp, params).Result.Aborted);
  EXPECT_EQ(bmp.GetPixelRGB(1, 1), (TIERGBTriple{30, 20, 10}));
  m.Longs(325, {256, 256});
  EXPECT_TRUE(ReadTiff(m.Bytes(), bmp, params).Result.Aborted);
  m.Longs(324, {8, 8 + 256});
  m.Longs(325, {256, 256, 256});
  EXPECT_TRUE(ReadTiff(m.Bytes(), bmp, params).Result.Aborted);
}

}  // namespace
