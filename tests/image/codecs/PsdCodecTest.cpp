// PSD: PackBits, resources, layer records and the edge cases of reading and writing, on files put
// together byte by byte.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "PsdTestKit.h"
#include "image/codecs/IECodecIO.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/metadata/TIEICC.h"

namespace {

// Checks PackBits rows, the tables between pixel formats and PSD colour modes, and the image
// resources, thumbnail included. Input comes either from a TPsdTestFile put together by hand or
// from WritePsd. ReadPsd then turns the bytes into a bitmap, a parameter set and a list of layers,
// and the tests compare these with what went in. Where the layout itself matters, a test also
// walks the written bytes, so that a writer and a reader sharing one mistake cannot agree
// unnoticed.
TBytes Pack(const TBytes& Row) {
  TBytes out(size_t(PsdPackCapacity(Integer(Row.size()))));
  out.resize(size_t(PsdPackBits(Row.data(), Integer(Row.size()), out.data())));
  return out;
}

TEST(PsdPackBits, PackedSizes) {
  struct TCase {
    const char* Name;
    TBytes Row;
    // A run costs two bytes, its count and its value; a literal costs one count byte plus its
    // bytes. A run ends at 128, so 129 equal bytes cost 2 + 2 = 4, and three equal bytes cost 1 +
    // 3 = 4.
    size_t Packed;
  } cases[] = {
      {"128 equal bytes: one run", TBytes(128, 7), 2},
      {"129 equal bytes: a run and a literal of one", TBytes(129, 7), 4},
      {"three equal bytes stay a literal", TBytes{5, 5, 5}, 4},
      {"four equal bytes are a run", TBytes{5, 5, 5, 5}, 2},
      {"a literal between runs", TBytes{1, 1, 1, 1, 2, 3, 4, 4, 4, 4}, 2 + 3 + 2},
      {"empty", TBytes{}, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TBytes packed = Pack(c.Row);
    EXPECT_EQ(packed.size(), c.Packed);
    // The spare byte gives even the empty row a buffer with an address; it is dropped again before
    // the comparison.
    TBytes back(c.Row.size() + 1, 0xEE);
    EXPECT_EQ(PsdUnpackBits(packed.data(), Integer(packed.size()), back.data(), Integer(c.Row.size())),
              Integer(c.Row.size()));
    back.pop_back();
    EXPECT_EQ(back, c.Row);
  }
}

TEST(PsdPackBits, RandomRowsComeBackAndLongLiteralsSplit) {
  // The fixed seed gives the same rows on each run, so a failure can be repeated.
  std::mt19937 gen(3);
  for (Integer length : {1, 127, 128, 129, 300, 1000}) {
    // Two values give many equal neighbours and so a mix of runs and literals; 256 values give
    // almost nothing but literals, which must split after 128 bytes. The lengths 127, 128 and 129
    // stand around that limit.
    for (Integer spread : {2, 256}) {
      TBytes row(static_cast<size_t>(length), 0);
      for (Byte& b : row) b = Byte(gen() % spread);
      const TBytes packed = Pack(row);
      EXPECT_LE(packed.size(), size_t(PsdPackCapacity(length)));
      TBytes back(row.size());
      ASSERT_EQ(PsdUnpackBits(packed.data(), Integer(packed.size()), back.data(), length), length);
      EXPECT_EQ(back, row) << length << " " << spread;
    }
  }
}

TEST(PsdPackBits, UnpackingNeverPassesEitherEnd) {
  // A run of 129 into a row of 10, a literal announcing more bytes than there are.
  const TBytes runs{Byte(-128 & 0xFF), 9}, literal{100, 1, 2, 3};
  // Two bytes more than the row of 10, filled with 0xEE, so that a write past the row's end shows
  // in out[10].
  TBytes out(12, 0xEE);
  EXPECT_EQ(PsdUnpackBits(runs.data(), 2, out.data(), 10), 10);
  EXPECT_EQ(out[9], 9);
  EXPECT_EQ(out[10], 0xEE);
  // The count 100 announces 101 bytes but three follow: the result is the number of bytes really
  // unpacked, not the number announced.
  EXPECT_EQ(PsdUnpackBits(literal.data(), 4, out.data(), 10), 3);
  EXPECT_EQ(PsdUnpackBits(runs.data(), 1, out.data(), 10), 0) << "a run without its byte";
}

TEST(PsdFormats, ColourModeTableAndReadersFormats) {
  // PsdNoMode marks the formats that have no colour mode. Grey and RGB share their mode between 8
  // and 16 bits, so the way back needs the depth as well.
  const std::pair<TIEPixelFormat, Integer> modes[] = {{ieNull, PsdNoMode}, {ie1g, 0},     {ie8p, 2},
                                                      {ie8g, 1},           {ie16g, 1},    {ie24RGB, 3},
                                                      {ie32f, PsdNoMode},  {ieCMYK, 4},   {ieRGB48, 3},
                                                      {ieCIELab, 9}};
  for (const auto& [format, mode] : modes) EXPECT_EQ(PsdColorMode(format), mode) << int(format);
  // The arguments are the colour mode and the bits per channel. A pair without a format gives
  // ieNull: a palette at 16 bits, mode 7, grey at 1 bit and RGB at 32 bits.
  EXPECT_EQ(PsdPixelFormat(0, 1), ie1g);
  EXPECT_EQ(PsdPixelFormat(8, 16), ie16g);
  EXPECT_EQ(PsdPixelFormat(4, 16), ieCMYK);
  EXPECT_EQ(PsdPixelFormat(9, 16), ieCIELab);
  EXPECT_EQ(PsdPixelFormat(2, 16), ieNull);
  EXPECT_EQ(PsdPixelFormat(7, 8), ieNull);
  EXPECT_EQ(PsdPixelFormat(1, 1), ieNull);
  EXPECT_EQ(PsdPixelFormat(3, 32), ieNull);
}

// An RGB file of 2 x 2 pixels whose merged image is red, green / blue, white.
TPsdTestFile SmallRgb() {
  TPsdTestFile f;
  // After the two bytes of compression code come four bytes each of red, green and blue. Red is
  // 255, 0, 0, 255, so it lights the first and the last pixel; the last is lit in all three planes
  // and is white.
  f.Merged = {0, 0, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};  // raw, a plane per channel
  return f;
}

TBytes Resolution(Integer Dpi) {
  TBytes d;
  // The resolution is a 16.16 fixed-point number, so 300 is stored as 0x012C0000. The vertical
  // value is one higher than the horizontal, which makes swapped axes show.
  PutBE32(d, Cardinal(Dpi) << 16);
  PutBE32(d, 0x00010001);
  PutBE32(d, Cardinal(Dpi + 1) << 16);
  PutBE32(d, 0x00010001);
  return d;
}

TEST(PsdResources, NamedAndEmptyBlocksDoNotStopTheWalk) {
  TPsdTestFile f = SmallRgb();
  // The resolution stands last: it reaches params only if the walk steps correctly over a name,
  // three bytes of data and two blocks without data.
  for (const TBytes& block : {PsdTestResource(1000, "named", {1, 2, 3}), PsdTestResource(1001, "", {}),
                              PsdTestResource(1002, "odd", {}), PsdTestResource(1005, "", Resolution(300))})
    f.Resources.insert(f.Resources.end(), block.begin(), block.end());
  TIOParamsVals params;
  TIEBitmap bmp;
  const TPsdRead r = ReadPsd(f.Bytes(), &bmp, params, false);
  ASSERT_FALSE(r.Result.Aborted);
  EXPECT_EQ(params.DpiX, 300);
  EXPECT_EQ(params.DpiY, 301);
  EXPECT_EQ(ImageRGB(bmp), (TBytes{255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}));
}

TEST(PsdResources, AnotherSignatureEndsTheWalkButNotTheRead) {
  TPsdTestFile f = SmallRgb();
  f.Resources = PsdTestResource(1000, "", {1, 2});
  // These four bytes stand where the next block's signature is due, so the valid resolution block
  // after them must stay unread.
  PutText(f.Resources, "xxxx");
  const TBytes later = PsdTestResource(1005, "", Resolution(300));
  f.Resources.insert(f.Resources.end(), later.begin(), later.end());
  TIOParamsVals params;
  TIEBitmap bmp;
  const TPsdRead r = ReadPsd(f.Bytes(), &bmp, params, false);
  ASSERT_FALSE(r.Result.Aborted);
  // The file's 300 was not taken over: 96 is what stays when no resolution block is reached.
  EXPECT_EQ(params.DpiX, 96);
  EXPECT_EQ(ImageRGB(bmp)[0], 255);
}

TEST(PsdResources, WrittenBlocksStartEvenAndComeBack) {
  TIEBitmap bmp(3, 2, ie24RGB);
  bmp.Fill(0);
  TIOParamsVals params;
  params.DpiX = 200;
  params.DpiY = 72;
  params.XMP_Info = "<xy>";  // 5 bytes with its zero: odd, and last
  params.IPTC_Info.AddBufferItem(2, 5, "caption", 7);
  params.GetInputICCProfile()->LoadFromBuffer("ICCDATA", 7);  // odd, with a block after it
  TIEPsdLayerList none;
  const TWriteResult w = WritePsd(&bmp, params, none);
  ASSERT_FALSE(w.Aborted);
  // Walk the blocks: every one starts at an even offset; padding only between blocks.
  const Byte* d = w.Data.data();
  // The resources begin after the 26-byte header, the 4-byte length of the colour mode data, which
  // is zero for RGB, and their own 4-byte length, which stands at offset 30.
  const size_t start = 26 + 4 + 4, end = start + IEGetBE32(d + 30);
  std::vector<Integer> ids;
  for (size_t p = start; p < end;) {
    // The pad byte is stepped over only when another block follows, so a pad after the last block
    // would make the loop look for a signature there and fail.
    if (p & 1) {
      EXPECT_EQ(d[p], 0);
      ++p;
    }
    ASSERT_EQ(std::memcmp(d + p, "8BIM", 4), 0) << p;
    ids.push_back(IEGetBE16(d + p + 4));
    EXPECT_EQ(IEGetBE16(d + p + 6), 0) << "an empty name";
    // Twelve bytes come before the data: signature 4, id 2, empty name 2 and length 4. The length
    // counts the data without padding, so p may now be odd.
    p += 12 + IEGetBE32(d + p + 8);
    EXPECT_LE(p, end);
    if (p == end) { EXPECT_EQ(ids.back(), 1060) << "no byte after the last block"; }
  }
  EXPECT_EQ(ids, (std::vector<Integer>{1005, 1028, 1039, 1060}));
  TIOParamsVals back;
  TIEBitmap read;
  ASSERT_FALSE(ReadPsd(w.Data, &read, back, false).Result.Aborted);
  EXPECT_EQ(back.DpiX, 200);
  EXPECT_EQ(back.DpiY, 72);
  EXPECT_EQ(back.XMP_Info, "<xy>");
  ASSERT_NE(back.InputICCProfileIfAny(), nullptr);
  // Seven, not eight: the pad byte after the profile must not be counted as part of it.
  EXPECT_EQ(back.InputICCProfileIfAny()->ProfileSize(), 7);
  ASSERT_GE(back.IPTC_Info.Count(), 1);
  // The last item is the one added above; the check leaves room for others before it.
  const Integer last = back.IPTC_Info.Count() - 1;
  EXPECT_EQ(back.IPTC_Info.GetDataSet(last), 5);
  EXPECT_EQ(back.IPTC_Info.GetBuffer(last), (TBytes{'c', 'a', 'p', 't', 'i', 'o', 'n'}));
}

}

namespace {

// The thumbnail goes out as JPEG data behind its header and comes back; asked for, it becomes the
// image, the merged image is not read and layers are read only as when they are not asked for
// (the one layer of this file still comes).
TEST(PsdResources, ThumbnailComesBackAndStandsForTheImageWhenAsked) {
  TIEBitmap bmp(40, 30, ie24RGB), first(40, 30, ie24RGB);
  bmp.Fill(0);
  first.Fill(0);
  TIOParamsVals params;
  params.EXIF_Thumbnail = std::make_unique<TIEBitmap>(16, 12, ie24RGB);
  params.EXIF_Thumbnail->Fill(0);
  // One bright row on black. Row 5 is not the middle of 12 rows, so a thumbnail turned upside down
  // would have it at row 6.
  for (Integer x = 0; x < 16; ++x) params.EXIF_Thumbnail->SetPixel24(x, 5, TIERGBTriple{250, 250, 250});
  TIEPsdLayerList layers(1);
  layers[0].Bitmap = &first;
  const TWriteResult w = WritePsd(&bmp, params, layers);
  ASSERT_FALSE(w.Aborted);
  const Byte* d = w.Data.data();
  const TBytes tag{'8', 'B', 'I', 'M', 0x04, 0x0C};
  const auto at = std::search(w.Data.begin(), w.Data.end(), tag.begin(), tag.end());
  ASSERT_NE(at, w.Data.end());
  // The search stops at the block's signature and id 0x040C, which is 1036; 12 bytes further, past
  // the empty name and the length, its data begin.
  const size_t p = size_t(at - w.Data.begin()) + 12;
  // The header after its first word gives width 16, height 12, the row's bytes 16 * 3 = 48 and the
  // whole 48 * 12 = 576.
  EXPECT_EQ((std::vector<Cardinal>{IEGetBE32(d + p), IEGetBE32(d + p + 4), IEGetBE32(d + p + 8),
                                   IEGetBE32(d + p + 12), IEGetBE32(d + p + 16)}),
            (std::vector<Cardinal>{1, 16, 12, 48, 576}));
  // The block's length stands just before its data and includes the 28 bytes of header; the rest
  // is the JPEG stream, which starts with FF D8.
  EXPECT_EQ(IEGetBE32(d + p + 20), IEGetBE32(d + p - 4) - 28) << "the JPEG data's length";
  EXPECT_EQ(d[p + 28], 0xFF);
  EXPECT_EQ(d[p + 29], 0xD8);

  for (bool asked : {false, true}) {
    SCOPED_TRACE(asked);
    TIOParamsVals back;
    back.GetExifThumbnail = asked;
    TIEBitmap image;
    const TPsdRead r = ReadPsd(w.Data, &image, back, true);
    ASSERT_FALSE(r.Result.Aborted);
    ASSERT_NE(back.EXIF_Thumbnail, nullptr);
    EXPECT_EQ(back.EXIF_Thumbnail->GetWidth(), 16);
    // JPEG is lossy, so the bright row and the black one are tested against wide limits, not exact
    // values.
    EXPECT_GT(back.EXIF_Thumbnail->GetPixel24(3, 5).rgbtRed, 200);
    EXPECT_LT(back.EXIF_Thumbnail->GetPixel24(3, 8).rgbtRed, 50);
    EXPECT_EQ(r.Layers.size(), 1u);
    // Layers are asked for, so the merged image is not read and the bitmap stays empty; only the
    // thumbnail, when asked for, fills it.
    EXPECT_EQ(image.GetWidth(), asked ? 16 : 0);
  }
}

}
