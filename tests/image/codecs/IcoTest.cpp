// Icons and cursors: files made by ImageMagick read as it reads them, hand-made directories and
// DIBs for the rules of the format, our icons read back by ImageMagick, and damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "CodecTestKit.h"
#include "image/codecs/IECodecIO.h"
#include "image/codecs/ico/IcoCodec.h"
#include "image/params/IOSettings.h"
#include "image/model/mask/TIEMask.h"
#include "platform/rtl/MemoryStream.h"

namespace {

struct TIcoRead {
  TReadResult Result;
  std::unique_ptr<TIEMask> Mask;
};

TIcoRead ReadIcon(const TBytes& Data, TIEBitmap& Bmp, TIOParamsVals& Params, bool Cursor = false,
                  bool ParamsOnly = false) {
  TIcoRead r;
  r.Result = RunReader(Data, [&](TStream& s, TIEIOProgressRec& p) {
    if (Cursor) ReadCurStream(s, Bmp, Params, p, {.ParamsOnly = ParamsOnly, .AlphaMask = ParamsOnly ? nullptr : &r.Mask});
    else ReadIcoStream(s, Bmp, Params, p, {.ParamsOnly = ParamsOnly, .AlphaMask = ParamsOnly ? nullptr : &r.Mask});
  });
  return r;
}

TBytes MaskBytes(const TIEMask& Mask) {
  TBytes out;
  for (Integer y = 0; y < Mask.Height(); ++y) out.insert(out.end(), Mask.GetScanline(y), Mask.GetScanline(y) + Mask.Width());
  return out;
}

// One directory image: entry fields and its data.
struct TEntry {
  Byte Width = 0, Height = 0, Colors = 0;
  Word Planes = 0, BitCount = 0;
  TBytes Data;
};

TBytes IconFile(const std::vector<TEntry>& Entries, Word Type = 1) {
  TBytes f(6 + 16 * Entries.size(), 0);
  IEPutLE16(&f[2], Type);
  IEPutLE16(&f[4], Word(Entries.size()));
  for (size_t i = 0; i < Entries.size(); ++i) {
    const TEntry& e = Entries[i];
    Byte* d = &f[6 + 16 * i];
    d[0] = e.Width, d[1] = e.Height, d[2] = e.Colors;
    IEPutLE16(d + 4, e.Planes);
    IEPutLE16(d + 6, e.BitCount);
    IEPutLE32(d + 8, Cardinal(e.Data.size()));
    IEPutLE32(d + 12, Cardinal(f.size()));
    f.insert(f.end(), e.Data.begin(), e.Data.end());
  }
  return f;
}

// A DIB of Width x Height: header, Palette quads, colour rows and AND rows (bottom-up, padded).
// Colour(x, y) gives the row bytes' value of a pixel (an index, or packed blue-green-red-alpha).
TBytes Dib(Integer Width, Integer Height, Integer Bits, const std::vector<TIERGBTriple>& Palette,
           const std::function<Cardinal(Integer, Integer)>& Colour, const std::function<bool(Integer, Integer)>& Clear,
           bool WithAnd = true, Integer HeaderWidth = 0, Integer HeaderHeight = 0) {
  TBytes d(40, 0);
  IEPutLE32(&d[0], 40);
  IEPutLE32(&d[4], HeaderWidth ? HeaderWidth : Width);
  IEPutLE32(&d[8], 2 * (HeaderHeight ? HeaderHeight : Height));
  IEPutLE16(&d[12], 1);
  IEPutLE16(&d[14], Bits);
  IEPutLE32(&d[24], 3780);  // 96 dpi
  IEPutLE32(&d[28], 3780);
  for (const TIERGBTriple& c : Palette) d.insert(d.end(), {c.rgbtBlue, c.rgbtGreen, c.rgbtRed, 0});
  const Integer rowLen = (Width * Bits + 31) / 32 * 4, andLen = (Width + 31) / 32 * 4;
  for (Integer y = Height - 1; y >= 0; --y) {
    TBytes row(rowLen, 0);
    for (Integer x = 0; x < Width; ++x) {
      const Cardinal v = Colour(x, y);
      switch (Bits) {
        case 1: row[x / 8] |= Byte((v & 1) << (7 - x % 8)); break;
        case 4: row[x / 2] |= Byte((v & 15) << (x & 1 ? 0 : 4)); break;
        case 8: row[x] = Byte(v); break;
        case 24: IEPutLE16(&row[x * 3], v), row[x * 3 + 2] = Byte(v >> 16); break;
        default: IEPutLE32(&row[x * 4], v);
      }
    }
    d.insert(d.end(), row.begin(), row.end());
  }
  if (WithAnd)
    for (Integer y = Height - 1; y >= 0; --y) {
      TBytes row(andLen, 0);
      for (Integer x = 0; x < Width; ++x)
        if (Clear(x, y)) row[x / 8] |= Byte(0x80 >> (x % 8));
      d.insert(d.end(), row.begin(), row.end());
    }
  return d;
}

const auto NoneClear = [](Integer, Integer) { return false; };

// An icon entry with an AND mask and no alpha of its own is transparent exactly where the mask
// says: pixels of partial alpha in the source (from resampling) come out fully opaque or fully
// clear, the settled ones as the tool reads them.
::testing::AssertionResult SameWhereSettled(const TBytes& Ours, const TBytes& Tool) {
  if (Ours.size() != Tool.size()) return ::testing::AssertionFailure() << "sizes " << Ours.size() << " " << Tool.size();
  for (size_t i = 0; i < Ours.size(); ++i) {
    const bool settled = Tool[i] == 0 || Tool[i] == 255;
    if ((settled && Ours[i] != Tool[i]) || (Ours[i] != 0 && Ours[i] != 255))
      return ::testing::AssertionFailure() << "pixel " << i << ": " << int(Ours[i]) << " vs " << int(Tool[i]);
  }
  return ::testing::AssertionSuccess();
}

TEST(IcoReader, ImageMagickIconsReadAsItReadsThem) {
  TScratchDir dir;
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && convert -size 48x48 -seed 5 plasma: -alpha set -channel A -fx 'i<20?1:0' +channel "
                 "src.png && convert src.png -depth 8 -define icon:auto-resize=256,48,32,16 multi.ico && "
                 "convert src.png -alpha off -colors 16 -type palette p4.ico && "
                 "convert src.png -alpha off -colors 200 -type palette p8.ico"));
  struct TCase {
    const char* File;
    Integer Index;
    Integer Size, Bits;
    bool Alpha;
  } cases[] = {
      {"multi.ico", 0, 256, 8, true},  // PNG-coded
      {"multi.ico", 1, 48, 32, true},  {"multi.ico", 2, 32, 32, true}, {"multi.ico", 3, 16, 32, true},
      {"p4.ico", 0, 48, 4, false},     {"p8.ico", 0, 48, 8, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.File << " " << c.Index);
    const std::string src = dir / c.File + "[" + std::to_string(c.Index) + "]";
    ASSERT_TRUE(Sh("convert '" + src + "' -alpha off -depth 8 '" + dir / "rgb.ppm" + "' && convert '" + src +
                   "' -alpha extract -depth 8 gray:'" + dir / "alpha.raw" + "'"));
    TIEBitmap bmp;
    TIOParamsVals params;
    params.ICO_ImageIndex = c.Index;
    const TIcoRead r = ReadIcon(ReadFile(dir / c.File), bmp, params);
    ASSERT_FALSE(r.Result.Aborted);
    EXPECT_EQ(params.Width, c.Size);
    EXPECT_EQ(bmp.GetWidth(), c.Size);
    EXPECT_EQ(params.BitsPerSample, c.Bits == 32 ? 8 : c.Bits);
    EXPECT_EQ(params.DpiX, params.DpiX > 0 ? params.DpiX : -1);
    const TBytes alpha = ReadFile(dir / "alpha.raw"), rgb = MagickRGB(dir / "rgb.ppm"), ours = ImageRGB(bmp);
    ASSERT_EQ(ours.size(), rgb.size());
    for (size_t p = 0; p < alpha.size(); ++p)
      if (alpha[p] == 255) { ASSERT_EQ(TBytes(&ours[p * 3], &ours[p * 3 + 3]), TBytes(&rgb[p * 3], &rgb[p * 3 + 3])) << p; }
    if (c.Alpha) {
      ASSERT_NE(r.Mask, nullptr);
      EXPECT_EQ(MaskBytes(*r.Mask), alpha);  // the entries' own alpha, soft edges kept
    } else {
      EXPECT_EQ(r.Mask, nullptr);
    }
  }
  // The directory's sizes and bit counts: the 256-pixel entry (width byte 0) counts as 256.
  TIEBitmap bmp;
  TIOParamsVals params;
  ASSERT_FALSE(ReadIcon(ReadFile(dir / "multi.ico"), bmp, params, false, true).Result.Aborted);
  EXPECT_EQ(params.ICO_ImageSizes[0], (TIEICOImageSize{256, 256}));
  EXPECT_EQ(params.ICO_ImageSizes[1], (TIEICOImageSize{48, 48}));
  EXPECT_EQ(params.ICO_ImageSizes[3], (TIEICOImageSize{16, 16}));
  EXPECT_EQ(params.ICO_ImageSizes[4], (TIEICOImageSize{0, 0}));
  EXPECT_EQ(params.ICO_ImageBitCounts[2], 32);
  EXPECT_TRUE(bmp.IsEmpty());
}

// Icon entries stored as PNG decode through the PNG reader, with their alpha.
TEST(IcoReader, PngEntriesDecodeWithTheirAlpha) {
  TScratchDir dir;
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && convert -size 32x24 -seed 2 plasma: -alpha set -channel A -fx 'j<8?0:1' +channel "
                 "png32:a.png && convert a.png -alpha extract -depth 8 gray:alpha.raw"));
  const TBytes png = ReadFile(dir / "a.png");
  TIEBitmap bmp;
  TIOParamsVals params;
  const TIcoRead r = ReadIcon(IconFile({{32, 24, 0, 1, 32, png}}), bmp, params);
  ASSERT_FALSE(r.Result.Aborted);
  EXPECT_EQ(bmp.GetWidth(), 32);
  EXPECT_FALSE(bmp.HasAlphaChannel());
  ASSERT_NE(r.Mask, nullptr);
  EXPECT_EQ(MaskBytes(*r.Mask), ReadFile(dir / "alpha.raw"));
}

TEST(IcoReader, EdgeCasesOfTheFormat) {
  TIEBitmap bmp;
  TIOParamsVals params;
  // A whole BMP file in place of the directory.
  {
    TScratchDir dir;
    ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && convert -size 5x4 xc:red bmp3:a.bmp"));
    const TIcoRead r = ReadIcon(ReadFile(dir / "a.bmp"), bmp, params);
    ASSERT_FALSE(r.Result.Aborted);
    EXPECT_EQ(bmp.GetPixelRGB(4, 3), (TIERGBTriple{0, 0, 255}));
  }
  const auto red = [](Integer, Integer) { return Cardinal(0xFF0000); };
  // 32 bits: the alpha bytes win over the AND mask, soft edges included; where the bytes carry no
  // alpha (all 0) the mask gives it, and without a mask the image is opaque.
  const auto soft = [](Integer x, Integer) { return Cardinal(x * 0x50) << 24 | 0xFF0000u; };
  const auto none = [](Integer, Integer) { return 0x00FF0000u; };
  const auto rightClear = [](Integer x, Integer) { return x >= 2; };
  struct TAlphaCase {
    const char* Name;
    std::function<Cardinal(Integer, Integer)> Colour;
    bool WithAnd;
    TBytes Alpha;
  };
  const TAlphaCase alphaCases[] = {
      {"alpha and mask", soft, true, {0, 0x50, 0xA0, 0xF0}},
      {"alpha alone", soft, false, {0, 0x50, 0xA0, 0xF0}},
      {"mask alone", none, true, {255, 255, 0, 0}},
  };
  TIcoRead r;
  for (const TAlphaCase& c : alphaCases) {
    SCOPED_TRACE(c.Name);
    r = ReadIcon(IconFile({{4, 1, 0, 1, 32, Dib(4, 1, 32, {}, c.Colour, rightClear, c.WithAnd)}}), bmp, params);
    ASSERT_FALSE(r.Result.Aborted);
    ASSERT_NE(r.Mask, nullptr);
    EXPECT_EQ(MaskBytes(*r.Mask), c.Alpha);
  }
  r = ReadIcon(IconFile({{4, 1, 0, 1, 32, Dib(4, 1, 32, {}, none, rightClear, false)}}), bmp, params);
  ASSERT_FALSE(r.Result.Aborted);
  EXPECT_EQ(r.Mask, nullptr);
  // 24 bits: the AND mask gives the transparency; the colours stay.
  r = ReadIcon(IconFile({{3, 2, 0, 1, 24, Dib(3, 2, 24, {}, red, rightClear)}}), bmp, params);
  ASSERT_FALSE(r.Result.Aborted);
  ASSERT_NE(r.Mask, nullptr);
  EXPECT_EQ(MaskBytes(*r.Mask), (TBytes{255, 255, 0, 255, 255, 0}));
  EXPECT_EQ(bmp.GetPixelRGB(2, 1), (TIERGBTriple{0, 0, 255}));
  r = ReadIcon(IconFile({{3, 2, 0, 1, 24, Dib(3, 2, 24, {}, red, NoneClear)}}), bmp, params);
  EXPECT_EQ(r.Mask, nullptr);
  // 1 bit: transparent pixels white on a white background, black otherwise; inverting ones the
  // opposite.
  const auto bits = [](Integer x, Integer) { return Cardinal(x & 1); };
  const auto all = [](Integer, Integer) { return true; };
  for (bool white : {true, false}) {
    params.ICO_BackgroundColor = white ? TIERGBTriple{255, 255, 255} : TIERGBTriple{0, 0, 255};
    r = ReadIcon(IconFile({{2, 1, 2, 0, 0, Dib(2, 1, 1, {{0, 0, 0}, {255, 255, 255}}, bits, all)}}), bmp, params);
    ASSERT_FALSE(r.Result.Aborted);
    ASSERT_EQ(bmp.GetPixelFormat(), ie1g);
    EXPECT_EQ(bmp.GetPixelBit(0, 0), white);
    EXPECT_EQ(bmp.GetPixelBit(1, 0), !white);
    ASSERT_NE(r.Mask, nullptr);
    EXPECT_EQ(MaskBytes(*r.Mask), (TBytes{0, 0}));
  }
  params.ICO_BackgroundColor = TIERGBTriple{255, 255, 255};
  // A width and height byte of 0: the image's own header gives the size (256 in a sound file);
  // the entry counts like any other.
  const TBytes small = Dib(2, 2, 24, {}, red, NoneClear);
  const TBytes blue = Dib(3, 3, 24, {}, [](Integer, Integer) { return Cardinal(0x0000FF); }, NoneClear);
  params.ICO_ImageIndex = 1;
  r = ReadIcon(IconFile({{2, 2, 0, 1, 24, small}, {0, 0, 0, 1, 24, blue}, {3, 3, 0, 1, 24, small}}), bmp, params);
  ASSERT_FALSE(r.Result.Aborted);
  EXPECT_EQ(bmp.GetWidth(), 3);
  EXPECT_EQ(bmp.GetPixelRGB(0, 0), (TIERGBTriple{255, 0, 0}));
  EXPECT_EQ(params.ICO_ImageSizes[1].Width, 256);
  EXPECT_EQ(params.ICO_ImageSizes[2].Width, 3);
  // An index past the entries reads nothing and fails.
  params.ICO_ImageIndex = 3;
  TIEBitmap untouched;
  r = ReadIcon(IconFile({{2, 2, 0, 1, 24, small}, {0, 2, 0, 1, 24, small}, {3, 3, 0, 1, 24, blue}}), untouched, params);
  EXPECT_TRUE(r.Result.Aborted);
  EXPECT_TRUE(untouched.IsEmpty());
  params.ICO_ImageIndex = 0;
  // An entry of 32 x 32 whose header says 48 x 96 reads as 48 x 48.
  r = ReadIcon(IconFile({{32, 32, 0, 1, 24, Dib(48, 48, 24, {}, red, NoneClear)}}), bmp, params);
  ASSERT_FALSE(r.Result.Aborted);
  EXPECT_EQ(bmp.GetWidth(), 48);
  EXPECT_EQ(bmp.GetHeight(), 48);
  EXPECT_EQ(params.DpiX, 96);
}

TEST(CurReader, HotSpotAndShortPalettes) {
  // 4 bits, a two-colour palette in the file: indexes past it show black.
  const auto index = [](Integer x, Integer) { return Cardinal(x); };
  const TBytes dib = Dib(4, 1, 4, {{0, 0, 255}, {0, 255, 0}}, index, [](Integer x, Integer) { return x == 3; });
  TIEBitmap bmp;
  TIOParamsVals params;
  params.CUR_BackgroundColor = TIERGBTriple{9, 9, 9};
  const TIcoRead r = ReadIcon(IconFile({{4, 1, 2, 5, 7, dib}}, 2), bmp, params, true);
  ASSERT_FALSE(r.Result.Aborted);
  EXPECT_EQ(params.CUR_HotSpotX, 5);
  EXPECT_EQ(params.CUR_HotSpotY, 7);
  EXPECT_EQ(params.ColorMapCount, 2);
  EXPECT_EQ(bmp.GetPixelRGB(0, 0), (TIERGBTriple{0, 0, 255}));
  EXPECT_EQ(bmp.GetPixelRGB(1, 0), (TIERGBTriple{0, 255, 0}));
  EXPECT_EQ(bmp.GetPixelRGB(2, 0), (TIERGBTriple{0, 0, 0}));
  EXPECT_EQ(bmp.GetPixelRGB(3, 0), (TIERGBTriple{9, 9, 9}));
  // A cursor takes a width byte of 0 from the header, and a size no image can have fails.
  TBytes huge = IconFile({{0, 1, 2, 5, 7, dib}}, 2);
  IEPutLE32(&huge[22 + 4], 0x7FFFFFFF);
  TIEBitmap none;
  EXPECT_TRUE(ReadIcon(huge, none, params, true).Result.Aborted);
  // The cursor's mask comes back as built, full or not.
  ASSERT_NE(r.Mask, nullptr);
  EXPECT_EQ(MaskBytes(*r.Mask), (TBytes{255, 255, 255, 0}));
  TBytes file = IconFile({{4, 1, 2, 5, 7, dib}}, 2);
  TCustomMemoryStream s(file.data(), Int64(file.size()));
  EXPECT_TRUE(IsCurStream(s));
  EXPECT_FALSE(IsIcoStream(s));
}

TEST(IcoReader, DamagedFilesFailCleanly) {
  const auto red = [](Integer, Integer) { return Cardinal(0xFF0000); };
  const TBytes good = IconFile({{4, 4, 0, 1, 24, Dib(4, 4, 24, {}, red, NoneClear)}});
  auto with = [&](auto Change) {
    TBytes f = good;
    Change(f);
    return f;
  };
  const std::pair<const char*, TBytes> cases[] = {
      {"header cut", TBytes(good.begin(), good.begin() + 4)},
      {"data past the end", with([](TBytes& f) { IEPutLE32(&f[6 + 8], 100000); })},
      {"offset past the end", with([](TBytes& f) { IEPutLE32(&f[6 + 12], 0xFFFFFF00); })},
      {"rows past the entry", with([](TBytes& f) { IEPutLE32(&f[6 + 8], 40 + 20); })},
      {"bit count and colours 0", with([](TBytes& f) { IEPutLE16(&f[22 + 14], 0), IEPutLE16(&f[6 + 6], 0); })},
      {"bit count 2", with([](TBytes& f) { IEPutLE16(&f[22 + 14], 2); })},
      {"bit count 64", with([](TBytes& f) { IEPutLE16(&f[22 + 14], 64); })},
      {"damaged PNG entry", IconFile({{4, 4, 0, 1, 32, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0}}})},
      {"no entry", TBytes{0, 0, 1, 0, 0, 0}},
      {"directory cut", with([](TBytes& f) { IEPutLE16(&f[4], 3); f.resize(6 + 16 + 8); })},
  };
  for (const auto& [name, data] : cases) {
    TIEBitmap b;
    TIOParamsVals p;
    EXPECT_TRUE(ReadIcon(data, b, p).Result.Aborted) << name;
  }
  // 8 bits with the AND rows missing: the rows must lie inside the entry.
  const TBytes eight = Dib(4, 4, 8, std::vector<TIERGBTriple>(256), [](Integer, Integer) { return 1u; }, NoneClear, false);
  TIEBitmap b;
  TIOParamsVals p;
  EXPECT_TRUE(ReadIcon(IconFile({{4, 4, 0, 1, 8, eight}}), b, p).Result.Aborted);
  for (size_t n = 0; n < good.size(); n += 5) {
    TIEBitmap c;
    TIOParamsVals q;
    ReadIcon(TBytes(good.begin(), good.begin() + n), c, q);
  }
}

// Entries of 256 pixels (width and height bytes 0) are read: our own 256 x 256 icon and
// ImageMagick's, whose 256 entry is PNG-coded, each against ImageMagick's reading.
TEST(IcoReader, EntriesOf256PixelsAreRead) {
  TScratchDir dir;
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && convert -size 256x256 -seed 5 plasma: -depth 8 src.ppm && "
                 "convert src.ppm -define icon:auto-resize=256,16 magick.ico"));
  const TRefImage ref = ReadPpmFile(dir / "src.ppm");
  TIEBitmap b;
  b.Allocate(256, 256, ie24RGB);
  for (Integer y = 0; y < 256; ++y) std::memcpy(b.GetScanline(y), &ref.Pixels[size_t(y) * 256], 256 * 3);
  TIOParamsVals p;
  const TWriteResult w = RunWriter([&](TStream& s, TIEIOProgressRec& r) { WriteIcoStream(s, b, p, r, {{256, 256}}, {24}); });
  ASSERT_FALSE(w.Aborted);
  ASSERT_EQ(w.Data[6], 0);  // the directory says 256 as 0
  WriteFile(dir / "ours.ico", w.Data);
  for (const char* name : {"ours.ico", "magick.ico"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Sh("convert '" + dir / name + "[0]' -alpha off -depth 8 '" + dir / "back.ppm" + "'"));
    TIEBitmap back;
    TIOParamsVals rp;
    const TIcoRead r = ReadIcon(ReadFile(dir / name), back, rp);
    ASSERT_FALSE(r.Result.Aborted);
    EXPECT_EQ(rp.ICO_ImageSizes[0].Width, 256);
    ASSERT_EQ(back.GetWidth(), 256);
    ASSERT_EQ(back.GetHeight(), 256);
    EXPECT_TRUE(SameRGB(MagickRGB(dir / "back.ppm"), ImageRGB(back), 256));
  }
}

// One 16 x 16 image at 8 bits: the byte layout of the whole file.
TEST(IcoWriter, AnEightBitImageByteForByte) {
  TIEBitmap b;
  b.Allocate(16, 16, ie24RGB);
  for (Integer y = 0; y < 16; ++y)
    for (Integer x = 0; x < 16; ++x) b.SetPixel24(x, y, TIERGBTriple{Byte(x * 16), Byte(y * 16), 100});
  TIOParamsVals p;
  const TWriteResult w =
      RunWriter([&](TStream& s, TIEIOProgressRec& r) { WriteIcoStream(s, b, p, r, {{16, 16}}, {8}); });
  ASSERT_FALSE(w.Aborted);
  const TBytes& f = w.Data;
  ASSERT_EQ(f.size(), 6u + 16 + 40 + 1024 + 16 * 16 + 16 * 4);
  EXPECT_EQ(TBytes(f.begin(), f.begin() + 6), (TBytes{0, 0, 1, 0, 1, 0}));
  EXPECT_EQ(TBytes(&f[6], &f[22]), (TBytes{16, 16, 255, 0, 0, 0, 0, 0, Byte(40 + 1024 + 256 + 64), 5, 0, 0, 22, 0, 0, 0}));
  EXPECT_EQ(IEGetLE32(&f[22 + 8]), 32u);
  EXPECT_EQ(IEGetLE32(&f[22 + 20]), Cardinal(16 * 16 + 16 * 4));  // the true size, mask included
  EXPECT_EQ(TBytes(&f[62], &f[66]), (TBytes{0, 0, 0, 0}));  // entry 0: black, for transparent pixels
  EXPECT_EQ(p.ColorMapCount, 256);
  // Read back: every pixel is one of the palette's colours, nothing transparent.
  TIEBitmap back;
  TIOParamsVals rp;
  const TIcoRead r = ReadIcon(f, back, rp);
  ASSERT_FALSE(r.Result.Aborted);
  EXPECT_EQ(r.Mask, nullptr);
  for (Integer y = 0; y < 16; ++y)
    for (Integer x = 0; x < 16; ++x) {
      const TIERGBTriple c = back.GetPixelRGB(x, y);
      ASSERT_NE(std::find(p.ColorMap.begin() + 1, p.ColorMap.end(), c), p.ColorMap.end()) << x << "," << y;
    }
}

// Several sizes and depths with an alpha channel, read back by ImageMagick and by us.
TEST(IcoWriter, SizesAndDepthsReadBackByImageMagick) {
  TScratchDir dir;
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && convert -size 40x40 -seed 3 plasma: -depth 8 src.ppm"));
  const TRefImage ref = ReadPpmFile(dir / "src.ppm");
  TIEBitmap b;
  b.Allocate(40, 40, ie24RGB);
  for (Integer y = 0; y < 40; ++y) std::memcpy(b.GetScanline(y), &ref.Pixels[size_t(y) * 40], 120);
  TIEBitmap& alpha = *b.GetAlphaChannel();
  for (Integer y = 0; y < 40; ++y)
    for (Integer x = 0; x < 40; ++x) alpha.SetPixel8(x, y, x < 20 ? 255 : 0);
  alpha.Full = false;
  TIOParamsVals p;
  p.BitsPerSample = 8, p.SamplesPerPixel = 3;
  const std::vector<TIEICOImageSize> sizes = {{32, 32}, {16, 16}, {24, 24}, {20, 20}, {8, 8}};
  const std::vector<Integer> bitCounts = {32, 8, 4, 24, 1};
  const TWriteResult w = RunWriter([&](TStream& s, TIEIOProgressRec& r) { WriteIcoStream(s, b, p, r, sizes, bitCounts); });
  ASSERT_FALSE(w.Aborted);
  WriteFile(dir / "o.ico", w.Data);
  EXPECT_EQ(ShOutput("identify -format '%w:%[bit-depth] ' '" + dir / "o.ico" + "'").substr(0, 5), "32:8 ");
  for (Integer i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const std::string src = dir / "o.ico" + "[" + std::to_string(i) + "]";
    ASSERT_TRUE(Sh("convert '" + src + "' -alpha off -depth 8 '" + dir / "rgb.ppm" + "' && convert '" + src +
                   "' -alpha extract -depth 8 gray:'" + dir / "alpha.raw" + "'"));
    TIEBitmap back;
    TIOParamsVals rp;
    rp.ICO_ImageIndex = i;
    rp.ICO_BackgroundColor = TIERGBTriple{0, 0, 0};
    const TIcoRead r = ReadIcon(w.Data, back, rp);
    ASSERT_FALSE(r.Result.Aborted);
    EXPECT_EQ(back.GetWidth(), sizes[i].Width);
    const TBytes a = ReadFile(dir / "alpha.raw"), rgb = MagickRGB(dir / "rgb.ppm"), ours = ImageRGB(back);
    ASSERT_EQ(ours.size(), rgb.size());
    for (size_t k = 0; k < a.size(); ++k)
      if (a[k] == 255) { ASSERT_EQ(TBytes(&ours[k * 3], &ours[k * 3 + 3]), TBytes(&rgb[k * 3], &rgb[k * 3 + 3])) << k; }
    if (r.Mask == nullptr) {
      EXPECT_EQ(a, TBytes(a.size(), 255));  // no transparency in the entry
      continue;
    }
    if (bitCounts[i] == 32) {
      EXPECT_EQ(MaskBytes(*r.Mask), a);  // the entry's own alpha, soft edges kept
    } else {
      EXPECT_TRUE(SameWhereSettled(MaskBytes(*r.Mask), a));
      EXPECT_EQ(r.Mask->GetScanline(0)[0], 255);
      EXPECT_EQ(r.Mask->GetScanline(0)[sizes[i].Width - 1], 0);
    }
  }
}

}  // namespace
