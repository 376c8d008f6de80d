#include "image/codecs/ps/PsWriter.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "image/codecs/IEPageImageData.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/encode/IEEncoders.h"
#include "image/simd/IESplit24.h"
#include "image/model/core/IETextRoutines.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Stream.h"
#include "platform/rtl/StrUtils.h"

namespace {

constexpr const char* PagesComment = "%%Pages: ";
// The page count's field: the line keeps its length while the count grows.
constexpr Integer PagesFieldWidth = 6;

AnsiString PagesLine(Integer Count) {
  AnsiString field = IntToStr(Count);
  if (Integer(field.size()) < PagesFieldWidth) field.resize(PagesFieldWidth, ' ');
  return PagesComment + field;
}

// 7-bit printable text as it is; anything else as a PostScript string with octal escapes, so that
// the document stays "Clean7Bit" and a line break in the text cannot end the comment.
AnsiString CommentText(const AnsiString& Text) {
  if (std::all_of(Text.begin(), Text.end(), [](char c) { return Byte(c) >= 32 && Byte(c) < 127; })) return Text;
  AnsiString quoted = "(";
  for (const char c : Text) {
    const Byte b = Byte(c);
    if (b >= 32 && b < 127 && c != '(' && c != ')' && c != '\\') {
      quoted += c;
    } else {
      const char octal[] = {'\\', char('0' + (b >> 6)), char('0' + ((b >> 3) & 7)), char('0' + (b & 7)), 0};
      quoted += octal;
    }
  }
  return quoted + ")";
}

// What the page's data source and operator lines say, and the encoded data they read: its length
// is written before it. WriteText returns the length it wrote; TextLength may be only a guess of
// it, which the page mends after the text.
struct TPageData {
  std::vector<AnsiString> Sources;
  AnsiString Operator;
  std::size_t TextLength = 0;
  std::function<std::size_t(TStream&)> WriteText;
};

void PsWriterWriteBytes(TStream& Stream, const Byte* Data, std::size_t Count) {
  constexpr std::size_t Chunk = std::size_t(1) << 30;
  for (std::size_t at = 0; at < Count; at += Chunk) Stream.WriteBuffer(Data + at, Integer(std::min(Chunk, Count - at)));
}

// Data coded as one block: ASCII85-encoded as one text.
void SetBlock(TPageData& Page, const std::vector<Byte>& Data) {
  auto text = std::make_shared<std::vector<Byte>>(std::size_t(IEASCII85Room(Integer(Data.size()))));
  const Byte* source = Data.data();
  Byte* dest = text->data();
  Integer counter = 0;
  text->resize(std::size_t(IEASCII85Encode(source, Integer(Data.size()), dest, counter)));
  Page.TextLength = text->size();
  Page.WriteText = [text](TStream& Stream) {
    PsWriterWriteBytes(Stream, text->data(), text->size());
    return text->size();
  };
}

// Visit(samples) for each row's red, then green, then blue samples (bytes 2, 1 and 0 of each
// pixel), split from the row in one pass; Row() after each row.
template <class TVisit, class TRow>
void ForEachChannelRow(TIEBitmap& Bitmap, TVisit Visit, TRow Row) {
  const std::size_t width = std::size_t(Bitmap.GetWidth());
  const auto samples = std::make_unique_for_overwrite<Byte[]>(3 * width);
  Byte* const red = samples.get();
  Byte* const green = red + width;
  Byte* const blue = green + width;
  const Integer height = Bitmap.GetHeight();
  const std::size_t rowBytes = 3 * width, third = (rowBytes + 2) / 3;
  for (Integer y = 0; y < height; ++y) {
    IESplit24(Bitmap.GetScanline(y), Integer(width), red, green, blue);
    // The next row comes from memory while this one is coded: a third of its lines is asked for
    // before each channel.
    const Byte* next = y + 1 < height ? Bitmap.GetScanline(y + 1) : nullptr;
    std::size_t at = 0;
    for (const Byte* channel : {red, green, blue}) {
      if (next)
        for (const std::size_t end = std::min(at + third, rowBytes); at < end; at += 64) __builtin_prefetch(next + at);
      Visit(channel);
    }
    Row();
  }
}

// Each channel of each row run-length coded and ASCII85-encoded on its own: the page's three
// procedures each open new filters on the file for one row of one channel. Run-length codes never
// hold four zero bytes in a row (headers inside a row are never zero, and equal samples make a
// run), so their ASCII85 text has no "z" and its length follows from the code count. The rows are
// coded once, straight into the stream: the length written before them is guessed from 16 rows
// spread over the page, which gives the count's width, and the count is mended after the text.
void SetColourRunLength(TPageData& Page, TIEBitmap& Bitmap, TIEIOProgressRec& Progress) {
  const Integer width = Bitmap.GetWidth(), height = Bitmap.GetHeight();
  constexpr Integer Samples = 16;
  std::size_t sampled = 0;
  const auto row = std::make_unique_for_overwrite<Byte[]>(3 * std::size_t(width));
  const Integer rows = std::min(height, Samples);
  for (Integer k = 0; k < rows; ++k) {
    Byte* const red = row.get();
    IESplit24(Bitmap.GetScanline(Integer(Int64(k) * height / rows)), width, red, red + width, red + 2 * width);
    for (Integer c = 0; c < 3; ++c)
      sampled += std::size_t(IEASCII85PlainLength(IEPackBitsLength(red + std::ptrdiff_t(c) * width, width)));
  }
  Page.TextLength = rows > 0 ? std::size_t(double(sampled) * height / rows) : 0;
  Page.WriteText = [&Bitmap, &Progress, width](TStream& Stream) {
    Progress.Counter = 0;
    const std::size_t most = std::size_t(IEASCII85Room(IEPackBitsRoom(width)));
    const std::size_t capacity = std::max<std::size_t>(std::size_t(1) << 20, 2 * most);
    const auto buffer = std::make_unique_for_overwrite<Byte[]>(capacity);
    const auto coded = std::make_unique_for_overwrite<Byte[]>(std::size_t(IEPackBitsRoom(width)));
    std::size_t used = 0, written = 0;
    ForEachChannelRow(
        Bitmap,
        [&](const Byte* Samples) {
          if (capacity - used < most) {
            PsWriterWriteBytes(Stream, buffer.get(), used);
            written += used;
            used = 0;
          }
          const Byte* source = coded.get();
          Byte* dest = buffer.get() + used;
          Integer counter = 0;
          used += std::size_t(IEASCII85Encode(source, IEPackBitsEncode(Samples, width, coded.get()), dest, counter));
        },
        [&] { IEReportPageRow(Progress); });
    PsWriterWriteBytes(Stream, buffer.get(), used);
    return written + used;
  };
}

AnsiString FaxFilter(TIEPageFax Kind, Integer Width, Integer Height) {
  const bool g4 = Kind == TIEPageFax::G4;
  return "currentfile /ASCII85Decode filter << /K " + IntToStr(IEFaxPageK(Kind, Height)) +
         " /BlackIs1 true /Columns " + IntToStr(Width) + " /Rows " + IntToStr(Height) + " /EndOfLine " +
         (g4 ? "false" : "true") + " /Uncompressed true /EncodedByteAlign false /EndOfBlock false >> /CCITTFaxDecode filter";
}

TPageData OneBitPage(TIEBitmap& Bitmap, Byte Compression, TIEIOProgressRec& Progress) {
  TPageData page;
  page.Operator = "image";
  if (Compression == 1 || Compression == 2) {
    const TIEPageFax kind = Compression == 1 ? TIEPageFax::G4 : TIEPageFax::G3TwoD;
    page.Sources = {FaxFilter(kind, Bitmap.GetWidth(), Bitmap.GetHeight())};
    SetBlock(page, IEFaxPageData(Bitmap, kind, Progress));
  } else {
    // 0, and every value without a 1-bit kind of its own (JPEG is colour only).
    page.Sources = {"currentfile /ASCII85Decode filter /RunLengthDecode filter"};
    SetBlock(page, IEPackBitsBlock(IEOneBitPageRows(Bitmap, Progress)));
  }
  return page;
}

TPageData ColourPage(TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress) {
  TPageData page;
  page.Operator = "colorimage";
  if (IOParams.PS_Compression == 3) {
    bool grey = false;
    SetBlock(page, IEJpegPageData(Bitmap, IOParams, Progress, grey));
    page.Sources = {"currentfile /ASCII85Decode filter << >> /DCTDecode filter", grey ? "false 1" : "false 3"};
    return page;
  }
  const AnsiString width = IntToStr(Bitmap.GetWidth());
  page.Sources = {"/rstr " + width + " string def", "/gstr " + width + " string def", "/bstr " + width + " string def"};
  for (const char* str : {"rstr", "gstr", "bstr"})
    page.Sources.push_back(AnsiString("{currentfile /ASCII85Decode filter /RunLengthDecode filter ") + str +
                           " readstring pop}");
  page.Sources.push_back("true 3");
  SetColourRunLength(page, Bitmap, Progress);
  return page;
}

}  // namespace

TPsDocumentPtr BeginPostScriptDocument(TStream& Stream, const TIOParamsVals& IOParams) {
  auto document = std::make_unique<TPsDocument>();
  IEWriteLine(Stream, "%!PS-Adobe-3.0");
  IEWriteLine(Stream, "%%Creator: vlet image library");
  IEWriteLine(Stream, "%%Title: " + CommentText(IOParams.PS_Title));
  // English day and month names whatever the locale: the comment is 7-bit text.
  IEWriteLine(Stream, "%%CreationDate: " + FormatDateTime("ddd mmm dd hh:nn:ss yyyy", Now(), TFormatSettings{}));
  IEWriteLine(Stream, "%%DocumentData: Clean7Bit");
  IEWriteLine(Stream, "%%LanguageLevel: 2");
  document->PagesLine = Stream.Position();
  IEWriteLine(Stream, PagesLine(0));
  IEWriteLine(Stream, "%%BoundingBox: 0 0 " + IntToStr(IOParams.PS_PageWidth - 1) + " " +
                          IntToStr(IOParams.PS_PageHeight - 1));
  for (const char* line : {"%%EndComments", "%%BeginProlog", "10 dict begin", "%%EndProlog"}) IEWriteLine(Stream, line);
  document->PagePosition = Stream.Position();
  return document;
}

void AddPostScriptPage(TPsDocument& Document, TStream& Stream, TIEBitmap& Bitmap, TIEIOProgressRec& Progress,
                       TIOParamsVals& IOParams) {
  const TIEPixelFormat format = Bitmap.GetPixelFormat();
  if (format != ie1g && format != ie24RGB) throw EInvalidGraphic("PostScript pages take 1-bit or 24-bit images only");
  const bool oneBit = format == ie1g;
  const Integer width = Bitmap.GetWidth(), height = Bitmap.GetHeight();

  // The count after "%%Pages: " (5 characters of its field), one more written over it.
  Stream.SetPosition(Document.PagesLine);
  char head[15] = {};
  const Integer got = Stream.Read(head, sizeof head);
  const Integer count = got == Integer(sizeof head) ? StrToIntDef(Trim(std::string_view(head + 9, 5)), 1) : 1;
  const Integer page = count + 1;
  Stream.SetPosition(Document.PagesLine);
  IEWriteLine(Stream, PagesLine(page));

  Stream.SetPosition(Document.PagePosition);
  IEWriteLine(Stream, "%%Page: " + IntToStr(page) + " " + IntToStr(page));
  IEWriteLine(Stream, "0 " + IntToStr(IOParams.PS_PageHeight) + " translate");
  Integer fitWidth = 1, fitHeight = 1;
  IEFitSize(width, height, IOParams.PS_PageWidth, IOParams.PS_PageHeight, fitWidth, fitHeight);
  IEWriteLine(Stream, IntToStr(fitWidth) + " -" + IntToStr(fitHeight) + " scale");
  IEWriteLine(Stream, IntToStr(width) + " " + IntToStr(height) + (oneBit ? " 1" : " 8"));
  IEWriteLine(Stream, "[ " + IntToStr(width) + " 0 0 " + IntToStr(height) + " 0 0 ]");
  IOParams.BitsPerSample = oneBit ? 1 : 8;
  IOParams.SamplesPerPixel = oneBit ? 1 : 3;

  Progress.Counter = 0;
  Progress.RowStep = height > 0 ? 100.0 / height : 0;
  const TPageData data =
      oneBit ? OneBitPage(Bitmap, IOParams.PS_Compression, Progress) : ColourPage(Bitmap, IOParams, Progress);
  // Readers skip the data by this count: every byte up to "%%EndData", the operator line included.
  const auto counted = [&](std::size_t Length) { return IntToStr(Int64(data.Operator.size() + 2 + Length)); };
  const Int64 dataAt = Stream.Position();
  for (std::size_t length = data.TextLength;;) {
    Stream.SetPosition(dataAt);
    for (const AnsiString& line : data.Sources) IEWriteLine(Stream, line);
    const AnsiString begin = "%%BeginData:      ";
    const Int64 countAt = Stream.Position() + Int64(begin.size());
    IEWriteLine(Stream, begin + counted(length) + " ASCII Bytes");
    IEWriteLine(Stream, data.Operator);
    const std::size_t written = data.WriteText(Stream);
    if (written == length) break;
    // A guessed length: its count is written over in place when it takes as many digits, else
    // the page is written again with the length now known.
    if (counted(written).size() == counted(length).size()) {
      const Int64 end = Stream.Position();
      Stream.SetPosition(countAt);
      const AnsiString count = counted(written);
      Stream.WriteBuffer(count.data(), Integer(count.size()));
      Stream.SetPosition(end);
      break;
    }
    length = written;
  }
  IEWriteLine(Stream, "%%EndData");
  IEWriteLine(Stream, "showpage");
  Document.PagePosition = Stream.Position();
}

void ClosePostScriptDocument(TPsDocumentPtr Document, TStream& Stream) {
  if (!Document) return;
  Stream.SetPosition(Document->PagePosition);
  for (const char* line : {"%%Trailer", "end", "%%EOF"}) IEWriteLine(Stream, line);
}

void WritePostScriptStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                           const TIEWriteOptions& Options) {
  TPsDocumentPtr document = BeginPostScriptDocument(Stream, IOParams);
  AddPostScriptPage(*document, Stream, Bitmap, Progress, IOParams);
  ClosePostScriptDocument(std::move(document), Stream);
}

void PostScriptWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress) {
  WritePostScriptStream(Stream, Bitmap, IOParams, Progress);
}
