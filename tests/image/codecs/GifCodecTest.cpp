// GIFs made by ImageMagick and giflib's tools read and compared with ImageMagick's decoding; our
// GIFs read back by giftext and ImageMagick; frames, transparency, comments, interlace, damaged files.
#include <gtest/gtest.h>

#include <cstring>

#include "PngTestKit.h"
#include "image/codecs/IECodecIO.h"
#include "image/codecs/gif/GifCodec.h"
#include "image/codecs/gif/GifLzw.h"
#include "image/model/mask/TIEMask.h"
#include "platform/rtl/MemoryStream.h"

namespace {

// The coders are installed before each test because they are global state, which the last test of
// this suite clears on purpose.
class GifTest : public ::testing::Test {
 protected:
  void SetUp() override { GifInstallLzwCoders(); }
};

// What one read leaves besides the bitmap and the parameters. Mask stays null unless the reader
// makes one, and the tests take that to mean an image without transparency.
struct TGifRead {
  TReadResult Result;
  Integer Count = 0;
  std::unique_ptr<TIEMask> Mask;
};

// Reads through RunReader, with the options pointing straight at Count and Mask in the result, so
// both are filled even when the read aborts. A parameters-only read passes no mask pointer.
TGifRead ReadGif(const TBytes& Data, TIEBitmap& Bmp, TIOParamsVals& Params, bool ParamsOnly = false) {
  TGifRead r;
  r.Result = RunReader(Data, [&](TStream& s, TIEIOProgressRec& p) {
    ReadGifStream(s, Bmp, Params, p, {.ParamsOnly = ParamsOnly, .AlphaMask = ParamsOnly ? nullptr : &r.Mask, .ImageCount = &r.Count});
  });
  return r;
}

// Our image with the mask as its alpha (255 without one), red, green, blue, alpha.
TBytes WithMask(TIEBitmap& Bmp, const TIEMask* Mask) {
  TBytes out = ImageRGBA(Bmp);
  // Without a mask the alpha from ImageRGBA stays as it is. With one, the alpha of pixel (x, y) is
  // byte 3 of its group of four, so in an image 20 wide pixel (1, 2) is written at (2 * 20 + 1) *
  // 4 + 3 = 167.
  if (Mask)
    for (Integer y = 0; y < Bmp.GetHeight(); ++y)
      for (Integer x = 0; x < Bmp.GetWidth(); ++x) out[(y * Bmp.GetWidth() + x) * 4 + 3] = Byte(Mask->GetPixel(x, y));
  return out;
}

// Colours compared where the tool shows an opaque pixel, alpha everywhere.
::testing::AssertionResult SameVisible(const TBytes& Tool, const TBytes& Ours, int Width) {
  if (Tool.size() != Ours.size()) return ::testing::AssertionFailure() << "sizes " << Tool.size() << " " << Ours.size();
  for (size_t i = 0; i < Tool.size(); i += 4) {
    // Alpha must match first. Under a transparent pixel a decoder may leave whatever colour it
    // likes, so colours are skipped there. The compared range stops before Tool[i + 3] and so
    // covers just the three colour bytes.
    const bool same = Tool[i + 3] == Ours[i + 3] && (Tool[i + 3] == 0 || std::equal(&Tool[i], &Tool[i + 3], &Ours[i]));
    if (!same)
      return ::testing::AssertionFailure() << "pixel (" << (i / 4) % Width << ", " << (i / 4) / Width << "): tool "
                                           << int(Tool[i]) << "," << int(Tool[i + 1]) << "," << int(Tool[i + 2]) << ","
                                           << int(Tool[i + 3]) << " ours " << int(Ours[i]) << "," << int(Ours[i + 1])
                                           << "," << int(Ours[i + 2]) << "," << int(Ours[i + 3]);
  }
  return ::testing::AssertionSuccess();
}

// One file to make and what the reader should report for it. Bits is the depth of the colour
// table, so 1 << Bits is the expected ColorMapCount. Format matters only as ie1g or not, since the
// test itself chooses between palette and 24-bit output for the colour cases.
struct TGifCase {
  const char* Name;
  const char* Command;  // makes $OUT from $SRC (37 x 23)
  TIEPixelFormat Format;
  bool Transparent, Interlaced;
  int Bits;
};

// ctest and failure messages name the case instead of printing its bytes.
void PrintTo(const TGifCase& Case, std::ostream* Out) { *Out << Case.Name; }

// The first two cases both have a table of two entries, yet only the black and white one is
// expected as ie1g. The transparent case needs 6 bits, as 60 colours and the red fit in 64
// entries. The giflib cases pipe headerless RGB bytes, which is why gif2rgb has to be told the
// size.
const TGifCase GifCases[] = {
    {"bw", "convert $SRC -monochrome $OUT", ie1g, false, false, 1},
    {"two_colours", "convert $SRC -colors 2 $OUT", ie24RGB, false, false, 1},
    {"four", "convert $SRC -colors 4 $OUT", ie24RGB, false, false, 2},
    {"sixteen_interlaced", "convert $SRC -colors 16 -interlace GIF $OUT", ie24RGB, false, true, 4},
    {"full_256", "convert $SRC -colors 256 $OUT", ie24RGB, false, false, 8},
    {"transparent", "convert $SRC -colors 60 -fill red -draw 'rectangle 0,0 9,9' -transparent red $OUT", ie24RGB, true,
     false, 6},
    {"giflib_quantized", "convert $SRC -depth 8 rgb:- | gif2rgb -s 37 23 > $OUT", ie24RGB, false, false, 8},
    {"giflib_quantized_16", "convert $SRC -depth 8 rgb:- | gif2rgb -c 4 -s 37 23 > $OUT", ie24RGB, false, false, 4},
};

// Replaces each key wherever it occurs, with the path in single quotes for the shell: convert $SRC
// becomes convert '/tmp/src.ppm'. The search restarts from the beginning after a replacement, so a
// path must not contain a key, or the loop would not end; nor may it contain a single quote.
std::string Expand(std::string Command, const std::string& Src, const std::string& Out) {
  for (auto [key, value] : {std::pair<std::string, std::string>{"$SRC", Src}, {"$OUT", Out}})
    for (size_t p; (p = Command.find(key)) != std::string::npos;) Command.replace(p, key.size(), "'" + value + "'");
  return Command;
}

// A parameterised suite has its own gtest base class, so it repeats the installation instead of
// deriving from GifTest.
class GifFromTools : public ::testing::TestWithParam<TGifCase> {
 protected:
  void SetUp() override { GifInstallLzwCoders(); }
};

TEST_P(GifFromTools, ReadsAsImageMagickDecodes) {
  const TGifCase& c = GetParam();
  TScratchDir dir;
  const std::string src = dir / "src.ppm", file = dir / "a.gif";
  // The fixed seed gives the same plasma picture on each run, so a failing case can be repeated.
  ASSERT_TRUE(Sh("convert -size 37x23 -seed 7 plasma: -depth 8 '" + src + "'"));
  ASSERT_TRUE(Sh(Expand(c.Command, src, file)));
  for (bool native : {false, true}) {
    TIEBitmap bmp;
    TIOParamsVals params;
    params.NativePixelFormat = native;
    const TGifRead r = ReadGif(ReadFile(file), bmp, params);
    ASSERT_FALSE(r.Result.Aborted);
    EXPECT_EQ(r.Count, 1);
    EXPECT_EQ(params.ImageCount, 1);
    // A black and white file gives ie1g whether or not the native format is asked for. For the
    // others the native read keeps the palette indexes and the plain read expands them to 24 bits.
    EXPECT_EQ(bmp.GetPixelFormat(), c.Format == ie1g ? ie1g : native ? ie8p : ie24RGB);
    EXPECT_EQ(params.BitsPerSample, c.Bits);
    EXPECT_EQ(params.ColorMapCount, 1 << c.Bits);
    EXPECT_EQ(params.GIF_Interlaced, c.Interlaced);
    EXPECT_EQ(params.GIF_FlagTranspColor, c.Transparent);
    EXPECT_EQ(r.Mask != nullptr, c.Transparent);
    EXPECT_EQ(params.Width, 37);
    EXPECT_EQ(params.GIF_WinWidth, 37);
    EXPECT_EQ(params.GIF_Version.substr(0, 3), "GIF");
    EXPECT_EQ(params.GIF_Version.size(), 7u);
    EXPECT_TRUE(SameVisible(MagickRGBA(file), WithMask(bmp, r.Mask.get()), 37)) << native;
    // The whole list is compared, so adding, dropping or moving a progress step in the reader
    // shows up here.
    EXPECT_EQ(r.Result.Reports, (std::vector<Integer>{0, 30, 70, 100}));
  }
}

INSTANTIATE_TEST_SUITE_P(Gif, GifFromTools, ::testing::ValuesIn(GifCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(GifTest, FramesOfAnAnimatedFile) {
  TScratchDir dir;
  const std::string f = dir / "anim.gif";
  ASSERT_TRUE(Sh("convert -size 20x10 -delay 10 -dispose None plasma:red-blue -delay 20 -dispose Background "
                 "plasma:green-yellow -delay 30 -dispose Previous -size 20x10 xc:white -fill black -draw "
                 "'rectangle 2,2 8,6' -transparent white -loop 0 '" + f + "'"));
  const TBytes data = ReadFile(f);
  // The expected actions are the disposal codes of the GIF format: None is 1, Background is 2 and
  // Previous is 3. Each frame has a different delay and action, so values taken from a
  // neighbouring frame are noticed.
  const int delays[] = {10, 20, 30}, actions[] = {1, 2, 3};
  for (Integer index = 0; index < 3; ++index) {
    TIEBitmap bmp;
    TIOParamsVals params;
    params.GIF_ImageIndex = index;
    const TGifRead r = ReadGif(data, bmp, params);
    ASSERT_FALSE(r.Result.Aborted);
    EXPECT_EQ(r.Count, 3);
    EXPECT_EQ(params.ImageCount, 3);
    EXPECT_EQ(params.GIF_DelayTime, delays[index]);
    EXPECT_EQ(params.GIF_Action, actions[index]);
    EXPECT_EQ(params.GIF_FlagTranspColor, index == 2);
    // ImageMagick takes the frame number in brackets after the file name, counted from 0 like
    // GIF_ImageIndex.
    const std::string frame = f + "[" + std::to_string(index) + "]";
    EXPECT_TRUE(SameVisible(MagickRGBA(frame), WithMask(bmp, r.Mask.get()), 20)) << index;
  }
  // An index beyond the frames is no image: the bitmap is left alone, the count told.
  TIEBitmap untouched(3, 3, ie8g);
  TIOParamsVals params;
  params.GIF_ImageIndex = 5;
  const TGifRead r = ReadGif(data, untouched, params);
  EXPECT_EQ(r.Result.Reason.Kind, TIEAbortKind::NoImage);
  EXPECT_EQ(r.Count, 3);
  EXPECT_EQ(untouched.GetWidth(), 3);
}

TEST_F(GifTest, GifbuildFileWithCommentsTransparencyAndInterlace) {
  TScratchDir dir;
  const std::string txt = dir / "t.txt", f = dir / "t.gif";
  // The text is turned into bytes by a lambda called on the spot. The letters a to d stand for
  // table indexes 0 to 3, so background 1 is the green entry and transparent index 2 is the blue
  // one, which the colour checks below rely on.
  WriteFile(txt, [] {
    const std::string s =
        "screen width 4\nscreen height 10\nscreen colors 4\nscreen background 1\npixel aspect byte 0\n\n"
        "screen map\n\trgb 255 000 000 is a\n\trgb 000 255 000 is b\n\trgb 000 000 255 is c\n\trgb 010 020 030 is d\nend\n\n"
        "comment\nfirst line\nend\n\ncomment\nsecond\nend\n\n"
        "graphics control\n\tdisposal mode 2\n\tuser input flag off\n\tdelay 7\n\ttransparent index 2\nend\n\n"
        "image # 1\nimage left 3\nimage top 5\nimage interlaced\nimage bits 4 by 10\n"
        "abcd\nbcda\ncdab\ndabc\naaaa\nbbbb\ncccc\ndddd\nabab\ncdcd\n";
    return TBytes(s.begin(), s.end());
  }());
  ASSERT_TRUE(Sh("gifbuild '" + txt + "' > '" + f + "'"));
  TIEBitmap bmp;
  TIOParamsVals params;
  params.NativePixelFormat = true;
  const TGifRead r = ReadGif(ReadFile(f), bmp, params);
  ASSERT_FALSE(r.Result.Aborted);
  EXPECT_EQ(bmp.GetPixelFormat(), ie8p);
  EXPECT_EQ(params.GIF_XPos, 3);
  EXPECT_EQ(params.GIF_YPos, 5);
  EXPECT_EQ(params.GIF_DelayTime, 7);
  EXPECT_EQ(params.GIF_Action, 2);
  EXPECT_TRUE(params.GIF_Interlaced);
  EXPECT_TRUE(params.GIF_FlagTranspColor);
  EXPECT_EQ(params.GIF_TranspColor.rgbtBlue, 255);
  EXPECT_EQ(params.GIF_Background.rgbtGreen, 255);
  ASSERT_GE(params.GIF_Comments.Count(), 1);
  EXPECT_EQ(params.GIF_Comments.Strings(0), "first line");
  const char* rows[] = {"abcd", "bcda", "cdab", "dabc", "aaaa", "bbbb", "cccc", "dddd", "abab", "cdcd"};
  // The picture is compared in display order, although an interlaced file stores its rows in four
  // passes. For 10 rows these are 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and 9. Rows left
  // in stored order would fail from row 1 on.
  for (Integer y = 0; y < 10; ++y)
    for (Integer x = 0; x < 4; ++x) {
      // In the ie8p format a scanline byte is the table index itself, so it can be checked against
      // the letter without going through the colours.
      EXPECT_EQ(bmp.GetScanline(y)[x], rows[y][x] - 'a') << x << "," << y;
      ASSERT_TRUE(r.Mask);
      EXPECT_EQ(r.Mask->GetPixel(x, y), rows[y][x] == 'c' ? 0 : 255);
    }
}

TEST_F(GifTest, OurFilesReadBackByGiftextAndImageMagick) {
  TScratchDir dir;
  TIEBitmap bmp(41, 27, ie24RGB);
  // Red takes 11 values over 41 columns and green takes 7 over 27 rows. Blue follows from x / 8,
  // which is fixed by x / 4, so it adds no further combinations and the picture has 11 * 7 = 77
  // colours. That lets the checks below ask for exact equality after a write with 8 bits.
  for (Integer y = 0; y < 27; ++y)
    for (Integer x = 0; x < 41; ++x) bmp.SetPixel24(x, y, TIERGBTriple{Byte(x / 4 * 25), Byte(y / 4 * 36), Byte((x / 8) * 60)});
  for (bool interlaced : {false, true}) {
    TIOParamsVals params;
    params.BitsPerSample = 8;
    params.GIF_Interlaced = interlaced;
    params.GIF_XPos = 4;
    params.GIF_YPos = 6;
    params.GIF_DelayTime = 33;
    params.GIF_Action = 1;
    params.GIF_Comments.Add("grain lab");
    params.GIF_Comments.Add("");                     // left out: a zero length ends the extension
    params.GIF_Comments.Add(std::string(300, 'x'));  // split into sub-blocks of 255 and 45
    params.GIF_Comments.Add("last");
    const TWriteResult w = RunWriter([&](TStream& s, TIEIOProgressRec& p) { WriteGifStream(s, bmp, params, p); });
    ASSERT_FALSE(w.Aborted);
    const std::string f = dir / "ours.gif", listing = dir / "ours.txt";
    WriteFile(f, w.Data);
    ASSERT_TRUE(Sh("giftext '" + f + "' > '" + listing + "'"));
    const TBytes text = ReadFile(listing);
    // Giftext parses the file independently of our reader, so an error that our writer and reader
    // share would still show in its listing.
    const std::string t(text.begin(), text.end());
    EXPECT_NE(t.find("GIF file terminated normally"), std::string::npos) << t;
    EXPECT_NE(t.find(interlaced ? "Image is Interlaced" : "Image is Non Interlaced"), std::string::npos);
    EXPECT_NE(t.find("DelayTime: 33"), std::string::npos);
    EXPECT_NE(t.find("Left = 4, Top = 6"), std::string::npos);
    // Exact colours: 77 of them, fewer than the palette holds.
    TBytes tool = MagickRGBA(f);
    EXPECT_TRUE(SameRGBA(tool, ImageRGBA(bmp), 41));

    TIEBitmap back;
    TIOParamsVals read;
    const TGifRead r = ReadGif(w.Data, back, read);
    ASSERT_FALSE(r.Result.Aborted);
    EXPECT_TRUE(SameRGBA(ImageRGBA(bmp), ImageRGBA(back), 41));
    EXPECT_EQ(read.GIF_XPos, 4);
    EXPECT_EQ(read.GIF_YPos, 6);
    EXPECT_EQ(read.GIF_DelayTime, 33);
    EXPECT_EQ(read.GIF_Action, 1);
    EXPECT_EQ(read.GIF_Interlaced, interlaced);
    // Four strings went in and four come out, but not the same four: the empty one is gone, and
    // the one of 300 characters returns as two because the reader gives one string for each
    // sub-block.
    ASSERT_EQ(read.GIF_Comments.Count(), 4);
    EXPECT_EQ(read.GIF_Comments.Strings(0), "grain lab");
    EXPECT_EQ(read.GIF_Comments.Strings(1), std::string(255, 'x'));
    EXPECT_EQ(read.GIF_Comments.Strings(2), std::string(45, 'x'));
    EXPECT_EQ(read.GIF_Comments.Strings(3), "last");
  }
}

TEST_F(GifTest, AlphaReservesTheLastEntry) {
  TIEBitmap bmp(16, 8, ie24RGB);
  for (Integer y = 0; y < 8; ++y)
    for (Integer x = 0; x < 16; ++x) bmp.SetPixel24(x, y, TIERGBTriple{Byte(x * 16), Byte(y * 30), 7});
  TIEBitmap* a = bmp.GetAlphaChannel();
  // Only row 3 gets other alpha values, 0 on the left half and 200 on the right. The mask check at
  // the end expects 0 across the whole row, so a partly transparent pixel has to come back fully
  // transparent, as GIF has no levels between.
  for (Integer x = 0; x < 16; ++x) a->SetPixel8(x, 3, x < 8 ? 0 : 200);
  TIOParamsVals params;
  params.BitsPerSample = 8;
  const TWriteResult w = RunWriter([&](TStream& s, TIEIOProgressRec& p) { WriteGifStream(s, bmp, params, p); });
  ASSERT_FALSE(w.Aborted);
  // The offsets used below are 13 bytes of header and screen descriptor, 256 * 3 = 768 bytes of
  // table and 8 bytes of graphic control extension. This check must come before they are indexed.
  ASSERT_GT(w.Data.size(), 13u + 768 + 8);
  EXPECT_EQ(w.Data[10] & 7, 7);  // 256 entries
  // The extension is expected directly behind the table, at byte 781. Its byte 3 holds the flags,
  // with transparency in bit 0, and its byte 6 is the transparent index, here the last of the 256.
  const Byte* control = &w.Data[13 + 768];
  ASSERT_EQ(control[0], 0x21);
  ASSERT_EQ(control[1], 0xF9);
  EXPECT_EQ(control[3] & 1, 1);
  EXPECT_EQ(control[6], 255);
  TIEBitmap back;
  TIOParamsVals read;
  const TGifRead r = ReadGif(w.Data, back, read);
  ASSERT_TRUE(r.Mask);
  for (Integer y = 0; y < 8; ++y)
    for (Integer x = 0; x < 16; ++x) EXPECT_EQ(r.Mask->GetPixel(x, y), y == 3 ? 0 : 255) << x << "," << y;
}

TEST_F(GifTest, BitDepthsAndBilevelImages) {
  // A width of 19 leaves 3 pixels in the last byte of a row, so the padding bits are exercised
  // too.
  TIEBitmap bw(19, 5, ie1g);
  for (Integer y = 0; y < 5; ++y)
    for (Integer x = 0; x < 19; ++x) bw.SetPixelBit(x, y, (x + y) % 3 == 0);
  for (Integer bits : {1, 2, 12}) {  // 12 from the parameter set is written as 8
    TIOParamsVals params;
    params.BitsPerSample = bits;
    const TWriteResult w = RunWriter([&](TStream& s, TIEIOProgressRec& p) { WriteGifStream(s, bw, params, p); });
    ASSERT_FALSE(w.Aborted);
    // The low three bits of byte 10 hold the table depth less one: 12 bits asked for gives 7
    // there, thus a depth of 8.
    EXPECT_EQ((w.Data[10] & 7) + 1, std::min(bits, 8));
    TIEBitmap back;
    TIOParamsVals read;
    ASSERT_FALSE(ReadGif(w.Data, back, read).Result.Aborted);
    // Only the file with a two-entry table comes back as ie1g. At the greater depths the same
    // black and white pixels arrive as 24-bit, so the comparison is made on expanded colours.
    EXPECT_EQ(back.GetPixelFormat(), bits == 1 ? ie1g : ie24RGB);
    EXPECT_TRUE(SameRGBA(ImageRGBA(bw), ImageRGBA(back), 19)) << bits;
  }
}

// A two-colour image written at 1 bit (as a two-colour GIF reads back) keeps its two colours as the
// table, darker first, and ImageMagick shows them, whether the image holds them in a palette
// (entries past the two unused) or as 24-bit pixels.
TEST_F(GifTest, TwoColourImagesKeepTheirColoursAtOneBit) {
  RequireTools({"convert"});
  TScratchDir dir;
  // Blue, green, red: a red of grey 73 and a blue of grey 59, the darker.
  const TIERGBTriple red{30, 40, 200}, blue{180, 60, 10};
  for (TIEPixelFormat pf : {ie8p, ie24RGB}) {
    SCOPED_TRACE(pf == ie8p ? "palette" : "24-bit");
    TIEBitmap bmp(13, 7, pf);
    if (pf == ie8p) {
      // The other entries get colours that the picture does not use. A writer that took the first
      // entries of the palette, or counted all 256 as colours in use, would then put a wrong table
      // in the file.
      for (Integer i = 0; i < 256; ++i) bmp.SetPaletteColor(i, TIERGBTriple{Byte(i), 255, Byte(255 - i)});
      bmp.SetPaletteColor(3, red);
      bmp.SetPaletteColor(9, blue);
    }
    for (Integer y = 0; y < 7; ++y)
      for (Integer x = 0; x < 13; ++x) {
        // Pixel (0, 0) is red, and red also has the lower palette index, 3 against 9. Neither the
        // order of appearance nor that of the palette puts blue first, so the table check holds
        // only if the writer orders by brightness.
        const bool first = (x + 2 * y) % 3 == 0;
        if (pf == ie8p) bmp.GetScanline(y)[x] = first ? 3 : 9;
        else bmp.SetPixel24(x, y, first ? red : blue);
      }
    TIOParamsVals params;
    params.BitsPerSample = 1;
    const TWriteResult w = RunWriter([&](TStream& s, TIEIOProgressRec& p) { WriteGifStream(s, bmp, params, p); });
    ASSERT_FALSE(w.Aborted);
    const std::string f = dir / "two.gif";
    WriteFile(f, w.Data);
    // The table itself: the darker colour first, the lighter second.
    ASSERT_GE(w.Data.size(), 19u);
    EXPECT_EQ(w.Data[10] & 7, 0);  // two entries
    // File entries are red, green, blue, while TIERGBTriple is filled blue first, so blue{180, 60,
    // 10} is expected as 10, 60, 180.
    EXPECT_EQ(TBytes(w.Data.begin() + 13, w.Data.begin() + 19), (TBytes{10, 60, 180, 200, 40, 30}));
    EXPECT_TRUE(SameRGB(ImageRGB(bmp), MagickRGB(f), 13));
  }
}

// A GIF of one W x H image with a global table of TableBits and the given LZW data.
TBytes MakeGif(Integer W, Integer H, Integer TableBits, const TBytes& Lzw) {
  // The packed byte has the global table flag in bit 7 and the depth less one in its low bits:
  // TableBits 2 gives 0x81, a table of 4 entries. Lzw must bring its own code size byte in front
  // and the zero-length block at its end, since the trailer follows it directly.
  TBytes g = {'G', 'I', 'F', '8', '9', 'a', Byte(W), Byte(W >> 8), Byte(H), Byte(H >> 8), Byte(0x80 | (TableBits - 1)), 0, 0};
  // Entry i is (100 + i, 50 + i, 10 + i), so no entry is black and the colour of a pixel tells
  // which index painted it.
  for (Integer i = 0; i < (1 << TableBits); ++i) g.insert(g.end(), {Byte(100 + i), Byte(50 + i), Byte(10 + i)});
  g.insert(g.end(), {0x2C, 0, 0, 0, 0, Byte(W), Byte(W >> 8), Byte(H), Byte(H >> 8), 0});
  g.insert(g.end(), Lzw.begin(), Lzw.end());
  g.push_back(0x3B);
  return g;
}

TEST_F(GifTest, IndexesBeyondTheTablePaintBlack) {
  // A table of 2 entries and 8-bit LZW data with indexes up to 255.
  TBytes idx(64);
  // The indexes run 0, 4, 8 up to 252, so of the 64 pixels only the first one lies inside the
  // table of two.
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<Byte>(i * 4);
  TMemoryStream lzw;
  GifLzwEncode(lzw, 8, 8, false, idx.data(), 8);
  const Byte* m = static_cast<const Byte*>(lzw.Memory());
  const TBytes data = MakeGif(8, 8, 1, TBytes(m, m + lzw.Size()));
  for (bool native : {false, true}) {
    TIEBitmap bmp;
    TIOParamsVals params;
    params.NativePixelFormat = native;
    ASSERT_FALSE(ReadGif(data, bmp, params).Result.Aborted);
    for (Integer i = 0; i < 64; ++i) {
      // GetPixelRGB gives colours for both formats, so the native pass also shows that the palette
      // holds black at the indexes past the table.
      const TIERGBTriple c = bmp.GetPixelRGB(i % 8, i / 8);
      if (idx[i] == 0)
        EXPECT_EQ(c.rgbtRed, 100);
      else
        EXPECT_EQ(c.rgbtRed + c.rgbtGreen + c.rgbtBlue, 0) << i;
    }
  }
}

TEST_F(GifTest, DamagedFilesFailCleanly) {
  TScratchDir dir;
  const std::string f = dir / "a.gif";
  ASSERT_TRUE(Sh("convert -size 30x20 -seed 2 plasma: -colors 50 -interlace GIF '" + f + "'"));
  const TBytes good = ReadFile(f);
  // Every cut of the file reads without a crash; cuts inside the header or before any image data
  // set the aborting flag.
  for (size_t cut = 0; cut < good.size(); cut += (cut < 900 ? 1 : 7)) {
    TIEBitmap bmp;
    TIOParamsVals params;
    const TGifRead r = ReadGif(TBytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)), bmp, params);
    // More than 32 colours take a table of 64 entries, 192 bytes behind the 13 of the header. A
    // cut up to byte 163 therefore ends inside the table and has to abort. Later cuts are only
    // required to return.
    if (cut <= 13 + 150) {
      EXPECT_TRUE(r.Result.Aborted) << cut;
    }
  }
  TBytes sig = good;
  sig[0] = 'J';
  TIEBitmap bmp;
  TIOParamsVals params;
  EXPECT_TRUE(ReadGif(sig, bmp, params).Result.Aborted);
  // Code size 9 cannot come from 8-bit indexes: refused.
  const TBytes nine = MakeGif(2, 2, 2, {9, 2, 0x00, 0x02, 0});
  EXPECT_TRUE(ReadGif(nine, bmp, params).Result.Aborted);
  // A header that asks for more pixels than the data could ever give is refused before allocating.
  const TBytes huge = MakeGif(65535, 65535, 2, {2, 1, 0x04, 0});
  // The header claims 65535 * 65535 pixels, about 4.29 billion, which is more than a signed 32-bit
  // product can hold, against a single byte of code data.
  EXPECT_TRUE(ReadGif(huge, bmp, params).Result.Aborted);
  // Random damage inside the data.
  for (size_t i = 900; i + 20 < good.size(); i += 37) {
    TBytes bad = good;
    // None of the masks 0x5A to 0x6D is zero, so each of the 20 bytes really changes. The outcome
    // is not checked, because altered codes may still decode to something.
    for (size_t k = 0; k < 20; ++k) bad[i + k] ^= Byte(0x5A + k);
    TIEBitmap b;
    TIOParamsVals p;
    ReadGif(bad, b, p);
  }
}

// Files cut at every byte. A cut before the chosen image is whole fails and keeps the rows decoded;
// a cut after it (the later images and the trailer missing) still gives that image.
TEST_F(GifTest, CutFilesFailUntilTheChosenImageIsWhole) {
  const Integer W = 30, H = 20;
  TBytes frames[2];
  for (Integer f = 0; f < 2; ++f) {
    TBytes idx(static_cast<size_t>(W) * H);
    // Each image has its own seed, so the two differ and a reader that returns the wrong one fails
    // the comparison. The product wraps as unsigned arithmetic. The upper bits are used because
    // the low ones of such a generator repeat quickly, and the remainder by 60 stays inside the
    // 64-entry table.
    Cardinal seed = 11 + f;
    for (auto& b : idx) {
      seed = seed * 1103515245 + 12345;
      b = static_cast<Byte>((seed >> 16) % 60);
    }
    TMemoryStream lzw;
    // The height comes before the width in this call, the reverse of MakeGif below.
    GifLzwEncode(lzw, H, W, false, idx.data(), 6);
    const Byte* m = static_cast<const Byte*>(lzw.Memory());
    frames[f] = TBytes(m, m + lzw.Size());
  }
  TBytes file = MakeGif(W, H, 6, frames[0]);
  file.pop_back();  // the trailer goes after the second image
  // The end of an image is the position just behind its terminating zero block, so a cut of
  // exactly this length holds the image whole.
  const size_t end0 = file.size();
  file.insert(file.end(), {0x2C, 0, 0, 0, 0, Byte(W), 0, Byte(H), 0, 0});
  file.insert(file.end(), frames[1].begin(), frames[1].end());
  const size_t end1 = file.size();
  file.push_back(0x3B);
  for (Integer index : {0, 1}) {
    TIEBitmap whole;
    TIOParamsVals wholeParams;
    wholeParams.GIF_ImageIndex = index;
    ASSERT_FALSE(ReadGif(file, whole, wholeParams).Result.Aborted);
    const TBytes expected = ImageRGB(whole);
    const size_t end = index == 0 ? end0 : end1;
    // Start of the chosen image's code data. For index 0 it is 13 + 192 + 10 = 215: header, table
    // of 64 entries and image descriptor.
    const size_t data = end - frames[index].size();
    for (size_t cut = 0; cut < file.size(); ++cut) {
      TIEBitmap bmp;
      TIOParamsVals params;
      params.GIF_ImageIndex = index;
      const bool aborted = ReadGif(TBytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut)), bmp, params)
                               .Result.Aborted;
      // The last few bytes of the data may hold only the end code and the terminator.
      if (cut + 6 < end) {
        EXPECT_TRUE(aborted) << index << " " << cut;
      }
      if (cut >= end) {
        EXPECT_FALSE(aborted) << index << " " << cut;
        EXPECT_EQ(ImageRGB(bmp), expected) << index << " " << cut;
      }
      // Half the data gives the first rows exactly.
      if (cut == data + frames[index].size() / 2) {
        // The width is asserted first so that the comparison does not run past the end of a
        // smaller picture. Four rows are 3 * 30 * 4 = 360 of the 1800 bytes, well short of the ten
        // or so that half the data should give, since codes do not cover equal numbers of pixels.
        ASSERT_EQ(bmp.GetWidth(), W);
        const TBytes got = ImageRGB(bmp);
        EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + 3 * W * 4, got.begin())) << index;
      }
    }
  }
}

// netpbm's pamtogif -noclear keeps coding with a full table and never clears it (the deferred
// clear): a valid file.
TEST_F(GifTest, FullTableWithoutClearCodesReads) {
  TScratchDir dir;
  const std::string src = dir / "src.ppm", gif = dir / "a.gif";
  // Noise makes the code table fill up. With 8-bit indexes, 256 colours and the clear and end
  // codes leave 3838 of the 4096 codes to be assigned, and the 9216 pixels of noise repeat too
  // little to be covered before that.
  ASSERT_TRUE(Sh("convert -size 96x96 -seed 5 plasma: +noise Random -colors 256 -depth 8 ppm:'" + src + "'"));
  ASSERT_TRUE(Sh("pamtogif -noclear '" + src + "' > '" + gif + "' 2>/dev/null"));
  TIEBitmap bmp;
  TIOParamsVals params;
  ASSERT_FALSE(ReadGif(ReadFile(gif), bmp, params).Result.Aborted);
  // The reference is the source picture, not a second decoding of the GIF. Its 256 colours at most
  // fit the table, so the match must be exact.
  EXPECT_TRUE(SameRGB(MagickRGB(src), ImageRGB(bmp), 96));
}

TEST_F(GifTest, ProbeAndNoEncoder) {
  TBytes data = {'G', 'I', 'F', '8', '7', 'a'};
  // The six signature bytes alone must be enough for the probe, which also has to leave the stream
  // at its start for the reader that follows.
  TCustomMemoryStream s(data.data(), 6);
  EXPECT_TRUE(IsGifStream(s));
  EXPECT_EQ(s.Position(), 0);
  TIEBitmap bmp(4, 4, ie24RGB);
  TIOParamsVals params;
  params.BitsPerSample = 8;
  // Both places that can supply an encoder are cleared, the parameter set and the global default.
  // The writer must then abort.
  params.GIF_LZWCompress = nullptr;
  IEDefGIFLZWCompress = nullptr;
  EXPECT_TRUE(RunWriter([&](TStream& st, TIEIOProgressRec& p) { WriteGifStream(st, bmp, params, p); }).Aborted);
  // The default is global and outlives this test, so it is put back. The check above is an EXPECT,
  // which lets the test go on to this line even when it fails.
  GifInstallLzwCoders();
}

}  // namespace
