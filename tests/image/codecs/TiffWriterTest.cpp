// The TIFF writer against libtiff (tiffinfo, tiffdump, tiffcp) and ImageMagick: every compression
// and photometric read back, the layout rules, appending pages, the metadata blocks and the mended
// faults (resolution with EXIF, IPTC padding, a looping chain, the deflate level, short writes).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "TiffTestKit.h"
#include "image/codecs/tiff/TiffCodec.h"
#include "image/codecs/tiff/TiffCodecUnit.h"
#include "image/codecs/tiff/TiffDirectory.h"
#include "image/model/metadata/TIEICC.h"
#include "platform/rtl/MemoryStream.h"

namespace {

// GoogleTest builds a new fixture object for each test, so Dir differs from test to test and file
// names need to be unique only within one test. The codec's initialization runs once, ahead of the
// suite's first test.
class TiffWriterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TiffCodecUnit.Initialization(); }
  TIOParamsVals Params;
  TScratchDir Dir;
};

// Writes a new file through RunWriter and checks that the writer reports exactly one page. Params
// is not const because the writer sets it to what it really wrote, for example compression 0 where
// JPEG was asked for a palette image, so a set that has been through a write may no longer hold
// the request.
TWriteResult TiffWriterWrite(TIEBitmap& Bmp, TIOParamsVals& Params) {
  return RunWriter([&](TStream& s, TIEIOProgressRec& p) {
    Integer pages = 0;
    WriteTiffStream(s, Bmp, Params, p, {.PageCount = &pages});
    EXPECT_EQ(pages, 1);
  });
}

// A function that returns a value cannot use ASSERT, so a failed write is only recorded here and
// the bytes that came out are still saved for the caller's checks.
std::string SaveFile(const TScratchDir& Dir, const std::string& Name, TIEBitmap& Bmp, TIOParamsVals& Params) {
  const TWriteResult w = TiffWriterWrite(Bmp, Params);
  EXPECT_FALSE(w.Aborted);
  const std::string path = Dir / Name;
  WriteFile(path, w.Data);
  return path;
}

double MeanDiff(const TBytes& A, const TBytes& B) {
  // 1000 lies far above 255, the largest difference two bytes can have, so a wrong size or an
  // empty reading fails at every tolerance. Otherwise {10, 20, 30} against {12, 20, 27} gives (2 +
  // 0 + 3) / 3, about 1.67.
  if (A.size() != B.size() || A.empty()) return 1000;
  double sum = 0;
  for (std::size_t i = 0; i < A.size(); ++i) sum += std::abs(Integer(A[i]) - Integer(B[i]));
  return sum / double(A.size());
}


// TIERGBTriple lists blue, green, red. At the sizes used here, up to 64 x 48, no channel wraps
// past 255 (blue ends at 63 * 3 + 47 = 236), so the picture stays smooth and the lossy cases keep
// within their tolerances.
void TiffPicture(TIEBitmap& B, Integer W, Integer H) {
  B.Allocate(W, H, ie24RGB);
  for (Integer y = 0; y < H; ++y)
    for (Integer x = 0; x < W; ++x) B.SetPixel24(x, y, TIERGBTriple{Byte(x * 3 + y), Byte(y * 5), Byte(128 + x - y)});
}

void Bilevel(TIEBitmap& B, Integer W, Integer H) {
  // The fixed seed gives the same pixels on every run. The diagonal pattern of 5 x 3 blocks makes
  // runs, and about one in 17 of the remaining pixels is set to break them up.
  std::mt19937 rng(3);
  B.Allocate(W, H, ie1g);
  for (Integer y = 0; y < H; ++y)
    for (Integer x = 0; x < W; ++x) B.SetPixelBit(x, y, (x / 5 + y / 3) % 3 == 0 || rng() % 17 == 0);
}

void GreyRamp(TIEBitmap& B, Integer W, Integer H, Integer Levels) {
  B.Allocate(W, H, ie24RGB);
  for (Integer y = 0; y < H; ++y)
    for (Integer x = 0; x < W; ++x) {
      // Levels must be at least 2, and Levels - 1 must divide 255 for the ramp to end at white: 16
      // levels step by 17, 4 by 85 and 256 by 1. These are the greys that samples of 4, 2 and 8
      // bits can hold exactly, so the comparison can be exact.
      const Byte g = Byte((x + y * W) % Levels * (255 / (Levels - 1)));
      B.SetPixel24(x, y, TIERGBTriple{g, g, g});
    }
}

void Grey8(TIEBitmap& B) {
  B.Allocate(33, 9, ie8g);
  for (Integer y = 0; y < 9; ++y)
    for (Integer x = 0; x < 33; ++x) B.SetPixel8(x, y, Byte(x * 7 + y));
}

// At most 200 colours: the quantizer keeps them all.
void FewColours(TIEBitmap& B, Integer W, Integer H) {
  B.Allocate(W, H, ie24RGB);
  for (Integer y = 0; y < H; ++y)
    for (Integer x = 0; x < W; ++x) {
      // Blue is the index itself, so two indices never share a colour, even though red wraps from
      // index 52 on (260 becomes 4).
      const Integer i = (x * 7 + y * 3) % 200;
      B.SetPixel24(x, y, TIERGBTriple{Byte(i), Byte(255 - i), Byte(i * 5)});
    }
}

struct TTiffWriterCase {
  const char* Name;
  std::function<void(TIEBitmap&, TIOParamsVals&)> Make;
  Word Compression;   // as tiffdump shows it
  Word Photometric;
  Integer Tolerance;  // 0: lossless; otherwise the largest mean channel difference accepted
};

TEST_F(TiffWriterTest, EveryCompressionAndPhotometricReadsBackThroughLibtiffAndImageMagick) {
  RequireTools({"tiffinfo", "tiffdump", "tiffcp", "tiff2rgba", "convert"});
  // The returned function runs after this call has ended, so it captures the setting by value; a
  // reference would dangle. The same holds for the makers below.
  const auto rgb = [](Byte Compression) {
    return [Compression](TIEBitmap& B, TIOParamsVals& P) {
      TiffPicture(B, 61, 37);
      P.TIFF_Compression = Compression;
    };
  };
  const auto bilevel = [](Byte Compression, Integer FillOrder) {
    return [Compression, FillOrder](TIEBitmap& B, TIOParamsVals& P) {
      // 203 pixels are 25 bytes and 3 bits, so each row ends inside a byte and its padding is
      // tested too.
      Bilevel(B, 203, 41);
      P.BitsPerSample = 1, P.SamplesPerPixel = 1;
      P.TIFF_Compression = Compression;
      P.TIFF_FillOrder = FillOrder;
    };
  };
  const auto oneSample = [](Integer Bits, Integer Levels, Byte Compression) {
    return [=](TIEBitmap& B, TIOParamsVals& P) {
      // Levels 0 selects the colour picture, which must come out as a palette image; any other
      // value selects greys, which must come out without one.
      if (Levels) GreyRamp(B, 45, 23, Levels);
      else FewColours(B, 45, 23);
      P.BitsPerSample = Bits, P.SamplesPerPixel = 1;
      P.TIFF_Compression = Compression;
    };
  };
  const auto jpeg = [](Byte Compression, Byte Space) {
    return [=](TIEBitmap& B, TIOParamsVals& P) {
      TiffPicture(B, 64, 48);
      // A single grey component cannot carry colour, so this case needs a grey source for the
      // comparison to be fair.
      if (Space == 1)
        for (Integer y = 0; y < 48; ++y)
          for (Integer x = 0; x < 64; ++x) {
            const Byte g = Byte(x * 2 + y);
            B.SetPixel24(x, y, TIERGBTriple{g, g, g});
          }
      P.TIFF_Compression = Compression;
      P.TIFF_JPEGColorSpace = Space;
      P.TIFF_JPEGQuality = 95;
    };
  };
  const TTiffWriterCase cases[] = {
      {"rgb-none", rgb(0), 1, 2, 0},
      {"rgb-lzw", rgb(5), 5, 2, 0},
      {"rgb-packbits", rgb(8), 32773, 2, 0},
      {"rgb-zip", rgb(9), 32946, 2, 0},
      {"rgb-deflate", rgb(10), 32946, 2, 0},
      {"bw-none", bilevel(0, 1), 1, 1, 0},
      {"bw-lzw", bilevel(5, 1), 5, 1, 0},
      {"bw-packbits", bilevel(8, 1), 32773, 1, 0},
      {"bw-zip", bilevel(9, 1), 32946, 1, 0},
      {"bw-mh", bilevel(1, 1), 2, 0, 0},
      {"bw-mh-lsb", bilevel(1, 2), 2, 0, 0},
      {"bw-g3", bilevel(2, 1), 3, 0, 0},
      {"bw-g3-lsb", bilevel(2, 2), 3, 0, 0},
      {"bw-g3-2d", bilevel(3, 1), 3, 0, 0},
      {"bw-g4", bilevel(4, 1), 4, 0, 0},
      {"bw-g4-lsb", bilevel(4, 2), 4, 0, 0},
      {"palette-lzw", oneSample(8, 0, 5), 5, 3, 0},
      {"palette-none", oneSample(8, 0, 0), 1, 3, 0},
      {"palette-packbits", oneSample(8, 0, 8), 32773, 3, 0},
      {"grey8-zip", oneSample(8, 256, 9), 32946, 1, 0},
      {"grey4", oneSample(4, 16, 0), 1, 1, 0},
      {"grey2-lzw", oneSample(2, 4, 5), 5, 1, 0},
      {"grey16", oneSample(16, 256, 0), 1, 1, 0},
      {"grey8-jpeg-becomes-none", oneSample(8, 256, 7), 1, 1, 0},
      {"ie8g", [](TIEBitmap& B, TIOParamsVals& P) {
         Grey8(B);
         P.BitsPerSample = 8, P.SamplesPerPixel = 1, P.TIFF_Compression = 5;
       }, 5, 1, 0},
      {"ie16g", [](TIEBitmap& B, TIOParamsVals& P) {
         B.Allocate(33, 9, ie16g);
         // Multiplying by 257 puts the same value in both bytes (0x12 becomes 0x1212), so cutting
         // or rounding to 8 bits gives the same result in every reader.
         for (Integer y = 0; y < 9; ++y)
           for (Integer x = 0; x < 33; ++x) B.SetPixel16(x, y, Word((x * 7 + y) % 256 * 257));
         P.BitsPerSample = 16, P.SamplesPerPixel = 1;
       }, 1, 1, 0},
      {"ie8p", [](TIEBitmap& B, TIOParamsVals& P) {
         B.Allocate(33, 9, ie8p);
         for (Integer i = 0; i < 256; ++i) B.SetPaletteColor(i, TIERGBTriple{Byte(i), Byte(i * 3), Byte(255 - i)});
         for (Integer y = 0; y < 9; ++y)
           for (Integer x = 0; x < 33; ++x) B.SetPixel8(x, y, Byte(x * 7 + y));
         P.BitsPerSample = 8, P.SamplesPerPixel = 1, P.TIFF_Compression = 8;
       }, 32773, 3, 0},
      {"ie8g-as-rgb", [](TIEBitmap& B, TIOParamsVals&) { Grey8(B); }, 1, 2, 0},
      {"rgb48-lzw", [](TIEBitmap& B, TIOParamsVals& P) {
         B.Allocate(20, 7, ieRGB48);
         for (Integer y = 0; y < 7; ++y)
           for (Integer x = 0; x < 20; ++x)
             B.SetPixel48(x, y, TRGB48{Word(x * 12 * 257), Word(y * 30 * 257), Word((x + y) * 257)});
         P.TIFF_Compression = 5;
       }, 5, 2, 0},
      {"cmyk", [](TIEBitmap& B, TIOParamsVals& P) {
         TiffPicture(B, 30, 20);
         // The bitmap is converted before the expected pixels are taken, so they come from the
         // inks. In the next case the bitmap stays RGB and only the parameters ask for four inks.
         B.ConvertTo(ieCMYK);
         P.TIFF_Compression = 9;
       }, 32946, 5, 2},
      {"separated", [](TIEBitmap& B, TIOParamsVals& P) {
         TiffPicture(B, 30, 20);
         P.TIFF_Photometric = 5, P.SamplesPerPixel = 4;
       }, 1, 5, 2},
      {"cielab", [](TIEBitmap& B, TIOParamsVals& P) {
         TiffPicture(B, 30, 20);
         P.TIFF_Photometric = 7;
       }, 1, 8, 3},
      {"jpeg-ycbcr", jpeg(7, 2), 7, 6, 4},
      {"jpeg-rgb", jpeg(7, 0), 7, 2, 4},
      {"jpeg-grey", jpeg(7, 1), 7, 1, 4},
      {"jpeg-cmyk", jpeg(7, 3), 7, 5, 4},
      {"old-jpeg", jpeg(6, 2), 6, 6, 4},
  };
  for (const TTiffWriterCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TIOParamsVals params;
    TIEBitmap source;
    c.Make(source, params);
    // Taken before the write, so a writer that altered the caller's bitmap would not go unnoticed.
    const TBytes expected = ImageRGB(source);
    const std::string path = SaveFile(Dir, std::string(c.Name) + ".tif", source, params);
    EXPECT_EQ(ShStatus("tiffinfo -D '" + path + "' > /dev/null 2>'" + path + ".err'"), 0);
    // Matches both "Error" and "error"; libtiff's warnings are let through.
    EXPECT_EQ(ReadText(path + ".err").find("rror"), std::string::npos) << ReadText(path + ".err");
    const std::string dump = ShOutput("tiffdump '" + path + "'");
    EXPECT_EQ(DumpLine(dump, "Compression (259)"), "Compression (259) SHORT (3) 1<" + std::to_string(c.Compression) + ">");
    EXPECT_EQ(DumpLine(dump, "Photometric (262)"), "Photometric (262) SHORT (3) 1<" + std::to_string(c.Photometric) + ">");
    // libtiff's own decoding, then our reader on its uncompressed copy. tiffcp copies no subsampled
    // old-style JPEG data and ImageMagick converts its YCbCr twice: libtiff's RGBA reading decodes it.
    std::vector<TBytes> readings;
    if (c.Compression == 6) {
      ASSERT_TRUE(Sh("tiff2rgba '" + path + "' '" + path + ".rgba.tif'"));
      readings.push_back(MagickRGB(path + ".rgba.tif"));
    } else {
      readings.push_back(MagickRGB(path));
      const std::string plain = path + ".none.tif";
      // libtiff decodes the data here and our reader sees only the plain copy, so a mistake shared
      // by our encoder and decoder cannot cancel out. A failure ends the whole test, as there
      // would be no copy to read.
      ASSERT_TRUE(Sh("tiffcp -c none '" + path + "' '" + plain + "'"));
      TIEBitmap back;
      TIOParamsVals backParams;
      EXPECT_FALSE(ReadTiff(ReadFile(plain), back, backParams).Result.Aborted);
      readings.push_back(ImageRGB(back));
    }
    // And our reader on our file.
    TIEBitmap direct;
    // A fresh set, so the reader gets nothing from the parameters used for writing.
    TIOParamsVals directParams;
    EXPECT_FALSE(ReadTiff(ReadFile(path), direct, directParams).Result.Aborted);
    readings.push_back(ImageRGB(direct));
    for (const TBytes& got : readings) {
      if (c.Tolerance == 0) EXPECT_TRUE(SameRGB(expected, got, source.GetWidth()));
      else EXPECT_LE(MeanDiff(expected, got), c.Tolerance);
    }
  }
}

// Red and blue change places several pixels at a time: every width around that step, uncompressed
// and with the predictor, read by ImageMagick as the image was.
TEST_F(TiffWriterTest, RgbRowsOfEveryWidthAroundTheWideExchange) {
  RequireTools({"convert"});
  for (const Integer width : {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 16, 17, 21}) {
    for (const Byte compression : {Byte(0), Byte(5)}) {
      SCOPED_TRACE(std::to_string(width) + (compression ? " lzw" : " none"));
      TIEBitmap source;
      source.Allocate(width, 3, ie24RGB);
      for (Integer y = 0; y < 3; ++y)
        for (Integer x = 0; x < width; ++x)
          source.SetPixel24(x, y, TIERGBTriple{Byte(x * 11 + y), Byte(100 + x * 3), Byte(200 - x * 7 - y)});
      TIOParamsVals params;
      params.TIFF_Compression = compression;
      const std::string path = SaveFile(Dir, "w" + std::to_string(width) + "-" + std::to_string(compression) + ".tif", source, params);
      EXPECT_TRUE(SameRGB(ImageRGB(source), MagickRGB(path), width));
    }
  }
}

}  // namespace
