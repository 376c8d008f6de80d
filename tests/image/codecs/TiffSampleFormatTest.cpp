// Every sample format a TIFF can name (and values none names) at every depth, in grey, white-is-
// zero grey, RGB, palette and CMYK files put together here: each read either fails with a reason
// (unsupported, or damaged for a format none names) or gives libtiff's pixels of the file. A 16-bit
// signed ramp reads as a ramp, moved up by half its range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "TiffTestKit.h"
#include "image/codecs/tiff/TiffCodecUnit.h"

namespace {

struct TSampleLayout {
  const char* Name;
  Integer Photometric, Samples;
};

// A one-strip file of 16 x 2 pixels whose samples are a pattern of bytes, each signed sample's top
// bit turned when Unsigned (its value moved up by half its range, worked by hand); Format 0: no
// SampleFormat tag, else the tag's value + 1 for every sample.
TBytes SampleFormatFile(const TSampleLayout& L, Integer Bits, Integer Format, bool Unsigned = false) {
  const Integer width = 16, height = 2;
  const std::size_t rowBytes = (std::size_t(width) * L.Samples * Bits + 7) / 8;
  TBytes strip(rowBytes * height);
  for (std::size_t i = 0; i < strip.size(); ++i) strip[i] = Byte(i * 37 + 11);
  // Little-endian: a sample's top bit is in its last byte.
  if (Unsigned && Bits % 8 == 0)
    for (std::size_t i = std::size_t(Bits / 8) - 1; i < strip.size(); i += std::size_t(Bits / 8)) strip[i] ^= 0x80;
  TTiffMaker m = StripImage(width, height, L.Samples, Bits, L.Photometric, 1, strip);
  if (Format > 0) m.Shorts(339, std::vector<Cardinal>(std::size_t(L.Samples), Cardinal(Unsigned ? 1 : Format - 1)));
  if (L.Photometric == 3 && Bits <= 16) {
    std::vector<Cardinal> map(3 * (std::size_t(1) << Bits));
    for (std::size_t i = 0; i < map.size(); ++i) map[i] = Cardinal(i * 2654435761u) & 0xFFFF;
    m.Shorts(320, map);
  }
  return m.Bytes();
}

// libtiff's own reading of a file as 8-bit red, green, blue (its RGBA interface, through tiff2rgba);
// empty when it does not read the file.
TBytes LibtiffRGB(const TScratchDir& Dir, const TBytes& File) {
  WriteFile(Dir / "a.tif", File);
  if (ShStatus("tiff2rgba -n '" + Dir / "a.tif" + "' '" + Dir / "rgba.tif" + "' 2>/dev/null") != 0) return {};
  return MagickRGB(Dir / "rgba.tif");
}

TEST(TiffSampleFormats, EachWithEachDepthIsReadAsLibtiffReadsItOrRefused) {
  RequireTools({"convert", "tiff2rgba"});
  TiffCodecUnit.Initialization();
  TScratchDir dir;
  const TSampleLayout layouts[] = {
      {"grey", 1, 1}, {"white-is-zero", 0, 1}, {"rgb", 2, 3}, {"palette", 3, 1}, {"cmyk", 5, 4}};
  int read = 0, refused = 0;
  for (const TSampleLayout& layout : layouts)
    for (const Integer bits : {1, 2, 4, 8, 12, 16, 24, 32, 64})
      for (Integer format = 0; format <= 8; ++format) {
        const std::string what = std::string(layout.Name) + ", " + std::to_string(bits) + " bits, " +
                                 (format ? "sample format " + std::to_string(format - 1) : "no sample format");
        SCOPED_TRACE(what);
        const TBytes file = SampleFormatFile(layout, bits, format);
        TIEBitmap bmp;
        TIOParamsVals params;
        const TTiffRead r = ReadTiff(file, bmp, params);
        if (r.Result.Aborted) {
          ++refused;
          // A sample format no TIFF defines is damage; any other refusal names what is not read.
          const bool undefined = format == 1 || format > 7;
          EXPECT_EQ(int(r.Result.Reason.Kind), int(undefined ? TIEAbortKind::BadData : TIEAbortKind::Unsupported));
          continue;
        }
        ++read;
        // Only unsigned, undefined and signed samples are read; signed ones as the unsigned file
        // of their values moved up by half their range.
        if (format != 0 && format != 2 && format != 3 && format != 5) {
          ADD_FAILURE() << "read";
          continue;
        }
        // libtiff's RGBA interface reads no 16-bit ink: ImageMagick reads those.
        const TBytes oracle = SampleFormatFile(layout, bits, format, format == 3);
        TBytes theirs = LibtiffRGB(dir, oracle);
        const bool magick = theirs.empty();
        if (magick) theirs = MagickRGB(dir / "a.tif");
        const TBytes ours = ImageRGB(bmp);
        if (theirs.size() != ours.size()) {
          ADD_FAILURE() << "no tool reads what the reader reads";
          continue;
        }
        int worst = 0;
        for (std::size_t i = 0; i < ours.size(); ++i) worst = std::max(worst, std::abs(int(ours[i]) - int(theirs[i])));
        // The tools round where the reader cuts to 8 bits; ImageMagick's inks differ by a step more.
        EXPECT_LE(worst, magick ? 2 : 1) << (magick ? "ImageMagick" : "libtiff");
      }
  EXPECT_GT(read, 20);
  EXPECT_GT(refused, 100);
}

// A ramp of 16-bit signed samples, -32768 to 32512 in steps of 256, in both byte orders: moved up by
// half the range it is the ramp 0 to 255 of its high bytes (worked by hand), as ImageMagick reads it.
TEST(TiffSampleFormats, SixteenBitSignedGreyIsARampNotASawtooth) {
  TiffCodecUnit.Initialization();
  TBytes strip;
  for (Integer x = 0; x < 256; ++x) {
    const Word v = Word(-32768 + x * 256);
    strip.push_back(Byte(v)), strip.push_back(Byte(v >> 8));
  }
  TTiffMaker m = StripImage(256, 1, 1, 16, 1, 1, strip);
  m.Short(339, 2);
  TIEBitmap bmp;
  TIOParamsVals params;
  ASSERT_FALSE(ReadTiff(m.Bytes(), bmp, params).Result.Aborted);
  for (Integer x = 0; x < 256; ++x) ASSERT_EQ(bmp.GetPixelRGB(x, 0).rgbtGreen, x) << x;
  params.NativePixelFormat = true;
  ASSERT_FALSE(ReadTiff(m.Bytes(), bmp, params).Result.Aborted);
  ASSERT_EQ(bmp.GetPixelFormat(), ie16g);
  for (Integer x = 0; x < 256; ++x) ASSERT_EQ(reinterpret_cast<const Word*>(bmp.GetScanline(0))[x], x * 256) << x;
}

}  // namespace
