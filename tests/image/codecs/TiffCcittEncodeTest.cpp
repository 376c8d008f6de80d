// The fax encoders: run codes written bit for bit, rows coded and decoded again by our decoder, and
// Group 4 and Group 3 two-dimensional data rendered by poppler from a PDF image, as an independent
// reader of the same data.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "image/codecs/tiff/TiffCcitt.h"
#include "image/codecs/tiff/TiffCcittEncode.h"
#include "image/model/core/IEBitUtils.h"
#include "image/model/pdf/IEPDFDocument.h"
#include "platform/rtl/MemoryStream.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"
#include "support/ImagePixels.h"

namespace {

std::string BitText(const TBytes& Data) {
  std::string s;
  for (Byte b : Data)
    for (int i = 7; i >= 0; --i) s += char('0' + ((b >> i) & 1));
  return s;
}

TBytes Written(TMemoryStream& S) {
  const Byte* p = static_cast<const Byte*>(S.Memory());
  return TBytes(p, p + S.Size());
}

// Rows of set bits (black) as a fax page might hold: bars, a diagonal, and noise, Width wide.
std::vector<TBytes> Page(Integer Width, Integer Height, Cardinal Seed) {
  const Integer stride = (Width + 7) / 8;
  std::vector<TBytes> rows(std::size_t(Height), TBytes(std::size_t(stride), 0));
  for (Integer y = 0; y < Height; ++y)
    for (Integer x = 0; x < Width; ++x) {
      Seed = Seed * 1103515245 + 12345;
      const bool black = (x / 7 + y / 5) % 3 == 0 || std::abs(x - 2 * y) < 3 || (Seed >> 16) % 23 == 0 ||
                         (y % 9 == 4 && x > Width / 3);
      if (black) rows[std::size_t(y)][std::size_t(x / 8)] |= Byte(0x80 >> (x % 8));
    }
  return rows;
}

enum class TKind { G4, G3TwoD };

TBytes TiffCcittEncodeEncode(const std::vector<TBytes>& Rows, Integer Width, TKind Kind, Integer FillOrder) {
  TMemoryStream s;
  TCcittEncoderState state;
  TIEAbortFlag aborting;
  auto code = Kind == TKind::G4 ? &CcittEncodeG4Row : &CcittEncodeG3Row2D;
  for (const TBytes& row : Rows) code(row.data(), Width, s, state, aborting, FillOrder);
  code(nullptr, Width, s, state, aborting, FillOrder);
  EXPECT_FALSE(aborting);
  EXPECT_TRUE(state.ReferenceLine.empty());
  EXPECT_EQ(state.PendingCount, 0);
  return Written(s);
}

TEST(TiffCcittEncode, RunsOfMakeUpAndTerminatingCodes) {
  struct Case {
    Integer White;  // white pixels, then black to the end of the row
    Integer Width;
    const char* Bits;
  };
  const Case cases[] = {
      // 3000 white: 2560, the make-up code for 384, the terminating code for 56.
      {3000, 3000, "000000011111" "00110111" "01011001"},
      // 1728 white, then white 0 at 2560 exactly: the make-up code alone and a terminating 0.
      {2560, 2560, "000000011111" "00110101"},
      // A row that starts black codes a white run of 0 first; black 3 is "10".
      {0, 3, "00110101" "10"},
      // White 3, black 2 ("1000", "11").
      {3, 5, "1000" "11"},
  };
  for (const Case& c : cases) {
    TBytes row(std::size_t((c.Width + 7) / 8), 0);
    for (Integer x = c.White; x < c.Width; ++x) row[std::size_t(x / 8)] |= Byte(0x80 >> (x % 8));
    TMemoryStream s;
    TCcittEncoderState state;
    TIEAbortFlag aborting;
    CcittEncodeG3Row(row.data(), c.Width, s, state, aborting, 1);
    const std::string pending = BitText({state.PendingByte}).substr(8 - std::size_t(state.PendingCount));
    const std::string bits = BitText(Written(s)) + pending;
    EXPECT_EQ(bits, std::string("000000000001") + c.Bits) << c.White << " of " << c.Width;  // after the EOL
  }
}

TEST(TiffCcittEncode, RowsDecodeToTheSameImageInBothFillOrders) {
  CcittBuildTrees();
  for (const Integer width : {1, 8, 13, 64, 203, 1728}) {
    const Integer height = 23, stride = (width + 7) / 8;
    const std::vector<TBytes> rows = Page(width, height, Cardinal(width));
    for (const TKind kind : {TKind::G4, TKind::G3TwoD}) {
      const TBytes one = TiffCcittEncodeEncode(rows, width, kind, 1);
      TBytes two = TiffCcittEncodeEncode(rows, width, kind, 2);
      for (Byte& b : two) IEReverseBitsByte(b);
      EXPECT_EQ(one, two) << width;
      // Our decoder gives 1 for white: every row comes back inverted.
      TBytes reference(std::size_t((width + 31) / 32 * 4), 0xFF);
      Cardinal at = 0;
      for (Integer y = 0; y < height; ++y) {
        TBytes row(std::size_t(stride), 0);
        if (kind == TKind::G3TwoD && y == 0) {
          // EOL and tag bit 1: the first row is one-dimensional.
          ASSERT_EQ(BitText(one).substr(0, 13), "0000000000011");
        }
        at = CcittDecodeRow2D(row.data(), one.data(), Integer(one.size()), width, reference.data(), at, 1,
                              kind == TKind::G3TwoD);
        for (Integer x = 0; x < width; ++x)
          ASSERT_NE(IEGetBit(row.data(), Cardinal(x)), IEGetBit(rows[std::size_t(y)].data(), Cardinal(x)))
              << "width " << width << " row " << y << " pixel " << x;
      }
      // Group 4 ends with two EOLs, Group 3 with one, then zeros up to the byte boundary.
      const std::string tail = kind == TKind::G4 ? "000000000001000000000001" : "000000000001";
      const std::string text = BitText(one);
      const std::size_t end = text.rfind('1') + 1;
      EXPECT_EQ(text.substr(end - tail.size(), tail.size()), tail);
      EXPECT_LT(text.size() - end, 8u);
    }
  }
}

// The fax data as a PDF image of Width x Height on a page of that size in points.
std::string FaxPdf(const TBytes& Data, Integer Width, Integer Height, TKind Kind) {
  TIEPDFObjectList objects;
  TIEPDFPageList pages;
  std::vector<std::unique_ptr<TIEPDFObject>> owned;
  auto own = [&](auto* Obj) {
    owned.emplace_back(Obj);
    return Obj;
  };
  own(IEPDFCreateCatalog(objects));
  auto* resources = own(new TIEPDFDictionaryObject);
  auto* xobjects = static_cast<TIEPDFDictionaryObject*>(resources->Add("XObject", new TIEPDFDictionaryObject));
  IEPDFAddObject(objects, resources);
  auto* image = own(new TIEPDFStreamObject(Data.data(), Integer(Data.size())));
  TIEPDFDictionaryObject& d = *image->Dictionary;
  d.Add("Type", new TIEPDFNameObject("XObject"));
  d.Add("Subtype", new TIEPDFNameObject("Image"));
  d.Add("Filter", new TIEPDFNameObject("CCITTFaxDecode"));
  auto* parms = new TIEPDFDictionaryObject;
  parms->Add("K", new TIEPDFNumericObject(Kind == TKind::G4 ? -1 : Height));
  parms->Add("BlackIs1", new TIEPDFBooleanObject(true));
  parms->Add("Columns", new TIEPDFNumericObject(Width));
  parms->Add("Rows", new TIEPDFNumericObject(Height));
  parms->Add("EndOfLine", new TIEPDFBooleanObject(Kind == TKind::G3TwoD));
  d.Add("DecodeParms", parms);
  d.Add("ColorSpace", new TIEPDFNameObject("DeviceGray"));
  d.Add("BitsPerComponent", new TIEPDFNumericObject(1));
  d.Add("Width", new TIEPDFNumericObject(Width));
  d.Add("Height", new TIEPDFNumericObject(Height));
  IEPDFAddObject(objects, image);
  const std::string content = "q\n" + std::to_string(Width) + " 0 0 " + std::to_string(Height) + " 0 0 cm\n/lm1 Do\nQ";
  auto* contents = own(new TIEPDFStreamObject(content.data(), Integer(content.size())));
  IEPDFAddObject(objects, contents);
  xobjects->Add("lm1", new TIEPDFRefObject(image->ObjectNumber, 0));
  auto* box = new TIEPDFArrayObject;
  for (Integer v : {0, 0, Width, Height}) box->Add(new TIEPDFNumericObject(v));
  own(IEPDFCreatePage(objects, pages, resources, box, contents->ObjectNumber));
  own(IEPDFCreatePages(objects, pages));
  auto* info = own(new TIEPDFDictionaryObject);
  IEPDFAddObject(objects, info);
  TMemoryStream s;
  IEPDFWriteHeader(s);
  IEPDFWriteObjects(s, objects);
  IEPDFWriteTrailer(s, objects, *info);
  return std::string(static_cast<const char*>(s.Memory()), std::size_t(s.Size()));
}

TEST(TiffCcittEncode, PopplerRendersTheCodedRows) {
  RequireTools({"pdftoppm"});
  TScratchDir dir;
  const Integer width = 203, height = 61;
  const std::vector<TBytes> rows = Page(width, height, 7);
  for (const TKind kind : {TKind::G4, TKind::G3TwoD}) {
    std::ofstream(dir / "fax.pdf", std::ios::binary) << FaxPdf(TiffCcittEncodeEncode(rows, width, kind, 1), width, height, kind);
    ASSERT_TRUE(Sh("pdftoppm -r 720 -gray -singlefile '" + dir / "fax.pdf" + "' '" + dir / "fax" + "'"));
    std::ifstream pgm(dir / "fax.pgm", std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    pgm >> magic >> w >> h >> max;
    pgm.get();
    // Each pixel covers 10 x 10 rendered pixels; their centres carry its colour.
    ASSERT_EQ(w, width * 10);
    ASSERT_EQ(h, height * 10);
    TBytes grey(std::size_t(w * h));
    pgm.read(reinterpret_cast<char*>(grey.data()), std::streamsize(grey.size()));
    // BlackIs1 makes set bits 1 samples, which DeviceGray shows as white.
    Integer wrong = 0;
    for (Integer y = 0; y < height; ++y)
      for (Integer x = 0; x < width; ++x) {
        const bool white = grey[std::size_t((y * 10 + 5) * w + x * 10 + 5)] > 127;
        if (white != (IEGetBit(rows[std::size_t(y)].data(), Cardinal(x)) != 0) && wrong++ == 0)
          ADD_FAILURE() << "first difference at " << x << "," << y;
      }
    EXPECT_EQ(wrong, 0) << (kind == TKind::G4 ? "G4" : "G3 2-D");
  }
}

}  // namespace
