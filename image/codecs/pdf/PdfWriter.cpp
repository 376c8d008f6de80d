/*
 * Encodes bitmaps into PDF image streams, gathers them with their pages as objects in memory, and
 * writes the file in one go. BeginPdfDocument must come first, AddPdfPage runs once per image, and
 * FinishPdfDocument closes the page tree and writes the output. TPdfDocument carries the state
 * between these calls: the objects, the page list, the shared resources and the image count.
 * Compression and page size are read from IOParams at each page, so they may differ from page to
 * page.
 */
#include "image/codecs/pdf/PdfWriter.h"

#include <algorithm>
#include <vector>

#include "image/codecs/IEPageImageData.h"
#include "image/codecs/IEVectorStream.h"
#include "image/params/IOSettings.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/pixels/IEBitCopy.h"
#include "image/model/core/IEBitUtils.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/encode/IEEncoders.h"
#include "image/model/pdf/IEPDFDocument.h"
#include "image/model/core/IETextRoutines.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/NumberText.h"

// Owned frees the top-level objects, while Objects is the list that gets written. Values nested in
// a dictionary or array are not entered in either by this code.
struct TPdfDocument {
  std::vector<std::unique_ptr<TIEPDFObject>> Owned;
  TIEPDFObjectList Objects;
  TIEPDFPageList Pages;
  Integer ImageCount = 0;
  TIEPDFDictionaryObject* Resources = nullptr;
  // Borrowed pointer to the dictionary inside Resources. It gains one name per image, and every
  // page shares it.
  TIEPDFDictionaryObject* XObjects = nullptr;

  template <class T>
  T* Own(T* Obj) {
    Owned.emplace_back(Obj);
    return Obj;
  }
  // For objects that need an object number: ObjectNumber is read only after this call. Own alone
  // serves what the IEPDFCreate functions return, since they receive Objects themselves.
  template <class T>
  T* Register(T* Obj) {
    IEPDFAddObject(Objects, Own(Obj));
    return Obj;
  }
};

// Defined here because delete needs the complete type, which callers of the header do not have.
void TPdfDocumentDeleter::operator()(TPdfDocument* Document) const { delete Document; }

namespace {

TIEPDFNameObject* Name(const AnsiString& Text) { return new TIEPDFNameObject(Text); }
TIEPDFNumericObject* Number(double Value) { return new TIEPDFNumericObject(Value); }

TIEPDFArrayObject* Array(std::initializer_list<TIEPDFObject*> Items) {
  auto* array = new TIEPDFArrayObject;
  for (TIEPDFObject* item : Items) array->Add(item);
  return array;
}

// EndOfBlock is false, so the decoder stops after Rows rows and Height must be the number of rows
// really encoded. K must likewise match the scheme the data was coded with.
TIEPDFDictionaryObject* FaxParms(Integer K, Integer Width, Integer Height, bool EndOfLine) {
  auto* parms = new TIEPDFDictionaryObject;
  parms->Add("K", Number(K));
  parms->Add("BlackIs1", new TIEPDFBooleanObject(true));
  parms->Add("Columns", Number(Width));
  parms->Add("Rows", Number(Height));
  parms->Add("EndOfLine", new TIEPDFBooleanObject(EndOfLine));
  parms->Add("Uncompressed", new TIEPDFBooleanObject(true));
  parms->Add("EncodedByteAlign", new TIEPDFBooleanObject(false));
  parms->Add("EndOfBlock", new TIEPDFBooleanObject(false));
  return parms;
}

// Rows through the parameter set's LZW coder, then its flush call. Swap turns ie24RGB rows into red,
// green, blue order first.
std::vector<Byte> LzwData(TIEBitmap& Bitmap, Integer RowBytes, bool Swap, TIOParamsVals& IOParams,
                          TIEIOProgressRec& Progress) {
  const TTIFFLZWCompressFunc coder = IOParams.TIFF_LZWCompress ? IOParams.TIFF_LZWCompress : IEDefTIFFLZWCompress;
  if (!coder) throw EInvalidGraphic("No LZW coder is installed");
  std::vector<Byte> data;
  // Room for the rows as they are: coded data rarely needs more, and untouched room costs nothing.
  TIEPageDataRoom room(data, std::size_t(RowBytes) * std::size_t(Bitmap.GetHeight()));
  TIEVectorStream s(data);
  // Null before the first row. The same variable goes into every call, so that the rows continue
  // one coded stream.
  TTiffLzwEncoder* state = nullptr;
  std::vector<Byte> row(static_cast<std::size_t>(RowBytes));
  for (Integer y = 0; y < Bitmap.GetHeight(); ++y) {
    const Byte* source = Bitmap.GetScanline(y);
    if (Swap) {
      // The swap goes into a separate row buffer, which leaves the bitmap's own pixels unchanged.
      IECopySwapRB(row.data(), source, Bitmap.GetWidth());
      source = row.data();
    }
    coder(source, RowBytes, s, state);
    room.Grew();
    IEReportPageRow(Progress);
  }
  coder(nullptr, 0, s, state);
  return data;
}

// The image XObject of a 1-bit image by PDF_Compression.
TIEPDFStreamObject* OneBitImage(TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress) {
  const Integer width = Bitmap.GetWidth(), height = Bitmap.GetHeight();
  // The change outlasts this call: a colour page added next with the same parameter set finds 3
  // and is stored uncompressed, unless the caller sets 4 again.
  if (IOParams.PDF_Compression == 4) IOParams.PDF_Compression = 3;
  // Above 5 there is no 1-bit kind: Group 4, the default, is written.
  const Byte kind = IOParams.PDF_Compression > 5 ? 2 : IOParams.PDF_Compression;
  // Held by a unique_ptr until release, because the coders can throw, as LzwData does without a
  // coder.
  auto image = std::make_unique<TIEPDFStreamObject>();
  TIEPDFDictionaryObject& d = *image->Dictionary;
  if (kind == 0) {
    image->Data = IEOneBitPageRows(Bitmap, Progress);
  } else if (kind == 1) {
    image->Data = IEPackBitsBlock(IEOneBitPageRows(Bitmap, Progress));
    d.Add("Filter", Array({Name("RunLengthDecode")}));
  } else if (kind == 2 || kind == 3) {
    const TIEPageFax fax = kind == 2 ? TIEPageFax::G4 : TIEPageFax::G3TwoD;
    image->Data = IEFaxPageData(Bitmap, fax, Progress);
    d.Add("Filter", Name("CCITTFaxDecode"));
    d.Add("DecodeParms", FaxParms(IEFaxPageK(fax, height), width, height, fax == TIEPageFax::G3TwoD));
  } else {
    // PDF image rows are padded to whole bytes, so 10 pixels take 2 bytes; wider padding of the
    // bitmap's rows must not reach the coder.
    image->Data = LzwData(Bitmap, IEBitmapRowLen(width, 1, 8), false, IOParams, Progress);
    d.Add("Filter", Name("LZWDecode"));
  }
  d.Add("ColorSpace", Name("DeviceGray"));
  d.Add("BitsPerComponent", Number(1));
  return image.release();
}

// The image XObject of a colour image by PDF_Compression.
TIEPDFStreamObject* ColourImage(TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress) {
  const Integer width = Bitmap.GetWidth(), height = Bitmap.GetHeight();
  auto image = std::make_unique<TIEPDFStreamObject>();
  TIEPDFDictionaryObject& d = *image->Dictionary;
  // Only the JPEG branch can change this; it decides the colour space below.
  bool grey = false;
  if (IOParams.PDF_Compression == 4) {
    image->Data = IEJpegPageData(Bitmap, IOParams, Progress, grey);
    d.Add("Filter", Name("DCTDecode"));
  } else if (IOParams.PDF_Compression == 5) {
    image->Data = LzwData(Bitmap, width * 3, true, IOParams, Progress);
    d.Add("Filter", Name("LZWDecode"));
  } else {
    // Every value except 4 and 5 ends here, without a Filter. Rows are packed with no padding: 5
    // by 2 pixels take 30 bytes, and row 1 starts at byte 15.
    image->Data.resize(std::size_t(width) * 3 * std::size_t(height));
    for (Integer y = 0; y < height; ++y) {
      IECopySwapRB(image->Data.data() + std::ptrdiff_t(y) * width * 3, Bitmap.GetScanline(y), width);
      IEReportPageRow(Progress);
    }
  }
  d.Add("ColorSpace", Name(grey ? "DeviceGray" : "DeviceRGB"));
  d.Add("BitsPerComponent", Number(8));
  return image.release();
}

// 7-bit text as it is; any other as UTF-16BE with its byte-order mark, since PDF does not read
// code page 1251.
TIEPDFStringObject* InfoText(const AnsiString& Text) {
  // The cast to Byte matters where char is signed: a byte above 127 would be negative there and
  // pass as 7-bit.
  if (std::all_of(Text.begin(), Text.end(), [](char c) { return Byte(c) < 128; })) return new TIEPDFStringObject(Text);
  AnsiString bytes = "\xFE\xFF";
  // High byte first, so the unit 0x0416 becomes the bytes 04 16.
  for (const char16_t unit : AnsiToWide(Text)) {
    bytes += char(unit >> 8);
    bytes += char(unit & 0xFF);
  }
  return new TIEPDFStringObject(bytes);
}

}  // namespace

TPdfDocumentPtr BeginPdfDocument() {
  TPdfDocumentPtr document(new TPdfDocument);
  // Objects is still empty here, which is what makes the catalog object 1.
  document->Own(IEPDFCreateCatalog(document->Objects));
  auto* resources = document->Register(new TIEPDFDictionaryObject);
  resources->Add("ProcSet", Array({Name("PDF"), Name("ImageB")}));
  document->XObjects = static_cast<TIEPDFDictionaryObject*>(resources->Add("XObject", new TIEPDFDictionaryObject));
  document->Resources = resources;
  return document;
}

// The document is first touched when the finished image is registered, so an exception from a
// coder adds nothing to it.
void AddPdfPage(TPdfDocument& Document, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress) {
  const TIEPixelFormat format = Bitmap.GetPixelFormat();
  if (format != ie1g && format != ie24RGB) throw EInvalidGraphic("PDF pages take 1-bit or 24-bit images only");
  const bool oneBit = format == ie1g;
  IOParams.BitsPerSample = oneBit ? 1 : 8;
  IOParams.SamplesPerPixel = oneBit ? 1 : 3;
  const Integer width = Bitmap.GetWidth(), height = Bitmap.GetHeight();
  Progress.Counter = 0;
  // Percent per row: 50 rows give 2.0. A height of zero would otherwise divide by zero.
  Progress.RowStep = height > 0 ? 100.0 / height : 0;

  TIEPDFStreamObject* image = oneBit ? OneBitImage(Bitmap, IOParams, Progress) : ColourImage(Bitmap, IOParams, Progress);
  TIEPDFDictionaryObject& d = *image->Dictionary;
  // /Type and /Subtype lead, /Width and /Height close the dictionary (after /Length and the
  // filter, colour space and depth keys).
  d.Items.emplace(d.Items.begin() + 1, "Type", TIEPDFItem(Name("XObject")));
  // Goes right behind the Type just inserted at position 1; the entry that stood first keeps its
  // place.
  d.Items.emplace(d.Items.begin() + 2, "Subtype", TIEPDFItem(Name("Image")));
  d.Add("Width", Number(width));
  d.Add("Height", Number(height));
  // Takes over the pointer released by the encoder and must precede the use of ObjectNumber below.
  Document.Register(image);
  const Integer n = ++Document.ImageCount;

  Integer fitWidth = 1, fitHeight = 1;
  IEFitSize(width, height, IOParams.PDF_PageWidth, IOParams.PDF_PageHeight, fitWidth, fitHeight);
  // An image XObject fills a unit square, which the matrix scales and moves. PDF counts y from the
  // bottom, hence the offset: an image fitted to 600 by 400 on a 600 by 800 page gives "600 0 0
  // 400 0 400 cm" and touches the top edge.
  const AnsiString content = "q\n" + IntToStr(fitWidth) + " 0 0 " + IntToStr(fitHeight) + " 0 " +
                             IntToStr(IOParams.PDF_PageHeight - fitHeight) + " cm\n/lm" + IntToStr(n) + " Do\nQ";
  auto* contents = Document.Register(new TIEPDFStreamObject(content.data(), Integer(content.size())));

  // This name must match the one drawn in the content stream.
  Document.XObjects->Add("lm" + IntToStr(n), new TIEPDFRefObject(image->ObjectNumber, 0));
  TIEPDFArrayObject* box = Array({Number(0), Number(0), Number(IOParams.PDF_PageWidth), Number(IOParams.PDF_PageHeight)});
  Document.Own(IEPDFCreatePage(Document.Objects, Document.Pages, Document.Resources, box, contents->ObjectNumber));
}

void FinishPdfDocument(TPdfDocumentPtr Document, TStream& Stream, const TIOParamsVals& IOParams) {
  if (!Document) return;
  // Runs after the last AddPdfPage, since the tree is built from the pages collected so far.
  Document->Own(IEPDFCreatePages(Document->Objects, Document->Pages));
  auto* info = new TIEPDFDictionaryObject;
  const std::pair<const char*, const AnsiString*> texts[] = {
      {"Title", &IOParams.PDF_Title},       {"Author", &IOParams.PDF_Author},   {"Subject", &IOParams.PDF_Subject},
      {"Keywords", &IOParams.PDF_Keywords}, {"Creator", &IOParams.PDF_Creator}, {"Producer", &IOParams.PDF_Producer},
  };
  for (const auto& [key, text] : texts)
    if (!text->empty()) info->Add(key, InfoText(*text));
  // In this format mm is the month and nn the minutes, so 14:07:09 ends the text as 140709.
  info->Add("CreationDate", new TIEPDFStringObject("D:" + FormatDateTime("yyyymmddhhnnss", Now())));
  // Has to be registered before the objects are written, because the trailer refers to it.
  Document->Register(info);
  IEPDFWriteHeader(Stream);
  IEPDFWriteObjects(Stream, Document->Objects);
  IEPDFWriteTrailer(Stream, Document->Objects, *info);
}

// Stream is not touched until the finish, so a page that raises leaves it as it was.
void WritePdfStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                    const TIEWriteOptions& Options) {
  TPdfDocumentPtr document = BeginPdfDocument();
  AddPdfPage(*document, Bitmap, IOParams, Progress);
  FinishPdfDocument(std::move(document), Stream, IOParams);
}

void PdfWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress) {
  WritePdfStream(Stream, Bitmap, IOParams, Progress);
}
