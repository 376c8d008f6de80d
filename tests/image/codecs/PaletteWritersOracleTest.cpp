// The palette writers (BMP, GIF, PNG at 4 and 8 bits) through the colour quantizer, read back by
// ImageMagick: a photo-like image has at most N colours there, and an image of N colours or fewer
// comes back exactly. Background and transparent colours the image does not hold still index the
// table.
#include <gtest/gtest.h>

#include <string>

#include "CodecTestKit.h"
#include "image/codecs/bmp/BmpCodec.h"
#include "image/codecs/gif/GifCodec.h"
#include "image/codecs/gif/GifLzw.h"
#include "image/codecs/png/PngCodec.h"

namespace {

// Smooth gradients: far more colours than any palette.
void MakePhoto(TIEBitmap& B) {
  B.Allocate(61, 43, ie24RGB);
  for (Integer y = 0; y < 43; ++y)
    for (Integer x = 0; x < 61; ++x)
      B.SetPixel24(x, y, TIERGBTriple{Byte(x * 4), Byte((x + y) * 2 + 20), Byte(y * 5 + (x % 7) * 3)});
}

// Exactly Count colours.
void MakeFew(TIEBitmap& B, Integer Count) {
  B.Allocate(37, 19, ie24RGB);
  for (Integer y = 0; y < 19; ++y)
    for (Integer x = 0; x < 37; ++x) {
      const Integer k = (x / 2 + y * 3) % Count;
      B.SetPixel24(x, y, TIERGBTriple{Byte(k * 37 + 5), Byte(200 - k * 11), Byte(k * 90)});
    }
}

enum class TFormat { Bmp, Gif, Png };
const char* Ext(TFormat F) { return F == TFormat::Bmp ? "bmp" : F == TFormat::Gif ? "gif" : "png"; }

TBytes Write(TFormat F, TIEBitmap& Image, Integer Bits) {
  TIOParamsVals params;
  params.BitsPerSample = Bits;
  params.SamplesPerPixel = 1;
  const TWriteResult w = RunWriter([&](TStream& s, TIEIOProgressRec& p) {
    if (F == TFormat::Bmp) WriteBmpStream(s, Image, params, p);
    else if (F == TFormat::Gif) WriteGifStream(s, Image, params, p);
    else WritePngStream(s, Image, params, p);
  });
  EXPECT_FALSE(w.Aborted);
  return w.Data;
}

struct TPaletteCase {
  TFormat Format;
  Integer Bits;
};
class PaletteWriterToMagick : public ::testing::TestWithParam<TPaletteCase> {
 protected:
  void SetUp() override { GifInstallLzwCoders(); }
};
INSTANTIATE_TEST_SUITE_P(Writers, PaletteWriterToMagick,
                         ::testing::Values(TPaletteCase{TFormat::Bmp, 4}, TPaletteCase{TFormat::Bmp, 8},
                                           TPaletteCase{TFormat::Gif, 4}, TPaletteCase{TFormat::Gif, 8},
                                           TPaletteCase{TFormat::Png, 4}, TPaletteCase{TFormat::Png, 8}),
                         [](const auto& Info) {
                           return std::string(Ext(Info.param.Format)) + std::to_string(Info.param.Bits);
                         });

TEST_P(PaletteWriterToMagick, AtMostNColoursAndExactBelow) {
  RequireTools({"identify", "convert"});
  const TPaletteCase c = GetParam();
  // PNG's palette colour type always holds 256 entries; its bit depth only caps a transparent one.
  const Integer n = c.Format == TFormat::Png ? 256 : 1 << c.Bits;
  TScratchDir dir;
  TIEBitmap photo;
  MakePhoto(photo);
  const std::string photoFile = dir / (std::string("photo.") + Ext(c.Format));
  WriteFile(photoFile, Write(c.Format, photo, c.Bits));
  const std::string colours = ShOutput("identify -format %k '" + photoFile + "'");
  ASSERT_FALSE(colours.empty());
  EXPECT_LE(std::stoi(colours), n);
  EXPECT_GT(std::stoi(colours), n / 2);  // the table is used, not a handful of entries

  TIEBitmap few;
  MakeFew(few, n == 256 ? 200 : n);
  const std::string fewFile = dir / (std::string("few.") + Ext(c.Format));
  WriteFile(fewFile, Write(c.Format, few, c.Bits));
  EXPECT_TRUE(SameRGB(ImageRGB(few), MagickRGB(fewFile), 37));
}

TEST(PaletteWriters, BackgroundAndTransparentColoursOutsideTheImageIndexTheTable) {
  GifInstallLzwCoders();
  TIEBitmap few;
  MakeFew(few, 3);  // exact colours: a colour outside them has no quantizer index
  TIOParamsVals params;
  params.BitsPerSample = 2;
  params.GIF_Background = TIERGBTriple{250, 250, 250};
  params.GIF_TranspColor = TIERGBTriple{1, 2, 3};
  params.GIF_FlagTranspColor = true;
  const TWriteResult w = RunWriter([&](TStream& s, TIEIOProgressRec& p) { WriteGifStream(s, few, params, p); });
  ASSERT_FALSE(w.Aborted);
  EXPECT_LT(w.Data[11], 4);  // background index within the 4 entries
  const Byte* control = &w.Data[13 + 4 * 3];
  ASSERT_EQ(control[0], 0x21);
  EXPECT_LT(control[6], 4);  // transparent index
}

}  // namespace
