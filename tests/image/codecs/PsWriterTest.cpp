// The PostScript writer: the document's comments, pages and data counts, and every page kind
// rendered by ghostscript as the source image.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "CodecTestKit.h"
#include "image/codecs/ps/PsWriter.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/MemoryStream.h"
#include "support/PlainCoders.h"

namespace {

std::string PsWriterText(const TMemoryStream& S) {
  return std::string(static_cast<const char*>(S.Memory()), std::size_t(S.Size()));
}

std::string Ps(TIEBitmap& Bitmap, TIOParamsVals& Params) {
  TIEIOProgressRec progress;
  TMemoryStream s;
  WritePostScriptStream(s, Bitmap, Params, progress);
  return PsWriterText(s);
}

// The text after the "%%BeginData:" line up to "%%EndData", and the count that line declares.
struct TDataBlock {
  std::size_t Declared = 0;
  std::string Block;
};
TDataBlock DataBlock(const std::string& Doc) {
  const std::size_t line = Doc.find("%%BeginData:      ");
  const std::size_t start = Doc.find("\r\n", line) + 2;
  const std::size_t end = Doc.find("%%EndData\r\n", start);
  if (line == std::string::npos || end == std::string::npos) return {};
  return {std::stoul(Doc.substr(line + 18, start - line - 18)), Doc.substr(start, end - start)};
}

// ASCII85 text up to its "~>" as bytes.
TBytes FromASCII85(std::string_view PsWriterText) {
  TBytes out;
  unsigned long group = 0;
  int count = 0;
  for (const char c : PsWriterText.substr(0, PsWriterText.find("~>"))) {
    if (c == 'z' && count == 0) {
      out.insert(out.end(), 4, 0);
      continue;
    }
    if (c < '!' || c > 'u') continue;
    group = group * 85 + unsigned(c - '!');
    if (++count == 5) {
      for (int i = 3; i >= 0; --i) out.push_back(Byte(group >> (8 * i)));
      group = 0;
      count = 0;
    }
  }
  if (count > 1) {
    const int bytes = count - 1;
    for (; count < 5; ++count) group = group * 85 + 84;
    for (int i = 3; i >= 4 - bytes; --i) out.push_back(Byte(group >> (8 * i)));
  }
  return out;
}

class PsWriterTest : public ::testing::Test {
 protected:
  // Ghostscript's rendering at Dpi on a page of Width x Height points, one PNG per page; the
  // first page's pixels as red, green, blue bytes.
  TBytes Render(const std::string& Doc, Integer Width, Integer Height, bool Grey, Integer Pages = 1, Integer Dpi = 720) {
    const std::string path = Dir / "doc.ps";
    std::ofstream(path, std::ios::binary) << Doc;
    const std::string output = ShOutput("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=" +
                                        std::string(Grey ? "pnggray" : "png16m") + " -r" + std::to_string(Dpi) + " -dDEVICEWIDTHPOINTS=" +
                                        std::to_string(Width) + " -dDEVICEHEIGHTPOINTS=" + std::to_string(Height) +
                                        " -dFIXEDMEDIA -sOutputFile='" + Dir / "page-%d.png" + "' '" + path +
                                        "' 2>&1; echo status $?");
    EXPECT_NE(output.find("status 0"), std::string::npos) << output;
    EXPECT_EQ(output.find("Error"), std::string::npos) << output;
    for (Integer page = 1; page <= Pages + 1; ++page)
      EXPECT_EQ(std::filesystem::exists(Dir / ("page-" + std::to_string(page) + ".png")), page <= Pages) << page;
    return MagickRGB(Dir / "page-1.png");
  }
  TScratchDir Dir;
};

TEST_F(PsWriterTest, ThreePagesInOneDocument) {
  RequireTools({"gs", "convert"});
  TIOParamsVals params;
  TMemoryStream s;
  TPsDocumentPtr document = BeginPostScriptDocument(s, params);
  const std::string begun = PsWriterText(s);
  const std::size_t pagesAt = begun.find("%%Pages: 0     \r\n%%BoundingBox: 0 0 594 841\r\n");
  ASSERT_NE(pagesAt, std::string::npos) << begun;
  EXPECT_EQ(begun.rfind("%!PS-Adobe-3.0\r\n%%Creator: ", 0), 0u);
  EXPECT_NE(begun.find("%%Title: No Title\r\n"), std::string::npos);
  EXPECT_TRUE(begun.ends_with("%%EndComments\r\n%%BeginProlog\r\n10 dict begin\r\n%%EndProlog\r\n"));

  TIEIOProgressRec progress;
  for (const TIEPixelFormat format : {ie24RGB, ie1g, ie24RGB}) {
    auto bitmap = PagePicture(120, 80, format);
    AddPostScriptPage(*document, s, *bitmap, progress, params);
  }
  ClosePostScriptDocument(std::move(document), s);
  const Int64 size = s.Size();
  ClosePostScriptDocument(nullptr, s);  // a nil document writes nothing
  EXPECT_EQ(s.Size(), size);

  const std::string doc = PsWriterText(s);
  // The count grew in place: the line keeps its length and its place.
  EXPECT_EQ(doc.find("%%Pages: 3     \r\n%%BoundingBox:"), pagesAt);
  std::size_t at = 0;
  for (const char* page : {"%%Page: 1 1\r\n", "%%Page: 2 2\r\n", "%%Page: 3 3\r\n"}) {
    const std::size_t next = doc.find(page, at);
    ASSERT_NE(next, std::string::npos) << page;
    at = next;
  }
  EXPECT_EQ(doc.find("%%Page: 4"), std::string::npos);
  EXPECT_TRUE(doc.ends_with("%%EndData\r\nshowpage\r\n%%Trailer\r\nend\r\n%%EOF\r\n"));
  EXPECT_EQ(doc.find("%%Trailer"), doc.rfind("%%Trailer"));
  // The default page is A4; the pictures' width decides the fit.
  const TBytes first = Render(doc, 595, 842, false, 3, 72);
  // The first picture fills the page's width from its top left: 595 x 396 points.
  ASSERT_EQ(first.size(), std::size_t(595 * 842 * 3));
  const TBytes picture = ImageRGB(*PagePicture(120, 80, ie24RGB));
  for (const auto& [x, y] : {std::pair{2, 2}, std::pair{590, 390}, std::pair{300, 200}}) {
    const std::size_t at = std::size_t(y * 595 + x) * 3, source = std::size_t(((2 * y + 1) * 80 / 792) * 120 + (2 * x + 1) * 120 / 1190) * 3;
    EXPECT_EQ(TBytes(first.begin() + std::ptrdiff_t(at), first.begin() + std::ptrdiff_t(at) + 3),
              TBytes(picture.begin() + std::ptrdiff_t(source), picture.begin() + std::ptrdiff_t(source) + 3)) << x << "," << y;
  }
  EXPECT_EQ(first[std::size_t(600 * 595 + 300) * 3], 255);  // below the picture the page stays white
}

TEST_F(PsWriterTest, FitAndColourRunLengthForFaxSettings) {
  auto bitmap = PagePicture(1190, 1684, ie24RGB);
  for (const Byte compression : {0, 1, 2}) {
    SCOPED_TRACE(int(compression));
    TIOParamsVals params;
    params.PS_Compression = compression;
    const std::string doc = Ps(*bitmap, params);
    EXPECT_NE(doc.find("%%Page: 1 1\r\n0 842 translate\r\n595 -842 scale\r\n1190 1684 8\r\n[ 1190 0 0 1684 0 0 ]\r\n"
                       "/rstr 1190 string def\r\n/gstr 1190 string def\r\n/bstr 1190 string def\r\n"
                       "{currentfile /ASCII85Decode filter /RunLengthDecode filter rstr readstring pop}\r\n"
                       "{currentfile /ASCII85Decode filter /RunLengthDecode filter gstr readstring pop}\r\n"
                       "{currentfile /ASCII85Decode filter /RunLengthDecode filter bstr readstring pop}\r\n"
                       "true 3\r\n%%BeginData:      "),
              std::string::npos);
    EXPECT_EQ(params.BitsPerSample, 8);
    EXPECT_EQ(params.SamplesPerPixel, 3);
  }
  // Progress: one report per row, the last one 100.
  for (const TIEPixelFormat format : {ie24RGB, ie1g}) {
    auto small = PagePicture(40, 30, format);
    TIOParamsVals params;
    std::vector<Integer> reports;
    TIEIOProgressRec progress;
    progress.ProgressMethod = [&](TObject*, Integer Percent) { reports.push_back(Percent); };
    TMemoryStream s;
    WritePostScriptStream(s, *small, params, progress);
    ASSERT_EQ(reports.size(), 30u) << int(format);
    EXPECT_EQ(reports.back(), 100);
  }
  auto oneBit = PagePicture(40, 30, ie1g);
  TIOParamsVals params;
  Ps(*oneBit, params);
  EXPECT_EQ(params.BitsPerSample, 1);
  EXPECT_EQ(params.SamplesPerPixel, 1);
  TIEBitmap grey(4, 4, ie8g);
  EXPECT_THROW(Ps(grey, params), EInvalidGraphic);
}

TEST_F(PsWriterTest, EveryKindRendersAsTheSource) {
  RequireTools({"gs", "convert"});
  struct Case {
    TIEPixelFormat Format;
    Byte Compression;
    Byte JpegSpace;
    const char* Declared;  // the last line before "%%BeginData:"
    Integer Tolerance;
  };
  const Case cases[] = {
      {ie1g, 0, 0, "currentfile /ASCII85Decode filter /RunLengthDecode filter", 0},
      {ie1g, 1, 0, "currentfile /ASCII85Decode filter << /K -1 /BlackIs1 true /Columns 61 /Rows 37 /EndOfLine false "
                   "/Uncompressed true /EncodedByteAlign false /EndOfBlock false >> /CCITTFaxDecode filter", 0},
      {ie1g, 2, 0, "currentfile /ASCII85Decode filter << /K 37 /BlackIs1 true /Columns 61 /Rows 37 /EndOfLine true "
                   "/Uncompressed true /EncodedByteAlign false /EndOfBlock false >> /CCITTFaxDecode filter", 0},
      {ie1g, 3, 0, "currentfile /ASCII85Decode filter /RunLengthDecode filter", 0},
      {ie1g, 9, 0, "currentfile /ASCII85Decode filter /RunLengthDecode filter", 0},
      {ie24RGB, 0, 0, "true 3", 0},
      {ie24RGB, 2, 0, "true 3", 0},
      {ie24RGB, 3, 0, "false 3", 8},
      {ie24RGB, 3, 2, "false 3", 8},
      {ie24RGB, 3, 3, "false 3", 8},
      {ie24RGB, 3, 4, "false 3", 8},
      {ie24RGB, 3, 1, "false 1", 8},
  };
  const Integer width = 61, height = 37;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << int(c.Format) << " compression " << int(c.Compression)
                                    << " JPEG space " << int(c.JpegSpace));
    auto bitmap = PagePicture(width, height, c.Format);
    TIOParamsVals params;
    params.PS_Compression = c.Compression;
    params.JPEG_ColorSpace = c.JpegSpace;
    params.JPEG_Quality = 95;
    // A page of the image's size: the fit factor is 1.
    params.PS_PageWidth = width;
    params.PS_PageHeight = height;
    const std::string doc = Ps(*bitmap, params);
    EXPECT_NE(doc.find(std::string(c.Declared) + "\r\n%%BeginData:      "), std::string::npos);
    EXPECT_EQ(params.JPEG_ColorSpace, c.JpegSpace);
    // DSC readers skip the data by the declared count: every byte up to "%%EndData".
    const TDataBlock data = DataBlock(doc);
    EXPECT_EQ(data.Declared, data.Block.size());
    // Clean7Bit: printable text and line ends only.
    EXPECT_TRUE(std::all_of(doc.begin(), doc.end(), [](char ch) { return (ch >= ' ' && ch < 127) || ch == '\r' || ch == '\n'; }));

    const TBytes rendered = Render(doc, width, height, c.Format == ie1g);
    ASSERT_EQ(rendered.size(), std::size_t(width * 10 * height * 10 * 3));
    // JPEG pages are compared with the JPEG data itself as ImageMagick decodes it; the lossless
    // ones with the source.
    TBytes reference = ImageRGB(*bitmap);
    if (c.Compression == 3 && c.Format == ie24RGB) {
      const std::string block = data.Block.substr(data.Block.find("\r\n") + 2);
      const TBytes jpeg = FromASCII85(block);
      WriteFile(Dir / "page.jpg", jpeg);
      reference = MagickRGB(Dir / "page.jpg");
      ASSERT_EQ(reference.size(), std::size_t(width * height * 3));
    }
    // At 720 dpi each pixel covers 10 x 10 rendered pixels; their centres carry its colour.
    const Integer worst = WorstCentreDiff(rendered, reference, width, height);
    EXPECT_LE(worst, c.Tolerance);
  }
}

// The colour run-length data byte for byte as the plain coders make it (each row's red, green and
// blue samples coded on their own), on widths around the coders' block sizes: zero rows, noise,
// runs shorter and longer than 128, short runs between literals, sparse zero bytes.
TEST_F(PsWriterTest, ColourRunLengthDataAsThePlainCoders) {
  for (const Integer width : {1, 2, 3, 4, 5, 15, 16, 17, 63, 64, 65, 127, 128, 129, 257, 700}) {
    SCOPED_TRACE(width);
    const Integer height = 9;
    TIEBitmap bitmap(width, height, ie24RGB);
    Cardinal seed = Cardinal(width);
    for (Integer y = 0; y < height; ++y) {
      Byte* p = bitmap.GetScanline(y);
      for (Integer i = 0; i < width * 3; ++i) {
        seed = seed * 1103515245 + 12345;
        const Integer x = i / 3, c = i % 3;
        const Byte rows[] = {0, Byte(seed >> 24), Byte(x / 40 + c), Byte(x / 200 + c), Byte(seed >> 30),
                             Byte(x % 3 ? 2 : 1), Byte(seed >> 28 ? 0 : seed >> 20), 255, Byte(x / 2 % 2)};
        p[i] = rows[y];
      }
    }
    std::string expected = "colorimage\r\n";
    for (Integer y = 0; y < height; ++y)
      for (const Integer sample : {2, 1, 0}) {
        std::vector<Byte> channel;
        for (Integer x = 0; x < width; ++x) channel.push_back(bitmap.GetScanline(y)[x * 3 + sample]);
        const std::vector<Byte> text = PlainASCII85(PlainPackBits(channel));
        expected.append(text.begin(), text.end());
      }
    TIOParamsVals params;
    params.PS_Compression = 0;
    const TDataBlock data = DataBlock(Ps(bitmap, params));
    EXPECT_EQ(data.Block, expected);
    EXPECT_EQ(data.Declared, expected.size());
  }
}

// The colour data is written before its length is known, with a count guessed from 16 rows spread
// over the page. Pages whose other rows code longer or shorter than those: the count takes more
// digits, fewer, or as many as guessed; each page holds the plain coders' text under its true
// count, and the document goes on after it with nothing left of a longer first writing.
TEST_F(PsWriterTest, ColourRunLengthCountMendedAfterTheText) {
  const Integer width = 100, height = 64;
  const auto page = [&](bool NoisySampled, bool NoisyOthers, Cardinal Seed) {
    auto bitmap = std::make_unique<TIEBitmap>(width, height, ie24RGB);
    for (Integer y = 0; y < height; ++y) {
      const bool noisy = y % 4 == 0 ? NoisySampled : NoisyOthers;  // rows 0, 4, ... 60 are guessed from
      Byte* p = bitmap->GetScanline(y);
      for (Integer i = 0; i < 3 * width; ++i) {
        Seed = Seed * 1103515245 + 12345;
        p[i] = noisy ? Byte(Seed >> 24) : Byte(i % 3 * 50);
      }
    }
    return bitmap;
  };
  std::vector<std::unique_ptr<TIEBitmap>> pages;
  pages.push_back(page(false, true, 1));  // guessed 1536 + 12, true 19824 + 12 or so
  pages.push_back(page(true, false, 2));  // guessed 25920 + 12, true 7632 + 12 or so
  pages.push_back(page(true, true, 3));   // both of five digits
  TIOParamsVals params;
  params.PS_Compression = 0;
  TMemoryStream s;
  TIEIOProgressRec progress;
  TPsDocumentPtr document = BeginPostScriptDocument(s, params);
  for (auto& bitmap : pages) {
    AddPostScriptPage(*document, s, *bitmap, progress, params);
    EXPECT_EQ(progress.Counter, height);  // each row once, written again or not
  }
  ClosePostScriptDocument(std::move(document), s);
  const std::string doc = PsWriterText(s);
  std::size_t at = 0;
  for (auto& bitmap : pages) {
    std::string expected = "colorimage\r\n";
    for (Integer y = 0; y < height; ++y)
      for (const Integer sample : {2, 1, 0}) {
        std::vector<Byte> channel;
        for (Integer x = 0; x < width; ++x) channel.push_back(bitmap->GetScanline(y)[x * 3 + sample]);
        const std::vector<Byte> text = PlainASCII85(PlainPackBits(channel));
        expected.append(text.begin(), text.end());
      }
    at = doc.find("%%BeginData:", at);
    ASSERT_NE(at, std::string::npos);
    const TDataBlock data = DataBlock(doc.substr(at));
    EXPECT_EQ(data.Block, expected);
    EXPECT_EQ(data.Declared, expected.size());
    ++at;
  }
  EXPECT_EQ(doc.find("%%BeginData:", at), std::string::npos);
  const std::string end = "%%EndData\r\nshowpage\r\n%%Trailer\r\nend\r\n%%EOF\r\n";
  EXPECT_EQ(doc.substr(doc.size() - end.size()), end);
}

TEST_F(PsWriterTest, ZeroGroupsAndSevenBitComments) {
  RequireTools({"gs", "convert"});
  // Russian day and month names in the locale: the creation date still uses English ones.
  TFormatSettings russian;
  russian.ShortDayNames = {"Вс"_cp1251, "Пн"_cp1251, "Вт"_cp1251, "Ср"_cp1251, "Чт"_cp1251, "Пт"_cp1251, "Сб"_cp1251};
  russian.ShortMonthNames = {"янв"_cp1251, "фев"_cp1251, "мар"_cp1251, "апр"_cp1251, "май"_cp1251, "июн"_cp1251,
                             "июл"_cp1251, "авг"_cp1251, "сен"_cp1251, "окт"_cp1251, "ноя"_cp1251, "дек"_cp1251};
  TFormatSettingsGuard guard(russian);
  // A flat grey picture as JPEG with optimised tables codes each block as zero bits: the
  // ASCII85 text holds "z" groups.
  TIEBitmap flat(64, 48, ie24RGB);
  for (Integer y = 0; y < 48; ++y) std::fill_n(flat.GetScanline(y), 64 * 3, Byte(128));
  TIOParamsVals params;
  params.PS_Compression = 3;
  params.JPEG_ColorSpace = 1;
  params.JPEG_OptimizeCoding = true;
  params.PS_PageWidth = 64;
  params.PS_PageHeight = 48;
  params.PS_Title = "Партия 7\r\n(зерно)"_cp1251;
  const std::string doc = Ps(flat, params);
  const TDataBlock data = DataBlock(doc);
  EXPECT_NE(data.Block.find('z'), std::string::npos);
  EXPECT_TRUE(std::all_of(doc.begin(), doc.end(), [](char ch) { return Byte(ch) < 128; }));
  EXPECT_NE(doc.find("%%Title: (\\317\\340\\360\\362\\350\\377 7\\015\\012\\050\\347\\345\\360\\355\\356\\051)\r\n"),
            std::string::npos)
      << doc.substr(0, 300);
  EXPECT_TRUE(std::regex_search(doc, std::regex("%%CreationDate: (Sun|Mon|Tue|Wed|Thu|Fri|Sat) "
                                                "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
                                                "\\d\\d \\d\\d:\\d\\d:\\d\\d \\d{4}\r\n")))
      << doc.substr(0, 300);
  const TBytes rendered = Render(doc, 64, 48, false);
  ASSERT_FALSE(rendered.empty());
  EXPECT_TRUE(std::all_of(rendered.begin(), rendered.end(), [](Byte v) { return std::abs(int(v) - 128) <= 1; }));
}

}  // namespace
