// Each reader says why it refused a damaged file: a table of small damaged files per format, each
// with the reason and, for a cut file, the byte where its data end.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "image/codecs/gif/GifCodecUnit.h"
#include "image/codecs/raw/RawPixels.h"
#include "image/io/IEFormatRegistry.h"
#include "image/io/TIEImageIO.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/params/TIOParamsVals.h"
#include "platform/rtl/MemoryStream.h"
#include "support/FileBytes.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {

using TReaderReasonBytes = std::vector<Byte>;
using TLoad = std::function<void(TIEImageIO&, TStream&)>;

void ReaderReasonPut16(TReaderReasonBytes& B, std::size_t At, Cardinal V) {
  if (B.size() < At + 2) B.resize(At + 2);
  B[At] = Byte(V), B[At + 1] = Byte(V >> 8);
}
void ReaderReasonPut32(TReaderReasonBytes& B, std::size_t At, Cardinal V) {
  ReaderReasonPut16(B, At, V & 0xFFFF);
  ReaderReasonPut16(B, At + 2, V >> 16);
}
TReaderReasonBytes operator+(TReaderReasonBytes A, const TReaderReasonBytes& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}
TReaderReasonBytes Cut(TReaderReasonBytes B, std::size_t Keep) {
  B.resize(Keep);
  return B;
}
TReaderReasonBytes Text(const std::string& S) { return TReaderReasonBytes(S.begin(), S.end()); }

struct TReaderReasonCase {
  const char* Name;
  TLoad Load;
  TReaderReasonBytes Data;
  TIEAbortKind Kind;
  Int64 At = -1;  // for a cut file: the size of the data
  std::function<void(TIOParamsVals&)> Set = {};
};

void ExpectReasons(const std::vector<TReaderReasonCase>& Cases) {
  TIEBitmap image;
  TIEImageIO io(nullptr);
  io.SetAttachedIEBitmap(&image);
  for (const TReaderReasonCase& c : Cases) {
    SCOPED_TRACE(c.Name);
    io.IOParams().SetDefaults();
    if (c.Set) c.Set(io.IOParams());
    TMemoryStream s;
    if (!c.Data.empty()) s.Write(c.Data.data(), Integer(c.Data.size()));
    s.SetPosition(0);
    c.Load(io, s);
    EXPECT_TRUE(io.Aborting);
    EXPECT_EQ(int(io.AbortReason.Kind), int(c.Kind));
    EXPECT_EQ(io.AbortReason.At, c.Kind == TIEAbortKind::CutShort ? c.At : -1);
  }
}

// ---- BMP

// A BMP with a 40-byte header: W x H at Bits, Colors palette entries, Data as the pixels.
TReaderReasonBytes ReaderReasonBmp(Integer W, Integer H, Integer Bits, Integer Compression = 0, Integer Colors = 0, const TReaderReasonBytes& Data = {}) {
  TReaderReasonBytes b(54 + std::size_t(Colors) * 4, 0);
  b[0] = 'B', b[1] = 'M';
  ReaderReasonPut32(b, 10, Cardinal(b.size()));
  ReaderReasonPut32(b, 14, 40);
  ReaderReasonPut32(b, 18, Cardinal(W));
  ReaderReasonPut32(b, 22, Cardinal(H));
  ReaderReasonPut16(b, 26, 1);
  ReaderReasonPut16(b, 28, Cardinal(Bits));
  ReaderReasonPut32(b, 30, Cardinal(Compression));
  ReaderReasonPut32(b, 46, Cardinal(Colors));
  for (Integer i = 0; i < Colors; ++i) b[54 + 4 * i] = b[55 + 4 * i] = b[56 + 4 * i] = Byte(i * 40);
  b = b + Data;
  ReaderReasonPut32(b, 2, Cardinal(b.size()));
  return b;
}

TReaderReasonBytes With32(TReaderReasonBytes B, std::size_t At, Cardinal V) {
  ReaderReasonPut32(B, At, V);
  return B;
}

TEST(ReaderReason, BmpSaysWhy) {
  const TLoad load = [](TIEImageIO& IO, TStream& S) { IO.LoadFromStreamBMP(S); };
  const TReaderReasonBytes grey = ReaderReasonBmp(4, 2, 24, 0, 0, TReaderReasonBytes(24, 0x80));
  TReaderReasonBytes notBmp = grey;
  notBmp[1] = 'X';
  // RLE8: a delta that moves below the last row, and rows that stop where the file is cut.
  const TReaderReasonBytes rleDamaged = ReaderReasonBmp(4, 2, 8, 1, 2, {0, 2, 0, 9, 0, 1});
  TReaderReasonBytes rleCut = ReaderReasonBmp(4, 2, 8, 1, 2, {4, 1});
  ReaderReasonPut32(rleCut, 2, Cardinal(rleCut.size() + 20));  // the file header announces more than is there
  ExpectReasons({
      {"not a BMP", load, notBmp, TIEAbortKind::BadHeader},
      {"header size below the core header", load, With32(grey, 14, 8), TIEAbortKind::BadHeader},
      {"height of -2^31", load, With32(grey, 22, 0x80000000u), TIEAbortKind::BadHeader},
      {"negative width", load, With32(grey, 18, Cardinal(-4)), TIEAbortKind::BadHeader},
      {"pixels past the end", load, With32(grey, 10, 4000), TIEAbortKind::CutShort, 78},
      {"cut in the info header", load, Cut(grey, 40), TIEAbortKind::CutShort, 40},
      {"depth of 12 bits", load, ReaderReasonBmp(4, 2, 12, 0, 0, TReaderReasonBytes(16, 0)), TIEAbortKind::Unsupported},
      {"RLE4 coding at 8 bits", load, ReaderReasonBmp(4, 2, 8, 2, 2, TReaderReasonBytes(16, 0)), TIEAbortKind::Unsupported},
      {"16 bits with an empty mask", load, ReaderReasonBmp(4, 2, 16, 3, 0, TReaderReasonBytes(12, 0) + TReaderReasonBytes(16, 0)),
       TIEAbortKind::BadHeader},
      {"RLE data below the last row", load, rleDamaged, TIEAbortKind::BadData},
      {"RLE data cut", load, rleCut, TIEAbortKind::CutShort, Int64(rleCut.size())},
      {"RLE size beyond any data", load, ReaderReasonBmp(60000, 60000, 8, 1, 2, {0, 1}), TIEAbortKind::SizeBeyondData},
      {"index past the palette", load, ReaderReasonBmp(4, 2, 8, 0, 2, {0, 1, 5, 0, 0, 0, 0, 0}), TIEAbortKind::BadData},
  });
}

// ---- GIF

// A GIF of W x H with a two-entry global table; Image follows the descriptor (code size and
// sub-blocks), Tail after it.
TReaderReasonBytes Gif(Integer W, Integer H, const TReaderReasonBytes& Image, const TReaderReasonBytes& Tail = {0x3B}) {
  TReaderReasonBytes b = Text("GIF89a");
  ReaderReasonPut16(b, 6, Cardinal(W));
  ReaderReasonPut16(b, 8, Cardinal(H));
  b.push_back(0x80);  // a global table of 2 entries
  b.push_back(0);
  b.push_back(0);
  b = b + TReaderReasonBytes{0, 0, 0, 255, 255, 255} + TReaderReasonBytes{0x2C, 0, 0, 0, 0};
  ReaderReasonPut16(b, b.size(), Cardinal(W));
  ReaderReasonPut16(b, b.size(), Cardinal(H));
  b.push_back(0);
  return b + Image + Tail;
}

TEST(ReaderReason, GifSaysWhy) {
  GifCodecUnit.Initialization();  // the LZW decoder
  const TLoad load = [](TIEImageIO& IO, TStream& S) { IO.LoadFromStreamGIF(S); };
  // Clear, index 0, end: one pixel of four, then the terminator and the trailer.
  const TReaderReasonBytes early = Gif(2, 2, {2, 2, 0x44, 0x01, 0});
  const TReaderReasonBytes header = Cut(early, 13);
  // A comment cut short before any image.
  const TReaderReasonBytes commentCut = Cut(early, 19) + TReaderReasonBytes{0x21, 0xFE, 5, 'a'};
  ExpectReasons({
      {"not a GIF", load, Text("GIX89a") + TReaderReasonBytes(20, 0), TIEAbortKind::BadHeader},
      {"cut in the header", load, Cut(early, 10), TIEAbortKind::CutShort, 10},
      {"cut in the colour table", load, Cut(early, 16), TIEAbortKind::CutShort, 16},
      {"nothing after the header", load, With32(header, 9, 0) /* no table */, TIEAbortKind::CutShort, 13},
      {"far more pixels than data", load, Gif(60000, 60000, {2, 1, 0x44, 0}), TIEAbortKind::SizeBeyondData},
      {"code size out of range", load, Gif(2, 2, {12, 2, 0x44, 0x01, 0}), TIEAbortKind::BadData},
      {"codes end before the pixels", load, early, TIEAbortKind::BadData},
      {"cut inside the codes", load, Gif(2, 2, {2, 3, 0x44}, {}), TIEAbortKind::CutShort,
       Int64(Gif(2, 2, {2, 3, 0x44}, {}).size())},
      {"cut before the image", load, commentCut, TIEAbortKind::CutShort, Int64(commentCut.size())},
  });
}

// ---- PCX and DCX

// A PCX header of W x H at Bits x Planes, BytesPerLine, coding Encoding, then Data.
TReaderReasonBytes Pcx(Integer W, Integer H, Integer Bits, Integer Planes, Integer BytesPerLine, const TReaderReasonBytes& Data = {},
           Integer Encoding = 1) {
  TReaderReasonBytes b(128, 0);
  b[0] = 10, b[1] = 5, b[2] = Byte(Encoding), b[3] = Byte(Bits);
  ReaderReasonPut16(b, 8, Cardinal(W - 1));
  ReaderReasonPut16(b, 10, Cardinal(H - 1));
  b[65] = Byte(Planes);
  ReaderReasonPut16(b, 66, Cardinal(BytesPerLine));
  return b + Data;
}

TEST(ReaderReason, PcxAndDcxSayWhy) {
  const TLoad pcx = [](TIEImageIO& IO, TStream& S) { IO.LoadFromStreamPCX(S); };
  const TLoad dcx = [](TIEImageIO& IO, TStream& S) { IO.LoadFromStreamDCX(S); };
  TReaderReasonBytes notPcx = Pcx(16, 4, 1, 1, 2, TReaderReasonBytes(8, 0));
  notPcx[0] = 9;
  TReaderReasonBytes leftOfRight = Pcx(1, 4, 1, 1, 2, TReaderReasonBytes(8, 0));
  leftOfRight[4] = 5;
  const TReaderReasonBytes twoRows = Pcx(16, 4, 1, 1, 2, {0xC2, 0xFF, 0xC2, 0x00});  // two of four rows
  // A DCX of one page, whose table ends with the zero entry.
  auto dcxOf = [](Cardinal Offset, const TReaderReasonBytes& Page) {
    TReaderReasonBytes b;
    ReaderReasonPut32(b, 0, 987654321);
    ReaderReasonPut32(b, 4, Offset);
    ReaderReasonPut32(b, 8, 0);
    return b + Page;
  };
  const TReaderReasonBytes page = Pcx(16, 4, 1, 1, 2, TReaderReasonBytes(8, 0), 0);
  ExpectReasons({
      {"not a PCX", pcx, notPcx, TIEAbortKind::BadHeader},
      {"cut in the header", pcx, Cut(twoRows, 100), TIEAbortKind::CutShort, 100},
      {"coding 2", pcx, Pcx(16, 4, 1, 1, 2, TReaderReasonBytes(8, 0), 2), TIEAbortKind::Unsupported},
      {"right edge before the left", pcx, leftOfRight, TIEAbortKind::BadHeader},
      {"lines shorter than their pixels", pcx, Pcx(16, 4, 1, 1, 1, TReaderReasonBytes(8, 0)), TIEAbortKind::BadHeader},
      {"no room for the closing palette", pcx, Pcx(4, 4, 8, 1, 4, TReaderReasonBytes(16, 0)), TIEAbortKind::CutShort,
       128 + 16},
      {"two planes of 8 bits", pcx, Pcx(4, 4, 8, 2, 4, TReaderReasonBytes(32, 0)), TIEAbortKind::Unsupported},
      {"rows cut", pcx, twoRows, TIEAbortKind::CutShort, Int64(twoRows.size())},
      {"not a DCX", dcx, TReaderReasonBytes{1, 2, 3, 4, 0, 0, 0, 0} + page, TIEAbortKind::BadHeader},
      {"cut in the magic", dcx, TReaderReasonBytes{0xB1, 0x68}, TIEAbortKind::CutShort, 2},
      {"a page past the end", dcx, dcxOf(5000, page), TIEAbortKind::CutShort, Int64(dcxOf(5000, page).size())},
      {"no pages", dcx, dcxOf(0, page), TIEAbortKind::NoImage},
  });
}

// ---- ICO

// An icon file of Count directory entries (only the first written), the entry pointing at Size
// bytes at Offset; Image after the directory.
TReaderReasonBytes Ico(Integer Count, Cardinal Size, Cardinal Offset, const TReaderReasonBytes& Image) {
  TReaderReasonBytes b{0, 0, 1, 0};
  ReaderReasonPut16(b, 4, Cardinal(Count));
  TReaderReasonBytes e(16, 0);
  e[0] = 2, e[1] = 2;
  ReaderReasonPut16(e, 4, 1);
  ReaderReasonPut16(e, 6, 24);
  ReaderReasonPut32(e, 8, Size);
  ReaderReasonPut32(e, 12, Offset);
  return b + e + Image;
}

// A 40-byte DIB header of a W x H icon image at Bits (the height counts the AND rows).
TReaderReasonBytes Dib(Integer W, Integer H, Integer Bits) {
  TReaderReasonBytes d(40, 0);
  ReaderReasonPut32(d, 0, 40);
  ReaderReasonPut32(d, 4, Cardinal(W));
  ReaderReasonPut32(d, 8, Cardinal(2 * H));
  ReaderReasonPut16(d, 12, 1);
  ReaderReasonPut16(d, 14, Cardinal(Bits));
  return d;
}

TEST(ReaderReason, IcoSaysWhy) {
  const TLoad load = [](TIEImageIO& IO, TStream& S) { IO.LoadFromStreamICO(S); };
  // 2 x 2 at 24 bits: two colour rows of 8 bytes and two AND rows of 4.
  const TReaderReasonBytes whole = Dib(2, 2, 24) + TReaderReasonBytes(24, 0);
  ExpectReasons({
      {"cut in the header", load, TReaderReasonBytes{0, 0, 1, 0}, TIEAbortKind::CutShort, 4},
      {"directory cut", load, Cut(Ico(2, 64, 38, whole), 30), TIEAbortKind::CutShort, 30},
      {"index past the entries", load, Ico(1, 64, 22, whole), TIEAbortKind::NoImage,
       -1, [](TIOParamsVals& P) { P.ICO_ImageIndex = 3; }},
      {"entry past the end", load, Ico(1, 640, 22, whole), TIEAbortKind::CutShort, 22 + 64},
      {"entry of 4 bytes", load, Ico(1, 4, 22, whole), TIEAbortKind::BadData},
      {"entry shorter than a DIB header", load, Ico(1, 20, 22, whole), TIEAbortKind::BadData},
      {"depth of 40 bits", load, Ico(1, 64, 22, Dib(2, 2, 40) + TReaderReasonBytes(24, 0)), TIEAbortKind::Unsupported},
      {"depth of 7 bits", load, Ico(1, 40 + 512, 22, Dib(2, 2, 7) + TReaderReasonBytes(512, 0)), TIEAbortKind::Unsupported},
      {"palette past the entry", load, Ico(1, 48, 22, Dib(2, 2, 8) + TReaderReasonBytes(8, 0)), TIEAbortKind::BadData},
      // The entry's length is the file's account of its rows: rows beyond it are damaged.
      {"rows past the entry", load, Ico(1, 44, 22, Dib(2, 2, 24) + TReaderReasonBytes(4, 0)), TIEAbortKind::BadData},
  });
}

// ---- PNM and WBMP

TEST(ReaderReason, PnmAndWbmpSayWhy) {
  const TLoad pnm = [](TIEImageIO& IO, TStream& S) { IO.LoadFromStreamPNM(S); };
  const TLoad wbmp = [](TIEImageIO& IO, TStream& S) { IO.LoadFromStreamWBMP(S); };
  ExpectReasons({
      {"empty", pnm, {}, TIEAbortKind::CutShort, 0},
      {"form 7", pnm, Text("P7\n2 2\n255\n") + TReaderReasonBytes(4, 0), TIEAbortKind::BadHeader},
      {"a sign in the header", pnm, Text("P5\n-2 2\n255\n") + TReaderReasonBytes(4, 0), TIEAbortKind::BadHeader},
      {"width of 0", pnm, Text("P5\n0 2\n255\n") + TReaderReasonBytes(4, 0), TIEAbortKind::BadHeader},
      {"cut before the height", pnm, Text("P5\n2 "), TIEAbortKind::CutShort, 5},
      {"cut before the maximum", pnm, Text("P5\n2 2\n"), TIEAbortKind::CutShort, 7},
      {"maximum of 0", pnm, Text("P5\n2 2\n0\n") + TReaderReasonBytes(4, 0), TIEAbortKind::BadHeader},
      {"maximum above 65535", pnm, Text("P5\n2 2\n70000\n") + TReaderReasonBytes(8, 0), TIEAbortKind::BadHeader},
      // A raster runs to the end of the file: one short of its size was cut there.
      {"raster short of its size", pnm, Text("P5\n2 2\n255\n") + TReaderReasonBytes(2, 0), TIEAbortKind::CutShort, 13},
      {"numbers missing", pnm, Text("P2\n2 2\n255\n1 2 3"), TIEAbortKind::CutShort, 16},
      {"type 1", wbmp, TReaderReasonBytes{1, 0, 8, 2, 0, 0}, TIEAbortKind::Unsupported},
      {"extended fixed header", wbmp, TReaderReasonBytes{0, 0x80, 8, 2, 0, 0}, TIEAbortKind::Unsupported},
      {"width of 0", wbmp, TReaderReasonBytes{0, 0, 0, 2, 0, 0}, TIEAbortKind::BadHeader},
      {"cut in the width", wbmp, TReaderReasonBytes{0, 0, 0x81}, TIEAbortKind::CutShort, 3},
      {"number of five bytes", wbmp, TReaderReasonBytes{0x80, 0x80, 0x80, 0x80, 0, 4, 4, 0xFF, 0xFF, 0xFF}, TIEAbortKind::BadHeader},
      {"rows short of the size", wbmp, TReaderReasonBytes{0, 0, 8, 2, 0xFF}, TIEAbortKind::CutShort, 5},
  });
}

// ---- JPEG, camera RAW, raw pixels

// A 64 x 48 picture of every kind of byte as the component saves it.
TReaderReasonBytes Saved(void (TIEImageIO::*Save)(TStream&)) {
  TIEBitmap image;
  image.Allocate(64, 48, ie24RGB);
  for (Integer y = 0; y < 48; ++y) {
    Byte* row = image.GetScanline(y);
    for (Integer x = 0; x < 64 * 3; ++x) row[x] = Byte((x * 7 + y * 13) ^ (x * y));
  }
  TIEImageIO io(nullptr);
  io.SetAttachedIEBitmap(&image);
  TMemoryStream s;
  (io.*Save)(s);
  const Byte* p = static_cast<const Byte*>(s.Memory());
  return TReaderReasonBytes(p, p + s.Size());
}

// The offset of the start-of-frame marker Marker (baseline by default).
std::size_t Sof(const TReaderReasonBytes& J, Byte Marker = 0xC0) {
  for (std::size_t i = 2; i + 1 < J.size(); ++i)
    if (J[i] == 0xFF && J[i + 1] == Marker) return i;
  return 0;
}

TEST(ReaderReason, PngSaysWhy) {
  const TLoad load = [](TIEImageIO& IO, TStream& S) { IO.LoadFromStreamPNG(S); };
  const TReaderReasonBytes whole = Saved(&TIEImageIO::SaveToStreamPNG);
  ASSERT_GT(whole.size(), 200u);
  TReaderReasonBytes badCrc = whole;
  badCrc[17] ^= 1;  // the width in the header, which its check sum no longer covers
  // A text chunk after the header that claims far more than the file holds.
  TReaderReasonBytes longText = Cut(whole, 33) + TReaderReasonBytes{0, 1, 0, 0, 't', 'E', 'X', 't', 'k', 0, 'v'};
  ExpectReasons({
      {"not a PNG", load, Text("GIF89a") + TReaderReasonBytes(40, 0), TIEAbortKind::BadHeader},
      {"cut in the signature", load, Cut(whole, 5), TIEAbortKind::CutShort, 5},
      {"cut in the header", load, Cut(whole, 20), TIEAbortKind::CutShort, 20},
      {"cut in the data", load, Cut(whole, whole.size() * 2 / 3), TIEAbortKind::CutShort, Int64(whole.size() * 2 / 3)},
      {"header check sum wrong", load, badCrc, TIEAbortKind::DecoderFailed},
      {"chunk longer than the file", load, longText, TIEAbortKind::CutShort, Int64(longText.size())},
  });
}

TEST(ReaderReason, JpegAndCameraRawSayWhy) {
  const TLoad jpeg = [](TIEImageIO& IO, TStream& S) { IO.LoadFromStreamJpeg(S); };
  const TLoad raw = [](TIEImageIO& IO, TStream& S) { IO.LoadFromStreamRAW(S); };
  const TReaderReasonBytes whole = Saved(&TIEImageIO::SaveToStreamJpeg);
  const std::size_t sof = Sof(whole);
  ASSERT_GT(sof, 0u);
  TReaderReasonBytes huge = whole, empty = whole;
  huge[sof + 5] = huge[sof + 7] = 0xFE;  // 65000 x 65000 and more
  empty[sof + 5] = empty[sof + 6] = 0;   // a height of 0
  // The same picture arithmetic-coded by jpegtran, which can spend far less than a bit on a block,
  // so no count of its bytes bounds its size: above the data floor its coding is refused.
  RequireTools({"jpegtran"});
  TScratchDir dir;
  WriteFile(dir / "whole.jpg", whole);
  ASSERT_TRUE(Sh("jpegtran -arithmetic '" + dir / "whole.jpg" + "' > '" + dir / "arith.jpg" + "'"));
  TReaderReasonBytes hugeArithmetic = ReadFile(dir / "arith.jpg");
  const std::size_t sofArith = Sof(hugeArithmetic, 0xC9);
  ASSERT_GT(sofArith, 0u);
  hugeArithmetic[sofArith + 5] = hugeArithmetic[sofArith + 7] = 0xFE;
  ExpectReasons({
      {"not a JPEG", jpeg, Text("no image here at all"), TIEAbortKind::BadHeader},
      {"cut in the header", jpeg, Cut(whole, sof + 4), TIEAbortKind::CutShort, Int64(sof + 4)},
      {"cut in the data", jpeg, Cut(whole, whole.size() * 2 / 3), TIEAbortKind::CutShort, Int64(whole.size() * 2 / 3)},
      {"size beyond the data", jpeg, huge, TIEAbortKind::SizeBeyondData},
      {"arithmetic above the floor", jpeg, hugeArithmetic, TIEAbortKind::LargeArithmetic},
      {"height of 0", jpeg, empty, TIEAbortKind::DecoderFailed},
      {"not a camera file", raw, Text("no raw data in here, only text") + TReaderReasonBytes(4096, 'x'), TIEAbortKind::DecoderFailed},
  });
}

// Headerless pixels have no load of the component's yet: the reader itself, with its progress
// record's reason.
TEST(ReaderReason, RawPixelsSayWhy) {
  struct TRawCase {
    const char* Name;
    Integer Bytes, HeaderSize, RowAlign;
    TIEAbortKind Kind;
    Int64 At;
  };
  // An image of 4 x 2 at 24 bits: rows of 12 bytes.
  const TRawCase cases[] = {
      {"header past the end", 30, 100, 8, TIEAbortKind::CutShort, 30},
      {"rows cut", 18, 0, 8, TIEAbortKind::CutShort, 18},
      {"rows aligned to 3 bits", 24, 0, 3, TIEAbortKind::Unsupported, -1},
  };
  for (const TRawCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TIEBitmap image(4, 2, ie24RGB);
    TIOParamsVals params;
    params.RAWDATA_HeaderSize = c.HeaderSize;
    params.RAWDATA_RowAlign = c.RowAlign;
    TReaderReasonBytes data(std::size_t(c.Bytes), 0);
    TCustomMemoryStream s(data.data(), Int64(data.size()));
    TIEAbortFlag aborting;
    TIEAbortReason reason;
    TIEIOProgressRec progress;
    progress.Aborting = &aborting;
    progress.Reason = &reason;
    ReadRawPixelsStream(s, image, params, progress);
    EXPECT_TRUE(aborting);
    EXPECT_EQ(int(reason.Kind), int(c.Kind));
    EXPECT_EQ(reason.At, c.At);
  }
}

// A registered format's read handler that fails in its own way.
TEST(ReaderReason, ReadHandlerFailuresSayWhy) {
  BuildFormatRegistry();
  TIEFormatRecord failing, hungry;
  failing.FileType = 120;
  failing.Extensions = "FLX";
  failing.ReadFunction = [](TStream&, TIEBitmap&, TIOParamsVals&, bool, TIEIOProgressRec&) {
    throw std::runtime_error("unreadable");
  };
  hungry.FileType = 121;
  hungry.Extensions = "HGX";
  hungry.ReadFunction = [](TStream&, TIEBitmap&, TIOParamsVals&, bool, TIEIOProgressRec&) { throw std::bad_alloc(); };
  RegisterFormat(failing);
  RegisterFormat(hungry);
  const auto as = [](TIEFileFormatCode Code) {
    return [Code](TIEImageIO& IO, TStream& S) { IO.LoadFromStreamFormat(S, Code); };
  };
  ExpectReasons({
      {"handler throws", as(120), TReaderReasonBytes(8, 0), TIEAbortKind::DecoderFailed},
      {"handler out of memory", as(121), TReaderReasonBytes(8, 0), TIEAbortKind::TooLarge},
  });
  FreeFormatRegistry();
}

}  // namespace
