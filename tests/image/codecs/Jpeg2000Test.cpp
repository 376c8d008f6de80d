// JPEG 2000: files made by OpenJPEG's tools and ImageMagick read as opj_decompress reads them, our
// files decoded by opj_decompress and described by opj_dump, the YCbCr tables and the refusals.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string_view>
#include <vector>

#include "CodecTestKit.h"
#include "image/codecs/IECodecIO.h"
#include "image/codecs/jpeg2000/Jpeg2000Codec.h"
#include "platform/rtl/MemoryStream.h"

namespace {

TReadResult ReadJ2k(const TBytes& Data, TIEBitmap& Bmp, TIOParamsVals& Params, bool ParamsOnly = false) {
  return RunReader(Data, [&](TStream& s, TIEIOProgressRec& p) { ReadJpeg2000Stream(s, Bmp, Params, p, {.ParamsOnly = ParamsOnly}); });
}

TWriteResult WriteJ2k(TIEBitmap& Bmp, TIOParamsVals& Params, Integer Format) {
  return RunWriter([&](TStream& s, TIEIOProgressRec& p) { WriteJpeg2000Stream(s, Bmp, Params, p, {.CodeStream = Format == 1}); });
}

void LoadPpm(TIEBitmap& Bmp, const std::string& Path) {
  const TRefImage ref = ReadPpmFile(Path);
  Bmp.Allocate(ref.Width, ref.Height, ie24RGB);
  for (Integer y = 0; y < ref.Height; ++y)
    std::memcpy(Bmp.GetScanline(y), &ref.Pixels[size_t(y) * ref.Width], size_t(ref.Width) * 3);
}

// Noise, so that no compression ratio comes for free.
void NoisePicture(TIEBitmap& Bmp, Integer Side) {
  Bmp.Allocate(Side, Side, ie24RGB);
  for (Integer y = 0; y < Side; ++y)
    for (Integer x = 0; x < Side; ++x) {
      const Cardinal h = Cardinal(x * 7919 + y * 104729) * 2654435761u;
      Bmp.SetPixel24(x, y, TIERGBTriple{Byte(h >> 24), Byte(h >> 16), Byte(h >> 8)});
    }
}

// A locale whose decimal separator is a comma, built with localedef (no such locale need be
// installed) and set for numbers while the object lives.
class TCommaLocale {
 public:
  TCommaLocale() {
    const char* path = std::getenv("LOCPATH");
    FOldPath = path ? path : "", FHadPath = path != nullptr;
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    FOldNumeric = numeric ? numeric : "C";
    WriteFile(FDir / "comma", TBytes(Source.begin(), Source.end()));
    // localedef warns about the categories left out and exits with 1 all the same.
    ShStatus("localedef -c -i '" + (FDir / "comma") + "' -f UTF-8 '" + (FDir / "comma.UTF-8") + "' > /dev/null 2>&1");
    ::setenv("LOCPATH", FDir.Path().c_str(), 1);
    if (!std::setlocale(LC_NUMERIC, "comma.UTF-8")) {
      Restore();
      SkipOrFailUnderCI("localedef made no decimal-comma locale");
    }
  }
  ~TCommaLocale() { Restore(); }

 private:
  void Restore() {
    std::setlocale(LC_NUMERIC, FOldNumeric.c_str());
    if (FHadPath) ::setenv("LOCPATH", FOldPath.c_str(), 1);
    else ::unsetenv("LOCPATH");
  }
  static constexpr std::string_view Source =
      "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\ngrouping 3;3\nEND LC_NUMERIC\n";
  TScratchDir FDir;
  std::string FOldPath, FOldNumeric;
  bool FHadPath = false;
};

TEST(Jpeg2000, YCbCrTablesHoldTheExampleValues) {
  const TIEYCbCrTables& t = IEYCbCrTables();
  EXPECT_EQ((std::vector<Integer>{t.CrToRed[0], t.CbToBlue[0], t.CrToGreen[0], t.CbToGreen[0]}),
            (std::vector<Integer>{-179, -227, 91, 44}));
  EXPECT_EQ((std::vector<Integer>{t.CrToRed[255], t.CbToBlue[255], t.CrToGreen[255], t.CbToGreen[255]}),
            (std::vector<Integer>{178, 225, -91, -44}));
  // Y = Cb = Cr = 128 is grey 128.
  EXPECT_EQ(t.CrToRed[128] + t.CbToBlue[128] + t.CrToGreen[128] + t.CbToGreen[128], 0);
}

// The tools' decoding of one file: one RGB file for all channels, or one grey file per channel,
// each channel on a grid Step times coarser than our Width x Height.
struct TToolPlanes {
  std::vector<TBytes> Files;  // red, green, blue bytes of each reference file
  Integer Width = 0, Height = 0;

  const TBytes& Of(Integer K) const { return Files[Files.size() > 1 ? K : 0]; }
  static Integer Coarse(Integer Side, Integer Step) { return (Side + Step - 1) / Step; }
  size_t ExpectedSize(Integer Step) const { return size_t(Coarse(Width, Step)) * Coarse(Height, Step) * 3; }
  Integer Sample(Integer K, Integer X, Integer Y, Integer Step) const {
    return Of(K)[(size_t(Y / Step) * Coarse(Width, Step) + X / Step) * 3 + (Files.size() > 1 ? 0 : K)];
  }
};

TEST(Jpeg2000Reader, FilesOfTheToolsReadAsOpenJpegDecodesThem) {
  TScratchDir dir;
  // s.ppm 21 x 13; ycc.raw a luma plane of 22 x 14 and two chroma planes of 11 x 7 (4:2:0; opj_compress
  // reads raw chroma planes of odd-sized images short).
  // opj_decompress takes any three components with sub-sampled chroma as YCbCr, so the code stream's
  // planes are checked against the ones it was losslessly made of.
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && convert -size 21x13 -seed 5 plasma: -depth 8 s.ppm && "
                 "convert s.ppm -colorspace gray -depth 16 g16.pgm && pamdepth 65535 s.ppm > s16.ppm && "
                 "convert -size 22x14 -seed 6 plasma: -channel R -separate -depth 8 y.pgm && "
                 "convert -size 11x7 -seed 7 plasma: -channel G -separate -depth 8 cb.pgm && "
                 "convert -size 11x7 -seed 7 plasma: -channel B -separate -depth 8 cr.pgm && "
                 "for p in y cb cr; do convert $p.pgm gray:$p.raw; done && cat y.raw cb.raw cr.raw > ycc.raw && "
                 "opj_compress -n 3 -i s.ppm -o rgb.jp2 && opj_compress -n 3 -i g16.pgm -o g16.j2k && "
                 "opj_compress -n 3 -r 20 -i s.ppm -o lossy.j2k && convert s.ppm magick.jp2 && "
                 "opj_compress -n 3 -r 40,10,1 -p LRCP -i s.ppm -o lrcp.jp2 && "
                 "opj_compress -n 3 -r 30,8 -p RLCP -i s.ppm -o rlcp.j2k && "
                 "opj_compress -n 3 -i s16.ppm -o rgb16.jp2 && "
                 "opj_compress -n 3 -s 2,2 -i s.ppm -o sub.j2k && "
                 "opj_compress -n 3 -F 22,14,3,8,u@1x1:2x2:2x2 -i ycc.raw -o ycc.jp2 && "
                 "opj_compress -n 3 -F 22,14,3,8,u@1x1:2x2:2x2 -i ycc.raw -o ycc.j2k && "
                 "for f in rgb.jp2 lossy.j2k magick.jp2 lrcp.jp2 rlcp.j2k rgb16.jp2 sub.j2k ycc.jp2; do "
                 "opj_decompress -i $f -o $f.ppm; done && opj_decompress -i g16.j2k -o g16.j2k.pgm > /dev/null"));
  struct TCase {
    const char* File;
    const char* Reference;  // opj_decompress's output (or the planes): one file, or one per component
    Integer Bits, Samples;
    Integer Width, Height;
    Integer Steps[3];  // each component's sampling step on our grid
    Integer Tolerance;
  } cases[] = {
      {"rgb.jp2", "rgb.jp2.ppm", 8, 3, 21, 13, {1, 1, 1}, 0},
      {"lossy.j2k", "lossy.j2k.ppm", 8, 3, 21, 13, {1, 1, 1}, 0},
      {"magick.jp2", "magick.jp2.ppm", 8, 3, 21, 13, {1, 1, 1}, 0},
      // 16-bit samples keep their top byte; ImageMagick's reduction of the decoded file rounds.
      {"g16.j2k", "g16.j2k.pgm", 16, 1, 21, 13, {1, 1, 1}, 1},
      {"rgb16.jp2", "rgb16.jp2.ppm", 16, 3, 21, 13, {1, 1, 1}, 1},
      // Three quality layers, the last lossless, in layer order; two lossy layers by resolution.
      {"lrcp.jp2", "lrcp.jp2.ppm", 8, 3, 21, 13, {1, 1, 1}, 0},
      {"rlcp.j2k", "rlcp.j2k.ppm", 8, 3, 21, 13, {1, 1, 1}, 0},
      // Every component sampled every second point: the grid is 41 x 25, each sample fills 2 x 2.
      {"sub.j2k", "sub.j2k.ppm", 8, 3, 41, 25, {2, 2, 2}, 0},
      // Sub-sampled chroma named YCbCr in the JP2 header: our tables against the tool's own
      // conversion, each rounding in its own way.
      {"ycc.jp2", "ycc.jp2.ppm", 8, 3, 22, 14, {1, 1, 1}, 2},
      // The same planes as a code stream name no colour space: three components are red, green, blue.
      {"ycc.j2k", "y.pgm cb.pgm cr.pgm", 8, 3, 22, 14, {1, 2, 2}, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File);
    TIEBitmap bmp;
    TIOParamsVals params;
    const TReadResult r = ReadJ2k(ReadFile(dir / c.File), bmp, params);
    ASSERT_FALSE(r.Aborted);
    EXPECT_EQ(params.BitsPerSample, c.Bits);
    EXPECT_EQ(params.SamplesPerPixel, c.Samples);
    ASSERT_EQ(params.Width, c.Width);
    ASSERT_EQ(params.Height, c.Height);
    ASSERT_FALSE(r.Reports.empty());
    EXPECT_EQ(bmp.GetPixelFormat(), ie24RGB);
    TToolPlanes tool;
    tool.Width = c.Width, tool.Height = c.Height;
    std::istringstream names(c.Reference);
    for (std::string name; names >> name;) tool.Files.push_back(MagickRGB(dir / name));
    for (Integer k = 0; k < 3; ++k) ASSERT_EQ(tool.Of(k).size(), tool.ExpectedSize(c.Steps[k])) << k;
    const TBytes got = ImageRGB(bmp);
    ASSERT_EQ(got.size(), size_t(c.Width) * c.Height * 3);
    Integer worst = 0;
    for (Integer y = 0; y < c.Height; ++y)
      for (Integer x = 0; x < c.Width; ++x)
        for (Integer k = 0; k < 3; ++k)
          worst = std::max(worst, std::abs(Integer(got[(size_t(y) * c.Width + x) * 3 + k]) -
                                           tool.Sample(k, x, y, c.Steps[k])));
    EXPECT_LE(worst, c.Tolerance);
  }
}

TEST(Jpeg2000Writer, FilesDecodedByOpenJpeg) {
  TScratchDir dir;
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && convert -size 23x17 -seed 7 plasma: -depth 8 s.ppm"));
  TIEBitmap src;
  LoadPpm(src, dir / "s.ppm");
  struct TCase {
    const char* Name;
    Integer Format, ColorSpace, Bits;
    const char* Extension;
  } cases[] = {{"jp2 rgb", 0, 1, 8, "jp2"}, {"code stream rgb", 1, 1, 8, "j2k"}, {"ycbcr asked, rgb written", 0, 2, 8, "jp2"},
               {"grey", 1, 0, 8, "j2k"},   {"12-bit rgb", 0, 1, 12, "jp2"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TIOParamsVals p;
    p.JP2_ColorSpace = Byte(c.ColorSpace), p.BitsPerSample = c.Bits, p.JP2_Rate = 1.0;
    const TWriteResult w = WriteJ2k(src, p, c.Format);
    ASSERT_FALSE(w.Aborted);
    const std::string name = dir / (std::string("o.") + c.Extension);
    WriteFile(name, w.Data);
    ASSERT_TRUE(Sh("opj_decompress -i '" + name + "' -o '" + name + ".pnm' > /dev/null && convert '" + name +
                   ".pnm' -depth 8 '" + name + ".ppm'"));
    TIEBitmap back;
    TIOParamsVals rp;
    ASSERT_FALSE(ReadJ2k(w.Data, back, rp).Aborted);
    const TBytes theirs = MagickRGB(name + ".ppm"), ours = ImageRGB(back);
    ASSERT_EQ(theirs.size(), ours.size());
    for (size_t i = 0; i < ours.size(); ++i) ASSERT_LE(std::abs(int(theirs[i]) - int(ours[i])), c.Bits == 8 ? 0 : 1) << i;
    if (c.ColorSpace != 0 && c.Bits == 8) {
      EXPECT_TRUE(SameRGB(ImageRGB(src), ours, 23));  // lossless at rate 1
    }
    const std::string dump = ShOutput("opj_dump -i '" + name + "' 2>/dev/null");
    EXPECT_NE(dump.find(c.ColorSpace == 0 ? "numcomps=1" : "numcomps=3"), std::string::npos);
  }
}

TEST(Jpeg2000Writer, OneBitImagesAndOptions) {
  TIEBitmap b;
  b.Allocate(9, 5, ie1g);
  b.Fill(0);
  for (Integer x = 0; x < 9; ++x) b.SetPixelBit(x, 2, x % 2);
  TIOParamsVals p;
  p.JP2_ColorSpace = 1, p.BitsPerSample = 8;
  const TWriteResult w = WriteJ2k(b, p, 1);
  ASSERT_FALSE(w.Aborted);
  EXPECT_EQ(p.JP2_ColorSpace, 0);
  EXPECT_EQ(p.BitsPerSample, 1);
  TIEBitmap back;
  TIOParamsVals rp;
  ASSERT_FALSE(ReadJ2k(w.Data, back, rp).Aborted);
  ASSERT_EQ(back.GetPixelFormat(), ie1g);
  for (Integer x = 0; x < 9; ++x) EXPECT_EQ(back.GetPixelBit(x, 2), x % 2 == 1) << x;
  EXPECT_FALSE(back.GetPixelBit(1, 0));

  TIOParamsVals o;
  o.JP2_Rate = 0.5, o.JP2_ProgressionOrder = 1;
  EXPECT_EQ(Jpeg2000Options(o), "rate=0.5 prg=rlcp");
  o.JP2_ProgressionOrder = 2;
  EXPECT_EQ(Jpeg2000Options(o), "rate=0.5");
  // A kept fraction below 1 is lossy: a smaller file.
  TIEBitmap src;
  NoisePicture(src, 64);
  TIOParamsVals lossless, lossy;
  lossless.JP2_ColorSpace = lossy.JP2_ColorSpace = 1;
  lossless.BitsPerSample = lossy.BitsPerSample = 8;
  lossless.JP2_Rate = 1, lossy.JP2_Rate = 0.1;
  EXPECT_LT(WriteJ2k(src, lossy, 1).Data.size(), WriteJ2k(src, lossless, 1).Data.size() / 2);
}

// The option text is written and read with a dot whatever the locale: under a decimal comma,
// "rate=0.5" read as 0 would make a lossless file.
TEST(Jpeg2000Writer, RateWithADotUnderADecimalComma) {
  TIEBitmap src;
  NoisePicture(src, 64);
  TIOParamsVals p;
  p.JP2_ColorSpace = 1, p.BitsPerSample = 8, p.JP2_Rate = 0.5, p.JP2_ProgressionOrder = 1;
  const TWriteResult plain = WriteJ2k(src, p, 1);
  TIOParamsVals lossless;
  lossless.JP2_ColorSpace = 1, lossless.BitsPerSample = 8, lossless.JP2_Rate = 1;
  const TWriteResult whole = WriteJ2k(src, lossless, 1);
  ASSERT_FALSE(plain.Aborted);
  ASSERT_LT(plain.Data.size(), whole.Data.size() * 3 / 4);

  TCommaLocale comma;
  char shown[8];
  std::snprintf(shown, sizeof shown, "%.1f", 0.5);
  ASSERT_STREQ(shown, "0,5");
  EXPECT_EQ(Jpeg2000Options(p), "rate=0.5 prg=rlcp");
  const TWriteResult underComma = WriteJ2k(src, p, 1);
  ASSERT_FALSE(underComma.Aborted);
  EXPECT_EQ(underComma.Data, plain.Data);
}

// opj_dump reads back the progression order and the single quality layer the options asked for,
// and a kept fraction below 1 bounds the file.
TEST(Jpeg2000Writer, OpenJpegDumpShowsOrderAndLayers) {
  TScratchDir dir;
  TIEBitmap src;
  NoisePicture(src, 64);
  const size_t raw = 64 * 64 * 3;
  struct TCase {
    Integer Format;
    Byte Order;
    double Rate;
    const char* Progression;  // OpenJPEG's number in hexadecimal: 0 LRCP, 0x1 RLCP
  } cases[] = {{0, 0, 1.0, "prg=0\n"}, {0, 1, 1.0, "prg=0x1\n"}, {1, 1, 0.5, "prg=0x1\n"},
               {1, 0, 0.25, "prg=0\n"}, {0, 2, 0.1, "prg=0\n"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Format) + " " + std::to_string(c.Order) + " " + std::to_string(c.Rate));
    TIOParamsVals p;
    p.JP2_ColorSpace = 1, p.BitsPerSample = 8, p.JP2_Rate = c.Rate, p.JP2_ProgressionOrder = c.Order;
    const TWriteResult w = WriteJ2k(src, p, c.Format);
    ASSERT_FALSE(w.Aborted);
    const std::string name = dir / (c.Format == 0 ? "o.jp2" : "o.j2k");
    WriteFile(name, w.Data);
    const std::string dump = ShOutput("opj_dump -i '" + name + "' 2>/dev/null");
    EXPECT_NE(dump.find(c.Progression), std::string::npos) << dump;
    EXPECT_NE(dump.find("numlayers=1"), std::string::npos) << dump;
    if (c.Rate < 1) {
      EXPECT_LE(w.Data.size(), size_t(c.Rate * raw) + 400);
    }
  }
}

TEST(Jpeg2000, RefusalsAndDamagedFiles) {
  TIEBitmap b;
  b.Allocate(4, 4, ie24RGB);
  TIOParamsVals p;
  p.JP2_ColorSpace = 3, p.BitsPerSample = 8;
  EXPECT_TRUE(WriteJ2k(b, p, 0).Aborted);
  p.JP2_ColorSpace = 1;
  TIEBitmap grey;
  grey.Allocate(4, 4, ie8g);
  EXPECT_TRUE(WriteJ2k(grey, p, 0).Aborted);

  const TWriteResult good = WriteJ2k(b, p, 0);
  ASSERT_FALSE(good.Aborted);
  TBytes noSignature = good.Data;
  noSignature[4] = 'x';
  TIEBitmap r;
  TIOParamsVals rp;
  EXPECT_TRUE(ReadJ2k(noSignature, r, rp).Aborted);
  EXPECT_TRUE(r.IsEmpty());
  EXPECT_TRUE(ReadJ2k({}, r, rp).Aborted);
  // Every cut of a good file reads or fails, never past its data.
  for (size_t n = 0; n < good.Data.size(); n += 9) {
    TIEBitmap c;
    TIOParamsVals q;
    ReadJ2k(TBytes(good.Data.begin(), good.Data.begin() + n), c, q);
  }
}

// A save cancelled at 90 % of its rows encodes nothing more: nothing is written to the stream and
// nothing more is reported; the same save without the cancel writes a file.
TEST(Jpeg2000Writer, ACancelledSaveWritesNothing) {
  const std::unique_ptr<TIEBitmap> picture = PagePicture(300, 200, ie24RGB);
  for (const Integer format : {0, 1}) {
    for (const bool cancel : {true, false}) {
      TIOParamsVals params;
      params.BitsPerSample = 8, params.JP2_ColorSpace = 1;
      std::vector<Integer> afterCancel;
      bool cancelled = false;
      const TWriteResult w = RunWriter([&](TStream& s, TIEIOProgressRec& p) {
        p.ProgressMethod = [&](TObject*, Integer Percent) {
          if (cancelled) afterCancel.push_back(Percent);
          if (cancel && Percent >= 90 && !cancelled) cancelled = true, p.Abort();
        };
        WriteJpeg2000Stream(s, *picture, params, p, {.CodeStream = format == 1});
      });
      EXPECT_EQ(w.Aborted, cancel) << format;
      EXPECT_EQ(w.Data.empty(), cancel) << format << " " << w.Data.size() << " bytes";
      EXPECT_TRUE(afterCancel.empty()) << format << ": " << afterCancel.size() << " reports after the cancel";
    }
  }
}

// The tiles a code stream declares, read before OpenJPEG sets them up, as opj_dump counts them, in
// a JP2 (its code stream found among the boxes) and a raw code stream, tiled and not; nothing for
// bytes that hold no code stream. A file too short for a tile-part of every tile is cut short.
TEST(Jpeg2000Reader, TheDeclaredTilesAreCountedAndMustFitTheData) {
  RequireTools({"convert", "opj_compress", "opj_dump"});
  TScratchDir dir;
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && convert -size 120x90 -seed 4 plasma: -depth 8 src.ppm && "
                 "opj_compress -n 2 -t 16,16 -i src.ppm -o t.jp2 >/dev/null && "
                 "opj_compress -n 2 -t 16,16 -i src.ppm -o t.j2k >/dev/null && "
                 "opj_compress -n 2 -i src.ppm -o w.jp2 >/dev/null"));
  for (const char* file : {"t.jp2", "t.j2k", "w.jp2"}) {
    SCOPED_TRACE(file);
    const std::string dump = ShOutput("opj_dump -i '" + dir / file + "' 2>/dev/null | grep -o 'tw=[0-9]*, th=[0-9]*'");
    Integer tw = 0, th = 0;
    ASSERT_EQ(std::sscanf(dump.c_str(), "tw=%d, th=%d", &tw, &th), 2) << dump;
    TBytes data = ReadFile(dir / file);
    TCustomMemoryStream stream(data.data(), Int64(data.size()));
    stream.SetPosition(0);
    EXPECT_EQ(J2kDeclaredTiles(stream, std::string_view(file).ends_with(".jp2")), Int64(tw) * th);
    EXPECT_EQ(stream.Position(), 0);
  }
  TBytes none(64, 0x33);
  TCustomMemoryStream noStream(none.data(), Int64(none.size()));
  EXPECT_EQ(J2kDeclaredTiles(noStream, false), -1);
  EXPECT_EQ(J2kDeclaredTiles(noStream, true), -1);
  // 48 tiles want 672 bytes of tile-parts at least: the file cut to 600 bytes cannot hold them.
  const TBytes whole = ReadFile(dir / "t.j2k");
  TIEBitmap bmp;
  TIOParamsVals params;
  const TReadResult r = ReadJ2k(TBytes(whole.begin(), whole.begin() + 600), bmp, params);
  EXPECT_TRUE(r.Aborted);
  EXPECT_EQ(r.Reason.Kind, TIEAbortKind::CutShort);
  // A header that declares a tile of a pixel over 2^30 x 2^30 pixels (2^60 tiles) is refused as
  // opj_decompress refuses it, the tiles' counts never made (they asked for exabytes).
  TBytes huge = whole;
  ASSERT_GE(huge.size(), 4u + 38u);
  ASSERT_EQ((huge[2] << 8) | huge[3], 0xFF51);  // the image and tile size segment follows the start
  const auto put32 = [&](size_t At, std::uint32_t V) {
    for (int i = 0; i < 4; ++i) huge[At + size_t(i)] = Byte(V >> (24 - 8 * i));
  };
  put32(8, 1u << 30);   // the image's width and height
  put32(12, 1u << 30);
  put32(16, 0);         // its offset
  put32(20, 0);
  put32(24, 1);         // a tile's width and height
  put32(28, 1);
  put32(32, 0);         // the tiles' offset
  put32(36, 0);
  TCustomMemoryStream hugeStream(huge.data(), Int64(huge.size()));
  EXPECT_EQ(J2kDeclaredTiles(hugeStream, false), Int64(1) << 60);
  WriteFile(dir / "huge.j2k", huge);
  EXPECT_NE(ShStatus("opj_decompress -i '" + dir / "huge.j2k" + "' -OutFor PPM -o '" + dir / "huge.ppm" +
                     "' >/dev/null 2>&1"),
            0);
  const TReadResult h = ReadJ2k(huge, bmp, params);
  EXPECT_TRUE(h.Aborted);
  EXPECT_NE(h.Reason.Kind, TIEAbortKind::None);
  EXPECT_FALSE(ReadJ2k(whole, bmp, params).Aborted);
  EXPECT_EQ(bmp.GetWidth(), 120);
}

// Tile-parts taken out of files of opj_compress (16 tiles, three parts each in the second file):
// the tiles after the first, one tile in the middle, or one part of a tile. opj_decompress says
// nothing of them and shows those tiles blank; the reader fails them as damaged, before OpenJPEG
// sets a tile up. The whole files open.
TEST(Jpeg2000Reader, TilesWithoutTheirPartsAreDamaged) {
  RequireTools({"convert", "opj_compress", "opj_decompress"});
  TScratchDir dir;
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && convert -size 64x64 -seed 3 plasma: -depth 8 src.ppm && "
                 "opj_compress -n 2 -t 16,16 -i src.ppm -o a.j2k >/dev/null && "
                 "opj_compress -n 3 -t 16,16 -TP R -i src.ppm -o b.jp2 >/dev/null"));
  for (const char* file : {"a.j2k", "b.jp2"}) {
    const TBytes whole = ReadFile(dir / file);
    // The tile-parts: where each starts, and its tile.
    std::vector<std::pair<size_t, Integer>> parts;
    size_t at = 0;
    while (at + 1 < whole.size() && !(whole[at] == 0xFF && whole[at + 1] == 0x90)) ++at;
    const size_t first = at;
    while (at + 12 <= whole.size() && whole[at] == 0xFF && whole[at + 1] == 0x90) {
      parts.emplace_back(at, (whole[at + 4] << 8) | whole[at + 5]);
      at += size_t(whole[at + 6]) << 24 | size_t(whole[at + 7]) << 16 | size_t(whole[at + 8]) << 8 | whole[at + 9];
    }
    ASSERT_GE(parts.size(), 16u);
    const size_t tail = at;  // the end marker
    auto without = [&](size_t From, size_t To) {  // parts From .. To - 1 taken out
      TBytes copy(whole.begin(), whole.begin() + std::ptrdiff_t(parts[From].first));
      copy.insert(copy.end(), whole.begin() + std::ptrdiff_t(To < parts.size() ? parts[To].first : tail), whole.end());
      return copy;
    };
    size_t middle = parts.size() / 2;
    while (parts[middle].second == parts[middle - 1].second) --middle;
    size_t next = middle + 1;
    while (next < parts.size() && parts[next].second == parts[middle].second) ++next;
    const std::pair<const char*, TBytes> copies[] = {
        {"all but the first tile's parts", without(1, parts.size())},
        {"one tile's parts", without(middle, next)},
        {"one part", without(next - 1, next)},
    };
    EXPECT_GT(first, 0u);
    for (const auto& [what, copy] : copies) {
      // A tile of one part has no part to lose alone.
      if (std::string_view(what) == "one part" && next - middle < 2) continue;
      SCOPED_TRACE(std::string(file) + ": " + what);
      WriteFile(dir / file + std::string(".cut"), copy);
      EXPECT_EQ(ShStatus("opj_decompress -i '" + dir / file + ".cut' -OutFor PPM -o '" + dir / "out.ppm" +
                         "' >/dev/null 2>&1 && grep -q . '" + dir / "out.ppm" + "'"),
                0);
      TIEBitmap bmp;
      TIOParamsVals params;
      const TReadResult r = ReadJ2k(copy, bmp, params);
      EXPECT_EQ(r.Reason.Kind, TIEAbortKind::BadData);
    }
    TIEBitmap bmp;
    TIOParamsVals params;
    EXPECT_FALSE(ReadJ2k(whole, bmp, params).Aborted);
  }
}

// Files of opj_compress whose tail is zeroed, as a copy that failed leaves them: opj_decompress
// warns that the stream does not end with its end marker, and the reader fails them as damaged
// instead of showing the tiles' missing data as a picture.
TEST(Jpeg2000Reader, AZeroedTailIsDamaged) {
  RequireTools({"convert", "opj_compress", "opj_decompress"});
  TScratchDir dir;
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && convert -size 120x90 -seed 4 plasma: -depth 8 src.tif && "
                 "opj_compress -i src.tif -o a.jp2 >/dev/null && opj_compress -i src.tif -o a.j2k >/dev/null"));
  for (const char* file : {"a.jp2", "a.j2k"})
    for (const int percent : {50, 75}) {
      SCOPED_TRACE(std::string(file) + " zeroed from " + std::to_string(percent) + " %");
      TBytes data = ReadFile(dir / file);
      std::fill(data.begin() + std::ptrdiff_t(data.size() * percent / 100), data.end(), Byte(0));
      const std::string damaged = dir / (std::string("z") + file);
      WriteFile(damaged, data);
      EXPECT_NE(ShOutput("opj_decompress -i '" + damaged + "' -o '" + dir / "z.ppm" + "' 2>&1").find("does not end with EOC"),
                std::string::npos);
      TIEBitmap bmp;
      TIOParamsVals params;
      const TReadResult r = ReadJ2k(data, bmp, params);
      EXPECT_TRUE(r.Aborted);
      EXPECT_EQ(r.Reason.Kind, TIEAbortKind::BadData);
    }
}

// Code streams of opj_compress that mark each packet (SOP), in three layers of 64 x 64 precincts,
// with a band of 300 bytes zeroed at 40 % of the file: opj_decompress warns that a packet lacks its
// marker and goes on without it, and the reader fails them as damaged; the whole files read as
// OpenJPEG decodes them.
TEST(Jpeg2000Reader, APacketWithoutItsMarkerIsDamaged) {
  RequireTools({"convert", "opj_compress", "opj_decompress"});
  TScratchDir dir;
  const std::string options = " -SOP -r 40,20,10 -c '[64,64],[64,64],[64,64],[64,64],[64,64],[64,64]' >/dev/null";
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && convert -size 400x300 -seed 3 plasma: -depth 8 src.ppm && "
                 "opj_compress -i src.ppm -o a.jp2" + options + " && opj_compress -i src.ppm -o a.j2k" + options));
  for (const char* file : {"a.jp2", "a.j2k"}) {
    SCOPED_TRACE(file);
    TBytes data = ReadFile(dir / file);
    TIEBitmap bmp;
    TIOParamsVals params;
    ASSERT_FALSE(ReadJ2k(data, bmp, params).Aborted);
    // ImageMagick decodes through OpenJPEG.
    EXPECT_TRUE(SameRGB(MagickRGB(dir / file), ImageRGB(bmp), 400));
    std::fill_n(data.begin() + std::ptrdiff_t(data.size() * 40 / 100), 300, Byte(0));
    const std::string damaged = dir / (std::string("z") + file);
    WriteFile(damaged, data);
    EXPECT_NE(ShOutput("opj_decompress -i '" + damaged + "' -o '" + dir / "z.ppm" + "' 2>&1").find("Expected SOP marker"),
              std::string::npos);
    const TReadResult r = ReadJ2k(data, bmp, params);
    EXPECT_TRUE(r.Aborted);
    EXPECT_EQ(r.Reason.Kind, TIEAbortKind::BadData);
  }
}

}  // namespace
