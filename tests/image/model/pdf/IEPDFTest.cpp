// PDF values and the document routines: the text each value writes, ownership of shared items, and a
// one-page document with an image stream that qpdf and poppler accept and render.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "image/model/pdf/IEPDFDocument.h"
#include "image/model/core/IETextRoutines.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/MemoryStream.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {

// Takes the length from Size(), not from a terminating zero, so zero bytes inside image data would
// stay in the string.
std::string PDFText(TMemoryStream& S) { return std::string(static_cast<const char*>(S.Memory()), std::size_t(S.Size())); }

// The rvalue parameter lets a test pass a temporary or std::move(x). Nothing is moved out here:
// the object is only written, and its owner still destroys it.
std::string Written(TIEPDFObject&& Obj) {
  TMemoryStream s;
  Obj.Write(s);
  return PDFText(s);
}

// Returns an array that nobody owns yet, so the caller must hand it to a container or a page,
// which then frees it.
TIEPDFArrayObject* Numbers(std::initializer_list<double> Values) {
  auto* a = new TIEPDFArrayObject;
  for (double v : Values) a->Add(new TIEPDFNumericObject(v));
  return a;
}

TEST(IEPDFObjects, ValuesWriteTheirText) {
  EXPECT_EQ(Written(TIEPDFRefObject(5, 0)), "5 0 R");
  EXPECT_EQ(Written(TIEPDFBooleanObject(true)), "true");
  EXPECT_EQ(Written(TIEPDFBooleanObject(false)), "false");
  EXPECT_EQ(Written(TIEPDFArrayObject()), "[]");
  TIEPDFArrayObject box;
  for (double v : {0.0, 0.0, 612.0, 792.0}) box.Add(new TIEPDFNumericObject(v));
  // Each item is followed by a space, the last one too, while an empty array has none.
  EXPECT_EQ(Written(std::move(box)), "[0 0 612 792 ]");
  EXPECT_EQ(Written(TIEPDFDictionaryObject()), "<< >>");
  TIEPDFDictionaryObject dict;
  dict.Add("Type", new TIEPDFNameObject("XObject"));
  dict.Add("Kids", Numbers({1, 2}));
  // A line break follows each pair, so the closing >> stands on its own line. Entries keep the
  // order in which they were added.
  EXPECT_EQ(Written(std::move(dict)), "<< /Type /XObject\n/Kids [1 2 ]\n>>");
  EXPECT_EQ(Written(TIEPDFStringObject("a(b)c\\")), "(a\\(b\\)c\\\\)");
  // Only the five control characters with a short escape are rewritten. Other bytes, such as 0x01
  // and 0xE9, go out raw.
  EXPECT_EQ(Written(TIEPDFStringObject("\b\t\n\f\r\x01\xE9")), "(\\b\\t\\n\\f\\r\x01\xE9)");
  EXPECT_EQ(Written(TIEPDFNameObject("A B")), "/A#20B");
  // In names, bytes outside '!' to '~' become # and two hex digits. The two ends of that range
  // stay as they are, which is why both stand in the sample.
  EXPECT_EQ(Written(TIEPDFNameObject("\xE9!~\x7F")), "/#E9!~#7F");
}

TEST(IEPDFObjects, NumbersHaveAPointAndNoExponentInAnyLocale) {
  struct Case {
    double Value;
    const char* Text;
  };
  // Values are cut to 15 significant digits and trailing zeros are dropped: 0.1 + 0.2, stored as
  // 0.30000000000000004, gives 0.3, and 2/3000 keeps 15 digits after its leading zeros. Negative
  // zero loses its sign, and infinity, which PDF cannot express, is written as 0.
  const Case cases[] = {
      {0.5, "0.5"},       {612, "612"},
      {-1.25, "-1.25"},   {0, "0"},
      {-0.0, "0"},        {0.00001, "0.00001"},
      {1.5e-7, "0.00000015"}, {1e15, "1000000000000000"},
      {1e20, "100000000000000000000"}, {1.0 / 3, "0.333333333333333"},
      {123456.789, "123456.789"}, {2.0 / 3 * 1e-3, "0.000666666666666667"},
      {0.1 + 0.2, "0.3"},  {1.0 / 0.0, "0"},
  };
  // A locale with a decimal comma and a space between thousands: had the writer used these
  // settings, 0.5 would become "0,5" and break the PDF syntax.
  TFormatSettings comma = FormatSettings();
  comma.DecimalSeparator = ',';
  comma.ThousandSeparator = ' ';
  for (const TFormatSettings& fs : {FormatSettings(), comma}) {
    TFormatSettingsGuard guard(fs);
    for (const Case& c : cases) EXPECT_EQ(Written(TIEPDFNumericObject(c.Value)), c.Text) << c.Value;
  }
}

TEST(IEPDFObjects, StreamWritesItsLengthFromTheDataWhereverItStands) {
  const char data[] = "q\n1 0 0 1 0 0 cm\nQ";
  // The array's closing zero is not part of the data: 2 + 14 + 1 + 1 characters make the 18
  // expected as Length.
  TIEPDFStreamObject stream(data, Integer(sizeof data - 1));
  stream.Dictionary->Add("Filter", new TIEPDFNameObject("LZWDecode"));
  // Length comes first because the constructor has already entered it before Filter is added. The
  // line break before endstream is not counted in it.
  EXPECT_EQ(Written(std::move(stream)),
            "<< /Length 18\n/Filter /LZWDecode\n>>\nstream\nq\n1 0 0 1 0 0 cm\nQ\nendstream");
  EXPECT_EQ(Written(TIEPDFStreamObject()), "<< /Length 0\n>>\nstream\n\nendstream");

  TIEPDFStreamObject lost;
  // Write looks Length up by name to fill it in, so a stream whose entry was removed throws.
  lost.Dictionary->Delete(lost.Dictionary->IndexOf("Length"));
  TMemoryStream s;
  EXPECT_THROW(lost.Write(s), EStringListError);
}

// Counts its destructions so that ownership can be seen.
struct TCountedName : TIEPDFNameObject {
  explicit TCountedName(int& ACounter) : TIEPDFNameObject("N"), Counter(ACounter) {}
  ~TCountedName() override { ++Counter; }
  // A reference, so the counter has to outlive every object that counts into it.
  int& Counter;
};

// Deleting B frees the first counted name. At the end of the block the dictionary frees the array,
// and the array its own name, which makes two. The shared name is held by both containers and
// survives both; only reset() brings the count to three.
TEST(IEPDFObjects, ContainersFreeTheirItemsButNotSharedOnes) {
  int freed = 0;
  auto shared = std::make_unique<TCountedName>(freed);
  shared->Shared = true;
  {
    TIEPDFDictionaryObject dict;
    auto* inner = new TIEPDFArrayObject;
    inner->Add(new TCountedName(freed));
    inner->Add(shared.get());
    dict.Add("A", inner);
    dict.Add("B", new TCountedName(freed));
    dict.Add("C", shared.get());
    dict.Delete(dict.IndexOf("B"));
    EXPECT_EQ(freed, 1);
    EXPECT_THROW(dict.Delete(5), EStringListError);
  }
  EXPECT_EQ(freed, 2);
  shared.reset();
  EXPECT_EQ(freed, 3);
}

TEST(IEPDFDocument, PadLeft) {
  EXPECT_EQ(IEPadLeft("9", 10, '0'), "0000000009");
  EXPECT_EQ(IEPadLeft("", 3, ' '), "   ");
  EXPECT_EQ(IEPadLeft("12345", 3, '0'), "12345");
  EXPECT_EQ(IEPadLeft("abc", 0, '0'), "abc");
}

TEST(IEPDFDocument, ObjectsAndTrailer) {
  TIEPDFObjectList objects;
  // The object list only refers to its objects, so the test frees them through these pointers.
  std::vector<std::unique_ptr<TIEPDFObject>> owned;
  TIEPDFDictionaryObject* catalog = IEPDFCreateCatalog(objects);
  owned.emplace_back(catalog);
  auto* info = new TIEPDFDictionaryObject;
  owned.emplace_back(info);
  IEPDFAddObject(objects, info);
  auto* third = new TIEPDFBooleanObject(true);
  owned.emplace_back(third);
  IEPDFAddObject(objects, third);
  EXPECT_EQ(catalog->ObjectNumber, 1);
  EXPECT_EQ(third->ObjectNumber, 3);
  catalog->Add("Pages", new TIEPDFRefObject(4, 0));

  TMemoryStream s;
  // Nine bytes ahead of the first object show that positions are taken from the stream and do not
  // start at zero.
  s.WriteBuffer("123456789", 9);
  IEPDFWriteObjects(s, objects);
  // Must be read before the trailer is written, since the table starts at the current end and
  // startxref has to name that place.
  const Integer xref = Integer(s.Size());
  IEPDFWriteTrailer(s, objects, *info);
  const std::string text = PDFText(s);
  EXPECT_EQ(text.substr(9, 57), "1 0 obj\n<< /Type /Catalog\n/Pages 4 0 R\n>>\nendobj\n2 0 obj\n");
  EXPECT_EQ(catalog->Position, 9);
  // The catalog takes 49 bytes: 8 for "1 0 obj" and its line break, 33 for the dictionary, 8 for
  // endobj with its two breaks. The empty info dictionary takes 21, which puts the third object at
  // 79.
  EXPECT_EQ(info->Position, 9 + 49);
  // The table has one entry more than there are objects, the free entry 0, so three objects give
  // Size 4. The space before each line break brings an entry to the 20 bytes the format demands.
  EXPECT_EQ(text.substr(std::size_t(xref)),
            "xref\n0 4\n"
            "0000000000 65535 f \n"
            "0000000009 00000 n \n"
            "0000000058 00000 n \n"
            "0000000079 00000 n \n"
            "trailer\n<< /Size 4\n/Root 1 0 R\n/Info 2 0 R\n>>\nstartxref\n" +
                std::to_string(xref) + "\n%%EOF\n");
}

TEST(IEPDFDocument, PagesLinkPagesAndCatalog) {
  TIEPDFObjectList objects;
  TIEPDFPageList pages;
  std::vector<std::unique_ptr<TIEPDFObject>> owned;
  owned.emplace_back(IEPDFCreateCatalog(objects));
  auto* resources = new TIEPDFDictionaryObject;
  owned.emplace_back(resources);
  IEPDFAddObject(objects, resources);
  owned.emplace_back(IEPDFCreatePage(objects, pages, resources, Numbers({0, 0, 10, 20}), 7));
  owned.emplace_back(IEPDFCreatePage(objects, pages, nullptr, Numbers({0, 0, 30, 40}), 8));
  // Has to follow the pages: it numbers the tree, then enters Parent in every page and Pages in
  // the catalog, which is why both are checked only afterwards.
  TIEPDFDictionaryObject* tree = IEPDFCreatePages(objects, pages);
  owned.emplace_back(tree);
  EXPECT_EQ(tree->ObjectNumber, 5);
  EXPECT_EQ(Written(std::move(*pages[0])),
            "<< /Type /Page\n/Resources 2 0 R\n/MediaBox [0 0 10 20 ]\n/Contents 7 0 R\n/Parent 5 0 R\n>>");
  // A null resources pointer leaves the entry out instead of writing an empty one.
  EXPECT_EQ(pages[1]->IndexOf("Resources"), -1);
  TMemoryStream s;
  tree->Write(s);
  EXPECT_EQ(PDFText(s), "<< /Type /Pages\n/Kids [3 0 R 4 0 R ]\n/Count 2\n>>");
  TMemoryStream c;
  objects[0]->Write(c);
  EXPECT_EQ(PDFText(c), "<< /Type /Catalog\n/Pages 5 0 R\n>>");

  TIEPDFObjectList none;
  // Without a catalog in the object list there is nothing to link the tree to.
  EXPECT_THROW(IEPDFCreatePages(none, pages), Exception);
}

// A 3 x 2 RGB image on a page of its size, assembled in the codec's object order.
std::string OnePageDocument() {
  TIEPDFObjectList objects;
  TIEPDFPageList pages;
  std::vector<std::unique_ptr<TIEPDFObject>> owned;
  // Keeps the object alive until the document is written and returns the same pointer with its own
  // type, so that creation and use fit in one line.
  auto own = [&](auto* Obj) {
    owned.emplace_back(Obj);
    return Obj;
  };
  own(IEPDFCreateCatalog(objects));
  auto* resources = own(new TIEPDFDictionaryObject);
  auto* procSet = new TIEPDFArrayObject;
  procSet->Add(new TIEPDFNameObject("PDF"));
  procSet->Add(new TIEPDFNameObject("ImageC"));
  resources->Add("ProcSet", procSet);
  // The inner dictionary is kept at hand because the image it must name gets its object number
  // only later.
  auto* xobjects = static_cast<TIEPDFDictionaryObject*>(resources->Add("XObject", new TIEPDFDictionaryObject));
  IEPDFAddObject(objects, resources);

  // Three bytes a pixel, red first: red, green and blue in the top row, then black, grey and
  // white.
  const Byte pixels[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 128, 128, 128, 255, 255, 255};
  auto* image = own(new TIEPDFStreamObject(pixels, Integer(sizeof pixels)));
  TIEPDFDictionaryObject& d = *image->Dictionary;
  d.Add("Type", new TIEPDFNameObject("XObject"));
  d.Add("Subtype", new TIEPDFNameObject("Image"));
  d.Add("ColorSpace", new TIEPDFNameObject("DeviceRGB"));
  d.Add("BitsPerComponent", new TIEPDFNumericObject(8));
  d.Add("Width", new TIEPDFNumericObject(3));
  d.Add("Height", new TIEPDFNumericObject(2));
  IEPDFAddObject(objects, image);
  // An image fills the unit square, so the matrix stretches it to 3 x 2 points, the size of the
  // page.
  const std::string content = "q\n3 0 0 2 0 0 cm\n/lm1 Do\nQ";
  auto* contents = own(new TIEPDFStreamObject(content.data(), Integer(content.size())));
  IEPDFAddObject(objects, contents);
  // Only valid after IEPDFAddObject has numbered the image; an earlier reference would carry a
  // wrong number.
  xobjects->Add("lm1", new TIEPDFRefObject(image->ObjectNumber, 0));
  own(IEPDFCreatePage(objects, pages, resources, Numbers({0, 0, 3, 2}), contents->ObjectNumber));
  own(IEPDFCreatePages(objects, pages));
  auto* info = own(new TIEPDFDictionaryObject);
  info->Add("Title", new TIEPDFStringObject("Kernels (sample 1)"));
  info->Add("CreationDate", new TIEPDFStringObject("D:20261212212700"));
  IEPDFAddObject(objects, info);

  TMemoryStream s;
  IEPDFWriteHeader(s);
  IEPDFWriteObjects(s, objects);
  IEPDFWriteTrailer(s, objects, *info);
  return PDFText(s);
}

TEST(IEPDFDocument, OnePageDocumentPassesQpdfAndPoppler) {
  RequireTools({"qpdf", "pdfinfo", "pdftoppm"});
  const std::string pdf = OnePageDocument();
  ASSERT_EQ(pdf.substr(0, 15), "%PDF-1.4\n%\xC8\xD2\xF0\xFE\n");
  TScratchDir dir;
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // tools open it.
  std::ofstream(dir / "one.pdf", std::ios::binary) << pdf;
  // qpdf checks the cross-reference offsets and stream lengths; any warning fails it.
  const std::string check = ShOutput("qpdf --check '" + dir / "one.pdf" + "' 2>&1");
  EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
  EXPECT_EQ(check.find("WARNING"), std::string::npos) << check;
  const std::string info = ShOutput("pdfinfo '" + dir / "one.pdf" + "' 2>&1");
  EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
  EXPECT_NE(info.find("Title:           Kernels (sample 1)"), std::string::npos) << info;
  EXPECT_NE(info.find("Page size:       3 x 2 pts"), std::string::npos) << info;
  // At 720 dpi each image pixel covers 10 x 10 rendered pixels; their centres carry its colour.
  ASSERT_TRUE(Sh("pdftoppm -r 720 -singlefile '" + dir / "one.pdf" + "' '" + dir / "one" + "'"));
  std::ifstream ppm(dir / "one.ppm", std::ios::binary);
  std::string magic;
  int w = 0, h = 0, max = 0;
  ppm >> magic >> w >> h >> max;
  // Skips the single whitespace byte after the header; otherwise all colour bytes would be read
  // shifted by one.
  ppm.get();
  ASSERT_EQ(magic, "P6");
  ASSERT_EQ(w, 30);
  ASSERT_EQ(h, 20);
  std::vector<unsigned char> rendered(std::size_t(w * h * 3));
  ppm.read(reinterpret_cast<char*>(rendered.data()), std::streamsize(rendered.size()));
  std::vector<unsigned char> centres;
  // Takes the pixel 5 right and 5 down in each 10 x 10 square, away from blurred edges: for x = 1,
  // y = 1 that is (15 * 30 + 15) * 3 = byte 1395.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      for (int c = 0; c < 3; ++c) centres.push_back(rendered[std::size_t(((y * 10 + 5) * w + x * 10 + 5) * 3 + c)]);
  EXPECT_EQ(centres, std::vector<unsigned char>({255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 128, 128, 128, 255, 255, 255}));
}

}  // namespace
