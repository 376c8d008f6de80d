// Our PNGs: checked by pngcheck, read back by ImageMagick and by our reader; colour types chosen
// from the parameter set, alpha, palette, grey, 16 bits, interlace, resolution, texts, filters and
// the failures of the writer.
#include <gtest/gtest.h>

#include <cstring>

#include "PngTestKit.h"
#include "image/codecs/IECodecIO.h"
#include "image/codecs/png/PngCodec.h"
#include "image/model/mask/IEMaskExchange.h"
#include "image/model/mask/TIEMask.h"
#include "platform/rtl/MemoryStream.h"

namespace {

// A colourful ie24RGB picture with an alpha channel that is partly transparent when asked.
void MakePicture(TIEBitmap& Bmp, Integer W, Integer H, bool Alpha) {
  Bmp.Allocate(W, H, ie24RGB);
  for (Integer y = 0; y < H; ++y)
    for (Integer x = 0; x < W; ++x)
      Bmp.SetPixel24(x, y, TIERGBTriple{Byte(x * 7 + y), Byte(y * 11), Byte((x * y) & 255)});
  if (Alpha) {
    // The channel is fetched only when alpha is wanted, because asking for it gives the bitmap
    // one.
    TIEBitmap* a = Bmp.GetAlphaChannel();
    for (Integer y = 0; y < H; ++y)
      for (Integer x = 0; x < W; ++x) a->SetPixel8(x, y, x < W / 3 ? 0 : Byte(255 - y));
    // The values set above are no longer 255 everywhere, so the channel's Full mark is cleared by
    // hand. In a picture 45 wide, columns 0 to 14 are fully transparent and the rest has 255 - y,
    // which leaves only row 0 opaque.
    a->Full = false;
  }
}

struct TWritten {
  bool Aborted = false;
  TBytes Data;
  std::string Path;
};

// Writes the picture, stores the bytes as a file for the tools and has pngcheck look at it. A bad
// file is a non-fatal failure, so the result still comes back and the caller has to look at
// Aborted. Params is passed on by reference, so changes the writer makes to it are visible to the
// caller.
TWritten WriteAndCheck(const TScratchDir& Dir, TIEBitmap& Bmp, TIOParamsVals& Params, const std::string& Name) {
  TWritten w;
  const TWriteResult r = RunWriter([&](TStream& s, TIEIOProgressRec& p) { PngWriteHandler(s, Bmp, Params, p); });
  w.Aborted = r.Aborted;
  w.Data = r.Data;
  w.Path = Dir / (Name + ".png");
  WriteFile(w.Path, w.Data);
  EXPECT_TRUE(Sh("pngcheck -q '" + w.Path + "' > /dev/null")) << Name;
  return w;
}

TEST(PngWriter, ColourTypesFromTheParameterSet) {
  TScratchDir dir;
  // The parameters alone do not settle the colour type: one sample of 8 bits gives a palette (3)
  // for the colourful picture and grey (0) for the grey one. Three samples give 2, or 6 when there
  // is partial alpha.
  struct {
    const char* Name;
    Integer Samples, Bits;
    bool Alpha, Grey, Interlaced;
    int Depth, ColorType;
  } cases[] = {
      {"rgb", 3, 8, false, false, false, 8, 2},          {"rgba", 3, 8, true, false, false, 8, 6},
      {"rgba_interlaced", 3, 8, true, false, true, 8, 6}, {"palette", 1, 8, false, false, false, 8, 3},
      {"palette_alpha", 1, 8, true, false, false, 8, 3}, {"palette_from_4", 1, 4, false, false, true, 8, 3},
      {"grey8", 1, 8, false, true, false, 8, 0},         {"grey16", 1, 16, false, true, false, 16, 0},
      {"grey1", 1, 1, false, true, true, 1, 0},
  };
  for (const auto& c : cases) {
    TIEBitmap bmp;
    MakePicture(bmp, 45, 31, c.Alpha);
    if (c.Grey)
      for (Integer y = 0; y < 31; ++y)
        for (Integer x = 0; x < 45; ++x) {
          // For one bit only 0 and 255 are used, so reducing the picture to black and white loses
          // nothing and the comparison below can be exact.
          const Byte v = c.Bits == 1 ? Byte((x + y) % 3 ? 255 : 0) : Byte(x * 5 + y);
          bmp.SetPixel24(x, y, TIERGBTriple{v, v, v});
        }
    TIOParamsVals params;
    params.SamplesPerPixel = c.Samples;
    params.BitsPerSample = c.Bits;
    params.PNG_Interlaced = c.Interlaced;
    const TWritten w = WriteAndCheck(dir, bmp, params, c.Name);
    ASSERT_FALSE(w.Aborted) << c.Name;
    ASSERT_GT(w.Data.size(), 33u);
    EXPECT_EQ(w.Data[24], c.Depth) << c.Name;
    EXPECT_EQ(w.Data[25], c.ColorType) << c.Name;
    EXPECT_EQ(w.Data[28], c.Interlaced ? 1 : 0) << c.Name;
    // Four bits per sample are written as an 8-bit palette, and the writer puts the depth it used
    // back into the parameters.
    if (c.Bits == 4) {
      EXPECT_EQ(params.BitsPerSample, 8);
    }

    // Read back by ImageMagick: exact except where a palette with alpha drops partial alpha, and
    // where the colours were more than the palette holds.
    const TBytes ours = ImageRGBA(bmp), tool = MagickRGBA(w.Path);
    ASSERT_EQ(tool.size(), ours.size()) << c.Name;
    if (c.ColorType != 3) {
      EXPECT_TRUE(SameRGBA(ours, tool, 45)) << c.Name;
    } else {
      // The picture can have more colours than the 256 of a palette, so each opaque pixel may be
      // off by up to 153, summed over three channels. Alpha has to be exact: 255 stays and
      // anything lower becomes 0. In palette_alpha only row 0 from column 15 on is opaque, so 30
      // pixels are compared by colour.
      size_t opaqueAgree = 0, opaque = 0;
      for (size_t i = 0; i < ours.size(); i += 4) {
        if (c.Alpha) {
          EXPECT_EQ(tool[i + 3], ours[i + 3] == 255 ? 255 : 0) << c.Name << " " << i / 4;
        }
        if (ours[i + 3] != 255) continue;
        ++opaque;
        const int d = std::abs(ours[i] - tool[i]) + std::abs(ours[i + 1] - tool[i + 1]) + std::abs(ours[i + 2] - tool[i + 2]);
        if (d <= 3 * 51) ++opaqueAgree;
      }
      EXPECT_EQ(opaqueAgree, opaque) << c.Name;
    }
    // And by our reader, with the same parameters.
    TIEBitmap back;
    TIOParamsVals read;
    // The 16-bit case is read in its native format, the others in the default one. The expected
    // pixels are the tool's and not the original's, since both readers must agree on the file even
    // where the palette changed colours.
    read.NativePixelFormat = c.Bits == 16;
    ASSERT_FALSE(RunReader(w.Data, [&](TStream& s, TIEIOProgressRec& p) { ReadPngStream(s, back, read, p); }).Aborted);
    EXPECT_EQ(read.PNG_Interlaced, c.Interlaced);
    EXPECT_TRUE(SameRGBA(tool, ImageRGBA(back), 45)) << c.Name;
  }
}

TEST(PngWriter, SixteenBitGreyKeepsEverySample) {
  TScratchDir dir;
  TIEBitmap bmp(20, 9, ie16g);
  // The largest sample is 19 x 3001 + 8 x 17 = 57155, which fits in 16 bits, so the same formula
  // can be compared below without wrapping.
  for (Integer y = 0; y < 9; ++y)
    for (Integer x = 0; x < 20; ++x) bmp.SetPixel16(x, y, Word(x * 3001 + y * 17));
  TIOParamsVals params;
  params.SamplesPerPixel = 1;
  params.BitsPerSample = 16;
  const TWritten w = WriteAndCheck(dir, bmp, params, "g16");
  ASSERT_TRUE(Sh("convert '" + w.Path + "' -depth 16 -endian LSB gray:'" + dir / "g16.gray" + "'"));
  const TBytes raw = ReadFile(dir / "g16.gray");
  ASSERT_EQ(raw.size(), 20u * 9 * 2);
  for (Integer y = 0; y < 9; ++y)
    for (Integer x = 0; x < 20; ++x)
      EXPECT_EQ(raw[(y * 20 + x) * 2] | (raw[(y * 20 + x) * 2 + 1] << 8), x * 3001 + y * 17) << x << "," << y;
}

// One bit per sample: an image of exactly two colours keeps them in a two-entry palette (black and
// white stays grey); other images are thresholded to black and white.
TEST(PngWriter, OneBitKeepsTwoColours) {
  TScratchDir dir;
  // The members of the triple are in the order blue, green, red, so {0, 230, 255} is yellow and
  // {0, 0, 255} is red.
  const TIERGBTriple red{0, 0, 200}, yellow{0, 230, 255}, pureRed{0, 0, 255}, grey{76, 76, 76};
  struct {
    const char* Name;
    TIEPixelFormat Format;
    TIERGBTriple A, B;
    int ColorType;
  } cases[] = {
      {"palette_red_yellow", ie8p, red, yellow, 3},
      {"rgb_red_yellow", ie24RGB, yellow, red, 3},
      // Both below middle grey: a threshold would have merged them.
      {"rgb_red_grey", ie24RGB, pureRed, grey, 3},
      {"palette_black_white", ie8p, TIERGBTriple{0, 0, 0}, TIERGBTriple{255, 255, 255}, 0},
  };
  for (const auto& c : cases) {
    TIEBitmap bmp(37, 11, c.Format);
    if (c.Format == ie8p) {
      // Only entries 0 and 1 are set and used by the pixels. The one-bit result must depend on
      // these two, whatever the rest of the palette holds.
      bmp.SetPaletteColor(0, c.A);
      bmp.SetPaletteColor(1, c.B);
    }
    for (Integer y = 0; y < 11; ++y)
      for (Integer x = 0; x < 37; ++x) {
        const bool second = (x * 3 + y) % 5 < 2;
        if (c.Format == ie8p) bmp.SetPixel8(x, y, second ? 1 : 0);
        else bmp.SetPixel24(x, y, second ? c.B : c.A);
      }
    TIOParamsVals params;
    params.SamplesPerPixel = 1;
    params.BitsPerSample = 1;
    const TWritten w = WriteAndCheck(dir, bmp, params, c.Name);
    ASSERT_FALSE(w.Aborted) << c.Name;
    EXPECT_EQ(w.Data[24], 1) << c.Name;
    EXPECT_EQ(w.Data[25], c.ColorType) << c.Name;
    // Two entries of three bytes make 6. The black and white case is grey and has no PLTE, so for
    // it the loop checks nothing.
    for (const auto& ch : PngChunks(w.Data)) {
      if (ch.Type == "PLTE") {
        EXPECT_EQ(ch.Data.size(), 6u) << c.Name;
      }
    }
    EXPECT_TRUE(SameRGBA(ImageRGBA(bmp), MagickRGBA(w.Path), 37)) << c.Name;
    TIEBitmap back;
    TIOParamsVals read;
    ASSERT_FALSE(RunReader(w.Data, [&](TStream& s, TIEIOProgressRec& p) { ReadPngStream(s, back, read, p); }).Aborted);
    EXPECT_TRUE(SameRGBA(ImageRGBA(bmp), ImageRGBA(back), 37)) << c.Name;
  }
  // Three colours: a threshold at middle grey.
  TIEBitmap three(4, 1, ie24RGB);
  // In blue, green, red order the third colour is pure red. It counts as darker than middle grey
  // and becomes black like the two pixels of 10, while 200 becomes white.
  const TIERGBTriple colours[4] = {{10, 10, 10}, {200, 200, 200}, {0, 0, 255}, {10, 10, 10}};
  for (Integer x = 0; x < 4; ++x) three.SetPixel24(x, 0, colours[x]);
  TIOParamsVals params;
  params.SamplesPerPixel = 1;
  params.BitsPerSample = 1;
  const TWritten w = WriteAndCheck(dir, three, params, "three");
  EXPECT_EQ(w.Data[25], 0);
  const TBytes tool = MagickRGBA(w.Path);
  ASSERT_EQ(tool.size(), 16u);
  const Byte expected[4] = {0, 255, 0, 0};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(tool[x * 4], expected[x]) << x;
}

TEST(PngWriter, ChunksOfTheParameters) {
  TScratchDir dir;
  TIEBitmap bmp;
  MakePicture(bmp, 8, 6, false);
  TIOParamsVals params;
  params.SamplesPerPixel = 3;
  params.BitsPerSample = 8;
  params.SetDpiX(72);
  params.SetDpiY(150);
  params.PNG_Background = TIERGBTriple{0x78, 0x56, 0x34};
  // One key more than there are values: the writer stores only complete pairs, so Comment must not
  // appear in the file.
  for (const char* k : {"Title", "Author", "Comment"}) params.PNG_TextKeys.Add(k);
  for (const char* v : {"grain", "lab"}) params.PNG_TextValues.Add(v);
  const TWritten w = WriteAndCheck(dir, bmp, params, "chunks");
  std::vector<std::string> texts;
  bool phys = false, bkgd = false;
  for (const auto& ch : PngChunks(w.Data)) {
    if (ch.Type == "tEXt") texts.emplace_back(ch.Data.begin(), ch.Data.end());
    if (ch.Type == "pHYs") {
      phys = true;
      // 72 dpi -> 2834.6 -> 2835; 150 dpi -> 5905.5 -> 5906 pixels per metre; unit metre.
      EXPECT_EQ(IEGetBE32(ch.Data.data()), 2835u);
      EXPECT_EQ(IEGetBE32(ch.Data.data() + 4), 5906u);
      EXPECT_EQ(ch.Data[8], 1);
    }
    if (ch.Type == "bKGD") {
      bkgd = true;
      // For an RGB image bKGD holds three 16-bit numbers, high byte first, in the order red,
      // green, blue. The 8-bit components are therefore at the odd offsets.
      ASSERT_EQ(ch.Data.size(), 6u);
      EXPECT_EQ(ch.Data[1], 0x34);  // red
      EXPECT_EQ(ch.Data[3], 0x56);
      EXPECT_EQ(ch.Data[5], 0x78);
    }
  }
  EXPECT_TRUE(phys);
  EXPECT_TRUE(bkgd);
  ASSERT_EQ(texts.size(), 2u);  // 3 keys, 2 values
  // The length is given because the text contains a zero byte, at which a plain literal would end:
  // 5 + 1 + 5 = 11 here and 6 + 1 + 3 = 10 for the next.
  EXPECT_EQ(texts[0], std::string("Title\0grain", 11));
  EXPECT_EQ(texts[1], std::string("Author\0lab", 10));
  // Read back: resolution, background and texts.
  TIEBitmap back;
  TIOParamsVals read;
  ASSERT_FALSE(RunReader(w.Data, [&](TStream& s, TIEIOProgressRec& p) { ReadPngStream(s, back, read, p, {.ParamsOnly = true}); }).Aborted);
  EXPECT_EQ(read.DpiX, 72);
  EXPECT_EQ(read.DpiY, 150);
  EXPECT_EQ(read.PNG_Background.rgbtRed, 0x34);
  EXPECT_EQ(read.PNG_TextValues.Count(), 2);
}

TEST(PngWriter, FilterCodeChoosesTheRowFilters) {
  TScratchDir dir;
  TIEBitmap bmp;
  MakePicture(bmp, 60, 40, false);
  // pngcheck -vv lists the filter number of every row: code 0 gives only 0 (none), 1 only 1 (sub),
  // 2 only 4 (Paeth); 3 leaves libpng's adaptive choice, more than one kind on this picture.
  const char* only[] = {"0", "1", "4"};
  for (Byte code = 0; code < 4; ++code) {
    TIOParamsVals params;
    params.SamplesPerPixel = 3;
    params.BitsPerSample = 8;
    params.PNG_Filter = code;
    const TWritten w = WriteAndCheck(dir, bmp, params, "f" + std::to_string(code));
    const std::string listing = dir / ("f" + std::to_string(code) + ".txt");
    // The pipeline takes the line after the last "row filters" heading, cuts off the part in
    // brackets, puts each number on its own line and keeps one of each kind. The file then has as
    // many lines as there were filters in that line, which is what the counts below rely on.
    ASSERT_TRUE(Sh("pngcheck -vv '" + w.Path + "' | grep -A1 'row filters' | tail -1 | sed 's/(.*//' | tr ' ' '\\n' | "
                   "grep . | sort -u > '" + listing + "'"));
    const TBytes kinds = ReadFile(listing);
    const std::string text(kinds.begin(), kinds.end());
    if (code < 3)
      EXPECT_EQ(text, std::string(only[code]) + "\n") << int(code);
    else
      EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 1) << text;
  }
}

TEST(PngWriter, FullMaskWritesRgbWithoutAlpha) {
  TScratchDir dir;
  TIEBitmap bmp;
  MakePicture(bmp, 10, 10, false);
  bmp.GetAlphaChannel();  // an alpha channel of 255 everywhere
  TIOParamsVals params;
  params.SamplesPerPixel = 3;
  params.BitsPerSample = 8;
  const TWritten w = WriteAndCheck(dir, bmp, params, "full");
  // A channel that is opaque everywhere adds nothing, so the file must be plain RGB and not type
  // 6.
  EXPECT_EQ(w.Data[25], 2);
}

TEST(PngWriter, FailuresRaiseOrSetTheFlag) {
  TIEBitmap bmp;
  MakePicture(bmp, 200, 100, true);
  TIOParamsVals params;
  params.SamplesPerPixel = 3;
  params.BitsPerSample = 8;
  // Without compression the pixels alone need 200 x 100 x 4 = 80000 bytes, so the stream limited
  // to 1000 is certain to run short while rows are still being written.
  params.PNG_CompressionLevel = 0;
  {
    // A short write sets the aborting flag and stops the rows: no IEND.
    TShortStream s(1000);
    TIEAbortFlag aborting;
    TIEIOProgressRec p;
    p.Aborting = &aborting;
    int reports = 0;
    p.ProgressMethod = [&](TObject*, Integer) { ++reports; };
    EXPECT_NO_THROW(PngWriteHandler(s, bmp, params, p));
    EXPECT_TRUE(aborting);
    EXPECT_LT(reports, 100);
  }
  {
    // libpng refuses an empty keyword and an image of no pixels: EInvalidGraphic, nothing else.
    TIOParamsVals bad;
    // The faulty text goes into a copy, because the empty picture below is written with the
    // original parameters and must fail for its size alone.
    bad.Assign(params);
    bad.PNG_TextKeys.Add("");
    bad.PNG_TextValues.Add("x");
    TMemoryStream s;
    TIEAbortFlag aborting;
    TIEIOProgressRec p;
    p.Aborting = &aborting;
    // A try block is used here because the message is checked as well as the type. An exception of
    // another type is not caught and fails the test.
    try {
      PngWriteHandler(s, bmp, bad, p);
      ADD_FAILURE() << "no exception";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(std::string(e.Message()), "Error on creating PNG");
    }
    TIEBitmap empty;
    empty.Allocate(0, 0, ie24RGB);
    EXPECT_THROW(PngWriteHandler(s, empty, params, p), EInvalidGraphic);
  }
}

TEST(PngWriter, ProgressPerRowAndPass) {
  TIEBitmap bmp;
  MakePicture(bmp, 16, 10, false);
  TIOParamsVals params;
  params.SamplesPerPixel = 3;
  params.BitsPerSample = 8;
  params.PNG_Interlaced = true;
  TMemoryStream s;
  TIEAbortFlag aborting;
  TIEIOProgressRec p;
  p.Aborting = &aborting;
  std::vector<Integer> reports;
  p.ProgressMethod = [&](TObject*, Integer v) { reports.push_back(v); };
  WritePngStream(s, bmp, params, p);
  // Seven interlace passes over 10 rows give 70 reports, even though a single pass holds only part
  // of the pixels.
  ASSERT_EQ(reports.size(), 70u);
  EXPECT_EQ(reports[0], 1);    // Trunc(1 x 100 / 70)
  EXPECT_EQ(reports[34], 50);  // Trunc(35 x 100 / 70)
}

}  // namespace
