// JPEG 2000: files made by OpenJPEG's tools and ImageMagick read as opj_decompress reads them, our
// files decoded by opj_decompress and described by opj_dump, the YCbCr tables and the refusals.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

#include "CodecTestKit.h"
#include "image/codecs/IECodecIO.h"
#include "image/codecs/jpeg2000/Jpeg2000Codec.h"

namespace {

TReadResult ReadJ2k(const TBytes& Data, TIEBitmap& Bmp, TIOParamsVals& Params, bool ParamsOnly = false) {
  return RunReader(Data, [&](TStream& s, TIEIOProgressRec& p) { ReadJpeg2000Stream(s, Bmp, Params, p, ParamsOnly); });
}

TWriteResult WriteJ2k(TIEBitmap& Bmp, TIOParamsVals& Params, Integer Format) {
  return RunWriter([&](TStream& s, TIEIOProgressRec& p) { WriteJpeg2000Stream(s, Bmp, Params, p, Format); });
}

void LoadPpm(TIEBitmap& Bmp, const std::string& Path) {
  const TRefImage ref = ReadPpmFile(Path);
  Bmp.Allocate(ref.Width, ref.Height, ie24RGB);
  for (Integer y = 0; y < ref.Height; ++y)
    std::memcpy(Bmp.GetScanline(y), &ref.Pixels[size_t(y) * ref.Width], size_t(ref.Width) * 3);
}

TEST(Jpeg2000, YCbCrTablesHoldTheExampleValues) {
  const TIEYCbCrTables& t = IEYCbCrTables();
  EXPECT_EQ((std::vector<Integer>{t.CrToRed[0], t.CbToBlue[0], t.CrToGreen[0], t.CbToGreen[0]}),
            (std::vector<Integer>{-179, -227, 91, 44}));
  EXPECT_EQ((std::vector<Integer>{t.CrToRed[255], t.CbToBlue[255], t.CrToGreen[255], t.CbToGreen[255]}),
            (std::vector<Integer>{178, 225, -91, -44}));
  // Y = Cb = Cr = 128 is grey 128.
  EXPECT_EQ(t.CrToRed[128] + t.CbToBlue[128] + t.CrToGreen[128] + t.CbToGreen[128], 0);
}

TEST(Jpeg2000Reader, FilesOfTheToolsReadAsOpenJpegDecodesThem) {
  TScratchDir dir;
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && convert -size 21x13 -seed 5 plasma: -depth 8 s.ppm && "
                 "convert s.ppm -colorspace gray -depth 16 g16.pgm && "
                 "opj_compress -n 3 -i s.ppm -o rgb.jp2 && opj_compress -n 3 -i g16.pgm -o g16.j2k && "
                 "opj_compress -n 3 -r 20 -i s.ppm -o lossy.j2k && convert s.ppm magick.jp2 && "
                 "for f in rgb.jp2 lossy.j2k magick.jp2; do opj_decompress -i $f -o $f.ppm; done && "
                 "opj_decompress -i g16.j2k -o g16.j2k.pgm && convert g16.j2k.pgm -depth 8 g16.j2k.ppm"
                 " > /dev/null"));
  struct TCase {
    const char* File;
    Integer Bits, Samples;
  } cases[] = {{"rgb.jp2", 8, 3}, {"lossy.j2k", 8, 3}, {"magick.jp2", 8, 3}, {"g16.j2k", 16, 1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File);
    TIEBitmap bmp;
    TIOParamsVals params;
    const TReadResult r = ReadJ2k(ReadFile(dir / c.File), bmp, params);
    ASSERT_FALSE(r.Aborted);
    EXPECT_EQ(params.BitsPerSample, c.Bits);
    EXPECT_EQ(params.SamplesPerPixel, c.Samples);
    EXPECT_EQ(params.Width, 21);
    EXPECT_EQ(bmp.GetPixelFormat(), ie24RGB);
    // 16-bit samples keep their top byte, as ImageMagick's depth reduction of the decoded file
    // would round: compare within one.
    const TBytes want = MagickRGB(dir / (std::string(c.File) + ".ppm")), got = ImageRGB(bmp);
    ASSERT_EQ(want.size(), got.size());
    for (size_t i = 0; i < got.size(); ++i) ASSERT_LE(std::abs(int(want[i]) - int(got[i])), c.Bits == 16 ? 1 : 0) << i;
    ASSERT_FALSE(r.Reports.empty());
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

  // The option text, with a dot even where the decimal separator is a comma.
  TIOParamsVals o;
  o.JP2_Rate = 0.5, o.JP2_ProgressionOrder = 1;
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old ? old : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_EQ(Jpeg2000Options(o), "rate=0.5 prg=rlcp");
  std::setlocale(LC_NUMERIC, saved.c_str());
  o.JP2_ProgressionOrder = 2;
  EXPECT_EQ(Jpeg2000Options(o), "rate=0.5");
  // A kept fraction below 1 is lossy: a smaller file.
  TIEBitmap src;
  src.Allocate(64, 64, ie24RGB);
  for (Integer y = 0; y < 64; ++y)
    for (Integer x = 0; x < 64; ++x) {
      const Cardinal h = Cardinal(x * 7919 + y * 104729) * 2654435761u;  // noise: no ratio comes for free
      src.SetPixel24(x, y, TIERGBTriple{Byte(h >> 24), Byte(h >> 16), Byte(h >> 8)});
    }
  TIOParamsVals lossless, lossy;
  lossless.JP2_ColorSpace = lossy.JP2_ColorSpace = 1;
  lossless.BitsPerSample = lossy.BitsPerSample = 8;
  lossless.JP2_Rate = 1, lossy.JP2_Rate = 0.1;
  EXPECT_LT(WriteJ2k(src, lossy, 1).Data.size(), WriteJ2k(src, lossless, 1).Data.size() / 2);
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

}  // namespace
