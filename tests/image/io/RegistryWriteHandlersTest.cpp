// The registry's write handlers of the built-in formats, as a program calls them: the file each one
// writes, decoded by a Debian tool, holds the picture, and it is the file the component's own save
// of the same image writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "image/codecs/gif/GifCodecUnit.h"
#include "image/io/IEFormatRegistry.h"
#include "image/io/TIEImageIO.h"
#include "platform/rtl/MemoryStream.h"
#include "support/FileBytes.h"
#include "support/ImagePixels.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {

enum class TOracle {
  Magick,       // ImageMagick's decoding
  MagickPsd,    // ImageMagick's: the merged picture is the first image, the layer with its transparency the second
  OpenJpeg,     // opj_decompress, to a PPM (a PNG for the transparency)
  Ghostscript,  // the page rendered at ten device pixels a pixel, each pixel's centre taken
};

struct THandlerCase {
  const char* Name;
  TIEFileFormatCode Code;
  const char* Extension;  // tells the tool the format
  TIEPixelFormat Format;  // the general save hands the handlers 24-bit or 1-bit images only
  TOracle Oracle;
  Integer Tolerance;  // 0: lossless, else the largest mean difference of a channel
  bool Alpha = false;  // the picture's right columns are clear
};

const THandlerCase kHandlerCases[] = {
    {"BMP", ioBMP, "bmp", ie24RGB, TOracle::Magick, 0},
    {"GIF", ioGIF, "gif", ie24RGB, TOracle::Magick, 0},
    {"JPEG", ioJPEG, "jpg", ie24RGB, TOracle::Magick, 5},
    {"JP2", ioJP2, "jp2", ie24RGB, TOracle::OpenJpeg, 0},
    {"J2K", ioJ2K, "j2k", ie24RGB, TOracle::OpenJpeg, 0},
    {"PCX", ioPCX, "pcx", ie24RGB, TOracle::Magick, 0},
    {"DCX", ioDCX, "dcx", ie24RGB, TOracle::Magick, 0},
    {"PDF", ioPDF, "pdf", ie24RGB, TOracle::Ghostscript, 0},
    {"PDF_1_bit", ioPDF, "pdf", ie1g, TOracle::Ghostscript, 0},
    {"PNG", ioPNG, "png", ie24RGB, TOracle::Magick, 0},
    {"PPM", ioPXM, "ppm", ie24RGB, TOracle::Magick, 0},
    {"PBM", ioPXM, "pbm", ie1g, TOracle::Magick, 0},
    {"WBMP", ioWBMP, "wbmp", ie1g, TOracle::Magick, 0},
    {"PostScript", ioPS, "ps", ie24RGB, TOracle::Ghostscript, 0},
    {"PostScript_1_bit", ioPS, "ps", ie1g, TOracle::Ghostscript, 0},
    {"PSD", ioPSD, "psd", ie24RGB, TOracle::MagickPsd, 0},
    {"TGA", ioTGA, "tga", ie24RGB, TOracle::Magick, 0},
    {"TIFF", ioTIFF, "tif", ie24RGB, TOracle::Magick, 0},
    {"TIFF_1_bit", ioTIFF, "tif", ie1g, TOracle::Magick, 0},
    // The formats whose saves keep an image's transparency.
    {"BMP_alpha", ioBMP, "bmp", ie24RGB, TOracle::Magick, 0, true},
    {"GIF_alpha", ioGIF, "gif", ie24RGB, TOracle::Magick, 0, true},
    {"JP2_alpha", ioJP2, "jp2", ie24RGB, TOracle::OpenJpeg, 0, true},
    {"J2K_alpha", ioJ2K, "j2k", ie24RGB, TOracle::OpenJpeg, 0, true},
    {"PNG_alpha", ioPNG, "png", ie24RGB, TOracle::Magick, 0, true},
    {"PSD_alpha", ioPSD, "psd", ie24RGB, TOracle::MagickPsd, 0, true},
    {"TGA_alpha", ioTGA, "tga", ie24RGB, TOracle::Magick, 0, true},
    {"TIFF_alpha", ioTIFF, "tif", ie24RGB, TOracle::Magick, 0, true},
};

constexpr Integer kWidth = 45, kHeight = 31;  // rows of no multiple of four bytes, odd both ways

// Six blocks of 16 x 16 in six colours, each with a ramp across it: 96 colours, so the palette
// formats keep them all, and blocks that line up with JPEG's colour sampling. A 1-bit picture
// keeps the blocks as black and white.
void Paint(TIEBitmap& Bitmap) {
  static const Byte kBlocks[6][3] = {{200, 30, 30},   {30, 160, 40},   {20, 40, 210},
                                     {230, 220, 40}, {250, 250, 250}, {10, 10, 10}};
  for (Integer y = 0; y < kHeight; ++y) {
    Byte* row = Bitmap.GetScanline(y);
    for (Integer x = 0; x < kWidth; ++x) {
      const Integer block = (x / 16 + 3 * (y / 16)) % 6;
      if (Bitmap.GetPixelFormat() == ie1g) {
        const Byte bit = Byte(0x80 >> (x % 8));
        row[x / 8] = block % 2 ? Byte(row[x / 8] | bit) : Byte(row[x / 8] & ~bit);
        continue;
      }
      const Byte* c = kBlocks[block];
      const Integer ramp = (x % 16) * 2;
      row[x * 3 + 0] = Byte(c[2] > 127 ? c[2] - ramp : c[2] + ramp);
      row[x * 3 + 1] = Byte(c[1]);
      row[x * 3 + 2] = Byte(c[0] > 127 ? c[0] - ramp : c[0] + ramp);
    }
  }
}

// Equal files, or their sizes and the first byte where they part.
testing::AssertionResult SameFile(const TBytes& A, const TBytes& B) {
  if (A == B) return testing::AssertionSuccess();
  size_t at = 0;
  while (at < A.size() && at < B.size() && A[at] == B[at]) ++at;
  return testing::AssertionFailure() << A.size() << " and " << B.size() << " bytes, first difference at " << at;
}

TBytes RegistryWriteHandlersBytes(const TMemoryStream& S) {
  return TBytes(static_cast<const Byte*>(S.Memory()), static_cast<const Byte*>(S.Memory()) + S.Size());
}

// PDF and PostScript name the second they were made: that field is blanked in both.
TBytes WithoutDate(TBytes File) {
  const std::string text(File.begin(), File.end());
  const size_t at = text.find("CreationDate");
  if (at != std::string::npos)
    for (size_t i = at; i < std::min(File.size(), at + 40); ++i) File[i] = ' ';
  return File;
}

// The tool's decoding of the file as red, green, blue bytes of kWidth x kHeight pixels.
TBytes Decoded(const THandlerCase& C, const TScratchDir& Dir, const std::string& Path) {
  switch (C.Oracle) {
    case TOracle::Magick:
      return MagickRGB(Path);
    case TOracle::MagickPsd:
      if (!Sh("convert '" + Path + "[0]' '" + Dir / "first.ppm" + "'")) return {};
      return MagickRGB(Dir / "first.ppm");
    case TOracle::OpenJpeg:
      if (!Sh("opj_decompress -quiet -i '" + Path + "' -o '" + Dir / "j.ppm" + "'")) return {};
      return MagickRGB(Dir / "j.ppm");
    case TOracle::Ghostscript: {
      // The page is the picture's size in points; at 720 dpi a pixel covers 10 x 10 device pixels.
      if (!Sh("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r720 -dDEVICEWIDTHPOINTS=" + std::to_string(kWidth) +
              " -dDEVICEHEIGHTPOINTS=" + std::to_string(kHeight) + " -dFIXEDMEDIA -sOutputFile='" + Dir / "gs.ppm" +
              "' '" + Path + "'"))
        return {};
      const TBytes page = MagickRGB(Dir / "gs.ppm");
      if (page.size() != size_t(kWidth * kHeight * 300)) return page;
      TBytes centres;
      for (Integer y = 0; y < kHeight; ++y)
        for (Integer x = 0; x < kWidth; ++x)
          for (Integer k = 0; k < 3; ++k)
            centres.push_back(page[size_t(((y * 10 + 5) * kWidth * 10 + x * 10 + 5) * 3 + k)]);
      return centres;
    }
  }
  return {};
}

// The tool's reading of the file's transparency: one byte a pixel.
TBytes DecodedAlpha(const THandlerCase& C, const TScratchDir& Dir, const std::string& Path) {
  std::string file = Path + (C.Oracle == TOracle::MagickPsd ? "[1]" : "");
  if (C.Oracle == TOracle::OpenJpeg) {
    if (!Sh("opj_decompress -quiet -i '" + Path + "' -o '" + Dir / "j.png" + "'")) return {};
    file = Dir / "j.png";
  }
  if (!Sh("convert '" + file + "' -alpha extract -depth 8 gray:'" + Dir / "alpha.raw" + "'")) return {};
  return ReadFile(Dir / "alpha.raw");
}

class RegistryWriteHandler : public testing::TestWithParam<THandlerCase> {
 protected:
  // The GIF codec's start-up installs its LZW coders as every parameter set's defaults.
  static void SetUpTestSuite() { GifCodecUnit.Initialization(); }
};

TEST_P(RegistryWriteHandler, WritesThePictureAsTheComponentsSave) {
  const THandlerCase& c = GetParam();
  RequireTools({"convert", "opj_decompress", "gs"});
  BuildFormatRegistry();
  TScratchDir dir;
  TIEBitmap picture(kWidth, kHeight, c.Format);
  Paint(picture);
  TBytes opacity(size_t(kWidth * kHeight), 255);
  if (c.Alpha) {
    TIEBitmap& a = *picture.GetAlphaChannel();
    for (Integer y = 0; y < kHeight; ++y)
      for (Integer x = 0; x < kWidth; ++x) {
        opacity[size_t(y * kWidth + x)] = x < 37 ? 255 : 0;
        a.SetPixel8(x, y, opacity[size_t(y * kWidth + x)]);
      }
    a.Full = false;
  }
  const TBytes source = ImageRGB(picture);

  // Each save gets parameters of its own: writers note what they wrote in them.
  const auto prepare = [](TIOParamsVals& P) {
    P.PS_PageWidth = P.PDF_PageWidth = kWidth;
    P.PS_PageHeight = P.PDF_PageHeight = kHeight;
    P.SetDpiX(150);
    P.SetDpiY(150);
    P.BMP_UseAlpha = true;
  };
  TIOParamsVals params;
  prepare(params);
  const TIEFormatRecord* record = FindFormatRecord(c.Code);
  ASSERT_TRUE(record && record->WriteFunction);
  TMemoryStream handled;
  TIEAbortFlag aborting;
  TIEIOProgressRec progress;
  progress.Aborting = &aborting;
  record->WriteFunction(handled, picture, params, progress);
  ASSERT_FALSE(aborting);
  EXPECT_EQ(ImageRGB(picture), source);  // the caller's image is left as it was
  const std::string path = dir / (std::string("h.") + c.Extension);
  WriteFile(path, RegistryWriteHandlersBytes(handled));

  TBytes theirs = Decoded(c, dir, path), ours = source;
  ASSERT_EQ(theirs.size(), source.size()) << "decoded by the tool";
  if (c.Alpha) {
    EXPECT_EQ(DecodedAlpha(c, dir, path), opacity);
    // A clear pixel's colour need not survive (GIF gives it the transparent entry's).
    for (size_t i = 0; i < opacity.size(); ++i)
      if (opacity[i] == 0)
        for (size_t k = 0; k < 3; ++k) ours[i * 3 + k] = theirs[i * 3 + k] = 0;
  }
  if (c.Tolerance == 0) {
    EXPECT_TRUE(SameRGB(ours, theirs, kWidth));
  } else {
    // libjpeg's own encoding of this picture at quality 80 differs by 3.2 on average.
    Int64 total = 0;
    for (size_t i = 0; i < source.size(); ++i) total += std::abs(Integer(theirs[i]) - Integer(source[i]));
    EXPECT_LE(double(total) / double(source.size()), c.Tolerance);
  }

  TIEImageIO io(nullptr);
  io.SetAttachedIEBitmap(&picture);
  prepare(io.IOParams());
  TMemoryStream direct;
  io.SaveToStream(direct, c.Code);
  ASSERT_FALSE(io.Aborting);
  EXPECT_TRUE(SameFile(WithoutDate(RegistryWriteHandlersBytes(handled)), WithoutDate(RegistryWriteHandlersBytes(direct))));
}

INSTANTIATE_TEST_SUITE_P(Formats, RegistryWriteHandler, testing::ValuesIn(kHandlerCases),
                         [](const auto& I) { return std::string(I.param.Name); });

}  // namespace
