// PSD layers: records, masks, the merged image beside them, and what the writer makes of a list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "PsdTestKit.h"
#include "image/codecs/IECodecIO.h"
#include "image/model/bitmap/IEBitmap.h"

namespace {

// A grey file of 4 x 3 whose merged image is all 200.
TPsdTestFile GreyFile() {
  TPsdTestFile f;
  f.Channels = 1;
  f.Mode = 1;
  f.Width = 4;
  f.Height = 3;
  // Two bytes of compression code 0, raw, then 4 * 3 = 12 pixels; resize keeps the two zeros and
  // fills only the new bytes with 200.
  f.Merged = {0, 0};
  f.Merged.resize(2 + 12, 200);
  return f;
}

TPsdTestRecord GreyLayer(Integer Left, Integer Top, Integer Width, Integer Height, Byte Value) {
  TPsdTestRecord r;
  // Right and bottom lie one past the last pixel, so a layer at 1 with width 2 ends at 3.
  r.Left = Left, r.Top = Top, r.Right = Left + Width, r.Bottom = Top + Height;
  // Channel 0 is the only colour plane of a grey layer; its bytes are raw pixels, and their number
  // must agree with the rectangle unless a test changes it on purpose.
  r.Channels.push_back({0, TBytes(size_t(Width * Height), Value)});
  return r;
}

TBytes MaskBlock(Integer Left, Integer Top, Integer Width, Integer Height, size_t Size) {
  TBytes b;
  // The rectangle is stored as top, left, bottom, right, which differs from the parameters' order.
  // It takes 16 bytes; zeros fill the rest up to Size.
  PutBE32(b, Top);
  PutBE32(b, Left);
  PutBE32(b, Top + Height);
  PutBE32(b, Left + Width);
  b.resize(Size, 0);
  return b;
}

// X and Y count from the bitmap's own corner, not from the canvas, and the result is a pixel only
// where a pixel is one byte.
Byte GreyAt(TIEBitmap& B, Integer X, Integer Y) { return B.GetScanline(Y)[X]; }

TEST(PsdLayers, OneLayerComesEvenWithoutLayersAskedAndTheMergedImageToo) {
  TPsdTestFile f = GreyFile();
  f.Records.push_back(GreyLayer(1, 1, 2, 2, 90));
  f.Records[0].Name = "only";
  f.Records[0].Opacity = 128;
  // This flag hides the layer, hence Visible is false below.
  f.Records[0].Flags = 2;
  TIOParamsVals params;
  params.NativePixelFormat = true;
  TIEBitmap merged;
  TPsdRead r = ReadPsd(f.Bytes(), &merged, params, false);
  ASSERT_FALSE(r.Result.Aborted);
  ASSERT_EQ(r.Layers.size(), 1u);
  const TIEPsdLayer& l = r.Layers[0];
  EXPECT_EQ(l.Name, "only");
  EXPECT_EQ(l.Transparency, 128);
  EXPECT_FALSE(l.Visible);
  EXPECT_TRUE(l.Cropped);
  EXPECT_EQ(l.PosX, 1);
  EXPECT_EQ(l.PosY, 1);
  EXPECT_EQ(GreyAt(*l.Bitmap, 1, 1), 90);
  ASSERT_EQ(merged.GetWidth(), 4);
  EXPECT_EQ(GreyAt(merged, 3, 2), 200);

  // Two layers without layers asked for: none, and the merged image.
  f.Records.push_back(GreyLayer(0, 0, 1, 1, 10));
  // A fresh bitmap, so that the 200 found in it cannot be left over from the first read.
  TIEBitmap again;
  r = ReadPsd(f.Bytes(), &again, params, false);
  EXPECT_TRUE(r.Layers.empty());
  EXPECT_EQ(GreyAt(again, 0, 0), 200);
}

TEST(PsdLayers, MaskBlocksOfBothSizesGiveAMaskLayer) {
  for (size_t blockSize : {20u, 36u}) {
    SCOPED_TRACE(blockSize);
    TPsdTestFile f = GreyFile();
    f.Records.push_back(GreyLayer(0, 0, 3, 2, 50));
    // The mask is 2 x 3 at 1, 0 and its layer 3 x 2 at 0, 0. The mask reaches below the layer, so
    // its size and place must come from its own rectangle.
    f.Records[0].MaskBlock = MaskBlock(1, 0, 2, 3, blockSize);
    // Channel -2 holds the mask. It is put before the colour channel, so the reader has to go by
    // the channel ids and not by their order.
    f.Records[0].Channels.insert(f.Records[0].Channels.begin(), {-2, TBytes{1, 2, 3, 4, 5, 6}});
    f.Records[0].Name = "masked";
    f.Records.push_back(GreyLayer(2, 2, 1, 1, 70));
    TIOParamsVals params;
    params.NativePixelFormat = true;
    TPsdRead r = ReadPsd(f.Bytes(), nullptr, params, true);
    ASSERT_FALSE(r.Result.Aborted);
    // Two records give three entries, since a mask becomes an entry of its own right after the
    // layer it belongs to.
    ASSERT_EQ(r.Layers.size(), 3u);
    EXPECT_EQ(r.Layers[0].Name, "masked");
    EXPECT_EQ(GreyAt(*r.Layers[0].Bitmap, 2, 1), 50);
    const TIEPsdLayer& m = r.Layers[1];
    EXPECT_TRUE(m.IsMask);
    EXPECT_FALSE(m.Visible);
    EXPECT_EQ(m.PosX, 1);
    ASSERT_EQ(m.Bitmap->GetPixelFormat(), ie8g);
    ASSERT_EQ(m.Bitmap->GetWidth(), 2);
    ASSERT_EQ(m.Bitmap->GetHeight(), 3);
    // Column 1 of row 2 in a mask 2 wide is byte 2 * 2 + 1 = 5, counted from 0, whose value is 6.
    EXPECT_EQ(GreyAt(*m.Bitmap, 1, 2), 6);
    EXPECT_EQ(GreyAt(*r.Layers[2].Bitmap, 0, 0), 70);
  }
}

TEST(PsdLayers, EmptyLayersGoWithTheirMasks) {
  TPsdTestFile f = GreyFile();
  // The rectangle is empty but the mask has two bytes of data. They must still be passed over, or
  // the next layer's pixel would be read from the wrong place.
  f.Records.push_back(GreyLayer(0, 0, 0, 0, 0));  // empty, with a mask
  f.Records[0].Channels = {{-2, TBytes{9, 9}}};
  f.Records[0].MaskBlock = MaskBlock(0, 0, 2, 1, 20);
  f.Records.push_back(GreyLayer(0, 0, 1, 1, 33));
  // A width of zero is enough to make a layer empty, even with a height of 3.
  f.Records.push_back(GreyLayer(5, 5, 0, 3, 0));  // empty, its mask the last entry
  f.Records[2].Channels = {{-2, TBytes{9}}};
  f.Records[2].MaskBlock = MaskBlock(0, 0, 1, 1, 20);
  TIOParamsVals params;
  params.NativePixelFormat = true;
  TPsdRead r = ReadPsd(f.Bytes(), nullptr, params, true);
  ASSERT_FALSE(r.Result.Aborted);
  // Of three records, two of them with masks, only the one that has pixels is left.
  ASSERT_EQ(r.Layers.size(), 1u);
  EXPECT_EQ(GreyAt(*r.Layers[0].Bitmap, 0, 0), 33);
}

TEST(PsdLayers, IndexedTransparencyIndexGivesAlphaZeroOnItsPixels) {
  TPsdTestFile f;
  f.Channels = 1, f.Mode = 2, f.Width = 3, f.Height = 1;
  // The palette is stored as planes, 256 reds, then 256 greens, then 256 blues, so the green of
  // entry 8 stands at 256 + 8.
  f.ColorModeData.resize(768);
  f.ColorModeData[7] = 250;        // entry 7 red
  f.ColorModeData[256 + 8] = 250;  // entry 8 green
  TBytes index;
  // The resource holds the transparent index as a 16-bit number. Pixels 0 and 2 use entry 7: they
  // keep their red colour and get alpha 0.
  PutBE16(index, 7);
  f.Resources = PsdTestResource(1047, "", index);
  f.Merged = {0, 0, 7, 8, 7};
  TIOParamsVals params;
  TIEBitmap bmp;
  ASSERT_FALSE(ReadPsd(f.Bytes(), &bmp, params, false).Result.Aborted);
  EXPECT_EQ(ImageRGB(bmp), (TBytes{250, 0, 0, 0, 250, 0, 250, 0, 0}));
  ASSERT_TRUE(bmp.HasAlphaChannel());
  EXPECT_EQ(bmp.GetAlpha(0, 0), 0);
  EXPECT_EQ(bmp.GetAlpha(1, 0), 255);
  EXPECT_EQ(bmp.GetAlpha(2, 0), 0);
}

TEST(PsdLayers, SixteenBitRgbKeptOnlyWhenAsked) {
  TPsdTestFile f;
  f.Depth = 16, f.Width = 1, f.Height = 1;
  // After the compression code each channel has one big-endian sample, so 0x12, 0x34 is red
  // 0x1234. Reduced to 8 bits, a sample keeps its high byte, 0x12.
  f.Merged = {0, 0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
  for (bool native : {true, false}) {
    TIOParamsVals params;
    params.NativePixelFormat = native;
    TIEBitmap bmp;
    ASSERT_FALSE(ReadPsd(f.Bytes(), &bmp, params, false).Result.Aborted);
    if (native) {
      ASSERT_EQ(bmp.GetPixelFormat(), ieRGB48);
      const TRGB48 p = bmp.GetPixel48(0, 0);
      EXPECT_EQ(p.r, 0x1234);
      EXPECT_EQ(p.g, 0x5678);
      EXPECT_EQ(p.b, 0x9ABC);
    } else {
      ASSERT_EQ(bmp.GetPixelFormat(), ie24RGB);
      EXPECT_EQ(ImageRGB(bmp), (TBytes{0x12, 0x56, 0x9A}));
    }
  }
}

// Each format written with two layers (the second at 2, 1 with a mask, the first with alpha) and
// read back as it was.
TEST(PsdLayers, WrittenLayersComeBack) {
  for (TIEPixelFormat format : {ie24RGB, ie8g, ieCMYK, ieRGB48, ie16g, ieCIELab, ie1g, ie8p}) {
    SCOPED_TRACE(int(format));
    TIEBitmap merged(9, 5, format), first(9, 5, format), second(4, 3, format), mask(3, 2, ie8g);
    // The width is part of the pattern, so merged and second differ from their first byte on, and
    // a layer read in place of another would be noticed.
    for (TIEBitmap* b : {&merged, &first, &second, &mask})
      for (Integer y = 0; y < b->GetHeight(); ++y)
        for (Integer i = 0; i < b->GetRowLen(); ++i) b->GetScanline(y)[i] = Byte(y * 31 + i * 7 + b->GetWidth());
    if (format == ie8p)
      for (Integer i = 0; i < 256; ++i) merged.SetPaletteColor(i, TIERGBTriple{Byte(i), Byte(255 - i), Byte(i / 2)});
    // The 1-bit and palette formats go without alpha here, and the checks on alpha further down
    // are skipped for them.
    if (format != ie1g && format != ie8p)
      for (Integer x = 0; x < 9; ++x) first.SetAlpha(x, 2, Byte(x * 20));
    TIEPsdLayerList layers(3);
    layers[0].Bitmap = &first;
    layers[0].Name = "first";
    layers[1].Bitmap = &second;
    layers[1].PosX = 2, layers[1].PosY = 1, layers[1].Transparency = 99, layers[1].Visible = false;
    // The mask comes directly after the second layer, and that position is what ties it to that
    // layer.
    layers[2].Bitmap = &mask;
    layers[2].IsMask = true, layers[2].PosX = 3;
    TIOParamsVals params;
    const TWriteResult w = WritePsd(&merged, params, layers);
    ASSERT_FALSE(w.Aborted);

    TIOParamsVals back;
    // Without this the reader may convert, as it does with 16-bit RGB, and the bytes could not be
    // compared with the originals.
    back.NativePixelFormat = true;
    TPsdRead r = ReadPsd(w.Data, nullptr, back, true);
    ASSERT_FALSE(r.Result.Aborted);
    ASSERT_EQ(r.Layers.size(), 3u);
    EXPECT_EQ(r.Layers[0].Name, "first");
    EXPECT_EQ(NativeBytes(*r.Layers[0].Bitmap), NativeBytes(first));
    EXPECT_EQ(NativeBytes(*r.Layers[1].Bitmap), NativeBytes(second));
    EXPECT_EQ(r.Layers[1].PosX, 2);
    EXPECT_EQ(r.Layers[1].Transparency, 99);
    EXPECT_FALSE(r.Layers[1].Visible);
    EXPECT_TRUE(r.Layers[2].IsMask);
    EXPECT_EQ(r.Layers[2].PosX, 3);
    EXPECT_EQ(NativeBytes(*r.Layers[2].Bitmap), NativeBytes(mask));
    if (first.HasAlphaChannel()) {
      ASSERT_TRUE(r.Layers[0].Bitmap->HasAlphaChannel());
      // Row 2 was set to x * 20, so column 5 has 100. Row 1 was never set and must be opaque.
      EXPECT_EQ(r.Layers[0].Bitmap->GetAlpha(5, 2), 100);
      EXPECT_EQ(r.Layers[0].Bitmap->GetAlpha(5, 1), 255);
    }
    TIEBitmap read;
    ASSERT_FALSE(ReadPsd(w.Data, &read, back, false, false).Result.Aborted);
    EXPECT_EQ(read.GetPixelFormat(), format);
    EXPECT_EQ(NativeBytes(read), NativeBytes(merged));
    if (format == ie8p) { EXPECT_EQ(ImageRGB(read), ImageRGB(merged)); }
  }
}

// A palette image that uses all 256 entries comes back opaque: the file names no index transparent.
TEST(PsdLayers, PaletteImagesComeBackOpaque) {
  TIEBitmap image(16, 16, ie8p);
  for (Integer i = 0; i < 256; ++i) image.SetPaletteColor(i, TIERGBTriple{Byte(i), Byte(i / 2), Byte(255 - i)});
  // Each index from 0 to 255 is used exactly once; the last pixel, at 15, 15, has index 255, and
  // its alpha is the one checked below.
  for (Integer y = 0; y < 16; ++y)
    for (Integer x = 0; x < 16; ++x) image.GetScanline(y)[x] = Byte(y * 16 + x);
  TIEPsdLayerList none;
  TIOParamsVals params;
  const TWriteResult w = WritePsd(&image, params, none);
  ASSERT_FALSE(w.Aborted);
  for (const bool layers : {false, true}) {
    SCOPED_TRACE(layers);
    TIOParamsVals back;
    TIEBitmap merged;
    TPsdRead r = ReadPsd(w.Data, &merged, back, layers);
    ASSERT_FALSE(r.Result.Aborted);
    // The writer was given no layers and wrote the image itself as the one layer, which comes back
    // even when layers are not asked for.
    ASSERT_EQ(r.Layers.size(), 1u);
    // With layers asked for, the one layer stands for the merged image.
    for (TIEBitmap* b : {layers ? r.Layers[0].Bitmap : &merged, r.Layers[0].Bitmap}) {
      EXPECT_EQ(ImageRGB(*b), ImageRGB(image));
      if (b->HasAlphaChannel()) { EXPECT_EQ(b->GetAlpha(15, 15), 255); }
    }
  }
}

TEST(PsdLayers, LayersTakeTheMergedFormatAndTheirShownSize) {
  // The layer's format differs from the merged image's on purpose: the file has one colour mode,
  // so the writer must bring the layer to grey.
  TIEBitmap merged(4, 4, ie8g), colour(3, 2, ie24RGB);
  merged.Fill(0);
  colour.Fill(0);
  colour.SetPixel24(0, 0, TIERGBTriple{255, 255, 255});
  TIEPsdLayerList layers(1);
  layers[0].Bitmap = &colour;
  // The shown size, 6 x 4, differs from the bitmap's 3 x 2, which makes the writer call the
  // resampling function passed to it.
  layers[0].Width = 6, layers[0].Height = 4;
  layers[0].UseResampleFilter = true, layers[0].ResampleFilter = rfTriangle;
  std::vector<Integer> asked;
  TIOParamsVals params;
  const TWriteResult w = RunWriter([&](TStream& s, TIEIOProgressRec& p) {
    WritePsdStream(s, params, p, &merged, layers,
                   [&](TIEBitmap& b, Integer W, Integer H, TResampleFilter F) {
                     // Noting the bitmap's format at the time of the call shows the order of
                     // steps: the layer is already grey when it is resampled.
                     asked = {W, H, Integer(F), Integer(b.GetPixelFormat())};
                     b.Allocate(W, H, b.GetPixelFormat());
                     // A value that appears nowhere in the sources, so finding 77 in the file
                     // proves that the function's result was written.
                     b.Fill(77);
                   });
  });
  ASSERT_FALSE(w.Aborted);
  // The writer converts the caller's own bitmap and not a copy, so a caller must expect its
  // layer's format to be changed after writing.
  EXPECT_EQ(colour.GetPixelFormat(), ie8g) << "changed in place";
  EXPECT_EQ(asked, (std::vector<Integer>{6, 4, Integer(rfTriangle), Integer(ie8g)}));
  TIOParamsVals back;
  back.NativePixelFormat = true;
  TPsdRead r = ReadPsd(w.Data, nullptr, back, true);
  ASSERT_EQ(r.Layers.size(), 1u);
  EXPECT_EQ(r.Layers[0].Bitmap->GetWidth(), 6);
  EXPECT_EQ(GreyAt(*r.Layers[0].Bitmap, 5, 3), 77);
}

TEST(PsdLayers, NoLayersWritesTheImageAsItsOneLayerAndReportsNoMergedProgress) {
  TIEBitmap bmp(5, 3, ie24RGB);
  bmp.Fill(0);
  bmp.SetPixel24(4, 2, TIERGBTriple{1, 2, 3});
  TIEPsdLayerList none;
  TIOParamsVals params;
  std::vector<Integer> reports;
  const TWriteResult w = RunWriter([&](TStream& s, TIEIOProgressRec& p) {
    p.ProgressMethod = [&](TObject*, Integer per) { reports.push_back(per); };
    WritePsdStream(s, params, p, &bmp, none);
  });
  ASSERT_FALSE(w.Aborted);
  // The layer made from the image must not be left in the caller's list.
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(reports, (std::vector<Integer>{0})) << "one report for the one layer";
  TIOParamsVals back;
  TPsdRead r = ReadPsd(w.Data, nullptr, back, true);
  ASSERT_EQ(r.Layers.size(), 1u);
  EXPECT_EQ(ImageRGB(*r.Layers[0].Bitmap), ImageRGB(bmp));
  TIEBitmap merged;
  r = ReadPsd(w.Data, &merged, back, false);
  EXPECT_EQ(ImageRGB(merged), ImageRGB(bmp));
}

TEST(PsdLayers, FormatsWithoutAColourModeWriteNothing) {
  for (TIEPixelFormat format : {ie32f, ieNull}) {
    TIEBitmap bmp;
    // For ieNull the bitmap stays unallocated, so the case also covers writing an empty image.
    if (format != ieNull) bmp.Allocate(2, 2, format);
    TIEPsdLayerList none;
    TIOParamsVals params;
    const TWriteResult w = WritePsd(&bmp, params, none);
    EXPECT_TRUE(w.Aborted);
    // Not even a header may go out: the format has to be checked before the first byte is written.
    EXPECT_TRUE(w.Data.empty());
  }
}

TEST(PsdLayers, LongNamesComeBackWholeAndShortOnesArePaddedWithOnes) {
  TIEBitmap bmp(2, 2, ie8g);
  bmp.Fill(0);
  // 302 characters are more than a one-byte length can count, so the name comes back whole only if
  // the file carries it in another way as well.
  const AnsiString longName = AnsiString(300, 'x') + "\xC0\xFF";  // ending in CP1251 letters
  for (const AnsiString& name : {AnsiString("ab"), longName}) {
    TIEPsdLayerList layers(1);
    layers[0].Bitmap = &bmp;
    layers[0].Name = name;
    TIOParamsVals params;
    const TWriteResult w = WritePsd(&bmp, params, layers);
    ASSERT_FALSE(w.Aborted);
    TIOParamsVals back;
    TPsdRead r = ReadPsd(w.Data, nullptr, back, true);
    ASSERT_EQ(r.Layers.size(), 1u);
    EXPECT_EQ(r.Layers[0].Name, name);
    // The padding is looked at only for the short name, whose place in the file can be found by
    // searching for its two letters.
    if (name.size() == 2) {
      const auto at = std::search(w.Data.begin(), w.Data.end(), name.begin(), name.end());
      ASSERT_NE(at, w.Data.end());
      // The byte before the name is its length.
      EXPECT_EQ(*(at - 1), 2);
      EXPECT_EQ(at[2], 1);  // 2 + 5 + 4 = 11: one byte of value 1 to 12
      EXPECT_EQ(at[3], 0) << "the channel data follow";
    }
  }
}

TEST(PsdLayers, SizesTheFileCannotHoldAreRefusedBeforeAllocating) {
  struct TCase {
    const char* Name;
    TPsdTestFile File;
    TIEAbortKind Kind;
  };
  TPsdTestFile huge = GreyFile();
  // 2^20 by 2^20 pixels is 2^40 bytes of grey, far beyond what the few bytes of this file can
  // describe.
  huge.Width = 1 << 20, huge.Height = 1 << 20;
  huge.Merged = {0, 1, 0, 2};  // PackBits, two count bytes for a million rows
  TPsdTestFile raw = GreyFile();
  raw.Width = 30000, raw.Height = 30000;
  // Raw rows need 30000 * 30000 = 900 million bytes, and three follow the compression code.
  raw.Merged = {0, 0, 1, 2, 3};
  TPsdTestFile counts = GreyFile();
  counts.Width = 60000, counts.Height = 2;
  // Each row's count is 2 and its data are 0, 1: a literal of one byte, where 60000 are needed.
  counts.Merged = {0, 1, 0, 2, 0, 2, 0, 1, 0, 1};  // four bytes cannot unpack to 60000-byte rows
  TPsdTestFile layer = GreyFile();
  layer.Records.push_back(GreyLayer(0, 0, 1, 1, 5));
  // Only the rectangle grows; the channel still has the single byte given to GreyLayer.
  layer.Records[0].Bottom = 1 << 20, layer.Records[0].Right = 1 << 20;
  TPsdTestFile wide = GreyFile();  // a width that overflows 32 bits
  wide.Records.push_back(GreyLayer(0, 0, 1, 1, 5));
  // The width is 2000000000 + 2073309171 = 4073309171, above the signed 32-bit limit of
  // 2147483647; computed in 32 bits it would wrap to a negative number.
  wide.Records[0].Left = -2073309171, wide.Records[0].Right = 2000000000;
  // The merged image runs to the end of the file: a count table or raw rows it cannot hold were
  // cut there. A layer's channel, whose length its record gives inside the file, cannot hold such
  // rows: above the floor the header declares more than the data describe. Counts too few for a
  // size below the floor are found while decoding: the rows they leave are damaged.
  TCase cases[] = {{"merged, packed", huge, TIEAbortKind::CutShort},
                   {"merged, raw", raw, TIEAbortKind::CutShort},
                   {"merged, counts", counts, TIEAbortKind::BadData},
                   {"layer", layer, TIEAbortKind::SizeBeyondData},
                   {"wide layer", wide, TIEAbortKind::TooLarge}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TIOParamsVals params;
    TIEBitmap bmp;
    const TBytes file = c.File.Bytes();
    const TPsdRead r = ReadPsd(file, &bmp, params, true);
    EXPECT_TRUE(r.Result.Aborted);
    EXPECT_EQ(r.Result.Reason.Kind, c.Kind);
    // Only a file that was cut short has a place to report, namely its end; the other kinds give
    // -1.
    EXPECT_EQ(r.Result.Reason.At, c.Kind == TIEAbortKind::CutShort ? Int64(file.size()) : -1);
    // A layer that is still in the list must be tiny, which shows that the declared size was
    // refused before memory was taken for it.
    for (const TIEPsdLayer& l : r.Layers) EXPECT_LE(l.Bitmap->GetImageSize(), 16);
    // Damaged rows are found after the image was made (the load guard then empties it).
    if (c.Kind != TIEAbortKind::BadData) {
      EXPECT_LE(bmp.GetImageSize(), 16);
    }
  }
}

TEST(PsdLayers, EveryCutOfAFileEndsCleanly) {
  TIEBitmap merged(7, 4, ie24RGB), mask(3, 3, ie8g);
  merged.Fill(0);
  mask.Fill(0);
  // Setting one alpha value gives the image an alpha channel, so the cuts also fall within alpha
  // data.
  merged.SetAlpha(1, 1, 5);
  TIEPsdLayerList layers(2);
  layers[0].Bitmap = &merged;
  layers[0].Name = "cut";
  layers[1].Bitmap = &mask;
  layers[1].IsMask = true;
  TIOParamsVals params;
  const TWriteResult w = WritePsd(&merged, params, layers);
  ASSERT_FALSE(w.Aborted);
  // The cuts run from the empty file to one byte short of the whole, so each length has to be
  // recognised as cut.
  for (size_t n = 0; n < w.Data.size(); ++n) {
    const TBytes cut(w.Data.begin(), w.Data.begin() + long(n));
    TIOParamsVals p;
    TIEBitmap bmp;
    // One layer: its records and the merged image are both read. Wherever the cut, the file's own
    // lengths and counts, or the merged image's table running to the end, say where it was cut.
    const TPsdRead r = ReadPsd(cut, &bmp, p, false);
    EXPECT_TRUE(r.Result.Aborted) << n;
    EXPECT_EQ(r.Result.Reason.Kind, TIEAbortKind::CutShort) << n;
    // The place reported is the cut file's own length, wherever in its structure the cut falls.
    EXPECT_EQ(r.Result.Reason.At, Int64(n)) << n;
  }
}

// Headers that are not a PSD file's, and records that contradict themselves.
TEST(PsdLayers, DamagedFilesSayWhy) {
  // Changes one byte of an otherwise valid file, so each refusal can only come from that byte.
  // Version, channels, depth and mode are 16-bit big-endian numbers, and the offsets used are
  // those of their low bytes.
  auto patched = [](size_t At, Byte Value) {
    TBytes b = GreyFile().Bytes();
    b[At] = Value;
    return b;
  };
  TPsdTestFile longName = GreyFile();
  longName.Records.push_back(GreyLayer(0, 0, 1, 1, 5));
  longName.Records[0].Name = "abc";
  TBytes nameOut = longName.Bytes();
  // The name's length byte follows the record's extra length, mask and blending-range lengths.
  const size_t nameAt = size_t(std::search(nameOut.begin(), nameOut.end(), "abc", "abc" + 3) - nameOut.begin()) - 1;
  // The name and its length byte take four bytes of extra data, and a length of 8 needs at least
  // nine. The channel and the merged image follow, so the file itself does not end there, and the
  // fault is damage and not a cut.
  nameOut[nameAt] = 8;  // past the extra data, not past the file
  const std::pair<const char*, TBytes> badHeaders[] = {
      {"signature", patched(0, '7')}, {"version 2", patched(5, 2)}, {"no channels", patched(13, 0)},
      {"depth 17", patched(23, 17)},  {"mode 10", patched(25, 10)},
  };
  for (const auto& [name, data] : badHeaders) {
    SCOPED_TRACE(name);
    TIOParamsVals p;
    TIEBitmap bmp;
    const TPsdRead r = ReadPsd(data, &bmp, p, true);
    EXPECT_EQ(r.Result.Reason.Kind, TIEAbortKind::BadHeader);
    // A header that is refused must leave the bitmap without an image.
    EXPECT_TRUE(bmp.IsEmpty());
  }
  TIOParamsVals p;
  TIEBitmap bmp;
  const TPsdRead r = ReadPsd(nameOut, &bmp, p, true);
  EXPECT_TRUE(r.Result.Aborted);
  EXPECT_EQ(r.Result.Reason.Kind, TIEAbortKind::BadData);
  EXPECT_EQ(r.Result.Reason.At, -1);
}

}
