// PNG files made by ImageMagick and netpbm in every colour type and depth, read and compared pixel
// for pixel with ImageMagick's decoding; native formats, parameters, PNGs inside a larger stream
// and damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <zlib.h>

#include "PngTestKit.h"
#include "image/codecs/png/PngCodec.h"
#include "image/params/IOSettings.h"
#include "platform/rtl/MemoryStream.h"

namespace {

// One row of the table: how a PNG variant is made and what the reader must give for it. The test
// first checks the file against Depth, ColorType, Interlace and Trns, so a tool that wrote another
// variant fails there and not as a reader error.
struct TPngCase {
  const char* Name;
  const char* Command;  // makes $OUT from the 8-bit picture $SRC
  // Raw values of the IHDR fields, compared byte for byte with the file. ColorType also indexes
  // the table of samples per pixel in the test, so it must stay between 0 and 6.
  int Depth, ColorType, Interlace;
  bool Trns;
  TIEPixelFormat Format;  // without NativePixelFormat
  // True for the colour types that carry alpha (4 and 6) and for files with a tRNS chunk, whose
  // transparency the reader turns into an alpha channel when NativePixelFormat is off.
  bool Alpha;
};

// ctest and failure messages name the case instead of printing its bytes.
void PrintTo(const TPngCase& Case, std::ostream* Out) { *Out << Case.Name; }

// The order matters: the native format test takes its command from index 22, palette8_trns, which
// is the last row. New rows belong after it, or that index has to move too.
const TPngCase PngCases[] = {
    {"grey1", "convert $SRC -colorspace gray -monochrome -define png:bit-depth=1 -define png:color-type=0 $OUT", 1, 0, 0,
     false, ie1g, false},
    {"grey1_interlaced",
     "convert $SRC -colorspace gray -monochrome -define png:bit-depth=1 -define png:color-type=0 -interlace PNG $OUT", 1,
     0, 1, false, ie1g, false},
    {"grey2", "convert $SRC -colorspace gray -depth 2 -define png:bit-depth=2 -define png:color-type=0 $OUT", 2, 0, 0,
     false, ie24RGB, false},
    {"grey4", "convert $SRC -colorspace gray -depth 4 -define png:bit-depth=4 -define png:color-type=0 $OUT", 4, 0, 0,
     false, ie24RGB, false},
    {"grey8", "convert $SRC -colorspace gray -define png:bit-depth=8 -define png:color-type=0 $OUT", 8, 0, 0, false,
     ie24RGB, false},
    {"grey16", "convert $SRC -colorspace gray -depth 16 -define png:bit-depth=16 -define png:color-type=0 $OUT", 16, 0, 0,
     false, ie24RGB, false},
    {"grey8_trns", "ppmtopgm $SRC | pnmtopng -transparent =rgb:80/80/80 > $OUT", 8, 0, 0, true, ie24RGB, true},
    {"grey_alpha8",
     "convert $SRC -colorspace gray -alpha set -channel A -fx i/w +channel -define png:color-type=4 -depth 8 $OUT", 8, 4,
     0, false, ie24RGB, true},
    {"grey_alpha16",
     "convert $SRC -colorspace gray -alpha set -channel A -fx i/w +channel -define png:color-type=4 -depth 16 $OUT", 16,
     4, 0, false, ie24RGB, true},
    {"rgb8", "convert $SRC -define png:color-type=2 -depth 8 $OUT", 8, 2, 0, false, ie24RGB, false},
    {"rgb8_interlaced", "convert $SRC -define png:color-type=2 -depth 8 -interlace PNG $OUT", 8, 2, 1, false, ie24RGB,
     false},
    {"rgb16", "convert $SRC -define png:color-type=2 -depth 16 -define png:bit-depth=16 $OUT", 16, 2, 0, false, ie24RGB, false},
    {"rgb8_trns",
     "convert $SRC -fill red -draw 'rectangle 0,0 9,9' -transparent red -define png:color-type=2 -depth 8 $OUT", 8, 2, 0,
     true, ie24RGB, true},
    {"rgba8", "convert $SRC -alpha set -channel A -fx j/h +channel -define png:color-type=6 -depth 8 $OUT", 8, 6, 0, false,
     ie24RGB, true},
    {"rgba8_interlaced",
     "convert $SRC -alpha set -channel A -fx j/h +channel -define png:color-type=6 -depth 8 -interlace PNG $OUT", 8, 6, 1,
     false, ie24RGB, true},
    {"rgba16", "convert $SRC -alpha set -channel A -fx j/h +channel -define png:color-type=6 -depth 16 -define png:bit-depth=16 $OUT", 16, 6, 0,
     false, ie24RGB, true},
    {"palette1", "ppmquant 2 $SRC | pnmtopng > $OUT", 1, 3, 0, false, ie24RGB, false},
    {"palette1_interlaced", "ppmquant 2 $SRC | pnmtopng -interlace > $OUT", 1, 3, 1, false, ie24RGB, false},
    {"palette2", "ppmquant 4 $SRC | pnmtopng > $OUT", 2, 3, 0, false, ie24RGB, false},
    {"palette4", "convert $SRC -colors 12 -type palette $OUT", 4, 3, 0, false, ie24RGB, false},
    {"palette4_interlaced", "ppmquant 16 $SRC | pnmtopng -interlace > $OUT", 4, 3, 1, false, ie24RGB, false},
    {"palette8", "convert $SRC -colors 200 -define png:color-type=3 -define png:bit-depth=8 $OUT", 8, 3, 0, false, ie24RGB,
     false},
    {"palette8_trns", "convert $SRC -colors 200 -fill red -draw 'rectangle 0,0 9,9' -transparent red PNG8:$OUT", 8, 3, 0,
     true, ie24RGB, true},
};

// Puts the two paths into a command in place of $SRC and $OUT, each in single quotes for the
// shell. PNG8:$OUT becomes PNG8:'/tmp/a.png', which the shell joins into one word. A path must
// hold no single quote, since that would end the quoting.
std::string PngReaderExpand(std::string Command, const std::string& Src, const std::string& Out) {
  // Each search starts again from the front of the command, so that a key used more than once is
  // replaced everywhere. The loop ends only because a value does not contain its own key.
  for (auto [key, value] : {std::pair<std::string, std::string>{"$SRC", Src}, {"$OUT", Out}})
    for (size_t p; (p = Command.find(key)) != std::string::npos;) Command.replace(p, key.size(), "'" + value + "'");
  return Command;
}

// The 8-bit picture every case starts from, drawn once for the test program.
class PngFromTools : public ::testing::TestWithParam<TPngCase> {
 protected:
  // The first test to run draws the picture and the others share it. Made keeps the outcome: when
  // convert failed, Dir is already set, so later cases do not try again but fail at the same
  // assertion, and a fatal failure here keeps the test body from running. The width of 37 is 4 x 8
  // + 5, so rows of one bit per pixel end in a partly used byte.
  void SetUp() override {
    if (Dir == nullptr) {
      Dir = new TScratchDir;
      Made = Sh("convert -size 37x23 -seed 7 plasma: -depth 8 '" + Source() + "'");
    }
    ASSERT_TRUE(Made) << "no source picture";
  }
  // Setting Dir back to null makes SetUp draw the picture again when the suite is repeated in one
  // process. Without it the next run would use a deleted object.
  static void TearDownTestSuite() {
    delete Dir;
    Dir = nullptr;
  }
  // Dereferences Dir, so it may be called only once SetUp has created the directory. SetUp itself
  // keeps to this by assigning Dir before it builds the command.
  static std::string Source() { return *Dir / "src.ppm"; }

 private:
  // Static because googletest makes a new fixture object for each test. An ordinary member would
  // lose the directory between cases and the picture would be drawn for each of them.
  static inline TScratchDir* Dir = nullptr;
  static inline bool Made = false;
};

// Makes the variant with the tool, proves from the stored bytes that it is the one wanted, then
// reads it with NativePixelFormat left at its default. The pixels are compared with ImageMagick's
// decoding of the same file, not with the source picture, so colours lost in making the file do
// not count.
TEST_P(PngFromTools, ReadsAsImageMagickDecodes) {
  const TPngCase& c = GetParam();
  TScratchDir dir;
  const std::string src = Source(), file = dir / "a.png";
  ASSERT_TRUE(Sh(PngReaderExpand(c.Command, src, file)));
  const TBytes data = ReadFile(file);
  // The signature (8 bytes) and the IHDR chunk (4 length, 4 type, 13 data, 4 CRC) take 33 bytes.
  // The check makes the fixed offsets below valid: IHDR data starts at 16, so depth is at 24,
  // colour type at 25 and interlace at 28.
  ASSERT_GT(data.size(), 33u);
  // The tool made the variant this case stands for.
  ASSERT_EQ(data[24], c.Depth);
  ASSERT_EQ(data[25], c.ColorType);
  ASSERT_EQ(data[28], c.Interlace);
  // Transparency by tRNS cannot be seen in IHDR, so the chunk list is searched for it. A missing
  // chunk would make the expected alpha channel wrong for the case.
  bool trns = false;
  for (const auto& ch : PngChunks(data)) trns |= ch.Type == "tRNS";
  ASSERT_EQ(trns, c.Trns);

  TIEBitmap bmp;
  TIOParamsVals params;
  const TReadResult r = RunReader(data, [&](TStream& s, TIEIOProgressRec& p) { ReadPngStream(s, bmp, params, p); });
  ASSERT_FALSE(r.Aborted);
  EXPECT_EQ(bmp.GetPixelFormat(), c.Format);
  EXPECT_EQ(bmp.HasAlphaChannel(), c.Alpha);
  EXPECT_EQ(params.Width, 37);
  EXPECT_EQ(params.Height, 23);
  // The parameters describe the file and not the bitmap: grey4 reports 4 bits and one sample
  // although its pixels arrive as ie24RGB.
  EXPECT_EQ(params.BitsPerSample, c.Depth);
  // Indexed by PNG colour type: 0 grey 1, 2 RGB 3, 3 palette 1, 4 grey with alpha 2, 6 RGBA 4.
  // Types 1 and 5 do not exist in PNG and hold 0 as fillers.
  const int samples[] = {1, 0, 3, 1, 2, 0, 4};
  EXPECT_EQ(params.SamplesPerPixel, samples[c.ColorType]);
  EXPECT_EQ(params.PNG_Interlaced, c.Interlace == 1);
  // A palette file reports its colour map even when the pixels were expanded to ie24RGB, and the
  // other colour types must leave the count at 0.
  EXPECT_EQ(params.ColorMapCount > 0, c.ColorType == 3);
  EXPECT_TRUE(SameRGBA(MagickRGBA(file), ImageRGBA(bmp), 37));
  // Progress rises by rows (times passes) to 100.
  ASSERT_FALSE(r.Reports.empty());
  // An interlaced image is read in seven passes, and each pass goes over all 23 rows, which makes
  // 7 x 23 = 161 reports.
  const int rows = 23 * (c.Interlace ? 7 : 1);
  // The rounded step is multiplied by the row count in this order on purpose of the comparison:
  // rows * 100.0 / rows would be exactly 100, while the rounded step for 161 rows lands just below
  // it and truncates to 99.
  EXPECT_EQ(r.Reports.back(), static_cast<int>(rows * (100.0 / rows)));  // 99 for 161 rows
  EXPECT_TRUE(std::is_sorted(r.Reports.begin(), r.Reports.end()));
  EXPECT_EQ(r.Reports.size(), size_t(rows));
}

// The name generator puts the case name into the test name, where the default would be a bare
// index. Names must be unique and made of letters, digits and underscores, or googletest refuses
// the suite.
INSTANTIATE_TEST_SUITE_P(Png, PngFromTools, ::testing::ValuesIn(PngCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Reads one palette file with NativePixelFormat on, then one 16-bit grey file both ways, so the
// same samples show what the native format keeps and what the 24-bit form cuts off.
TEST(PngReader, NativeFormatsKeepIndexesAndSixteenBitSamples) {
  TScratchDir dir;
  const std::string src = dir / "src.ppm";
  ASSERT_TRUE(Sh("convert -size 37x23 -seed 7 plasma: -depth 8 '" + src + "'"));
  {
    // An 8-bit palette with transparency: ie8p without alpha, the palette in ColorMap.
    const std::string f = dir / "p.png";
    ASSERT_TRUE(Sh(PngReaderExpand(PngCases[22].Command, src, f)));
    TIEBitmap bmp;
    TIOParamsVals params;
    params.NativePixelFormat = true;
    ASSERT_FALSE(RunReader(ReadFile(f), [&](TStream& s, TIEIOProgressRec& p) { ReadPngStream(s, bmp, params, p); })
                     .Aborted);
    EXPECT_EQ(bmp.GetPixelFormat(), ie8p);
    EXPECT_FALSE(bmp.HasAlphaChannel());
    // The command asks for at most 200 colours and the tool settles the exact number, so only a
    // lower bound is checked.
    ASSERT_GT(params.ColorMapCount, 100);
    // The native bitmap has no alpha channel, so ImageRGBA gives 255 for each pixel while the tool
    // gives 0 for the transparent ones. A comparison of all four channels would fail there. Only
    // pixels the tool shows as opaque are compared, and only their first three bytes.
    const TBytes expected = MagickRGBA(f);
    const TBytes got = ImageRGBA(bmp);
    // Colours agree wherever the tool shows an opaque pixel.
    for (size_t i = 0; i < expected.size(); i += 4)
      if (expected[i + 3] == 255) {
        ASSERT_TRUE(std::equal(&expected[i], &expected[i + 3], &got[i])) << i / 4;
      }
  }
  {
    const std::string f = dir / "g16.png", raw = dir / "g16.gray";
    // The -fx term adds the column number in steps of 1/65535, so column 36 is raised by 36 and
    // the low bytes change along a row. A reader that dropped or swapped the low byte would not
    // match such samples.
    ASSERT_TRUE(Sh("convert '" + src + "' -colorspace gray -depth 16 -define png:color-type=0 -fx 'u+i/65535' '" + f + "'"));
    // The raw file has no header: two bytes per sample, low byte first, rows top-down. Sample (2,
    // 1) is at (37 + 2) x 2 = 78, with its high byte at 79.
    ASSERT_TRUE(Sh("convert '" + f + "' -depth 16 -endian LSB gray:'" + raw + "'"));
    const TBytes expected = ReadFile(raw);
    for (bool native : {true, false}) {
      TIEBitmap bmp;
      TIOParamsVals params;
      params.NativePixelFormat = native;
      ASSERT_FALSE(RunReader(ReadFile(f), [&](TStream& s, TIEIOProgressRec& p) { ReadPngStream(s, bmp, params, p); })
                       .Aborted);
      ASSERT_EQ(bmp.GetPixelFormat(), native ? ie16g : ie24RGB);
      for (Integer y = 0; y < 23; ++y)
        for (Integer x = 0; x < 37; ++x) {
          // Rebuilds the tool's sample from its two bytes. The native bitmap must hold it whole,
          // while the 24-bit one holds the high byte without rounding: 0x12FF has to come out as
          // 0x12.
          const Word v = static_cast<Word>(expected[(y * 37 + x) * 2] | (expected[(y * 37 + x) * 2 + 1] << 8));
          if (native)
            ASSERT_EQ(bmp.GetPixel16(x, y), v) << x << "," << y;
          else
            ASSERT_EQ(bmp.GetPixelRGB(x, y).rgbtGreen, v >> 8) << x << "," << y;
        }
    }
  }
}

TEST(PngReader, ParametersFromChunks) {
  TScratchDir dir;
  const std::string f = dir / "a.png";
  // 72 x 150 dpi are 2834.6 and 5905.5 pixels per metre, stored as 2835 and 5906: both give back
  // the whole numbers. 96.5 dpi (3799 ppm) gives 96.4946 and rounds to 96.
  ASSERT_TRUE(Sh("convert -size 5x4 xc:'rgb(10,20,30)' -units PixelsPerInch -density 72x150 -background 'rgb(52,86,120)' -define png:color-type=2 '" + f + "'"));
  // The parameters are read without pixels, so the bitmap stays at width 0. The two resolutions
  // differ, as do the three background components, so a swap of axes or channels shows up.
  TIEBitmap bmp;
  TIOParamsVals params;
  ASSERT_FALSE(RunReader(ReadFile(f), [&](TStream& s, TIEIOProgressRec& p) { ReadPngStream(s, bmp, params, p, {.ParamsOnly = true}); })
                   .Aborted);
  EXPECT_EQ(bmp.GetWidth(), 0);  // ParamsOnly reads no pixels
  EXPECT_EQ(params.DpiX, 72);
  EXPECT_EQ(params.DpiY, 150);
  EXPECT_EQ(params.PNG_Background.rgbtRed, 52);
  EXPECT_EQ(params.PNG_Background.rgbtGreen, 86);
  EXPECT_EQ(params.PNG_Background.rgbtBlue, 120);
}

// Files written with python's zlib, all in one run for the test program: a 3 x 2 grey PNG with a
// pHYs of each pixels-per-metre value of Ppms, a 16-bit RGB file with a bKGD of (0x1234, 0x0056,
// 0x0078) and two text chunks ahead of the data, and the grey file with a text chunk whose check
// sum is wrong between two sound ones.
class PngFromPython : public ::testing::Test {
 protected:
  // Each value becomes part of a file name, ppm2500.png for instance, so the values must be
  // distinct. ResolutionRoundsHalfToEven pairs them with its expected results by position.
  static constexpr unsigned Ppms[] = {2500, 7500, 3799, 3800, 11811, 0, 1};

  void SetUp() override {
    RequireTools({"python3"});
    if (Dir == nullptr) {
      Dir = new TScratchDir;
      // Builds the inside of a Python tuple, with a comma after the last value too. The comma is
      // harmless in a long tuple and needed if only one value is left, since (2500) would be a
      // number that cannot be looped over.
      std::string ppms;
      for (unsigned ppm : Ppms) ppms += std::to_string(ppm) + ",";
      // The quoted 'PY' keeps the shell from expanding anything in the script, and the doubled
      // backslashes here reach Python as single ones. The CRC covers type and data but not the
      // length. Each image row starts with a 0 byte, the filter type "none". A text that begins
      // with a digit from 0 to 7 must not follow \0 directly, because Python would take the digit
      // into the octal escape.
      Made = Sh("cd '" + Dir->Path() + "' && python3 - <<'PY'\n"
                "import struct, zlib\n"
                "def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))\n"
                "sig = b'\\x89PNG\\r\\n\\x1a\\n'\n"
                "w, h = 3, 2\n"
                "raw = b''.join(b'\\0' + bytes((x * 7 + y) & 255 for x in range(w)) for y in range(h))\n"
                "for ppm in (" + ppms + "):\n"
                "    png = sig + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 0, 0, 0, 0))\n"
                "    png += chunk(b'pHYs', struct.pack('>IIB', ppm, ppm, 1))\n"
                "    png += chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')\n"
                "    open('ppm%d.png' % ppm, 'wb').write(png)\n"
                "raw = b''.join(b'\\0' + b'\\0' * 12 for y in range(2))\n"
                "png = sig + chunk(b'IHDR', struct.pack('>IIBBBBB', 2, 2, 16, 2, 0, 0, 0))\n"
                "png += chunk(b'bKGD', struct.pack('>HHH', 0x1234, 0x0056, 0x0078))\n"
                "png += chunk(b'tEXt', b'Title\\0a title') + chunk(b'tEXt', b'Comment\\0')\n"
                "png += chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')\n"
                "open('background.png', 'wb').write(png)\n"
                "raw = b''.join(b'\\0' + bytes((x * 7 + y) & 255 for x in range(3)) for y in range(2))\n"
                "bad = chunk(b'tEXt', b'Broken\\0text')\n"
                "bad = bad[:-4] + struct.pack('>I', struct.unpack('>I', bad[-4:])[0] ^ 1)\n"
                "png = sig + chunk(b'IHDR', struct.pack('>IIBBBBB', 3, 2, 8, 0, 0, 0, 0))\n"
                "png += chunk(b'tEXt', b'Before\\0one') + bad + chunk(b'tEXt', b'After\\0two')\n"
                "png += chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')\n"
                "open('badcrc.png', 'wb').write(png)\n"
                "PY\n");
    }
    ASSERT_TRUE(Made) << "python3 did not write the files";
  }
  static void TearDownTestSuite() {
    delete Dir;
    Dir = nullptr;
  }
  // Only values listed in Ppms have a file, and SetUp must have run, as the path comes from Dir.
  static TBytes WithPpm(unsigned Ppm) { return ReadFile(*Dir / ("ppm" + std::to_string(Ppm) + ".png")); }
  static TBytes WithBackground() { return ReadFile(*Dir / "background.png"); }
  static TBytes WithBadTextCrc() { return ReadFile(*Dir / "badcrc.png"); }

 private:
  static inline TScratchDir* Dir = nullptr;
  static inline bool Made = false;
};

TEST_F(PngFromPython, ResolutionRoundsHalfToEven) {
  // dpi = Round(ppm / 100 x 2.54): 2500 -> 63.5 -> 64, 7500 -> 190.5 -> 190 (halves to even),
  // 3799 -> 96.49 -> 96, 3800 -> 96.52 -> 97; 0 and 1 (0.0254) give the default resolution.
  const int dpis[] = {64, 190, 96, 97, 300, IEDefaultDpiX, IEDefaultDpiX};
  // Catches a value added to only one of the two arrays. It compares lengths only, so the order
  // still has to be kept by hand.
  static_assert(std::size(dpis) == std::size(Ppms));
  // 11811 is the usual stored form of 300 dpi: 11811 x 0.0254 = 299.9994, which rounds to 300. The
  // files hold the same value for both axes, hence one expectation for DpiX and DpiY.
  for (std::size_t i = 0; i < std::size(Ppms); ++i) {
    TIEBitmap bmp;
    TIOParamsVals params;
    ASSERT_FALSE(RunReader(WithPpm(Ppms[i]), [&](TStream& s, TIEIOProgressRec& p) {
                   ReadPngStream(s, bmp, params, p, {.ParamsOnly = true});
                 }).Aborted);
    EXPECT_EQ(params.DpiX, dpis[i]) << Ppms[i];
    EXPECT_EQ(params.DpiY, dpis[i]) << Ppms[i];
  }
}

TEST_F(PngFromPython, BackgroundAndTexts) {
  TIEBitmap bmp;
  TIOParamsVals params;
  ASSERT_FALSE(RunReader(WithBackground(), [&](TStream& s, TIEIOProgressRec& p) { ReadPngStream(s, bmp, params, p); })
                   .Aborted);
  // The low byte of each 16-bit background sample is kept, so 0x1234 gives 0x34. This differs from
  // pixels, where a 16-bit sample is cut down to its high byte; that rule would give 0x12, 0 and 0
  // here.
  EXPECT_EQ(params.PNG_Background.rgbtRed, 0x34);
  EXPECT_EQ(params.PNG_Background.rgbtGreen, 0x56);
  EXPECT_EQ(params.PNG_Background.rgbtBlue, 0x78);
  // Keys and values are parallel lists matched by index. The empty text of Comment must still add
  // an entry to the values, or the values after it would belong to the wrong keys.
  ASSERT_EQ(params.PNG_TextKeys.Count(), 2);
  ASSERT_EQ(params.PNG_TextValues.Count(), 2);
  EXPECT_EQ(params.PNG_TextKeys.Strings(0), "Title");
  EXPECT_EQ(params.PNG_TextValues.Strings(0), "a title");
  EXPECT_EQ(params.PNG_TextKeys.Strings(1), "Comment");
  EXPECT_EQ(params.PNG_TextValues.Strings(1), "");
}

// Texts of every kind, as Python's zlib packs them: plain, compressed, international plain and
// compressed, in file order. The texts of a file share 8 MB of inflated text: one that would pass
// it is dropped and the rest of the budget is gone with it; a plain text after it still comes.
TEST(PngReaderTexts, EveryKindInOrderAndOneBudget) {
  RequireTools({"python3"});
  TScratchDir dir;
  // In iTXt the bytes after the keyword's zero are the compression flag, the method, the language
  // with its zero and the translated keyword with its zero. Author has flag 0 and language ru,
  // Source has flag 1 and both strings empty. Big inflates to 8388609 bytes, one more than 8 MB,
  // so it would pass the limit even without the 7000 bytes of Comment before it.
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && python3 - <<'PY'\n"
                 "import struct, zlib\n"
                 "def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))\n"
                 "raw = b''.join(b'\\0' + bytes(3) for y in range(2))\n"
                 "png = b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 3, 2, 8, 0, 0, 0, 0))\n"
                 "png += chunk(b'tEXt', b'Title\\0plain')\n"
                 "png += chunk(b'zTXt', b'Comment\\0\\0' + zlib.compress(b'packed ' * 1000))\n"
                 "png += chunk(b'iTXt', b'Author\\0\\0\\0ru\\0\\0' + 'Зерно'.encode())\n"
                 "png += chunk(b'iTXt', b'Source\\0\\1\\0\\0\\0' + zlib.compress('Лаборатория'.encode()))\n"
                 "png += chunk(b'zTXt', b'Big\\0\\0' + zlib.compress(bytes((8 << 20) + 1)))\n"
                 "png += chunk(b'zTXt', b'Small\\0\\0' + zlib.compress(b'late'))\n"
                 "png += chunk(b'tEXt', b'Last\\0kept')\n"
                 "png += chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')\n"
                 "open('texts.png', 'wb').write(png)\n"
                 "PY\n"));
  TIEBitmap bmp;
  TIOParamsVals params;
  const TReadResult r =
      RunReader(ReadFile(dir / "texts.png"), [&](TStream& s, TIEIOProgressRec& p) { ReadPngStream(s, bmp, params, p); });
  ASSERT_FALSE(r.Aborted);
  std::string packed;
  for (int i = 0; i < 1000; ++i) packed += "packed ";
  // Big and Small are absent. Small inflates to four bytes only, but it comes after Big has used
  // up the budget. Last needs no inflating and is kept. The read itself is not aborted by the
  // dropped texts.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Title", "plain"}, {"Comment", packed}, {"Author", "Зерно"}, {"Source", "Лаборатория"}, {"Last", "kept"}};
  ASSERT_EQ(params.PNG_TextKeys.Count(), Integer(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(params.PNG_TextKeys.Strings(Integer(i)), expected[i].first);
    EXPECT_EQ(params.PNG_TextValues.Strings(Integer(i)), expected[i].second);
  }
}

// A check sum that does not match in a chunk the image does without makes libpng warn and drop
// the chunk. The warning handler keeps the warning from the console and from the read: the image
// reads whole, with the sound text chunks on either side.
TEST_F(PngFromPython, AWarningDropsTheChunkAndTheReadGoesOn) {
  TIEBitmap bmp;
  TIOParamsVals params;
  ::testing::internal::CaptureStderr();
  const TReadResult run =
      RunReader(WithBadTextCrc(), [&](TStream& s, TIEIOProgressRec& p) { ReadPngStream(s, bmp, params, p); });
  // Fetching the text also ends the capture, so it comes before the first ASSERT that could leave
  // the test. Otherwise stderr would stay captured for the tests that follow.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ASSERT_FALSE(run.Aborted);
  EXPECT_EQ(run.Reason.Kind, TIEAbortKind::None);
  ASSERT_EQ(params.PNG_TextKeys.Count(), 2);
  EXPECT_EQ(params.PNG_TextKeys.Strings(0), "Before");
  EXPECT_EQ(params.PNG_TextKeys.Strings(1), "After");
  EXPECT_EQ(params.PNG_TextValues.Strings(1), "two");
  ASSERT_EQ(bmp.GetWidth(), 3);
  ASSERT_EQ(bmp.GetHeight(), 2);
  for (Integer y = 0; y < 2; ++y)
    for (Integer x = 0; x < 3; ++x) {
      // The same formula as in the Python script that wrote the rows, so pixel (2, 1) is 2 x 7 + 1
      // = 15.
      const Byte grey = Byte(x * 7 + y);
      EXPECT_EQ(bmp.GetPixelRGB(x, y), (TIERGBTriple{grey, grey, grey})) << x << "," << y;
    }
}

TEST(PngReader, StopsRightAfterIendInsideALargerStream) {
  TScratchDir dir;
  const std::string a = dir / "a.png", b = dir / "b.png";
  ASSERT_TRUE(Sh("convert -size 40x30 -seed 3 plasma: -depth 8 '" + a + "'"));
  ASSERT_TRUE(Sh("convert -size 9x7 -seed 4 plasma: -depth 8 -alpha set -channel A -fx i/w +channel '" + b + "'"));
  const TBytes pa = ReadFile(a), pb = ReadFile(b);
  // Two PNGs back to back with a marker between them and bytes after, as the objects file holds them.
  TBytes all(pa);
  // The array has a fifth byte, the terminating zero, which is why the lengths below are written
  // as 4 and not taken from the array.
  const char marker[] = "MARK";
  all.insert(all.end(), marker, marker + 4);
  all.insert(all.end(), pb.begin(), pb.end());
  // With this many bytes behind the second image, a reader that fetches ahead in blocks would not
  // meet the end of the stream. It would show up as a wrong position, which the checks after both
  // reads compare exactly.
  all.insert(all.end(), 100000, 0x5A);
  TCustomMemoryStream s(all.data(), static_cast<Int64>(all.size()));
  TIEAbortFlag aborting;
  TIEIOProgressRec p;
  p.Aborting = &aborting;
  TIEBitmap first, second;
  TIOParamsVals params;
  // The probe must put the position back, because ReadPngStream expects the signature at the
  // current position.
  EXPECT_TRUE(IsPngStream(s));
  EXPECT_EQ(s.Position(), 0);
  ReadPngStream(s, first, params, p);
  ASSERT_FALSE(aborting);
  ASSERT_EQ(s.Position(), Int64(pa.size()));
  char got[4];
  // Besides checking the marker, this read moves the stream to the first byte of the second PNG,
  // where the next read has to begin.
  ASSERT_EQ(s.Read(got, 4), 4);
  EXPECT_EQ(std::memcmp(got, marker, 4), 0);
  ReadPngStream(s, second, params, p);
  ASSERT_FALSE(aborting);
  EXPECT_EQ(s.Position(), Int64(pa.size() + 4 + pb.size()));
  EXPECT_TRUE(SameRGBA(MagickRGBA(a), ImageRGBA(first), 40));
  EXPECT_TRUE(SameRGBA(MagickRGBA(b), ImageRGBA(second), 9));
}

TEST(PngReader, DamagedFilesSetTheAbortingFlag) {
  TScratchDir dir;
  const std::string f = dir / "a.png";
  ASSERT_TRUE(Sh("convert -size 64x48 -seed 3 plasma: -depth 8 -define png:color-type=2 '" + f + "'"));
  const TBytes good = ReadFile(f);
  size_t idat = 0;
  // The type is looked for four bytes after p, so idat is the offset of the chunk's length field:
  // its type is at idat + 4 and its data at idat + 8. Zero stands for "not found", as the search
  // starts behind the signature.
  for (size_t p = 8; p + 8 <= good.size(); ++p)
    if (std::memcmp(&good[p + 4], "IDAT", 4) == 0) {
      idat = p;
      break;
    }
  ASSERT_GT(idat, 0u);
  struct TDamage {
    const char* Name;
    TBytes Data;
  };
  std::vector<TDamage> damaged;
  // The cuts leave an empty file, part of the signature, part of IHDR, two bytes of image data and
  // half the file. The last removes the 12 bytes of IEND and one byte of the CRC before it.
  for (size_t cut : {size_t(0), size_t(5), size_t(20), idat + 10, good.size() / 2, good.size() - 13})
    damaged.push_back({"cut", TBytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut))});
  TBytes crc = good;
  // IHDR data ends at 8 + 8 + 13 = 29, so this is the first byte of its CRC. The fields themselves
  // stay correct.
  crc[29] ^= 1;  // IHDR CRC
  damaged.push_back({"ihdr_crc", crc});
  TBytes sig = good;
  sig[1] = 'Q';
  damaged.push_back({"signature", sig});
  TBytes huge = good;
  huge[16] = 0x7F;  // width 2^31 - ...: refused before any allocation
  damaged.push_back({"huge_width", huge});
  TBytes zlib = good;
  // Leaves the chunk's length, its type and the two-byte zlib header alone and changes the 30
  // bytes after them, each of them, since the XOR value is not 0.
  for (size_t i = idat + 10; i < idat + 40; ++i) zlib[i] ^= 0x5A;
  damaged.push_back({"idat_bytes", zlib});
  for (const auto& d : damaged) {
    TIEBitmap bmp;
    TIOParamsVals params;
    EXPECT_TRUE(RunReader(d.Data, [&](TStream& s, TIEIOProgressRec& p) { ReadPngStream(s, bmp, params, p); }).Aborted)
        << d.Name << " " << d.Data.size();
  }
  // The damage is in the data only: the header of a cut file still reads with ParamsOnly.
  TIOParamsVals params;
  TIEBitmap bmp;
  // The file is cut right after the length and type of the first IDAT. libpng stops reading the
  // header chunks when it meets that type, so the parameters need no image data.
  EXPECT_FALSE(RunReader(TBytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(idat + 8)),
                         [&](TStream& s, TIEIOProgressRec& p) { ReadPngStream(s, bmp, params, p, {.ParamsOnly = true}); })
                   .Aborted);
  EXPECT_EQ(params.Width, 64);
}

// A chunk as stored: length (Stated, or the data's own), type, data, CRC.
TBytes Chunk(const char* Type, const TBytes& Data, Cardinal Stated) {
  TBytes c;
  // Numbers in a PNG are stored with the high byte first, so the shifts run 24, 16, 8, 0. A stated
  // length of 1600000000 is written as 5F 5E 10 00.
  for (int i = 0; i < 4; ++i) c.push_back(static_cast<Byte>(Stated >> (24 - 8 * i)));
  for (int i = 0; i < 4; ++i) c.push_back(static_cast<Byte>(Type[i]));
  c.insert(c.end(), Data.begin(), Data.end());
  // The running CRC takes the four type bytes first and then the data. The length is not part of
  // it, so a false Stated value leaves the CRC correct for the bytes really present.
  const uLong crc = crc32(crc32(0, reinterpret_cast<const Bytef*>(Type), 4), Data.data(), static_cast<uInt>(Data.size()));
  for (int i = 0; i < 4; ++i) c.push_back(static_cast<Byte>(crc >> (24 - 8 * i)));
  return c;
}
TBytes Chunk(const char* Type, const TBytes& Data) { return Chunk(Type, Data, static_cast<Cardinal>(Data.size())); }

// A chunk whose stated length runs far past the end of the data (a text chunk of 1.6 GB in a file
// of a hundred bytes) fails the read at its header: libpng would allocate the stated length before
// reading. Rows read before such a chunk stay.
TEST(PngReader, ChunkClaimingMoreThanTheDataFailsAtItsHeader) {
  // A 4 x 4 image with 8 bits of grey, not interlaced: width, height, depth, colour type,
  // compression, filter and interlace.
  const TBytes ihdr = Chunk("IHDR", {0, 0, 0, 4, 0, 0, 0, 4, 8, 0, 0, 0, 0});
  TBytes raw;
  // Each row is the filter byte 0 and four samples 10y to 10y + 3, so every pixel has a value of
  // its own and (3, 3) is 33.
  for (int y = 0; y < 4; ++y) raw.insert(raw.end(), {0, Byte(10 * y), Byte(10 * y + 1), Byte(10 * y + 2), Byte(10 * y + 3)});
  // compress needs the room available in packedSize on entry and leaves the bytes used there.
  // compressBound gives room for the worst case, and the resize below removes the rest so that the
  // chunk's length is right.
  TBytes packed(compressBound(static_cast<uLong>(raw.size())));
  uLongf packedSize = static_cast<uLongf>(packed.size());
  ASSERT_EQ(compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
  packed.resize(packedSize);
  const TBytes idat = Chunk("IDAT", packed);
  const TBytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // All of these types start with a small letter, which marks a chunk a decoder can do without.
  // The last is no registered type and stands for chunks the library does not know.
  for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT", "eXIf", "pCAL", "sCAL", "abCd"})
    for (bool afterImage : {false, true}) {
      TBytes bad = Chunk(type, {'k', 'e', 'y', 0, 'v', 'a', 'l', 'u', 'e'}, 1600000000);
      bad.resize(bad.size() - 4);  // the data ends inside the chunk
      TBytes file = signature;
      file.insert(file.end(), ihdr.begin(), ihdr.end());
      if (afterImage) file.insert(file.end(), idat.begin(), idat.end());
      const Int64 badAt = static_cast<Int64>(file.size());
      file.insert(file.end(), bad.begin(), bad.end());
      if (!afterImage) file.insert(file.end(), idat.begin(), idat.end());
      TIEBitmap bmp;
      TIOParamsVals params;
      // Recorded inside the callback, where the stream can be reached. The value -1 cannot equal
      // an offset, so a read that never got to the assignment fails the check below.
      Int64 stop = -1;
      const bool aborted = RunReader(file, [&](TStream& s, TIEIOProgressRec& p) {
                             ReadPngStream(s, bmp, params, p);
                             stop = s.Position();
                           }).Aborted;
      EXPECT_TRUE(aborted) << type << afterImage;
      // Eight bytes are the chunk's length and type: the read must stop there without touching the
      // chunk's data.
      EXPECT_EQ(stop, badAt + 8) << type << afterImage;
      if (afterImage) {
        ASSERT_EQ(bmp.GetWidth(), 4);
        EXPECT_EQ(bmp.GetPixelRGB(3, 3).rgbtRed, 33) << type;
      }
    }
}

TEST(PngReader, AStopRequestEndsTheRowLoop) {
  TScratchDir dir;
  const std::string f = dir / "a.png";
  ASSERT_TRUE(Sh("convert -size 30x40 -seed 3 plasma: -depth 8 '" + f + "'"));
  TIEBitmap bmp;
  TIOParamsVals params;
  TBytes data = ReadFile(f);
  TCustomMemoryStream s(data.data(), static_cast<Int64>(data.size()));
  TIEAbortFlag aborting;
  int reports = 0;
  TIEIOProgressRec p;
  p.Aborting = &aborting;
  // The progress callback doubles as the stop button. With 40 rows each report rises by 2.5, so
  // row 20 is the first to reach 50. A loop that looked at the flag too late would send a 21st
  // report.
  p.ProgressMethod = [&](TObject*, Integer per) {
    ++reports;
    if (per >= 50) aborting = true;
  };
  ReadPngStream(s, bmp, params, p);
  EXPECT_TRUE(aborting);
  EXPECT_EQ(reports, 20);  // Trunc(20 x 2.5) = 50
}

// 400 plain text chunks of 4 KB before the image data: nothing else stops their read. A cancel
// once 200 KB are read stops it at libpng's next read, not after every chunk.
TEST(PngReader, ACancelAmongTheChunksActsAtTheNextRead) {
  RequireTools({"python3"});
  TScratchDir dir;
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && python3 - <<'PY'\n"
                 "import struct, zlib\n"
                 "def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))\n"
                 "png = b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 8, 8, 8, 0, 0, 0, 0))\n"
                 "png += b''.join(chunk(b'tEXt', b'Note\\0' + bytes([65 + i % 26]) * 4096) for i in range(400))\n"
                 "png += chunk(b'IDAT', zlib.compress(bytes(9 * 8))) + chunk(b'IEND', b'')\n"
                 "open('notes.png', 'wb').write(png)\n"
                 "PY\n"));
  TBytes data = ReadFile(dir / "notes.png");
  // One text chunk is 12 + 5 + 4096 = 4113 bytes and 400 of them are 1645200. The check makes sure
  // that well over a megabyte is still unread when the cancel comes at 200000.
  ASSERT_GT(data.size(), 1600000u);
  for (const bool cancel : {false, true}) {
    TIEAbortFlag aborting;
    // The run with -1 is the control: it must read all 400 texts with the flag clear, which shows
    // that the cancel and nothing else stops the second run.
    TCancellingStream stream(data, cancel ? 200000 : -1, aborting);
    TIEIOProgressRec progress;
    progress.Aborting = &aborting;
    TIEBitmap bmp;
    TIOParamsVals params;
    ReadPngStream(stream, bmp, params, progress);
    EXPECT_EQ(bool(aborting), cancel);
    if (!cancel) {
      EXPECT_EQ(params.PNG_TextKeys.Count(), 400);
    }
    // The bound is about 16 of the text chunks, far below the 1.4 MB that remain after the cancel,
    // and leaves room for reads of a block at a time.
    EXPECT_LE(stream.ReadAfterCancel(), 65536) << "bytes read after the cancel";
  }
}

TEST(PngProbe, SignatureAndPosition) {
  // The eight signature bytes with two more behind them, so a match must not depend on the stream
  // ending there. The second list differs in the fourth byte only, and the third ends in the
  // middle of the signature.
  TBytes png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 1, 2};
  TBytes other = {0x89, 'P', 'N', 'X', 13, 10, 26, 10};
  TBytes shortOne = {0x89, 'P', 'N', 'G'};
  for (auto [data, expected] : {std::pair{png, true}, std::pair{other, false}, std::pair{shortOne, false}}) {
    TCustomMemoryStream s(data.data(), static_cast<Int64>(data.size()));
    s.Seek(0, soBeginning);
    EXPECT_EQ(IsPngStream(s), expected);
    // The position must be back at the start after a mismatch and a short read too, so that
    // another format can be tried on the same stream.
    EXPECT_EQ(s.Position(), 0);
  }
}

}  // namespace
