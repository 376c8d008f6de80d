// The PDF writer: the document's objects and page content, and every page kind checked by qpdf,
// listed by pdfimages and rendered by poppler as the source image.
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>
#include <memory>
#include <string>

#include "CodecTestKit.h"
#include "image/codecs/pdf/PdfWriter.h"
#include "image/codecs/tiff/TiffLzw.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/MemoryStream.h"

namespace {

std::string Pdf(TIEBitmap& Bitmap, TIOParamsVals& Params) {
  TIEIOProgressRec progress;
  TMemoryStream s;
  WritePdfStream(s, Bitmap, Params, progress);
  return std::string(static_cast<const char*>(s.Memory()), std::size_t(s.Size()));
}

class PdfWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { TiffInstallLzwCoders(); }
  TScratchDir Dir;
};

TEST_F(PdfWriterTest, ObjectsContentAndInfo) {
  auto bitmap = PagePicture(1190, 1684, ie24RGB);
  TIOParamsVals params;
  params.PDF_Compression = 0;
  params.PDF_Author = "Lab 3";
  const std::string pdf = Pdf(*bitmap, params);
  for (int n = 1; n <= 7; ++n) EXPECT_NE(pdf.find("\n" + std::to_string(n) + " 0 obj\n"), std::string::npos) << n;
  EXPECT_EQ(pdf.find("\n8 0 obj\n"), std::string::npos);
  EXPECT_NE(pdf.find("/Size 8\n/Root 1 0 R\n/Info 7 0 R\n"), std::string::npos);
  EXPECT_NE(pdf.find("stream\nq\n595 0 0 842 0 0 cm\n/lm1 Do\nQ\nendstream"), std::string::npos);
  EXPECT_NE(pdf.find("<< /Type /Catalog\n/Pages 6 0 R\n>>"), std::string::npos);
  EXPECT_NE(pdf.find("/XObject << /lm1 3 0 R\n>>"), std::string::npos);
  EXPECT_NE(pdf.find("/Author (Lab 3)"), std::string::npos);
  // Empty texts are left out; the creation date is always there.
  EXPECT_EQ(pdf.find("/Title"), std::string::npos);
  EXPECT_NE(pdf.find("/CreationDate (D:20"), std::string::npos);
  EXPECT_EQ(params.BitsPerSample, 8);
  EXPECT_EQ(params.SamplesPerPixel, 3);

  auto oneBit = PagePicture(40, 30, ie1g);
  params.PDF_Compression = 4;
  Pdf(*oneBit, params);
  EXPECT_EQ(params.PDF_Compression, 3);
  EXPECT_EQ(params.BitsPerSample, 1);
  EXPECT_EQ(params.SamplesPerPixel, 1);

  TIEBitmap grey(4, 4, ie8g);
  EXPECT_THROW(Pdf(grey, params), EInvalidGraphic);
}

TEST_F(PdfWriterTest, EveryKindRendersAsTheSource) {
  RequireTools({"qpdf", "pdftoppm", "pdfimages", "gs"});
  struct Case {
    TIEPixelFormat Format;
    Byte Compression;
    Byte JpegSpace;
    const char* Listed;  // pdfimages -list: encoding, colour, components, bits
    Integer Tolerance;
  };
  const Case cases[] = {
      {ie1g, 0, 0, "gray 1 1 image", 0},      {ie1g, 1, 0, "gray 1 1 image", 0},
      {ie1g, 2, 0, "gray 1 1 ccitt", 0},      {ie1g, 3, 0, "gray 1 1 ccitt", 0},
      {ie1g, 5, 0, "gray 1 1 image", 0},      {ie1g, 9, 0, "gray 1 1 ccitt", 0},
      {ie24RGB, 0, 0, "rgb 3 8 image", 0},   {ie24RGB, 5, 0, "rgb 3 8 image", 0},
      {ie24RGB, 4, 0, "rgb 3 8 jpeg", 8},   {ie24RGB, 4, 2, "rgb 3 8 jpeg", 8},
      {ie24RGB, 4, 3, "rgb 3 8 jpeg", 8},   {ie24RGB, 4, 4, "rgb 3 8 jpeg", 8},
      {ie24RGB, 4, 1, "gray 1 8 jpeg", 8},
  };
  const Integer width = 61, height = 37;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << int(c.Format) << " compression " << int(c.Compression)
                                    << " JPEG space " << int(c.JpegSpace));
    auto bitmap = PagePicture(width, height, c.Format);
    TIOParamsVals params;
    params.PDF_Compression = c.Compression;
    params.JPEG_ColorSpace = c.JpegSpace;
    params.JPEG_Quality = 95;
    // A page of the image's size: the fit factor is 1.
    params.PDF_PageWidth = width;
    params.PDF_PageHeight = height;
    const std::string path = Dir / "page.pdf";
    std::ofstream(path, std::ios::binary) << Pdf(*bitmap, params);
    const std::string check = ShOutput("qpdf --check '" + path + "' 2>&1");
    EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
    EXPECT_EQ(check.find("WARNING"), std::string::npos) << check;
    // The image's line: page, num, type, width, height, color, comp, bpc, enc ...
    std::istringstream listed(ShOutput("pdfimages -list '" + path + "' | tail -n 1"));
    std::vector<std::string> columns{std::istream_iterator<std::string>(listed), {}};
    ASSERT_GE(columns.size(), 9u);
    EXPECT_EQ(columns[5] + " " + columns[6] + " " + columns[7] + " " + columns[8], c.Listed);
    // JPEG pages are compared with the JPEG data itself as ImageMagick decodes it (a wrong component
    // declaration renders as something else entirely); the lossless ones with the source.
    TBytes reference = ImageRGB(*bitmap);
    if (c.Compression == 4 && c.Format == ie24RGB) {
      ASSERT_TRUE(Sh("pdfimages -j '" + path + "' '" + Dir / "img" + "'"));
      reference = MagickRGB(Dir / "img-000.jpg");
      ASSERT_EQ(reference.size(), std::size_t(width * height * 3));
    }
    // Poppler and ghostscript at 720 dpi: each pixel covers 10 x 10 rendered pixels, whose centres
    // carry its colour.
    ASSERT_TRUE(Sh("pdftoppm -r 720 -singlefile '" + path + "' '" + Dir / "page" + "'"));
    EXPECT_LE(WorstCentreDiff(MagickRGB(Dir / "page.ppm"), reference, width, height), c.Tolerance) << "poppler";
    ASSERT_TRUE(Sh("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r720 -sOutputFile='" + Dir / "gs.png" + "' '" +
                   path + "'"));
    EXPECT_LE(WorstCentreDiff(MagickRGB(Dir / "gs.png"), reference, width, height), c.Tolerance) << "ghostscript";
  }
}

TEST_F(PdfWriterTest, DocumentOfThreePagesWithARussianTitle) {
  RequireTools({"qpdf", "pdfinfo"});
  TIOParamsVals params;
  params.PDF_Title = "Вирельность (партия 7)"_cp1251;
  params.PDF_Producer = "vlet";
  TPdfDocumentPtr document = BeginPdfDocument();
  TIEIOProgressRec progress;
  for (const TIEPixelFormat format : {ie24RGB, ie1g, ie24RGB}) {
    auto bitmap = PagePicture(120, 80, format);
    AddPdfPage(*document, *bitmap, params, progress);
  }
  TMemoryStream s;
  FinishPdfDocument(std::move(document), s, params);
  FinishPdfDocument(nullptr, s, params);  // a nil document writes nothing
  const std::string path = Dir / "three.pdf";
  std::ofstream(path, std::ios::binary) << std::string(static_cast<const char*>(s.Memory()), std::size_t(s.Size()));
  const std::string check = ShOutput("qpdf --check '" + path + "' 2>&1");
  EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
  const std::string info = ShOutput("pdfinfo '" + path + "'");
  EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
  EXPECT_NE(info.find("Title:           Вирельность (партия 7)"), std::string::npos) << info;
  EXPECT_NE(info.find("Producer:        vlet"), std::string::npos) << info;
  EXPECT_NE(info.find("Page size:       595 x 842 pts"), std::string::npos) << info;
  // Objects: catalog, resources, three times image, content and page, pages, Info.
  EXPECT_NE(std::string(static_cast<const char*>(s.Memory()), std::size_t(s.Size())).find("/Size 14\n"),
            std::string::npos);
}

}  // namespace
