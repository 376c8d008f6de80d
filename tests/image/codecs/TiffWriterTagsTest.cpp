// The TIFF writer's layout and tags as libtiff's tiffdump lists them and our reader reads them back:
// predictor and alpha, palette colour maps, fax images, strips, short texts, the metadata blocks and
// EXIF, the deflate level, and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TiffTestKit.h"
#include "image/codecs/IECodecIO.h"
#include "image/codecs/tiff/TiffCodec.h"
#include "image/codecs/tiff/TiffCodecUnit.h"
#include "image/codecs/tiff/TiffDirectory.h"
#include "image/model/metadata/TIEICC.h"
#include "image/model/metadata/TIEImagingAnnot.h"
#include "platform/rtl/MemoryStream.h"

namespace {

class TiffWriterTagsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TiffCodecUnit.Initialization(); }
  TScratchDir Dir;

  // Writes a new file; its path. The writer must not fail.
  std::string Save(const std::string& Name, TIEBitmap& Bmp, TIOParamsVals& Params) {
    const TWriteResult w = RunWriter([&](TStream& s, TIEIOProgressRec& p) { WriteTiffStream(s, Bmp, Params, p); });
    EXPECT_FALSE(w.Aborted);
    const std::string path = Dir / Name;
    WriteFile(path, w.Data);
    return path;
  }
  // tiffdump's listing; libtiff's warnings about short texts go with the error output.
  static std::string Dump(const std::string& Path) { return ShOutput("tiffdump '" + Path + "' 2>/dev/null"); }
};


void Picture(TIEBitmap& B, Integer W, Integer H) {
  B.Allocate(W, H, ie24RGB);
  for (Integer y = 0; y < H; ++y)
    for (Integer x = 0; x < W; ++x) B.SetPixel24(x, y, TIERGBTriple{Byte(x + y), Byte(y * 9), Byte(x * 5)});
}

// The first directory of a file in memory.
struct TLoaded {
  TBytes Data;
  TCustomMemoryStream Stream;
  TTIFFDirectory Dir;
  explicit TLoaded(const TBytes& Bytes) : Data(Bytes), Stream(Data.data(), Int64(Data.size())) {
    Dir.Stream = &Stream;
    Integer count = 0;
    TIFFLoadDirectory(Dir, 0, IEGetLE32(Data.data() + 4), count);
  }
};

TEST_F(TiffWriterTagsTest, PredictorOnlyForRgbWithoutAlpha) {
  RequireTools({"tiffdump"});
  TIEBitmap bmp;
  Picture(bmp, 40, 10);
  TIOParamsVals params;
  params.TIFF_Compression = 5;
  std::string dump = Dump(Save("lzw.tif", bmp, params));
  EXPECT_EQ(DumpLine(dump, "Predictor (317)"), "Predictor (317) SHORT (3) 1<2>");
  EXPECT_EQ(DumpLine(dump, "SamplesPerPixel (277)"), "SamplesPerPixel (277) SHORT (3) 1<3>");
  EXPECT_EQ(DumpLine(dump, "ExtraSamples"), "");

  for (Integer y = 0; y < 10; ++y)
    for (Integer x = 0; x < 40; ++x) bmp.SetAlpha(x, y, Byte(x * 6));
  dump = Dump(Save("lzw-alpha.tif", bmp, params));
  EXPECT_EQ(DumpLine(dump, "Predictor (317)"), "");
  EXPECT_EQ(DumpLine(dump, "SamplesPerPixel (277)"), "SamplesPerPixel (277) SHORT (3) 1<4>");
  EXPECT_EQ(DumpLine(dump, "ExtraSamples (338)"), "ExtraSamples (338) SHORT (3) 1<2>");
  EXPECT_EQ(DumpLine(dump, "BitsPerSample (258)"), "BitsPerSample (258) SHORT (3) 4<8 8 8 8>");

  // A wholly opaque alpha channel adds no sample.
  bmp.GetAlphaChannel()->Fill(255);
  dump = Dump(Save("lzw-opaque.tif", bmp, params));
  EXPECT_EQ(DumpLine(dump, "SamplesPerPixel (277)"), "SamplesPerPixel (277) SHORT (3) 1<3>");
}

// The alpha sample is written as unassociated and the colours straight, so that libtiff's
// tiff2rgba and ImageMagick show the colours that were saved.
TEST_F(TiffWriterTagsTest, AlphaIsWrittenUnassociatedAndReadsBackStraight) {
  RequireTools({"convert", "tiff2rgba"});
  TIEBitmap bmp;
  Picture(bmp, 40, 10);
  for (Integer y = 0; y < 10; ++y)
    for (Integer x = 0; x < 40; ++x) bmp.SetAlpha(x, y, Byte(x * 6 + 10));
  TIOParamsVals params;
  const std::string path = Save("alpha.tif", bmp, params);
  ASSERT_TRUE(Sh("convert '" + path + "' -depth 8 'rgba:" + Dir / "magick.rgba" + "'"));
  // tiff2rgba premultiplies what it reads as unassociated and says so; ImageMagick undoes that.
  ASSERT_TRUE(Sh("tiff2rgba '" + path + "' '" + Dir / "rgba.tif" + "' && convert '" + Dir / "rgba.tif" +
                 "' -depth 8 'rgba:" + Dir / "libtiff.rgba" + "'"));
  for (const char* oracle : {"magick.rgba", "libtiff.rgba"}) {
    SCOPED_TRACE(oracle);
    const TBytes rgba = ReadFile(Dir / oracle);
    ASSERT_EQ(rgba.size(), 40u * 10 * 4);
    for (Integer y = 0; y < 10; ++y)
      for (Integer x = 0; x < 40; ++x) {
        const Byte* p = &rgba[size_t(y * 40 + x) * 4];
        const TIERGBTriple c = bmp.GetPixelRGB(x, y);
        const int tolerance = 1 + 255 / p[3] / 2;  // what a premultiplied byte keeps
        ASSERT_NEAR(p[0], c.rgbtRed, tolerance) << x << "," << y;
        ASSERT_NEAR(p[1], c.rgbtGreen, tolerance) << x << "," << y;
        ASSERT_NEAR(p[2], c.rgbtBlue, tolerance) << x << "," << y;
        ASSERT_EQ(p[3], x * 6 + 10) << x << "," << y;
      }
  }
}

TEST_F(TiffWriterTagsTest, OneSampleColourImageGetsAColorMapOfMultiplesOf257) {
  RequireTools({"tiffdump"});
  TIEBitmap bmp;
  Picture(bmp, 50, 20);
  TIOParamsVals params;
  params.BitsPerSample = 8;
  params.SamplesPerPixel = 1;
  params.TIFF_Compression = 7;  // JPEG has no palette form: written uncompressed
  const std::string path = Save("palette.tif", bmp, params);
  const std::string dump = Dump(path);
  EXPECT_EQ(DumpLine(dump, "Photometric (262)"), "Photometric (262) SHORT (3) 1<3>");
  EXPECT_EQ(DumpLine(dump, "Compression (259)"), "Compression (259) SHORT (3) 1<1>");
  EXPECT_EQ(DumpLine(dump, "Colormap (320)").rfind("Colormap (320) SHORT (3) 768<", 0), 0u) << DumpLine(dump, "Colormap");
  TLoaded file(ReadFile(path));
  const std::vector<Integer> map = TIFFGetArray(file.Dir, 320);
  ASSERT_EQ(map.size(), 768u);
  EXPECT_TRUE(std::all_of(map.begin(), map.end(), [](Integer v) { return v % 257 == 0; }));
  EXPECT_EQ(params.TIFF_Compression, 0);  // the set says what was written
  EXPECT_EQ(params.TIFF_Photometric, 3);

  // A grey image the same way is BlackIsZero without a map.
  for (Integer y = 0; y < 20; ++y)
    for (Integer x = 0; x < 50; ++x) bmp.SetPixel24(x, y, TIERGBTriple{Byte(x * 5), Byte(x * 5), Byte(x * 5)});
  const std::string grey = Dump(Save("grey.tif", bmp, params));
  EXPECT_EQ(DumpLine(grey, "Photometric (262)"), "Photometric (262) SHORT (3) 1<1>");
  EXPECT_EQ(DumpLine(grey, "Colormap"), "");
}

TEST_F(TiffWriterTagsTest, FaxImagesAreWrittenFromAnInvertedCopy) {
  RequireTools({"tiffdump"});
  TIEBitmap bmp;
  bmp.Allocate(100, 30, ie1g);
  for (Integer y = 0; y < 30; ++y)
    for (Integer x = 0; x < 100; ++x) bmp.SetPixelBit(x, y, (x * y) % 7 != 0);
  const TBytes before = ImageRGB(bmp);
  TIOParamsVals params;
  params.BitsPerSample = 1;
  params.SamplesPerPixel = 1;
  params.TIFF_Compression = 4;
  const std::string path = Save("g4.tif", bmp, params);
  EXPECT_EQ(ImageRGB(bmp), before);
  const std::string dump = Dump(path);
  EXPECT_EQ(DumpLine(dump, "Photometric (262)"), "Photometric (262) SHORT (3) 1<0>");
  EXPECT_EQ(DumpLine(dump, "FillOrder (266)"), "FillOrder (266) SHORT (3) 1<1>");
  EXPECT_EQ(DumpLine(dump, "Group4Options (293)"), "Group4Options (293) LONG (4) 1<0>");
  EXPECT_EQ(DumpLine(dump, "Group3Options (292)"), "");
  // Group 3 carries its own options alone, and libtiff reads the file without a warning.
  params.TIFF_Compression = 3;
  const std::string g3 = Save("g3.tif", bmp, params);
  const std::string g3dump = Dump(g3);
  EXPECT_NE(DumpLine(g3dump, "Group3Options (292)"), "");
  EXPECT_EQ(DumpLine(g3dump, "Group4Options (293)"), "");
  for (const std::string& file : {path, g3})
    EXPECT_EQ(ShOutput("tiffinfo -D '" + file + "' 2>&1 >/dev/null"), "") << file;
  TIEBitmap back;
  TIOParamsVals backParams;
  ASSERT_FALSE(ReadTiff(ReadFile(path), back, backParams).Result.Aborted);
  EXPECT_EQ(ImageRGB(back), before);

  // A colour image asked for Group 4 goes uncompressed.
  TIEBitmap colour;
  Picture(colour, 20, 5);
  TIOParamsVals colourParams;
  colourParams.TIFF_Compression = 4;
  EXPECT_EQ(DumpLine(Dump(Save("g4-colour.tif", colour, colourParams)), "Compression (259)"),
            "Compression (259) SHORT (3) 1<1>");
}

// 2000 x 2000 x 3 bytes: 22 parts of 512 KiB, so 90 rows a strip and 23 strips, the last of 20 rows.
TEST_F(TiffWriterTagsTest, StripsOfAbout512KiB) {
  TIEBitmap bmp(2000, 2000, ie24RGB);
  TIOParamsVals params;
  const TWriteResult w = RunWriter([&](TStream& s, TIEIOProgressRec& p) { WriteTiffStream(s, bmp, params, p); });
  ASSERT_FALSE(w.Aborted);
  TLoaded file(w.Data);
  EXPECT_EQ(TIFFGetValue(file.Dir, 278, 0), 90);
  const std::vector<Integer> offsets = TIFFGetArray(file.Dir, 273), counts = TIFFGetArray(file.Dir, 279);
  ASSERT_EQ(offsets.size(), 23u);
  ASSERT_EQ(counts.size(), 23u);
  EXPECT_EQ(counts[0], 90 * 6000);
  EXPECT_EQ(counts[22], 20 * 6000);
  EXPECT_EQ(offsets[22], offsets[21] + counts[21]);
}

TEST_F(TiffWriterTagsTest, ShortTextsStandInTheEntryAndOffsetsAreEven) {
  RequireTools({"tiffdump"});
  TIEBitmap bmp;
  Picture(bmp, 7, 3);  // odd rows: the data ends at an odd offset
  TIOParamsVals params;
  params.TIFF_DocumentName = "ab";
  params.TIFF_PageName = "page";
  params.TIFF_ImageDescription = "a longer description";
  params.TIFF_PageNumber = 2;
  params.TIFF_PageCount = 5;
  params.SetDpiX(150);
  params.SetDpiY(75);
  const std::string path = Save("texts.tif", bmp, params);
  const std::string dump = Dump(path);
  EXPECT_EQ(DumpLine(dump, "DocumentName (269)"), "DocumentName (269) ASCII (2) 2<ab>");
  EXPECT_EQ(DumpLine(dump, "PageName (285)"), "PageName (285) ASCII (2) 4<page>");
  EXPECT_EQ(DumpLine(dump, "ImageDescription (270)"), "ImageDescription (270) ASCII (2) 21<a longer description\\0>");
  EXPECT_EQ(DumpLine(dump, "PageNumber (297)"), "PageNumber (297) SHORT (3) 2<2 5>");
  EXPECT_EQ(DumpLine(dump, "ResolutionUnit (296)"), "ResolutionUnit (296) SHORT (3) 1<2>");
  TLoaded file(ReadFile(path));
  for (const TTIFFEntry& e : file.Dir.Entries)
    if (Int64(e.DataNum) * TIFFTypeSize(e.DataType) > 4) { EXPECT_EQ(e.DataPos % 2, 0u) << e.Tag; }
  EXPECT_EQ(IEGetLE32(file.Data.data() + 4) % 2, 0u);
  TIEBitmap back;
  TIOParamsVals backParams;
  ASSERT_FALSE(ReadTiff(file.Data, back, backParams).Result.Aborted);
  EXPECT_EQ(backParams.TIFF_DocumentName, "ab");
  EXPECT_EQ(backParams.TIFF_PageName, "page");
  EXPECT_EQ(backParams.DpiX, 150);
  EXPECT_EQ(backParams.DpiY, 75);
}

// With EXIF data the resolution written is still the image's DPI in inches; the EXIF and GPS
// directories carry their fields.
TEST_F(TiffWriterTagsTest, ExifAndGpsDirectoriesAndTheResolution) {
  RequireTools({"tiffdump"});
  TIEBitmap bmp;
  Picture(bmp, 8, 8);
  TIOParamsVals params;
  params.EXIF_HasEXIFData = true;
  params.EXIF_XResolution = 118.11;  // per centimetre, as the camera said
  params.EXIF_YResolution = 118.11;
  params.EXIF_ResolutionUnit = 3;
  params.SetDpiX(300);
  params.SetDpiY(240);
  params.EXIF_Make = "Maker";
  params.EXIF_ExposureTime = 0.004;
  params.EXIF_GPSVersionID = "2.2.0.0";
  params.EXIF_GPSLatitudeRef = "N";
  params.EXIF_GPSLatitudeDegrees = 55;
  params.EXIF_GPSLatitudeMinutes = 45;
  const std::string path = Save("exif.tif", bmp, params);
  const std::string dump = Dump(path);
  EXPECT_NE(DumpLine(dump, "34665 (0x8769) LONG (4) 1<"), "") << dump;
  EXPECT_NE(DumpLine(dump, "34853 (0x8825) LONG (4) 1<"), "") << dump;
  EXPECT_EQ(DumpLine(dump, "ResolutionUnit (296)"), "ResolutionUnit (296) SHORT (3) 1<2>");
  EXPECT_EQ(DumpLine(dump, "XResolution (282)"), "XResolution (282) RATIONAL (5) 1<300>");
  TIEBitmap back;
  TIOParamsVals backParams;
  ASSERT_FALSE(ReadTiff(ReadFile(path), back, backParams).Result.Aborted);
  EXPECT_EQ(backParams.DpiX, 300);
  EXPECT_EQ(backParams.DpiY, 240);
  EXPECT_TRUE(backParams.EXIF_HasEXIFData);
  EXPECT_EQ(backParams.EXIF_Make, "Maker");
  EXPECT_DOUBLE_EQ(backParams.EXIF_ExposureTime, 0.004);
  EXPECT_EQ(backParams.EXIF_GPSVersionID, "2.2.0.0");
  EXPECT_EQ(backParams.EXIF_GPSLatitudeRef, "N");
  EXPECT_DOUBLE_EQ(backParams.EXIF_GPSLatitudeMinutes, 45);
}

TEST_F(TiffWriterTagsTest, MetadataBlocksReadBack) {
  RequireTools({"tiffdump"});
  TIEBitmap bmp;
  Picture(bmp, 8, 8);
  TIOParamsVals params;
  const std::string caption = "caption";  // 5 + 7 bytes after the 5-byte version dataset: 17 bytes
  params.IPTC_Info.AddBufferItem(2, 120, caption.data(), Integer(caption.size()));
  params.XMP_Info = "<x:xmpmeta>grain</x:xmpmeta>";
  const TBytes profile = {0, 0, 0, 20, 'l', 'c', 'm', 's', 2, 0x10, 0, 0, 'm', 'n', 't', 'r', 'R', 'G', 'B', ' '};
  params.GetInputICCProfile()->LoadFromBuffer(profile.data(), Integer(profile.size()));
  auto mark = std::make_unique<TIEImagingObject>();
  mark->Attributes[0] = 4;  // a polyline
  mark->Points = {{1, 2}, {30, 40}};
  params.GetImagingAnnot()->Objects.push_back(std::move(mark));
  const std::string path = Save("blocks.tif", bmp, params);
  std::vector<Byte> iptc;
  params.IPTC_Info.SaveToBuffer(iptc, false);
  const std::string count = std::to_string((iptc.size() + 3) / 4);
  EXPECT_EQ(DumpLine(Dump(path), "33723 (0x83bb) LONG (4) " + count + "<").empty(), false) << Dump(path);
  // The block is padded with zeros to its count of LONG items.
  TLoaded file(ReadFile(path));
  const TBytes stored = TIFFGetBytes(file.Dir, 33723);
  ASSERT_EQ(stored.size(), (iptc.size() + 3) / 4 * 4);
  EXPECT_TRUE(std::equal(iptc.begin(), iptc.end(), stored.begin()));
  EXPECT_TRUE(std::all_of(stored.begin() + Integer(iptc.size()), stored.end(), [](Byte b) { return b == 0; }));

  TIEBitmap back;
  TIOParamsVals backParams;
  ASSERT_FALSE(ReadTiff(file.Data, back, backParams).Result.Aborted);
  // The record version dataset that the block starts with comes back in front of the caption.
  ASSERT_EQ(backParams.IPTC_Info.Count(), 2);
  EXPECT_EQ(backParams.IPTC_Info.GetDataSet(1), 120);
  EXPECT_EQ(backParams.IPTC_Info.GetBuffer(1), TBytes(caption.begin(), caption.end()));
  EXPECT_EQ(backParams.XMP_Info, params.XMP_Info);
  ASSERT_NE(backParams.InputICCProfileIfAny(), nullptr);
  EXPECT_EQ(backParams.InputICCProfileIfAny()->ProfileData(), profile);
  ASSERT_NE(backParams.ImagingAnnotIfAny(), nullptr);
  ASSERT_EQ(backParams.ImagingAnnotIfAny()->Count(), 1);
  EXPECT_EQ(backParams.ImagingAnnotIfAny()->Objects[0]->Points, params.ImagingAnnotIfAny()->Objects[0]->Points);
}

// TIFF_ZIPCompression 0, 1 and 2 are zlib's fastest, default and best levels; any other value the
// default. The second byte of the zlib header names the level.
TEST_F(TiffWriterTagsTest, DeflateLevels) {
  TIEBitmap bmp;
  Picture(bmp, 30, 30);
  const struct {
    Integer Setting;
    Byte Flags;
  } cases[] = {{0, 0x01}, {1, 0x9C}, {2, 0xDA}, {7, 0x9C}, {-1, 0x9C}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Setting);
    TIOParamsVals params;
    params.TIFF_Compression = 9;
    params.TIFF_ZIPCompression = c.Setting;
    const TWriteResult w = RunWriter([&](TStream& s, TIEIOProgressRec& p) { WriteTiffStream(s, bmp, params, p); });
    ASSERT_FALSE(w.Aborted);
    TLoaded file(w.Data);
    const Integer at = TIFFGetValue(file.Dir, 273, 0);
    ASSERT_GT(Integer(w.Data.size()), at + 1);
    EXPECT_EQ(w.Data[std::size_t(at)], 0x78);
    EXPECT_EQ(w.Data[std::size_t(at) + 1], c.Flags);
  }
}

// A stream that takes only part of the data: the flag is set and no header or directory names it
// a TIFF, whatever the compression.
TEST_F(TiffWriterTagsTest, ShortWritesSetTheFlagAndLeaveNoDirectory) {
  TIEBitmap bmp;
  Picture(bmp, 300, 200);
  for (Byte compression : {0, 5, 8, 9, 7}) {
    TIOParamsVals whole;
    whole.TIFF_Compression = compression;
    const Int64 size = Int64(
        RunWriter([&](TStream& s, TIEIOProgressRec& p) { WriteTiffStream(s, bmp, whole, p); }).Data.size());
    for (Int64 limit : {Int64(4), size / 2, size - 1}) {
      SCOPED_TRACE(std::to_string(compression) + " " + std::to_string(limit));
      TIOParamsVals params;
      params.TIFF_Compression = compression;
      TShortStream s(limit);
      TIEAbortFlag aborting;
      TIEIOProgressRec progress;
      progress.Aborting = &aborting;
      try {
        WriteTiffStream(s, bmp, params, progress);
      } catch (const Exception&) {
        aborting = true;  // the JPEG library's own error
      }
      EXPECT_TRUE(aborting);
      const Byte* m = static_cast<const Byte*>(s.Memory());
      EXPECT_FALSE(s.Size() >= 2 && m[0] == 'I' && m[1] == 'I');
    }
  }
}

}  // namespace
