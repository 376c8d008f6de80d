/*
 * Tests the exchange of device-independent bitmaps in both directions: writing an image to a
 * global memory block, and reading such blocks, or plain byte buffers, back into images. Written
 * blocks are checked byte by byte, by ImageMagick behind a file header, and by reading them back.
 * Reader input is mostly built by hand as a 40-byte header followed by masks or colour table and
 * then the rows, the order in which the reader expects them. Malformed input has to return 0 and
 * leave the target image as it was. The last test covers the row converter by itself.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>

#include "image/model/dib/IEDIBExchange.h"
#include "image/model/core/IEDebugLog.h"
#include "image/model/bitmap/TIEDibbitmap.h"
#include "platform/gdi/GdiTypes.h"
#include "support/ImagePixels.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {
// The locked contents of a global block, freed at the end.
struct TBlock {
  // Takes ownership of the handle and copies the whole block, so the lock can be released at once.
  // One handle belongs to one TBlock, since the destructor frees it.
  explicit TBlock(HGLOBAL M) : Mem(M) {
    const auto* p = static_cast<const Byte*>(GlobalLock(M));
    Bytes.assign(p, p + GlobalSize(M));
    GlobalUnlock(M);
  }
  ~TBlock() { GlobalFree(Mem); }
  // Copies the fields out rather than casting the byte pointer, which avoids any alignment demand;
  // the block must hold at least 40 bytes.
  BITMAPINFOHEADER Header() const {
    BITMAPINFOHEADER h;
    std::memcpy(&h, Bytes.data(), 40);
    return h;
  }
  HGLOBAL Mem;
  std::vector<Byte> Bytes;
};

void DIBExchangeRandom24(TIEBitmap& B, Integer W, Integer H, unsigned Seed) {
  std::mt19937 rng(Seed);
  B.Allocate(W, H, ie24RGB);
  // The seed makes a failure repeatable. Braced initialisers are evaluated left to right, so the
  // three bytes are drawn in a fixed order.
  for (Integer y = 0; y < H; ++y)
    for (Integer x = 0; x < W; ++x) B.SetPixel24(x, y, TIERGBTriple{Byte(rng()), Byte(rng()), Byte(rng())});
}

// Yields the 40 header bytes alone; callers append masks, table and rows. A negative H asks for
// rows stored top-down.
std::vector<Byte> Header(Integer W, Integer H, Integer Bits, DWORD Compression, DWORD ClrUsed = 0) {
  BITMAPINFOHEADER h;
  h.biWidth = W;
  h.biHeight = H;
  h.biBitCount = WORD(Bits);
  h.biCompression = Compression;
  h.biClrUsed = ClrUsed;
  std::vector<Byte> out(40);
  std::memcpy(out.data(), &h, 40);
  return out;
}
void Append(std::vector<Byte>& To, std::initializer_list<Byte> Bytes) { To.insert(To.end(), Bytes); }

// The first character goes into the low byte, so in little-endian memory the code reads as
// spelled: "YUY2" is 0x32595559. The array has five elements for the terminator, and the Byte
// casts prevent sign extension.
constexpr DWORD FourCC(const char (&S)[5]) {
  return DWORD(Byte(S[0])) | DWORD(Byte(S[1])) << 8 | DWORD(Byte(S[2])) << 16 | DWORD(Byte(S[3])) << 24;
}
}  // namespace

TEST(DIBWriterTest, ThreeByTwoColourImageLayout) {
  TIEBitmap b;
  DIBExchangeRandom24(b, 3, 2, 1);
  // A rectangle of four zeros stands for the whole image.
  TBlock dib(_CopyBitmaptoDIBEx(b, 0, 0, 0, 0, 300, 300));
  // The header, two rows of 9 bytes padded to 12, and 4 further bytes that the writer allocates
  // after the rows.
  ASSERT_EQ(dib.Bytes.size(), 40u + 24 + 4);
  const BITMAPINFOHEADER h = dib.Header();
  EXPECT_EQ(h.biWidth, 3);
  EXPECT_EQ(h.biHeight, 2);
  EXPECT_EQ(h.biBitCount, 24);
  EXPECT_EQ(h.biSizeImage, 0u);
  // 300 dots per inch divided by 0.0254 metres per inch is 11811.02.
  EXPECT_EQ(h.biXPelsPerMeter, 11811);
  EXPECT_EQ(h.biYPelsPerMeter, 11811);
  // The first DIB row is the image's bottom row; rows are 12 bytes.
  EXPECT_EQ(std::memcmp(dib.Bytes.data() + 40, b.GetScanline(1), 9), 0);
  // Nine bytes are compared because the three padding bytes of the row carry no pixels.
  EXPECT_EQ(std::memcmp(dib.Bytes.data() + 52, b.GetScanline(0), 9), 0);
}

TEST(DIBWriterTest, TablesRectanglesAndConvertedFormats) {
  TScratchDir dir;
  // The log name is a global, so it is cleared again below before the scratch directory goes away.
  IEDebugLogFileName = dir / "debug.log";
  TIEBitmap grey(5, 3, ie8g);
  grey.SetPixel8(2, 0, 77);
  {
    TBlock dib(_CopyBitmaptoDIBEx(grey, 0, 0, 0, 0, 96, 72));
    EXPECT_EQ(dib.Header().biBitCount, 8);
    // Table entries take 4 bytes, so grey 200 starts at offset 840; its fourth byte is reserved
    // and stays 0.
    EXPECT_EQ(dib.Bytes[40 + 4 * 200], 200);
    EXPECT_EQ(dib.Bytes[40 + 4 * 200 + 3], 0);
    EXPECT_EQ(dib.Bytes[40 + 1024 + 8 * 2 + 2], 77);  // top row last, 8-byte rows
  }
  // ie1g: black then white; the rectangle's bits start at bit X1 of the image row.
  TIEBitmap bits(20, 2, ie1g);
  bits.Fill(0);
  bits.SetPixelBit(5, 1, true);
  bits.SetPixelBit(12, 1, true);
  {
    // The right and bottom edges are exclusive: x 5 to 13 and y 1 to 2 give 8 x 1 pixels.
    TBlock dib(_CopyBitmaptoDIBEx(bits, 5, 1, 13, 2, 0, 0));
    EXPECT_EQ(dib.Header().biWidth, 8);
    EXPECT_EQ(dib.Header().biHeight, 1);
    // The two-entry table starts at 40, so 44 is entry 1, white, and the row itself starts at 48.
    EXPECT_EQ(dib.Bytes[44], 0xFF);
    // Image bits 5 and 12 become bits 0 and 7 of the row, 0x80 + 0x01.
    EXPECT_EQ(dib.Bytes[48], 0x81);
  }
  // ie16g goes through an ie24RGB copy, and the log says so.
  TIEBitmap wide(2, 2, ie16g);
  wide.SetPixel16(0, 0, 0xFFFF);
  {
    TBlock dib(_CopyBitmaptoDIBEx(wide, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(dib.Header().biBitCount, 24);
    EXPECT_EQ(dib.Bytes[40 + 8], 255);  // top-left pixel, in the second DIB row
    // The conversion must work on a copy; the caller's image keeps its format.
    EXPECT_EQ(wide.GetPixelFormat(), ie16g);
  }
  // An empty image of another format: the header alone.
  TIEBitmap empty;
  empty.Allocate(0, 0, ieCMYK);
  {
    TBlock dib(_CopyBitmaptoDIBEx(empty, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(dib.Header().biBitCount, 0);
    EXPECT_EQ(dib.Bytes.size(), 44u);
  }
  IEDebugLogFileName.clear();
  std::ifstream log(dir / "debug.log");
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find(" : _CopyBitmaptoDIBEx: ie8g or ie8p\n"), std::string::npos);
  EXPECT_NE(text.find(" : _CopyBitmaptoDIBEx: not supported pixel format, converting to 24bit and recurse\n"),
            std::string::npos);
  // 40 for the header, two rows of 6 bytes padded to 8, and the 4 extra bytes make 60.
  EXPECT_NE(text.find(" : _CopyBitmaptoDIBEx: allocate 60 bytes\n"), std::string::npos);  // 2 x 2 at 24 bits
}

TEST(DIBWriterTest, ImageMagickReadsOurDIBBehindAFileHeader) {
  RequireTools({"convert", "identify"});
  TScratchDir dir;
  TIEBitmap b;
  DIBExchangeRandom24(b, 7, 5, 3);
  TIEBitmap p(6, 4, ie8p);
  for (Integer i = 0; i < 256; ++i) p.SetPaletteColor(i, TIERGBTriple{Byte(i), Byte(255 - i), Byte(i * 7)});
  for (Integer y = 0; y < 4; ++y)
    for (Integer x = 0; x < 6; ++x) p.SetPixel8(x, y, Byte(x * 40 + y));
  for (TIEBitmap* image : {&b, &p}) {
    TBlock dib(_CopyBitmaptoDIBEx(*image, 0, 0, 0, 0, 300, 127));
    const std::string path = dir / "dib.bmp";
    // A palette image has 256 entries of 4 bytes between header and rows, and the file header's
    // pixel offset must skip them.
    const Integer table = image->GetPixelFormat() == ie8p ? 1024 : 0;
    std::vector<Byte> file{'B', 'M'};
    const Cardinal size = Cardinal(14 + dib.Bytes.size()), offset = Cardinal(14 + 40 + table);
    // The number is written low byte first, as the file format demands, whatever the byte order of
    // the machine.
    for (int i = 0; i < 4; ++i) file.push_back(Byte(size >> (8 * i)));
    Append(file, {0, 0, 0, 0});
    for (int i = 0; i < 4; ++i) file.push_back(Byte(offset >> (8 * i)));
    file.insert(file.end(), dib.Bytes.begin(), dib.Bytes.end());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // tools open it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    EXPECT_TRUE(SameRGB(ImageRGB(*image), MagickRGB(path), image->GetWidth()));
    // 300 dots per inch: 11811 pixels per metre.
    const std::string x = ShOutput("identify -units PixelsPerCentimeter -format '%x' '" + path + "'");
    // 11811 per metre is 118.11 per centimetre. Empty tool output is read as 0, which fails the
    // check instead of making stod throw.
    EXPECT_NEAR(std::stod(x.empty() ? "0" : x), 118.11, 1e-6);
  }
}

TEST(DIBReaderTest, OurDIBsReadBackAndTablesAreApplied) {
  TIEBitmap colour;
  DIBExchangeRandom24(colour, 9, 4, 5);
  TIEBitmap bits(13, 3, ie1g);
  for (Integer x = 0; x < 13; ++x) bits.SetPixelBit(x, 1, x % 3 == 0);
  for (TIEBitmap* source : {&colour, &bits}) {
    HGLOBAL mem = _CopyBitmaptoDIBEx(*source, 0, 0, 0, 0, 0, 0);
    TIEBitmap back;
    // The reader returns the DIB's bit count on success, and 0 is kept for refusal.
    EXPECT_EQ(IEDIBToIEBitmap(mem, back), source->GetPixelFormat() == ie1g ? 1 : 24);
    GlobalFree(mem);
    EXPECT_EQ(back.GetPixelFormat(), source->GetPixelFormat());
    EXPECT_TRUE(SameRGB(ImageRGB(*source), ImageRGB(back), source->GetWidth()));
  }

  // A 1-bit DIB whose entry 0 is white: its bits are inverted on the way in.
  std::vector<Byte> inverted = Header(8, 1, 1, 0);
  // White and black entries, then the row 0xF0 with padding. Pixel 0 has bit 1, which is black
  // here, and pixel 7 has bit 0, which is white.
  Append(inverted, {255, 255, 255, 0, 0, 0, 0, 0, 0xF0, 0, 0, 0});
  TIEBitmap one;
  ASSERT_EQ(IEDIBToIEBitmap(inverted.data(), inverted.size(), one), 1);
  EXPECT_FALSE(one.GetPixelBit(0, 0));
  EXPECT_TRUE(one.GetPixelBit(7, 0));

  // 4 bits with a table of two used entries: index 5 lies beyond it and reads black.
  std::vector<Byte> four = Header(3, 1, 4, 0, 2);
  // The nibbles are 1, 5 and 0. As the header declares two used entries, the row starts right
  // after 8 bytes of table instead of after 16 entries.
  Append(four, {10, 20, 30, 0, 40, 50, 60, 0, 0x15, 0x00, 0, 0});
  TIEBitmap nib;
  ASSERT_EQ(IEDIBToIEBitmap(four.data(), four.size(), nib), 4);
  EXPECT_EQ(nib.GetPixel24(0, 0), (TIERGBTriple{40, 50, 60}));
  EXPECT_EQ(nib.GetPixel24(1, 0), (TIERGBTriple{0, 0, 0}));
  EXPECT_EQ(nib.GetPixel24(2, 0), (TIERGBTriple{10, 20, 30}));

  // 16 bits 5-6-5 through masks; 32 bits; a negative height reads top-down.
  std::vector<Byte> sixteen = Header(2, -2, 16, 3);
  // The red, green and blue masks 0xF800, 0x07E0 and 0x001F, each a little-endian double word.
  Append(sixteen, {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0});
  Append(sixteen, {0x00, 0xF8, 0x1F, 0x00, 0xE0, 0x07, 0xFF, 0xFF});
  TIEBitmap s;
  ASSERT_EQ(IEDIBToIEBitmap(sixteen.data(), sixteen.size(), s), 16);
  EXPECT_EQ(s.GetPixel24(0, 0), (TIERGBTriple{0, 0, 0xF8}));
  EXPECT_EQ(s.GetPixel24(1, 0), (TIERGBTriple{0xF8, 0, 0}));
  EXPECT_EQ(s.GetPixel24(0, 1), (TIERGBTriple{0, 0xFC, 0}));
  // Channels are shifted up without filling the low bits: 31 << 3 is 0xF8 and 63 << 2 is 0xFC, so
  // full white does not reach 255.
  EXPECT_EQ(s.GetPixel24(1, 1), (TIERGBTriple{0xF8, 0xFC, 0xF8}));
}

TEST(DIBReaderTest, DIBsThatDoNotFitTheirBlockAreRefusedAndLeaveTheImage) {
  // One image serves all the cases, so its size and a pixel are checked after each refusal.
  TIEBitmap keep(2, 2, ie8g);
  keep.Fill(9);
  struct TCase {
    const char* Name;
    std::vector<Byte> DIB;
  };
  std::vector<TCase> cases;
  cases.push_back({"short header", std::vector<Byte>(39, 0)});
  std::vector<Byte> rows = Header(100, 100, 24, 0);
  Append(rows, {1, 2, 3});
  cases.push_back({"rows beyond the block", rows});
  // 0x40000000 entries of 4 bytes are 2^32 bytes, which would wrap to 0 in 32-bit arithmetic and
  // seem to fit.
  std::vector<Byte> table = Header(1, 1, 8, 0, 0x40000000);
  cases.push_back({"a colour table beyond the block", table});
  std::vector<Byte> masks = Header(1, 1, 16, 3);
  // Three masks need 12 bytes, and just 4 follow the header.
  Append(masks, {0xFF, 0, 0, 0});
  cases.push_back({"masks cut short", masks});
  std::vector<Byte> size = Header(1, 1, 24, 0);
  // Byte 0 is the low byte of the header's own size field, so the header now claims 200 bytes in a
  // block of 40.
  size[0] = 200;
  cases.push_back({"header size beyond the block", size});
  cases.push_back({"zero width", Header(0, 1, 24, 0)});
  cases.push_back({"planar frame cut short", Header(4, 4, 12, FourCC("YV12"))});
  cases.push_back({"packed frame cut short", Header(4, 2, 16, FourCC("YUY2"))});
  // Row bytes times rows past 2^63: refused without the product overflowing.
  cases.push_back({"packed frame of 2^31 x 2^31", Header(0x7FFFFFFF, 0x7FFFFFFF, 24, FourCC("IYU2"))});
  cases.push_back({"24-bit rows of 2^31 x 2^31", Header(0x7FFFFFFF, 0x7FFFFFFF, 24, 0)});
  cases.push_back({"24-bit rows of 2^31 x 2^31, bottom up", Header(0x7EAAAAAA, -0x7FFFFFFF, 24, 0)});
  for (const TCase& c : cases) {
    EXPECT_EQ(IEDIBToIEBitmap(c.DIB.data(), c.DIB.size(), keep), 0) << c.Name;
    EXPECT_EQ(keep.GetWidth(), 2) << c.Name;
    EXPECT_EQ(keep.GetPixel8(1, 1), 9) << c.Name;
  }
  EXPECT_EQ(IEDIBToIEBitmap(static_cast<const void*>(nullptr), 100, keep), 0);
}

TEST(DIBReaderTest, VideoFramesFollowIEYUVToRGB) {
  TIERGBTriple white;
  // Y runs from 16 for black to 235 for white, and 128 is neutral for U and V.
  IEYUVToRGB(235, 128, 128, white);
  EXPECT_EQ(white, (TIERGBTriple{255, 255, 255}));
  TIERGBTriple black;
  IEYUVToRGB(16, 128, 128, black);
  EXPECT_EQ(black, (TIERGBTriple{0, 0, 0}));

  // A "YUY2" frame of 4 x 2 pixels, all Y 235, U 128, V 128: white.
  std::vector<Byte> yuy2 = Header(4, 2, 16, FourCC("YUY2"));
  // Four bytes carry two pixels, so four groups fill two rows of four pixels.
  for (int i = 0; i < 4; ++i) Append(yuy2, {235, 128, 235, 128});
  TIEBitmap w;
  ASSERT_EQ(IEDIBToIEBitmap(yuy2.data(), yuy2.size(), w), 16);
  for (Integer y = 0; y < 2; ++y)
    for (Integer x = 0; x < 4; ++x) EXPECT_EQ(w.GetPixel24(x, y), (TIERGBTriple{255, 255, 255}));

  // Each layout against a per-pixel reading written out from its table, on random data.
  struct TLayout {
    const char* Code;
    // Pixels are stored in groups that share chroma; a group of GroupPixels pixels takes
    // GroupBytes bytes.
    Integer GroupPixels, GroupBytes;
    // Tells which sign of the height puts the first stored row at the top of the image; the other
    // sign flips the rows.
    bool TopWhenNegative;
    // Picks Y, U and V for pixel K of the group that starts at G.
    std::function<void(const Byte* G, Integer K, Integer& Y, Integer& U, Integer& V)> Pixel;
  };
  const std::vector<TLayout> layouts = {
      {"IYU1", 4, 6, false,
       [](const Byte* g, Integer k, Integer& y, Integer& u, Integer& v) {
         const Integer at[] = {1, 2, 4, 5};
         y = g[at[k]], u = g[0], v = g[3];
       }},
      {"IYU2", 1, 3, false,
       [](const Byte* g, Integer, Integer& y, Integer& u, Integer& v) { u = g[0], y = g[1], v = g[2]; }},
      {"UYVY", 2, 4, false,
       [](const Byte* g, Integer k, Integer& y, Integer& u, Integer& v) { u = g[0], y = g[1 + 2 * k], v = g[2]; }},
      {"cyuv", 2, 4, true,
       [](const Byte* g, Integer k, Integer& y, Integer& u, Integer& v) { u = g[0], y = g[1 + 2 * k], v = g[2]; }},
      {"YVYU", 2, 4, false,
       [](const Byte* g, Integer k, Integer& y, Integer& u, Integer& v) { y = g[2 * k], v = g[1], u = g[3]; }},
      {"Y41P", 8, 12, true,
       [](const Byte* g, Integer k, Integer& y, Integer& u, Integer& v) {
         // The eight Y bytes are not contiguous. Pixels 0 to 3 share U at 0 and V at 2, and pixels
         // 4 to 7 share U at 4 and V at 6.
         const Integer at[] = {1, 3, 5, 7, 8, 9, 10, 11};
         y = g[at[k]], u = g[k < 4 ? 0 : 4], v = g[k < 4 ? 2 : 6];
       }},
      {"Y211", 4, 4, false,
       [](const Byte* g, Integer k, Integer& y, Integer& u, Integer& v) { y = g[k < 2 ? 0 : 2], u = g[1], v = g[3]; }},
  };
  std::mt19937 rng(11);
  // Nine is no multiple of 2, 4 or 8, so the larger groups end in one that is partly used.
  const Integer width = 9, height = 3;
  for (const TLayout& l : layouts)
    for (LONG sign : {1, -1}) {
      // The header says 16 bits for all these layouts, and the reader returns that number even for
      // one with 3 bytes per pixel: the code selects the layout, not the bit count.
      std::vector<Byte> dib = Header(width, sign * height, 16, FourCC(*reinterpret_cast<const char(*)[5]>(l.Code)));
      // Rows are rounded up to whole groups and not to 4 bytes: nine "IYU2" pixels take 27 bytes,
      // nine "Y41P" pixels 24.
      const Integer rowBytes = (width + l.GroupPixels - 1) / l.GroupPixels * l.GroupBytes;
      for (Integer i = 0; i < rowBytes * height; ++i) dib.push_back(Byte(rng()));
      TIEBitmap out;
      ASSERT_EQ(IEDIBToIEBitmap(dib.data(), dib.size(), out), 16) << l.Code;
      const bool topFirst = l.TopWhenNegative ? sign < 0 : sign > 0;
      for (Integer i = 0; i < height; ++i)
        for (Integer x = 0; x < width; ++x) {
          Integer y, u, v;
          // For x = 8 in "Y41P" this is the second group, 12 bytes on, and its pixel 0.
          l.Pixel(dib.data() + 40 + rowBytes * i + x / l.GroupPixels * l.GroupBytes, x % l.GroupPixels, y, u, v);
          TIERGBTriple expected;
          IEYUVToRGB(y, u, v, expected);
          ASSERT_EQ(out.GetPixel24(x, topFirst ? i : height - 1 - i), expected) << l.Code << " " << x << "," << i;
        }
    }

  // Planar: "YV12" holds V before U, "I420" U before V; one chroma sample per 2 x 2 pixels.
  for (const char* code : {"YV12", "I420"}) {
    std::vector<Byte> dib = Header(4, 2, 12, FourCC(*reinterpret_cast<const char(*)[5]>(code)));
    for (int i = 0; i < 8; ++i) dib.push_back(Byte(100 + i));
    Append(dib, {60, 200});  // first plane
    Append(dib, {180, 90});  // second plane
    TIEBitmap out;
    ASSERT_EQ(IEDIBToIEBitmap(dib.data(), dib.size(), out), 12);
    const bool vFirst = std::strcmp(code, "YV12") == 0;
    TIERGBTriple expected;
    // Pixel (3, 1) has Y index 1 * 4 + 3 = 7, so 107, and chroma column 3 / 2 = 1, the second byte
    // of each plane: 200 from the first and 90 from the second.
    IEYUVToRGB(107, vFirst ? 90 : 200, vFirst ? 200 : 90, expected);
    EXPECT_EQ(out.GetPixel24(3, 1), expected) << code;
  }
}

TEST(DIBReaderTest, DrawingIntoADibbitmap) {
  TIEBitmap colour;
  DIBExchangeRandom24(colour, 6, 3, 8);
  HGLOBAL mem = _CopyBitmaptoDIBEx(colour, 0, 0, 0, 0, 0, 0);
  const void* p = GlobalLock(mem);
  TIEDibbitmap dib;
  EXPECT_EQ(IEDIBToDibbitmap(p, GlobalSize(mem), dib), 24);
  // Three rows of 18 bytes padded to 20 need 100 bytes with the header. This refusal and the two
  // below must leave the first result in place, as the pixel check at the end relies on it.
  EXPECT_EQ(IEDIBToDibbitmap(p, 50, dib), 0);  // rows beyond the length
  const std::vector<Byte> huge = Header(0x7FFFFFFF, 0x7FFFFFFF, 24, 0);
  EXPECT_EQ(IEDIBToDibbitmap(huge.data(), huge.size(), dib), 0);
  // This form is given the pixel data and its length separately from the header, and the oversized
  // rows must be refused here too.
  EXPECT_EQ(IEDIBToDibbitmap(huge.data(), huge.size(), dib, huge.data(), huge.size()), 0);
  GlobalUnlock(mem);
  GlobalFree(mem);
  // The block is already freed, so the bitmap must hold its own copy of the pixels.
  ASSERT_EQ(dib.GetWidth(), 6);
  for (Integer y = 0; y < 3; ++y)
    for (Integer x = 0; x < 6; ++x)
      EXPECT_EQ(std::memcmp(dib.GetScanline(y) + x * 3, colour.GetScanline(y) + x * 3, 3), 0) << x << "," << y;
}

TEST(ConvertRowTest, EveryPairOfTheTable) {
  const TIERGBTriple palette[2] = {{1, 2, 3}, {4, 5, 6}};
  Byte out[32];
  const Byte bits[] = {0xA0};  // 1 0 1 0 ...
  // The 0xEE filling makes bytes that the converter left alone recognisable.
  std::memset(out, 0xEE, sizeof out);
  // Returns the bytes the target row takes. Going from 1 bit to 8 stores the index, not the
  // palette colour.
  EXPECT_EQ(IEConvertRow(bits, out, 1, nullptr, 2, palette, 3, 8), 3);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 0);
  std::memset(out, 0xEE, sizeof out);
  EXPECT_EQ(IEConvertRow(bits, out, 1, nullptr, 2, palette, 3, 4), 2);
  // The indices 1, 0, 1 go into nibbles, high one first; the third pixel leaves a low nibble of 0
  // in the second byte.
  EXPECT_EQ(out[0], 0x10);
  EXPECT_EQ(out[1], 0x10);
  EXPECT_EQ(IEConvertRow(bits, out, 1, nullptr, 2, palette, 2, 24), 6);
  EXPECT_EQ(out[0], 4);
  EXPECT_EQ(out[3], 1);
  const Byte bytes[] = {1, 0, 1, 1, 0, 0, 0, 0, 1};
  std::memset(out, 0xEE, sizeof out);
  // Bytes become bits from the top down: 1 0 1 1 0 0 0 0 is 0xB0, and the ninth pixel opens a
  // second byte with 0x80.
  EXPECT_EQ(IEConvertRow(bytes, out, 8, nullptr, 0, nullptr, 9, 1), 2);
  EXPECT_EQ(out[0], 0xB0);
  EXPECT_EQ(out[1], 0x80);
  const Byte nibbles[] = {0x1F};  // index 15 lies beyond a 2-entry palette: black
  EXPECT_EQ(IEConvertRow(nibbles, out, 4, nullptr, 2, palette, 2, 24), 6);
  EXPECT_EQ(out[0], 4);
  EXPECT_EQ(out[3] + out[4] + out[5], 0);
  const Byte rgb[] = {9, 8, 7, 6, 5, 4};
  EXPECT_EQ(IEConvertRow(rgb, out, 24, nullptr, 0, nullptr, 2, 24), 6);
  EXPECT_EQ(std::memcmp(out, rgb, 6), 0);
  // Going from 32 bits to 24 drops the fourth byte of each pixel.
  const Byte rgba[] = {9, 8, 7, 0, 6, 5, 4, 0};
  EXPECT_EQ(IEConvertRow(rgba, out, 32, nullptr, 0, nullptr, 2, 24), 6);
  EXPECT_EQ(std::memcmp(out, rgb, 6), 0);
  std::memset(out, 0xEE, sizeof out);
  // The row length comes back even though no conversion took place, so a nonzero result does not
  // prove that the output was filled.
  EXPECT_EQ(IEConvertRow(rgb, out, 24, nullptr, 0, nullptr, 2, 1), 1);  // no such pair: nothing written
  EXPECT_EQ(out[0], 0xEE);
  // For a 16-bit target the length itself is 0.
  EXPECT_EQ(IEConvertRow(rgb, out, 24, nullptr, 0, nullptr, 2, 16), 0);
}
