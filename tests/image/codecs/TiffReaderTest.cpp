// TIFFs made by ImageMagick and libtiff's tools read and compared with ImageMagick's decoding of the
// same file; pages, tags, hand-made layouts and damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "TiffTestKit.h"
#include "image/codecs/IECodecIO.h"
#include "image/codecs/tiff/TiffCodec.h"
#include "image/codecs/tiff/TiffLzw.h"
#include "image/params/IOSettings.h"
#include "image/model/metadata/TIEImagingAnnot.h"

namespace {

class TiffTest : public ::testing::Test {
 protected:
  void SetUp() override { TiffInstallLzwCoders(); }
};

struct TTiffCase {
  std::string Name;
  std::string Command;  // makes $OUT from $SRC (37 x 23)
  Integer Tolerance;
};
void PrintTo(const TTiffCase& Case, std::ostream* Out) { *Out << Case.Name; }

std::string TiffReaderExpand(std::string Command, const std::string& Src, const std::string& Out) {
  for (auto [key, value] : {std::pair<std::string, std::string>{"$SRC", Src}, {"$OUT", Out}})
    for (size_t p; (p = Command.find(key)) != std::string::npos;) Command.replace(p, key.size(), "'" + value + "'");
  return Command;
}

// tiffcp with Options over an 8-bit TIFF that ImageMagick makes with Convert.
TTiffCase Copy(const std::string& Name, const std::string& Convert, const std::string& Options, Integer Tolerance = 0) {
  return {Name, "convert $SRC " + Convert + " -depth 8 $OUT.in.tif && tiffcp " + Options + " $OUT.in.tif $OUT", Tolerance};
}

std::vector<TTiffCase> ToolCases() {
  const std::vector<std::pair<std::string, std::string>> images = {
      {"rgb", ""}, {"grey", "-colorspace gray"}, {"palette", "-type palette"}};
  const std::vector<std::pair<std::string, std::string>> layouts = {
      {"none", "-c none"},
      {"lzw", "-c lzw"},
      {"lzw_predictor", "-c lzw:2"},
      {"zip", "-c zip"},
      {"zip_predictor", "-c zip:2"},
      {"packbits", "-c packbits"},
      {"rows_5", "-c lzw:2 -r 5"},
      {"tiles", "-t -w 16 -l 16"},
      {"tiles_lzw", "-c lzw:2 -t -w 32 -l 16"},
      {"tiles_zip", "-c zip -t -w 16 -l 32"},
      {"separate", "-p separate -r 7"},
      {"separate_zip", "-c zip:2 -p separate"},
      {"tiles_separate", "-t -w 16 -l 16 -p separate"},
      {"tiles_separate_lzw", "-c lzw:2 -t -w 16 -l 16 -p separate"},
      {"tiles_separate_zip", "-c zip -t -w 32 -l 16 -p separate"},
      {"tiles_separate_packbits", "-c packbits -t -w 16 -l 32 -p separate"},
      {"lsb2msb", "-f lsb2msb -c lzw"},
      {"big_endian", "-B -c lzw:2"},
      {"big_endian_none", "-B -c none"},
  };
  std::vector<TTiffCase> cases;
  for (const auto& [image, convert] : images)
    for (const auto& [layout, options] : layouts) cases.push_back(Copy(image + "_" + layout, convert, options));
  // JPEG keeps its own rounding: compared with a tolerance.
  cases.push_back(Copy("rgb_jpeg", "", "-c jpeg", 3));
  cases.push_back(Copy("rgb_jpeg_rgb", "", "-c jpeg:r", 3));
  cases.push_back(Copy("rgb_jpeg_rows", "", "-c jpeg -r 16", 3));
  cases.push_back(Copy("rgb_jpeg_tiles", "", "-c jpeg -t -w 16 -l 16", 3));
  cases.push_back(Copy("grey_jpeg", "-colorspace gray", "-c jpeg", 3));
  cases.push_back({"magick_rgb", "convert $SRC $OUT", 0});
  cases.push_back({"magick_rgba", "convert $SRC -alpha set -channel A -fx i/w +channel $OUT", 0});
  cases.push_back({"magick_grey4", "convert $SRC -colorspace gray -depth 4 $OUT", 0});
  cases.push_back({"magick_grey2", "convert $SRC -colorspace gray -depth 2 $OUT", 0});
  cases.push_back({"magick_bilevel", "convert $SRC -monochrome -depth 1 $OUT", 0});
  cases.push_back({"magick_bilevel_packbits", "convert $SRC -monochrome -depth 1 -compress RLE $OUT", 0});
  cases.push_back({"magick_palette4", "convert $SRC -colors 16 -type palette $OUT", 1});
  cases.push_back({"magick_palette2", "convert $SRC -colors 4 -type palette -depth 2 $OUT", 1});
  cases.push_back({"magick_rgb16", "convert $SRC -depth 16 $OUT", 1});
  cases.push_back({"magick_grey16", "convert $SRC -colorspace gray -depth 16 $OUT", 1});
  cases.push_back({"magick_cmyk", "convert $SRC -colorspace cmyk $OUT", 1});
  cases.push_back({"magick_zip", "convert $SRC -compress zip $OUT", 0});
  cases.push_back({"bilevel_white_is_zero", "convert $SRC -monochrome -depth 1 -define quantum:polarity=min-is-white $OUT", 0});
  cases.push_back({"bilevel_lsb2msb", "convert $SRC -monochrome -depth 1 $OUT.in.tif && tiffcp -f lsb2msb -c packbits $OUT.in.tif $OUT", 0});
  const std::string bilevel = "convert $SRC -monochrome -depth 1 ";
  const std::string whiteIsZero = bilevel + "-define quantum:polarity=min-is-white ";
  for (const auto& [name, options] : std::vector<std::pair<std::string, std::string>>{
           {"g3", "-c g3"}, {"g3_2d", "-c g3:2d"}, {"g3_fill", "-c g3:fill"}, {"g4", "-c g4"},
           {"g4_rows", "-c g4 -r 7"}, {"g3_2d_lsb2msb", "-c g3:2d -f lsb2msb"}, {"g4_lsb2msb", "-c g4 -f lsb2msb"}}) {
    cases.push_back({"fax_" + name, bilevel + "$OUT.in.tif && tiffcp " + options + " $OUT.in.tif $OUT", 0});
    cases.push_back({"fax_white_is_zero_" + name, whiteIsZero + "$OUT.in.tif && tiffcp " + options + " $OUT.in.tif $OUT", 0});
  }
  cases.push_back({"fax_magick_group4", "convert $SRC -monochrome -compress group4 $OUT", 0});
  cases.push_back({"fax_magick_fax", "convert $SRC -monochrome -compress fax $OUT", 0});
  cases.push_back({"bilevel_tiles", "convert $SRC -monochrome -depth 1 $OUT.in.tif && tiffcp -t -w 16 -l 16 $OUT.in.tif $OUT", 0});
  cases.push_back({"magick_jpeg", "convert $SRC -compress jpeg $OUT", 3});
  cases.push_back({"magick_lab", "convert $SRC -colorspace Lab $OUT", 3});
  cases.push_back({"magick_lab_lzw", "convert $SRC -colorspace Lab -compress lzw $OUT", 3});
  return cases;
}

class TiffFromTools : public ::testing::TestWithParam<TTiffCase> {
 protected:
  void SetUp() override { TiffInstallLzwCoders(); }
};

// The largest difference between two RGB byte images of the same size.
Integer MaxDiff(const TBytes& A, const TBytes& B) {
  if (A.size() != B.size()) return 1000;
  Integer most = 0;
  for (size_t i = 0; i < A.size(); ++i) most = std::max(most, std::abs(Integer(A[i]) - Integer(B[i])));
  return most;
}

TEST_P(TiffFromTools, ReadsAsImageMagickDecodes) {
  const TTiffCase& c = GetParam();
  RequireTools({"convert", "tiffcp"});
  TScratchDir dir;
  const std::string src = dir / "src.ppm", file = dir / "a.tif";
  ASSERT_TRUE(Sh("convert -size 37x23 -seed 7 plasma: -depth 8 '" + src + "'"));
  ASSERT_TRUE(Sh(TiffReaderExpand(c.Command, src, file)));
  const TBytes expected = MagickRGB(file);
  for (bool native : {false, true}) {
    TIEBitmap bmp;
    TIOParamsVals params;
    params.NativePixelFormat = native;
    const TTiffRead r = ReadTiff(ReadFile(file), bmp, params);
    ASSERT_FALSE(r.Result.Aborted) << native;
    EXPECT_EQ(r.Count, 1);
    EXPECT_EQ(params.Width, 37);
    EXPECT_EQ(params.Height, 23);
    ASSERT_EQ(bmp.GetWidth(), 37);
    ASSERT_EQ(bmp.GetHeight(), 23);
    if (c.Tolerance == 0 && bmp.GetPixelFormat() != ie16g && bmp.GetPixelFormat() != ieRGB48 &&
        bmp.GetPixelFormat() != ieCMYK) {
      EXPECT_TRUE(SameRGB(expected, ImageRGB(bmp), 37)) << native;
    } else if (!native) {
      EXPECT_LE(MaxDiff(expected, ImageRGB(bmp)), c.Tolerance);
    }
    ASSERT_FALSE(r.Result.Reports.empty());
    EXPECT_EQ(r.Result.Reports.back(), 100);
  }
}

INSTANTIATE_TEST_SUITE_P(Tiff, TiffFromTools, ::testing::ValuesIn(ToolCases()),
                         [](const auto& Info) { return Info.param.Name; });

// What each kind of file becomes with NativePixelFormat.
TEST_F(TiffTest, NativePixelFormats) {
  RequireTools({"convert"});
  TScratchDir dir;
  const std::string src = dir / "src.ppm";
  ASSERT_TRUE(Sh("convert -size 37x23 -seed 7 plasma: -depth 8 '" + src + "'"));
  const std::pair<std::string, TIEPixelFormat> cases[] = {
      {"-depth 8", ie24RGB},           {"-colorspace gray -depth 8", ie8g}, {"-type palette", ie8p},
      {"-monochrome -depth 1", ie1g},           {"-colorspace gray -depth 16", ie16g}, {"-depth 16", ieRGB48},
      {"-colorspace cmyk", ieCMYK},
  };
  for (const auto& [options, format] : cases) {
    const std::string file = dir / "n.tif";
    ASSERT_TRUE(Sh("convert '" + src + "' " + options + " '" + file + "'"));
    TIEBitmap bmp;
    TIOParamsVals params;
    params.NativePixelFormat = true;
    const TTiffRead r = ReadTiff(ReadFile(file), bmp, params);
    EXPECT_FALSE(r.Result.Aborted) << options;
    EXPECT_STREQ(IEPixelFormatName(bmp.GetPixelFormat()), IEPixelFormatName(format)) << options;
    // Palettes hold 16-bit colours that ImageMagick rounds and the reader cuts to their high byte.
    if (format != ieCMYK && format != ieRGB48 && format != ie16g) {
      EXPECT_LE(MaxDiff(MagickRGB(file), ImageRGB(bmp)), format == ie8p ? 1 : 0) << options;
    }
  }
}

TEST_F(TiffTest, Fax2TiffFiles) {
  RequireTools({"convert", "fax2tiff"});
  TScratchDir dir;
  const std::string raw = dir / "page.g3";
  ASSERT_TRUE(Sh("convert -size 1728x30 -seed 2 plasma: -monochrome 'fax:" + raw + "'"));
  for (const char* options : {"-M", "-M -1 -p", "-M -2", "-M -4"}) {
    const std::string file = dir / "f.tif";
    ASSERT_TRUE(Sh(std::string("fax2tiff ") + options + " -o '" + file + "' '" + raw + "'"));
    TIEBitmap bmp;
    TIOParamsVals params;
    const TTiffRead r = ReadTiff(ReadFile(file), bmp, params);
    ASSERT_FALSE(r.Result.Aborted) << options;
    EXPECT_EQ(bmp.GetPixelFormat(), ie1g);
    EXPECT_EQ(std::make_pair(int(bmp.GetWidth()), int(bmp.GetHeight())), MagickSize(file));
    EXPECT_TRUE(SameRGB(MagickRGB(file), ImageRGB(bmp), 1728)) << options;
  }
}

// The numbers of a tag in tiffdump's listing: "StripOffsets (273) LONG (4) 2<8 1342>" gives 8, 1342.
std::vector<std::size_t> DumpValues(const std::string& Dump, const std::string& Tag) {
  const std::string line = DumpLine(Dump, Tag);
  std::vector<std::size_t> values;
  std::istringstream in(line.substr(line.find('<') + 1));
  for (std::size_t v; in >> v;) values.push_back(v);
  return values;
}

// Group 4 files from tiffcp (one strip and two) and from ImageMagick with their strips zeroed, or
// with 20 bytes in the middle of each strip inverted. libtiff finds each of them damaged (tiffinfo
// -D reports a bad code word, a line length mismatch or an end of line where a row is due), and the
// reader fails them as damaged data; the files as made read whole.
TEST_F(TiffTest, DamagedGroup4DataFailsAsDamaged) {
  RequireTools({"convert", "tiffcp", "tiffinfo", "tiffdump"});
  TScratchDir dir;
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && convert -size 200x120 -seed 5 plasma: -monochrome -depth 1 bw.tif && "
                 "tiffcp -c g4 bw.tif one.tif && tiffcp -c g4 -r 60 bw.tif two.tif && "
                 "convert -size 200x120 -seed 5 plasma: -monochrome -compress group4 magick.tif"));
  for (const char* name : {"one.tif", "two.tif", "magick.tif"}) {
    const std::string file = dir / name;
    const std::string dump = ShOutput("tiffdump '" + file + "'");
    ASSERT_NE(DumpLine(dump, "Compression (259)").find("<4>"), std::string::npos);
    const std::vector<std::size_t> offsets = DumpValues(dump, "StripOffsets (273)");
    const std::vector<std::size_t> counts = DumpValues(dump, "StripByteCounts (279)");
    ASSERT_EQ(offsets.size(), counts.size());
    ASSERT_EQ(offsets.size(), std::string(name) == "two.tif" ? 2u : 1u);
    const TBytes whole = ReadFile(file);
    TIEBitmap bmp;
    TIOParamsVals params;
    ASSERT_FALSE(ReadTiff(whole, bmp, params).Result.Aborted) << name;
    for (const bool zeroed : {true, false}) {
      SCOPED_TRACE(std::string(name) + (zeroed ? " zeroed" : " flipped"));
      TBytes damaged = whole;
      for (std::size_t i = 0; i < offsets.size(); ++i) {
        ASSERT_GE(counts[i], 40u);
        if (zeroed) std::fill_n(damaged.begin() + std::ptrdiff_t(offsets[i]), counts[i], Byte(0));
        else
          for (std::size_t k = 0; k < 20; ++k) damaged[offsets[i] + counts[i] / 2 - 10 + k] ^= 0xFF;
      }
      const std::string path = dir / "damaged.tif";
      WriteFile(path, damaged);
      EXPECT_NE(ShOutput("tiffinfo -D '" + path + "' 2>&1 >/dev/null || true").find("Fax4Decode"), std::string::npos);
      const TTiffRead r = ReadTiff(damaged, bmp, params);
      EXPECT_TRUE(r.Result.Aborted);
      EXPECT_EQ(r.Result.Reason.Kind, TIEAbortKind::BadData);
    }
  }
}

// Deflate, PackBits and LZW strips, tiles and planes from tiffcp with eight bits flipped in their
// data, which tiffcp writes between the header and the directory. ImageMagick (through libtiff)
// refuses or warns of each copy whose deflate streams no longer inflate to their end and sum, whose
// runs overrun their block or whose codes break, and the reader fails each as damaged; the copies
// it reads without a word open with its pixels.
TEST_F(TiffTest, FlippedBitsInCodedBlocksFailWhereLibtiffComplains) {
  RequireTools({"convert", "tiffcp"});
  TScratchDir dir;
  ASSERT_TRUE(Sh("convert -size 200x150 -seed 3 plasma: -depth 8 '" + dir / "src.tif" + "'"));
  Cardinal seed = 103;
  auto next = [&seed](Cardinal Below) {
    seed = seed * 1103515245 + 12345;
    return (seed >> 8) % Below;
  };
  int refused = 0, opened = 0;
  for (const char* options : {"-c zip -r 16", "-c zip:2 -r 16", "-c zip -t -w 64 -l 64", "-c zip -p separate -r 32",
                              "-c packbits -r 16", "-c packbits -t -w 64 -l 64", "-c packbits -p separate -r 32",
                              "-c lzw -r 16", "-c lzw:2 -t -w 64 -l 64"}) {
    ASSERT_TRUE(Sh(std::string("tiffcp ") + options + " '" + dir / "src.tif" + "' '" + dir / "a.tif" + "'"));
    const TBytes whole = ReadFile(dir / "a.tif");
    ASSERT_EQ(whole[0], 'I');
    const Cardinal directory = IEGetLE32(&whole[4]);
    for (int trial = 0; trial < 8; ++trial) {
      TBytes damaged = whole;
      for (int k = 0; k < 8; ++k) damaged[8 + next(directory - 8)] ^= Byte(1 << next(8));
      WriteFile(dir / "d.tif", damaged);
      const std::string said = ShOutput("convert '" + dir / "d.tif" + "' '" + dir / "d.ppm" + "' 2>&1; true");
      SCOPED_TRACE(std::string(options) + " trial " + std::to_string(trial) + ": " + said);
      TIEBitmap bmp;
      TIOParamsVals params;
      const TTiffRead r = ReadTiff(damaged, bmp, params);
      if (said.empty()) {
        ++opened;
        EXPECT_FALSE(r.Result.Aborted);
        EXPECT_TRUE(SameRGB(MagickRGB(dir / "d.ppm"), ImageRGB(bmp), 200));
      } else {
        ++refused;
        EXPECT_EQ(r.Result.Reason.Kind, TIEAbortKind::BadData);
      }
    }
  }
  EXPECT_GT(refused, 20);
  EXPECT_GT(opened, 8);
}

// A file of associated (premultiplied) alpha, as ImageMagick writes it on request, reads with
// straight colours: those ImageMagick gives for it, within what the premultiplied samples keep
// (an 8-bit sample stands for 255 / alpha straight values; 16-bit samples keep them to within 1).
TEST_F(TiffTest, AssociatedAlphaIsUnpremultiplied) {
  RequireTools({"convert", "tiffdump"});
  for (const Integer depth : {8, 16}) {
    SCOPED_TRACE(depth);
    TScratchDir dir;
    const std::string file = dir / "assoc.tif";
    ASSERT_TRUE(Sh("convert -size 40x10 gradient:red-blue -alpha set -channel A -fx '(i+2)/(w+2)*(j+1)/10' +channel "
                   "-depth " + std::to_string(depth) + " -define tiff:alpha=associated '" + file + "'"));
    ASSERT_NE(ShOutput("tiffdump '" + file + "'").find("ExtraSamples (338) SHORT (3) 1<1>"), std::string::npos);
    ASSERT_TRUE(Sh("convert '" + file + "' -depth 8 'rgba:" + dir / "straight.rgba" + "'"));
    const TBytes rgba = ReadFile(dir / "straight.rgba");
    ASSERT_EQ(rgba.size(), 40u * 10 * 4);
    TIEBitmap bmp;
    TIOParamsVals params;
    const TTiffRead r = ReadTiff(ReadFile(file), bmp, params);
    ASSERT_FALSE(r.Result.Aborted);
    ASSERT_TRUE(r.Mask);
    for (Integer y = 0; y < 10; ++y)
      for (Integer x = 0; x < 40; ++x) {
        const Byte* p = &rgba[size_t(y * 40 + x) * 4];
        ASSERT_NEAR(r.Mask->GetPixel(x, y), p[3], depth == 8 ? 0 : 1);
        const int tolerance = depth == 8 ? 1 + 255 / std::max<int>(p[3], 1) / 2 : 1;
        const TIERGBTriple c = bmp.GetPixelRGB(x, y);
        ASSERT_NEAR(c.rgbtRed, p[0], tolerance) << x << "," << y;
        ASSERT_NEAR(c.rgbtGreen, p[1], tolerance) << x << "," << y;
        ASSERT_NEAR(c.rgbtBlue, p[2], tolerance) << x << "," << y;
      }
  }
}

TEST_F(TiffTest, AlphaSampleBecomesTheMask) {
  RequireTools({"convert"});
  TScratchDir dir;
  const std::string file = dir / "a.tif";
  ASSERT_TRUE(Sh("convert -size 20x10 gradient:red-blue -alpha set -channel A -fx i/w +channel -depth 8 '" + file + "'"));
  TIEBitmap bmp;
  TIOParamsVals params;
  const TTiffRead r = ReadTiff(ReadFile(file), bmp, params);
  ASSERT_FALSE(r.Result.Aborted);
  ASSERT_TRUE(r.Mask);
  ASSERT_TRUE(Sh("convert '" + file + "' -alpha extract -depth 8 'gray:" + (dir / "alpha.gray") + "'"));
  const TBytes alpha = ReadFile(dir / "alpha.gray");
  ASSERT_EQ(alpha.size(), 200u);
  for (Integer y = 0; y < 10; ++y)
    for (Integer x = 0; x < 20; ++x) EXPECT_EQ(r.Mask->GetPixel(x, y), alpha[std::size_t(y * 20 + x)]) << x << "," << y;

  // With IgnoreAlpha the colours stay and no mask is made.
  TIEBitmap plain;
  TTiffRead ignored;
  ignored.Result = RunReader(ReadFile(file), [&](TStream& s, TIEIOProgressRec& p) {
    ReadTiffStream(s, plain, params, p, {.ImageCount = &ignored.Count});
  });
  EXPECT_FALSE(ignored.Result.Aborted);
  EXPECT_FALSE(ignored.Mask);
  EXPECT_TRUE(SameRGB(ImageRGB(bmp), ImageRGB(plain), 20));
}

// Three pages, 8 x 6 red, 9 x 5 lime and 7 x 4 blue, each read by its index with the count.
void ExpectRedLimeBluePages(const TBytes& Data) {
  const Integer widths[] = {8, 9, 7};
  for (Integer page = 0; page < 3; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    TIEBitmap bmp;
    TIOParamsVals params;
    params.TIFF_ImageIndex = page;
    const TTiffRead r = ReadTiff(Data, bmp, params);
    ASSERT_FALSE(r.Result.Aborted);
    EXPECT_EQ(r.Count, 3);
    EXPECT_EQ(params.ImageCount, 3);
    EXPECT_EQ(bmp.GetWidth(), widths[page]);
    const TIERGBTriple p = bmp.GetPixelRGB(1, 1);
    EXPECT_EQ(p.rgbtRed, page == 0 ? 255 : 0);
    EXPECT_EQ(p.rgbtGreen, page == 1 ? 255 : 0);
    EXPECT_EQ(p.rgbtBlue, page == 2 ? 255 : 0);
  }
}

TEST_F(TiffTest, PagesOfAMultiPageFile) {
  RequireTools({"convert", "tiffcp"});
  TScratchDir dir;
  const std::string a = dir / "a.tif", b = dir / "b.tif", c = dir / "c.tif", all = dir / "all.tif";
  ASSERT_TRUE(Sh("convert -size 8x6 xc:red '" + a + "' && convert -size 9x5 xc:lime -compress lzw '" + b +
                 "' && convert -size 7x4 xc:blue -compress zip '" + c + "'"));
  ASSERT_TRUE(Sh("tiffcp '" + a + "' '" + b + "' '" + c + "' '" + all + "'"));
  const TBytes data = ReadFile(all);
  ExpectRedLimeBluePages(data);
  // A page beyond the chain is no image: the count told, nothing else touched.
  TIEBitmap bmp;
  TIOParamsVals params;
  params.TIFF_ImageIndex = 5;
  params.Width = 1234;
  const TTiffRead r = ReadTiff(data, bmp, params);
  EXPECT_EQ(r.Result.Reason.Kind, TIEAbortKind::NoImage);
  EXPECT_EQ(r.Count, 3);
  EXPECT_EQ(params.ImageCount, 3);
  EXPECT_EQ(params.Width, 1234);
  EXPECT_TRUE(bmp.IsEmpty());
  // So is a sub-image past the page's sub-images (it has none).
  params.TIFF_ImageIndex = 1;
  params.TIFF_SubIndex = 0;
  EXPECT_EQ(ReadTiff(data, bmp, params).Result.Reason.Kind, TIEAbortKind::NoImage);
}

TEST_F(TiffTest, DirectoryChainThatLoopsEnds) {
  // The only directory names itself as the next one: one page, and a page past it is not found.
  TBytes data = StripImage(2, 1, 1, 8, 1, 1, {10, 20}).Bytes();
  const Cardinal ifd = Cardinal(data[4]) | Cardinal(data[5]) << 8 | Cardinal(data[6]) << 16 | Cardinal(data[7]) << 24;
  const Cardinal entries = Cardinal(data[ifd]) | Cardinal(data[ifd + 1]) << 8;
  const Cardinal next = ifd + 2 + 12 * entries;
  ASSERT_LE(next + 4, data.size());
  std::memcpy(&data[next], &data[4], 4);
  for (Integer page : {0, 1}) {
    TIEBitmap bmp;
    TIOParamsVals params;
    params.TIFF_ImageIndex = page;
    const TTiffRead r = ReadTiff(data, bmp, params);
    EXPECT_EQ(r.Result.Reason.Kind, page == 1 ? TIEAbortKind::NoImage : TIEAbortKind::None) << page;
    EXPECT_EQ(r.Count, 1) << page;
    EXPECT_EQ(bmp.IsEmpty(), page == 1) << page;
  }
}

// Three pages (8 x 6 red, 9 x 5 lime, 7 x 4 blue) that tiffcp joined, the offsets of their
// directories and of their next-directory links; no directories when the tools failed.
struct TThreePages {
  TBytes Data;
  std::vector<Cardinal> Ifds, Links;
};
TThreePages ThreePagesOfTiffcp(const TScratchDir& Dir) {
  TThreePages p;
  const std::string a = Dir / "a.tif", b = Dir / "b.tif", c = Dir / "c.tif", all = Dir / "all.tif";
  if (!Sh("convert -size 8x6 xc:red '" + a + "' && convert -size 9x5 xc:lime '" + b + "' && convert -size 7x4 xc:blue '" +
          c + "' && tiffcp '" + a + "' '" + b + "' '" + c + "' '" + all + "'"))
    return p;
  p.Data = ReadFile(all);
  if (p.Data.size() < 8 || p.Data[0] != 'I' || p.Data[1] != 'I') return p;
  for (Cardinal at = IEGetLE32(&p.Data[4]); at != 0 && p.Ifds.size() < 3; at = IEGetLE32(&p.Data[p.Links.back()])) {
    p.Ifds.push_back(at);
    p.Links.push_back(at + 2 + 12 * IEGetLE16(&p.Data[at]));
  }
  return p;
}

// Loops of any length in a three-page chain (the last page's link back to the first or the second,
// the second's back to the first): as many pages as libtiff's tiffinfo lists, and a page past them
// is not found.
TEST_F(TiffTest, DirectoryChainsThatLoopBackEndAtTheLoop) {
  RequireTools({"convert", "tiffcp", "tiffinfo"});
  TScratchDir dir;
  const TThreePages pages = ThreePagesOfTiffcp(dir);
  const TBytes& good = pages.Data;
  const std::vector<Cardinal>& ifds = pages.Ifds;
  const std::vector<Cardinal>& links = pages.Links;
  ASSERT_EQ(ifds.size(), 3u);
  const struct {
    int From, To, Pages;
  } loops[] = {{2, 0, 3}, {2, 1, 3}, {1, 0, 2}};
  for (const auto& loop : loops) {
    TBytes data = good;
    IEPutLE32(&data[links[size_t(loop.From)]], ifds[size_t(loop.To)]);
    WriteFile(dir / "loop.tif", data);
    const std::string listed = ShOutput("tiffinfo '" + dir / "loop.tif" + "' 2>/dev/null | grep -c '^TIFF Directory'");
    EXPECT_EQ(std::stoi(listed), loop.Pages) << loop.From << "->" << loop.To;
    for (Integer page = 0; page <= loop.Pages; ++page) {
      TIEBitmap bmp;
      TIOParamsVals params;
      params.TIFF_ImageIndex = page;
      const TTiffRead r = ReadTiff(data, bmp, params);
      EXPECT_EQ(r.Result.Reason.Kind, page == loop.Pages ? TIEAbortKind::NoImage : TIEAbortKind::None) << page;
      EXPECT_EQ(r.Count, loop.Pages) << loop.From << "->" << loop.To;
      EXPECT_EQ(bmp.IsEmpty(), page == loop.Pages) << page;
    }
  }
}

// The walk reads directories through a window of the file: directories far apart, one behind the
// one before it, are each read and counted (tiffinfo's count the check), and each page is its own.
TEST_F(TiffTest, DirectoriesFarApartAndBackwardAreAllWalked) {
  RequireTools({"convert", "tiffcp", "tiffinfo"});
  TScratchDir dir;
  const TThreePages pages = ThreePagesOfTiffcp(dir);
  ASSERT_EQ(pages.Ifds.size(), 3u);
  TBytes data = pages.Data;
  std::vector<TBytes> ifds;
  for (size_t page = 0; page < 3; ++page)
    ifds.emplace_back(data.begin() + pages.Ifds[page], data.begin() + pages.Links[page] + 4);
  // Their values stay where they were (offsets count from the header): the copies go 10 KB apart
  // in the order 3, 1, 2, so the walk goes forward 20 KB and back 30 KB.
  std::vector<Cardinal> at(3);
  for (const int page : {2, 0, 1}) {
    data.resize(data.size() + 10000 + (data.size() & 1), 0);
    at[size_t(page)] = Cardinal(data.size());
    data.insert(data.end(), ifds[size_t(page)].begin(), ifds[size_t(page)].end());
  }
  IEPutLE32(&data[4], at[0]);
  for (size_t page = 0; page < 3; ++page)
    IEPutLE32(&data[at[page] + ifds[page].size() - 4], page == 2 ? 0 : at[page + 1]);
  WriteFile(dir / "apart.tif", data);
  EXPECT_EQ(ShOutput("tiffinfo '" + dir / "apart.tif" + "' 2>/dev/null | grep -c '^TIFF Directory'"), "3\n");
  ExpectRedLimeBluePages(data);
}

// Floating-point samples have no decoder: a half-float ramp 0, 0.5, 1 (read as integers it gave 0, 56,
// 60), the same with LZW and the floating-point predictor, and 32-bit floats of ImageMagick are
// refused as unsupported, never read as integers; tiffinfo confirms each is a float file. The same
// ramp as 16-bit integers loads.
TEST_F(TiffTest, FloatingPointSamplesAreRefused) {
  RequireTools({"convert", "tiffcp", "tiffinfo"});
  TScratchDir dir;
  TTiffMaker ints = StripImage(3, 1, 1, 16, 1, 1, {0x00, 0x00, 0x00, 0x38, 0x00, 0x3C});
  TTiffMaker halves = ints;
  halves.Short(339, 3);
  WriteFile(dir / "half.tif", halves.Bytes());
  ASSERT_TRUE(Sh("tiffcp -c lzw:3 '" + dir / "half.tif" + "' '" + dir / "half-lzw3.tif" + "'"));
  // ImageMagick complains of the predictor tag it cannot set, and writes the file.
  ASSERT_TRUE(Sh("convert -size 5x3 gradient: -depth 32 -define quantum:format=floating-point -compress none '" +
                 dir / "f32.tif" + "' 2>/dev/null; test -s '" + dir / "f32.tif" + "'"));
  for (const char* name : {"half.tif", "half-lzw3.tif", "f32.tif"}) {
    const std::string info = ShOutput("tiffinfo '" + dir / name + "' 2>/dev/null");
    EXPECT_NE(info.find("Sample Format: IEEE floating point"), std::string::npos) << name;
    TIEBitmap bmp;
    TIOParamsVals params;
    const TTiffRead r = ReadTiff(ReadFile(dir / name), bmp, params);
    EXPECT_TRUE(r.Result.Aborted) << name;
    EXPECT_EQ(int(r.Result.Reason.Kind), int(TIEAbortKind::Unsupported)) << name;
  }
  EXPECT_NE(ShOutput("tiffinfo '" + dir / "half-lzw3.tif" + "' 2>/dev/null").find("Predictor: floating point"),
            std::string::npos);
  // The floating-point predictor on integer samples is refused as well.
  TTiffMaker predicted = ints;
  predicted.Short(317, 3);
  predicted.Short(259, 8);
  TIEBitmap bmp;
  TIOParamsVals params;
  EXPECT_EQ(int(ReadTiff(predicted.Bytes(), bmp, params).Result.Reason.Kind), int(TIEAbortKind::Unsupported));
  const TTiffRead plain = ReadTiff(ints.Bytes(), bmp, params);
  ASSERT_FALSE(plain.Result.Aborted);
  EXPECT_EQ(bmp.GetWidth(), 3);
}

TEST_F(TiffTest, AnnotationsReplaceThoseOfAnEarlierRead) {
  TIEImagingAnnot annot;
  annot.Objects.push_back(std::make_unique<TIEImagingObject>());
  annot.Objects[0]->Attributes[0] = 7;  // a text mark
  annot.Objects[0]->Text = "wheat";
  std::vector<Byte> block;
  annot.SaveToBuffer(block);
  TTiffMaker m = StripImage(2, 1, 1, 8, 1, 1, {10, 20});
  const Cardinal at = m.Block(TBytes(block.begin(), block.end()));
  m.Raw(32932, 1, Cardinal(block.size()), at);
  TIOParamsVals params;
  for (Integer read = 0; read < 2; ++read) {
    TIEBitmap bmp;
    ASSERT_FALSE(ReadTiff(m.Bytes(), bmp, params, read == 1).Result.Aborted);
    ASSERT_TRUE(params.ImagingAnnotIfAny());
    ASSERT_EQ(params.ImagingAnnotIfAny()->Count(), 1) << read;
    EXPECT_EQ(params.ImagingAnnotIfAny()->Objects[0]->Text, "wheat");
  }
  // A file without them leaves none.
  TIEBitmap bmp;
  ASSERT_FALSE(ReadTiff(StripImage(2, 1, 1, 8, 1, 1, {10, 20}).Bytes(), bmp, params, true).Result.Aborted);
  EXPECT_EQ(params.ImagingAnnotIfAny()->Count(), 0);
}

TEST_F(TiffTest, TagsIntoTheParameters) {
  RequireTools({"convert", "tiffset"});
  TScratchDir dir;
  const std::string f = dir / "t.tif";
  ASSERT_TRUE(Sh("convert -size 5x4 xc:gray -depth 8 -compress lzw '" + f + "'"));
  ASSERT_TRUE(Sh("tiffset -s 270 'a description' '" + f + "' && tiffset -s 269 'the document' '" + f +
                 "' && tiffset -s 285 'page one' '" + f + "' && tiffset -s 296 3 '" + f + "' && tiffset -s 282 118.11 '" +
                 f + "' && tiffset -s 283 47.24 '" + f + "' && tiffset -s 305 'Maker 1.0' '" + f + "'"));
  TIEBitmap bmp;
  TIOParamsVals params;
  const TTiffRead r = ReadTiff(ReadFile(f), bmp, params, true);
  ASSERT_FALSE(r.Result.Aborted);
  EXPECT_TRUE(bmp.IsEmpty());
  EXPECT_EQ(params.TIFF_ImageDescription, "a description");
  EXPECT_EQ(params.TIFF_DocumentName, "the document");
  EXPECT_EQ(params.TIFF_PageName, "page one");
  EXPECT_EQ(params.EXIF_Software, "Maker 1.0");
  EXPECT_EQ(params.DpiX, 300);
  EXPECT_EQ(params.DpiY, 120);
  EXPECT_NEAR(params.EXIF_XResolution, 299.9994, 1e-3);
  EXPECT_EQ(params.TIFF_Compression, 5);
  EXPECT_EQ(params.TIFF_Photometric, 1);
  EXPECT_EQ(params.TIFF_ByteOrder, 1);
  EXPECT_EQ(params.Width, 5);
  EXPECT_EQ(params.BitsPerSample, 8);
  EXPECT_EQ(params.SamplesPerPixel, 1);
}

// ---- hand-made files

TBytes TiffReaderRamp(Integer Count, Integer Step = 1) {
  TBytes b(static_cast<size_t>(Count));
  for (Integer i = 0; i < Count; ++i) b[std::size_t(i)] = Byte(i * Step);
  return b;
}

TEST_F(TiffTest, NoResolutionGivesTheDefault) {
  TTiffMaker m = StripImage(4, 2, 1, 8, 1, 1, TiffReaderRamp(8));
  TIEBitmap bmp;
  TIOParamsVals params;
  const TTiffRead r = ReadTiff(m.Bytes(), bmp, params);
  ASSERT_FALSE(r.Result.Aborted);
  EXPECT_EQ(params.DpiX, IEDefaultDpiX);
  EXPECT_EQ(params.EXIF_XResolution, 0);
  EXPECT_EQ(bmp.GetPixelRGB(3, 1).rgbtRed, 7);
}

TEST_F(TiffTest, SubByteGreyAndPalette) {
  // 4-bit grey: 15 is white; 4-bit palette: each nibble an index.
  TTiffMaker grey = StripImage(4, 1, 1, 4, 1, 1, {0x0F, 0x84});
  TIEBitmap bmp;
  TIOParamsVals params;
  ASSERT_FALSE(ReadTiff(grey.Bytes(), bmp, params).Result.Aborted);
  EXPECT_EQ(bmp.GetPixelRGB(0, 0).rgbtRed, 0);
  EXPECT_EQ(bmp.GetPixelRGB(1, 0).rgbtRed, 255);
  EXPECT_EQ(bmp.GetPixelRGB(2, 0).rgbtRed, 8 * 17);
  EXPECT_EQ(bmp.GetPixelRGB(3, 0).rgbtRed, 4 * 17);

  TTiffMaker palette = StripImage(4, 1, 1, 4, 3, 1, {0x01, 0x2F});
  std::vector<Cardinal> map(48, 0);
  for (Cardinal i = 0; i < 16; ++i) map[i] = i * 4096, map[16 + i] = 65535 - i * 4096, map[32 + i] = 0x8000;
  palette.Shorts(320, map);
  ASSERT_FALSE(ReadTiff(palette.Bytes(), bmp, params).Result.Aborted);
  EXPECT_EQ(params.ColorMapCount, 16);
  for (Integer x = 0; x < 4; ++x) {
    const Integer index = x == 3 ? 15 : x;
    EXPECT_EQ(bmp.GetPixelRGB(x, 0).rgbtRed, Byte((index * 4096) >> 8));
    EXPECT_EQ(bmp.GetPixelRGB(x, 0).rgbtGreen, Byte((65535 - index * 4096) >> 8));
    EXPECT_EQ(bmp.GetPixelRGB(x, 0).rgbtBlue, 0x80);
  }
}

TEST_F(TiffTest, ColourMapsTheTagDoesNotHoldShowBlack) {
  // 8 bits ask for 768 items: a map of 48 is not used; indexes beyond a map are black.
  TTiffMaker m = StripImage(3, 1, 1, 8, 3, 1, {1, 2, 200});
  std::vector<Cardinal> small(48, 200);
  m.Shorts(320, small);
  TIEBitmap bmp;
  TIOParamsVals params;
  ASSERT_FALSE(ReadTiff(m.Bytes(), bmp, params).Result.Aborted);
  EXPECT_EQ(params.ColorMapCount, 0);
  for (Integer x = 0; x < 3; ++x) EXPECT_EQ(bmp.GetPixelRGB(x, 0).rgbtRed, 0);

  // 24 bits: no map is taken at all (2^24 entries are never asked for).
  TTiffMaker wide = StripImage(1, 1, 1, 24, 3, 1, {1, 2, 3});
  wide.Raw(320, 3, 3 * (1u << 24), 8);
  const TTiffRead r = ReadTiff(wide.Bytes(), bmp, params);
  EXPECT_TRUE(r.Result.Aborted);
  EXPECT_EQ(params.ColorMapCount, 0);

  // 8-bit items (all below 256) are taken as they are.
  TTiffMaker eight = StripImage(2, 1, 1, 1, 3, 1, {0x40});
  eight.Shorts(320, {10, 20, 30, 40, 50, 60});
  ASSERT_FALSE(ReadTiff(eight.Bytes(), bmp, params).Result.Aborted);
  EXPECT_EQ(bmp.GetPixelRGB(0, 0).rgbtRed, 10);
  EXPECT_EQ(bmp.GetPixelRGB(1, 0).rgbtRed, 20);
  EXPECT_EQ(bmp.GetPixelRGB(1, 0).rgbtBlue, 60);
}

TEST_F(TiffTest, SixteenBitGreyFromLookAtMolli) {
  TBytes data = {0xFF, 0x0F};  // 4095
  for (bool molli : {false, true}) {
    TTiffMaker m = StripImage(1, 1, 1, 16, 1, 1, data);
    if (molli) m.Ascii(305, "Look@Molli v1.1 build 7");
    TIEBitmap bmp;
    TIOParamsVals params;
    ASSERT_FALSE(ReadTiff(m.Bytes(), bmp, params).Result.Aborted);
    EXPECT_EQ(bmp.GetPixelRGB(0, 0).rgbtRed, molli ? 255 : 15);
  }
}

TEST_F(TiffTest, BilevelWithoutPhotometricIsWhiteIsZero) {
  TTiffMaker m = StripImage(8, 1, 1, 1, 0, 1, {0xF0});
  TBytes bytes = m.Bytes();
  TTiffMaker noPhotometric;
  const Cardinal at = noPhotometric.Block({0xF0});
  noPhotometric.Long(256, 8);
  noPhotometric.Long(257, 1);
  noPhotometric.Long(273, at);
  noPhotometric.Long(279, 1);
  TIEBitmap bmp;
  TIOParamsVals params;
  ASSERT_FALSE(ReadTiff(noPhotometric.Bytes(), bmp, params).Result.Aborted);
  EXPECT_EQ(params.TIFF_Photometric, 0);
  EXPECT_EQ(bmp.GetPixelFormat(), ie1g);
  EXPECT_FALSE(bmp.GetPixelBit(0, 0));  // 1 in WhiteIsZero is black
  EXPECT_TRUE(bmp.GetPixelBit(7, 0));
}

TEST_F(TiffTest, ShortStripsLeaveBlackRowsAndFail) {
  // Rows the strip does not hold, below the floor of declared pixels: raw or coded, the strip is
  // decoded, the rows it does not give stay black, and the data are damaged.
  const struct {
    Integer Compression;
    TBytes Data;
    bool Sized;
  } cases[] = {
      {1, TBytes(12, 200), true},                           // 2 of 4 rows of 6 bytes
      {32773, {0xFB, 200}, true},                           // a run of 6: one row
      {32946, {0x78, 0x9C, 0x63, 0x00, 0x00, 0x00}, true},  // cut deflate data
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Compression);
    TTiffMaker m = StripImage(2, 4, 3, 8, 2, c.Compression, c.Data);
    TIEBitmap bmp(3, 1, ie24RGB);
    TIOParamsVals params;
    const TTiffRead r = ReadTiff(m.Bytes(), bmp, params);
    EXPECT_TRUE(r.Result.Aborted);
    EXPECT_EQ(r.Result.Reason.Kind, c.Sized ? TIEAbortKind::BadData : TIEAbortKind::SizeBeyondData);
    if (!c.Sized) {
      EXPECT_EQ(bmp.GetHeight(), 1);
      continue;
    }
    ASSERT_EQ(bmp.GetHeight(), 4);
    EXPECT_EQ(bmp.GetPixelRGB(1, 3).rgbtRed, 0);
    if (c.Compression != 32946) {
      EXPECT_EQ(bmp.GetPixelRGB(0, 0).rgbtRed, 200);
    }
  }
}

TEST_F(TiffTest, TileGridsAreBounded) {
  // Tiles of 16 x 16 over 20 x 10: two tiles; a third offset is not followed.
  const TBytes tile(16 * 16, 77);
  TTiffMaker m;
  const Cardinal a = m.Block(tile), b = m.Block(tile);
  m.Long(256, 20);
  m.Long(257, 10);
  m.Short(258, 8);
  m.Short(262, 1);
  m.Long(322, 16);
  m.Long(323, 16);
  m.Longs(324, {a, b, b});
  m.Longs(325, {256, 256, 256});
  TIEBitmap bmp;
  TIOParamsVals params;
  const TTiffRead r = ReadTiff(m.Bytes(), bmp, params);
  EXPECT_FALSE(r.Result.Aborted);
  EXPECT_EQ(bmp.GetWidth(), 20);
  EXPECT_EQ(bmp.GetHeight(), 10);
  EXPECT_EQ(bmp.GetPixelRGB(19, 9).rgbtRed, 77);

  // A tile length of -1 with a width given never advances: refused.
  m.Raw(323, 4, 1, 0xFFFFFFFF);
  EXPECT_TRUE(ReadTiff(m.Bytes(), bmp, params).Result.Aborted);
  // Too few tiles for the size: refused before the image is sized again, which keeps the picture
  // it had; below the floor of declared pixels the data are damaged.
  m.Long(323, 16);
  m.Longs(324, {a});
  m.Longs(325, {256});
  bmp.Fill(0x050505);
  const TTiffRead few = ReadTiff(m.Bytes(), bmp, params);
  EXPECT_TRUE(few.Result.Aborted);
  EXPECT_EQ(few.Result.Reason.Kind, TIEAbortKind::BadData);
  EXPECT_EQ(bmp.GetPixelRGB(19, 0).rgbtRed, 5);
}

TEST_F(TiffTest, PlanarWithTooFewCountsFails) {
  TTiffMaker m = PlanarRgb(false);
  TIEBitmap bmp;
  TIOParamsVals params;
  ASSERT_FALSE(ReadTiff(m.Bytes(), bmp, params).Result.Aborted);
  const TIERGBTriple p = bmp.GetPixelRGB(1, 1);
  EXPECT_EQ(p.rgbtRed, 10);
  EXPECT_EQ(p.rgbtGreen, 20);
  EXPECT_EQ(p.rgbtBlue, 30);
  m.Longs(279, {4, 4});
  EXPECT_TRUE(ReadTiff(m.Bytes(), bmp, params).Result.Aborted);
}

TEST_F(TiffTest, DifferingBitsPerSampleFail) {
  TTiffMaker m = StripImage(1, 1, 3, 8, 2, 1, {1, 2, 3});
  m.Shorts(258, {8, 8, 16});
  TIEBitmap bmp;
  TIOParamsVals params;
  EXPECT_TRUE(ReadTiff(m.Bytes(), bmp, params).Result.Aborted);
}

TEST_F(TiffTest, HugeCountsAndOffsetsFailCleanly) {
  const std::vector<std::pair<const char*, std::function<void(TTiffMaker&)>>> damage = {
      {"strip offset far away", [](TTiffMaker& m) { m.Long(273, 0x7FFFFFF0); }},
      {"strip count huge", [](TTiffMaker& m) { m.Long(279, 0xFFFFFFF0); }},
      {"strip offsets beyond the file", [](TTiffMaker& m) { m.Raw(273, 4, 0x10000000, 40); }},
      {"rows per strip 0", [](TTiffMaker& m) { m.Long(278, 0); }},
      {"width huge", [](TTiffMaker& m) { m.Long(256, 0x7FFFFFFF); }},
      {"samples huge", [](TTiffMaker& m) { m.Short(277, 60000); }},
      {"bits huge", [](TTiffMaker& m) { m.Short(258, 60000); }},
      {"tile width huge", [](TTiffMaker& m) { m.Long(322, 0x7FFFFFFF), m.Long(323, 0x7FFFFFFF); }},
      {"lzw of nothing", [](TTiffMaker& m) { m.Short(259, 5); }},
      {"zip of nothing", [](TTiffMaker& m) { m.Short(259, 8); }},
      {"unknown compression", [](TTiffMaker& m) { m.Short(259, 34676); }},
  };
  for (const auto& [name, change] : damage) {
    TTiffMaker m = StripImage(3, 2, 3, 8, 2, 1, TBytes(18, 9));
    change(m);
    TIEBitmap bmp;
    TIOParamsVals params;
    const TTiffRead r = ReadTiff(m.Bytes(), bmp, params);
    const bool readable = std::string(name) == "strip count huge" || std::string(name) == "rows per strip 0";
    EXPECT_EQ(r.Result.Aborted, !readable) << name;
  }
}

TEST_F(TiffTest, CutAndFlippedFilesFailWithoutHarm) {
  RequireTools({"convert", "tiffcp"});
  TScratchDir dir;
  const std::string src = dir / "src.tif";
  ASSERT_TRUE(Sh("convert -size 40x30 -seed 3 plasma: -depth 8 '" + src + "'"));
  for (const char* options : {"-c none", "-c lzw:2", "-c zip", "-c packbits", "-c jpeg", "-c lzw -t -w 16 -l 16"}) {
    const std::string f = dir / "f.tif";
    ASSERT_TRUE(Sh(std::string("tiffcp ") + options + " '" + src + "' '" + f + "'"));
    const TBytes whole = ReadFile(f);
    // The image data lies before the directory that tiffcp writes at the end: any cut into it fails.
    for (size_t cut = 8; cut < whole.size(); cut += whole.size() / 23 + 1) {
      TBytes part(whole.begin(), whole.begin() + std::ptrdiff_t(cut));
      TIEBitmap bmp;
      TIOParamsVals params;
      ReadTiff(part, bmp, params);
    }
    Cardinal seed = 12345;
    for (Integer round = 0; round < 60; ++round) {
      TBytes flipped = whole;
      for (Integer k = 0; k < 4; ++k) {
        seed = seed * 1103515245 + 12345;
        flipped[(seed >> 8) % flipped.size()] ^= Byte(1 << ((seed >> 4) & 7));
      }
      TIEBitmap bmp;
      TIOParamsVals params;
      ReadTiff(flipped, bmp, params);
    }
  }
}

TEST_F(TiffTest, NotATiffAndNoDecoder) {
  TIEBitmap bmp;
  TIOParamsVals params;
  EXPECT_TRUE(ReadTiff({'X', 'X', 42, 0, 8, 0, 0, 0}, bmp, params).Result.Aborted);
  // A first directory at 0: no image.
  EXPECT_EQ(ReadTiff({'I', 'I', 42, 0, 0, 0, 0, 0}, bmp, params).Result.Reason.Kind, TIEAbortKind::NoImage);
  TTiffMaker m = StripImage(1, 1, 1, 8, 1, 5, {0x80, 0});
  const TTIFFLZWDecompressFunc saved = IEDefTIFFLZWDecompress;
  IEDefTIFFLZWDecompress = nullptr;
  params.TIFF_LZWDecompress = nullptr;
  EXPECT_TRUE(ReadTiff(m.Bytes(), bmp, params, true).Result.Aborted);
  IEDefTIFFLZWDecompress = saved;
}

}  // namespace

namespace {

TEST_F(TiffTest, YCbCrTwoByOne) {
  // Y0 Y1 Cb Cr for each two pixels: neutral chroma gives the two greys.
  TTiffMaker m = StripImage(4, 1, 3, 8, 6, 1, {100, 200, 128, 128, 50, 60, 128, 128});
  m.Shorts(530, {2, 1});
  TIEBitmap bmp;
  TIOParamsVals params;
  ASSERT_FALSE(ReadTiff(m.Bytes(), bmp, params).Result.Aborted);
  const Byte greys[] = {100, 200, 50, 60};
  for (Integer x = 0; x < 4; ++x) EXPECT_NEAR(bmp.GetPixelRGB(x, 0).rgbtGreen, greys[x], 1) << x;
}

TEST_F(TiffTest, OldStyleJpegFromTheInterchangeFormat) {
  RequireTools({"convert"});
  TScratchDir dir;
  const std::string jpeg = dir / "a.jpg";
  ASSERT_TRUE(Sh("convert -size 24x16 -seed 5 plasma: -quality 95 '" + jpeg + "'"));
  const TBytes data = ReadFile(jpeg);
  TTiffMaker m;
  const Cardinal at = m.Block(data);
  m.Long(256, 24);
  m.Long(257, 16);
  m.Shorts(258, {8, 8, 8});
  m.Short(259, 6);
  m.Short(262, 6);
  m.Short(277, 3);
  m.Long(513, at);
  m.Long(514, Cardinal(data.size()));
  TIEBitmap bmp;
  TIOParamsVals params;
  ASSERT_FALSE(ReadTiff(m.Bytes(), bmp, params).Result.Aborted);
  EXPECT_EQ(params.TIFF_Compression, 6);
  EXPECT_TRUE(SameRGB(MagickRGB(jpeg), ImageRGB(bmp), 24));
}

}  // namespace
