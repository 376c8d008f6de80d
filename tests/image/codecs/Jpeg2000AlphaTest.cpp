// JPEG 2000 opacity: the tools' files with an alpha component read with it, premultiplied colours
// made straight, and our alpha written as a component OpenJPEG decodes as the PNG's alpha.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "CodecTestKit.h"
#include "image/codecs/jpeg2000/Jpeg2000Codec.h"
#include "image/model/mask/TIEMask.h"

namespace {

constexpr Integer W = 21, H = 13;

// RGBA bytes of a file as ImageMagick reads it (grey repeated into red, green and blue).
TBytes Jpeg2000AlphaMagickRGBA(const std::string& Path) {
  const std::string raw = Path + ".rgba";
  EXPECT_TRUE(Sh("convert '" + Path + "' -depth 8 'rgba:" + raw + "'"));
  return ReadFile(raw);
}

TReadResult ReadWithAlpha(const TBytes& Data, TIEBitmap& Bmp, std::unique_ptr<TIEMask>& Alpha) {
  TIOParamsVals params;
  return RunReader(Data, [&](TStream& s, TIEIOProgressRec& p) { ReadJpeg2000Stream(s, Bmp, params, p, {.AlphaMask = &Alpha}); });
}

// Our image and mask against RGBA bytes: the largest difference of a colour and of the alpha.
std::pair<Integer, Integer> Worst(TIEBitmap& Bmp, const TIEMask& Alpha, const TBytes& Rgba) {
  const TBytes rgb = ImageRGB(Bmp);
  Integer colour = 0, alpha = 0;
  for (Integer y = 0; y < H; ++y)
    for (Integer x = 0; x < W; ++x) {
      const size_t at = size_t(y) * W + x;
      for (Integer k = 0; k < 3; ++k) colour = std::max(colour, std::abs(Integer(rgb[at * 3 + k]) - Rgba[at * 4 + k]));
      alpha = std::max(alpha, std::abs(Integer(Alpha.GetScanline(y)[x]) - Rgba[at * 4 + 3]));
    }
  return {colour, alpha};
}

// A picture with soft and hard edges of opacity: fully clear, fully opaque and the steps between.
void MakeSources(const TScratchDir& Dir) {
  // ImageMagick's gamma chunk would make opj_compress convert the colours: the PNGs carry none.
  ASSERT_TRUE(Sh("cd '" + Dir.Path() + "' && convert -size 21x13 -seed 5 plasma: \\( -size 13x21 gradient:black-white "
                 "-rotate 90 -fill black -draw 'rectangle 0,0 3,12' -fill white -draw 'rectangle 17,0 20,12' \\) "
                 "-alpha off -compose copy_opacity -composite -depth 8 -define png:exclude-chunk=all rgba.png && "
                 "convert rgba.png -colorspace gray -define png:exclude-chunk=all ga.png && "
                 "for f in rgba ga; do opj_compress -n 3 -i $f.png -o $f.jp2 && opj_compress -n 3 -i $f.png -o $f.j2k; done "
                 "> /dev/null"));
}

TEST(Jpeg2000Alpha, ToolFilesReadWithTheirOpacity) {
  TScratchDir dir;
  MakeSources(dir);
  // A JP2 marks the opacity in its channel definitions; a code stream cannot, and its component past
  // the colours is the opacity as opj_decompress takes it.
  for (const char* name : {"rgba.jp2", "rgba.j2k", "ga.jp2", "ga.j2k"}) {
    SCOPED_TRACE(name);
    const std::string png = dir / (std::string(name[0] == 'r' ? "rgba" : "ga") + ".png");
    TIEBitmap bmp;
    std::unique_ptr<TIEMask> alpha;
    TIOParamsVals params;
    const TReadResult r = RunReader(ReadFile(dir / name), [&](TStream& s, TIEIOProgressRec& p) {
      ReadJpeg2000Stream(s, bmp, params, p, {.AlphaMask = &alpha});
    });
    ASSERT_FALSE(r.Aborted);
    EXPECT_EQ(params.SamplesPerPixel, name[0] == 'r' ? 4 : 2);
    ASSERT_TRUE(alpha);
    ASSERT_EQ(alpha->Width(), W);
    ASSERT_EQ(alpha->Height(), H);
    EXPECT_EQ(Worst(bmp, *alpha, Jpeg2000AlphaMagickRGBA(png)), std::make_pair(0, 0));
  }
  // Without a mask asked for the colours are read alone.
  TIEBitmap bmp;
  TIOParamsVals params;
  EXPECT_FALSE(RunReader(ReadFile(dir / "rgba.jp2"), [&](TStream& s, TIEIOProgressRec& p) {
                 ReadJpeg2000Stream(s, bmp, params, p);
               }).Aborted);
  EXPECT_TRUE(SameRGB([&] {
    TBytes rgb;
    const TBytes rgba = Jpeg2000AlphaMagickRGBA(dir / "rgba.png");
    for (size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), rgba.begin() + i, rgba.begin() + i + 3);
    return rgb;
  }(), ImageRGB(bmp), W));
}

// The channel definition's type 2: the colours were stored multiplied by the opacity.
TEST(Jpeg2000Alpha, PremultipliedColoursAreMadeStraight) {
  TScratchDir dir;
  MakeSources(dir);
  TBytes file = ReadFile(dir / "rgba.jp2");
  const auto box = std::search(file.begin(), file.end(), std::begin("cdef"), std::end("cdef") - 1);
  ASSERT_NE(box, file.end());
  // Count, then cn, typ, asoc per channel: the fourth channel's type.
  const size_t typ = size_t(box - file.begin()) + 4 + 2 + 3 * 6 + 2;
  ASSERT_EQ(file[typ] * 256 + file[typ + 1], 1);
  file[typ + 1] = 2;
  TIEBitmap bmp;
  std::unique_ptr<TIEMask> alpha;
  ASSERT_FALSE(ReadWithAlpha(file, bmp, alpha).Aborted);
  ASSERT_TRUE(alpha);
  const TBytes stored = Jpeg2000AlphaMagickRGBA(dir / "rgba.png");
  for (Integer y = 0; y < H; ++y)
    for (Integer x = 0; x < W; ++x) {
      const size_t at = size_t(y) * W + x;
      const Integer a = stored[at * 4 + 3];
      ASSERT_EQ(alpha->GetScanline(y)[x], a);
      const TIERGBTriple got = bmp.GetPixel24(x, y);
      const Integer rgb[3] = {got.rgbtRed, got.rgbtGreen, got.rgbtBlue};
      for (Integer k = 0; k < 3; ++k) {
        const Integer v = stored[at * 4 + k];
        const Integer straight = a == 0 || a == 255 ? v : std::min(255, (v * 255 + a / 2) / a);
        ASSERT_EQ(rgb[k], straight) << x << "," << y << " " << k;
      }
    }
}

// Our image with a mask, written as JP2 and code stream, RGB and grey, at 8 and 12 bits: what
// opj_decompress makes of it is our colours and our alpha, and our reader gives them back.
TEST(Jpeg2000Alpha, SavedAlphaDecodedByOpenJpeg) {
  TScratchDir dir;
  MakeSources(dir);
  TIEBitmap src;
  std::unique_ptr<TIEMask> mask;
  ASSERT_FALSE(ReadWithAlpha(ReadFile(dir / "rgba.jp2"), src, mask).Aborted);
  ASSERT_TRUE(mask);
  const TBytes rgb = ImageRGB(src);
  struct TCase {
    Integer Format, ColorSpace, Bits;
    const char* Extension;
    Integer Components;
  } cases[] = {{0, 1, 8, "jp2", 4}, {1, 1, 8, "j2k", 4}, {0, 0, 8, "jp2", 2}, {0, 1, 12, "jp2", 4}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Extension) + " " + std::to_string(c.ColorSpace) + " " + std::to_string(c.Bits));
    TIOParamsVals p;
    p.JP2_ColorSpace = Byte(c.ColorSpace), p.BitsPerSample = c.Bits, p.JP2_Rate = 1.0;
    const TWriteResult w = RunWriter([&](TStream& s, TIEIOProgressRec& pr) {
      WriteJpeg2000Stream(s, src, p, pr, {.AlphaMask = mask.get(), .CodeStream = c.Format == 1});
    });
    ASSERT_FALSE(w.Aborted);
    const std::string name = dir / (std::string("o.") + c.Extension);
    WriteFile(name, w.Data);
    EXPECT_NE(ShOutput("opj_dump -i '" + name + "' 2>/dev/null").find("numcomps=" + std::to_string(c.Components)),
              std::string::npos);
    // A JP2 names the last component as the opacity.
    if (c.Format == 0) {
      EXPECT_NE(std::search(w.Data.begin(), w.Data.end(), std::begin("cdef"), std::end("cdef") - 1), w.Data.end());
    }
    ASSERT_TRUE(Sh("opj_decompress -i '" + name + "' -o '" + name + ".png' > /dev/null"));
    const TBytes theirs = Jpeg2000AlphaMagickRGBA(name + ".png");
    ASSERT_EQ(theirs.size(), size_t(W) * H * 4);
    for (Integer y = 0; y < H; ++y)
      for (Integer x = 0; x < W; ++x) {
        const size_t at = size_t(y) * W + x;
        const Integer a = mask->GetScanline(y)[x];
        // Twelve bits pass through the tools' own rounding.
        const Integer tolerance = c.Bits == 8 ? 0 : 1;
        ASSERT_LE(std::abs(Integer(theirs[at * 4 + 3]) - a), tolerance) << x << "," << y;
        if (c.ColorSpace != 0) {
          for (Integer k = 0; k < 3; ++k) ASSERT_LE(std::abs(Integer(theirs[at * 4 + k]) - rgb[at * 3 + k]), tolerance);
        }
      }
    TIEBitmap back;
    std::unique_ptr<TIEMask> backAlpha;
    ASSERT_FALSE(ReadWithAlpha(w.Data, back, backAlpha).Aborted);
    ASSERT_TRUE(backAlpha);
    for (Integer y = 0; y < H; ++y) ASSERT_EQ(std::memcmp(backAlpha->GetScanline(y), mask->GetScanline(y), W), 0) << y;
  }

  // A mask that hides nothing adds no component.
  TIEMask opaque;
  opaque.AllocateBits(W, H, 8);
  opaque.Fill(255);
  TIOParamsVals p;
  p.JP2_ColorSpace = 1, p.BitsPerSample = 8;
  const TWriteResult w = RunWriter([&](TStream& s, TIEIOProgressRec& pr) { WriteJpeg2000Stream(s, src, p, pr, {.AlphaMask = &opaque, .CodeStream = true}); });
  WriteFile(dir / "opaque.j2k", w.Data);
  EXPECT_NE(ShOutput("opj_dump -i '" + (dir / "opaque.j2k") + "' 2>/dev/null").find("numcomps=3"), std::string::npos);
}

}  // namespace
