// PNM and WBMP: files made by ImageMagick and netpbm read and compared with the tools' decoding,
// our files read back by the tools, the format's edge cases and damaged files.
#include <gtest/gtest.h>

#include <cstring>

#include "CodecTestKit.h"
#include "image/codecs/IECodecIO.h"
#include "image/codecs/pnm/PnmCodec.h"
#include "platform/rtl/MemoryStream.h"

namespace {

TReadResult ReadPnm(const TBytes& Data, TIEBitmap& Bmp, TIOParamsVals& Params, bool ParamsOnly = false) {
  return RunReader(Data, [&](TStream& s, TIEIOProgressRec& p) { ReadPnmStream(s, Bmp, Params, p, {.ParamsOnly = ParamsOnly}); });
}

TBytes PnmText(const std::string& S) { return TBytes(S.begin(), S.end()); }

// Samples may differ by one where a maximum other than 255 is scaled: we cut the fraction, the
// tools round.
::testing::AssertionResult Near(const TBytes& A, const TBytes& B, int Tolerance) {
  if (A.size() != B.size()) return ::testing::AssertionFailure() << "sizes " << A.size() << " " << B.size();
  for (size_t i = 0; i < A.size(); ++i)
    if (std::abs(int(A[i]) - int(B[i])) > Tolerance)
      return ::testing::AssertionFailure() << "byte " << i << ": " << int(A[i]) << " vs " << int(B[i]);
  return ::testing::AssertionSuccess();
}

struct TPnmCase {
  const char* Name;
  const char* Make;  // shell pipeline from src.ppm to the file "a.pnm"
  const char* Magic;
  int Tolerance;
  int BitsPerSample, SamplesPerPixel;
};

// ctest and failure messages name the case instead of printing its bytes.
void PrintTo(const TPnmCase& Case, std::ostream* Out) { *Out << Case.Name; }

const TPnmCase PnmCases[] = {
    {"P1", "convert src.ppm -monochrome -compress none pbm:a.pnm", "P1", 0, 1, 1},
    {"P2", "convert src.ppm -colorspace gray -depth 8 -compress none pgm:a.pnm", "P2", 0, 8, 1},
    {"P3", "convert src.ppm -depth 8 -compress none ppm:a.pnm", "P3", 0, 8, 3},
    {"P4", "convert src.ppm -monochrome pbm:a.pnm", "P4", 0, 1, 1},
    {"P5", "convert src.ppm -colorspace gray -depth 8 pgm:a.pnm", "P5", 0, 8, 1},
    {"P6", "convert src.ppm -depth 8 ppm:a.pnm", "P6", 0, 8, 3},
    {"P6_16bit", "convert src.ppm -depth 16 ppm:a.pnm", "P6", 1, 16, 3},
    {"P5_16bit", "convert src.ppm -colorspace gray -depth 16 pgm:a.pnm", "P5", 1, 16, 1},
    {"P2_16bit", "convert src.ppm -colorspace gray -depth 16 -compress none pgm:a.pnm", "P2", 1, 16, 1},
    {"P5_max100", "convert src.ppm -colorspace gray -depth 8 pgm:- | pamdepth 100 > a.pnm", "P5", 1, 8, 1},
    {"P6_max100", "convert src.ppm -depth 8 ppm:- | pamdepth 100 > a.pnm", "P6", 1, 8, 3},
    {"P6_max1000", "convert src.ppm -depth 16 ppm:- | pamdepth 1000 > a.pnm", "P6", 1, 16, 3},
    {"P3_plain_netpbm", "convert src.ppm -depth 8 ppm:- | pnmtoplainpnm > a.pnm", "P3", 0, 8, 3},
};

class PnmFromTools : public ::testing::TestWithParam<TPnmCase> {};

TEST_P(PnmFromTools, ReadsAsTheToolDoes) {
  const TPnmCase& c = GetParam();
  TScratchDir dir;
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && convert -size 31x17 -seed 11 plasma: src.ppm && " + c.Make));
  TBytes data = ReadFile(dir / "a.pnm");
  ASSERT_EQ(std::string(data.begin(), data.begin() + 2), c.Magic);
  // A comment line after the magic is kept.
  const TBytes comment = PnmText("\n# made here \n");
  data.insert(data.begin() + 2, comment.begin(), comment.end());
  TIEBitmap bmp;
  TIOParamsVals params;
  const TReadResult r = ReadPnm(data, bmp, params);
  ASSERT_FALSE(r.Aborted) << c.Name;
  EXPECT_EQ(params.PNM_Comments.Count(), 1);
  if (params.PNM_Comments.Count()) { EXPECT_EQ(params.PNM_Comments.Strings(0), "made here"); }
  EXPECT_EQ(params.BitsPerSample, c.BitsPerSample);
  EXPECT_EQ(params.SamplesPerPixel, c.SamplesPerPixel);
  EXPECT_EQ(params.Width, 31);
  EXPECT_TRUE(Near(MagickRGB(dir / "a.pnm"), ImageRGB(bmp), c.Tolerance)) << c.Name;
  ASSERT_FALSE(r.Reports.empty());
  EXPECT_EQ(r.Reports.back(), 100);
}

INSTANTIATE_TEST_SUITE_P(Forms, PnmFromTools, ::testing::ValuesIn(PnmCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(PnmReader, EdgeCases) {
  {  // P5 with a comment, maximum 15, samples 15: white, comment kept
    TBytes f = PnmText("P5\n# scan 7\n4 2 15\n");
    f.insert(f.end(), 8, 15);
    TIEBitmap b;
    TIOParamsVals p;
    ASSERT_FALSE(ReadPnm(f, b, p).Aborted);
    EXPECT_EQ(b.GetPixelRGB(3, 1), (TIERGBTriple{255, 255, 255}));
    EXPECT_EQ(p.PNM_Comments.Strings(0), "scan 7");
  }
  {  // P2, maximum 100: 50 -> 127, 100 -> 255
    TIEBitmap b;
    TIOParamsVals p;
    ASSERT_FALSE(ReadPnm(PnmText("P2 2 1 100 50 100\n"), b, p).Aborted);
    EXPECT_EQ(b.GetPixelRGB(0, 0).rgbtRed, 127);
    EXPECT_EQ(b.GetPixelRGB(1, 0).rgbtRed, 255);
  }
  {  // 16-bit P6, high bytes without the native format, words with it
    TBytes f = PnmText("P6 1 1 65535\n");
    for (Byte v : {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}) f.push_back(v);
    TIEBitmap b;
    TIOParamsVals p;
    ASSERT_FALSE(ReadPnm(f, b, p).Aborted);
    EXPECT_EQ(b.GetPixelRGB(0, 0), (TIERGBTriple{0x9A, 0x56, 0x12}));
    p.NativePixelFormat = true;
    ASSERT_FALSE(ReadPnm(f, b, p).Aborted);
    ASSERT_EQ(b.GetPixelFormat(), ieRGB48);
    EXPECT_EQ(b.GetPixel48(0, 0), (TRGB48{0x1234, 0x5678, 0x9ABC}));
  }
  {  // P1: 0 white, 1 black, other characters skipped
    TIEBitmap b;
    TIOParamsVals p;
    ASSERT_FALSE(ReadPnm(PnmText("P1 2 2\n0 1\n1 0"), b, p).Aborted);
    EXPECT_TRUE(b.GetPixelBit(0, 0));
    EXPECT_FALSE(b.GetPixelBit(1, 0));
    EXPECT_FALSE(b.GetPixelBit(0, 1));
    EXPECT_TRUE(b.GetPixelBit(1, 1));
  }
}

// A comment may follow a token directly; netpbm reads all of these. After the last number the
// comment and its line end stand for the one separator before the raster.
TEST(PnmReader, CommentsRightAfterATokenEndIt) {
  const TBytes raster = {1, 2, 3, 4, 5, 6};
  for (const char* header : {"P6#c\n2 1 255\n", "P6 2#c\n1 255\n", "P6 2 1#c\n255\n", "P6 2 1 255#c\n",
                             "P6\n#c\n2\t1\r255\n"}) {
    TBytes f = PnmText(header);
    f.insert(f.end(), raster.begin(), raster.end());
    TScratchDir dir;
    WriteFile(dir / "a.ppm", f);
    ASSERT_TRUE(Sh("pamfile '" + dir / "a.ppm" + "' > /dev/null"));  // netpbm takes it
    TIEBitmap b;
    TIOParamsVals p;
    ASSERT_FALSE(ReadPnm(f, b, p).Aborted) << header;
    ASSERT_EQ(b.GetWidth(), 2) << header;
    EXPECT_EQ(b.GetPixelRGB(0, 0), (TIERGBTriple{3, 2, 1})) << header;
    EXPECT_EQ(b.GetPixelRGB(1, 0), (TIERGBTriple{6, 5, 4})) << header;
    ASSERT_EQ(p.PNM_Comments.Count(), 1) << header;
    EXPECT_EQ(p.PNM_Comments.Strings(0), "c") << header;
  }
  TIEBitmap b;
  TIOParamsVals p;
  ASSERT_FALSE(ReadPnm(PnmText("P4 2 1#x\n\x40"), b, p).Aborted);
  EXPECT_TRUE(b.GetPixelBit(0, 0));
  EXPECT_FALSE(b.GetPixelBit(1, 0));
}

// Only white space and comments separate header numbers: a sign, a point or a comma makes the
// header no PNM header (netpbm: "junk in file"), instead of a size of 1 x 1.
TEST(PnmReader, SignsAndOtherCharactersInAHeaderAreRefused) {
  // The probe looks at the magic and the size only.
  const std::pair<const char*, bool> cases[] = {{"P6 -1 -1 255\n", true}, {"P6 +2 1 255\n", true},
                                                {"P6 2.0 1 255\n", true}, {"P6 2,1 255\n", true},
                                                {"P4 2 1_", true},         {"P6 2 1 -255\n", false},
                                                {"P5 2 1 255;", false}};
  for (const auto& [header, inSize] : cases) {
    TBytes f = PnmText(header);
    f.insert(f.end(), 12, 7);
    TIEBitmap b;
    TIOParamsVals p;
    EXPECT_TRUE(ReadPnm(f, b, p).Aborted) << header;
    EXPECT_TRUE(b.IsEmpty()) << header;
    TCustomMemoryStream s(f.data(), Int64(f.size()));
    EXPECT_EQ(IsPnmStream(s), !inSize) << header;
  }
}

// With NativePixelFormat a P6 of any maximum above 255 fills the 16-bit range, as netpbm's pamdepth
// scales it: a 10-bit file's 1023 is white.
TEST(PnmReader, NativeSixteenBitSamplesAreScaledToTheFullRange) {
  TScratchDir dir;
  ASSERT_TRUE(Sh("cd '" + dir.Path() +
                 "' && convert -size 13x5 -seed 3 plasma: -depth 16 ppm:- | pamdepth 1023 > a.ppm && pamdepth 65535 a.ppm > "
                 "full.ppm"));
  TBytes ten = ReadFile(dir / "a.ppm");
  TIEBitmap b, full;
  TIOParamsVals p, fp;
  p.NativePixelFormat = fp.NativePixelFormat = true;
  ASSERT_FALSE(ReadPnm(ten, b, p).Aborted);
  ASSERT_FALSE(ReadPnm(ReadFile(dir / "full.ppm"), full, fp).Aborted);
  ASSERT_EQ(b.GetPixelFormat(), ieRGB48);
  for (Integer y = 0; y < 5; ++y)
    for (Integer x = 0; x < 13; ++x) ASSERT_EQ(b.GetPixel48(x, y), full.GetPixel48(x, y)) << x << "," << y;
  // White and half way.
  TBytes f = PnmText("P6 2 1 1023\n");
  for (Byte v : {0x03, 0xFF, 0x03, 0xFF, 0x03, 0xFF, 0x02, 0x00, 0x00, 0x00, 0x04, 0x00}) f.push_back(v);
  ASSERT_FALSE(ReadPnm(f, b, p).Aborted);
  EXPECT_EQ(b.GetPixel48(0, 0), (TRGB48{65535, 65535, 65535}));
  EXPECT_EQ(b.GetPixel48(1, 0), (TRGB48{32800, 0, 65535}));
}

TEST(PnmReader, DamagedFilesFailCleanly) {
  const std::pair<const char*, TBytes> cases[] = {
      {"empty", {}},
      {"no size", PnmText("P6\n")},
      {"zero width", PnmText("P5 0 4 255\n")},
      {"maximum 0", PnmText("P5 2 1 0\n\x01\x02")},
      {"maximum 0, text", PnmText("P2 2 1 0 1 1")},
      {"maximum above 65535", PnmText("P6 1 1 70000\n123456")},
      {"unknown magic", PnmText("P7 2 2 255\n1234")},
      {"huge size", PnmText("P6 2000000000 2000000000 255\n123")},
      {"number beyond 32 bits", PnmText("P5 99999999999 1 255\n1")},
      {"raster cut short", PnmText("P6 4 4 255\n123456")},
      {"16-bit raster cut short", PnmText("P5 2 1 65535\n\x01\x02\x03")},
      {"text raster cut short", PnmText("P3 2 2 255 1 2 3 4 5 6 7")},
      {"P1 raster cut short", PnmText("P1 3 3 0101")},
  };
  for (const auto& [name, data] : cases) {
    TIEBitmap b;
    TIOParamsVals p;
    EXPECT_TRUE(ReadPnm(data, b, p).Aborted) << name;
    EXPECT_LE(b.GetImageSize(), 1024) << name;
  }
}

// Sides up to 2^31 - 1 make raster sizes beyond 64 bits (x 3 samples, x 2 bytes): the size is
// refused before any of that is computed (an overflow there is caught by UBSan builds).
TEST(PnmReader, HugeHeadersFailBeforeTheRasterSizeIsComputed) {
  const std::pair<const char*, TBytes> cases[] = {
      {"P6", PnmText("P6 2000000000 2000000000 255\n123")},
      {"P6 16-bit", PnmText("P6 2000000000 2000000000 65535\n123456")},
      {"P5 16-bit", PnmText("P5 2147483647 2147483647 65535\n12")},
      {"P3", PnmText("P3 2147483647 2147483647 255 1 2 3")},
      {"P4", PnmText("P4 2147483647 2147483647\n1")},
  };
  for (const auto& [name, data] : cases) {
    TIEBitmap b;
    TIOParamsVals p;
    EXPECT_TRUE(ReadPnm(data, b, p).Aborted) << name;
    EXPECT_TRUE(b.IsEmpty()) << name;
    // The header itself is read: a parameter read reports the size it gives.
    TIOParamsVals header;
    EXPECT_FALSE(ReadPnm(data, b, header, true).Aborted) << name;
    EXPECT_GT(header.Width, 1000000000) << name;
  }
}

TEST(PnmProbe, RecognisesHeadersAndKeepsPosition) {
  const std::pair<const char*, bool> cases[] = {
      {"P6\n# c\n3 4 255\n", true}, {"P1 1 1", true}, {"P7 3 4", false}, {"P5 0 4 255", false},
      {"P5 x 4", false},           {"BM", false},    {"", false}};
  for (const auto& [text, expected] : cases) {
    TBytes d = PnmText(text);
    TCustomMemoryStream s(d.data(), Int64(d.size()));
    EXPECT_EQ(IsPnmStream(s), expected) << text;
    EXPECT_EQ(s.Position(), 0);
  }
}

// Our writer's files read back by the tools.
TEST(PnmWriter, ToolsReadWhatWeWrote) {
  TIEBitmap src(23, 11, ie24RGB);
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 23; ++x) src.SetPixel24(x, y, TIERGBTriple{Byte(x * 11), Byte(y * 23), Byte(x * y)});
  struct {
    const char* Name;
    int Bps, Spp;
    TIEPixelFormat Format;
  } cases[] = {{"P6", 8, 3, ie24RGB}, {"P5", 8, 1, ie24RGB}, {"P6_16", 16, 3, ie24RGB}, {"P4", 1, 1, ie1g}, {"P6_48", 16, 3, ieRGB48}};
  for (const auto& c : cases) {
    TIEBitmap img;
    img.Assign(src);
    if (c.Format == ie1g) {
      TIEBitmap bw(23, 11, ie1g);
      for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 23; ++x) bw.SetPixelBit(x, y, (x + y) % 3 == 0);
      img.Assign(bw);
    } else if (c.Format == ieRGB48) {
      TIEBitmap w(23, 11, ieRGB48);
      for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 23; ++x) {
          const TIERGBTriple t = src.GetPixel24(x, y);
          w.SetPixel48(x, y, TRGB48{Word(t.rgbtRed * 257), Word(t.rgbtGreen * 257), Word(t.rgbtBlue * 257)});
        }
      img.Assign(w);
    }
    TIOParamsVals params;
    params.BitsPerSample = c.Bps;
    params.SamplesPerPixel = c.Spp;
    params.PNM_Comments.Add("made by a test");
    const TWriteResult w = RunWriter([&](TStream& s, TIEIOProgressRec& p) { WritePnmStream(s, img, params, p); });
    ASSERT_FALSE(w.Aborted) << c.Name;
    TScratchDir dir;
    WriteFile(dir / "w.pnm", w.Data);
    ASSERT_TRUE(Sh("pamfile '" + dir / "w.pnm" + "' > /dev/null")) << c.Name;  // netpbm accepts it
    TBytes expected = ImageRGB(img);
    if (c.Spp == 1 && c.Bps == 8)
      for (size_t i = 0; i < expected.size(); i += 3) {
        const Byte g = Byte((expected[i] * 21 + expected[i + 1] * 71 + expected[i + 2] * 8) / 100);
        expected[i] = expected[i + 1] = expected[i + 2] = g;
      }
    EXPECT_TRUE(SameRGB(expected, MagickRGB(dir / "w.pnm"), 23)) << c.Name;
  }
}

TEST(PnmWriter, HeaderLayoutWithComment) {
  TIEBitmap img(2, 2, ie24RGB);
  img.Fill(0);
  TIOParamsVals params;
  params.BitsPerSample = 8;
  params.SamplesPerPixel = 1;
  params.PNM_Comments.Add("made");
  const TBytes d = RunWriter([&](TStream& s, TIEIOProgressRec& p) { WritePnmStream(s, img, params, p); }).Data;
  EXPECT_EQ(std::string(d.begin(), d.begin() + 19), "P5 \n# made\n2 2 255\n");
  EXPECT_EQ(d.size(), 19u + 4u);
}

// A failed write and an image no form fits are reported, not passed over.
TEST(PnmWriter, FailureIsReported) {
  TIEBitmap img(40, 40, ie24RGB);
  img.Fill(0);
  TIOParamsVals params;
  params.BitsPerSample = 8;
  params.SamplesPerPixel = 3;
  Byte small[100];
  TCustomMemoryStream s(small, sizeof small);
  TIEAbortFlag aborting;
  TIEIOProgressRec p;
  p.Aborting = &aborting;
  WritePnmStream(s, img, params, p);
  EXPECT_TRUE(aborting);

  TIEBitmap grey(4, 4, ie8g);
  grey.Fill(0);
  params.BitsPerSample = 16;
  params.SamplesPerPixel = 1;
  const TWriteResult w = RunWriter([&](TStream& st, TIEIOProgressRec& pr) { WritePnmStream(st, grey, params, pr); });
  EXPECT_TRUE(w.Aborted);
  EXPECT_TRUE(w.Data.empty());
}

// ---- WBMP

TEST(Wbmp, ReadsWhatNetpbmWrites) {
  TScratchDir dir;
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && convert -size 203x37 -seed 2 plasma: -monochrome pbm:a.pbm && pbmtowbmp a.pbm > a.wbmp"));
  TIEBitmap b;
  TIOParamsVals p;
  ASSERT_FALSE(RunReader(ReadFile(dir / "a.wbmp"), [&](TStream& s, TIEIOProgressRec& pr) { ReadWbmpStream(s, b, p, pr); }).Aborted);
  EXPECT_EQ(p.Width, 203);
  EXPECT_TRUE(SameRGB(MagickRGB(dir / "a.pbm"), ImageRGB(b), 203));
}

TEST(Wbmp, WrittenFilesReadByNetpbmAndTheLongSideCutTo255) {
  TIOParamsVals unused;  // the format has no settings
  TIEBitmap src(300, 100, ie1g);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 300; ++x) src.SetPixelBit(x, y, (x * 7 + y * 3) % 5 < 2);
  const TWriteResult w = RunWriter([&](TStream& s, TIEIOProgressRec& p) { WriteWbmpStream(s, src, unused, p); });
  ASSERT_FALSE(w.Aborted);
  // 255 as a multi-byte integer is 0x81 0x7F; 85 one byte.
  EXPECT_EQ(TBytes(w.Data.begin(), w.Data.begin() + 5), (TBytes{0, 0, 0x81, 0x7F, 85}));
  TScratchDir dir;
  WriteFile(dir / "w.wbmp", w.Data);
  ASSERT_TRUE(Sh("wbmptopbm '" + dir / "w.wbmp" + "' > '" + dir / "w.pbm" + "'"));
  EXPECT_EQ(MagickSize(dir / "w.pbm"), (std::pair<int, int>{255, 85}));
  const TBytes got = MagickRGB(dir / "w.pbm");
  for (int y = 0; y < 85; ++y)
    for (int x = 0; x < 255; ++x) { ASSERT_EQ(got[(y * 255 + x) * 3] != 0, src.GetPixelBit(x, y)) << x << "," << y; }

  TIEBitmap small(200, 3, ie24RGB);
  small.Fill(0xFFFFFF);
  const TBytes d = RunWriter([&](TStream& s, TIEIOProgressRec& p) { WriteWbmpStream(s, small, unused, p); }).Data;
  EXPECT_EQ(TBytes(d.begin(), d.begin() + 5), (TBytes{0, 0, 0x81, 0x48, 3}));  // 200 = 0x81 0x48
}

// A colour or grey image is written as the image's own 1-bit conversion gives it, not by a
// threshold of the writer's.
TEST(Wbmp, OtherFormatsWrittenAsTheirOneBitConversion) {
  TIOParamsVals unused;  // the format has no settings
  TIEBitmap row(4, 1, ie24RGB);
  const Byte greys[] = {150, 170, 190, 210};
  for (int x = 0; x < 4; ++x) row.SetPixel24(x, 0, TIERGBTriple{greys[x], greys[x], greys[x]});
  const TBytes d = RunWriter([&](TStream& s, TIEIOProgressRec& p) { WriteWbmpStream(s, row, unused, p); }).Data;
  EXPECT_EQ(d, (TBytes{0, 0, 4, 1, 0x30}));

  TIEBitmap grey(37, 9, ie8g);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 37; ++x) grey.GetScanline(y)[x] = static_cast<Byte>((x * 29 + y * 53) & 0xFF);
  TIEBitmap expected;
  expected.Assign(grey);
  expected.SetPixelFormat(ie1g);
  const TBytes g = RunWriter([&](TStream& s, TIEIOProgressRec& p) { WriteWbmpStream(s, grey, unused, p); }).Data;
  ASSERT_EQ(g.size(), 4u + 5u * 9u);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 37; ++x)
      ASSERT_EQ((g[4 + y * 5 + x / 8] >> (7 - x % 8)) & 1, expected.GetPixelBit(x, y) ? 1 : 0) << x << "," << y;
}

TEST(Wbmp, DamagedFilesFailCleanly) {
  const std::pair<const char*, TBytes> cases[] = {
      {"empty", {}}, {"type 1", {1, 0, 2, 2, 0, 0}}, {"zero width", {0, 0, 0, 2, 0, 0}},
      {"rows cut short", {0, 0, 16, 4, 1, 2, 3}}, {"endless integer", {0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1}},
      {"huge size", {0, 0, 0x87, 0xFF, 0xFF, 0x7F, 0x87, 0xFF, 0xFF, 0x7F, 0}}};
  for (const auto& [name, data] : cases) {
    TIEBitmap b;
    TIOParamsVals p;
    EXPECT_TRUE(RunReader(data, [&](TStream& s, TIEIOProgressRec& pr) { ReadWbmpStream(s, b, p, pr); }).Aborted) << name;
    EXPECT_LE(b.GetImageSize(), 1024) << name;
  }
}

}  // namespace
