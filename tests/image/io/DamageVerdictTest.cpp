// Files of every shape the readers take, made by the Debian tools, and copies of each with bytes
// put in (one, eight zeros, a marker byte 0xFF), taken out (one, eight) or a bit turned, spread over
// the file. The tools' own readers judge each copy (djpeg, opj_decompress, pngcheck, gif2rgb,
// tiffinfo, netpbm, ImageMagick), and the whole file beside them: it opens with their pixels. A
// copy they complain of fails, or opens with the whole file's pixels (the damage touched no pixel);
// a copy they read without a word fails, or opens with their pixels of it. No copy opens with
// pixels made up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "EveryReaderFixture.h"
#include "image/io/TIEImageIO.h"
#include "support/ImagePixels.h"

namespace {

// The tool that judges a copy, and gives its pixels where it reads it.
enum class TJudge : Byte {
  Djpeg,    // libjpeg-turbo: any message
  Openjpeg,  // an error or a warning
  Png,      // pngcheck, then ImageMagick
  Gif,      // giflib's gif2rgb, then ImageMagick
  Tiff,     // tiffinfo reading the data (its errors), then ImageMagick
  Netpbm,   // netpbm's own reader of the format, any message
  Magick,   // ImageMagick with its warnings counted
};

struct TDamageShape {
  const char* Name;
  const char* Make;  // makes File in the corpus folder from src.ppm, srca.png (with alpha), srcg.pgm
  const char* File;
  TJudge Judge;
  const char* Netpbm = nullptr;  // the netpbm reader, for TJudge::Netpbm
  // Copies with bytes taken out. A 256-colour PCX whose rows lost a byte take its palette's marker as
  // their last byte: a file without the marker whose last data byte is 12 looks the same, and is whole.
  bool Deletions = true;
};

void PrintTo(const TDamageShape& Shape, std::ostream* Out) { *Out << Shape.Name; }

const TDamageShape DamageShapes[] = {
    {"JpegBaseline", "cjpeg -outfile f.jpg src.ppm", "f.jpg", TJudge::Djpeg},
    {"JpegProgressive", "cjpeg -progressive -outfile f.jpg src.ppm", "f.jpg", TJudge::Djpeg},
    {"JpegArithmetic", "cjpeg -arithmetic -outfile f.jpg src.ppm", "f.jpg", TJudge::Djpeg},
    {"JpegArithmeticProgressive", "cjpeg -arithmetic -progressive -outfile f.jpg src.ppm", "f.jpg", TJudge::Djpeg},
    {"JpegRestarts", "cjpeg -restart 1 -outfile f.jpg src.ppm", "f.jpg", TJudge::Djpeg},
    {"JpegGrey", "cjpeg -grayscale -outfile f.jpg src.ppm", "f.jpg", TJudge::Djpeg},
    {"JpegCmyk", "convert src.ppm -colorspace cmyk -quality 90 f.jpg", "f.jpg", TJudge::Djpeg},
    {"JpegCmykArithmetic", "convert src.ppm -colorspace cmyk -quality 90 c.jpg && jpegtran -arithmetic -outfile f.jpg c.jpg",
     "f.jpg", TJudge::Djpeg},
    {"PngRgb", "convert src.ppm f.png", "f.png", TJudge::Png},
    {"PngRgba", "convert srca.png f.png", "f.png", TJudge::Png},
    {"PngBilevel", "convert src.ppm -monochrome f.png", "f.png", TJudge::Png},
    {"PngPalette", "convert src.ppm -colors 16 PNG8:f.png", "f.png", TJudge::Png},
    {"Png16", "convert src.ppm -depth 16 f.png", "f.png", TJudge::Png},
    {"PngInterlaced", "convert src.ppm -interlace PNG f.png", "f.png", TJudge::Png},
    {"Gif", "convert src.ppm f.gif", "f.gif", TJudge::Gif},
    {"GifTransparent", "convert srca.png -channel A -threshold 50% +channel f.gif", "f.gif", TJudge::Gif},
    {"GifInterlaced", "convert src.ppm -interlace GIF f.gif", "f.gif", TJudge::Gif},
    {"GifAnimated", "convert -delay 10 src.ppm \\( src.ppm -negate \\) -loop 0 f.gif", "f.gif", TJudge::Gif},
    {"TiffNone", "convert src.ppm -compress none f.tif", "f.tif", TJudge::Tiff},
    {"TiffLzw", "convert src.ppm -compress none n.tif && tiffcp -c lzw n.tif f.tif", "f.tif", TJudge::Tiff},
    {"TiffLzwPredictor", "convert src.ppm -compress none n.tif && tiffcp -c lzw:2 n.tif f.tif", "f.tif", TJudge::Tiff},
    {"TiffDeflate", "convert src.ppm -compress none n.tif && tiffcp -c zip:2 n.tif f.tif", "f.tif", TJudge::Tiff},
    {"TiffPackBits", "convert src.ppm -compress none n.tif && tiffcp -c packbits n.tif f.tif", "f.tif", TJudge::Tiff},
    {"TiffJpeg", "convert src.ppm -compress none n.tif && tiffcp -c jpeg -r 16 n.tif f.tif", "f.tif", TJudge::Tiff},
    {"TiffGroup3", "convert src.ppm -monochrome -depth 1 -compress none n.tif && tiffcp -c g3 n.tif f.tif", "f.tif",
     TJudge::Tiff},
    {"TiffGroup4", "convert src.ppm -monochrome -depth 1 -compress none n.tif && tiffcp -c g4 n.tif f.tif", "f.tif",
     TJudge::Tiff},
    {"TiffTiles", "convert src.ppm -compress none n.tif && tiffcp -c lzw -t -w 32 -l 32 n.tif f.tif", "f.tif",
     TJudge::Tiff},
    {"TiffPlanes", "convert src.ppm -compress none n.tif && tiffcp -c none -p separate n.tif f.tif", "f.tif",
     TJudge::Tiff},
    {"Tiff16", "convert src.ppm -depth 16 -compress none f.tif", "f.tif", TJudge::Tiff},
    {"TiffPalette", "convert src.ppm -colors 16 -compress lzw -type palette f.tif", "f.tif", TJudge::Tiff},
    {"TiffGrey", "convert srcg.pgm -compress lzw f.tif", "f.tif", TJudge::Tiff},
    {"TiffRgba", "convert srca.png -compress lzw f.tif", "f.tif", TJudge::Tiff},
    {"TiffPages", "convert src.ppm \\( src.ppm -negate \\) -compress lzw f.tif", "f.tif", TJudge::Tiff},
    {"Bmp24", "convert src.ppm f.bmp", "f.bmp", TJudge::Magick},
    {"Bmp8", "convert src.ppm -colors 200 -type palette BMP3:f.bmp", "f.bmp", TJudge::Magick},
    {"BmpRle8", "convert src.ppm -colors 200 -type palette -compress rle BMP3:f.bmp", "f.bmp", TJudge::Magick},
    {"Bmp4", "convert src.ppm -colors 16 -type palette BMP3:f.bmp", "f.bmp", TJudge::Magick},
    {"Bmp1", "convert src.ppm -monochrome BMP3:f.bmp", "f.bmp", TJudge::Magick},
    {"Bmp32", "convert srca.png f.bmp", "f.bmp", TJudge::Magick},
    {"Pcx24", "convert src.ppm f.pcx", "f.pcx", TJudge::Netpbm, "pcxtoppm"},
    {"Pcx8", "convert src.ppm -colors 200 -type palette f.pcx", "f.pcx", TJudge::Netpbm, "pcxtoppm", false},
    {"Pcx1", "convert src.ppm -monochrome f.pcx", "f.pcx", TJudge::Netpbm, "pcxtoppm"},
    {"Tga24", "convert src.ppm -compress none f.tga", "f.tga", TJudge::Netpbm, "tgatoppm"},
    {"TgaRle", "convert src.ppm -compress rle f.tga", "f.tga", TJudge::Netpbm, "tgatoppm"},
    {"TgaGrey", "convert srcg.pgm f.tga", "f.tga", TJudge::Netpbm, "tgatoppm"},
    {"Ppm", "convert src.ppm f.ppm", "f.ppm", TJudge::Netpbm, "pnmtopnm"},
    {"Pgm", "convert srcg.pgm f.pgm", "f.pgm", TJudge::Netpbm, "pnmtopnm"},
    {"Pbm", "convert src.ppm -monochrome f.pbm", "f.pbm", TJudge::Netpbm, "pnmtopnm"},
    {"PpmText", "convert src.ppm -compress none f.ppm", "f.ppm", TJudge::Netpbm, "pnmtopnm"},
    {"PbmText", "convert src.ppm -monochrome -compress none f.pbm", "f.pbm", TJudge::Netpbm, "pnmtopnm"},
    {"Ico32", "convert srca.png -resize 48x48 f.ico", "f.ico", TJudge::Magick},
    {"Ico8", "convert src.ppm -resize 32x32 -colors 200 f.ico", "f.ico", TJudge::Magick},
    {"IcoPng", "convert srca.png -resize 256x256 f.ico", "f.ico", TJudge::Magick},
    {"PsdPacked", "convert src.ppm -compress RLE f.psd", "f.psd", TJudge::Magick},
    {"PsdRaw", "convert src.ppm -compress none f.psd", "f.psd", TJudge::Magick},
    {"PsdGreyRaw", "convert srcg.pgm -compress none f.psd", "f.psd", TJudge::Magick},
    {"PsdCmyk", "convert src.ppm -colorspace cmyk -compress RLE f.psd", "f.psd", TJudge::Magick},
    {"Psd16", "convert src.ppm -depth 16 -compress RLE f.psd", "f.psd", TJudge::Magick},
    {"Jp2", "opj_compress -i src.ppm -o f.jp2 >/dev/null", "f.jp2", TJudge::Openjpeg},
    {"J2k", "opj_compress -i src.ppm -o f.j2k >/dev/null", "f.j2k", TJudge::Openjpeg},
    {"Jp2Tiles", "opj_compress -i src.ppm -o f.jp2 -t 32,32 -n 2 >/dev/null", "f.jp2", TJudge::Openjpeg},
    {"J2kMarkers", "opj_compress -i src.ppm -o f.j2k -SOP -EPH >/dev/null", "f.j2k", TJudge::Openjpeg},
    {"Dcx", "convert src.ppm \\( src.ppm -negate \\) f.dcx", "f.dcx", TJudge::Magick},
    {"Wbmp", "convert src.ppm -monochrome f.wbmp", "f.wbmp", TJudge::Magick},
};

// The shell lines that judge file $f, writing its pixels to $f.rgba where the tool reads it and
// its complaint to $f.said.
std::string JudgeLines(const TDamageShape& S) {
  const std::string magick = "convert -regard-warnings \"$f[0]\" -depth 8 rgba:$f.rgba 2>>$f.said || echo failed >>$f.said";
  switch (S.Judge) {
    case TJudge::Djpeg:
      return "djpeg -pnm -outfile $f.pnm $f 2>>$f.said && convert $f.pnm -depth 8 rgba:$f.rgba";
    case TJudge::Openjpeg:
      return "opj_decompress -i $f -o $f.ppm >$f.out 2>&1 || echo failed >>$f.said; "
             "grep -e ERROR -e WARNING $f.out >>$f.said; convert $f.ppm -depth 8 rgba:$f.rgba 2>/dev/null";
    case TJudge::Png: return "pngcheck -q $f >>$f.said 2>&1; " + magick;
    case TJudge::Gif: return "gif2rgb -1 -o /dev/null $f 2>>$f.said || echo failed >>$f.said; " + magick;
    case TJudge::Tiff: return "tiffinfo -D $f 2>&1 >/dev/null | grep -i error >>$f.said; " + magick;
    case TJudge::Netpbm:
      return std::string(S.Netpbm) + " $f >$f.ppm 2>>$f.said || echo failed >>$f.said; convert $f.ppm -depth 8 rgba:$f.rgba";
    case TJudge::Magick: return magick;
  }
  return "";
}

// Our image as red, green, blue, alpha.
TBytes OurRgba(TIEBitmap& Image) {
  const TBytes rgb = ImageRGB(Image);
  TBytes rgba;
  rgba.reserve(rgb.size() / 3 * 4);
  TIEBitmap* alpha = Image.HasAlphaChannel() ? Image.GetAlphaChannel() : nullptr;
  for (Integer y = 0, i = 0; y < Image.GetHeight(); ++y)
    for (Integer x = 0; x < Image.GetWidth(); ++x, i += 3)
      rgba.insert(rgba.end(), {rgb[std::size_t(i)], rgb[std::size_t(i) + 1], rgb[std::size_t(i) + 2],
                               alpha ? alpha->GetScanline(y)[x] : Byte(255)});
  return rgba;
}

// The tool's pixels: the same opacity, and where they show whole (alpha 255) the same colours within
// a step (the tools round 16-bit samples where the readers cut them).
bool SameWhereOpaque(const TBytes& Ours, const TBytes& Theirs) {
  if (Ours.size() != Theirs.size()) return false;
  for (std::size_t i = 0; i < Ours.size(); i += 4) {
    if (std::abs(int(Ours[i + 3]) - int(Theirs[i + 3])) > 1) return false;
    if (Theirs[i + 3] != 255) continue;
    for (std::size_t c = 0; c < 3; ++c)
      if (std::abs(int(Ours[i + c]) - int(Theirs[i + c])) > 1) return false;
  }
  return true;
}

class DamageVerdictTest : public TEveryReaderTest, public ::testing::WithParamInterface<TDamageShape> {};

TEST_P(DamageVerdictTest, NoCopyOpensWithPixelsMadeUp) {
  RequireTools({"convert", "cjpeg", "jpegtran", "djpeg", "tiffcp", "tiffinfo", "pngcheck", "gif2rgb", "opj_compress",
                "opj_decompress", "pcxtoppm", "tgatoppm", "pnmtopnm"});
  const TDamageShape& shape = GetParam();
  ASSERT_TRUE(Corpus.Run("convert -size 96x72 -seed 7 plasma: -depth 8 src.ppm && "
                         "convert src.ppm -alpha set -channel A -fx 'i/w' +channel srca.png && "
                         "convert src.ppm -colorspace gray srcg.pgm && " + std::string(shape.Make)));
  const TBytes whole = Corpus.ReadFile(shape.File);
  const std::string ext = std::string(shape.File).substr(std::string(shape.File).rfind('.'));
  // The copies: 0 the whole file, then each damage at each place.
  std::vector<TBytes> copies = {whole};
  std::vector<std::string> what = {"the whole file"};
  for (const int percent : {3, 30, 50, 70, 97}) {
    const std::size_t at = std::clamp<std::size_t>(whole.size() * std::size_t(percent) / 100, 2, whole.size() - 10);
    const std::string where = " at " + std::to_string(at);
    auto add = [&](TBytes Copy, const std::string& What) {
      copies.push_back(std::move(Copy));
      what.push_back(What + where);
    };
    TBytes c = whole;
    c.insert(c.begin() + std::ptrdiff_t(at), 0x5A);
    add(c, "a byte put in");
    c = whole;
    c.insert(c.begin() + std::ptrdiff_t(at), 8, Byte(0));
    add(c, "8 zeros put in");
    c = whole;
    c.insert(c.begin() + std::ptrdiff_t(at), 0xFF);
    add(c, "a byte 0xFF put in");
    c = whole;
    c[at] ^= 0x10;
    add(c, "a bit turned");
    if (!shape.Deletions) continue;
    c = whole;
    c.erase(c.begin() + std::ptrdiff_t(at));
    add(c, "a byte taken out");
    c = whole;
    c.erase(c.begin() + std::ptrdiff_t(at), c.begin() + std::ptrdiff_t(at) + 8);
    add(c, "8 bytes taken out");
  }
  for (std::size_t i = 0; i < copies.size(); ++i) Corpus.WriteFile("c" + std::to_string(i) + ext, copies[i]);
  // Four at a time: the tools' start-up is most of the time.
  Corpus.WriteFile("judge.sh", Bytes("f=$1; : > $f.said; " + JudgeLines(shape) + "\n"));
  ASSERT_TRUE(Corpus.Run("ls c*" + ext + " | xargs -P 4 -n 1 sh judge.sh 2>/dev/null; true"));

  TBytes wholePixels;
  int damaged = 0;
  for (std::size_t i = 0; i < copies.size(); ++i) {
    const std::string name = "c" + std::to_string(i) + ext;
    const std::string said = ShOutput("cat '" + Corpus.Path(name + ".said") + "'");
    const TBytes theirs = said.empty() ? Corpus.ReadFile(name + ".rgba") : TBytes{};
    SCOPED_TRACE(what[i] + (said.empty() ? ", the tool silent" : ", the tool: " + said));
    TIEImageIO io(nullptr);
    io.IOParams().BMP_UseAlpha = true;  // as the tools read it
    io.LoadFromFile(Corpus.Path(name));
    const TBytes ours = io.Aborting ? TBytes{} : OurRgba(*io.TargetImage());
    if (i == 0) {
      ASSERT_TRUE(said.empty());
      ASSERT_FALSE(io.Aborting) << int(io.AbortReason.Kind);
      ASSERT_TRUE(SameWhereOpaque(ours, theirs)) << "the whole file opens with the tool's pixels";
      wholePixels = ours;
      continue;
    }
    damaged += !said.empty() || io.Aborting;
    if (io.Aborting) continue;
    if (!said.empty())
      EXPECT_TRUE(ours == wholePixels) << "opened with pixels other than the whole file's";
    else
      EXPECT_TRUE(SameWhereOpaque(ours, theirs)) << "opened with pixels other than the tool's";
  }
  // The damage shows: the tools or the reader refuse some copies.
  EXPECT_GT(damaged, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, DamageVerdictTest, ::testing::ValuesIn(DamageShapes),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
