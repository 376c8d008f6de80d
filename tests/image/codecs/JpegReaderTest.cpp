// The JPEG reader against djpeg and ImageMagick on files they made.
#include <gtest/gtest.h>

#include <cstring>

#include "JpegTestKit.h"
#include "image/codecs/jpeg/JpegCodec.h"
#include "platform/rtl/MemoryStream.h"

namespace {

// One row of the decode table. ColorSpace and Progressive are what the reader must put into the
// parameters after decoding the file that cjpeg makes with CjpegOptions.
struct TDecodeCase {
  const char* Name;
  const char* CjpegOptions;
  Integer ColorSpace;  // JPEG_ColorSpace the reader reports
  bool Progressive;
};

// ctest and failure messages name the case instead of printing its bytes.
void PrintTo(const TDecodeCase& Case, std::ostream* Out) { *Out << Case.Name; }

class JpegDecodeTest : public ::testing::TestWithParam<TDecodeCase> {};

// Encodes one pattern with the case's cjpeg options, decodes it with djpeg and with the reader,
// and compares size, reported properties and pixels, so djpeg's output is the reference and not
// the source picture, which JPEG loss has changed.
TEST_P(JpegDecodeTest, PixelsMatchDjpeg) {
  const TDecodeCase& c = GetParam();
  TScratchDir dir;
  // Neither side is a multiple of 16, so the last blocks are only partly used: 83 = 5 * 16 + 3 and
  // 57 = 3 * 16 + 9. Padding that leaked into the picture would show here.
  WritePatternPPM(dir / "src.ppm", 83, 57);
  ASSERT_TRUE(Sh(std::string("cjpeg ") + c.CjpegOptions + " -outfile '" + dir / "a.jpg" + "' '" + dir / "src.ppm" + "'"));
  int w = 0, h = 0;
  const TBytes expected = DjpegRGB(dir / "a.jpg", "", &w, &h);
  TIEBitmap bmp;
  TIOParamsVals params;
  const TJpegRead r = ReadJpeg(ReadFile(dir / "a.jpg"), bmp, params);
  ASSERT_FALSE(r.Aborted);
  // Holds for the grey case too, because NativePixelFormat is left at its default;
  // GreyKeepsItsFormatWhenAskedTo sets it and gets ie8g.
  EXPECT_EQ(bmp.GetPixelFormat(), ie24RGB);
  EXPECT_EQ(params.Width, w);
  EXPECT_EQ(params.Height, h);
  EXPECT_EQ(params.JPEG_ColorSpace, c.ColorSpace);
  EXPECT_EQ(params.JPEG_Progressive, c.Progressive);
  // LastReport starts at -1, so 100 shows both that progress was reported and that the last report
  // was the full one.
  EXPECT_EQ(r.LastReport, 100);
  EXPECT_TRUE(SameRGB(expected, ImageRGB(bmp), w));
}

// Colour files made by cjpeg count as color space 2, -grayscale as 1 and -rgb, which skips the
// conversion to YCbCr, as 0. The lambda makes each Name part of the test's name, so a Name must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cjpeg, JpegDecodeTest,
    ::testing::Values(TDecodeCase{"baseline420", "-quality 85", 2, false},
                      TDecodeCase{"progressive", "-progressive", 2, true},
                      TDecodeCase{"grey", "-grayscale", 1, false},
                      TDecodeCase{"sampling422", "-sample 2x1", 2, false},
                      TDecodeCase{"sampling444", "-sample 1x1", 2, false},
                      TDecodeCase{"restarts", "-restart 1", 2, false},
                      TDecodeCase{"rgbCoded", "-rgb", 0, false},
                      TDecodeCase{"floatDct", "-dct float -optimize", 2, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// A flat colour with very unequal channels shows up a wrong channel order: were red and blue
// swapped, red would read about 20 and blue about 250. Quality 100 keeps the loss well inside the
// margins.
TEST(JpegReader, RgbCodedRedStaysRed) {
  TScratchDir dir;
  ASSERT_TRUE(Sh("convert -size 16x16 xc:'rgb(250,10,20)' '" + dir / "red.ppm" + "'"));
  ASSERT_TRUE(Sh("cjpeg -rgb -quality 100 -outfile '" + dir / "red.jpg" + "' '" + dir / "red.ppm" + "'"));
  TIEBitmap bmp;
  TIOParamsVals params;
  ASSERT_FALSE(ReadJpeg(ReadFile(dir / "red.jpg"), bmp, params).Aborted);
  const TIERGBTriple px = bmp.GetPixelRGB(5, 5);
  EXPECT_GT(px.rgbtRed, 240);
  EXPECT_LT(px.rgbtBlue, 30);
  EXPECT_LT(px.rgbtGreen, 20);
}

TEST(JpegReader, GreyKeepsItsFormatWhenAskedTo) {
  TScratchDir dir;
  WritePatternPPM(dir / "src.ppm", 40, 30);
  ASSERT_TRUE(Sh("cjpeg -grayscale -outfile '" + dir / "g.jpg" + "' '" + dir / "src.ppm" + "'"));
  TIEBitmap bmp;
  TIOParamsVals params;
  params.NativePixelFormat = true;
  ASSERT_FALSE(ReadJpeg(ReadFile(dir / "g.jpg"), bmp, params).Aborted);
  EXPECT_EQ(bmp.GetPixelFormat(), ie8g);
  EXPECT_EQ(params.SamplesPerPixel, 1);
  // djpeg writes a grey file as PGM, and ReadPNM repeats each grey byte three times, so the
  // reference has three bytes per pixel although the bitmap holds one.
  EXPECT_TRUE(SameRGB(DjpegRGB(dir / "g.jpg"), ImageRGB(bmp), 40));
}

TEST(JpegReader, CmykNativeAndInverted) {
  TScratchDir dir;
  WritePatternPPM(dir / "src.ppm", 32, 24);
  ASSERT_TRUE(Sh("convert '" + dir / "src.ppm" + "' -colorspace CMYK -quality 95 '" + dir / "c.jpg" + "'"));
  // The cmyk: output is raw, with no header: one byte per ink at depth 8, four per pixel. That is
  // why the size must be exactly 32 * 24 * 4 = 3072 and a row starts at y * 128.
  ASSERT_TRUE(Sh("convert '" + dir / "c.jpg" + "' -depth 8 cmyk:'" + dir / "c.cmyk" + "'"));
  const TBytes magick = ReadFile(dir / "c.cmyk");
  TIEBitmap bmp;
  TIOParamsVals params;
  params.NativePixelFormat = true;
  ASSERT_FALSE(ReadJpeg(ReadFile(dir / "c.jpg"), bmp, params).Aborted);
  ASSERT_EQ(bmp.GetPixelFormat(), ieCMYK);
  EXPECT_EQ(params.SamplesPerPixel, 4);
  ASSERT_EQ(magick.size(), size_t(32 * 24 * 4));
  // The stored form is 255 minus each ink.
  int differ = 0;
  // Mismatches are counted rather than expected one by one, so a wrong inversion gives one failure
  // with a number instead of up to 3072 messages.
  for (int y = 0; y < 24; ++y) {
    const Byte* row = bmp.GetScanline(y);
    for (int i = 0; i < 32 * 4; ++i) differ += row[i] != 255 - magick[y * 32 * 4 + i];
  }
  EXPECT_EQ(differ, 0);

  // Read into ie24RGB with InvertCMYK: every byte inverted before conversion gives the colours of
  // the inverted inks.
  TIEBitmap plain, inverted;
  TIOParamsVals p1, p2;
  const TBytes data = ReadFile(dir / "c.jpg");
  ReadJpeg(data, plain, p1);
  // Calls ReadJpegStream directly because the ReadJpeg helper passes on no flag but ParamsOnly.
  RunReader(data, [&](TStream& s, TIEIOProgressRec& p) {
    ReadJpegStream(s, inverted, p2, p, {.InvertCMYK = true, .DropAppliedICC = false, .ReadICC = false});
  });
  TIERGBTriple a = plain.GetPixelRGB(3, 3), b = inverted.GetPixelRGB(3, 3);
  EXPECT_NE(a.rgbtRed, b.rgbtRed);
}

TEST(JpegReader, ScaleFitsTheWantedSize) {
  TScratchDir dir;
  WritePatternPPM(dir / "src.ppm", 800, 600);
  ASSERT_TRUE(Sh("cjpeg -outfile '" + dir / "big.jpg" + "' '" + dir / "src.ppm" + "'"));
  const TBytes data = ReadFile(dir / "big.jpg");
  TIEBitmap bmp;
  TIOParamsVals params;
  // With a scale of 0, Width and Height are input: the size wanted. Of 800 x 600, 1/8 would give
  // 100 x 75, too low for the 100 asked, so 1/4 is expected, giving 200 x 150. The read then
  // overwrites both fields with the real size.
  params.JPEG_Scale = 0;
  params.Width = 100;
  params.Height = 100;
  ASSERT_FALSE(ReadJpeg(data, bmp, params).Aborted);
  EXPECT_EQ(params.JPEG_ScaleUsed, 4);
  EXPECT_EQ(bmp.GetWidth(), 200);
  EXPECT_EQ(bmp.GetHeight(), 150);
  EXPECT_EQ(params.JPEG_OriginalWidth, 800);
  EXPECT_TRUE(SameRGB(DjpegRGB(dir / "big.jpg", "-scale 1/4"), ImageRGB(bmp), 200));

  TIOParamsVals eighth;
  // JPEG_Scale is a selector, not a divisor: 4 selects 1/8, and 800 x 600 becomes 100 x 75.
  // JPEG_ScaleUsed above is the divisor itself.
  eighth.JPEG_Scale = 4;
  TIEBitmap small;
  ReadJpeg(data, small, eighth);
  EXPECT_EQ(small.GetWidth(), 100);
  EXPECT_EQ(small.GetHeight(), 75);
}

TEST(JpegReader, ParamsOnlyGivesTheUnscaledSizeAndNoPixels) {
  TScratchDir dir;
  WritePatternPPM(dir / "src.ppm", 64, 48);
  ASSERT_TRUE(Sh("cjpeg -progressive -outfile '" + dir / "a.jpg" + "' '" + dir / "src.ppm" + "'"));
  TIEBitmap bmp;
  TIOParamsVals params;
  // A scale is set on purpose: a read of parameters only must still report 64 x 48, the size in
  // the file.
  params.JPEG_Scale = 2;
  ASSERT_FALSE(ReadJpeg(ReadFile(dir / "a.jpg"), bmp, params, true).Aborted);
  EXPECT_EQ(params.Width, 64);
  EXPECT_EQ(params.Height, 48);
  EXPECT_TRUE(params.JPEG_Progressive);
  EXPECT_TRUE(bmp.IsEmpty());
}

TEST(JpegReader, ResolutionFromJfif) {
  TScratchDir dir;
  WritePatternPPM(dir / "src.ppm", 16, 16);
  // 118 dots per centimetre are 118 * 2.54 = 299.72 per inch, and 299 is expected, so the
  // conversion truncates. The second case has unequal values to catch X and Y being swapped.
  struct {
    const char* Options;
    Integer X, Y;
  } cases[] = {{"-density 118 -units PixelsPerCentimeter", 299, 299}, {"-density 150x75 -units PixelsPerInch", 150, 75}};
  for (auto& c : cases) {
    ASSERT_TRUE(Sh(std::string("convert '") + dir / "src.ppm" + "' " + c.Options + " '" + dir / "r.jpg" + "'"));
    TIEBitmap bmp;
    TIOParamsVals params;
    ASSERT_FALSE(ReadJpeg(ReadFile(dir / "r.jpg"), bmp, params, true).Aborted);
    EXPECT_EQ(params.DpiX, c.X) << c.Options;
    EXPECT_EQ(params.DpiY, c.Y) << c.Options;
  }
}

TEST(JpegReader, TruncatedStreamAbortsAndKeepsTheRowsRead) {
  TScratchDir dir;
  WritePatternPPM(dir / "src.ppm", 120, 160);
  ASSERT_TRUE(Sh("cjpeg -outfile '" + dir / "a.jpg" + "' '" + dir / "src.ppm" + "'"));
  TBytes data = ReadFile(dir / "a.jpg");
  const TBytes full = DjpegRGB(dir / "a.jpg");
  // Only the copy in memory is cut to 60 percent; the file on disk stays whole, and djpeg has
  // already decoded it for the reference.
  data.resize(data.size() * 6 / 10);
  TIEBitmap bmp;
  TIOParamsVals params;
  const TJpegRead r = ReadJpeg(data, bmp, params);
  EXPECT_TRUE(r.Aborted);
  // Must stop the test when it fails: the comparison below takes 16 rows as decoded, which holds
  // only if the reader got past them.
  ASSERT_GT(r.Counter, 16);
  EXPECT_LT(r.Counter, 160);
  // The first rows decoded are exact.
  const TBytes ours = ImageRGB(bmp);
  // Sixteen rows are one row of blocks at cjpeg's default 2x2 sampling, here 16 * 120 * 3 = 5760
  // bytes. Rows nearer the cut are left out, as they may lack data.
  const size_t rows = 16 * 120 * 3;
  EXPECT_TRUE(SameRGB(TBytes(full.begin(), full.begin() + rows), TBytes(ours.begin(), ours.begin() + rows), 120));
}

TEST(JpegReader, MissingEndOfImageStillReadsWhole) {
  TScratchDir dir;
  WritePatternPPM(dir / "src.ppm", 120, 160);
  for (const char* options : {"", "-progressive"}) {
    ASSERT_TRUE(Sh(std::string("cjpeg ") + options + " -outfile '" + dir / "a.jpg" + "' '" + dir / "src.ppm" + "'"));
    TBytes data = ReadFile(dir / "a.jpg");
    // Makes sure the file ends in the end-of-image marker 0xFF 0xD9, so that dropping two bytes
    // removes the marker and no image data.
    ASSERT_EQ(data[data.size() - 2], 0xFF);
    ASSERT_EQ(data[data.size() - 1], 0xD9);
    data.resize(data.size() - 2);
    TIEBitmap bmp;
    TIOParamsVals params;
    EXPECT_FALSE(ReadJpeg(data, bmp, params).Aborted) << options;
    EXPECT_TRUE(SameRGB(DjpegRGB(dir / "a.jpg"), ImageRGB(bmp), 120)) << options;
  }
}

// Progressions that leave coefficients or their last bits unsent, as jpegtran writes them: each
// scan the stream begins it finishes, so they read whole, equal to djpeg's decoding, which warns
// of nothing.
TEST(JpegReader, ScanScriptsThatLeaveCoefficientsUnsentReadWhole) {
  TScratchDir dir;
  WritePatternPPM(dir / "src.ppm", 200, 120);
  ASSERT_TRUE(Sh("cjpeg -outfile '" + dir / "a.jpg" + "' '" + dir / "src.ppm" + "'"));
  // A script line reads "components: first-last coefficient, previous low bit, new low bit;". In
  // the third script the luma AC coefficients are sent down to bit 2, then refined from 2 to 1 and
  // never to 0, while DC and both chroma components do reach 0.
  const struct {
    const char* Name;
    const char* Script;
  } scripts[] = {
      {"DC only", "0,1,2: 0-0, 0, 0;"},
      {"DC and AC 1-5", "0,1,2: 0-0, 0, 0; 0: 1-5, 0, 0; 1: 1-5, 0, 0; 2: 1-5, 0, 0;"},
      {"all but the final refinement",
       "0,1,2: 0-0, 0, 1; 0: 1-5, 0, 2; 2: 1-63, 0, 1; 1: 1-63, 0, 1; 0: 6-63, 0, 2; 0: 1-63, 2, 1;"
       " 0,1,2: 0-0, 1, 0; 2: 1-63, 1, 0; 1: 1-63, 1, 0;"},
      {"luma complete and chroma DC only", "0,1,2: 0-0, 0, 0; 0: 1-63, 0, 0;"},
  };
  for (const auto& s : scripts) {
    SCOPED_TRACE(s.Name);
    // The length from strlen leaves out the terminating zero, which would otherwise end up in the
    // script file jpegtran parses.
    WriteFile(dir / "scans.txt", TBytes(s.Script, s.Script + std::strlen(s.Script)));
    ASSERT_TRUE(Sh("jpegtran -scans '" + dir / "scans.txt" + "' -outfile '" + dir / "p.jpg" + "' '" + dir / "a.jpg" + "'"));
    // The pixels go to /dev/null and stderr is captured, so an empty string means djpeg had no
    // warning about the stream.
    EXPECT_EQ(ShOutput("djpeg -outfile /dev/null '" + dir / "p.jpg" + "' 2>&1"), "");
    TIEBitmap bmp;
    TIOParamsVals params;
    const TJpegRead r = ReadJpeg(ReadFile(dir / "p.jpg"), bmp, params);
    EXPECT_FALSE(r.Aborted);
    // Scans that cover only part of the coefficients need a progressive frame, so this holds even
    // for "DC only" with its single scan.
    EXPECT_TRUE(params.JPEG_Progressive);
    EXPECT_TRUE(SameRGB(DjpegRGB(dir / "p.jpg"), ImageRGB(bmp), 200));
  }
}

TEST(JpegReader, DamagedStreamsAbortCleanly) {
  TScratchDir dir;
  WritePatternPPM(dir / "src.ppm", 24, 24);
  ASSERT_TRUE(Sh("cjpeg -outfile '" + dir / "a.jpg" + "' '" + dir / "src.ppm" + "'"));
  const TBytes good = ReadFile(dir / "a.jpg");
  // The 30-byte cut falls after cjpeg's JFIF block, which ends at byte 20, and inside the first
  // quantization table. The JFIF block is complete there, yet the marker list must stay empty.
  const TBytes cases[] = {
      {},                                             // empty
      {0xFF, 0xD8, 0xFF},                             // SOI only
      {'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'},       // no SOI
      TBytes(good.begin(), good.begin() + 30),        // cut inside the header
      {0xFF, 0xD8, 0xFF, 0xE1, 0x10, 0x00, 1, 2, 3},  // APP1 stating 4 KiB with 3 bytes left
  };
  for (const TBytes& data : cases) {
    TIEBitmap bmp;
    TIOParamsVals params;
    EXPECT_TRUE(ReadJpeg(data, bmp, params).Aborted) << data.size();
    EXPECT_EQ(params.JPEG_Markers.Count(), 0);
  }
}

// A few hundred bytes that declare 64250 x 64250 pixels: a progressive stream would make the
// library reserve its whole-image coefficients (25 GB) when decoding starts. Such a header is
// refused before the library or the image take memory for it; its parameters still read.
TEST(JpegReader, DeclaredSizeBeyondItsDataIsRefusedBeforeMemoryIsTaken) {
  TScratchDir dir;
  WritePatternPPM(dir / "src.ppm", 16, 16);
  const struct {
    const char* Options;
    Word Side;
  } cases[] = {{"-progressive -sample 1x1", 64250}, {"-progressive", 20000}, {"", 20000}, {"-grayscale", 64250}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Sh(std::string("cjpeg ") + c.Options + " -outfile '" + dir / "a.jpg" + "' '" + dir / "src.ppm" + "'"));
    TBytes data = ReadFile(dir / "a.jpg");
    // Only the size fields change; the scan data remains that of a 16 x 16 picture. A side of
    // 64250 still fits a Word and lies below the library's own limit of 65500, so the library
    // would not refuse it for its dimensions.
    SetJpegFrameSize(data, c.Side, c.Side);
    TIEBitmap bmp;
    TIOParamsVals header;
    // The same bytes are read twice: for the parameters only, which must succeed and report the
    // declared width, and then in full, which must abort with the bitmap still empty.
    EXPECT_FALSE(ReadJpeg(data, bmp, header, true).Aborted) << c.Options;
    EXPECT_EQ(header.Width, c.Side) << c.Options;
    TIOParamsVals params;
    EXPECT_TRUE(ReadJpeg(data, bmp, params).Aborted) << c.Options;
    EXPECT_TRUE(bmp.IsEmpty()) << c.Options << " " << c.Side;
  }
}

TEST(JpegProbe, FindsTheImageWithinTheFirstHundredBytes) {
  const TBytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 2, 0xFF, 0xD9};
  // The image may start at offsets 0 to 99: with 99 bytes in front it is found at 99, with 100 it
  // is not found and the answer is -1. The filler 0x11 cannot be taken for a marker.
  for (int skip : {0, 1, 99, 100}) {
    TBytes data(skip, 0x11);
    data.insert(data.end(), jpeg.begin(), jpeg.end());
    TCustomMemoryStream s(data.data(), Int64(data.size()));
    s.SetPosition(0);
    EXPECT_EQ(IsJpegStream(s), skip < 100 ? skip : -1) << skip;
    EXPECT_EQ(s.Position(), 0);
  }
}

TEST(JpegProbe, StreamLengthEndsAfterTheEndOfImage) {
  TScratchDir dir;
  WritePatternPPM(dir / "src.ppm", 64, 64);
  // Restart markers put 0xFF bytes followed by marker codes into the scan data, and the search for
  // the end must pass over them.
  ASSERT_TRUE(Sh("cjpeg -restart 1 -outfile '" + dir / "a.jpg" + "' '" + dir / "src.ppm" + "'"));
  TBytes data = ReadFile(dir / "a.jpg");
  const Int64 size = Int64(data.size());
  // The tail begins like another JPEG, and the two bytes put in front move the start to position
  // 2. The length must count from the stream's position and leave out the tail, and the call must
  // put the position back.
  data.insert(data.end(), {0xFF, 0xD8, 1, 2, 3, 4});
  data.insert(data.begin(), {0xAA, 0xBB});
  TCustomMemoryStream s(data.data(), Int64(data.size()));
  s.SetPosition(2);
  EXPECT_EQ(JpegStreamLength(s), size);
  EXPECT_EQ(s.Position(), 2);

  // A segment stating more than remains ends at the end of the data.
  TBytes cut = {0xFF, 0xD8, 0xFF, 0xE1, 0x40, 0x00, 1, 2, 3};
  // The APP1 segment states 0x4000 = 16384 bytes while 3 follow its length field, so the answer is
  // the 9 bytes present.
  TCustomMemoryStream c(cut.data(), Int64(cut.size()));
  EXPECT_EQ(JpegStreamLength(c), Int64(cut.size()));
}

}  // namespace
