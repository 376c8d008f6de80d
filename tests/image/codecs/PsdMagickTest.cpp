// PSD files of ImageMagick read as ImageMagick reads them, and ours read back by it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "PsdTestKit.h"
#include "image/model/bitmap/IEBitmap.h"

namespace {

// Three pictures of 21 x 13 (the second placed at 3, 2): ImageMagick takes the first as the merged
// image and the other two as layers.
constexpr const char* MakePictures =
    "convert -size 21x13 -seed 5 plasma: -depth 8 a.png && convert -size 21x13 -seed 6 plasma: -depth 8 b.png && "
    "convert -size 21x13 -seed 7 plasma: -depth 8 c.png";

struct TMagickCase {
  const char* Name;
  const char* Options;  // for the PSD and its raw dumps
  const char* Raw;      // ImageMagick's raw format of the samples
  Integer Depth;
  TIEPixelFormat Format;
};

const TMagickCase MagickCases[] = {
    {"rgb", "", "rgb", 8, ie24RGB},
    {"cmyk", "-colorspace cmyk", "cmyk", 8, ieCMYK},
    {"rgb 16", "-depth 16", "rgb", 16, ieRGB48},
    {"grey", "-colorspace gray", "gray", 8, ie8g},
    {"grey 16", "-colorspace gray -depth 16", "gray", 16, ie16g},
};

std::string RawDump(const TScratchDir& Dir, const TMagickCase& C, const std::string& Image, const std::string& Out) {
  return "convert '" + Dir.Path() + "/x.psd[" + Image + "]' -depth " + std::to_string(C.Depth) + " -endian LSB " +
         C.Raw + ":'" + Dir.Path() + "/" + Out + "'";
}

TEST(PsdMagick, LayeredFilesReadAsImageMagickReadsThem) {
  for (const TMagickCase& c : MagickCases) {
    SCOPED_TRACE(c.Name);
    TScratchDir dir;
    ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && " + MakePictures +
                   " && convert a.png \\( b.png -repage +3+2 \\) c.png " + c.Options + " -compress RLE x.psd"));
    for (const char* i : {"0", "1", "2"}) ASSERT_TRUE(Sh(RawDump(dir, c, i, std::string("l") + i + ".raw")));
    const TBytes file = ReadFile(dir / "x.psd");

    TIOParamsVals params;
    params.NativePixelFormat = true;
    TIEBitmap merged;
    TPsdRead r = ReadPsd(file, &merged, params, true);
    ASSERT_FALSE(r.Result.Aborted);
    ASSERT_EQ(r.Layers.size(), 2u);
    EXPECT_TRUE(merged.IsEmpty()) << "the merged image is not read when layers are";
    for (size_t i = 0; i < 2; ++i) {
      TIEPsdLayer& layer = r.Layers[i];
      ASSERT_EQ(layer.Bitmap->GetPixelFormat(), c.Format);
      EXPECT_EQ(NativeBytes(*layer.Bitmap), ReadFile(dir / ("l" + std::to_string(i + 1) + ".raw"))) << i;
      EXPECT_TRUE(layer.Visible);
      EXPECT_EQ(layer.Transparency, 255);
    }
    EXPECT_EQ(r.Layers[0].PosX, 3);
    EXPECT_EQ(r.Layers[0].PosY, 2);
    EXPECT_EQ(r.Layers[1].PosX, 0);

    // Without layers asked for, the merged image.
    TIEBitmap only;
    r = ReadPsd(file, &only, params, false);
    ASSERT_FALSE(r.Result.Aborted);
    EXPECT_TRUE(r.Layers.empty());
    ASSERT_EQ(only.GetPixelFormat(), c.Format);
    EXPECT_EQ(NativeBytes(only), ReadFile(dir / "l0.raw"));
    EXPECT_EQ(params.Width, 21);
    EXPECT_EQ(params.Height, 13);
    EXPECT_EQ(params.BitsPerSample, c.Depth);
  }
}

TEST(PsdMagick, IndexedFileTakesItsPalette) {
  TScratchDir dir;
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && " + MakePictures +
                 " && convert a.png -colors 16 -compress RLE x.psd && convert a.png -colors 16 ref.ppm"));
  TIOParamsVals params;
  TIEBitmap bmp;
  const TPsdRead r = ReadPsd(ReadFile(dir / "x.psd"), &bmp, params, false);
  ASSERT_FALSE(r.Result.Aborted);
  EXPECT_TRUE(SameRGB(MagickRGB(dir / "ref.ppm"), ImageRGB(bmp), 21));
}

// ZIP-coded layer channels are passed over by their length: the layers come out empty and are
// dropped, and the merged image is read.
TEST(PsdMagick, ZipCodedLayersArePassedOver) {
  TScratchDir dir;
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && " + MakePictures + " && convert a.png b.png c.png -compress Zip x.psd"));
  TIOParamsVals params;
  TIEBitmap bmp;
  const TPsdRead r = ReadPsd(ReadFile(dir / "x.psd"), &bmp, params, true);
  ASSERT_FALSE(r.Result.Aborted);
  EXPECT_TRUE(r.Layers.empty());
  EXPECT_TRUE(SameRGB(MagickRGB(dir / "a.png"), ImageRGB(bmp), 21));
}

// Fills Bitmap with a pattern of its own for every format.
void Pattern(TIEBitmap& Bitmap, Integer Seed) {
  for (Integer y = 0; y < Bitmap.GetHeight(); ++y) {
    Byte* row = Bitmap.GetScanline(y);
    for (Integer i = 0; i < Bitmap.GetRowLen(); ++i) row[i] = Byte((y * 37 + i * 11 + Seed * 53) ^ (i >> 2));
  }
}

struct TOursCase {
  const char* Name;
  TIEPixelFormat Format;
  const char* Raw;  // ImageMagick's raw dump of the same samples
  Integer Depth;
};

TEST(PsdMagick, OurFilesReadByImageMagick) {
  const TOursCase cases[] = {{"rgb", ie24RGB, "rgb", 8},
                             {"grey", ie8g, "gray", 8},
                             {"cmyk", ieCMYK, "cmyk", 8},
                             {"rgb 16", ieRGB48, "rgb", 16},
                             {"grey 16", ie16g, "gray", 16}};
  for (const TOursCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TScratchDir dir;
    TIEBitmap merged(17, 9, c.Format);
    Pattern(merged, 0);
    TIEPsdLayerList layers(2);
    TIEBitmap first(17, 9, c.Format), second(6, 5, c.Format);
    Pattern(first, 1);
    Pattern(second, 2);
    layers[0].Bitmap = &first;
    layers[1].Bitmap = &second;
    layers[1].PosX = 4;
    layers[1].PosY = 3;
    layers[1].Name = "second";
    TIOParamsVals params;
    params.DpiX = params.DpiY = 150;
    const TWriteResult w = WritePsd(&merged, params, layers);
    ASSERT_FALSE(w.Aborted);
    WriteFile(dir / "x.psd", w.Data);
    EXPECT_EQ(ShOutput("identify -format '%w %h %X %Y %l;' '" + dir.Path() + "/x.psd'"),
              "17 9 +0 +0 ;17 9 +0 +0 ;6 5 +4 +3 second;");
    EXPECT_EQ(ShOutput("identify -format '%x' '" + dir.Path() + "/x.psd[0]'"), "150");
    const std::string dump = "' -depth " + std::to_string(c.Depth) + " -endian LSB " + c.Raw + ":'" + dir.Path();
    ASSERT_TRUE(Sh("convert '" + dir.Path() + "/x.psd[0]" + dump + "/m.raw' && convert '" + dir.Path() +
                   "/x.psd[1]" + dump + "/a.raw' && convert '" + dir.Path() + "/x.psd[2]" + dump + "/b.raw'"));
    EXPECT_EQ(ReadFile(dir / "m.raw"), NativeBytes(merged));
    EXPECT_EQ(ReadFile(dir / "a.raw"), NativeBytes(first));
    EXPECT_EQ(ReadFile(dir / "b.raw"), NativeBytes(second));
  }
}

}

namespace {

// Bilevel images: ImageMagick's colours of the merged image and of the one layer.
TEST(PsdMagick, OurBilevelFilesReadByImageMagick) {
  TScratchDir dir;
  TIEBitmap bmp(19, 6, ie1g);
  Pattern(bmp, 3);
  TIEPsdLayerList none;
  TIOParamsVals params;
  const TWriteResult w = WritePsd(&bmp, params, none);
  ASSERT_FALSE(w.Aborted);
  WriteFile(dir / "x.psd", w.Data);
  EXPECT_TRUE(SameRGB(MagickRGB(dir.Path() + "/x.psd[0]"), ImageRGB(bmp), 19));
  EXPECT_TRUE(SameRGB(MagickRGB(dir.Path() + "/x.psd[1]"), ImageRGB(bmp), 19));
}

}

namespace {

// Palette images with layers, as psd-tools reads them: the merged image through the palette, each
// layer's place, name, opacity, visibility and indexes. ImageMagick 6 is no oracle here: it refuses
// every indexed file of one channel, which is what the format has for them and what it writes
// itself; and PIL 9 reads layer pixels from the wrong place of any file.
TEST(PsdMagick, OurPaletteFilesWithLayersReadByPsdTools) {
  TScratchDir dir;
  if (ShStatus("/usr/bin/python3 -c 'import psd_tools' 2>/dev/null") != 0)
    SkipOrFailUnderCI("python3-psd-tools is missing");
  TIEBitmap merged(17, 9, ie8p), first(17, 9, ie8p), second(6, 5, ie8p);
  for (Integer i = 0; i < 256; ++i) merged.SetPaletteColor(i, TIERGBTriple{Byte(i * 16), Byte(255 - i * 3), Byte(i * 7)});
  for (TIEBitmap* b : {&merged, &first, &second})
    for (Integer y = 0; y < b->GetHeight(); ++y)
      for (Integer x = 0; x < b->GetWidth(); ++x) b->GetScanline(y)[x] = Byte((x * 3 + y * 5 + b->GetWidth()) % 16);
  TIEPsdLayerList layers(2);
  layers[0].Bitmap = &first;
  layers[1].Bitmap = &second;
  layers[1].PosX = 4, layers[1].PosY = 3;
  layers[1].Name = "second";
  layers[1].Transparency = 99, layers[1].Visible = false;
  TIOParamsVals params;
  const TWriteResult w = WritePsd(&merged, params, layers);
  ASSERT_FALSE(w.Aborted);
  WriteFile(dir / "x.psd", w.Data);
  const std::string report = ShOutput("cd '" + dir.Path() + "' && /usr/bin/python3 - <<'PY'\n"
                                      "from psd_tools import PSDImage\n"
                                      "psd = PSDImage.open('x.psd')\n"
                                      "print(int(psd.color_mode), psd.channels, *psd.size, end=';')\n"
                                      "open('merged.rgb', 'wb').write(psd.topil().convert('RGB').tobytes())\n"
                                      "for i, layer in enumerate(psd):\n"
                                      "    print(layer.name, *layer.bbox, layer.opacity, layer.visible, end=';')\n"
                                      "    open(f'layer{i}.raw', 'wb').write(layer.topil(channel=0).tobytes())\n"
                                      "PY");
  EXPECT_EQ(report, "2 1 17 9; 0 0 17 9 255 True;second 4 3 10 8 99 False;");
  EXPECT_TRUE(SameRGB(ReadFile(dir / "merged.rgb"), ImageRGB(merged), 17));
  EXPECT_EQ(ReadFile(dir / "layer0.raw"), NativeBytes(first));
  EXPECT_EQ(ReadFile(dir / "layer1.raw"), NativeBytes(second));
}

}
