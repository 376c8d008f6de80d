// PCX and DCX: files made by ImageMagick and netpbm read as the tools read them, our files read
// back by the tools, the run-length code's edge cases, the page table, and damaged files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "CodecTestKit.h"
#include "image/codecs/IECodecIO.h"
#include "image/codecs/pcx/PcxCodec.h"
#include "image/params/IOSettings.h"
#include "platform/rtl/MemoryStream.h"

namespace {

TReadResult ReadPcx(const TBytes& Data, TIEBitmap& Bmp, TIOParamsVals& Params, bool ParamsOnly = false) {
  return RunReader(Data, [&](TStream& s, TIEIOProgressRec& p) {
    ReadPcxStream(s, Bmp, Params, p, {.ParamsOnly = ParamsOnly, .DataLength = Int64(Data.size())});
  });
}

TWriteResult WritePcx(TIEBitmap& Bmp, TIOParamsVals& Params) {
  return RunWriter([&](TStream& s, TIEIOProgressRec& p) { WritePcxStream(s, Bmp, Params, p); });
}

// A PCX header with the fields the tests vary; the rest as writers leave it.
TBytes Header(Integer Width, Integer Height, Integer Bits, Integer Planes, Integer BytesPerLine, Integer Encoding = 1) {
  TBytes h(PcxHeaderSize, 0);
  h[0] = 10, h[1] = 5, h[2] = static_cast<Byte>(Encoding), h[3] = static_cast<Byte>(Bits);
  IEPutLE16(&h[8], Width - 1);
  IEPutLE16(&h[10], Height - 1);
  IEPutLE16(&h[12], 150);
  IEPutLE16(&h[14], 150);
  h[65] = static_cast<Byte>(Planes);
  IEPutLE16(&h[66], BytesPerLine);
  return h;
}

TBytes Cat(TBytes A, const TBytes& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

void FillPlasma(TIEBitmap& Bmp, const TScratchDir& Dir, const char* Size = "37x19") {
  ASSERT_TRUE(Sh("cd '" + Dir.Path() + "' && convert -size " + Size + " -seed 5 plasma: -depth 8 src.ppm"));
  TIOParamsVals p;
  const TBytes ppm = ReadFile(Dir / "src.ppm");
  const TRefImage ref = ReadPpmFile(Dir / "src.ppm");
  Bmp.Allocate(ref.Width, ref.Height, ie24RGB);
  for (Integer y = 0; y < ref.Height; ++y)
    std::memcpy(Bmp.GetScanline(y), &ref.Pixels[size_t(y) * ref.Width], size_t(ref.Width) * 3);
}

struct TPcxCase {
  const char* Name;
  const char* Make;  // shell pipeline from src.ppm to "a.pcx"
  int Bits, Planes;  // in the file
  int BitsPerSample, SamplesPerPixel;  // as read
};
void PrintTo(const TPcxCase& Case, std::ostream* Out) { *Out << Case.Name; }

const TPcxCase PcxCases[] = {
    {"Magick8", "convert src.ppm -colors 200 a.pcx", 8, 1, 8, 1},
    {"Magick24", "convert src.ppm a.pcx", 8, 3, 8, 3},
    {"Netpbm1", "convert src.ppm -monochrome pbm:- | ppmtopcx > a.pcx", 1, 1, 1, 1},
    {"Netpbm2", "pnmquant 4 src.ppm | ppmtopcx -packed > a.pcx", 2, 1, 2, 1},
    {"Netpbm4Packed", "pnmquant 16 src.ppm | ppmtopcx -packed > a.pcx", 4, 1, 4, 1},
    {"Netpbm4Planes", "pnmquant 16 src.ppm | ppmtopcx -planes 4 > a.pcx", 1, 4, 4, 1},
    {"Netpbm8", "pnmquant 200 src.ppm | ppmtopcx -8bit > a.pcx", 8, 1, 8, 1},
    {"Netpbm24", "ppmtopcx -24bit src.ppm > a.pcx", 8, 3, 8, 3},
};

class PcxFromTools : public ::testing::TestWithParam<TPcxCase> {};

TEST_P(PcxFromTools, ReadsAsTheToolsDo) {
  const TPcxCase& c = GetParam();
  TScratchDir dir;
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && convert -size 37x19 -seed 5 plasma: src.ppm && (" + c.Make +
                 ") 2>/dev/null && pcxtoppm a.pcx > ref.ppm 2>/dev/null"));
  const TBytes data = ReadFile(dir / "a.pcx");
  ASSERT_EQ(data[3], c.Bits);
  ASSERT_EQ(data[65], c.Planes);
  TIEBitmap bmp;
  TIOParamsVals params;
  const TReadResult r = ReadPcx(data, bmp, params);
  ASSERT_FALSE(r.Aborted);
  EXPECT_EQ(params.BitsPerSample, c.BitsPerSample);
  EXPECT_EQ(params.SamplesPerPixel, c.SamplesPerPixel);
  EXPECT_EQ(params.Width, 37);
  EXPECT_EQ(params.Height, 19);
  EXPECT_EQ(params.DpiX, IEGetLE16(&data[12]) ? IEGetLE16(&data[12]) : IEDefaultDpiX);
  EXPECT_EQ(bmp.GetPixelFormat(), c.Bits == 1 && c.Planes == 1 ? ie1g : ie24RGB);
  EXPECT_TRUE(SameRGB(MagickRGB(dir / "ref.ppm"), ImageRGB(bmp), 37));
  ASSERT_FALSE(r.Reports.empty());
  EXPECT_EQ(r.Reports.back(), 100);
  if (c.Bits < 8 || c.Planes == 1) {
    EXPECT_EQ(params.ColorMapCount, c.Bits == 8 ? 256 : 1 << c.BitsPerSample);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, PcxFromTools, ::testing::ValuesIn(PcxCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Our files at every depth, run-length encoded and plain, read back by ImageMagick and netpbm
// and by our reader.
TEST(PcxWriter, FilesReadBackByTheTools) {
  TScratchDir dir;
  TIEBitmap src;
  FillPlasma(src, dir);
  struct TDepth {
    Integer Bps, Spp;
    double MeanError;  // against the source; quantizing moves colours
  } depths[] = {{1, 1, 0}, {4, 1, 16}, {8, 1, 8}, {8, 3, 0}};
  for (const TDepth& d : depths) {
    for (bool rle : {true, false}) {
      SCOPED_TRACE(::testing::Message() << d.Bps << "x" << d.Spp << (rle ? " rle" : " plain"));
      TIOParamsVals params;
      params.BitsPerSample = d.Bps, params.SamplesPerPixel = d.Spp, params.PCX_RLE = rle;
      params.DpiX = 300, params.DpiY = 200;
      const TWriteResult w = WritePcx(src, params);
      ASSERT_FALSE(w.Aborted);
      EXPECT_EQ(w.Data[2], rle ? 1 : 0);
      EXPECT_EQ(IEGetLE16(&w.Data[66]) % 2, 0);  // bytes per line even
      WriteFile(dir / "o.pcx", w.Data);
      TIEBitmap back;
      TIOParamsVals rp;
      ASSERT_FALSE(ReadPcx(w.Data, back, rp).Aborted);
      EXPECT_EQ(rp.DpiX, 300);
      EXPECT_EQ(rp.DpiY, 200);
      // netpbm reads run-length files only; ImageMagick reads 1-bit files inverted (netpbm's own
      // too), so each tool checks what it reads right.
      if (rle) {
        ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && pcxtoppm o.pcx > n.ppm"));
        EXPECT_TRUE(SameRGB(MagickRGB(dir / "n.ppm"), ImageRGB(back), 37));
      }
      if (d.Bps > 1) {
        EXPECT_TRUE(SameRGB(MagickRGB(dir / "o.pcx"), ImageRGB(back), 37));
      }
      if (d.Bps == 1) continue;  // thresholded: only the tools' agreement matters
      double sum = 0;
      const TBytes got = ImageRGB(back), want = ImageRGB(src);
      for (size_t k = 0; k < got.size(); ++k) sum += std::abs(int(got[k]) - int(want[k]));
      EXPECT_LE(sum / got.size(), d.MeanError);
    }
  }
}

// Two-colour images keep their colours, darker first; a bilevel image keeps its bits.
TEST(PcxWriter, OneBitKeepsTwoColours) {
  TIEBitmap two;
  two.Allocate(9, 2, ie24RGB);
  for (Integer x = 0; x < 9; ++x) {
    two.SetPixel24(x, 0, x % 3 ? TIERGBTriple{200, 200, 0} : TIERGBTriple{0, 0, 90});
    two.SetPixel24(x, 1, TIERGBTriple{200, 200, 0});
  }
  TIOParamsVals p;
  p.BitsPerSample = 1, p.SamplesPerPixel = 1;
  const TWriteResult w = WritePcx(two, p);
  ASSERT_FALSE(w.Aborted);
  // Header palette entries 0 and 1 in red, green, blue: the darker (dark red) then the lighter.
  EXPECT_EQ(TBytes(w.Data.begin() + 16, w.Data.begin() + 22), (TBytes{90, 0, 0, 0, 200, 200}));
  EXPECT_EQ(IEGetLE16(&w.Data[66]), 2);
  TIEBitmap back;
  TIOParamsVals rp;
  ASSERT_FALSE(ReadPcx(w.Data, back, rp).Aborted);
  ASSERT_EQ(back.GetPixelFormat(), ie1g);
  for (Integer x = 0; x < 9; ++x) EXPECT_EQ(back.GetPixelBit(x, 0), x % 3 != 0) << x;
}

// A run that crosses from one plane line into the next (and from a row into the next) decodes as
// the same image as runs that stop at line ends.
TEST(PcxReader, RunsCarryAcrossPlanesAndRows) {
  // 3 x 2, 24 bits, 4 bytes per line, every byte 7: runs of 4 stop at line ends, runs of 6 and of
  // 24 cross planes and rows.
  const TBytes h = Header(3, 2, 8, 3, 4);
  TBytes stopping;
  for (int line = 0; line < 6; ++line) stopping.insert(stopping.end(), {0xC4, 7});
  const TBytes crossing[] = {{0xC6, 7, 0xC6, 7, 0xC6, 7, 0xC6, 7}, {0xD8, 7}};
  TIEBitmap a;
  TIOParamsVals pa;
  ASSERT_FALSE(ReadPcx(Cat(h, stopping), a, pa).Aborted);
  EXPECT_EQ(a.GetPixelRGB(2, 1), (TIERGBTriple{7, 7, 7}));
  for (const TBytes& data : crossing) {
    TIEBitmap b;
    TIOParamsVals pb;
    ASSERT_FALSE(ReadPcx(Cat(h, data), b, pb).Aborted);
    EXPECT_TRUE(SameRGB(ImageRGB(a), ImageRGB(b), 3));
  }

  // The decoder on its own: the rest of a cut run opens the next line.
  TPcxRunState run;
  Integer pos = 0;
  const Byte data[] = {0xC5, 9, 0xC0 + 2, 4};
  Byte line[3];
  ASSERT_TRUE(DecodePcxLine(line, 3, data, 4, pos, true, run));
  EXPECT_EQ(TBytes(line, line + 3), (TBytes{9, 9, 9}));
  EXPECT_EQ(run.Count, 2);
  ASSERT_TRUE(DecodePcxLine(line, 3, data, 4, pos, true, run));
  EXPECT_EQ(TBytes(line, line + 3), (TBytes{9, 9, 4}));
  // Data that ends early: the line is zero-filled and the answer false, nothing read past the end.
  ASSERT_FALSE(DecodePcxLine(line, 3, data, 4, pos, true, run));
  EXPECT_EQ(TBytes(line, line + 3), (TBytes{4, 0, 0}));
}

TEST(PcxLine, EncodingRunsLongRunsAndHighBytes) {
  struct TCase {
    TBytes Source;
    TBytes Code;
  } cases[] = {
      {{1, 2, 3, 4}, {1, 2, 3, 4}},
      {{5, 5, 5, 6}, {0xC3, 5, 6}},
      {{0xC0, 0xFF, 0x3F, 0x3F}, {0xC1, 0xC0, 0xC1, 0xFF, 0xC2, 0x3F}},
      {{7, 7, 7}, {0xC3, 7, 0}},  // odd: the zero padding byte
      {TBytes(70, 1), {0xFF, 1, 0xC7, 1}},
  };
  for (const TCase& c : cases) {
    TBytes out(size_t(PcxEncodedCapacity(Integer(c.Source.size()))));
    const Integer n = EncodePcxLine(out.data(), c.Source.data(), Integer(c.Source.size()), 1, 0);
    EXPECT_EQ(TBytes(out.begin(), out.begin() + n), c.Code);
  }
  // With a stride: the green plane of blue-green-red pixels.
  const Byte bgr[] = {1, 2, 3, 4, 2, 6, 7, 2, 9};
  Byte out[8];
  const Integer n = EncodePcxLine(out, bgr, 3, 3, 1);
  EXPECT_EQ(TBytes(out, out + n), (TBytes{0xC3, 2, 0}));
}

// 24 bits of odd width, run-length encoded: each plane line decodes to width + 1 bytes.
TEST(PcxWriter, OddWidthLinesDecodeWithTheirPadding) {
  TIEBitmap b;
  b.Allocate(5, 3, ie24RGB);
  for (Integer y = 0; y < 3; ++y)
    for (Integer x = 0; x < 5; ++x) b.SetPixel24(x, y, TIERGBTriple{Byte(x * 40), Byte(y * 80), 200});
  TIOParamsVals p;
  p.BitsPerSample = 8, p.SamplesPerPixel = 3;
  const TWriteResult w = WritePcx(b, p);
  ASSERT_FALSE(w.Aborted);
  EXPECT_EQ(IEGetLE16(&w.Data[66]), 6);
  EXPECT_EQ(IEGetLE16(&w.Data[68]), 0);
  TPcxRunState run;
  Integer pos = 0;
  const Integer size = Integer(w.Data.size()) - PcxHeaderSize;
  Byte line[6];
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(DecodePcxLine(line, 6, &w.Data[PcxHeaderSize], size, pos, true, run));
  EXPECT_EQ(pos, size);
  EXPECT_EQ(run.Count, 0);
}

TEST(PcxReader, ParametersAndResolution) {
  // Resolution 0 on one axis: the default on both.
  TBytes f = Cat(Header(2, 1, 8, 3, 2), {0xC2, 1, 0xC2, 2, 0xC2, 3});
  IEPutLE16(&f[12], 0);
  TIEBitmap b;
  TIOParamsVals p;
  ASSERT_FALSE(ReadPcx(f, b, p).Aborted);
  EXPECT_EQ(p.DpiX, IEDefaultDpiX);
  EXPECT_EQ(p.DpiY, IEDefaultDpiY);
  EXPECT_EQ(b.GetPixelRGB(1, 0), (TIERGBTriple{3, 2, 1}));

  // Parameters only: the sizes and palette, no pixels.
  TIEBitmap none;
  TIOParamsVals q;
  TBytes g = Cat(Header(4, 3, 4, 1, 2), TBytes(6, 0x12));
  g[16 + 3] = 10, g[16 + 4] = 20, g[16 + 5] = 30;  // entry 1 red, green, blue
  ASSERT_FALSE(ReadPcx(g, none, q, true).Aborted);
  EXPECT_TRUE(none.IsEmpty());
  EXPECT_EQ(q.Width, 4);
  EXPECT_EQ(q.ColorMapCount, 16);
  EXPECT_EQ(q.ColorMap[1], (TIERGBTriple{30, 20, 10}));
}

TEST(PcxReader, DamagedFilesFailCleanly) {
  TBytes good = Cat(Header(16, 4, 8, 1, 16), TBytes(64, 5));
  good.push_back(12);
  good.resize(good.size() + 768, 9);
  auto with = [&](auto Change) {
    TBytes f = good;
    Change(f);
    return f;
  };
  const std::pair<const char*, TBytes> cases[] = {
      {"empty", {}},
      {"header cut", TBytes(good.begin(), good.begin() + 100)},
      {"no palette room", TBytes(good.begin(), good.begin() + 600)},
      {"manufacturer", with([](TBytes& f) { f[0] = 11; })},
      {"encoding 2", with([](TBytes& f) { f[2] = 2; })},
      {"16 bits", with([](TBytes& f) { f[3] = 16; })},
      {"x max below x min", with([](TBytes& f) { IEPutLE16(&f[4], 20); })},
      {"y max below y min", with([](TBytes& f) { IEPutLE16(&f[6], 9); })},
      {"line shorter than its pixels", with([](TBytes& f) { IEPutLE16(&f[66], 15); })},
      {"huge size", with([](TBytes& f) { IEPutLE16(&f[8], 65535), IEPutLE16(&f[10], 65535); })},
      {"2 planes", with([](TBytes& f) { f[65] = 2; })},
      {"0 planes", with([](TBytes& f) { f[65] = 0; })},
      {"5 bits (more colours than the header palette)", with([](TBytes& f) { f[3] = 5; })},
  };
  for (const auto& [name, data] : cases) {
    TIEBitmap b;
    TIOParamsVals p;
    EXPECT_TRUE(ReadPcx(data, b, p).Aborted) << name;
  }
  // Data cut short: the rows decoded stay, the read fails.
  TBytes cut = Cat(Header(4, 4, 8, 3, 4), {0xC4, 200, 0xC4, 100, 0xC4, 50});
  TIEBitmap b;
  TIOParamsVals p;
  EXPECT_TRUE(ReadPcx(cut, b, p).Aborted);
  ASSERT_EQ(b.GetWidth(), 4);
  EXPECT_EQ(b.GetPixelRGB(3, 0), (TIERGBTriple{50, 100, 200}));
  EXPECT_EQ(b.GetPixelRGB(3, 3), (TIERGBTriple{0, 0, 0}));
  // Every cut of a good file fails or reads, but never reads outside its data.
  for (size_t n = 0; n < good.size(); n += 7) {
    TIEBitmap c;
    TIOParamsVals q;
    ReadPcx(TBytes(good.begin(), good.begin() + n), c, q);
  }
}

// A 256-colour PCX of ImageMagick whose image data do not reach the palette's marker, then the
// same file whose header says ten rows more (its data then run into the marker and the palette):
// ImageMagick reads the first and refuses the second (an unexpected end of file), and so does the
// reader, which fails it as damaged: the file goes on after the data, with its palette.
TEST(PcxReader, DataThatRunIntoThePaletteAreDamaged) {
  RequireTools({"convert"});
  TScratchDir dir;
  ASSERT_TRUE(Sh("convert -size 200x100 -seed 3 plasma: -colors 200 -type Palette PCX:'" + dir / "a.pcx" + "'"));
  TBytes data = ReadFile(dir / "a.pcx");
  ASSERT_EQ(data[data.size() - 769], 12);
  TIEBitmap b;
  TIOParamsVals p;
  ASSERT_FALSE(ReadPcx(data, b, p).Aborted);
  EXPECT_TRUE(SameRGB(MagickRGB(dir / "a.pcx"), ImageRGB(b), 200));
  IEPutLE16(&data[10], 109);
  WriteFile(dir / "tall.pcx", data);
  EXPECT_NE(ShStatus("convert '" + dir / "tall.pcx" + "' null: 2>/dev/null"), 0);
  const TReadResult r = ReadPcx(data, b, p);
  EXPECT_TRUE(r.Aborted);
  EXPECT_EQ(int(r.Reason.Kind), int(TIEAbortKind::BadData));
}

// A 256-colour PCX without the palette's marker, whose last data byte happens to be 12: the byte is
// data, not the marker. It reads, to the pixels worked out by hand, as the same file with another
// last byte does.
TEST(PcxReader, ALastDataByteOfTwelveIsNotTheMarker) {
  TBytes palette;
  for (int i = 0; i < 256; ++i) palette.insert(palette.end(), {Byte(i), Byte(255 - i), Byte(i / 2)});
  for (const Byte last : {Byte(12), Byte(13)}) {
    // Rows 1 2 3 3 and 5 6 7 last.
    const TBytes file = Cat(Cat(Header(4, 2, 8, 1, 4), {1, 2, 0xC2, 3, 5, 6, 7, last}), palette);
    TIEBitmap b;
    TIOParamsVals p;
    const TReadResult r = ReadPcx(file, b, p);
    ASSERT_FALSE(r.Aborted) << int(last);
    EXPECT_EQ(b.GetPixelRGB(3, 1), (TIERGBTriple{Byte(last / 2), Byte(255 - last), last}));
    EXPECT_EQ(b.GetPixelRGB(2, 0), (TIERGBTriple{1, 252, 3}));
    EXPECT_EQ(b.GetPixelRGB(3, 0), (TIERGBTriple{1, 252, 3}));
    EXPECT_EQ(b.GetPixelRGB(0, 1), (TIERGBTriple{2, 250, 5}));
  }
}

TEST(PcxWriter, DepthsWithoutALayoutAreRefused) {
  TIEBitmap b;
  b.Allocate(4, 4, ie24RGB);
  for (auto [bps, spp] : {std::pair{8, 4}, {16, 3}, {2, 1}, {4, 3}}) {
    TIOParamsVals p;
    p.BitsPerSample = bps, p.SamplesPerPixel = spp;
    const TWriteResult w = WritePcx(b, p);
    EXPECT_TRUE(w.Aborted) << bps << "x" << spp;
    EXPECT_TRUE(w.Data.empty()) << bps << "x" << spp;
  }
}

// ---- DCX

TBytes OnePage(Byte Grey, Integer Width) {
  TIEBitmap b;
  b.Allocate(Width, 3, ie24RGB);
  for (Integer y = 0; y < b.GetHeight(); ++y)
    for (Integer x = 0; x < b.GetWidth(); ++x) b.SetPixel24(x, y, TIERGBTriple{Grey, Grey, Grey});
  TIOParamsVals p;
  p.BitsPerSample = 8, p.SamplesPerPixel = 3;
  return WritePcx(b, p).Data;
}

TBytes Dcx(const std::vector<TBytes>& Pages) {
  TBytes f(4 * (Pages.size() + 2), 0);
  IEPutLE32(f.data(), DcxMagic);
  for (size_t i = 0; i < Pages.size(); ++i) {
    IEPutLE32(&f[4 + 4 * i], Cardinal(f.size()));
    f.insert(f.end(), Pages[i].begin(), Pages[i].end());
  }
  return f;
}

TReadResult ReadDcx(const TBytes& Data, TIEBitmap& Bmp, TIOParamsVals& Params, Integer* Count = nullptr) {
  return RunReader(Data, [&](TStream& s, TIEIOProgressRec& p) { ReadDcxStream(s, Bmp, Params, p, {.ImageCount = Count}); });
}

TEST(DcxReader, ThePageIndexIsStoredAndOnePastThePagesIsNoImage) {
  const TBytes f = Dcx({OnePage(10, 4), OnePage(20, 5), OnePage(30, 6)});
  for (const Integer page : {0, 1, 2}) {
    TIEBitmap b;
    TIOParamsVals p;
    p.DCX_ImageIndex = page;
    Integer count = 0;
    ASSERT_FALSE(ReadDcx(f, b, p, &count).Aborted) << page;
    EXPECT_EQ(count, 3);
    EXPECT_EQ(b.GetWidth(), 4 + page) << page;
    EXPECT_EQ(b.GetPixelRGB(0, 0).rgbtRed, 10 * (page + 1)) << page;
    EXPECT_EQ(p.DCX_ImageIndex, page);
    EXPECT_EQ(p.TIFF_ImageIndex, page);
    EXPECT_EQ(p.ImageIndex, page);
  }
  for (const Integer asked : {3, 7, -3}) {
    TIEBitmap b(2, 2, ie24RGB);
    TIOParamsVals p;
    p.DCX_ImageIndex = asked;
    Integer count = 0;
    EXPECT_EQ(ReadDcx(f, b, p, &count).Reason.Kind, TIEAbortKind::NoImage) << asked;
    EXPECT_EQ(count, 3);
    EXPECT_EQ(b.GetWidth(), 2) << asked;
  }
  // Lengths: to the nearest larger offset of another page, the last to the stream's end.
  TCustomMemoryStream s(const_cast<Byte*>(f.data()), Int64(f.size()));
  std::vector<Cardinal> offsets = {IEGetLE32(&f[12]), IEGetLE32(&f[4]), IEGetLE32(&f[8])};
  const std::vector<Int64> lengths = DcxPageLengths(s, offsets);
  EXPECT_EQ(lengths, (std::vector<Int64>{Int64(f.size()) - offsets[0], offsets[2] - offsets[1], offsets[0] - offsets[2]}));
}

TEST(DcxReader, DamagedTablesFail) {
  TBytes noPages(8, 0);
  IEPutLE32(noPages.data(), DcxMagic);
  TBytes pastEnd = Dcx({OnePage(1, 2)});
  IEPutLE32(&pastEnd[4], Cardinal(pastEnd.size()));
  TBytes unended(12, 0);
  IEPutLE32(unended.data(), DcxMagic);
  IEPutLE32(&unended[4], 8), IEPutLE32(&unended[8], 9);
  for (const TBytes& f : {noPages, pastEnd, unended, TBytes(3, 0), OnePage(1, 2)}) {
    TIEBitmap b;
    TIOParamsVals p;
    EXPECT_TRUE(ReadDcx(f, b, p).Aborted);
  }
}

TWriteResult AddPage(const TBytes& Existing, Integer At, Byte Grey) {
  TIEBitmap b;
  b.Allocate(7, 3, ie24RGB);
  for (Integer y = 0; y < b.GetHeight(); ++y)
    for (Integer x = 0; x < b.GetWidth(); ++x) b.SetPixel24(x, y, TIERGBTriple{Grey, Grey, Grey});
  TIOParamsVals p;
  p.BitsPerSample = 8, p.SamplesPerPixel = 3, p.DCX_ImageIndex = At;
  return RunWriter([&](TStream& s, TIEIOProgressRec& r) {
    s.Write(Existing.data(), Integer(Existing.size()));
    WriteDcxStream(s, b, p, r);
  });
}

std::vector<Integer> PageGreys(const TBytes& File) {
  std::vector<Integer> greys;
  for (Integer i = 0;; ++i) {
    TIEBitmap b;
    TIOParamsVals p;
    p.DCX_ImageIndex = i;
    if (ReadDcx(File, b, p).Aborted || p.DCX_ImageIndex != i) return greys;
    greys.push_back(b.GetPixelRGB(0, 0).rgbtRed);
  }
}

TEST(DcxWriter, PagesAreInsertedWhereTheIndexSays) {
  const TBytes two = Dcx({OnePage(10, 4), OnePage(20, 4)});
  struct {
    Integer At;
    std::vector<Integer> Greys;
  } cases[] = {{0, {99, 10, 20}}, {1, {10, 99, 20}}, {2, {10, 20, 99}}, {3, {10, 20}}, {-1, {10, 20}}};
  for (const auto& c : cases) {
    const TWriteResult w = AddPage(two, c.At, 99);
    ASSERT_FALSE(w.Aborted) << c.At;
    EXPECT_EQ(PageGreys(w.Data), c.Greys) << c.At;
  }
  // An empty stream has no pages: the new one is the first.
  const TWriteResult first = AddPage({}, 0, 55);
  ASSERT_FALSE(first.Aborted);
  EXPECT_EQ(PageGreys(first.Data), (std::vector<Integer>{55}));

  // ImageMagick reads every page of what we wrote.
  TScratchDir dir;
  WriteFile(dir / "a.dcx", AddPage(two, 1, 99).Data);
  EXPECT_EQ(ShOutput("identify -format '%w:%[fx:int(255*p{0,0}.r)] ' '" + dir / "a.dcx" + "'"), "4:10 7:99 4:20 ");
}

TEST(DcxWriter, ANonDcxStreamIsLeftAsItWas) {
  const TBytes other = OnePage(5, 3);
  const TWriteResult w = AddPage(other, 0, 99);
  EXPECT_TRUE(w.Aborted);
  EXPECT_EQ(w.Data, other);
  // A page the PCX writer refuses leaves the old pages too.
  const TBytes two = Dcx({OnePage(10, 4), OnePage(20, 4)});
  TIEBitmap b;
  b.Allocate(4, 4, ie24RGB);
  TIOParamsVals p;
  p.BitsPerSample = 8, p.SamplesPerPixel = 4;
  const TWriteResult refused = RunWriter([&](TStream& s, TIEIOProgressRec& r) {
    s.Write(two.data(), Integer(two.size()));
    WriteDcxStream(s, b, p, r);
  });
  EXPECT_TRUE(refused.Aborted);
  EXPECT_EQ(refused.Data, two);
}

}  // namespace
