// TGA: files made by ImageMagick and netpbm read as the tools read them, our files read back by
// the tools, the extension area and footer, run-length packets, and damaged files.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <set>

#include "CodecTestKit.h"
#include "image/codecs/IECodecIO.h"
#include "image/codecs/tga/TgaCodec.h"
#include "image/params/IOSettings.h"
#include "image/model/mask/TIEMask.h"
#include "platform/rtl/DateTime.h"

namespace {

struct TTgaRead {
  TReadResult Result;
  std::unique_ptr<TIEMask> Mask;
};

TTgaRead ReadTga(const TBytes& Data, TIEBitmap& Bmp, TIOParamsVals& Params, bool ParamsOnly = false) {
  TTgaRead r;
  r.Result = RunReader(Data, [&](TStream& s, TIEIOProgressRec& p) {
    ReadTgaStream(s, Bmp, Params, p, {.ParamsOnly = ParamsOnly, .AlphaMask = ParamsOnly ? nullptr : &r.Mask});
  });
  return r;
}

TWriteResult WriteTga(TIEBitmap& Bmp, TIOParamsVals& Params, const TIEMask* Alpha = nullptr) {
  return RunWriter([&](TStream& s, TIEIOProgressRec& p) { WriteTgaStream(s, Bmp, Params, p, {.AlphaMask = Alpha}); });
}

TBytes TgaHeader(Integer Type, Integer Depth, Integer Width, Integer Height, Integer Descriptor = 0x20) {
  TBytes h(TgaHeaderSize, 0);
  h[2] = static_cast<Byte>(Type);
  IEPutLE16(&h[12], Width);
  IEPutLE16(&h[14], Height);
  h[16] = static_cast<Byte>(Depth);
  h[17] = static_cast<Byte>(Descriptor);
  return h;
}

TBytes TgaCat(TBytes A, const TBytes& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

TBytes TgaMaskBytes(const TIEMask& Mask) {
  TBytes out;
  for (Integer y = 0; y < Mask.Height(); ++y) {
    const Byte* row = Mask.GetScanline(y);
    out.insert(out.end(), row, row + Mask.Width());
  }
  return out;
}

struct TTgaCase {
  const char* Name;
  const char* Make;  // shell pipeline from src.ppm to "a.tga"
  int Type, Depth;
  int Tolerance;  // 5-bit channels: the tools scale to 255, the file format's own rule shifts by 3
};
void PrintTo(const TTgaCase& Case, std::ostream* Out) { *Out << Case.Name; }

const TTgaCase TgaCases[] = {
    {"MagickPalette", "convert src.ppm -type palette a.tga", 1, 8, 0},
    {"MagickPaletteRle", "convert src.ppm -type palette -compress RLE a.tga", 9, 8, 0},
    {"MagickGrey", "convert src.ppm -colorspace gray a.tga", 3, 8, 0},
    {"Magick16", "convert src.ppm -depth 5 a.tga", 2, 16, 8},
    {"Magick24BottomUp", "convert src.ppm a.tga", 2, 24, 0},
    {"Magick24TopDown", "convert src.ppm -orient TopLeft a.tga", 2, 24, 0},
    {"Magick24Rle", "convert src.ppm -compress RLE a.tga", 10, 24, 0},
    {"NetpbmMapRle", "pnmquant 100 src.ppm | ppmtotga -cmap > a.tga", 9, 8, 0},
    {"NetpbmMonoRle", "ppmtotga -mono src.ppm > a.tga", 11, 8, 0},
    {"NetpbmRgbRle", "ppmtotga -rgb src.ppm > a.tga", 10, 24, 0},
    {"NetpbmRgbRaw", "ppmtotga -rgb -norle src.ppm > a.tga", 2, 24, 0},
};

class TgaFromTools : public ::testing::TestWithParam<TTgaCase> {};

TEST_P(TgaFromTools, ReadsAsTheToolsDo) {
  const TTgaCase& c = GetParam();
  TScratchDir dir;
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && convert -size 37x19 -seed 5 plasma: src.ppm && (" + c.Make +
                 ") 2>/dev/null && tgatoppm a.tga > ref.ppm 2>/dev/null"));
  const TBytes data = ReadFile(dir / "a.tga");
  ASSERT_EQ(data[2], c.Type);
  ASSERT_EQ(data[16], c.Depth);
  TIEBitmap bmp;
  TIOParamsVals params;
  const TTgaRead r = ReadTga(data, bmp, params);
  ASSERT_FALSE(r.Result.Aborted);
  EXPECT_EQ(params.Width, 37);
  EXPECT_EQ(params.Height, 19);
  EXPECT_EQ(params.TGA_Compressed, c.Type >= 9);
  EXPECT_EQ(params.TGA_Grayscale, c.Type == 3 || c.Type == 11);
  EXPECT_EQ(r.Mask, nullptr);
  // ImageMagick keeps a bottom-up file's rows in file order unless asked to turn them.
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && convert a.tga -auto-orient magick.ppm"));
  const TBytes ours = ImageRGB(bmp), magick = MagickRGB(dir / "magick.ppm");
  ASSERT_EQ(ours.size(), magick.size());
  for (size_t i = 0; i < ours.size(); ++i) ASSERT_LE(std::abs(int(ours[i]) - int(magick[i])), c.Tolerance) << i;
  if (c.Tolerance == 0) {
    EXPECT_TRUE(SameRGB(MagickRGB(dir / "ref.ppm"), ours, 37));
  }
  ASSERT_FALSE(r.Result.Reports.empty());
  EXPECT_EQ(r.Result.Reports.back(), 100);
}

INSTANTIATE_TEST_SUITE_P(Files, TgaFromTools, ::testing::ValuesIn(TgaCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(TgaReader, AlphaOfThirtyTwoBitFilesBecomesTheMask) {
  TScratchDir dir;
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && convert -size 23x9 -seed 5 plasma: -alpha set -channel A -fx 'i/w' +channel a.tga && "
                 "convert a.tga -auto-orient -alpha extract -depth 8 gray:alpha.raw && "
                 "convert a.tga -auto-orient -alpha off turned.ppm"));
  TIEBitmap bmp;
  TIOParamsVals params;
  const TTgaRead r = ReadTga(ReadFile(dir / "a.tga"), bmp, params);
  ASSERT_FALSE(r.Result.Aborted);
  EXPECT_EQ(params.SamplesPerPixel, 4);
  ASSERT_NE(r.Mask, nullptr);
  EXPECT_EQ(TgaMaskBytes(*r.Mask), ReadFile(dir / "alpha.raw"));
  EXPECT_TRUE(SameRGB(MagickRGB(dir / "turned.ppm"), ImageRGB(bmp), 23));

  // Alpha 0 everywhere: no mask at all.
  TBytes clear = TgaCat(TgaHeader(2, 32, 2, 1), {1, 2, 3, 0, 4, 5, 6, 0});
  const TTgaRead none = ReadTga(clear, bmp, params);
  ASSERT_FALSE(none.Result.Aborted);
  EXPECT_EQ(none.Mask, nullptr);
  EXPECT_EQ(bmp.GetPixelRGB(1, 0), (TIERGBTriple{4, 5, 6}));
}

// Bit 4 mirrors each row (its alpha too); without bit 5 the rows run bottom-up.
TEST(TgaReader, RightToLeftRowsAreMirroredAndBottomUpRowsTurned) {
  const TBytes pixels = {1, 1, 1, 10, 2, 2, 2, 20, 3, 3, 3, 30,  // first row in the file
                         4, 4, 4, 40, 5, 5, 5, 50, 6, 6, 6, 60};
  TIEBitmap bmp;
  TIOParamsVals params;
  const TTgaRead r = ReadTga(TgaCat(TgaHeader(2, 32, 3, 2, 0x10 | 8), pixels), bmp, params);
  ASSERT_FALSE(r.Result.Aborted);
  // Bottom-up: the file's first row is the image's last, read right to left.
  EXPECT_EQ(bmp.GetPixelRGB(0, 1), (TIERGBTriple{3, 3, 3}));
  EXPECT_EQ(bmp.GetPixelRGB(2, 1), (TIERGBTriple{1, 1, 1}));
  EXPECT_EQ(bmp.GetPixelRGB(0, 0), (TIERGBTriple{6, 6, 6}));
  ASSERT_NE(r.Mask, nullptr);
  EXPECT_EQ(TgaMaskBytes(*r.Mask), (TBytes{60, 50, 40, 30, 20, 10}));
}

// A run packet longer than the row's room goes on in the next row with the same value, and raw
// packets likewise.
TEST(TgaReader, PacketsCarryAcrossRows) {
  const TBytes data = {0x80 + 4, 9, 8, 7,  // 5 pixels of (9, 8, 7): three in row 0, two in row 1
                       0x03, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};  // 4 raw pixels: one in row 1, three in row 2
  TIEBitmap bmp;
  TIOParamsVals params;
  ASSERT_FALSE(ReadTga(TgaCat(TgaHeader(10, 24, 3, 3), data), bmp, params).Result.Aborted);
  const TBytes expected = {7, 8, 9, 7, 8, 9, 7, 8, 9, 7, 8, 9, 7, 8, 9, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
  EXPECT_TRUE(SameRGB(expected, ImageRGB(bmp), 3));
}

TEST(TgaReader, ColourMapsOutsideThePaletteAreDropped) {
  // 8-bit mapped image, map from entry 250, 10 entries of 24 bits: 250..255 land, the rest drop.
  TBytes h = TgaHeader(1, 8, 2, 1);
  h[1] = 1;
  IEPutLE16(&h[3], 250);
  IEPutLE16(&h[5], 10);
  h[7] = 24;
  TBytes map;
  for (Byte i = 0; i < 10; ++i) map.insert(map.end(), {i, Byte(i + 100), 200});
  TIEBitmap bmp;
  TIOParamsVals params;
  const TTgaRead r = ReadTga(TgaCat(TgaCat(h, map), {255, 251}), bmp, params);
  ASSERT_FALSE(r.Result.Aborted);
  EXPECT_EQ(bmp.GetPixelRGB(0, 0), (TIERGBTriple{5, 105, 200}));
  EXPECT_EQ(bmp.GetPixelRGB(1, 0), (TIERGBTriple{1, 101, 200}));
  EXPECT_EQ(params.ColorMapCount, 10);

  // Entries of 96 bits are skipped by their 12 bytes.
  TBytes wide = h;
  wide[7] = 96;
  IEPutLE16(&wide[3], 0);
  IEPutLE16(&wide[5], 2);
  EXPECT_FALSE(ReadTga(TgaCat(TgaCat(wide, TBytes(24, 7)), {0, 255}), bmp, params).Result.Aborted);
  EXPECT_EQ(bmp.GetPixelRGB(1, 0), (TIERGBTriple{252, 252, 252}));
  // Entries of 8 bits are skipped by their size; the default 3-3-2 palette stays.
  h[7] = 8;
  IEPutLE16(&h[3], 0);
  IEPutLE16(&h[5], 3);
  const TTgaRead skipped = ReadTga(TgaCat(TgaCat(h, {9, 9, 9}), {0, 255}), bmp, params);
  ASSERT_FALSE(skipped.Result.Aborted);
  EXPECT_EQ(bmp.GetPixelRGB(0, 0), (TIERGBTriple{60, 28, 28}));
  EXPECT_EQ(bmp.GetPixelRGB(1, 0), (TIERGBTriple{252, 252, 252}));

  // 16-bit map entries and pixels: five bits shifted by three, the top bit ignored.
  TBytes h16 = TgaHeader(1, 8, 1, 1);
  h16[1] = 1, h16[5] = 1, h16[7] = 16;
  ASSERT_FALSE(ReadTga(TgaCat(h16, {0x1F, 0xFC, 0}), bmp, params).Result.Aborted);
  EXPECT_EQ(bmp.GetPixelRGB(0, 0), (TIERGBTriple{248, 0, 248}));
}

TDateTime FixedNow() { return EncodeDate(2026, 3, 4) + EncodeTime(5, 6, 7, 0); }

TEST(TgaReader, WithoutAFooterTheDefaultsStay) {
  SetClock(FixedNow);
  TIEBitmap bmp;
  TIOParamsVals params;
  params.TGA_Author = "old", params.TGA_Gamma = 1.0, params.TGA_KeyColor = TIERGBTriple{1, 2, 3};
  ASSERT_FALSE(ReadTga(TgaCat(TgaHeader(2, 24, 1, 1), {1, 2, 3}), bmp, params).Result.Aborted);
  SetClock(nullptr);
  EXPECT_EQ(params.TGA_Author, "");
  EXPECT_EQ(params.TGA_JobName, "");
  EXPECT_EQ(params.TGA_Date, EncodeDate(2026, 3, 4));
  EXPECT_EQ(params.TGA_KeyColor, (TIERGBTriple{0, 0, 0}));
  EXPECT_EQ(params.TGA_AspectRatio, 1.0);
  EXPECT_EQ(params.TGA_Gamma, 2.2);
  EXPECT_EQ(params.DpiX, IEDefaultDpiX);
}

// Our files: every depth, read back by ImageMagick and netpbm, with the extension area read back.
TEST(TgaWriter, FilesReadBackByTheToolsWithTheirExtensionArea) {
  TScratchDir dir;
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && convert -size 29x13 -seed 5 plasma: -depth 8 src.ppm"));
  const TRefImage ref = ReadPpmFile(dir / "src.ppm");
  TIEBitmap src;
  src.Allocate(ref.Width, ref.Height, ie24RGB);
  for (Integer y = 0; y < ref.Height; ++y)
    std::memcpy(src.GetScanline(y), &ref.Pixels[size_t(y) * ref.Width], size_t(ref.Width) * 3);
  // No tool reads 1-bit files: that one is checked against the threshold of the source. Sixteen
  // colours are 8-bit indexes into a 16-entry map, read by the tools like any mapped file.
  struct TDepth {
    const char* Name;
    Integer Bps, Spp;
    bool Rle, Grey;
    Integer Type, Depth;
  } depths[] = {
      {"1 bit", 1, 1, true, false, 3, 1},       {"16 colours", 4, 1, true, false, 1, 8},
      {"8 bits mapped", 8, 1, true, false, 9, 8}, {"8 bits grey", 8, 1, false, true, 3, 8},
      {"24 bits raw", 8, 3, false, false, 2, 24}, {"24 bits rle", 8, 3, true, false, 10, 24},
  };
  for (const TDepth& d : depths) {
    SCOPED_TRACE(d.Name);
    TIOParamsVals p;
    p.BitsPerSample = d.Bps, p.SamplesPerPixel = d.Spp, p.TGA_Compressed = d.Rle, p.TGA_Grayscale = d.Grey;
    p.TGA_Author = "Лаборатория";
    p.TGA_JobName = "job";
    p.TGA_Date = EncodeDate(2025, 11, 30) + EncodeTime(13, 14, 15, 0);
    p.TGA_ImageID = "scan 7";
    const TWriteResult w = WriteTga(src, p);
    ASSERT_FALSE(w.Aborted);
    EXPECT_EQ(w.Data[2], d.Type);
    EXPECT_EQ(w.Data[16], d.Depth);
    EXPECT_EQ(w.Data[17], 0x20);
    EXPECT_EQ(p.TGA_Compressed, d.Type >= 9);
    WriteFile(dir / "o.tga", w.Data);
    TBytes magick;
    if (d.Depth >= 8) {
      magick = MagickRGB(dir / "o.tga");
      ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && tgatoppm o.tga > n.ppm"));
      EXPECT_TRUE(SameRGB(MagickRGB(dir / "n.ppm"), magick, 29));
    }
    TIEBitmap back;
    TIOParamsVals rp;
    const TTgaRead r = ReadTga(w.Data, back, rp);
    ASSERT_FALSE(r.Result.Aborted);
    if (d.Bps == 4) {
      EXPECT_EQ(w.Data[1], 1);
      EXPECT_EQ(IEGetLE16(&w.Data[5]), 16);
      EXPECT_EQ(rp.ColorMapCount, 16);
      std::set<std::array<Byte, 3>> colours;
      for (size_t i = 0; i + 2 < magick.size(); i += 3) colours.insert({magick[i], magick[i + 1], magick[i + 2]});
      EXPECT_LE(colours.size(), 16u);
      EXPECT_GT(colours.size(), 8u);
    }
    if (d.Depth == 1) {
      TIEBitmap bilevel;
      bilevel.Assign(src);
      bilevel.SetPixelFormat(ie1g);
      EXPECT_TRUE(SameRGB(ImageRGB(bilevel), ImageRGB(back), 29));
    } else {
      EXPECT_TRUE(SameRGB(magick, ImageRGB(back), 29));
    }
    EXPECT_EQ(rp.TGA_ImageID, "scan 7");
    EXPECT_EQ(rp.TGA_Author, "Лаборатория");
    EXPECT_EQ(rp.TGA_JobName, "job");
    EXPECT_EQ(rp.TGA_Date, EncodeDate(2025, 11, 30) + EncodeTime(13, 14, 15, 0));
    EXPECT_EQ(rp.TGA_Gamma, 2.2);
    EXPECT_EQ(rp.TGA_AspectRatio, 1.0);
  }
}

TEST(TgaWriter, ExtensionAreaFieldsAndTheFooter) {
  TIEBitmap b;
  b.Allocate(3, 2, ie24RGB);
  TIOParamsVals p;
  p.BitsPerSample = 8, p.SamplesPerPixel = 3;
  p.TGA_Gamma = 2.2, p.TGA_AspectRatio = 1.0, p.TGA_KeyColor = TIERGBTriple{30, 20, 10};
  p.TGA_Author = std::string(60, 'a');
  p.TGA_JobName = std::string(45, 'j');
  p.TGA_ImageID = std::string(300, 'i');
  const TWriteResult w = WriteTga(b, p);
  ASSERT_FALSE(w.Aborted);
  EXPECT_EQ(w.Data[0], 255);  // 254 characters and the zero
  const TBytes& d = w.Data;
  const size_t footer = d.size() - TgaFooterSize;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&d[footer + 8]), 18), std::string(TgaSignature, 18));
  const size_t e = IEGetLE32(&d[footer]);
  EXPECT_EQ(e, footer - TgaExtensionSize);
  EXPECT_EQ(IEGetLE16(&d[e]), TgaExtensionSize);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&d[e + 2])), std::string(40, 'a'));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&d[e + 379])), std::string(40, 'j'));
  EXPECT_EQ(TBytes(&d[e + 470], &d[e + 474]), (TBytes{0, 10, 20, 30}));
  EXPECT_EQ(IEGetLE16(&d[e + 474]), 10000);
  EXPECT_EQ(IEGetLE16(&d[e + 476]), 10000);
  EXPECT_EQ(IEGetLE16(&d[e + 478]), 22000);
  EXPECT_EQ(IEGetLE16(&d[e + 480]), 10000);
}

TEST(TgaWriter, AlphaGivesThirtyTwoBitsAndOtherFormatsAreRefused) {
  TIEBitmap b;
  b.Allocate(2, 2, ie24RGB);
  TIEMask alpha;
  alpha.AllocateBits(2, 2, 8);
  alpha.Fill(255);
  alpha.GetScanline(1)[1] = 7;
  alpha.Full = false;
  TIOParamsVals p;
  p.BitsPerSample = 8, p.SamplesPerPixel = 3;
  const TWriteResult w = WriteTga(b, p, &alpha);
  ASSERT_FALSE(w.Aborted);
  EXPECT_EQ(w.Data[16], 32);
  EXPECT_EQ(w.Data[17], 0x28);
  EXPECT_FALSE(p.TGA_Compressed);
  TIEBitmap back;
  TIOParamsVals rp;
  const TTgaRead r = ReadTga(w.Data, back, rp);
  ASSERT_NE(r.Mask, nullptr);
  EXPECT_EQ(TgaMaskBytes(*r.Mask), (TBytes{255, 255, 255, 7}));

  for (TIEPixelFormat pf : {ie8g, ie8p, ie16g}) {
    TIEBitmap other;
    other.Allocate(2, 2, pf);
    const TWriteResult refused = WriteTga(other, p);
    EXPECT_TRUE(refused.Aborted);
    EXPECT_TRUE(refused.Data.empty());
  }
}

// A 1-bit image whose parameters still say 8 bits x 3 samples (a fresh component's, or those of
// the colour file loaded before): the file holds the image's pixels at the parameters' depth, as
// ImageMagick reads them, and two saves give the same bytes.
TEST(TgaWriter, TrueColourDepthsOfABilevelImageHoldItsPixels) {
  TScratchDir dir;
  TIEBitmap bilevel;
  bilevel.Allocate(37, 5, ie1g);
  for (Integer y = 0; y < 5; ++y)
    for (Integer x = 0; x < 37; ++x) bilevel.SetPixelBit(x, y, (x + 2 * y) % 3 != 0);
  TIEMask alpha;
  alpha.AllocateBits(37, 5, 8);
  alpha.Fill(200);
  alpha.Full = false;
  const struct {
    const char* Name;
    bool Rle;
    const TIEMask* Alpha;
    Integer Depth;
  } cases[] = {{"24 bits raw", false, nullptr, 24}, {"24 bits rle", true, nullptr, 24}, {"32 bits", false, &alpha, 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TIOParamsVals p;
    p.BitsPerSample = 8, p.SamplesPerPixel = 3, p.TGA_Compressed = c.Rle;
    const TWriteResult w = WriteTga(bilevel, p, c.Alpha);
    ASSERT_FALSE(w.Aborted);
    EXPECT_EQ(w.Data[16], c.Depth);
    EXPECT_EQ(WriteTga(bilevel, p, c.Alpha).Data, w.Data);
    WriteFile(dir / "o.tga", w.Data);
    EXPECT_TRUE(SameRGB(MagickRGB(dir / "o.tga"), ImageRGB(bilevel), 37));
  }
}

TEST(TgaRle, PacketsOfOneRow) {
  struct TCase {
    TBytes Pixels;
    TBytes Code;
  } cases[] = {
      {{5, 5, 5}, {0x82, 5}},
      {{1, 2, 3}, {0x02, 1, 2, 3}},
      {{1, 2, 2, 3}, {0x00, 1, 0x81, 2, 0x00, 3}},
      {TBytes(130, 4), {0xFF, 4, 0x81, 4}},
  };
  for (const TCase& c : cases) {
    TBytes out(size_t(TgaRleCapacity(Integer(c.Pixels.size()), 1)));
    const Integer n = EncodeTgaRow(c.Pixels.data(), Integer(c.Pixels.size()), 1, out.data());
    EXPECT_EQ(TBytes(out.begin(), out.begin() + n), c.Code);
  }
  // The worst row for the code's length: single pixels between runs of two, each a packet.
  {
    TBytes worst;
    for (Integer i = 0; i < 30; ++i) worst.insert(worst.end(), {Byte(3 * i), Byte(3 * i + 1), Byte(3 * i + 1)});
    TBytes out(size_t(TgaRleCapacity(Integer(worst.size()), 1)) + 8, 0xEE);
    const Integer n = EncodeTgaRow(worst.data(), Integer(worst.size()), 1, out.data());
    EXPECT_LE(n, TgaRleCapacity(Integer(worst.size()), 1));
    EXPECT_EQ(n, 30 * 4);
  }
  // Raw packets: 127 pixels at most, 128 when that reaches the row's end.
  for (Integer count : {128, 129, 300}) {
    TBytes pixels(static_cast<size_t>(count));
    for (Integer i = 0; i < count; ++i) pixels[i] = Byte(i % 2);
    TBytes out(size_t(TgaRleCapacity(count, 1)));
    const Integer n = EncodeTgaRow(pixels.data(), count, 1, out.data());
    EXPECT_EQ(out[0], count == 128 ? 127 : 126) << count;
    // Decoding gives the pixels back.
    TBytes decoded;
    for (Integer i = 0; i < n;) {
      const Integer h = out[i++], k = (h & 127) + 1;
      if (h & 128) decoded.insert(decoded.end(), size_t(k), out[i++]);
      else decoded.insert(decoded.end(), &out[i], &out[i] + k), i += k;
    }
    EXPECT_EQ(decoded, pixels) << count;
  }
}

// Each damaged file is refused with its reason; a file cut short says where its data end.
TEST(TgaReader, DamagedFilesFailWithTheirReason) {
  TBytes good = TgaCat(TgaHeader(10, 24, 4, 4), {0x8F, 1, 2, 3});
  auto with = [&](auto Change) {
    TBytes f = good;
    Change(f);
    return f;
  };
  TBytes bigMap = TgaHeader(1, 8, 2, 2);
  bigMap[1] = 1, bigMap[7] = 24;
  IEPutLE16(&bigMap[5], 65535);
  struct TCase {
    const char* Name;
    TBytes Data;
    TIEAbortKind Kind;
    Int64 At;
  };
  const TCase cases[] = {
      {"empty", {}, TIEAbortKind::CutShort, 0},
      {"header cut", TBytes(good.begin(), good.begin() + 10), TIEAbortKind::CutShort, 10},
      {"type 4", with([](TBytes& f) { f[2] = 4; }), TIEAbortKind::BadHeader, -1},
      {"depth 12", with([](TBytes& f) { f[16] = 12; }), TIEAbortKind::BadHeader, -1},
      {"map type 2", with([](TBytes& f) { f[1] = 2; }), TIEAbortKind::BadHeader, -1},
      {"width 0", with([](TBytes& f) { IEPutLE16(&f[12], 0); }), TIEAbortKind::BadHeader, -1},
      {"ID past the end", with([](TBytes& f) { f[0] = 200; }), TIEAbortKind::CutShort, 22},
      {"map past the end", bigMap, TIEAbortKind::CutShort, 18},
      // A run of 8 pixels where the image has 16: the rows end with the data.
      {"pixels cut", with([](TBytes& f) { f[18] = 0x87; }), TIEAbortKind::CutShort, 22},
      {"4 bits", with([](TBytes& f) { f[16] = 4; }), TIEAbortKind::Unsupported, -1},
      {"run-length 1 bit", with([](TBytes& f) { f[16] = 1, f[2] = 11; }), TIEAbortKind::Unsupported, -1},
      {"footer pointing outside", TgaCat(good, [] {
         TBytes footer(TgaFooterSize, 0);
         IEPutLE32(&footer[0], 0x7FFFFFF0);
         std::memcpy(&footer[8], TgaSignature, 18);
         return footer;
       }()), TIEAbortKind::None, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TIEBitmap b;
    TIOParamsVals p;
    const TTgaRead r = ReadTga(c.Data, b, p);
    EXPECT_EQ(r.Result.Aborted, c.Kind != TIEAbortKind::None);
    EXPECT_EQ(r.Result.Reason.Kind, c.Kind);
    EXPECT_EQ(r.Result.Reason.At, c.At);
  }
  TIEBitmap b;
  TIOParamsVals p;
  ReadTga(cases[std::size(cases) - 1].Data, b, p);
  EXPECT_EQ(p.TGA_Gamma, 2.2);  // the area is ignored, the image read
  // Every cut of a good file fails, never read past its data: inside the header it is cut short
  // where it ends; inside the pixels, whose length the header fixes, they run to the end of the
  // file and are cut there.
  TBytes raw = TgaCat(TgaHeader(2, 32, 5, 3), TBytes(60, 9));
  for (size_t n = 0; n < raw.size(); n += 3) {
    SCOPED_TRACE(n);
    const TTgaRead r = ReadTga(TBytes(raw.begin(), raw.begin() + long(n)), b, p);
    const bool header = n < TgaHeaderSize;
    EXPECT_EQ(r.Result.Reason.Kind, TIEAbortKind::CutShort);
    EXPECT_EQ(r.Result.Reason.At, Int64(n));
  }
}

// Grey images of 16 bits (types 3 and 11) hold a grey byte and an alpha byte per pixel, raw and
// run-length coded alike.
TEST(TgaReader, SixteenBitGreyCarriesAlpha) {
  const TBytes grey = {10, 60, 200, 255, 90, 30, 250, 0};
  const TBytes alpha = {255, 128, 0, 40, 200, 10, 250, 255};
  TBytes raw;
  for (size_t i = 0; i < grey.size(); ++i) raw.insert(raw.end(), {grey[i], alpha[i]});
  TBytes packed = {0x03};  // four raw pixels, then a run of one and three raw
  packed.insert(packed.end(), raw.begin(), raw.begin() + 8);
  packed.insert(packed.end(), {0x80, grey[4], alpha[4], 0x02});
  packed.insert(packed.end(), raw.begin() + 10, raw.end());
  for (const auto& [type, data] : {std::pair{3, raw}, std::pair{11, packed}}) {
    SCOPED_TRACE(type);
    TIEBitmap b;
    TIOParamsVals p;
    const TTgaRead r = ReadTga(TgaCat(TgaHeader(type, 16, 4, 2), data), b, p);
    ASSERT_FALSE(r.Result.Aborted);
    EXPECT_EQ(p.BitsPerSample, 8);
    EXPECT_EQ(p.SamplesPerPixel, 2);
    ASSERT_EQ(b.GetWidth(), 4);
    for (Integer i = 0; i < 8; ++i) {
      const Byte g = grey[size_t(i)];
      EXPECT_EQ(b.GetPixelRGB(i % 4, i / 4), (TIERGBTriple{g, g, g})) << i;
    }
    ASSERT_NE(r.Mask, nullptr);
    EXPECT_EQ(TgaMaskBytes(*r.Mask), alpha);
  }
}

// A header declaring more pixels than the data can hold is refused before any pixel memory is
// taken: a 21-byte raw file of 30000 x 30000 and a 69-byte run-length file of 22627 x 26435 (no
// packet gives more than 128 pixels). Files that hold their pixels still read.
TEST(TgaReader, SizesTheDataCannotDescribeAreRefusedBeforeAllocating) {
  struct TCase {
    const char* Name;
    TBytes Data;
    bool Reads;
  };
  const TCase cases[] = {
      {"raw 30000 x 30000 in 21 bytes", TgaCat(TgaHeader(2, 24, 30000, 30000), {1, 2, 3}), false},
      {"run-length 22627 x 26435 in 69 bytes", TgaCat(TgaHeader(10, 24, 22627, 26435), TBytes(51, 0xFF)), false},
      {"grey 1 bit, one row short", TgaCat(TgaHeader(3, 1, 16, 3), TBytes(4, 0xAA)), false},
      {"raw 4 x 4, every pixel there", TgaCat(TgaHeader(2, 24, 4, 4), TBytes(48, 7)), true},
      {"one packet of 128 pixels", TgaCat(TgaHeader(10, 24, 16, 8), {0xFF, 1, 2, 3}), true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TIEBitmap b;
    TIOParamsVals p;
    const TTgaRead r = ReadTga(c.Data, b, p);
    EXPECT_EQ(r.Result.Aborted, !c.Reads);
    if (!c.Reads) {
      // Raw rows run to the end of the file: cut there; runs cannot fill the size.
      const bool rle = c.Data[2] == 10;
      EXPECT_EQ(b.GetWidth(), 0);  // nothing was allocated
      EXPECT_EQ(r.Result.Reason.Kind, rle ? TIEAbortKind::SizeBeyondData : TIEAbortKind::CutShort);
      EXPECT_EQ(r.Result.Reason.At, rle ? -1 : Int64(c.Data.size()));
    }
  }
}

}  // namespace
